/*
 * Collects up to six bag items, their counts and a sum of money for one target and sends them as a
 * single "give" line. Open empties the slots, notes the target and shows the window; PutItem then
 * fills slots from the item carried on the cursor, and Give builds the line and closes. Slot k
 * shares its index across the parallel item arrays and its count box, and an item id of 0 means
 * the slot is empty. The button and count callbacks carry no object, so they find the window
 * through g_winGame.
 */
#include "client/trade/give_wnd.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/actor/character.h"
#include "client/actor/item_bag.h"
#include "client/game/win_game.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/items/item_wnd.h"
#include "client/shell/language_text.h"
#include "client/trade/trade_lines.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/ui_services.h"
#include "platform/engine/application.h"
#include "platform/engine/canvas.h"

namespace {

constexpr const char* kPack = "menu/give.dat";
constexpr int kWhite = 0xFFFFFF;
constexpr int kGiveLine = 284, kCloseLine = 19;
constexpr int kSelectFrame = 0;  // the game screen's hover frame, menu/share/select2.tcb
// The six cells as they are drawn (and as the window's back shows them): 37 pixels apart from
// (17, 33), three to a row. A press or a rest answers on the cell it is drawn in.
constexpr int kCellX = 17, kCellY = 33, kCellPitch = 37;

// An NPC takes one item at a time.
const std::string& OneItemForNpcNotice() {
    // Converted to GBK on the first call and kept, so the c_str() handed to the notice stays
    // valid.
    static const std::string text = Utf8ToGbk("给予NPC只能一次给一样东西。");
    return text;
}

// Null while there is no game object or no give window, so each caller tests the result.
CGiveWnd* Self() { return g_winGame ? g_winGame->m_giveWnd : nullptr; }

void GiveClicked() {
    if (CGiveWnd* w = Self()) w->Give();
}

void CloseClicked() {
    if (CGiveWnd* w = Self()) w->Show(false);
}

}  // namespace

CGiveWnd::CGiveWnd(void*, int, int, int, int) {
    {
        // The packs object lives only for the inner block, so whatever loads pictures from the
        // pack belongs inside these braces.
        CWindowPacks packs(kPack);
        m_give = AddButton(54, 134, "menu/share/newbutton.tca", LanguageLine(kGiveLine), &GiveClicked);
        m_close = AddButton(115, 10, "menu/share/close.tca", nullptr, &CloseClicked, LanguageLine(kCloseLine));
        LoadBackground("menu/give/back.tcb");
    }
    for (int k = 0; k < kPlaces; ++k) {
        auto& box = m_countBoxes[k];
        // Boxes are placed relative to the window, three to a row: box 4 lands at 20 + 38 * 1 = 58
        // across and 35 + 38 * 1 = 73 down.
        box = std::make_unique<CEditBox>(this, 20 + 38 * (k % 3), 35 + 38 * (k / 3), 34, 34, 0);
        box->SetNumeric(1);
        box->SetNumericMax(kCountMaximum);
        box->m_textColour = kWhite;
    }
    m_moneyBox = std::make_unique<CEditBox>(this, 19, 115, 114, 18, 0);
    // No maximum is set here; Open sets it each time from the money the hero has then.
    m_moneyBox->SetNumeric(1);
    // Reset clears the text of all seven boxes through Box(k), so it can run only after every box
    // has been made.
    Reset(0);
}

// The body runs before the unique_ptr members are destroyed, so the boxes give up the keyboard
// while they still exist.
CGiveWnd::~CGiveWnd() { DropBoxFocus(); }

int CGiveWnd::Reset(int) {
    // Written directly rather than through Show(false), so a reset leaves the bag and count
    // windows as they are.
    m_open = 0;
    SetX(20);
    SetY((550 - m_height) / 2);
    for (int slot = 0; slot < kPlaces; ++slot) EmptySlot(slot);
    DropBoxFocus();
    for (int k = 0; k < kBoxes; ++k) Box(k)->ClearText();
    m_targetIsPlayer = 1;
    m_targetId = 0;
    m_targetName[0] = 0;
    m_hoveredSlot = 0;
    m_countSlot = -1;
    m_moneyAtOpen = 0;
    return 0;
}

void CGiveWnd::EmptySlot(int slot) {
    m_itemIds[slot] = 0;
    m_itemDescs[slot][0] = 0;
    m_itemCounts[slot] = 0;
    m_templateIds[slot] = 0;
    m_itemKinds[slot] = 0;
}

void CGiveWnd::DropBoxFocus() {
    for (int k = 0; k < kBoxes; ++k) UnfocusEditBox(Box(k));
}

void CGiveWnd::Open(CCharacter* target) {
    // A count asked for an item of the give before goes with it.
    CloseCountAskedFor(&CGiveWnd::OnCountChosen);
    m_countSlot = -1;
    m_moneyBox->ClearText();
    const int32_t money = item_links::HeroMoney();
    // Kept beside the box's own maximum because OnLButtonDown needs to know whether there was any
    // money at all.
    m_moneyAtOpen = money;
    m_moneyBox->SetNumericMax(money);
    for (int slot = 0; slot < kPlaces; ++slot) {
        m_countBoxes[slot]->ClearText();
        EmptySlot(slot);
    }
    Show(true);
    if (!target) return;
    m_targetIsPlayer = target->is_player != 0 ? 1 : 0;
    // The two kinds of target use different numbers: real_id for a player, id for anyone else.
    // Give must follow the same flag when it writes the number.
    m_targetId = m_targetIsPlayer ? target->real_id : target->id;
    std::memset(m_targetName, 0, sizeof m_targetName);
    // Copies at most 39 bytes; the memset before it supplies the terminating zero for a longer
    // name.
    std::memcpy(m_targetName, target->charname, strnlen(target->charname, sizeof m_targetName - 1));
}

void CGiveWnd::Show(bool open) {
    // Only a change from closed to open moves the bag, so calling Show(true) on an open window
    // does not move it again.
    if (open && !m_open) MoveBagAside();
    if (!open) {
        DropBoxFocus();
        CloseBagAndCountWindows();
    }
    CGameWindow::Show(open);
}

// ---- giving ------------------------------------------------------------------------------------

void CGiveWnd::Give() {
    const int32_t money = TypedCountOrZero(m_moneyBox->m_text);
    int32_t counts[kPlaces];
    // What is sent comes from the box text, not from m_itemCounts, which PutItem leaves at 1. An
    // empty slot counts as 0 even if its box holds text.
    for (int k = 0; k < kPlaces; ++k) counts[k] = m_itemIds[k] != 0 ? TypedCountOrZero(m_countBoxes[k]->m_text) : 0;
    auto id = [this](int k) { return static_cast<unsigned>(m_itemIds[k]); };
    if (m_targetIsPlayer) {
        // All six places are written, empty ones as 0#0. Player 1234 given five of item 0x1a2b and
        // 100 money yields "give 1234 1a2b#5 0#0 0#0 0#0 0#0 0#0 $100". A player's number is
        // decimal, while item ids are hexadecimal.
        SendTradeLine("give %d %x#%d %x#%d %x#%d %x#%d %x#%d %x#%d $%d\r\n", m_targetId, id(0), counts[0], id(1), counts[1],
                      id(2), counts[2], id(3), counts[3], id(4), counts[4], id(5), counts[5], money);
    } else {
        // Here the target's id is hexadecimal and followed by a #, which sets this form apart from
        // the player's.
        SendTradeLine("give %x# %x#%d %x#%d %x#%d %x#%d %x#%d %x#%d $%d\r\n", static_cast<unsigned>(m_targetId), id(0),
                      counts[0], id(1), counts[1], id(2), counts[2], id(3), counts[3], id(4), counts[4], id(5), counts[5],
                      money);
        m_itemIds[0] = 0;
        m_countBoxes[0]->ClearText();
    }
    Show(false);
}

// ---- input -------------------------------------------------------------------------------------

int CGiveWnd::SlotAt(int x, int y) const {
    // The range is tested before dividing because integer division rounds toward zero: x = 16
    // would otherwise count as column 0. Inside the grid, (100, 80) gives column 83 / 37 = 2 and
    // row 47 / 37 = 1, so slot 5.
    if (x < kCellX || x >= kCellX + 3 * kCellPitch || y < kCellY || y >= kCellY + 2 * kCellPitch) return -1;
    return (x - kCellX) / kCellPitch + 3 * ((y - kCellY) / kCellPitch);
}

int CGiveWnd::BoxAt(int x, int y) const {
    CEditBox* boxes[kBoxes];
    for (int k = 0; k < kBoxes; ++k) boxes[k] = Box(k);
    return EditBoxAt(boxes, kBoxes, x, y);
}

int CGiveWnd::PutItem(int slot) {
    // A filled slot takes the press but not the item, which stays on the cursor.
    if (m_itemIds[slot] != 0) return 1;
    CarriedBagItem item;
    if (!FindCarriedBagItem(&item)) return 1;
    // A player's offer may not hold the same item id twice; the second drop is refused and the
    // carry goes on.
    if (m_targetIsPlayer) {
        for (int k = 0; k < kPlaces; ++k)
            if (m_itemIds[k] == item.id) return 0;
    } else if (slot != 0) {
        if (g_dialogServices.showNotice) g_dialogServices.showNotice(OneItemForNpcNotice().c_str());
        // Whichever covered cell was pressed, the item goes to slot 0 and replaces what was there.
        slot = 0;
        EmptySlot(0);
        // A count still asked for the item this one replaces is not this item's.
        if (m_countSlot == 0) {
            CloseCountAskedFor(&CGiveWnd::OnCountChosen);
            m_countSlot = -1;
        }
    }
    if (item.count > 1) {
        // Set before asking, because OnCountChosen learns from this field which slot the answer is
        // for.
        m_countSlot = slot;
        AskStackCount(item.count, &CGiveWnd::OnCountChosen);
    }
    m_itemIds[slot] = item.id;
    m_itemKinds[slot] = item.kind;
    m_templateIds[slot] = item.templateId;
    std::snprintf(m_itemDescs[slot], sizeof m_itemDescs[slot], "%s", item.description);
    m_itemCounts[slot] = 1;
    CEditBox* box = m_countBoxes[slot].get();
    // The count starts at 1 for a stack too, and stays so unless the count window or typing
    // changes it.
    box->SetText("1");
    FocusEditBox(box);
    EndCarry();
    m_dirty = 1;
    return 1;
}

void CGiveWnd::OnCountChosen(int count) {
    CGiveWnd* w = Self();
    // The answer can come after the slot was emptied or the window reopened; a slot of -1 or an
    // item id of 0 drops it.
    if (!w || w->m_countSlot < 0 || w->m_countSlot >= kPlaces || w->m_itemIds[w->m_countSlot] == 0) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", count);
    w->m_countBoxes[w->m_countSlot]->SetText(digits);
    w->m_dirty = 1;
}

int CGiveWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    // Buttons are tried first, then cells, and only a press that hits neither reaches the money
    // box and the drag.
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    const int slot = SlotAt(x, y);
    if (slot >= 0) return PutItem(slot);
    // Anything else gives the money box the keyboard, and drags the window. A box's maximum of 0
    // stands for none, so without money the box takes no keyboard at all: it cannot take more
    // than there is.
    if (m_moneyAtOpen > 0) {
        // The box was placed in window coordinates, so it gets the local point instead of the
        // original lParam.
        m_moneyBox->OnLButtonDown(wParam, MAKELPARAM(x, y));
        FocusEditBox(m_moneyBox.get());
    } else {
        DropBoxFocus();
    }
    BeginDrag();
    return 0;
}

int CGiveWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) {
        b->OnRelease(wParam, lParam);
        return 1;
    }
    return 0;
}

int CGiveWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    const int slot = SlotAt(x, y);
    if (slot >= 0) {
        if (m_itemIds[slot] != 0) {
            EmptySlot(slot);
            CEditBox* box = m_countBoxes[slot].get();
            UnfocusEditBox(box);
            box->ClearText();
            // Without this, a late answer would fill in a count for whatever item is put here
            // next.
            if (m_countSlot == slot) m_countSlot = -1;
        }
        // Any right press on a cell hides the count window, even when the cell is empty.
        if (CInputCountWnd* dialog = g_winGame ? g_winGame->m_inputCountWnd : nullptr) dialog->Show(false);
        m_dirty = 1;
        return 1;
    }
    if (BoxAt(x, y) >= 0 || ButtonAt(x, y)) return 1;
    // A press in the middle area is swallowed, so a near miss beside the money box at (60, 110)
    // keeps the window open, while one outside these limits closes it.
    if (x < 17 || x > 122 || y < 55 || y > 149) Show(false);
    return 1;
}

int CGiveWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (HoverButtonUnderMouse(wParam, lParam)) return 1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    CHoverBox* box = TakeHoverBox(this, lParam);
    const int slot = SlotAt(x, y);
    // Outside the slots nothing more: a move never starts a drag (a held button passing over
    // the window would carry it away).
    if (slot < 0) return 0;
    // Stored from 1, so that 0 can mean no slot hovered yet.
    m_hoveredSlot = slot + 1;
    if (box) {
        box->m_index = slot + 1;
        const bool firstRow = slot < 3;
        // The second row's anchors lie 38 pixels lower. Slot 4 gives m_y + 107, m_y + 73 and m_x +
        // 37 + 48.
        box->SetAnchor(m_y + (firstRow ? 69 : 107), m_y + (firstRow ? 35 : 73), m_x + kCellPitch * (slot % 3) + 48, 1);
    }
    m_dirty = 1;
    return 1;
}

bool CGiveWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    CGiveWnd* w = Self();
    // The hover box is shared, so its index means a slot here only while this window owns it.
    if (!w || box.m_owner != w) return false;
    if (box.m_index < 1 || box.m_index > kPlaces) return false;
    const int slot = box.m_index - 1;
    if (w->m_itemIds[slot] == 0) return false;
    const char* desc = w->m_itemDescs[slot];
    if (DescriptionStateOf(desc) == DescriptionState::Known)
        box.DrawItemBox(target, GetItemBigImage(w->m_templateIds[slot]), desc, 2);
    // A filled slot returns true even when its description is not known yet and nothing was drawn.
    return true;
}

// ---- drawing -------------------------------------------------------------------------------------

void CGiveWnd::Draw(WCanvas& canvas) {
    if (m_targetName[0]) {
        if (CMainWindowText* text = MainWindowText()) {
            char label[80];
            if (m_targetIsPlayer)
                std::snprintf(label, sizeof label, "%s(%d)", m_targetName, m_targetId);
            else
                std::snprintf(label, sizeof label, "%s", m_targetName);
            // Centres the label at 7 pixels a byte: in a window 150 wide, "Bob(1234)" takes 63 and
            // starts at 43. A long label starts no further left than 8.
            int x = (m_width - 7 * int(std::strlen(label))) / 2;
            if (x < 8) x = 8;
            text->DrawTextWrapped(m_x + x, m_y + 15, label, kWhite, 0, false, false, false, nullptr);
        }
    }
    for (int k = 0; k < kBoxes; ++k) Box(k)->DrawAt(canvas, m_x, m_y, 0);
    CPicture* frame = g_winGame ? &g_winGame->m_selectImages[kSelectFrame] : nullptr;
    CPicture* forbidden = item_links::ItemArt().forbidden;
    for (int slot = 0; slot < kPlaces; ++slot) {
        const int cx = m_x + kCellX + kCellPitch * (slot % 3), cy = m_y + kCellY + kCellPitch * (slot / 3);
        if (m_itemIds[slot] != 0) {
            CPicture* icon = GetItemBagImage(m_templateIds[slot]);
            if (IsPictureValid(icon)) DrawTradePicture(canvas, *icon, cx + 20, cy + 20);
            // m_hoveredSlot keeps its last value, so the frame stays on a filled slot after the
            // mouse has left it.
            if (slot + 1 == m_hoveredSlot && frame) DrawTradePicture(canvas, *frame, cx, cy);
        } else if (!m_targetIsPlayer && slot > 0 && forbidden) {
            DrawTradePicture(canvas, *forbidden, cx, cy);
        }
    }
    DrawButtons(canvas);
    // Both this and the buttons come after the slots: the calls run from front to back, so new
    // pieces belong before the background.
    DrawBackground(canvas);
}
