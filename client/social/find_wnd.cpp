/*
 * Gives two windows a shared pair of text boxes and builds the find-player window on them. A click
 * reaches CFindBoxesWnd first, which focuses the box and then lets the derived class deal with the
 * other one. In CFindWnd, Search sends the id or the name, ShowResult stores the answer in
 * m_foundId and enables Add, and Add sends the command that m_mode selects. A later click into a
 * box drops the player found, so a new search result is needed before Add works again.
 */
#include "client/social/find_wnd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/social/send_line.h"
#include "client/ui/coloured_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/ui_services.h"

namespace {

constexpr const char* kPack = "menu/find.dat";
constexpr const char* kNewButton = "menu/share/newbutton.tca";
constexpr int kWhite = 0xFFFFFF;
constexpr int kBoxX = 14, kNameBoxY = 65, kIdBoxY = 111, kBoxW = 171, kBoxH = 18;
// Indexed by m_mode, with entries for modes 0 and 1 only; DrawTexts checks the mode before it
// reads the table.
constexpr int kTitleLines[2] = {162, 163};
constexpr int kLineNameLabel = 74, kLineIdLabel = 75, kLineNameTooLong = 164;

CFindWnd* Self() { return g_winGame ? g_winGame->m_findWnd : nullptr; }

void OnSearch() {
    if (CFindWnd* w = Self()) w->Search();
}

void OnAdd() {
    if (CFindWnd* w = Self()) w->Add();
}

void OnClose() {
    if (CFindWnd* w = Self()) w->Show(false);
}

// Takes window-local coordinates and leaves the borders out: a box at x 14 with width 171 is hit
// from 15 to 184.
bool Inside(const CEditBox* box, int x, int y) {
    return x > box->m_x && x < box->m_x + box->m_width && y > box->m_y && y < box->m_y + box->m_height;
}

}  // namespace

// ---- the shared ground ---------------------------------------------------------------------

CFindBoxesWnd::CFindBoxesWnd(int boxWidth, int nameLimit) {
    {
        CWindowPacks packs(kPack);
        LoadBackground("menu/find/back.tcb");
    }
    m_nameBox = new CEditBox(this, kBoxX, kNameBoxY, boxWidth, kBoxH, nameLimit);
    m_idBox = new CEditBox(this, kBoxX, kIdBoxY, boxWidth, kBoxH, 0);
    m_idBox->SetNumeric(1);
    for (CEditBox* box : {m_nameBox, m_idBox}) box->m_textColour = kWhite;
}

CFindBoxesWnd::~CFindBoxesWnd() {
    // Without this, g_focusedInput would go on pointing at a deleted box.
    for (CEditBox* box : {m_nameBox, m_idBox})
        if (g_focusedInput == box) ClearInputFocus();
    delete m_nameBox;
    delete m_idBox;
}

void CFindBoxesWnd::ReleaseBoxes() {
    for (CEditBox* box : {m_nameBox, m_idBox}) {
        if (g_focusedInput == box) ClearInputFocus();
        box->m_focused = 0;
        box->Clear();
    }
}

CEditBox* CFindBoxesWnd::BoxAt(int x, int y) const {
    for (CEditBox* box : {m_nameBox, m_idBox})
        if (Inside(box, x, y)) return box;
    return nullptr;
}

void CFindBoxesWnd::FocusBox(CEditBox* box, WPARAM wParam, int x, int y) {
    ClearInputFocus();
    SetInputFocus(box, 0);
    // The box gets the click packed like a mouse message, x in the low 16 bits and y in the high
    // ones, but relative to the window: x 20, y 70 gives 0x00460014.
    box->OnLButtonDown(wParam, LPARAM(x | (y << 16)));
    m_dirty = 1;
}

int CFindBoxesWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CEditBox* box = BoxAt(x, y)) {
        FocusBox(box, wParam, x, y);
        OnBoxChosen(box);
        return 1;
    }
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    BeginDrag();
    return 0;
}

void CFindBoxesWnd::DrawBoxTexts(WCanvas& canvas, const char* title, const char* nameLabel, const char* idLabel) {
    for (CEditBox* box : {m_nameBox, m_idBox}) box->DrawAt(canvas, m_x, m_y, 0);
    CMainWindowText* text = MainWindowText();
    if (!text) return;
    if (title) text->DrawPlainText(m_x + 60, m_y + 12, title, kWhite);
    text->DrawTextWrapped(m_x + 17, m_y + 42, nameLabel, kWhite, 0, false, false, false, nullptr);
    text->DrawTextWrapped(m_x + 17, m_y + 88, idLabel, kWhite, 0, false, false, false, nullptr);
}

int CFindBoxesWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (HoverButtonUnderMouse(wParam, lParam)) return 1;
    return 0;
}

int CFindBoxesWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (ButtonAt(x, y) || BoxAt(x, y)) return 1;
    Show(false);
    return 0;
}

// ---- find player -----------------------------------------------------------------------------

CFindWnd::CFindWnd(void*, int, int, int, int) : CFindBoxesWnd(kBoxW, 0) {
    {
        CWindowPacks packs(kPack);
        m_searchButton = AddButton(35, 132, kNewButton, LanguageLine(160), OnSearch);
        m_addButton = AddButton(123, 132, kNewButton, LanguageLine(161), OnAdd);
        m_closeButton = AddButton(173, 13, "menu/share/close.tca", nullptr, OnClose, LanguageLine(19));
    }
    // Has to follow the AddButton calls, because Reset uses m_addButton without a null check.
    Reset(0);
}

int CFindWnd::Reset(int) {
    m_open = 0;
    m_mode = kModeFriend;
    SetX((kGameAreaWidth - m_width) / 2);
    SetY((450 - m_height) / 2);
    EmptyBoxes();
    m_addButton->SetEnabled(false);
    m_foundId = 0;
    std::memset(m_foundName, 0, sizeof m_foundName);
    return 1;
}

void CFindWnd::EmptyBoxes() {
    m_nameBox->Clear();
    m_idBox->Clear();
}

void CFindWnd::OnShow(bool open) {
    if (open) return;
    ReleaseBoxes();
    // The boxes are empty now, so Add must not stay enabled for a player they no longer show.
    m_addButton->SetEnabled(false);
}

void CFindWnd::ShowResult(int32_t id, const CRecordReader& data) {
    m_foundId = id;
    std::memset(m_foundName, 0, sizeof m_foundName);
    // At most 12 of the 20 bytes are filled, so the zeros from memset end the name even when all
    // 12 are used.
    data.CopyBytes(0, m_foundName, kFoundNameBytes);
    if (char* blank = std::strchr(m_foundName, ' ')) *blank = 0;
    m_nameBox->SetText(m_foundName);
    // The longest value, -2147483648, takes 11 characters and the closing zero.
    char number[16];
    std::snprintf(number, sizeof number, "%d", id);
    m_idBox->SetText(number);
    m_addButton->SetEnabled(true);
    m_addButton->m_redrawAll = 1;
    m_dirty = 1;
}

void CFindWnd::Search() {
    if (m_idBox->m_text[0]) {
        int id = 0;
        // An id that ReadPlayerId refuses sends nothing; the name is not tried in its place.
        if (ReadPlayerId(m_idBox->m_text, &id)) SendSocialLine("friend ? %d", id);
    } else if (m_nameBox->m_text[0]) {
        // Only the first word is measured: "Ann Lee" counts as 3 bytes. A first word of 21 bytes
        // brings the notice and nothing is sent.
        const size_t firstWord = std::strcspn(m_nameBox->m_text, " ");
        if (firstWord > size_t(kNameBytes)) {
            if (g_dialogServices.showNotice) g_dialogServices.showNotice(LanguageLine(kLineNameTooLong));
        } else {
            // The rest of the text after the first word is sent too, up to the name's 20 bytes.
            char name[kNameBytes + 1];
            CopyTextCut(name, sizeof name, m_nameBox->m_text);
            SendSocialLine("friend ? %s", name);
        }
    }
    ClearInputFocus();
}

void CFindWnd::Add() {
    // An id of 0 means no player found, as Reset and OnBoxChosen leave it; modes outside 0 to 2
    // have no command.
    if (m_foundId == 0 || m_mode < kModeFriend || m_mode > kModeTeam) return;
    if (m_mode == kModeFriend) {
        SendSocialLine("friend + %d", m_foundId);
    } else if (m_mode == kModeBlacklist) {
        char name[kNameBytes + 1];
        // Unlike the other two commands, the black list line carries a name beside the id, taken
        // from the box and cut to 20 bytes.
        CopyTextCut(name, sizeof name, m_nameBox->m_text);
        SendSocialLine("black + %d %s", m_foundId, name);
    } else {
        SendSocialLine("team + %d", m_foundId);
    }
    Show(false);
    ClearInputFocus();
}

void CFindWnd::OnBoxChosen(CEditBox* box) {
    CEditBox* other = box == m_nameBox ? m_idBox : m_nameBox;
    other->Clear();
    other->m_focused = 0;
    // The boxes no longer show the player found: Add waits for the next result, so that it never
    // adds a player the boxes do not name.
    m_foundId = 0;
    m_addButton->SetEnabled(false);
}

void CFindWnd::DrawTexts(WCanvas& canvas) {
    // Team mode has no entry in the title table, so it is drawn without a title.
    const bool titled = m_mode == kModeFriend || m_mode == kModeBlacklist;
    DrawBoxTexts(canvas, titled ? LanguageLine(kTitleLines[m_mode]) : nullptr, LanguageLine(kLineNameLabel),
                 LanguageLine(kLineIdLabel));
}

void ToggleFindWnd(int mode, bool emptyBoxes) {
    CWinGame* game = g_winGame;
    if (!game) return;
    // Made on first use and kept in the game's slot; closing does not delete it, so later calls
    // find the same window.
    if (!game->m_findWnd) game->m_findWnd = new CFindWnd(g_hInstance, 0, 0, 0, 0);
    CFindWnd* find = game->m_findWnd;
    if (find->IsOpen()) {
        find->Show(false);
        return;
    }
    // The boxes can hold text before the window opens, since ShowResult fills them whether it is
    // open or not.
    if (emptyBoxes) find->EmptyBoxes();
    if (mode >= 0) find->m_mode = mode;
    find->Show(true);
}
