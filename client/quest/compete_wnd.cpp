/*
 * Keeps a ranked table of candidates from server records and turns clicks into "talk" lines for
 * the NPC that holds the vote. A candidate record goes through AddCandidate and SortAndRefill,
 * which keep list row i equal to m_candidates[i]; Selected depends on that match. Clicking a row
 * requests that candidate's text, and the reply comes back through OnMessage into the text box.
 * m_npcId, taken from the candidate records, addresses the requests, and m_buttonsInUse limits
 * which buttons are drawn and can be hit. Closing the window ends editing and empties the table.
 */
#include "client/quest/compete_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/net/send_command.h"
#include "client/social/send_line.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"

namespace {

constexpr const char* kPack = "menu/compete.dat";
constexpr int kListX = 16, kListY = 54, kListW = 190, kListH = 134;
constexpr int kNameColumn = 74, kFirstColumn = 76;
constexpr int kTextX = 20, kTextY = 224, kTextW = 190, kTextH = 76;
constexpr int kTextColour = 0x29AA31;
constexpr int kSubCandidate = 1, kSubText = 2;

// The button callbacks carry no window pointer, so they look it up here and do nothing when the
// game or the window is missing.
CCompeteWnd* Self() { return g_winGame ? g_winGame->m_competeWnd : nullptr; }

void OnHelp() {}
void OnClose() {
    if (CCompeteWnd* w = Self()) w->Show(false);
}
void OnVote() {
    if (CCompeteWnd* w = Self()) w->Vote();
}
void OnEdit() {
    if (CCompeteWnd* w = Self()) w->Edit();
}
void OnConfirm() {
    if (CCompeteWnd* w = Self()) w->Confirm();
}

// 0 stands for no hero; the row click must not take it for a match with a candidate whose id is 0.
int32_t HeroRealId() { return g_heroCharacter ? g_heroCharacter->real_id : 0; }

}  // namespace

CCompeteWnd::CCompeteWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs(kPack);
        LoadBackground("menu/compete/back.tcb");
        // The order of these five calls matters: m_buttonsInUse counts from the front, so the
        // three common buttons come first and edit and confirm last.
        m_helpButton = AddButton(19, 7, "menu/compete/help.tca", nullptr, OnHelp);
        m_closeButton = AddButton(194, 7, "menu/compete/close.tca", nullptr, OnClose);
        m_voteButton = AddButton(95, 312, "menu/compete/vote.tca", nullptr, OnVote);
        m_editButton = AddButton(129, 197, "menu/compete/edit.tca", nullptr, OnEdit);
        m_confirmButton = AddButton(176, 197, "menu/compete/confirm.tca", nullptr, OnConfirm);
        m_list = new CListBox(this, kListX, kListY, kListW, kListH, nullptr, 0);
        m_list->SetColumnCount(3);
        m_list->SetColumnWidth(0, kNameColumn);
        m_list->SetColumnWidth(1, kFirstColumn);
        // The last column takes what the other two leave: 190 - 74 - 76 = 40 pixels.
        m_list->SetColumnWidth(2, kListW - kNameColumn - kFirstColumn);
        m_list->SetColumnAlign(kAlignCentre, 1);
        m_list->SetColumnAlign(kAlignCentre, 2);
        m_textBox = new CMultiLineEdit(this, kTextX, kTextY, kTextW, kTextH);
        m_textBox->m_textColour = kTextColour;
        m_textBox->m_readOnly = 1;
        m_scrollBar = new CScrollBar(this, 209, 54, 10, 138, "menu/share/scroll.tca", kScrollVertical, nullptr);
        m_scrollBar->SetChangeCallback(HostMethod<CCompeteWnd, &CCompeteWnd::OnScroll>, 0);
    }
    // Comes after the children are made, because ClearCandidates uses the list, the text box and
    // the scroll bar.
    Reset(0);
}

CCompeteWnd::~CCompeteWnd() {
    // Without this the global focus pointer would outlive the text box deleted below.
    if (g_focusedInput == m_textBox) ClearInputFocus();
    delete m_list;
    delete m_textBox;
    delete m_scrollBar;
}

void CCompeteWnd::ClearCandidates() {
    for (Candidate& c : m_candidates) c = Candidate{};
    // With the count at 0, Selected returns null whatever row the list reports.
    m_count = 0;
    m_list->Clear();
    m_textBox->Clear();
    m_scrollBar->SetCount(0);
    m_scrollBar->SetPosition(0);
    m_buttonsInUse = kCommonButtons;
}

int CCompeteWnd::Reset(int) {
    m_open = 0;
    m_npcId = 0;
    ClearCandidates();
    SetX(0);
    SetY(0);
    return 1;
}

// Undoes the three settings Edit makes. The global focus is cleared only when this box holds it,
// so another field keeps its own. The text stays in the box, and Confirm reads it afterwards.
void CCompeteWnd::StopEditing() {
    if (g_focusedInput == m_textBox) ClearInputFocus();
    m_textBox->m_focused = 0;
    m_textBox->m_readOnly = 1;
}

// Opening clears nothing; closing does, so the next opening starts from an empty table.
void CCompeteWnd::OnShow(bool open) {
    if (open) return;
    StopEditing();
    ClearCandidates();
}

void CCompeteWnd::OnMessage(CWinGame*, const CRecordReader& record) {
    const int sub = record.U8(2);
    if (sub == kSubCandidate) {
        if (!m_open) Show(true);
        m_npcId = record.I32(7);
        AddCandidate(record);
        SortAndRefill();
    } else if (sub == kSubText) {
        const Candidate* c = Selected();
        // A reply counts only for the row still selected. If the player clicks A and then B, A's
        // late text is dropped instead of appearing under B.
        if (!c || c->id != record.I32(3)) return;
        char text[CMultiLineEdit::kMaxTyped + 1] = {};
        record.CopyText(11, text, sizeof text);
        m_textBox->Clear();
        m_textBox->SetText(text);
    }
    m_dirty = 1;
}

// Known ids are looked up before the capacity check, so a full table of 20 still takes new numbers
// for its candidates and ignores only new ids.
void CCompeteWnd::AddCandidate(const CRecordReader& record) {
    const int32_t id = record.I32(3);
    const int32_t first = record.U16(11), second = record.U16(13);
    for (int i = 0; i < m_count; ++i)
        if (m_candidates[i].id == id) {
            // A known candidate keeps the name the first record gave.
            m_candidates[i].first = first;
            m_candidates[i].second = second;
            return;
        }
    if (m_count >= kCandidates) return;
    Candidate& c = m_candidates[m_count++];
    c.id = id;
    c.first = first;
    c.second = second;
    record.CopyText(15, c.name, sizeof c.name);
    ConvertTextInPlace(c.name);
}

void CCompeteWnd::SortAndRefill() {
    // The candidate chosen stays chosen in its new place, so that the text shown, the vote and
    // the edit buttons stay with the row the player chose.
    const Candidate* chosen = Selected();
    const bool kept = chosen != nullptr;
    // The id is copied before sorting because chosen points at an array slot, which may hold
    // another candidate afterwards. The separate flag lets an id of 0 be kept too.
    const int32_t chosenId = kept ? chosen->id : 0;
    // Highest second number first, ties in their present order: 5, 9, 5 becomes 9, then the first
    // 5, then the other.
    std::stable_sort(m_candidates, m_candidates + m_count,
                     [](const Candidate& a, const Candidate& b) { return a.second > b.second; });
    m_list->Clear();
    for (int i = 0; i < m_count; ++i) {
        const int row = m_list->AddRow(m_candidates[i].name);
        char number[16];
        std::snprintf(number, sizeof number, "%d", m_candidates[i].first);
        m_list->SetCell(number, row, 1);
        std::snprintf(number, sizeof number, "%d", m_candidates[i].second);
        m_list->SetCell(number, row, 2);
        if (kept && m_candidates[i].id == chosenId) m_list->m_selected = row;
    }
    // Counts the possible top rows: with 20 candidates and, say, 8 visible rows there are 13, and
    // top row 12 shows rows 12 to 19.
    m_scrollBar->SetCount(m_count - m_list->GetVisibleRows() + 1);
}

// The pointer goes into m_candidates, so it is good only until the next sort or clear.
const CCompeteWnd::Candidate* CCompeteWnd::Selected() const {
    const int row = m_list->GetSelected();
    return row >= 0 && row < m_count ? &m_candidates[row] : nullptr;
}

void CCompeteWnd::Vote() {
    // The NPC id is written in hex and the candidate id in decimal: NPC 4660 and candidate 25 give
    // "talk 1234# vote.25". With no row selected nothing is sent.
    if (const Candidate* c = Selected()) SendSocialLine("talk %x# vote.%d", static_cast<unsigned>(m_npcId), c->id);
}

void CCompeteWnd::Edit() {
    m_textBox->m_readOnly = 0;
    m_textBox->m_focused = 1;
    SetInputFocus(m_textBox, 1);
}

void CCompeteWnd::Confirm() {
    StopEditing();
    // Each line break would end the command line early and start another: they go as blanks.
    char text[CMultiLineEdit::kTextSize];
    // Works on a copy, so the box keeps its line breaks while the sent text has blanks.
    std::snprintf(text, sizeof text, "%s", m_textBox->m_text);
    for (char* p = text; *p; ++p)
        if (*p == '\r' || *p == '\n') *p = ' ';
    char line[CMultiLineEdit::kTextSize + 64];
    const int n = std::snprintf(line, sizeof line, "talk %x# info.2.%d.%s\r\n", static_cast<unsigned>(m_npcId),
                                HeroRealId(), text);
    // snprintf returns the length it needed, so a line that was cut is not sent; it would lack its
    // closing line break. The 64 spare bytes cover the fixed words and both numbers.
    if (n > 0 && size_t(n) < sizeof line) SendCommand(line, n);
}

int CCompeteWnd::OnScroll(int position, int) {
    m_list->SetTopRow(position);
    m_dirty = 1;
    return 1;
}

// Press, release and hover all look buttons up here, with the same limit as Draw, so edit and
// confirm cannot be hit while they are not drawn.
CImageButton* CCompeteWnd::ButtonInUseAt(int x, int y) const {
    for (int i = 0; i < m_buttonsInUse && i < int(m_buttons.size()); ++i)
        if (m_buttons[i]->Contains(x, y)) return m_buttons[i];
    return nullptr;
}

int CCompeteWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonInUseAt(LocalX(lParam), LocalY(lParam))) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (m_list->ClickRow(wParam, lParam)) {
        if (const Candidate* c = Selected()) {
            SendSocialLine("talk %x# info.1.%d", static_cast<unsigned>(m_npcId), c->id);
            // Emptied at once, so the previous candidate's text does not stand beside the new row
            // until the reply arrives.
            m_textBox->Clear();
            // The test for 0 matters when there is no hero: HeroRealId then gives 0, which would
            // match a candidate with id 0.
            const bool own = c->id != 0 && c->id == HeroRealId();
            m_buttonsInUse = own ? kAllButtons : kCommonButtons;
            // Moving to another candidate's row ends an edit; clicking the player's own row again
            // leaves it running.
            if (!own) StopEditing();
        }
        m_dirty = 1;
        return 1;
    }
    // Presses that neither a button, the list nor the scroll bar takes start moving the window.
    if (!m_scrollBar->OnLButtonDown(wParam, lParam)) BeginDrag();
    return 1;
}

int CCompeteWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonInUseAt(LocalX(lParam), LocalY(lParam))) {
        b->OnRelease(wParam, lParam);
        return 1;
    }
    // The scroll bar hears of the release only when the list has not used it.
    if (!m_list->OnLButtonUp(wParam, lParam)) m_scrollBar->OnLButtonUp(wParam, lParam);
    return 1;
}

int CCompeteWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CancelCursorModeUnlessKept();
    if (CImageButton* b = ButtonInUseAt(LocalX(lParam), LocalY(lParam))) {
        HoverButton(b, m_x, m_y, wParam, lParam);
        return 1;
    }
    if (!m_list->HoverRow(wParam, lParam)) m_scrollBar->OnMouseMove(wParam, lParam);
    return 1;
}

// Closes from anywhere in the window, buttons included, and so discards the candidates and an
// unsent text.
int CCompeteWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

int CCompeteWnd::OnKeyDown(int, LPARAM) { return 1; }

void CCompeteWnd::Draw(WCanvas& canvas) {
    m_list->Draw(canvas, 0, 255);
    m_scrollBar->Draw(canvas, 0, 255);
    m_textBox->DrawAt(canvas, m_x, m_y);
    // Stops at the buttons in use, so edit and confirm appear only while the player's own row is
    // chosen.
    for (int i = 0; i < m_buttonsInUse && i < int(m_buttons.size()); ++i)
        m_buttons[i]->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
    DrawBackground(canvas);
    // The flag is left set after drawing, so the window still asks to be redrawn.
    m_dirty = 1;
}
