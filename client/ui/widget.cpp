/*
 * Supplies defaults for screens to override: a plain widget counts as open, draws nothing and
 * reports every input as handled.
 */
#include "client/ui/widget.h"

CWidget::CWidget(int x, int y, int width, int height) : m_x(x), m_y(y), m_width(width), m_height(height) {}

CWidget::~CWidget() = default;

void CWidget::SetX(int x) {
    m_x = x;
    // The constructor leaves the home unset, so the first call here fixes it.
    if (m_homeX == kHomeUnset) m_homeX = x;
}

void CWidget::SetY(int y) {
    m_y = y;
    if (m_homeY == kHomeUnset) m_homeY = y;
}

bool CWidget::IsOpen() { return true; }
void CWidget::Show(bool) {}
void CWidget::Draw(WCanvas&) {}
int CWidget::OnLButtonDown(WPARAM, LPARAM) { return 1; }
int CWidget::OnButtonUp(WPARAM, LPARAM) { return 1; }
int CWidget::OnMouseMove(WPARAM, LPARAM) { return 1; }
int CWidget::OnRButtonDown(WPARAM, LPARAM) { return 1; }
int CWidget::OnKeyDown(int, LPARAM) { return 1; }
int CWidget::OnHover(int, int) { return 1; }
int CWidget::Reset(int) { return 1; }
int CWidget::ReservedHook(int) { return 1; }

// With m_x 10 and m_width 20, x from 10 to 30 hits.
bool CWidget::HitTest(int x, int y) {
    // Computed wide so that a huge size cannot wrap around.
    return m_x <= x && int64_t(x) <= int64_t(m_x) + m_width && m_y <= y && int64_t(y) <= int64_t(m_y) + m_height;
}

int CWidget::DrawAt(WCanvas& canvas, int dx, int dy) {
    const int x = m_x, y = m_y;
    // The setters are virtual, so a subclass's overrides run on the way out and back.
    SetX(x + dx);
    SetY(y + dy);
    Draw(canvas);
    SetX(x);
    SetY(y);
    return 1;
}
