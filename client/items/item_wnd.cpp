/*
 * Shows the 24 cells of one bag and turns what the mouse does there into text commands for moving,
 * splitting, buying and taking goods out of the warehouse. A slot number is the cell plus 24 times
 * the shown bag, and both hit-testing and drawing build it that way. SetBagSizes has to run before
 * a tab reacts, since TabAt, TabPressed and ToggleExtBag all test the sizes that Reset zeroes.
 * Button and count-dialog callbacks are static, so those that need a window fetch it through
 * item_links and do nothing when it is gone. Hovering only records an entry in the shared hover
 * box; DrawHoverRow later turns that entry into a drawn box.
 */
#include "client/items/item_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/actor/item_bag.h"
#include "client/items/bag_actions.h"
#include "client/items/item_carry.h"
#include "client/items/item_ext_bag_wnd.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/trade/buy_wnd.h"
#include "client/trade/mobile_bank_safe_wnd.h"
#include "client/trade/pawn_wnd.h"
#include "client/quest/tips_wnd.h"
#include "client/game/win_game.h"
#include "client/ui/dialog_services.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/text_helpers.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

// Starting at zero, the first warning of a bag is not held back: the time since 0 exceeds both
// repeat intervals.
int64_t CItemWnd::s_lastExpiryWarning[CItemWnd::kBags] = {};
uint32_t CItemWnd::s_lastUse = 0;

namespace {

constexpr const char* kPack = "menu/itemwnd.dat";
constexpr int kHomeX = 450;
constexpr int kTabX = 34;
constexpr int kTabPitch = 50;
constexpr int kTabY = 240;
constexpr int kEmptyTabY = 256;
constexpr int kTooltipLine = 19;
constexpr int kSplitCaptionLine = 893;
constexpr int kSplitSingleLine = 324;
constexpr int kNoMoneyLine = 62;
constexpr int kMoneyLine59 = 59, kMoneyLine64 = 64, kMoneyLine65 = 65;
constexpr int kWhite = 0xFFFFFF;
// The description request ids of the extension bags' tabs.
constexpr int kBagDescIds[CItemWnd::kExtBags] = {25, 49, 73};

// An expiry warning is due this soon, and repeated this often.
constexpr int kUrgentSeconds = 300, kUrgentRepeat = 60;
constexpr int kSoonSeconds = 1800, kSoonRepeat = 300;

// Indexed by BagSizeIndex. Entry 0 is null because SetupTabButtons skips index 0 before it reads
// the table.
const char* const kTabImages[4] = {nullptr, "menu/itemwnd/button6.tca", "menu/itemwnd/button12.tca",
                                   "menu/itemwnd/button24.tca"};

// The arguments reach snprintf as they are, so their types must match the format; callers cast ids
// to unsigned for %x. A line longer than 127 characters is cut, which would also lose its closing
// \r\n.
void Send(const char* format, auto... args) {
    char line[128];
    std::snprintf(line, sizeof line, format, args...);
    DialogSendCommand(line);
}

// The service is optional: without a showNotice callback the text is dropped.
void ShowNotice(const char* text) {
    if (g_dialogServices.showNotice) g_dialogServices.showNotice(text);
}

// Draws a number with thousands separators centred in a field of `width` pixels.
void DrawCentredNumber(CMainWindowText& text, int x, int y, int width, int value) {
    char digits[32];
    FormatThousands(value, digits, sizeof digits, 3, ',');
    // Centring counts 7 pixels for a character. "1,234" has 5 characters, 35 pixels, so in a field
    // of 95 it starts 30 pixels in. A number wider than the field gives a negative offset and
    // spills over on both sides.
    const int length = static_cast<int>(std::strlen(digits));
    text.DrawText(x + (width - 7 * length) / 2, y, digits, kWhite, 0, false);
}

}  // namespace

// Folds the two ways of writing a size into one index, so 2 and 12 both give 2. Any other value,
// negative ones included, counts as no bag.
int BagSizeIndex(int sizeValue) {
    switch (sizeValue) {
    case 1: case 6: return 1;
    case 2: case 12: return 2;
    case 3: case 24: return 3;
    default: return 0;
    }
}

int BagCellCount(int sizeValue) {
    static const int kCellsByIndex[4] = {0, 6, 12, 24};
    return kCellsByIndex[BagSizeIndex(sizeValue)];
}

// Size 12 allows cells 0 to 11 and forbids 12 and up. Size 0 forbids every cell, since cell >= 0
// holds for all of them.
bool BagCellForbidden(int sizeValue, int cell) {
    return (sizeValue >= 1 && sizeValue <= 3) || cell >= sizeValue;
}

CItemWnd::CItemWnd(void*, int, int, int, int) {
    CWindowPacks packs(kPack);
    LoadBackground("menu/itemwnd/back.tcb");
    m_emptyTab.LoadTca("menu/itemwnd/button0.tca");
    m_selectionBox.LoadTcb("menu/share/selbox.tcb");
    m_closeButton = AddButton(190, 18, "menu/share/close.tca", nullptr, &CItemWnd::OnClose, LanguageLine(kTooltipLine));
    // An empty language line becomes a null caption.
    const char* split = LanguageLine(kSplitCaptionLine);
    m_splitButton = new CImageButton(this, 15, 264, 0, 0, split[0] ? split : nullptr, "Arial", 700, 13, 6, 0, 0);
    m_splitButton->SetImage("menu/share/newbutton.tca");
    m_splitButton->m_onClick = &CItemWnd::OnSplitButton;
    for (int i = 0; i < kBags; ++i) {
        // Made directly and not through AddButton, so this class hit-tests, draws and deletes the
        // tabs itself. Tabs 1 to 3 have no image or handler until SetupTabButtons supplies them.
        m_tabs[i] = new CImageButton(this, kTabX + kTabPitch * i, kTabY, 0, 0, nullptr, "Arial", 700, 13, 6, 0, 0);
        if (i == 0) m_tabs[i]->SetImage("menu/itemwnd/button24.tca");
    }
    // A virtual call inside a constructor runs this class's own Reset, not one of a derived class.
    Reset(0);
}

CItemWnd::~CItemWnd() {
    for (CImageButton*& b : m_tabs) {
        // The global hover pointer is let go before the button is deleted; otherwise it would
        // point at freed memory.
        if (g_hoveredImageButton == b) g_hoveredImageButton = nullptr;
        delete b;
        b = nullptr;
    }
    if (g_hoveredImageButton == m_splitButton) g_hoveredImageButton = nullptr;
    delete m_splitButton;
}

// Zeroed sizes make every tab unreachable until SetBagSizes runs again. The static warning times
// and the last use time are left as they are.
int CItemWnd::Reset(int) {
    SetX(kHomeX);
    SetY((kGameAreaHeight - m_height) / 2);
    m_selectedCell = m_selectedSlot = m_hoveredSlot = -1;
    m_shownBag = 0;
    std::memset(m_bagSizes, 0, sizeof m_bagSizes);
    std::memset(m_bagExpiry, 0, sizeof m_bagExpiry);
    std::memset(m_extBagX, 0, sizeof m_extBagX);
    std::memset(m_extBagY, 0, sizeof m_extBagY);
    std::memset(m_bagDescs, 0, sizeof m_bagDescs);
    m_petMode = 0;
    return 1;
}

// Opening and closing both end pet mode, and opening returns to bag 0.
void CItemWnd::Show(bool open) {
    m_petMode = 0;
    if (open) m_shownBag = 0;
    // A bag item on the pointer goes back to its cell when the bag closes (the shop's X closes
    // it too): it does not stay on the pointer for a drop whose bag the player no longer sees.
    CarriedItem carried;
    // Only a carry that started in one of the bag's own slots is ended here; one with a source
    // outside that range stays on the pointer.
    if (!open && PeekCarriedItem(&carried) && carried.sourceSlot >= 0 && carried.sourceSlot < CItemBag::kBagSlots)
        EndCarry();
    CGameWindow::Show(open);
}

void CItemWnd::OpenForPet() {
    // Show clears m_petMode, so the flag has to be set after it.
    Show(true);
    m_petMode = 1;
}

bool CItemWnd::CanUseSlot(int slot) { return bag_actions::CanUseSlot(slot); }

// ---- bag sizes and tabs ---------------------------------------------------------------------

void CItemWnd::SetBagSizes(int32_t packed) {
    std::memset(m_bagSizes, 0, sizeof m_bagSizes);
    // Descriptions go together with the sizes, so that the text of an earlier bag is not shown for
    // the one that replaces it.
    std::memset(m_bagDescs, 0, sizeof m_bagDescs);
    // Takes two decimal digits per bag, lowest pair first: 6122424 gives 24 for bag 0, 24 for bag
    // 1, 12 for bag 2 and 6 for bag 3.
    int32_t rest = packed;
    for (int n = 0; n < kBags; ++n) {
        m_bagSizes[n] = rest % 100;
        rest /= 100;
    }
    SetupTabButtons();
}

// A tab whose size has no index keeps its old image and handler, but TabAt does not report it, so
// the mouse cannot reach them. Tab 0 keeps the image the constructor gave it and needs only its
// handler.
void CItemWnd::SetupTabButtons() {
    CWindowPacks packs(kPack);
    m_tabs[0]->m_onClick = &CItemWnd::OnTab0;
    static const ButtonCallback kHandlers[kBags] = {&CItemWnd::OnTab0, &CItemWnd::OnTab1, &CItemWnd::OnTab2,
                                                    &CItemWnd::OnTab3};
    for (int i = 1; i < kBags; ++i) {
        const int index = BagSizeIndex(m_bagSizes[i]);
        if (index == 0) continue;
        m_tabs[i]->SetImage(kTabImages[index]);
        m_tabs[i]->SetPosition(kTabX + kTabPitch * i, kTabY);
        m_tabs[i]->m_onClick = kHandlers[i];
    }
}

int CItemWnd::TabAt(int x, int y) const {
    for (int i = 0; i < kBags; ++i) {
        // Bag 0 exists with any nonzero size, while an extension bag needs a size that
        // BagSizeIndex knows.
        const bool exists = i == 0 ? m_bagSizes[0] != 0 : BagSizeIndex(m_bagSizes[i]) != 0;
        if (exists && m_tabs[i]->Contains(x, y)) return i;
    }
    return -1;
}

void CItemWnd::TabPressed(int tab) {
    CItemWnd* wnd = item_links::ItemWindow(false);
    if (!wnd || wnd->m_bagSizes[tab] == 0) return;
    // A result of 0 means that an item was on the pointer, so the press was about that item and no
    // bag window opens. Tab 0 has no window of its own to toggle.
    if (wnd->OnTabButton(tab) == 1 && tab > 0) wnd->ToggleExtBag(tab);
}
void CItemWnd::OnTab0() { TabPressed(0); }
void CItemWnd::OnTab1() { TabPressed(1); }
void CItemWnd::OnTab2() { TabPressed(2); }
void CItemWnd::OnTab3() { TabPressed(3); }

void CItemWnd::OnClose() {
    if (CItemWnd* wnd = item_links::ItemWindow(false)) wnd->Show(false);
}

int CItemWnd::OnTabButton(int tab) {
    CarriedItem carried;
    // With an item on the pointer, the tab of the shown bag cancels the carry and another tab
    // sends the item there. While the hero is busy nothing is sent and the item stays on the
    // pointer, but the result is still 0.
    if (PeekCarriedItem(&carried)) {
        if (tab == m_shownBag) {
            EndCarry();
        } else if (!item_links::HeroBusy()) {
            // The command numbers bags from 1, so tab 2 is sent as bag 3. The item id goes out in
            // hexadecimal, followed by #.
            Send("move %x# to %d\r\n", static_cast<unsigned>(carried.itemId), tab + 1);
            EndCarry();
        }
        return 0;
    }
    // Tab 0 loses its marked look here only until the next Draw, which sets it again.
    for (CImageButton* b : m_tabs) {
        b->m_state = kButtonNormal;
        b->m_redrawAll = 1;
    }
    return 1;
}

void CItemWnd::ToggleExtBag(int bag) {
    if (bag < 1 || bag > kExtBags || m_bagSizes[bag] <= 0) return;
    // This is the address where the window pointer is stored, so a window made below stays there
    // for later calls and for DrawHoverRow.
    CItemExtBagWnd** slot = item_links::ExtBagSlot(bag);
    if (!slot) return;
    if (!*slot) *slot = new CItemExtBagWnd(g_hInstance, 0, 0, 0, 0);
    // Closing only hides the window. Each opening hands over the bag number and its current size,
    // so a size that changed in the meantime is picked up.
    if ((*slot)->IsOpen()) {
        (*slot)->Show(false);
        return;
    }
    (*slot)->Open(bag, m_bagSizes[bag]);
    (*slot)->Show(true);
}

// ---- expiry warnings ------------------------------------------------------------------------

void CItemWnd::CheckBagExpiry() {
    CTipsWnd* tips = item_links::TipsBanner();
    // While the banner is open nothing is checked, so a tip on display is not replaced and
    // warnings come one at a time.
    if (!tips || tips->IsOpen()) return;
    const int64_t now = WallTime();
    // 0 can stand for "none due" because bag 0 is not examined.
    int due = 0;
    // The urgent pass runs first, so a bag with at most 300 seconds left goes ahead of a
    // lower-numbered one with more time. An expiry of 0 or one already past gives no positive
    // remainder and no warning.
    for (int i = 1; i < kBags && !due; ++i) {
        const int64_t remaining = int64_t(m_bagExpiry[i]) - now;
        if (remaining > 0 && remaining <= kUrgentSeconds && now - s_lastExpiryWarning[i] >= kUrgentRepeat) due = i;
    }
    // Runs only if nothing urgent was found. 301 to 1800 seconds left fall here; exactly 300
    // belongs to the pass above.
    for (int i = 1; i < kBags && !due; ++i) {
        const int64_t remaining = int64_t(m_bagExpiry[i]) - now;
        if (remaining > kUrgentSeconds && remaining <= kSoonSeconds && now - s_lastExpiryWarning[i] >= kSoonRepeat)
            due = i;
    }
    if (!due) return;
    char text[128];
    // 27 is the escape character, put before R and N in the text. The minutes are cut, not
    // rounded: 299 seconds read as 4, and less than 60 as 0.
    std::snprintf(text, sizeof text, "%cR%d%cN in your backpack will expire in %d minutes.", 27, due, 27,
                  static_cast<int>((int64_t(m_bagExpiry[due]) - now) / 60));
    tips->SetText(text);
    tips->Show(true);
    // Both passes share this time. After a warning at 310 seconds left, the urgent pass waits out
    // its 60 seconds and warns again at 250.
    s_lastExpiryWarning[due] = now;
}

// ---- input ----------------------------------------------------------------------------------

int CItemWnd::CellAt(int x, int y) {
    // Both edges belong to the grid. The point (100, 120) gives column 87 / 38 = 2 and row 48 / 38
    // = 1, so cell 8. With the present constants the far corner already gives column 5 and row 3;
    // the two clamps matter only if the grid bounds grow.
    if (x < kGridX || x > kGridRight || y < kGridY || y > kGridBottom) return -1;
    int c = (x - kGridX) / kCellPitch, r = (y - kGridY) / kCellPitch;
    if (c >= kColumns) c = kColumns - 1;
    if (r >= kRows) r = kRows - 1;
    return c + kColumns * r;
}

bag_actions::CellClick CItemWnd::Click(int x, int y, WPARAM wParam) {
    // The selection goes by address so that the shared action can change it. A click beside the
    // grid is passed on too, with -1 as its cell.
    return bag_actions::CellClick(this, m_shownBag, CellAt(x, y), true, &m_selectedCell, &m_selectedSlot, wParam);
}

// Buttons are tested first, then tabs, then the grid; whichever is hit first takes the click.
int CItemWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    const int tab = TabAt(x, y);
    if (tab >= 0) {
        PressButton(m_tabs[tab], wParam, lParam);
        return 1;
    }
    return bag_actions::LeftClick(Click(x, y, wParam));
}

int CItemWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    // The release goes to the button under the pointer now, which need not be the one that was
    // pressed.
    if (CImageButton* b = ButtonAt(x, y)) {
        b->OnRelease(wParam, lParam);
        return 1;
    }
    const int tab = TabAt(x, y);
    if (tab >= 1) m_tabs[tab]->OnRelease(wParam, lParam);   // tab 0 keeps its marked look
    return 1;
}

int CItemWnd::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    return bag_actions::RightClick(Click(LocalX(lParam), LocalY(lParam), wParam), &s_lastUse);
}

// The tab must be 1 to 3, because ids and descriptions are indexed by tab - 1; OnMouseMove keeps
// tab 0 out.
void CItemWnd::HoverTab(int tab, WPARAM wParam, LPARAM lParam) {
    CImageButton* b = m_tabs[tab];
    b->OnMouseOver(wParam, lParam);
    g_hoveredImageButton = b;
    if (CHoverBox* box = item_links::HoverBox()) {
        box->m_owner = this;
        // DrawHoverRow reads this entry back: tab 2 is stored as 1002 and leads to m_bagDescs[1].
        box->m_index = kBagDescEntry + tab;
        const int y = m_y + b->m_y + 20;
        box->SetAnchor(y, y, m_x + b->m_x + 30, 1);
    }
    char command[24];
    std::snprintf(command, sizeof command, "desc %d\r\n", kBagDescIds[tab - 1]);
    RequestDescription(m_bagDescs[tab - 1], kDescSize, command);
}

int CItemWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        HoverButton(b, m_x, m_y, wParam, lParam);
        return 1;
    }
    const int tab = TabAt(x, y);
    if (tab >= 1) {
        HoverTab(tab, wParam, lParam);
        return 1;
    }
    const int cell = CellAt(x, y);
    if (cell >= 0) {
        m_hoveredSlot = cell + kCells * m_shownBag;
        bag_actions::HoverCell(this, m_hoveredSlot, cell % kColumns, cell / kColumns, kGridX, kGridY);
        return 1;
    }
    // The box is emptied only if this window owns it, so a tip belonging to another window stays.
    if (CHoverBox* box = item_links::HoverBox(); box && box->m_owner == this) box->m_index = 0;
    bag_actions::HoverNothing();
    return 1;
}

// ---- drawing --------------------------------------------------------------------------------

void CItemWnd::Draw(WCanvas& canvas) {
    CItemBag* bag = item_links::Bag();
    bag_actions::DrawItemAnimations(canvas, m_shownBag, m_x + kGridX, m_y + kGridY, kColumns);
    if (CMainWindowText* text = MainWindowText()) text->DrawPlainText(m_x + 105, m_y + 20, "Backpack", kWhite);
    // Tab 0 is put into the hover state at every draw, which is what keeps it marked. A missing
    // extension bag shows the empty picture in its place, while a missing bag 0 shows nothing.
    for (int i = 0; i < kBags; ++i) {
        if (m_bagSizes[i] != 0) {
            if (i == 0) {
                m_tabs[0]->m_state = kButtonHover;
                m_tabs[0]->m_redrawAll = 1;
            }
            m_tabs[i]->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
        } else if (i >= 1 && m_emptyTab.m_frames && m_emptyTab.m_frameCount > 0) {
            canvas.SetPos(m_x + kTabX + kTabPitch * i, m_y + kEmptyTabY).Draw(m_emptyTab.m_frames[0], kDrawBlend);
        }
    }
    DrawButtons(canvas);
    // The selection outlives the item it was made on, so the frame is drawn only while the slot
    // holds an item, and not over a highlighted one.
    if (bag && m_selectedCell >= 0 && m_selectedCell < kCells) {
        const int slot = m_selectedCell + kCells * m_shownBag;
        if (bag->HasItem(slot) && bag->m_highlights[slot] == 0 && m_selectionBox.m_data)
            canvas.SetPos(m_x + CellX(m_selectedCell), m_y + CellY(m_selectedCell)).Draw(m_selectionBox.m_sprite, kDrawBlend);
    }
    const item_links::Art& art = item_links::ItemArt();
    for (int cell = 0; cell < kCells; ++cell) {
        const int slot = cell + kCells * m_shownBag;
        const int cx = m_x + CellX(cell), cy = m_y + CellY(cell);
        if (CanUseSlot(slot)) bag_actions::DrawCell(canvas, slot, cx, cy, m_lockFrame);
        // With size 12 the mark covers cells 12 to 23; before any size has arrived it covers all
        // 24.
        if (art.forbidden && art.forbidden->m_data && BagCellForbidden(m_bagSizes[m_shownBag], cell))
            canvas.SetPos(cx - 2, cy - 2).Draw(art.forbidden->m_sprite, kDrawBlend);
    }
    // Stepped once per draw, after the loop, and not once per cell.
    bag_actions::StepLockFrame(&m_lockFrame);
    DrawMoney();
    DrawBackground(canvas);
    canvas.SetPos(m_x + 17, m_y + 49).SetOvlRect(220, 155);
}

void CItemWnd::DrawTexts(WCanvas&) {}

void CItemWnd::DrawMoney() {
    CMainWindowText* text = MainWindowText();
    if (!text) return;
    // One balance is shown as two numbers split at 100: 12345 appears as 123 and 45.
    const int32_t balance = item_links::HeroBankBalance();
    DrawCentredNumber(*text, m_x + 23, m_y + 295, 95, balance / 100);
    text->DrawText(m_x + 110, m_y + 295, LanguageLine(kMoneyLine59), kWhite, 0, false);
    DrawCentredNumber(*text, m_x + 140, m_y + 295, 65, balance % 100);
    text->DrawText(m_x + 200, m_y + 295, LanguageLine(kMoneyLine65), 0xE8E682, 0, false);
    text->DrawText(m_x + 197, m_y + 320, LanguageLine(kMoneyLine64), kWhite, 0, false);
    DrawCentredNumber(*text, m_x + 23, m_y + 318, 188, item_links::HeroMoney());
}

// ---- count dialogs and the unreachable paths -------------------------------------------------

void CItemWnd::OnPawnCount(int count) {
    CPawnWnd* pawn = item_links::Warehouse();
    CItemBag* bag = item_links::Bag();
    // Nothing is taken out of a warehouse the player has closed, nor a count of 0.
    if (!pawn || !pawn->IsOpen() || !bag || count <= 0) return;
    // m_countSlot is the warehouse slot the count was asked for. The last number counts from 1,
    // hence the + 1.
    Send("pawn - %x# %d#%d %d\r\n", static_cast<unsigned>(pawn->m_keeperId), pawn->SlotCode(pawn->m_countSlot), count,
         bag->m_windowSlot2 + 1);
}

void CItemWnd::OnSplitCount(int count) {
    if (count > 0) Send("split %d\r\n", count);
}

void CItemWnd::OnSplitButton() {
    CItemWnd* wnd = item_links::ItemWindow(false);
    CItemBag* bag = item_links::Bag();
    if (!wnd || !bag || wnd->m_selectedCell < 0) return;
    const int slot = wnd->m_selectedCell + kCells * wnd->m_shownBag;
    if (!wnd->CanUseSlot(slot)) return;
    // A single item cannot be divided, so the player gets a notice and no dialog.
    if (bag->GetCount(slot) <= 1) {
        ShowNotice(LanguageLine(kSplitSingleLine));
        return;
    }
    if (CInputCountWnd* dialog = item_links::CountDialog()) {
        dialog->SetMax(bag->GetCount(slot));
        dialog->SetValue(1);
        // The count dialog is shared, so both callbacks are set: a close handler left by an
        // earlier user must not run for a split.
        dialog->m_onResult = &CItemWnd::OnSplitCount;
        dialog->m_onClose = nullptr;
        dialog->Show(true);
    }
}

void CItemWnd::OnBuyCount(int count) {
    if (count <= 0) return;
    CBuyWnd* shop = item_links::Shop();
    // Nothing is bought from a shop that is closed.
    if (!shop || !shop->IsOpen()) return;
    // The goods carried from the shop (a page entry or a hot-sale entry), at the shop's total,
    // from the shop they were dragged from: not from one the window shows since.
    if (shop->m_dragShopId != shop->m_shopId || shop->m_dragKind != shop->m_shopKind) return;
    // The goods picked up (the shop closes this count when a record puts other goods there).
    const ShopGoodsEntry* entry = shop->DraggedEntry();
    if (!entry || entry->slot == 0) return;
    const int32_t price = shop->m_total;
    // Neither the sign shop nor an advanced shop is held against the hero's money; for those the
    // line is sent whatever he carries.
    if (item_links::HeroMoney() < price && shop->m_shopId != CBuyWnd::kSignShopId && !shop->m_advanced) {
        ShowNotice(LanguageLine(kNoMoneyLine));
        return;
    }
    // A negative total would slip through the comparison with the hero's money, so it is stopped
    // here.
    if (price < 0) return;
    const int goods = entry->slot;
    const unsigned npc = static_cast<unsigned>(shop->m_shopId);
    // The order of the tests matters: the special shop is also advanced and has to come before the
    // general advanced case. An ordinary shop 0x1a2b with goods 3 and count 5 sends "buy 1a2b# 3
    // 5"; kind 1 sends its id in decimal without #, and the sign line carries no count.
    if (shop->m_shopId == CBuyWnd::kSignShopId)
        Send("sign buy|||%d\r\n", goods);
    else if (shop->m_advanced && shop->m_shopId == CBuyWnd::kSpecialShopId)
        Send("buy_adv -2 %d %d\r\n", goods, count);
    else if (shop->m_advanced)
        Send("buy_adv %x# %d %d\r\n", npc, goods, count);
    else if (shop->m_shopKind == 1)
        Send("buy %d %d %d\r\n", static_cast<int>(shop->m_shopId), goods, count);
    else
        Send("buy %x# %d %d\r\n", npc, goods, count);
    if (shop->m_shopKind != 0) shop->ClearGoodsPages();
}

void CItemWnd::RequestBankSafeTime() {
    DialogSendCommand("bank safetime \r\n");
    if (!g_winGame) return;
    // Made on first use and stored in the game object, so later requests show the same window
    // again.
    if (!g_winGame->m_mobileBankSafeWnd) g_winGame->m_mobileBankSafeWnd = new CMobileBankSafeWnd(g_hInstance, 0, 0, 0, 0);
    g_winGame->m_mobileBankSafeWnd->Show(1);
}

void CItemWnd::RequestBankRate() { DialogSendCommand("bank rate \r\n"); }

// ---- hover box rows -------------------------------------------------------------------------

bool CItemWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    CItemWnd* wnd = item_links::ItemWindow(false);
    bool owned = wnd && box.m_owner == wnd;
    // The extension bag windows are tried only when the main window is not the owner. One that was
    // not yet made has a null pointer and is skipped.
    for (int b = 1; b <= kExtBags && !owned; ++b) {
        CItemExtBagWnd** slot = item_links::ExtBagSlot(b);
        owned = slot && *slot && box.m_owner == *slot;
    }
    if (!owned) return false;
    const int index = box.m_index;
    // Entry 1002 reads description 1. The texts live in the main window, so it must exist. While a
    // text is still on its way the result is false and the search goes on, unlike for the item
    // entries below.
    if (index > kBagDescEntry && index <= kBagDescEntry + kExtBags && wnd) {
        const char* text = wnd->m_bagDescs[index - kBagDescEntry - 1];
        if (DescriptionStateOf(text) != DescriptionState::Known) return false;
        box.DrawCentredBox(target, text);
        return true;
    }
    CItemBag* bag = item_links::Bag();
    if (index < 1 || index > CItemBag::kBagSlots || !bag) return false;
    // Item entries count from 1, because 0 in the box means that nothing is hovered.
    const int slot = index - 1;
    if (!bag->HasItem(slot)) return true;
    const char* desc = bag->GetDescription(slot);
    if (DescriptionStateOf(desc) != DescriptionState::Known) return true;
    box.DrawItemBox(target, GetItemBigImage(bag->GetTemplateId(slot)), desc, 2);
    DrawCurrentEquip(box, target, *bag, slot);
    return true;
}

void CItemWnd::DrawCurrentEquip(CHoverBox& box, CTextTarget& target, CItemBag& bag, int slot) {
    // The item's equipment position (1..12, 0 none) is the record's signed value beside the level.
    const int position = CItemBag::Valid(slot) ? bag.m_spareValues[slot] : 0;
    // Equipment lies right behind the bag's slots 0 to 95: position 1 is slot 96 and position 12
    // is slot 107. An empty position gives no comparison.
    if (position >= 1 && position <= 12 && bag.HasItem(95 + position))
        box.DrawComparison(target, position, bag.GetDescription(95 + position), CItemBag::kDescriptionSize);
}
