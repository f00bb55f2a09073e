/*
 * Turns an item offer from the server into a list of team members and sends the leader's choice
 * back as a text command. SetOffer reads the record and fills the list, a click reported to
 * OnListEvent stores a row number, and OnGiveButton turns that row into an id through
 * RowCandidate. Row and candidate numbers can differ, because an id missing from the roster gets
 * no row, so the list and m_rowCandidate have to be rebuilt together. The button callback carries
 * no object and finds the window through g_winGame.
 */
#include "client/social/distribute_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/social/send_line.h"
#include "client/social/team_roster.h"
#include "client/ui/hover_box.h"
#include "client/ui/list_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/offer_icon.h"
#include "client/ui/ui_services.h"

namespace {

constexpr const char* kPack = "menu/distribute.dat";
constexpr int kWhite = 0xFFFFFF;
constexpr int kListX = 20, kListY = 55, kListW = 103, kListH = 108;
constexpr int kNameX = 55, kNameY = 20;
constexpr int kIconX = 30, kIconY = 28;
constexpr int kLineGive = 135;
// One byte less than m_itemName holds, so the last byte of the cleared buffer ends the text.
constexpr size_t kOfferNameBytes = 19;

CDistributeWnd* Self() { return g_winGame ? g_winGame->m_distributeWnd : nullptr; }

void OnGive() {
    if (CDistributeWnd* w = Self()) w->OnGiveButton();
}

}  // namespace

CDistributeWnd::CDistributeWnd(void*, int, int, int, int) {
    {
        // packs lives to the end of this block, so the pictures below have to be loaded inside it.
        CWindowPacks packs(kPack);
        LoadBackground("menu/distribute/back.tcb");
        m_giveButton = AddButton(42, 170, "menu/share/new_button.tca", LanguageLine(kLineGive), OnGive);
        m_list = new CListBox(this, kListX, kListY, kListW, kListH, nullptr, 0);
        m_list->m_textColour = kWhite;
        m_list->SetColumnWidth(0, kListW);
        m_list->CMemberCallback::Set(HostMethod<CDistributeWnd, &CDistributeWnd::OnListEvent>, 0);
    }
    CentreInGameArea();
    Reset(0);
}

CDistributeWnd::~CDistributeWnd() { delete m_list; }

int CDistributeWnd::Reset(int) {
    m_open = 0;
    for (Candidate& c : m_candidates) c = Candidate{};
    m_candidateCount = 0;
    std::memset(m_rowCandidate, 0, sizeof m_rowCandidate);
    m_itemId = 0;
    m_imageId = 0;
    std::memset(m_itemDesc, 0, sizeof m_itemDesc);
    std::memset(m_itemName, 0, sizeof m_itemName);
    m_selectedRow = -1;
    return 1;
}

void CDistributeWnd::SetOffer(const CRecordReader& data) {
    const int32_t count = data.I32(0);
    if (count < 0) return;
    // Every id is passed over, kept or not, to reach the item's fields, which must all be there.
    const size_t itemAt = 4 + 4 * size_t(count);
    // With 3 ids itemAt is 16 and the name ends at byte 43, so a record of 42 bytes is refused
    // before anything has changed.
    if (itemAt + 8 + kOfferNameBytes > data.Size()) return;
    const int kept = count < kCandidates ? count : kCandidates;
    for (Candidate& c : m_candidates) c = Candidate{};
    for (int i = 0; i < kept; ++i) m_candidates[i].id = data.I32(4 + 4 * size_t(i));
    m_candidateCount = kept;
    m_itemId = data.I32(itemAt);
    m_imageId = data.I32(itemAt + 4);
    std::memset(m_itemName, 0, sizeof m_itemName);
    data.CopyBytes(itemAt + 8, m_itemName, kOfferNameBytes);
    std::memset(m_itemDesc, 0, sizeof m_itemDesc);
    LoadOfferIcon(m_icon, m_imageId);
    if (const CTeamRoster* roster = g_winGame ? g_winGame->m_teamRoster : nullptr) {
        m_list->Clear();
        std::memset(m_rowCandidate, 0, sizeof m_rowCandidate);
        int rows = 0;
        for (int i = 0; i < kept; ++i) {
            const int slot = roster->FindMember(m_candidates[i].id);
            if (slot < 0) continue;
            // Only 19 bytes are copied; the twentieth stays 0 from the clearing above and ends the
            // name.
            std::memcpy(m_candidates[i].name, roster->m_name[slot], kNameBytes - 1);
            // If the second of three candidates is not in the roster, rows 0 and 1 stand for
            // candidates 0 and 2.
            m_rowCandidate[rows++] = i;
            m_list->AddRow(m_candidates[i].name);
        }
    }
    m_list->SetColumnAlign(kAlignCentre, 0);
    // A row chosen in the last offer names someone else in this one: the leader chooses again.
    m_selectedRow = -1;
    m_dirty = 1;
}

const CDistributeWnd::Candidate* CDistributeWnd::RowCandidate(int row) const {
    // The last test keeps the index inside m_rowCandidate, whatever number of rows the list
    // reports.
    if (row < 0 || row >= m_list->GetRowCount() || row >= kCandidates) return nullptr;
    return &m_candidates[m_rowCandidate[row]];
}

int CDistributeWnd::OnListEvent(int code, int row) {
    if (code == kListClick) m_selectedRow = row;
    return 1;
}

void CDistributeWnd::OnGiveButton() {
    if (m_selectedRow < 0) return;
    const Candidate* c = RowCandidate(m_selectedRow);
    // Id 0 marks an empty candidate, so nothing is sent for it and the window stays open.
    if (!c || c->id == 0) return;
    // The candidate goes out in decimal and the item in hexadecimal.
    SendSocialLine("team give %d %x#", c->id, static_cast<unsigned>(m_itemId));
    Show(false);
}

int CDistributeWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    // The list is asked first, then the buttons; a click that neither takes starts a drag.
    if (m_list->ClickRow(wParam, lParam)) return 1;
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    BeginDrag();
    return 1;
}

int CDistributeWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    return OfferWindowMouseMove(*this, g_winGame ? g_winGame->m_hoverBox : nullptr, wParam, lParam, m_itemDesc,
                                sizeof m_itemDesc, m_itemId);
}

int CDistributeWnd::OnKeyDown(int, LPARAM) { return 1; }

bool CDistributeWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    const CDistributeWnd* w = Self();
    return w && DrawOfferDescription(box, target, w, w->m_itemDesc);
}

void CDistributeWnd::DrawTexts(WCanvas& canvas) {
    m_list->Draw(canvas, 0, 255);
    if (CMainWindowText* text = MainWindowText()) text->DrawPlainText(m_x + kNameX, m_y + kNameY, m_itemName, kWhite);
    if (m_icon.m_data) {
        m_icon.m_sprite.SetUserData(255);
        canvas.SetPos(m_x + kIconX, m_y + kIconY).Draw(m_icon.m_sprite, kDrawOpaque);
    }
}
