/*
 * Turns mouse clicks and movement over bag cells into command lines for the server, and draws
 * those cells. A click's bag and cell combine into one slot number, which is tested for frozen,
 * locked, stalled and pet-mode items before the item is picked up or used. Left clicks depend
 * mainly on the cursor's mode, the shared state that carries an item, a warehouse item or a hot
 * key from one click to the next. Right clicks depend on the item's kind and on the time since the
 * last use. Drawing also advances and stops the bag's item animations.
 */
#include "client/actor/perform_cache.h"
#include "client/items/bag_actions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/actor/hot_key_bar.h"
#include "client/actor/item_bag.h"
#include "client/character/ark_wnd.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/items/item_wnd.h"
#include "client/trade/buy_wnd.h"
#include "client/actor/character.h"
#include "client/items/met_comp_wnd.h"
#include "client/trade/pawn_wnd.h"
#include "client/character/person_wnd.h"
#include "client/actor/char_order_table.h"
#include "client/ui/dialog_services.h"
#include "client/ui/game_window.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/main_window_text.h"
#include "client/ui/modifier_keys.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

namespace bag_actions {

namespace {

// Cursor modes of the carries and of the over-item look.
constexpr int kModeTargetGround = 14;
constexpr int kModeHotKeyEntry = 19;
constexpr int kModeWarehouseItem = 23;
constexpr int kModeOverItemA = 31;
constexpr int kModeHotKeyBarSlot = 33;
constexpr int kModeEnterItem = 43;
constexpr int kModeLeaveItem = 44;

// Templates of the box that a key opens.
constexpr int32_t kBoxKeyTemplate = 153513;
constexpr int32_t kKeyedBoxTemplate = 150090;
constexpr int32_t kPetCaptureTemplate = 150010;

// Least time between two accepted right-click uses, and the shorter one for items handed to the
// open material compound window. Both are measured from the same stamp.
constexpr uint32_t kUseSpacingMs = 1000;
constexpr uint32_t kAdditiveSpacingMs = 300;

// Alphas of the cell overlays and of a placed or stalled item's icon.
constexpr int kShadeAlpha = 150;
constexpr int kPlacedAlpha = 100;

// Formats one command and passes it to DialogSendCommand. The text is cut at 127 characters, which
// would also lose the closing line end, so formats have to stay short.
void Send(const char* format, auto... args) {
    char line[128];
    std::snprintf(line, sizeof line, format, args...);
    DialogSendCommand(line);
}

// Changes the mode and leaves m_label and m_dragValue as they are, so a caller that ends a carry
// clears those itself.
void SetCursorMode(int mode, bool restart) {
    CMouseCursor* cursor = item_links::Cursor();
    if (!cursor) return;
    cursor->m_mode = mode;
    // The mode indexes m_frame, so a mode outside that array is set but has no frame to restart.
    if (restart && mode >= 0 && mode < CMouseCursor::kAnimCount) cursor->m_frame[mode] = 0;
}

int CursorMode() {
    CMouseCursor* cursor = item_links::Cursor();
    return cursor ? cursor->m_mode : 0;
}

bool ShiftHeld(WPARAM wParam) { return (wParam & MK_SHIFT) != 0 || (g_modifierKeys && g_modifierKeys->m_shift); }

// A slot outside the bag reads as 0, the unlocked value. LeftClick drops an item only on 0 and
// starts a carry only below 1, while DrawCell shows the lock from 1 up.
int LockValue(const CItemBag& bag, int slot) { return CItemBag::Valid(slot) ? bag.m_highlights[slot] : 0; }
bool Stalled(const CItemBag& bag, int slot) { return CItemBag::Valid(slot) && (bag.m_flags[slot] & 1) != 0; }

// Tells whether a carried item comes from an equipment slot that the person window lists. Entries
// below 96 are passed over, so the number DropCarriedItem sends, slot - 95, is at least 1.
bool IsListedEquipmentSlot(int slot) {
    CPersonWnd* person = item_links::PersonWindow();
    if (!person) return false;
    for (int32_t s : person->m_equipSlots)
        if (s >= 96 && s == slot) return true;
    return false;
}

// Step 6: a carried bag item dropped on a cell whose lock value is 0.
void DropCarriedItem(const CellClick& click, CItemBag& bag, int target) {
    // Leaves before EndCarry, so with a busy hero the item stays on the cursor and the drop can be
    // tried again.
    if (item_links::HeroBusy()) return;
    CarriedItem carried;
    PeekCarriedItem(&carried);
    const int s = carried.sourceSlot;
    if (IsListedEquipmentSlot(s)) {
        Send("remove %d\r\n", s - 95);
    } else if (target == s) {
        // Back on its own cell: the carry simply ends.
    } else if (bag.GetTemplateId(s) == kBoxKeyTemplate && bag.GetTemplateId(target) == kKeyedBoxTemplate) {
        // Dropping the key on its box opens the box, so this test has to come before the moves
        // below.
        Send("openbox 777 %x# %x#\r\n", static_cast<unsigned>(bag.GetItemId(s)),
             static_cast<unsigned>(bag.GetItemId(target)));
    } else if (s >= 0 && s / CItemWnd::kCells == click.bag) {
        // Within one bag the exact place is sent, counted from 1 across the bags: cell 4 of bag 1
        // goes out as kCells + 5.
        Send("move %x# %d\r\n", static_cast<unsigned>(carried.itemId), target + 1);
    } else {
        // Into another bag only the bag's number is sent, so the cell under the mouse makes no
        // difference. Bag 0 goes out as 1.
        Send("move %x# to %d\r\n", static_cast<unsigned>(carried.itemId), click.bag + 1);
    }
    EndCarry();
}

// Step 8 with a warehouse carry: the warehouse item goes to an empty cell.
void DropWarehouseItem(CPawnWnd& pawn, CItemBag& bag, int target) {
    const int w = pawn.m_carriedSlot;
    if (pawn.SlotCode(w) <= 0) {
        // An empty warehouse slot was picked up: there is nothing to take out.
        SetCursorMode(0, false);
        return;
    }
    // A flagged slot or a single item is taken out at once with a fixed count of 1. An unflagged
    // stack of two or more asks for the count first.
    if (pawn.SlotFlag(w) != 0 || pawn.SlotCount(w) <= 1) {
        Send("pawn - %x# %d#1 %d\r\n", static_cast<unsigned>(pawn.m_keeperId), pawn.SlotCode(w), target + 1);
    } else {
        // The count arrives later through a callback, when this click is over, so the target cell
        // and the warehouse slot are stored first.
        bag.m_windowSlot2 = target;
        pawn.SetSelectedSlot(w);
        if (CInputCountWnd* count = item_links::CountDialog()) {
            count->SetMax(pawn.SlotCount(w));
            count->SetValue(1);
            count->m_onResult = &CItemWnd::OnPawnCount;
            count->m_onClose = &CPawnWnd::ClearCarry;
            count->Show(true);
        }
    }
    SetCursorMode(0, false);
}

void InsertItemLink(CItemBag& bag, int slot) {
    // One byte longer than the name field and zeroed, so the copy is terminated even when the name
    // fills all kNameSize bytes.
    char name[CItemBag::kNameSize + 1] = {};
    std::memcpy(name, bag.GetName(slot), CItemBag::kNameSize);
    char link[160];
    std::snprintf(link, sizeof link, "\t*%d,[%s]=%d,%d,%d\t/", static_cast<int>(bag.GetNameColour(slot)), name,
                  static_cast<int>(item_links::HeroRealId()), static_cast<int>(bag.GetItemId(slot)), 0);
    item_links::InsertIntoChatLine(link);
}

}  // namespace

// Matches by item id and not by slot, so an item stays frozen when it changes cells. An empty
// slot, or a missing bag or compound window, counts as not frozen.
bool IsFrozen(int slot) {
    CMetCompWnd* met = item_links::MaterialCompound();
    CItemBag* bag = item_links::Bag();
    if (!met || !bag || !bag->HasItem(slot)) return false;
    return met->HoldsItem(bag->GetItemId(slot));
}

// An empty slot fails in both modes. In pet mode four kinds pass; other items then get no pick-up,
// no use and no description, because the click and hover functions all ask here.
bool CanUseSlot(int slot) {
    CItemBag* bag = item_links::Bag();
    if (!bag || !bag->HasItem(slot)) return false;
    CItemWnd* wnd = item_links::ItemWindow(false);
    if (wnd && wnd->m_petMode) {
        const int kind = bag->GetKind(slot);
        return kind == 9 || kind == 10 || kind == 11 || kind == 26;
    }
    return true;
}

// Works down a fixed list and stops at the first step that applies. The hot key carries come
// first, so they can end on a click outside the cells too; dragging the window is what remains
// when no step took the click.
int LeftClick(const CellClick& click) {
    CMouseCursor* cursor = item_links::Cursor();
    CItemBag* bag = item_links::Bag();
    const int mode = CursorMode();
    if (mode == kModeHotKeyEntry && cursor) {
        // The label holds the key's number as text. A number outside 1 to 40, or text that atoi
        // reads as 0, sends nothing but still ends the mode.
        const int key = std::atoi(cursor->m_label);
        if (key >= 1 && key <= 40) {
            Send("key %d 0\r\n", key);
            cursor->m_dragValue = 0;
            // The client's own slot is set to the same 0 that was sent, without waiting for an
            // answer.
            SetHotKeySlot(key, "0");
        }
        SetCursorMode(0, false);
        return 1;
    }
    if (mode == kModeHotKeyBarSlot && cursor) {
        const int slot = cursor->m_dragValue;
        if (slot >= 0 && slot < CHotKeyBar::kSlots) {
            item_links::ClearHotKeyBarSlot(slot);
            cursor->m_dragValue = 0;
            SetCursorMode(0, true);
        }
        return 1;
    }
    if (click.cell < 0 || !bag) {
        if (click.window) click.window->BeginDrag();
        return 1;
    }
    // Slot numbers run on from bag to bag: cell 3 of bag 2 is slot 2 * kCells + 3.
    const int slot = click.cell + CItemWnd::kCells * click.bag;
    // Stored before the frozen test, so a frozen item can still be selected although the click
    // does nothing more.
    if (click.selectedCell) *click.selectedCell = click.cell;
    if (click.selectedSlot) *click.selectedSlot = slot;
    if (IsFrozen(slot)) return 1;

    // Over a locked item that can be used the click falls through. Without Shift nothing happens
    // there, since the lock also bars a new pick-up, and the carry goes on.
    if (mode == kCarryItemMode && LockValue(*bag, slot) == 0) {
        DropCarriedItem(click, *bag, slot);
        return 1;
    }
    CPawnWnd* pawn = item_links::Warehouse();
    if (CanUseSlot(slot) && !Stalled(*bag, slot)) {
        if (ShiftHeld(click.wParam)) {
            InsertItemLink(*bag, slot);
        } else if (!item_links::HeroBusy() && LockValue(*bag, slot) < 1) {
            // A warehouse item dropped on an occupied cell is not exchanged: the carry ends and no
            // command is sent.
            if (mode == kModeWarehouseItem && pawn) {
                CPawnWnd::ClearCarry();
                SetCursorMode(0, false);
            } else {
                StartItemCarry(slot);
            }
        }
        return 1;
    }
    if (mode == kModeWarehouseItem && pawn) {
        DropWarehouseItem(*pawn, *bag, slot);
        return 1;
    }
    if (click.window) click.window->BeginDrag();
    return 1;
}

// Checks the slot, then the time since the last use, then picks the action by kind. Kinds without
// a branch of their own end in the plain use command at the bottom, as do kind 3 without an open
// shop and kind 31 in an extension bag.
int RightClick(const CellClick& click, uint32_t* lastUse) {
    if (click.cell < 0) {
        if (click.window) click.window->Show(false);
        return 1;
    }
    CItemBag* bag = item_links::Bag();
    const int slot = click.cell + CItemWnd::kCells * click.bag;
    if (click.selectedCell) *click.selectedCell = click.cell;
    if (click.selectedSlot) *click.selectedSlot = slot;
    if (!bag || IsFrozen(slot) || !CanUseSlot(slot)) return 1;
    if (item_links::HeroBusy()) return 0;

    const uint32_t now = timeGetTime();
    const int kind = bag->GetKind(slot);
    const unsigned id = static_cast<unsigned>(bag->GetItemId(slot));
    if (kind == 32 || kind == 33) {
        // Unsigned subtraction keeps the interval right when timeGetTime wraps to 0: a last use at
        // 0xFFFFFF00 and a present time of 0x40 give 320 ms.
        if (now - *lastUse < kAdditiveSpacingMs) return 1;
        CMetCompWnd* met = item_links::MaterialCompound();
        // If the compound window is closed or does not take the item, kinds 32 and 33 go on to the
        // ordinary use below, where the longer spacing applies.
        if (met && met->IsOpen() && (kind == 32 ? met->TakeAdditive(slot) : met->TakeMaterial(slot))) {
            *lastUse = now;
            return 1;
        }
    }
    // The stamp is renewed as soon as this test passes, so a click that a later check turns down
    // still uses up the interval.
    if (now - *lastUse < kUseSpacingMs) return 1;
    *lastUse = now;
    // The treasure box's locked items are not used while its box is open.
    if (CArkWnd::BlocksItemUse(bag->GetName(slot))) return 1;

    CItemWnd* wnd = item_links::ItemWindow(false);
    // CanUseSlot has already limited the kinds, and the selected pet is the receiver. Without a
    // valid pet nothing is sent; returning here keeps the item from being used in the ordinary
    // way.
    if (wnd && wnd->m_petMode) {
        CPersonWnd* person = item_links::PersonWindow();
        const int pet = person ? person->m_selectedPet : -1;
        if (pet >= 0 && pet < CPersonWnd::kOwnPets)
            Send("use %x# pet %x#\r\n", id, static_cast<unsigned>(person->m_pets[pet].id));
        return 1;
    }
    CBuyWnd* shop = item_links::Shop();
    if (kind == 3 && shop && shop->IsOpen()) {
        // As an item dropped on the shop sells: the same shops, the same form of their ids.
        shop->SellOne(id);
        return 1;
    }
    if (kind == 24) {
        CCharacter* target = g_selectedCharacter;
        // The pointer and the separately kept id must name the same living character. If they
        // differ, nothing is sent.
        if (!target || target->id <= 0 || target->id != g_selectedCharacterId || target->if_die != 0) return 1;
        if (target->is_player >= 1)
            Send("use %x# for %d\r\n", id, static_cast<int>(target->real_id));
        else if (bag->GetTemplateId(slot) == kPetCaptureTemplate)
            item_links::OpenPetCapture(static_cast<int32_t>(id));
        else
            Send("use %x# for %x#\r\n", id, static_cast<unsigned>(target->id));
        return 1;
    }
    if (kind == 25) {
        item_links::OpenWorldMapAt(static_cast<int32_t>(id));
        return 1;
    }
    // No command goes out yet. It is written into the cursor's label, cut to the label's size,
    // while the cursor changes to the ground target mode.
    if (kind == 31 && click.bagWindow) {
        if (CMouseCursor* cursor = item_links::Cursor()) {
            char label[sizeof cursor->m_label];
            std::snprintf(label, sizeof label, "%c use %x# for %d", '#', id, item_links::HeroMapId());
            cursor->SetMode(kModeTargetGround, label);
            cursor->m_targetKind = 1;
        }
        item_links::DropPendingSkill();
        return 1;
    }
    Send("use %x#\r\n", id);
    return 1;
}

// The pitch of the bag windows' cells.
constexpr int kCellPitch = 38;
// Where a cell's stack count is written: from x 20 of the cell, its advance ending by x 32 for a
// wide count; its line at y 21, so that the digits end by y 32, the icon's last row, and their
// shadow a row below.
constexpr int kCountX = 20, kCountRight = 32, kCountY = 21;

void HoverCell(CGameWindow* window, int slot, int c, int r, int gridX, int gridY) {
    CMouseCursor* cursor = item_links::Cursor();
    const int mode = CursorMode();
    if (!CanUseSlot(slot)) {
        // The leaving look starts only from one of the two over-item modes, so moving on across
        // empty cells does not restart it.
        if (mode == kModeOverItemA || mode == kModeEnterItem) SetCursorMode(kModeLeaveItem, true);
        if (CHoverBox* box = item_links::HoverBox()) box->m_index = 0;
        return;
    }
    if (CHoverBox* box = item_links::HoverBox()) {
        box->m_owner = window;
        // The index is the slot plus 1, which leaves 0 free to mean no item.
        box->m_index = slot + 1;
        const int wx = window ? window->m_x : 0, wy = window ? window->m_y : 0;
        // For row 2 and column 1 the anchor is 194 and 128 below the window's top and 58 right of
        // its left edge.
        box->SetAnchor(wy + 118 + 38 * r, wy + 52 + 38 * r, wx + 20 + 38 * c, 1);
        // The description keeps clear of the cell it tells about, wherever the window stands.
        const int left = wx + gridX + kCellPitch * c, top = wy + gridY + kCellPitch * r;
        box->SetAvoid(left, top, left + kCellPitch - 1, top + kCellPitch - 1);
    }
    if (CItemBag* bag = item_links::Bag()) {
        char command[40];
        std::snprintf(command, sizeof command, "desc %x#\r\n", static_cast<unsigned>(bag->GetItemId(slot)));
        RequestDescription(bag->GetDescription(slot), CItemBag::kDescriptionSize, command);
    }
    if (cursor && mode != kModeOverItemA && mode != kModeEnterItem && !CMouseCursor::IsStickyMode(mode))
        SetCursorMode(kModeEnterItem, true);
}

void HoverNothing() { CGameWindow::CancelCursorModeUnlessKept(); }

// Three calls make one lock frame: with 4 frames the counter runs from 0 to 11, and DrawCell
// divides by 3 to get frames 0 to 3. Without a lock animation it stays at 0.
void StepLockFrame(int* counter) {
    const item_links::Art& art = item_links::ItemArt();
    const int frames = art.lock ? art.lock->m_frameCount : 0;
    ++*counter;
    if (frames <= 0 || *counter >= 3 * frames) *counter = 0;
}

// Draws the count, the overlay and the icon in that order. What is drawn earlier lies in front, so
// the count has to come before the icon it covers.
void DrawCell(WCanvas& canvas, int slot, int x, int y, int lockFrame) {
    CItemBag* bag = item_links::Bag();
    if (!bag) return;
    const int count = bag->GetCount(slot);
    if (count > 1) {
        if (CMainWindowText* text = MainWindowText()) {
            // The count stands in the slot's lower right corner, over the icon: its digits end
            // above the slot's lower edge and, however many there are, left of its right edge.
            // A black copy one pixel down and right keeps them readable on a light icon.
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", count);
            // A count up to 12 pixels wide starts at x + 20. A wider one moves left to end at x +
            // 32, so one 18 pixels wide starts at x + 14.
            const int left = std::min(x + kCountX, x + kCountRight - text->TextWidth(digits, false));
            text->DrawText(left, y + kCountY, digits, 0xFFFFFF, 0, false);
            text->DrawText(left + 1, y + kCountY + 1, digits, 0x000000, 0, false);
        }
    }
    CPicture* icon = GetItemBagImage(bag->GetTemplateId(slot));
    if (!IsPictureValid(icon)) return;
    const item_links::Art& art = item_links::ItemArt();
    const int required = bag->GetRequiredLevel(slot);
    auto drawFrame = [&](CAnimation* anim, int frame, int alpha) {
        // Missing art and frames outside the animation are skipped, so the calls below need not
        // check for them.
        if (!anim || !anim->m_frames || frame < 0 || frame >= anim->m_frameCount) return;
        anim->m_frames[frame].SetUserData(alpha);
        canvas.SetPos(x, y + 1).Draw(anim->m_frames[frame], alpha < 255 ? kDrawBlend : kDrawOpaque);
    };
    // At most one overlay is drawn: a required level above the hero's hides a lock, and a lock
    // hides a cooldown.
    if (required > 0 && required > item_links::HeroLevel()) {
        drawFrame(art.cooldown, 0, kShadeAlpha);
    } else if (bag->m_highlights[slot] >= 1) {
        drawFrame(art.lock, lockFrame / 3, 255);
    } else if (bag->IsCoolingDown(slot) && art.cooldown && art.cooldown->m_frameCount > 0) {
        const int frames = art.cooldown->m_frameCount;
        const uint32_t elapsed = timeGetTime() - bag->GetCooldownStart(slot);
        const int seconds = bag->GetCooldownSeconds(slot);
        // Milliseconds divided by seconds give thousandths of the cooldown: 5000 ms of 10 s is
        // 500, which with 8 frames is frame 4. A length of 0 seconds takes the last frame and
        // avoids dividing by zero.
        int64_t frame = seconds > 0 ? int64_t(elapsed / uint32_t(seconds)) * frames / 1000 : frames - 1;
        if (frame > frames - 1) frame = frames - 1;
        drawFrame(art.cooldown, static_cast<int>(frame), kShadeAlpha);
    }
    const bool faded = IsFrozen(slot) || Stalled(*bag, slot);
    icon->m_sprite.SetUserData(faded ? kPlacedAlpha : 255);
    canvas.SetPos(x + 16, y + 17).Draw(icon->m_sprite, faded ? kDrawBlend : kDrawOpaque);
}

// Looks at all animations but draws and advances only those in the given bag, so an animation
// stands still while its bag is not drawn. One whose item has left the bag is stopped whichever
// bag is being drawn.
void DrawItemAnimations(WCanvas& canvas, int bagNumber, int x0, int y0, int columns) {
    CItemBag* bag = item_links::Bag();
    if (!bag || columns <= 0) return;
    for (int e = 0; e < CItemBag::kAnimations; ++e) {
        CItemBag::ItemAnimation& a = bag->m_animations[e];
        if (!a.busy) continue;
        int slot = -1;
        // Looked up by item id on each call, since the item may have moved to another cell.
        for (int s = 0; s < CItemBag::kBagSlots && slot < 0; ++s)
            if (bag->m_ids[s] == a.itemId) slot = s;
        if (slot < 0) {
            bag->StopItemAnimationAt(e);
            continue;
        }
        if (slot / CItemWnd::kCells != bagNumber) continue;
        const int frames = a.animation.m_frameCount;
        const int64_t end = int64_t(frames) * a.valueA;   // frame count x repeat count
        if (frames <= 0 || !a.animation.m_frames || a.frame >= end) {
            bag->StopItemAnimationAt(e);
            continue;
        }
        const int cell = slot % CItemWnd::kCells;
        if (cell / columns >= CItemWnd::kRows * CItemWnd::kColumns / columns) continue;
        const int cx = x0 + 38 * (cell % columns) + 19, cy = y0 + 38 * (cell / columns) + 19;
        canvas.SetPos(cx - a.animation.m_width / 2, cy - a.animation.m_height / 2)
            .Draw(a.animation.m_frames[a.frame % frames], kDrawBlend);
        // With valueB 2 the animation starts over after its last step; otherwise the counter
        // reaches the end and the next call stops it. For 8 frames and valueA 3 the end is 24, so
        // steps 0 to 23 are shown.
        if (a.valueB == 2 && a.frame + 1 == end)
            a.frame = 0;
        else
            ++a.frame;
    }
}

}  // namespace bag_actions
