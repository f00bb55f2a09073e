/*
 * Lets the player edit a set of numbered answer texts in a small window and keeps them in a
 * profile file named after the hero's id. The texts live in m_answers; the input shows the one at
 * m_selected, and what is typed there reaches the array only through SaveAnswers. Reset restores
 * the defaults and marks the file as unread, and the next opening reads it. Typing or clearing
 * enables the save button; saving or closing disables it again.
 */
#include "client/social/auto_wnd.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/ui/coloured_text.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/ui_services.h"
#include "platform/win32/profile.h"

namespace {

constexpr const char* kSection = "AUTO";
constexpr int kWhite = 0xFFFFFF;
constexpr int kLineDefault = 33, kLineTitle = 34, kLineCleared = 35;

// The button callbacks capture nothing, so they find the window through the game screen, and get
// null while either of the two is absent.
CAutoWnd* Self() { return g_winGame ? g_winGame->m_autoWnd : nullptr; }

// "ANSWER" and a number: room for any int.
constexpr size_t kAnswerKeySize = 20;

// Keys count from 1 while the array counts from 0: index 0 gives "ANSWER1".
void AnswerKey(char (&key)[kAnswerKeySize], int index) { std::snprintf(key, sizeof key, "ANSWER%d", index + 1); }

}  // namespace

CAutoWnd::CAutoWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs("menu/Auto.dat");
        LoadBackground("menu/Auto/back.tcb");
        m_clearButton = AddButton(55, 130, "menu/share/newbutton.tca", LanguageLine(31), [] {
            if (CAutoWnd* w = Self()) w->ClearAnswer();
        });
        m_saveButton = AddButton(9, 130, "menu/share/newbutton.tca", LanguageLine(32), [] {
            if (CAutoWnd* w = Self()) w->SaveAnswers();
        }, "Save");
        m_closeButton = AddButton(101, 130, "menu/share/newbutton.tca", LanguageLine(19), [] {
            if (CAutoWnd* w = Self()) w->Show(false);
        }, "Close");
        m_checkButton = AddButton(120, 30, "menu/Auto/check.tca", nullptr, [] {
            if (CAutoWnd* w = Self()) w->ToggleEnabled();
        });
        m_saveButton->SetEnabled(false);
        m_input = new CMultiLineEdit(this, 13, 55, 114, 72);
        m_input->m_textColour = kWhite;
        m_numberList = new CListBox(this, 93, 51, 34, 72, nullptr, 0);
        // Rows carry the same 1-based numbers as the file's keys, padded to four characters: 1
        // becomes "   1".
        for (int i = 1; i <= kAnswers; ++i) {
            char row[16];
            std::snprintf(row, sizeof row, "% 4d", i);
            m_numberList->AddRow(row);
        }
    }
    FillDefaults();
    Reset(0);
}

CAutoWnd::~CAutoWnd() {
    // Must come before the input is deleted, or g_focusedInput could be left pointing at freed
    // memory.
    DropInputFocus();
    delete m_input;
    delete m_numberList;
}

void CAutoWnd::FillDefaults() {
    for (char* answer : m_answers) CopyTextCut(answer, kAnswerSize, LanguageLine(kLineDefault));
}

// Clears the global focus only when this window's input holds it, so a field elsewhere keeps its
// own. Needs m_input to exist.
void CAutoWnd::DropInputFocus() {
    if (g_focusedInput == m_input) ClearInputFocus();
    m_input->m_focused = 0;
}

// Centres the window across the game area, but vertically within 450 pixels: a height of 170 gives
// y = 140. Answers held only in memory are lost here, as the defaults overwrite them.
int CAutoWnd::Reset(int) {
    SetX((kGameAreaWidth - m_width) / 2);
    SetY((450 - m_height) / 2);
    m_open = 0;
    m_needLoad = 1;
    FillDefaults();
    m_enabled = 0;
    m_selected = 0;
    m_input->SetText(m_answers[0]);
    m_showingHint = 0;
    m_numberList->SetTopRow(0);
    return 1;
}

// The file is read on the first opening after a Reset; later openings keep the answers in memory.
void CAutoWnd::OnShow(bool open) {
    if (open) {
        if (m_needLoad) LoadAnswers();
        return;
    }
    DropInputFocus();
    m_numberList->m_shown = 0;
    m_saveButton->SetEnabled(false);
}

// Without a hero the id is 0, giving txt/0_re.txt under the current folder.
std::string CAutoWnd::AnswerFile() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    char name[32];
    std::snprintf(name, sizeof name, "%d_re.txt", g_hero ? int(g_hero->m_id) : 0);
    return (folder / "txt" / name).string();
}

void CAutoWnd::LoadAnswers() {
    // Cleared before the file check, so a missing file is not looked for again until the next
    // Reset, and the defaults stay.
    m_needLoad = 0;
    const std::string file = AnswerFile();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return;
    for (int i = 0; i < kAnswers; ++i) {
        CopyTextCut(m_answers[i], kAnswerSize, LanguageLine(kLineDefault));
        char key[kAnswerKeySize];
        AnswerKey(key, i);
        // A key absent from the file reads as an empty answer.
        GetPrivateProfileString(kSection, key, "", m_answers[i], kAnswerSize, file.c_str());
    }
    m_input->SetText(m_answers[m_selected >= 0 && m_selected < kAnswers ? m_selected : 0]);
    m_showingHint = 0;
    m_dirty = 1;
}

// Takes the shown text into the array first, then writes every answer, not just the selected one.
void CAutoWnd::SaveAnswers() {
    // The hint of a cleared answer is not an answer: the answer stays empty.
    if (m_selected >= 0 && m_selected < kAnswers && !m_showingHint)
        CopyTextCut(m_answers[m_selected], kAnswerSize, m_input->m_text);
    // The folder is the player's to make: without it the answers stay in memory only.
    const std::string file = AnswerFile();
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::path(file).parent_path(), error)) {
        for (int i = 0; i < kAnswers; ++i) {
            char key[kAnswerKeySize];
            AnswerKey(key, i);
            WritePrivateProfileString(kSection, key, m_answers[i], file.c_str());
        }
    }
    m_saveButton->SetEnabled(false);
    DropInputFocus();
    m_dirty = 1;
}

// Empties the stored answer at once, without waiting for a save. m_showingHint marks the input's
// text as a hint, which keeps SaveAnswers from storing it.
void CAutoWnd::ClearAnswer() {
    if (m_selected >= 0 && m_selected < kAnswers) m_answers[m_selected][0] = 0;
    m_input->Clear();
    m_input->SetText(LanguageLine(kLineCleared));
    m_showingHint = 1;
    // The emptied answer may be saved as it is.
    m_saveButton->SetEnabled(true);
    m_dirty = 1;
}

// The input area is tested first, edges included, then the buttons; a press anywhere else starts
// dragging the window and is the one case that returns 0.
int CAutoWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (x >= kInputLeft && x <= kInputRight && y >= kInputTop && y <= kInputBottom) {
        SetInputFocus(m_input, 1);
        m_input->m_focused = 1;
        m_input->OnLButtonDown(x, y);
        m_dirty = 1;
        return 1;
    }
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    BeginDrag();
    return 0;
}

// A right click closes the window unless it lands on a button, where it is swallowed.
int CAutoWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(LocalX(lParam), LocalY(lParam))) return 1;
    Show(false);
    DropInputFocus();
    return 1;
}

int CAutoWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CancelCursorModeUnlessKept();
    m_numberList->HoverRow(wParam, lParam);
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) HoverButton(b, m_x, m_y, wParam, lParam);
    return 1;
}

// The key itself is not examined, so with the input focused even one that changes no text ends the
// hint state and enables saving.
int CAutoWnd::OnKeyDown(int, LPARAM) {
    if (!m_input->m_focused) return 1;
    m_showingHint = 0;
    // Whatever is typed into the answer may be saved.
    m_saveButton->SetEnabled(true);
    m_saveButton->m_redrawAll = 1;
    // The key is the answer's: no hot key acts on it.
    return 0;
}

void CAutoWnd::Draw(WCanvas& canvas) {
    if (CMainWindowText* text = MainWindowText()) text->DrawPlainText(m_x + 28, m_y + 17, LanguageLine(kLineTitle), kWhite);
    // The check button's picture is the mark itself, so it is drawn only while m_enabled is set.
    for (CImageButton* b : m_buttons)
        if (b != m_checkButton || m_enabled) b->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
    m_input->DrawAt(canvas, m_x, m_y);
    DrawBackground(canvas);
}
