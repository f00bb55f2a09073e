// The person window's frame: construction, the three pages and their active buttons, showing,
// resetting, drawing front to back and the mouse routing. The status page's own parts live in
// status_page.cpp.
#include "client/character/person_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero_preview.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/quest/first_tips.h"
#include "client/ui/edit_box.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/popup_menu.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"

uint32_t CPersonWnd::s_lastUse = 0;

namespace {

// Button pictures that MakeButtons hands to AddButton; kNewButtonSmall has a near-identical path,
// so take care which of the two is edited.
constexpr const char* kNewButton = "menu/share/newbutton.tca";
constexpr const char* kNewButtonSmall = "menu/share/new_button.tca";
constexpr const char* kAddImage = "menu/person/add.tca";
constexpr const char* kSubImage = "menu/person/sub.tca";
// Language lines by page index. DrawTabsAndTitle uses them twice, for the three tab captions and
// for the window title, so one change shows in both places.
constexpr int kPageTitleLines[3] = {575, 219, 223};
constexpr int kTabX[3] = {37, 83, 130};
constexpr int kTabCurrent = 0xFFFF8E;
constexpr int kTabOther = 0xFFB63C;
// Attribute rows of the status page, top to bottom: the attribute each row edits.
constexpr int kRowAttribute[CPersonWnd::kAttributes] = {0, 1, 4, 2, 3};
// Window y of each row, used for the plus and minus buttons as well as for the attribute hint
// areas, so the buttons and their hints stay level. Row 2 at y 152 edits attribute 4, not 2,
// because kRowAttribute sits between the row and the attribute.
constexpr int kRowY[CPersonWnd::kAttributes] = {104, 128, 152, 176, 199};
// The order RefreshPage lists the status page's plus and minus buttons in: rows 104, 176, 152,
// 128, 199.
constexpr int kListedRows[CPersonWnd::kAttributes] = {0, 3, 2, 1, 4};
// The pet page's rows (y 283, 308, 331, 355, 379) in the order its plus and minus buttons are
// listed.
constexpr int kPetPlusOrder[CPersonWnd::kAttributes] = {0, 1, 2, 4, 3};
// Unlike the plus order, this one starts with row 3: y 355, 308, 331, 379, 283. The values are row
// indexes into m_petMinusButtons, not attributes.
constexpr int kPetMinusOrder[CPersonWnd::kAttributes] = {3, 1, 2, 4, 0};
constexpr int kPetRowY[CPersonWnd::kAttributes] = {283, 308, 331, 355, 379};

const char* Line(int n) { return LanguageLine(n); }

void Send(const char* format, auto... args) {
    // Holds 255 characters and the terminator. snprintf cuts a longer command short, and the
    // closing "\r\n" would be lost with the tail, so callers must keep their lines below that.
    char line[256];
    // A line without arguments is sent as it is: a '%' in it is text, not a conversion.
    if constexpr (sizeof...(args) == 0)
        std::snprintf(line, sizeof line, "%s", format);
    else
        std::snprintf(line, sizeof line, format, args...);
    DialogSendCommand(line);
}

// A row's plus or minus action: the row's attribute handed to the page's operation.
template <void (*Op)(int), int Row>
void RowAction() {
    // Row is a template argument because a button callback takes no parameters: each row needs a
    // function of its own that already knows its attribute.
    Op(kRowAttribute[Row]);
}
// One table of five functions for each operation, indexed by row. For the plus operation, entry 2
// calls OnAttributePlus(4), since kRowAttribute[2] is 4.
template <void (*Op)(int)>
constexpr ButtonCallback kRowActions[CPersonWnd::kAttributes] = {RowAction<Op, 0>, RowAction<Op, 1>, RowAction<Op, 2>,
                                                                 RowAction<Op, 3>, RowAction<Op, 4>};
// The pet page's rows edit the attributes in the same order as the status page's.
constexpr const ButtonCallback* kPlus = kRowActions<CPersonWnd::OnAttributePlus>;
constexpr const ButtonCallback* kMinus = kRowActions<CPersonWnd::OnAttributeMinus>;
constexpr const ButtonCallback* kPetPlus = kRowActions<CPersonWnd::OnPetAttributePlus>;
constexpr const ButtonCallback* kPetMinus = kRowActions<CPersonWnd::OnPetAttributeMinus>;

// Drops a field's keyboard focus when it holds it; the field is marked inactive either way.
void DropFocus(void* field) {
    // The null test matters when nothing has the focus: a null field would otherwise equal a null
    // g_focusedInput. Only the shared focus is touched here; DropTextFocus and OnShow clear the
    // field's own m_focused flag themselves.
    if (field && g_focusedInput == field) ClearInputFocus();
}

}  // namespace

// Builds in dependency order: pictures, figures, buttons and child controls first, then the
// bitmaps and hint areas, and Reset last. The position and size arguments are ignored; Reset
// places the window from the background's size.
CPersonWnd::CPersonWnd(void*, int, int, int, int) {
    {
        // Lives until the end of this block, so whatever loads a picture from the window's packs
        // has to be created inside it, the buttons and the scroll bar included.
        CWindowPacks packs("menu/person.dat");
        LoadBackground("menu/person/back.tcb");
        m_petBack.LoadTcb("menu/person/petback.tcb");
        char path[64];
        for (int i = 0; i < 3; ++i) {
            std::snprintf(path, sizeof path, "menu/person/orgback%d.tcb", i + 1);
            m_orgBack[i].LoadTcb(path);
        }
        // The three figures must exist before Reset runs, because it dresses the first and resets
        // the other two without testing for null.
        m_heroPreview = new CCharacter();
        m_petPreview = new CCharacter();
        m_cardPreview = new CCharacter();
        MakeButtons();
        {
            WFile::OpenDataFile("menu/newplayer.dat");
            m_petSign.LoadTcb("menu/newplayer/baobao_sign.tcb");
            // The flashing highlight of the apply buttons is the game screen's, loaded once.
            if (g_winGame && !g_winGame->m_specialButtonAnim.m_frames)
                g_winGame->m_specialButtonAnim.LoadTca("menu/newplayer/button_special.tca");
            WFile::CloseDataFile("menu/newplayer.dat");
        }
        m_petList = new CListBox(this, 20, 116, 70, 104, nullptr, 0);
        m_petList->CMemberCallback::Set(HostMethod<CPersonWnd, &CPersonWnd::OnPetListEvent>, 0);
        m_petListScroll = new CScrollBar(this, 96, 109, 10, 115, "menu/share/scroll.tca", 2, nullptr);
        m_petListScroll->SetChangeCallback(HostMethod<CPersonWnd, &CPersonWnd::OnScroll>, 0);
        m_renameBox = new CEditBox(this, 19, 79, 120, 12, 0);
        m_petMenu = new CPopupMenu(this, 1);
        m_titleList = new CListBox(this, 196, 100, 80, 16, nullptr, 0);
        m_signatureEdit = new CMultiLineEdit(this, 181, 386, 99, 38);
        MakeOrgPage();
    }
    // The tests run left to right, so Create is tried only with a real size and the background is
    // drawn only into a bitmap that was made. Without them the frame bitmap simply stays
    // unpainted.
    if (m_width > 0 && m_height > 0 && m_frameBitmap.Create(m_width, m_height) && m_background.m_data) {
        m_background.m_sprite.SetUserData(255);
        m_frameBitmap.SetPos(0, 0).Draw(m_background.m_sprite, kDrawOpaque);
    }
    m_previewBitmap.Create(kPreviewWidth, kPreviewHeight);
    for (int row = 0; row < kAttributes; ++row) {
        m_attrLabelX[row] = 192;
        m_attrLabelY[row] = kRowY[row];
        std::snprintf(m_attrHints[row], sizeof m_attrHints[row], "%s", Line(556 + row));
        ConvertTextInPlace(m_attrHints[row]);
    }
    m_attrHintCount = kAttributes;
    // Borrowed pointers: without a game screen they stay null, and the destructor must not delete
    // them.
    if (g_winGame)
        for (int i = 0; i < 9; ++i) m_frame[i] = &g_winGame->m_balloonFrame[i];
    // Has to come last: it clears the signature field, the pet list and its scroll bar, lists the
    // status page's buttons and creates the pet card.
    Reset(0);
}

CPersonWnd::~CPersonWnd() {
    // Must precede the deletes, or g_focusedInput would go on pointing at a destroyed field.
    if (g_focusedInput == m_signatureEdit || g_focusedInput == m_renameBox) ClearInputFocus();
    for (CCharacter* c : {m_heroPreview, m_petPreview, m_cardPreview}) delete c;
    delete m_petList;
    delete m_petListScroll;
    delete m_renameBox;
    delete m_petMenu;
    for (CPopupMenu* menu : {m_memberMenu, m_appointMenu, m_joinMenu}) delete menu;
    for (CScrollBar* bar : {m_memberScroll, m_joinScroll, m_noteScroll}) delete bar;
    delete m_noteView;
    delete m_titleList;
    delete m_signatureEdit;
    for (CPetRecord& pet : m_pets) pet.Clear();
    if (m_petCard) m_petCard->Clear();
    delete m_petCard;
}

// Creates the buttons of all pages at once; several share a spot, so only the list built by
// RefreshPage decides which of them reacts. Save and clear signature both sit at 183,431, add
// friend and accept at 48,450, leave and refuse at 205,450. Two buttons of one spot must not be
// listed together, since the mouse routing stops at the first hit.
void CPersonWnd::MakeButtons() {
    m_closeButton = AddButton(253, 15, "menu/share/close.tca", nullptr, OnClose, Line(19));
    for (int row = 0; row < kAttributes; ++row) {
        m_plusButtons[row] = AddButton(267, kRowY[row], kAddImage, nullptr, kPlus[row]);
        m_minusButtons[row] = AddButton(285, kRowY[row], kSubImage, nullptr, kMinus[row]);
    }
    m_turnHeroLeft = AddButton(65, 208, "menu/person/left.tca", nullptr, OnTurnHeroLeft);
    m_turnHeroRight = AddButton(108, 208, "menu/person/right.tca", nullptr, OnTurnHeroRight);
    m_applyPointsButton = AddButton(191, 247, kNewButton, Line(829), OnApplyPoints);
    m_resetPointsButton = AddButton(242, 247, kNewButton, Line(830), OnResetPoints);
    m_upgradeButton = AddButton(236, 431, kNewButton, Line(553), OnUpgrade);
    m_saveSignatureButton = AddButton(183, 431, kNewButton, Line(554), OnSaveSignature);
    m_clearSignatureButton = AddButton(183, 431, kNewButton, Line(555), OnClearSignature);
    m_titleButton = AddButton(280, 75, "menu/person/showtitle.tca", nullptr, OnTitleButton);
    // These start disabled, as no points are waiting when the window is made.
    m_applyPointsButton->SetEnabled(false);
    m_resetPointsButton->SetEnabled(false);
    m_upgradeButton->SetEnabled(false);
    // The pet page's buttons.
    for (int row = 0; row < kAttributes; ++row) {
        m_petPlusButtons[row] = AddButton(259, kPetRowY[row], kAddImage, nullptr, kPetPlus[row]);
        m_petMinusButtons[row] = AddButton(278, kPetRowY[row], kSubImage, nullptr, kPetMinus[row]);
    }
    m_renameButton = AddButton(154, 78, kNewButtonSmall, Line(561), OnRenamePet);
    m_turnPetLeft = AddButton(121, 113, "menu/person/left.tca", nullptr, OnTurnPetLeft);
    m_turnPetRight = AddButton(143, 113, "menu/person/right.tca", nullptr, OnTurnPetRight);
    m_applyPetPointsButton = AddButton(185, 430, kNewButton, Line(828), OnApplyPetPoints);
    m_resetPetPointsButton = AddButton(236, 430, kNewButton, Line(18), OnResetPetPoints);
    m_showPetButton = AddButton(234, 128, kNewButtonSmall, Line(562), OnShowPet);
    m_hidePetButton = AddButton(234, 147, kNewButtonSmall, Line(563), OnHidePet);
    m_petItemsButton = AddButton(234, 167, kNewButtonSmall, Line(564), OnPetItems);
    m_freePetButton = AddButton(234, 187, kNewButtonSmall, Line(565), OnFreePet);
    m_petQualityButton = AddButton(234, 207, kNewButtonSmall, Line(566), OnPetQuality);
    m_addFriendButton = AddButton(48, 450, "menu/share/new_8_button.tca", Line(94), OnAddMemberFriend);
    m_leaveButton = AddButton(205, 450, kNewButtonSmall, Line(567), OnLeaveTribe);
    m_acceptJoinButton = AddButton(48, 450, kNewButtonSmall, Line(568), OnAcceptJoin);
    m_refuseJoinButton = AddButton(205, 450, kNewButtonSmall, Line(569), OnRefuseJoin);
}

// ---- pages ----------------------------------------------------------------------------------

void CPersonWnd::SelectPage(int page) {
    // A bad index leaves the current page untouched, which also keeps m_page a valid index for
    // kPageTitleLines.
    if (page < 0 || page > 2) return;
    m_page = page;
    if (page == 2) {
        // Sent on each selection, even when page 2 is already showing, so clicking its tab again
        // asks for fresh data.
        Send("org status\r\n");
        // Must be set before RefreshPage, which chooses the organisation buttons by the sub-page.
        m_orgSubPage = 0;
    }
    RefreshPage(page);
    m_dirty = 1;
}

// Rebuilds the list from nothing, so it has to run again whenever something it reads changes: the
// signature flag, the selected pet or its shown state, the organisation sub-page or the hero's
// title entries. Entries past the new count keep old pointers, and the mouse loops never reach
// them because they stop at m_activeButtonCount.
void CPersonWnd::RefreshPage(int page) {
    m_textBoxCount = 0;
    int n = 0;
    // Skips missing buttons and stops at the array's 27 entries. The fullest page, the pet page,
    // needs 21: close, eight actions, five plus, five minus, free and rename.
    auto add = [&](CImageButton* b) {
        if (b && n < kActiveButtons) m_activeButtons[n++] = b;
    };
    add(m_closeButton);
    if (page == 0) {
        for (int row : kListedRows) add(m_plusButtons[row]);
        for (int row : kListedRows) add(m_minusButtons[row]);
        add(m_applyPointsButton);
        add(m_resetPointsButton);
        add(m_turnHeroLeft);
        add(m_turnHeroRight);
        UpdateUpgradeButton();
        add(m_upgradeButton);
        // Exactly one of the two is listed, as they occupy the same place: clear while a signature
        // is set, save otherwise.
        add(m_signatureSet ? m_clearSignatureButton : m_saveSignatureButton);
        if (g_hero && g_hero->m_namedEntryCount > 0) add(m_titleButton);
    } else if (page == 1) {
        // With no own pet selected only the close button is listed and there is no text box, so
        // m_pets is never indexed with -1.
        if (m_selectedPet >= 0 && m_selectedPet < kOwnPets) {
            for (CImageButton* b : {m_applyPetPointsButton, m_resetPetPointsButton, m_petItemsButton,
                                    m_petQualityButton, m_showPetButton, m_hidePetButton, m_turnPetLeft,
                                    m_turnPetRight})
                add(b);
            for (int row : kPetPlusOrder) add(m_petPlusButtons[row]);
            for (int row : kPetMinusOrder) add(m_petMinusButtons[row]);
            add(m_freePetButton);
            add(m_renameButton);
            // Show and hide are both listed but exactly one is enabled, following the record's
            // shown flag.
            const bool shown = m_pets[m_selectedPet].shown != 0;
            m_showPetButton->SetEnabled(!shown);
            m_hidePetButton->SetEnabled(shown);
            m_textBoxes[0] = m_renameBox;
            m_textBoxCount = 1;
        }
    } else if (page == 2) {
        if (m_orgSubPage == 0) {
            add(m_addFriendButton);
            add(m_leaveButton);
        } else if (m_orgSubPage == 1) {
            add(m_acceptJoinButton);
            add(m_refuseJoinButton);
        } else {
            // Sub-page 2, the note, offers only leaving; its button is the one sub-page 0 uses
            // too.
            add(m_leaveButton);
        }
    }
    m_activeButtonCount = n;
}

void CPersonWnd::OnClose() {
    // Static, as button callbacks carry no window pointer; the slot is tested because it may be
    // empty.
    if (g_winGame && g_winGame->m_personWnd) g_winGame->m_personWnd->Show(false);
}

// ---- life -----------------------------------------------------------------------------------

void CPersonWnd::DressHeroPreview() { DressAsHero(m_heroPreview, true); }

int CPersonWnd::Reset(int) {
    // Set directly rather than through Show(false), so this line does not trigger OnShow.
    m_open = 0;
    m_signatureSet = 0;
    // Places the window in an 800 x 600 screen: flush with the right edge and 12 pixels above the
    // middle. A background 480 high gives (600 - 480) / 2 - 12 = 48.
    SetX(800 - m_background.m_width);
    SetY((600 - m_background.m_height) / 2 - 12);
    ResetAttributePoints();
    UpdateAttributeButtons();
    if (m_signatureEdit) m_signatureEdit->Clear();
    DressHeroPreview();
    for (CCharacter* c : {m_petPreview, m_cardPreview}) {
        c->Reset();
        c->cloth = 99;
        c->action = 1;
        c->m_previewMode = 2;
    }
    m_titleListOpen = 0;
    // Comes after m_signatureSet is cleared, so the rebuilt list holds the save button and not the
    // clear button.
    SelectPage(0);
    for (CPetRecord& pet : m_pets) pet.Clear();
    m_petCount = m_exchangePetCount = m_shopPetCount = 0;
    m_petList->Clear();
    m_petListScroll->SetCount(0);
    m_selectedPet = -1;
    m_summonedPet = -1;
    ClearOrgData(true);
    m_levelSortDescending = 0;
    // The first Reset, called from the constructor, makes the card; later ones empty the same
    // object, so its address does not change until the window is destroyed.
    if (!m_petCard)
        m_petCard = new CPetRecord();
    else
        m_petCard->Clear();
    return 1;
}

void CPersonWnd::DropTextFocus() {
    // Covers only the boxes of the page as last built, so it must run before RefreshPage sets the
    // count to zero; otherwise the rename box would keep the focus after a page change.
    for (int i = 0; i < m_textBoxCount; ++i) {
        DropFocus(m_textBoxes[i]);
        m_textBoxes[i]->m_focused = 0;
    }
}

// Runs the same clean-up for opening and closing. Points added but not applied are dropped both
// ways, because the counters are loaded from the hero again.
void CPersonWnd::OnShow(bool open) {
    if (!open) m_titleListOpen = 0;
    m_dirty = 1;
    ResetAttributePoints();
    UpdateAttributeButtons();
    m_petMenu->m_open = 0;
    m_petMenu->m_hovered = -1;
    m_infoMemberId = m_infoJoinId = -1;
    if (!open) {
        const int32_t now = static_cast<int32_t>(WallTime());
        // One clock reading is written to all ten entries, so the own pets share the same moment
        // of closing.
        for (int32_t& t : m_petStateTime) t = now;
    } else {
        ShowPersonWindowTip();
    }
    DropTextFocus();
    DropFocus(m_signatureEdit);
    m_signatureEdit->m_focused = 0;
}

// ---- drawing --------------------------------------------------------------------------------

void CPersonWnd::DrawTabsAndTitle(WCanvas&) {
    CMainWindowText* text = MainWindowText();
    if (!text) return;
    for (int page = 0; page < 3; ++page)
        text->DrawTextWrapped(m_x + kTabX[page], m_y + 50, Line(kPageTitleLines[page]),
                              page == m_page ? kTabCurrent : kTabOther, 0, false, false, false, nullptr);
    const char* title = Line(kPageTitleLines[m_page]);
    // Centred in the band x 71..240 by the 7-pixel cell; a title wider than the band starts at
    // its left edge.
    int offset = (169 - 7 * static_cast<int>(std::strlen(title))) / 2;
    if (offset < 0) offset = 0;
    text->DrawPlainText(m_x + 71 + offset, m_y + 18, title, 0xFFFFFF);
}

void CPersonWnd::Draw(WCanvas& canvas) {
    // Set before anything is drawn. The order below is front to back: texts and page contents come
    // first and the background last, so moving the background up would change what covers what.
    canvas.m_redraw = 1;
    DrawTabsAndTitle(canvas);
    if (m_page == 0) {
        DrawStatusPage(canvas);
    } else if (m_page == 1) {
        DrawPetPage(canvas);
    } else {
        DrawOrgPage(canvas);
    }
    if (m_page == 0) {
        DrawBackground(canvas);
        canvas.SetPos(m_x + 13, m_y + 51).SetOvlRect(221, 358);
    } else {
        // An organisation sub-page outside 0..2 falls back to the first background instead of
        // reading past the array.
        CPicture& back = m_page == 1 ? m_petBack : m_orgBack[m_orgSubPage >= 0 && m_orgSubPage < 3 ? m_orgSubPage : 0];
        if (back.m_data) {
            back.m_sprite.SetUserData(255);
            canvas.SetPos(m_x, m_y).Draw(back.m_sprite, kDrawOpaque);
        }
    }
    m_dirty = 0;
}

// ---- input ----------------------------------------------------------------------------------

int CPersonWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    // Goes before the tab test, because SelectPage rebuilds the text box list and the rename box
    // could no longer be found through it.
    DropTextFocus();
    if (x >= 31 && x <= 165 && y >= 49 && y <= 64) {
        // Splits the tab strip at x 76 and 119: 31..76 is the status page, 77..118 the pet page
        // and 119..165 the organisation page.
        SelectPage(x <= 76 ? 0 : x < 119 ? 1 : 2);
        return 1;
    }
    DropFocus(m_signatureEdit);
    if (m_page == 0) {
        // The page's own parts are asked before the buttons. Any result from 0 up means the click
        // was taken and is returned as it is; -1 lets it go on to the buttons and then to
        // dragging.
        const int taken = StatusLButtonDown(wParam, lParam, x, y);
        if (taken >= 0) return taken;
    } else if (m_page == 1) {
        const int taken = PetLButtonDown(wParam, lParam, x, y);
        if (taken >= 0) return taken;
    } else {
        const int taken = OrgLButtonDown(wParam, lParam, x, y);
        if (taken >= 0) return taken;
    }
    for (int i = 0; i < m_activeButtonCount; ++i)
        if (m_activeButtons[i]->Contains(x, y)) {
            PressButton(m_activeButtons[i], wParam, lParam);
            return 1;
        }
    // Reached only when neither a tab, a page part nor a listed button took the click, so the
    // window is dragged by its free areas.
    BeginDrag();
    return 1;
}

int CPersonWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    for (int i = 0; i < m_activeButtonCount; ++i)
        if (m_activeButtons[i]->Contains(x, y)) {
            // The release goes to the listed button under the mouse now, which need not be the one
            // that was pressed.
            m_activeButtons[i]->OnRelease(wParam, lParam);
            return 1;
        }
    // The scroll bar gets the release only if the list did not take it.
    if (m_page == 1 && !m_petList->OnLButtonUp(wParam, lParam)) m_petListScroll->OnLButtonUp(wParam, lParam);
    if (m_page == 2) OrgButtonUp(wParam, lParam);
    return 1;
}

int CPersonWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr;
    // Done before the page parts run, so each move starts from a reset hover box that they can
    // fill again.
    if (box) box->ResetAt(this, static_cast<int>(lParam));
    // Only a result of exactly 1 ends the move here, unlike the clicks, where 0 counts as taken
    // too.
    if (m_page == 0 && StatusMouseMove(wParam, lParam, LocalX(lParam), LocalY(lParam)) == 1) return 1;
    if (m_page == 1 && PetMouseMove(wParam, lParam, LocalX(lParam), LocalY(lParam)) == 1) return 1;
    if (m_page == 2 && OrgMouseMove(wParam, lParam, LocalX(lParam), LocalY(lParam)) == 1) return 1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    for (int i = 0; i < m_activeButtonCount; ++i)
        if (m_activeButtons[i]->Contains(x, y)) {
            HoverButton(m_activeButtons[i], m_x, m_y, wParam, lParam);
            return 1;
        }
    // Runs only when neither a page part nor a button claimed the move.
    CancelCursorModeUnlessKept();
    return 0;
}

int CPersonWnd::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    // The pet page is asked before the buttons, whereas the status and organisation pages are
    // asked after them.
    if (m_page == 1 && PetRButtonDown(wParam, lParam) == 1) return 1;
    for (int i = 0; i < m_activeButtonCount; ++i)
        if (m_activeButtons[i]->Contains(x, y)) return 1;
    for (int i = 0; i < m_textBoxCount; ++i) {
        const CEditBox* box = m_textBoxes[i];
        // Swallows right clicks on a text box so that they do not close the window. Both edges
        // count: the rename box, made at 19,79 with size 120 x 12, covers x 19..139 and y 79..91.
        if (x >= box->m_x && x <= box->m_x + box->m_width && y >= box->m_y && y <= box->m_y + box->m_height) return 1;
    }
    if (m_page == 0) {
        const int taken = StatusRButtonDown(x, y);
        if (taken >= 0) return taken;
    } else if (m_page == 2) {
        const int taken = OrgRButtonDown(lParam, x, y);
        if (taken >= 0) return taken;
    }
    // A right click that nothing took closes the window.
    Show(false);
    return 1;
}
