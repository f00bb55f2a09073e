// The organisation window's construction, its pages (which controls each one shows) and its
// drawing, front to back: name, menus, tab row, page content, buttons, page background.
#include <cstdio>
#include <cstring>

#include "client/actor/hero.h"
#include "client/actor/skill_cost.h"
#include "client/game/win_game.h"
#include "client/items/skill_wnd.h"
#include "client/shell/language_text.h"
#include "client/social/org_wnd.h"
#include "client/ui/edit_box.h"
#include "client/ui/emote_icons.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/popup_menu.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

constexpr const char* kPack = "menu/org.dat";
constexpr const char* kThumb = "menu/share/scroll.tca";
constexpr const char* kNewButton = "menu/share/newbutton.tca";
constexpr const char* kWideButton = "menu/share/new_button.tca";

constexpr int kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kGrey = 0xA0A0A0;
constexpr int kGreen = 0x29AA31, kDarkGreen = 0x297A11, kTabColour = 0xFFB63C, kLight = 0xFFFF8E;
constexpr int kCyan = 0x00FFFF;
constexpr WPixel kSelectionPixel = 0xEC48;

constexpr int kTabLines[COrgWnd::kPages] = {488, 463, 218, 468, 489};
constexpr int kTabX[COrgWnd::kPages] = {29, 75, 121, 167, 213};
constexpr int kCloseTooltipLine = 19;
// "－－" in GBK: the title of a member without a post.
constexpr char kNoPost[] = "\xA3\xAD\xA3\xAD";

// LanguageLine hands out const text while DisplayText takes a mutable pointer, hence the cast.
const char* Shown(int line) { return DisplayText(const_cast<char*>(LanguageLine(line))); }

// The callbacks get the window as a CWidget pointer turned into void*, so the way back goes
// through CWidget too. A direct cast to COrgWnd would give a wrong address if the base did not sit
// at offset zero.
COrgWnd* Self(void* window) { return static_cast<COrgWnd*>(static_cast<CWidget*>(window)); }

// The scroll bars' position changes.
int MembersMoved(void* w, int position, int) { return Self(w)->m_memberTop = position, 0; }
// Like its neighbours it stores the bar's position unchecked as the first row to draw. The draw
// loops cope: a negative or too large top simply draws no rows.
int ApplicantsMoved(void* w, int position, int) { return Self(w)->m_applicantTop = position, 0; }
int List1Moved(void* w, int position, int) { return Self(w)->m_top1 = position, 0; }
int List2Moved(void* w, int position, int) { return Self(w)->m_top2 = position, 0; }
int WarsMoved(void* w, int position, int) { return Self(w)->m_warTop = position, 0; }
// The ranking keeps no top row in the window; its text box scrolls itself, so the position is
// passed straight on.
int RankingMoved(void* w, int position, int) {
    if (CTextBox* box = Self(w)->m_rankingBox) box->ScrollToLine(position);
    return 0;
}
int NotesMoved(void* w, int position, int) {
    CMultiLineEdit* edit = Self(w)->m_notesEdit;
    // Keeps the first visible line within the text. With 0 lines the upper limit is -1, so
    // position 0 first becomes -1 and the next line lifts it back to 0; the order of the two steps
    // matters.
    if (edit) edit->m_firstVisible = position < edit->m_lineCount - 1 ? position : edit->m_lineCount - 1;
    if (edit && edit->m_firstVisible < 0) edit->m_firstVisible = 0;
    return 0;
}

// The menus hand every mouse move on to the window.
void MenuMouseMove(void* object, void*, int point) { static_cast<COrgWnd*>(object)->OnMouseMove(0, point); }

// Without a main window text nothing is drawn, so the pages may call this unchecked. Their direct
// calls to text->DrawText need their own test.
void DrawRow(CMainWindowText* text, int x, int y, const char* s, int colour) {
    if (text) text->DrawTextWrapped(x, y, s, colour, 0, false, false, false, nullptr);
}

}  // namespace

// ---- construction --------------------------------------------------------------------------

COrgWnd::COrgWnd(void*, int, int, int, int) {
    // The pack object lives until the constructor returns, so every picture and button image below
    // is loaded while it exists. Keep it ahead of the first load.
    CWindowPacks packs(kPack);
    // Reads back1 to back6 into slots 0 to 5. Slots 0 to 4 belong to the pages of the same number;
    // slot 5 replaces slot 0 while the applicants are listed.
    for (int i = 0; i < 6; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "menu/org/back%d.tcb", i + 1);
        m_backs[i].LoadTcb(path);
    }
    m_progressBack.LoadTcb("menu/share/org_sk/jnback.tcb");
    // The first background gives the window its size, which Reset needs for centring, so this
    // comes before the Reset call at the end.
    m_width = m_backs[0].m_width;
    m_height = m_backs[0].m_height;

    struct Spec {
        int x, y, caption;
        const char* image;
        bool small;  // no font face, size 12
    };
    // Row i describes the button with id i, the ids LayoutPage adds by name, so rows cannot be
    // reordered on their own. A caption of 0 means no text; other values are language lines.
    static constexpr Spec kSpecs[kButtonCount] = {
        {210, 17, 0, "menu/share/close.tca", false}, {32, 318, 464, kNewButton, false},
        {32, 318, 160, kNewButton, false},           {21, 70, 465, kWideButton, false},
        {82, 70, 466, kWideButton, false},           {212, 315, 467, kNewButton, false},
        {21, 70, 944, kWideButton, true},            {82, 70, 945, kWideButton, true},
        {198, 313, 474, kNewButton, true},           {27, 70, 468, kNewButton, false},
        {85, 70, 470, kNewButton, false},            {170, 318, 469, kNewButton, false},
        {217, 318, 828, kNewButton, false},          {195, 315, 471, kWideButton, false},
        {202, 321, 472, kNewButton, false},
    };
    for (int i = 0; i < kButtonCount; ++i) {
        const Spec& s = kSpecs[i];
        const char* caption = s.caption ? LanguageLine(s.caption) : nullptr;
        // The small buttons are built here because they need size 12 and no font face. They go
        // into m_buttons as well as m_buttonList by hand; the destructor below deletes no buttons
        // itself.
        if (s.small) {
            auto* b = new CImageButton(this, s.x, s.y, 0, 0, caption && caption[0] ? caption : nullptr, nullptr, 700, 12, 6, 0, 0);
            b->SetImage(s.image);
            m_buttons.push_back(b);
            m_buttonList[i] = b;
        } else {
            m_buttonList[i] = AddButton(s.x, s.y, s.image, caption, nullptr, i == kClose ? Shown(kCloseTooltipLine) : nullptr);
        }
    }

    m_donationBox = new CEditBox(this, 27, 320, 120, 10, 0);
    m_donationBox->SetNumeric(1);
    m_researchBox = new CEditBox(this, 269, 208, 80, 18, 0);
    m_researchBox->SetNumeric(1);
    m_researchBox->SetNumericMax(999999);
    m_warBox = new CEditBox(this, 255, 198, 100, 18, 0);
    m_notesEdit = new CMultiLineEdit(this, 27, 101, 200, 205);
    m_notesEdit->m_textColour = 0x0FFFFFFF;
    m_notesEdit->m_shadow = 0;
    m_notesEdit->m_readOnly = 1;

    CEmoteIcons* emotes = EnsureEmoteIcons();
    m_noticeBox = new CTextBox(this, 35, 307, 189, 223, emotes, nullptr);
    m_noticeBox->SetCapacity(300, 300);
    m_rankingBox = new CTextBox(this, 28, 100, 175, 173, emotes, nullptr);
    m_rankingBox->SetCapacity(300, 300);
    m_rankingBox->m_colour = kGreen;

    struct BarSpec {
        int height;
        UiAction moved;
    };
    // Indexed by bar id, in the same order as the counts in Reset. The position callback stands
    // beside the height, so a new bar needs an entry in both tables.
    const BarSpec bars[kBarCount] = {{220, MembersMoved}, {220, ApplicantsMoved}, {86, List1Moved}, {88, List2Moved},
                                     {220, WarsMoved},    {173, RankingMoved},    {220, NotesMoved}};
    for (int i = 0; i < kBarCount; ++i) {
        const bool notes = i == kNotesBar;
        m_bars[i] = new CScrollBar(this, notes ? 240 : 247, notes ? 91 : 92, 10, bars[i].height, kThumb, kScrollVertical, nullptr);
        m_bars[i]->SetChangeCallback(bars[i].moved, 0);
    }
    m_progress[0].LoadTca("menu/share/SkLine1.tca");
    m_progress[1].LoadTca("menu/share/SkLine2.tca");
    // One plain strip serves as the highlight for the selected row on all the list pages;
    // DrawSelection puts it 17 pixels in from the window's left edge.
    m_selectionBar.Create(225, 16);
    m_selectionBar.Clear(kSelectionPixel);

    m_memberMenu = new CPopupMenu(this, 1);
    m_memberMenu->m_itemHeight = 20;
    m_appointMenu = new CPopupMenu(this, 1);
    m_appointMenu->m_itemHeight = 17;
    m_detailsBox = new CPopupMenu(this, 2);
    m_detailsBox->m_textColour = kWhite;
    m_detailsBox->m_itemHeight = 16;
    m_applicantMenu = new CPopupMenu(this, 1);
    m_applicantMenu->m_itemHeight = 17;
    m_researchMenu = new CPopupMenu(this, 1);
    m_researchMenu->m_itemHeight = 17;
    m_researchSubmenu = new CPopupMenu(this, 1);
    m_researchSubmenu->m_itemHeight = 17;
    for (CPopupMenu* menu : {m_memberMenu, m_appointMenu, m_detailsBox, m_applicantMenu, m_researchMenu, m_researchSubmenu})
        menu->m_hoverCallback = {MenuMouseMove, 0};
    WireButtons();
    // Comes last because Reset uses the entry boxes, text boxes and bars without testing for null,
    // and centres the window by the size read above.
    Reset(0);
}

COrgWnd::~COrgWnd() {
    // The global focus may still point at one of these inputs. It has to be dropped before the
    // deletes, or it would be left pointing at freed memory.
    for (void* field : {static_cast<void*>(m_donationBox), static_cast<void*>(m_researchBox),
                        static_cast<void*>(m_warBox), static_cast<void*>(m_notesEdit)})
        if (field && g_focusedInput == field) ClearInputFocus();
    delete m_donationBox;
    delete m_researchBox;
    delete m_warBox;
    delete m_notesEdit;
    delete m_noticeBox;
    delete m_rankingBox;
    for (CScrollBar*& bar : m_bars) {
        delete bar;
        bar = nullptr;
    }
    for (CPopupMenu* menu : {m_memberMenu, m_appointMenu, m_detailsBox, m_applicantMenu, m_researchMenu, m_researchSubmenu})
        delete menu;
}

// ---- widget operations ---------------------------------------------------------------------

int COrgWnd::Reset(int) {
    // Closes the window and puts it back to its starting state. LayoutPage runs after ResetData
    // because it reads the page, rank and list choice that ResetData leaves behind.
    m_open = 0;
    // Centres the window in an area of 800 by 550: a window of 300 by 400 lands at 250, 75.
    SetX((800 - m_width) / 2);
    SetY((550 - m_height) / 2);
    ResetData();
    LayoutPage();
    m_donationBox->ClearText();
    m_researchBox->ClearText();
    m_warBox->ClearText();
    // The donation is capped at the money the hero holds at the moment of the reset, or at 0 when
    // there is no hero.
    m_donationBox->SetNumericMax(g_hero ? g_hero->m_money : 0);
    m_noticeBox->Clear();
    m_rankingBox->Clear();
    m_notesEdit->Clear();
    const int counts[kBarCount] = {1, 1, 10, 6, 1, 1, 1};  // members, applicants, list 1, list 2, war, ranking, notes
    for (int i = 0; i < kBarCount; ++i) {
        m_bars[i]->SetCount(counts[i]);
        m_bars[i]->SetPosition(0);
    }
    m_sortDirection = 0;
    return 1;
}

void COrgWnd::Show(bool open) {
    // Marks all tabs only on the step from closed to open, so a repeated Show(true) does not mark
    // them again. The test must come before CGameWindow::Show, while m_open still holds the
    // previous state.
    if (open && !m_open) {
        for (uint8_t& f : m_tabRequest) f = 1;
    }
    if (!open) {
        for (CPopupMenu* menu : {m_memberMenu, m_appointMenu, m_detailsBox, m_applicantMenu, m_researchMenu, m_researchSubmenu})
            menu->m_open = 0;
        m_learnMode = 0;
        m_learnList = 0;
        m_warCount = 0;
        // DrawWars stops at the first id of 0, so clearing the ids is enough to empty the list,
        // although names and values stay in the array.
        for (War& w : m_wars) w.id = 0;
        m_warTop = 0;
        m_selectedWar = -1;
        m_warNotice[0] = 0;
        m_noticeBox->Clear();
        m_warBox->ClearText();
        ClearInputFocus();
    }
    CGameWindow::Show(open);
    if (!open) {
        m_researchBox->ClearText();
        m_researchBox->m_focused = 0;
        m_notesEdit->m_focused = 0;
        if (g_focusedInput == m_researchBox || g_focusedInput == m_notesEdit) ClearInputFocus();
    }
    // Runs on opening and on closing alike: with -1 in place, no row remembered from before can be
    // taken for the current one.
    m_memberRequestId = m_applicantRequestId = m_shownDetailsId = m_shownApplicantId = -1;
}

// Rebuilds the active buttons, the clickable entry box and the enabled bars from the page, the
// rank and the list choices, so it has to run again after a change to any of these. All bars but
// the notes bar are switched off first, then the page switches on its own; the notes bar's state
// is not touched here.
void COrgWnd::LayoutPage() {
    for (int i = 0; i < kBarCount; ++i)
        if (i != kNotesBar) m_bars[i]->SetEnabled(false);
    m_activeButtonCount = 0;
    // The order of the calls is the order in which Draw goes through the buttons. There is room
    // for five, and a sixth would be dropped silently; the notes page at rank 8 or higher uses all
    // five.
    auto add = [&](int button) {
        if (m_activeButtonCount < 5) m_activeButtons[m_activeButtonCount++] = m_buttonList[button];
    };
    m_activeEntry = nullptr;
    switch (m_page) {
        case kMembersPage:
            add(kClose);
            // The condition reads as (members view or rank 1): both cases get the exit button. The
            // find button appears only in the applicants view for other ranks.
            add(m_membersView || m_ownRank == 1 ? kExit : kFindPlayer);
            add(kMembersButton);
            add(kApplicantsButton);
            m_bars[m_membersView ? kMemberBar : kApplicantBar]->SetEnabled(true);
            break;
        case kSavingsPage:
            // The donate button is added exactly once in either case. The rank decides only
            // whether it stands before or after the close button in the list.
            if (m_ownRank == 1) add(kDonate);
            add(kClose);
            if (m_ownRank != 1) add(kDonate);
            m_activeEntry = m_donationBox;
            m_bars[kRankingBar]->SetEnabled(true);
            break;
        case kResearchPage:
            add(kClose);
            add(kList1);
            add(kList2);
            // List 2 offers the learn button in learn mode alone, while list 1 has it in both
            // modes. The next line also blocks switching to list 2 during learn mode.
            if (m_learnList == 0 || m_learnMode) add(kLearn);
            m_buttonList[kList2]->SetEnabled(!m_learnMode);
            // The research and war pages keep their entry boxes (header B writes the research
            // value into one) but draw neither, so neither takes the keyboard on a click: typed
            // keys never go into a box the player cannot see.
            m_bars[m_learnList == 0 ? kList1Bar : kList2Bar]->SetEnabled(true);
            break;
        case kNotesPage:
            // Ranks of 8 and higher get the edit and submit buttons as well; lower ranks can only
            // close the window or use the two note buttons.
            if (m_ownRank >= 8) {
                add(kClose);
                add(kSubmitNotes);
                add(kNote2);
                add(kEditNotes);
                add(kNote1);
            } else {
                add(kNote1);
                add(kNote2);
                add(kClose);
            }
            break;
        case kWarPage:
            add(kClose);
            // From rank 8 there is a button for either kind. Lower ranks get kWar1 when the kind
            // is not 0, and otherwise just the close button.
            if (m_ownRank >= 8)
                add(m_warKind == 0 ? kWar0 : kWar1);
            else if (m_warKind != 0)
                add(kWar1);
            m_bars[kWarBar]->SetEnabled(true);
            break;
        default: break;
    }
    m_activeEntryCount = m_activeEntry ? 1 : 0;
    // The keyboard stays only with a control this page shows: keys typed after a change of page
    // never go into the donation amount or the notes behind it.
    if (m_page != kSavingsPage && g_focusedInput == m_donationBox) ClearInputFocus();
    if (m_page != kNotesPage) {
        if (g_focusedInput == m_notesEdit) ClearInputFocus();
        m_notesEdit->m_focused = 0;
    }
    // Makes the next Draw treat the page background as changed, since buttons and content may have
    // gone from places that are otherwise not repainted.
    m_dirty = 1;
}

// ---- drawing -------------------------------------------------------------------------------

int COrgWnd::NameX(int length) {
    // Centres the name in a field of 200 pixels starting at 35, counting 7 pixels for each byte.
    // 10 bytes give 100 - 35 = 65, so x is 100. From 29 bytes on the shift would be negative (100
    // - 101), so the name starts at 35.
    const int shift = 100 - (7 * length) / 2;
    return 35 + (shift > 0 ? shift : 0);
}

void COrgWnd::DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y) {
    // A picture that holds no data is passed over, so an image that did not load leaves a gap
    // instead of drawing an empty sprite.
    if (!picture.m_data) return;
    picture.m_sprite.SetUserData(255);
    canvas.SetPos(x, y).Draw(picture.m_sprite, kDrawOpaque);
}

// rowY is already a screen coordinate, as the row loops compute it, while x is worked out here.
// Callers must not pass a y relative to the window.
void COrgWnd::DrawSelection(WCanvas& canvas, int rowY) { canvas.SetPos(m_x + 17, rowY).Draw(m_selectionBar, kDrawOpaque); }

void COrgWnd::Draw(WCanvas& canvas) {
    CMainWindowText* text = MainWindowText();
    if (text) text->DrawText(m_x + NameX(int(std::strlen(m_orgName))), m_y + 20, m_orgName, kWhite, 0, false);

    // The menus learn where the window stands on each draw, so the area follows a moved window.
    // The details box is left out here but drawn with the others, ahead of everything it may
    // overlap.
    for (CPopupMenu* menu : {m_memberMenu, m_appointMenu, m_applicantMenu, m_researchMenu, m_researchSubmenu})
        menu->SetHoverArea(m_x, m_y, m_width, m_height);
    for (CPopupMenu* menu : {m_memberMenu, m_appointMenu, m_detailsBox, m_applicantMenu, m_researchMenu, m_researchSubmenu})
        menu->Draw(canvas);

    for (int i = 0; i < kPages; ++i)
        DrawRow(text, m_x + kTabX[i], m_y + 52, Shown(kTabLines[i]), i == m_page ? kLight : kTabColour);

    switch (m_page) {
        case kMembersPage: m_membersView ? DrawMembers(text, canvas) : DrawApplicants(text, canvas); break;
        case kSavingsPage: DrawSavings(text, canvas); break;
        case kResearchPage: DrawResearch(text, canvas); break;
        case kNotesPage: DrawNotes(canvas); break;
        case kWarPage: DrawWars(text, canvas); break;
        default: break;
    }

    for (int i = 0; i < m_activeButtonCount; ++i) m_activeButtons[i]->Draw(canvas, m_x, m_y, kWindowButtonAlpha);

    static constexpr int kBackOfPage[kPages] = {0, 1, 2, 3, 4};
    // The applicants view has its own background. Otherwise the page number selects it, and a
    // number out of range falls back to slot 0 so the array is never read outside its bounds.
    CPicture& back = m_page == kMembersPage && !m_membersView ? m_backs[5] : m_backs[kBackOfPage[m_page < 0 || m_page >= kPages ? 0 : m_page]];
    const int saved = canvas.GetChange();
    // The change flag is set for the background alone: 1 after a new layout or when the whole
    // canvas changed, otherwise 0, so an unchanged background does not count as new. The saved
    // value goes back afterwards for whatever is drawn next.
    canvas.SetChange(m_dirty || canvas.IsAllChanged() ? 1 : 0);
    m_dirty = 0;
    DrawPicture(canvas, back, m_x, m_y);
    canvas.SetChange(saved);
}

void COrgWnd::DrawMembers(CMainWindowText* text, WCanvas& canvas) {
    m_bars[kMemberBar]->Draw(canvas, 0, 255);
    const int count = MemberCount();
    // Shows at most kVisibleMembers rows from the scrolled top, and fewer near the end of the
    // list. Row numbers stay absolute, which is why they compare directly with m_selectedMember;
    // only y subtracts the top.
    for (int row = m_memberTop; row >= 0 && row < count && row < m_memberTop + kVisibleMembers; ++row) {
        const Member& m = m_members[row];
        const int y = m_y + 120 + kRowHeight * (row - m_memberTop);
        const bool selected = row == m_selectedMember;
        // Online members are white, or red when selected; offline ones are grey, or blue when
        // selected.
        const int colour = m.online ? (selected ? kRed : kWhite) : (selected ? kBlue : kGrey);
        DrawRow(text, m_x + 42, y, m.name, colour);
        const bool noPost = std::strncmp(m.title, kNoPost, sizeof kNoPost - 1) == 0;
        DrawRow(text, m_x + 127, y, noPost ? Shown(507) : m.title, colour);
        char value[16];
        std::snprintf(value, sizeof value, "%d", int(m.contribution));
        DrawRow(text, m_x + 198, y, value, colour);
        // Drawn after the row's text on purpose: drawing goes front to back, so the strip ends up
        // behind the words.
        if (selected) DrawSelection(canvas, y);
    }
    // The column headings appear only when there is at least one member, so an empty list shows
    // none.
    if (count > 0) {
        DrawRow(text, m_x + 42, m_y + 100, Shown(490), kDarkGreen);
        DrawRow(text, m_x + 127, m_y + 100, Shown(491), kDarkGreen);
        DrawRow(text, m_x + 198, m_y + 100, Shown(608), kDarkGreen);
    }
}

void COrgWnd::DrawApplicants(CMainWindowText* text, WCanvas& canvas) {
    m_bars[kApplicantBar]->Draw(canvas, 0, 255);
    const int count = ApplicantCount();
    for (int row = m_applicantTop; row >= 0 && row < count && row < m_applicantTop + kVisibleApplicants; ++row) {
        // The rows start at 102 where the members' start at 120, because this list has no heading
        // line above it.
        const int y = m_y + 102 + kRowHeight * (row - m_applicantTop);
        const bool selected = row == m_selectedApplicant;
        DrawRow(text, m_x + 22, y, m_applicants[row].name, selected ? kBlue : kGreen);
        if (selected) DrawSelection(canvas, y);
    }
}

void COrgWnd::DrawSavings(CMainWindowText* text, WCanvas& canvas) {
    m_bars[kRankingBar]->Draw(canvas, 0, 255);
    char value[16];
    if (text) {
        text->DrawText(m_x + 22, m_y + 296, Shown(492), kWhite, 0, false);
        std::snprintf(value, sizeof value, "%d", int(m_savingsTotal));
        text->DrawText(m_x + 120, m_y + 296, value, kWhite, 0, false);
    }
    // The ranking is one scrolled text box rather than a row loop; its bar moves it through
    // RankingMoved.
    m_rankingBox->DrawAt(&canvas, m_x, m_y);
    if (text) {
        text->DrawText(m_x + 22, m_y + 273, Shown(493), kWhite, 0, false);
        std::snprintf(value, sizeof value, "%d", int(g_hero ? g_hero->m_money : 0));
        text->DrawText(m_x + 120, m_y + 273, value, kWhite, 0, false);
    }
    m_donationBox->DrawAt(canvas, m_x, m_y, 0);
}

void COrgWnd::DrawResearch(CMainWindowText* text, WCanvas& canvas) {
    const bool list1 = m_learnList == 0;
    // Both list buttons are drawn again later with kWindowButtonAlpha. Drawing the chosen one
    // first at 255 puts it in front of its fainter copy and so marks the current list.
    m_buttonList[list1 ? kList1 : kList2]->Draw(canvas, m_x, m_y, 255);
    m_bars[list1 ? kList1Bar : kList2Bar]->Draw(canvas, 0, 255);
    ResearchItem* list = ShownList();
    const int top = list1 ? m_top1 : m_top2;
    const int selectedRow = list1 ? m_selected1 : m_selected2;
    for (int row = top; row >= 0 && row < kResearchSlots && row < top + kVisibleResearch; ++row) {
        const ResearchItem& item = list[row];
        // An id of 0 ends the list, so entries must be packed from the front; anything behind a
        // gap would not show.
        if (item.id == 0) break;
        const int y = m_y + 99 + kRowHeight * (row - top);
        const bool selected = row == selectedRow;
        DrawRow(text, m_x + 20, y, item.name, selected ? kWhite : m_ownRank >= 8 ? kLight : kGreen);
        // List 2 keeps no levels: its rows show the names alone.
        if (list1 && item.level >= 0) {
            // HeroSkillLevel is negative for a skill the hero lacks, which is shown as 0. The
            // right-hand number is the item's own level, or kLearnTop in learn mode: levels 5 and
            // 20 print as "  5 / 20".
            const int level = HeroSkillLevel(item.name);
            char levels[32];
            std::snprintf(levels, sizeof levels, "%3d /%3d", level < 0 ? 0 : level, m_learnMode ? kLearnTop : int(item.level));
            DrawRow(text, m_x + 160, y, levels, selected ? kWhite : kCyan);
        }
        if (list1 && item.level > 0 && item.points >= 0) {
            // The bar's percentage is (points * 100 + 100) / (5 * (level + 1) squared), cut at
            // 100. Level 3 with 39 points gives 4000 / 80 = 50. The 64-bit type keeps the products
            // from overflowing at high points or levels.
            const int64_t square = int64_t(item.level + 1) * (item.level + 1);
            int64_t p = (int64_t(item.points) * 100 + 100) / (5 * square);
            if (p < 0) p = 1;
            if (p > 100) p = 100;
            // Both bars share the same place and length. For the item being researched picture 0
            // is drawn first and so lies in front of picture 1; the frame picture follows behind
            // both.
            if (IsCurrentResearch(item))
                DrawProficiencyBar(canvas, m_progress[0], m_x + 79, y + 3, int(p));
            DrawProficiencyBar(canvas, m_progress[1], m_x + 79, y + 3, int(p));
        }
        DrawPicture(canvas, m_progressBack, m_x + 120, y);
        if (selected) DrawSelection(canvas, y);
    }
    if (selectedRow < 0 || selectedRow >= kResearchSlots) return;
    const ResearchItem& item = list[selectedRow];
    // Without a known description the lower part stays empty, and the cost block is left out with
    // it.
    if (item.id == 0 || DescriptionStateOf(item.desc) != DescriptionState::Known) return;
    if (text) text->DrawTextWrapped(m_x + 20, m_y + 185, item.desc, kWhite, 240, false, true, true, nullptr);
    DrawCostBlock(text, item, list1);
}

void COrgWnd::DrawCostBlock(CMainWindowText* text, const ResearchItem& item, bool list1) {
    if (!text) return;
    const int found = HeroSkillLevel(item.name);
    const int level = found < 0 ? 0 : found;
    const bool shown = list1 ? (m_learnMode ? item.level < kLearnTop : level != kLearnTop && item.level > level)
                             : level < kList2Top;
    if (!shown) {
        text->DrawText(m_x + 20, m_y + 250, Shown(334), kWhite, 0, false);
        return;
    }
    char line[256];
    std::snprintf(line, sizeof line, "%s: %d", Shown(494), level);
    text->DrawText(m_x + 20, m_y + 235, line, kWhite, 0, false);
    text->DrawText(m_x + 20, m_y + 250, Shown(496), kWhite, 0, false);
    const int64_t experience = ExperienceCost(level), cash = CashCost(level);
    // Both the experience and the money must suffice, compared in 64 bits; without a hero the
    // answer is no and the line turns red.
    const bool affordable = g_hero && int64_t(g_hero->m_experience) >= experience && int64_t(g_hero->m_money) >= cash;
    std::snprintf(line, sizeof line, " %ld %s, %ld %s", long(experience), Shown(497), long(cash), Shown(498));
    text->DrawText(m_x + 20, m_y + 265, line, affordable ? kWhite : kRed, 0, false);
    // The last line depends on the mode: OrgSkillUpgradeCost in learn mode, NextLevelStep
    // otherwise. The latter is passed 1 for item ids from 620 to 670 inclusive and 0 for the rest.
    if (m_learnMode)
        std::snprintf(line, sizeof line, " %d %s", OrgSkillUpgradeCost(level, m_learnMode, m_learnList), Shown(946));
    else
        std::snprintf(line, sizeof line, " %d %s", NextLevelStep(level, item.id >= 620 && item.id <= 670 ? 1 : 0), Shown(500));
    text->DrawText(m_x + 20, m_y + 280, line, kWhite, 0, false);
}

void COrgWnd::DrawNotes(WCanvas& canvas) {
    // The range and position are set only when the number of lines has changed. Doing it on each
    // draw would keep writing to the bar while the player is moving it.
    if (m_notesEdit->m_lineCount != m_notesLines) {
        m_notesLines = m_notesEdit->m_lineCount;
        UpdateScrollRange(3);
        m_bars[kNotesBar]->SetPosition(m_notesEdit->m_firstVisible);
    }
    m_bars[kNotesBar]->Draw(canvas, 0, 255);
    m_notesEdit->DrawAt(canvas, m_x, m_y);
}

void COrgWnd::DrawWars(CMainWindowText* text, WCanvas& canvas) {
    m_bars[kWarBar]->Draw(canvas, 0, 255);
    // Unlike the members' headings these are drawn even when the list is empty.
    DrawRow(text, m_x + 27, m_y + 75, Shown(490), kDarkGreen);
    DrawRow(text, m_x + 113, m_y + 75, Shown(487), kDarkGreen);
    DrawRow(text, m_x + 198, m_y + 75, Shown(23), kDarkGreen);
    for (int row = m_warTop; row >= 0 && row < kWars && row < m_warTop + kVisibleWars; ++row) {
        const War& w = m_wars[row];
        // The first id of 0 ends the list, which is how Show empties it on closing.
        if (w.id == 0) break;
        const int y = m_y + 100 + kRowHeight * (row - m_warTop);
        const int colour = row == m_selectedWar ? kBlue : kDarkGreen;
        DrawRow(text, m_x + 27, y, w.first, colour);
        DrawRow(text, m_x + 113, y, w.second, colour);
        char value[16];
        std::snprintf(value, sizeof value, "%d", int(w.value));
        DrawRow(text, m_x + 198, y, value, colour);
        if (row == m_selectedWar) DrawSelection(canvas, y);
    }
    m_noticeBox->DrawAt(&canvas, m_x, m_y);
}

// ---- hover box -----------------------------------------------------------------------------

bool COrgWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    // Called with the hover box alone, so it finds the window through the game screen. It returns
    // false when the box belongs to another owner, another page is open or the index is below 1,
    // leaving the box to be handled elsewhere.
    COrgWnd* org = g_winGame ? g_winGame->m_orgWnd : nullptr;
    if (!org || box.m_owner != org || org->m_page != kResearchPage || box.m_index < 1) return false;
    // Box indices count from 1, so index 1 is list entry 0. An index past the slots, an empty slot
    // or an unknown description still returns true: the row counts as handled although nothing is
    // drawn.
    if (box.m_index <= kResearchSlots) {
        const ResearchItem& item = org->ShownList()[box.m_index - 1];
        if (item.id != 0 && DescriptionStateOf(item.desc) == DescriptionState::Known) box.DrawPlainBox(target, item.desc);
    }
    return true;
}
