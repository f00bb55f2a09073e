/*
 * Gives placeholder screens a common behaviour and logs what is done to them. Show and the input
 * methods pass their arguments to Note, which formats a line for the shared trace list; the input
 * methods then return the preset m_inputResult. Nothing is collected until SetTracing(true), and
 * lines already gathered stay until ClearTrace.
 */
#include "client/frontend_stubs/stand_in_screen.h"

#include <cstdio>

#include "client/frontend_stubs/stand_in_trace.h"

namespace stand_in {
namespace {
bool g_tracing = false;
// Built on the first call, so the list is usable even during the construction of other static
// objects.
std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}
}  // namespace
void SetTracing(bool on) { g_tracing = on; }
bool Tracing() { return g_tracing; }
void Trace(const std::string& line) {
    if (g_tracing) Lines().push_back(line);
}
const std::vector<std::string>& TraceLines() { return Lines(); }
void ClearTrace() { Lines().clear(); }
}  // namespace stand_in

CStandInScreen::CStandInScreen(const char* name, int x, int y, int width, int height)
    : CWidget(x, y, width, height), m_name(name) {}

CStandInScreen::~CStandInScreen() = default;

// Showing a CQuitWnd gives "CQuitWnd::Show(1,0)". Text beyond 159 characters is cut.
void CStandInScreen::Note(const char* operation, long long a, long long b) const {
    if (!stand_in::Tracing()) return;
    char line[160];
    std::snprintf(line, sizeof line, "%s::%s(%lld,%lld)", m_name, operation, a, b);
    stand_in::Trace(line);
}

void CStandInScreen::Show(bool open) {
    m_open = open ? 1 : 0;
    m_dirty = 1;
    Note("Show", open ? 1 : 0, 0);
}

void CStandInScreen::Draw(WCanvas&) { ++m_drawCount; }

int CStandInScreen::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    Note("OnLButtonDown", (long long)wParam, (long long)lParam);
    return m_inputResult;
}
int CStandInScreen::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    Note("OnButtonUp", (long long)wParam, (long long)lParam);
    return m_inputResult;
}
int CStandInScreen::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    Note("OnMouseMove", (long long)wParam, (long long)lParam);
    return m_inputResult;
}
int CStandInScreen::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    Note("OnRButtonDown", (long long)wParam, (long long)lParam);
    return m_inputResult;
}
int CStandInScreen::OnKeyDown(int virtualKey, LPARAM lParam) {
    Note("OnKeyDown", virtualKey, (long long)lParam);
    return m_inputResult;
}
// Closes the screen without a trace line and without setting m_dirty, unlike Show(false).
int CStandInScreen::Reset(int) {
    m_open = 0;
    return 1;
}
int CStandInScreen::OnChar(int character, LPARAM keyData) {
    Note("OnChar", character, (long long)keyData);
    return m_inputResult;
}
