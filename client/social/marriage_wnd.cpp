/*
 * Keeps two lists of players, one per tab, with their profiles, and lets the player edit an own
 * text. OnData stores what the server sends: type 31 fills m_lists, type 33 fills m_profiles.
 * Entering a row asks for a profile that is not stored yet; once it has come, OnMouseMove points
 * the hover box at it and DrawHoverRow writes it out. m_selected and m_hovered are row indexes
 * into the list of m_tab, so they lose their meaning when the tab changes or Show empties the
 * lists. An edit runs from Edit to Confirm or Cancel.
 */
#include "client/social/marriage_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/actor/character.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/social/friend_wnd.h"
#include "client/social/master_sys_draw.h"
#include "client/social/send_line.h"
#include "client/ui/coloured_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/popup_menu.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

using master_sys::Notice;

constexpr int kWhite = 0xFFFFFF, kYellow = 0xFFFF00, kTabColour = 0xFFEC8B;
constexpr WPixel kSelectionPixel = 0xEC48, kHoverPixel = 0xD680;
constexpr int kBarWidth = 155;
// A profile in the hover box is laid out 25 half-width cells wide.
constexpr int kHoverColumns = 25;
constexpr int kTabTop = 46, kTabBottom = 64;
constexpr int kTabLeft[2] = {31, 71}, kTabRight[2] = {64, 104};
constexpr int kClassLines[5] = {166, 167, 168, 169, 170};

CMarriageWnd* Self() { return g_winGame ? g_winGame->m_marriageWnd : nullptr; }

int FirstBarMoved(void* window, int position, int) {
    // A void* must go back to the pointer type it was made from, so it is read as a CWidget* first
    // and then cast down to the window. Each bar has its own function, which supplies the tab
    // number.
    static_cast<CMarriageWnd*>(static_cast<CWidget*>(window))->Scrolled(0, position);
    return 0;
}
int SecondBarMoved(void* window, int position, int) {
    static_cast<CMarriageWnd*>(static_cast<CWidget*>(window))->Scrolled(1, position);
    return 0;
}

// A record text field, converted for display and cut to the destination.
template <size_t N>
void DisplayField(const CRecordReader& data, size_t offset, size_t count, char (&dst)[N]) {
    master_sys::CopyField(data, offset, count, dst);
    ConvertTextInPlace(dst);
    CutHalfCharacter(dst);
}

void DrawWrapped(int x, int y, const char* text, int colour) {
    if (CMainWindowText* t = MainWindowText()) t->DrawTextWrapped(x, y, text, colour, 0, false, false, false, nullptr);
}

}  // namespace

CMarriageWnd::CMarriageWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs("menu/marriage.dat");
        m_backs[0].LoadTcb("menu/Marriage/back1.tcb");
        m_backs[1].LoadTcb("menu/Marriage/back2.tcb");
        m_width = m_backs[0].m_width;
        m_height = m_backs[0].m_height;
        m_closeButton = AddButton(143, 14, "menu/share/close.tca", nullptr, [] {
            if (CMarriageWnd* w = Self(); w && w->IsOpen()) w->Show(false);
        });
        m_editButton = AddButton(72, 340, "menu/share/new_button.tca", LanguageLine(894), [] {
            if (CMarriageWnd* w = Self()) w->Edit();
        });
        m_okButton = AddButton(20, 340, "menu/share/newbutton.tca", LanguageLine(17), [] {
            if (CMarriageWnd* w = Self()) w->Confirm();
        });
        m_cancelButton = AddButton(140, 340, "menu/share/newbutton.tca", LanguageLine(18), [] {
            if (CMarriageWnd* w = Self()) w->Cancel();
        });
        // Both bars stand at the same spot; just the one of m_tab is drawn and given the mouse.
        for (int t = 0; t < kTabs; ++t)
            m_bars[t] = new CScrollBar(this, 178, 79, 10, 187, "menu/share/scroll.tca", kScrollVertical, nullptr);
        m_bars[0]->SetChangeCallback(FirstBarMoved, 0);
        m_bars[1]->SetChangeCallback(SecondBarMoved, 0);
        m_textView = new CMultiLineEdit(this, 20, 280, 150, 60);
        m_menu = new CPopupMenu(this, 1);
        m_menu->m_itemHeight = 17;
    }
    m_selectionBar.Create(kBarWidth, kRowHeight);
    m_selectionBar.Clear(kSelectionPixel);
    m_hoverBar.Create(kBarWidth, kRowHeight);
    m_hoverBar.Clear(kHoverPixel);
    CentreInGameArea();
    if (m_homeX == kHomeUnset) m_homeX = m_x;
    if (m_homeY == kHomeUnset) m_homeY = m_y;
    for (CImageButton* b : {m_editButton, m_okButton, m_cancelButton}) b->SetEnabled(false);
    // Runs last, as it works through the text view, the menu and the bars made above.
    Reset(0);
}

CMarriageWnd::~CMarriageWnd() {
    // The focus goes first: otherwise g_focusedInput would keep pointing at the deleted view.
    if (g_focusedInput == m_textView) ClearInputFocus();
    delete m_textView;
    delete m_menu;
    for (CScrollBar* bar : m_bars) delete bar;
}

int CMarriageWnd::Reset(int) {
    m_textView->Clear();
    m_selected = -1;
    m_hovered = -1;
    m_menu->Clear();
    if (m_lists[m_tab].size() > size_t(kVisibleRows)) {
        // The count is the number of possible top rows: with one entry more than fits it is 2, for
        // tops 0 and 1.
        m_bars[m_tab]->SetCount(int(m_lists[m_tab].size()) - (kVisibleRows - 1));
        m_bars[m_tab]->SetPosition(0);
        m_top[m_tab] = 0;
    }
    m_open = 0;
    return 1;
}

void CMarriageWnd::Show(bool open) {
    // No sound; every opening and closing drops what the server sent, which it sends again.
    m_open = open ? 1 : 0;
    if (g_dialogServices.updateWindowStack) g_dialogServices.updateWindowStack(this);
    m_dirty = 1;
    // The lists start again from their first row: a top row left from a longer list would hide
    // every row of the shorter one that comes next.
    for (int t = 0; t < kTabs; ++t) {
        // Opening empties the lists as well, so records must arrive after this call to be seen.
        // The chosen tab is kept.
        m_lists[t].clear();
        m_profiles[t].clear();
        m_top[t] = 0;
        m_bars[t]->SetCount(0);
        m_bars[t]->SetPosition(0);
    }
    m_selected = -1;
    m_hovered = -1;
    if (!open && g_focusedInput == m_textView) ClearInputFocus();
}

bool CMarriageWnd::IsOwn(const Entry& e) const {
    return g_heroCharacter && g_heroCharacter->real_id != 0 && e.id == g_heroCharacter->real_id;
}

// When both lists hold the hero, the second one wins, as the search does not stop at the first
// match. The pointer leads into m_lists, so it must be used at once and not kept past the next
// OnData or Show.
const CMarriageWnd::Entry* CMarriageWnd::OwnEntry() const {
    const Entry* own = nullptr;
    for (const auto& list : m_lists)
        for (const Entry& e : list)
            if (IsOwn(e)) own = &e;
    return own;
}

// Gives null for -1 and for an index past the end, so the menu actions need test for nothing more.
// Entries are replaced in place or appended, hence an index keeps naming the same player until the
// tab changes or Show runs.
const CMarriageWnd::Entry* CMarriageWnd::Selected() const {
    const auto& list = m_lists[m_tab];
    return m_selected >= 0 && size_t(m_selected) < list.size() ? &list[size_t(m_selected)] : nullptr;
}

void CMarriageWnd::ShowText(const char* text) {
    m_textView->Clear();
    m_textView->SetText(text);
}

void CMarriageWnd::ShowOwnText() {
    m_textView->Clear();
    if (const Entry* own = OwnEntry()) m_textView->SetText(own->text);
}

// An own row selected turns the button on and another player's row turns it off. With nothing
// selected, an own entry in either list turns it on, and without one the button keeps its state.
// Draw calls this before drawing the buttons, so a new record takes effect with the next picture.
void CMarriageWnd::RefreshEdit() {
    if (const Entry* e = Selected()) {
        m_editButton->SetEnabled(IsOwn(*e));
    } else if (OwnEntry()) {
        m_editButton->SetEnabled(true);
    }
}

void CMarriageWnd::OnData(const CRecordReader& data) {
    switch (data.U8(0)) {
        case 31: {
            const int list = data.U8(5);
            if (list != 1 && list != 2) return;
            Entry e;
            e.id = data.I32(1);
            e.list = list;
            e.flag = data.U8(6);
            DisplayField(data, 7, 19, e.name);
            DisplayField(data, 27, 80, e.text);
            auto& entries = m_lists[list - 1];
            auto same = std::find_if(entries.begin(), entries.end(), [&](const Entry& x) { return x.id == e.id; });
            if (same != entries.end()) {
                *same = e;
            } else {
                entries.push_back(e);
                if (entries.size() > size_t(kVisibleRows)) {
                    m_bars[list - 1]->SetCount(int(entries.size()) - (kVisibleRows - 1));
                    m_bars[list - 1]->SetPosition(0);
                    m_top[list - 1] = 0;
                }
            }
            if (m_selected < 0) ShowOwnText();
            m_dirty = 1;
            break;
        }
        case 33: {
            const int sex = data.U8(6);
            if (sex != 1 && sex != 2) return;
            Profile p;
            p.id = data.I32(1);
            p.level = data.I8(5);
            CopyTextCut(p.sex, sizeof p.sex, LanguageLine(sex == 1 ? 503 : 504));
            const int cls = data.U8(7);
            if (cls >= 1 && cls <= 5) CopyTextCut(p.cls, sizeof p.cls, LanguageLine(kClassLines[cls - 1]));
            DisplayField(data, 8, 20, p.name);
            DisplayField(data, 28, 16, p.text);
            auto& cache = m_profiles[sex - 1];
            auto same = std::find_if(cache.begin(), cache.end(), [&](const Profile& x) { return x.id == p.id; });
            if (same != cache.end())
                *same = p;
            else
                cache.push_back(p);
            m_dirty = 1;
            break;
        }
        default: break;
    }
}

void CMarriageWnd::SelectTab(int tab) {
    m_tab = tab;
    // The index would pick a player from the wrong list here, so the selection goes before the
    // text and the edit button are worked out again.
    m_selected = -1;
    ShowOwnText();
    RefreshEdit();
    m_dirty = 1;
}

void CMarriageWnd::Scrolled(int tab, int position) {
    const int count = int(m_lists[tab].size());
    // Accepts just the tops that fill the view, the highest being count less kVisibleRows. Any
    // other position, or a list that fits without scrolling, leaves the top row alone.
    if (count > kVisibleRows && position >= 0 && position + kVisibleRows <= count) m_top[tab] = position;
    m_dirty = 1;
}

int CMarriageWnd::RowAt(int x, int y) const {
    const int count = int(m_lists[m_tab].size());
    const int bottom = std::min(kRowsTop + kRowHeight * count, kRowsBottom);
    if (x < kRowLeft || x > kRowRight || y < kRowsTop + 1 || y >= bottom) return -1;
    // With top row 3, a point in the second visible row gives 3 + 1 = 4. The test below catches
    // rows past the end of the list.
    const int row = m_top[m_tab] + (y - kRowsTop) / kRowHeight;
    return row < count ? row : -1;
}

void CMarriageWnd::Edit() {
    // The view may be showing another player's text, so the own one is put back before typing
    // starts; with no own entry the view is empty.
    ShowOwnText();
    SetInputFocus(m_textView, 1);
    m_textView->m_focused = 1;
    m_okButton->SetEnabled(true);
    m_cancelButton->SetEnabled(true);
    m_dirty = 1;
}

void CMarriageWnd::Confirm() {
    const char* text = m_textView->m_text;
    const size_t length = std::strlen(text);
    // A refused text returns with the OK and cancel buttons as they were, so the edit can go on.
    // Exactly kMaxText bytes pass, and line breaks count towards the length because they are
    // dropped later.
    if (length == 0) return Notice(897);
    if (length > kMaxText) return Notice(898);
    if (g_winGame && g_winGame->ContainsBannedWord(text)) return Notice(627);
    // Line breaks would end the command line.
    std::string kept;
    for (const char* p = text; *p; ++p)
        if (*p != '\r' && *p != '\n') kept += *p;
    // The stored entry is not changed here: it takes the new text when a type 31 record with the
    // hero's id brings it.
    SendSocialLine("desc marry_2 %s", kept.c_str());
    m_okButton->SetEnabled(false);
    m_cancelButton->SetEnabled(false);
}

void CMarriageWnd::Cancel() {
    ShowOwnText();
    if (g_focusedInput == m_textView) ClearInputFocus();
    m_textView->m_focused = 0;
    m_okButton->SetEnabled(false);
    m_cancelButton->SetEnabled(false);
}

// Adds lines without clearing, so the caller must have emptied the menu. The actions are given no
// row: they read Selected when chosen, which is why the row has to be selected first.
void CMarriageWnd::OpenMenu(int x, int y) {
    // The menu takes the place of the profile shown for the row: the box would cover its items.
    if (CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr) box->Clear();
    using master_sys::AddMenuLine;
    AddMenuLine(*m_menu, 181, PopupMethod<CMarriageWnd, &CMarriageWnd::MenuChat>());
    AddMenuLine(*m_menu, 186, PopupMethod<CMarriageWnd, &CMarriageWnd::MenuTeam>());
    AddMenuLine(*m_menu, 298, PopupMethod<CMarriageWnd, &CMarriageWnd::MenuBlacklist>());
    AddMenuLine(*m_menu, 841, PopupMethod<CMarriageWnd, &CMarriageWnd::MenuFriend>());
    AddMenuLine(*m_menu, 18, {});
    master_sys::OpenMenuOver(*m_menu, *this, x, y);
}

void CMarriageWnd::MenuChat(int) {
    if (const Entry* e = Selected()) ChatWithListedPlayer(e->id, e->name, false);
}
void CMarriageWnd::MenuTeam(int) {
    if (const Entry* e = Selected()) SendSocialLine("team + %d", e->id);
}
void CMarriageWnd::MenuBlacklist(int) {
    if (const Entry* e = Selected()) SendSocialLine("black + %d %s", e->id, e->name);
}
void CMarriageWnd::MenuFriend(int) {
    if (const Entry* e = Selected()) SendSocialLine("friend + %d", e->id);
}

int CMarriageWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    m_hovered = -1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    for (int t = 0; t < kTabs; ++t)
        if (x >= kTabLeft[t] && x <= kTabRight[t] && y >= kTabTop && y <= kTabBottom) {
            SelectTab(t);
            return 1;
        }
    // The open menu is asked before the rows, as it can lie over them: a press it takes must not
    // select the row underneath.
    if (m_menu->IsOpen()) {
        m_menu->OnMouseMove(this, int(lParam));
        if (m_menu->Click(this, int(lParam))) return 1;
    }
    // A press on a row does not end here: it goes on to the bar, the buttons and BeginDrag, and
    // the result is 0 when neither of the first two takes it.
    const int row = RowAt(x, y);
    if (row >= 0) {
        m_selected = row;
        const Entry& e = m_lists[m_tab][size_t(row)];
        ShowText(e.text);
        if (!IsOwn(e)) {
            if (g_focusedInput == m_textView) ClearInputFocus();
            m_textView->m_focused = 0;
            // Another player's text in the view ends an edit: OK would send it as the player's own.
            m_okButton->SetEnabled(false);
            m_cancelButton->SetEnabled(false);
        }
        RefreshEdit();
        m_dirty = 1;
    }
    if (m_bars[m_tab]->OnLButtonDown(wParam, lParam)) return 1;
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    BeginDrag();
    return 0;
}

int CMarriageWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    m_bars[m_tab]->OnLButtonUp(wParam, lParam);
    return CGameWindow::OnButtonUp(wParam, lParam);
}

int CMarriageWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr;
    if (box) box->ResetAt(this, int(lParam));
    CancelCursorModeUnlessKept();
    m_menu->OnMouseMove(this, int(lParam));
    const int row = RowAt(LocalX(lParam), LocalY(lParam));
    if (row >= 0) {
        const Entry& e = m_lists[m_tab][size_t(row)];
        const auto& cache = m_profiles[m_tab];
        const auto found = std::find_if(cache.begin(), cache.end(), [&](const Profile& p) { return p.id == e.id; });
        // Looked up on each move and not just on entering a row, so a profile that comes while the
        // pointer rests there shows at the next move.
        if (found != cache.end() && box) {
            box->m_owner = this;
            // Stored one higher than the cache index: the third profile is 3 and is read back as
            // cache[2]. DrawHoverRow draws nothing for an index below 1.
            box->m_index = int(found - cache.begin()) + 1;
            const int y = m_y + kRowHeight * (row - m_top[m_tab]) + 100;
            box->SetAnchor(y, y, m_x - 70, 1);
        }
        if (row != m_hovered) {
            // Asked once per row entered; resting on the row asks nothing more.
            if (found == cache.end()) SendSocialLine("desc marry %d", e.id);
            m_hovered = row;
            m_dirty = 1;
        }
    }
    if (m_bars[m_tab]->OnMouseMove(wParam, lParam)) return 1;
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) HoverButton(b, m_x, m_y, wParam, lParam);
    return 1;
}

int CMarriageWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    m_hovered = -1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    const int row = RowAt(x, y);
    if (row >= 0) {
        m_menu->Clear();
        m_selected = row;
        // The own row is selected but gets no menu, as the actions address another player.
        if (!IsOwn(m_lists[m_tab][size_t(row)])) OpenMenu(MouseX(lParam), MouseY(lParam));
        m_dirty = 1;
        return 1;
    }
    if (ButtonAt(x, y)) return 1;
    Show(false);
    return 1;
}

void CMarriageWnd::Draw(WCanvas& canvas) {
    if (CMainWindowText* t = MainWindowText()) {
        t->DrawPlainText(m_x + 85, m_y + 15, LanguageLine(895), kWhite);
        t->DrawPlainText(m_x + 33, m_y + 49, LanguageLine(503), kTabColour);
        t->DrawPlainText(m_x + 80, m_y + 49, LanguageLine(504), kTabColour);
    }
    DrawWrapped(m_x + 17, m_y + 365, LanguageLine(896), kWhite);
    RefreshEdit();
    m_menu->Draw(canvas);
    DrawButtons(canvas);
    m_textView->DrawAt(canvas, m_x, m_y);
    m_bars[m_tab]->Draw(canvas, 0, 255);
    const auto& list = m_lists[m_tab];
    const int top = m_top[m_tab];
    for (int k = 0; k < kVisibleRows && top + k < int(list.size()); ++k) {
        const Entry& e = list[size_t(top + k)];
        DrawWrapped(m_x + 15, m_y + kRowsTop + kRowHeight * k, e.name, e.flag == 1 ? kYellow : kWhite);
    }
    // An index of -1 lies below every top row, so it draws no bar; a selected row scrolled out of
    // view draws none either.
    if (m_selected >= top && m_selected < top + kVisibleRows)
        canvas.SetPos(m_x + 15, m_y + kRowsTop + kRowHeight * (m_selected - top)).Draw(m_selectionBar, kDrawOpaque);
    if (m_hovered >= top && m_hovered < top + kVisibleRows)
        canvas.SetPos(m_x + 15, m_y + kRowsTop + kRowHeight * (m_hovered - top)).Draw(m_hoverBar, kDrawOpaque);
    DrawBackground(canvas, m_backs[m_tab]);
}

bool CMarriageWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    CMarriageWnd* w = Self();
    if (!w || box.m_owner != w) return false;
    const auto& cache = w->m_profiles[w->m_tab];
    // The index was set at an earlier mouse move, and the tab or the cache may have changed since,
    // so it is checked against the current size.
    if (box.m_index < 1 || size_t(box.m_index) > cache.size()) return false;
    const Profile& p = cache[size_t(box.m_index) - 1];
    // The language-table texts are converted for display here; the name and the profile text
    // were converted when the record came.
    auto shown = [](const char* line) {
        char buffer[CHoverBox::kTextSize];
        std::snprintf(buffer, sizeof buffer, "%s", line);
        ConvertTextInPlace(buffer);
        return std::string(buffer);
    };
    char text[CHoverBox::kTextSize];
    std::string lines[5];
    // The labels come in the order name, sex, level, class and profile text, matching the five
    // pairs in the format below.
    for (int k = 0; const int line : {424, 172, 174, 208, 223}) lines[k++] = shown(LanguageLine(line));
    // The profile's texts go in as values, never as the format.
    std::snprintf(text, sizeof text, "%s:%s\n%s:%s\n%s:%d\n%s:%s\n%s:%s\n", lines[0].c_str(), p.name, lines[1].c_str(),
                  shown(p.sex).c_str(), lines[2].c_str(), int(p.level), lines[3].c_str(), shown(p.cls).c_str(),
                  lines[4].c_str(), p.text);
    // When the buffer fills up, snprintf may stop inside a two-byte character.
    CutHalfCharacter(text);
    box.DrawColumnBox(target, text, kHoverColumns);
    // The profile does not end the search: the box's own text, when it has one, is drawn too.
    return false;
}
