/*
 * Gathers small helpers for the trade windows, mostly thin layers over shared objects: the command
 * line, the bag, the count window, the input focus, the cursor and the hover box. A carried stack
 * passes through them in steps: FindCarriedBagItem describes what the cursor holds, AskStackCount
 * lets the player choose how many, and the answer comes back through a plain function pointer.
 * That pointer also marks who asked, so CloseCountAskedFor can leave another asker's question
 * alone. Helpers that find their shared window missing do nothing.
 */
#include "client/trade/trade_lines.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "client/actor/item_bag.h"
#include "client/character/person_wnd.h"
#include "client/character/pet_quality_wnd.h"
#include "client/game/win_game.h"
#include "client/items/item_carry.h"
#include "client/items/item_links.h"
#include "client/items/item_wnd.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/input_focus.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/picture.h"
#include "platform/engine/canvas.h"

void SendTradeLine(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the length the whole line needed, so 255 is the longest that passes and
    // 256 already means it was cut. A formatting error (negative) and an empty line are dropped
    // too.
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n > 0 && static_cast<size_t>(n) < sizeof line) DialogSendCommand(line);
}

bool ParseTypedCount(const char* text, int32_t* count) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // No digits consumed means no number, and *count keeps its old value. Text after the digits is
    // ignored: "12x" gives 12.
    if (end == text) return false;
    *count = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
    return true;
}

int32_t TypedCountOrZero(const char* text) {
    int32_t count = 0;
    return ParseTypedCount(text, &count) ? count : 0;
}

bool ShowKeptPetQuality(int firstRecord, int index, int count) {
    CPersonWnd* person = g_winGame ? g_winGame->m_personWnd : nullptr;
    // The index must lie within the pets held and within the bank's size, and the next test keeps
    // the sum inside the whole record array. Both come before m_pets is touched.
    if (!person || index < 0 || index >= count || index >= CPersonWnd::kOwnPets) return false;
    if (firstRecord < 0 || firstRecord + index >= CPersonWnd::kPets) return false;
    CPetRecord& pet = person->m_pets[firstRecord + index];
    if (pet.id == 0) return false;
    if (!g_winGame->m_petQualityWnd) g_winGame->m_petQualityWnd = new CPetQualityWnd(0, 0, 0, 0);
    return person->ShowForeignPet(pet);
}

bool FindCarriedBagItem(CarriedBagItem* item) {
    CarriedItem carried;
    CItemBag* bag = item_links::Bag();
    // Every check comes before the first write, so on false the caller's item is unchanged.
    if (!PeekCarriedItem(&carried) || !bag || !bag->HasItem(carried.sourceSlot)) return false;
    const int slot = carried.sourceSlot;
    item->slot = slot;
    item->id = bag->GetItemId(slot);
    item->kind = bag->GetKind(slot);
    item->templateId = bag->GetTemplateId(slot);
    item->count = bag->GetCount(slot);
    item->description = bag->GetDescription(slot);
    return true;
}

void AskStackCount(int count, void (*onResult)(int count)) {
    CInputCountWnd* dialog = item_links::CountDialog();
    if (!dialog) return;
    dialog->SetMax(count);
    dialog->SetValue(1);
    // The window is shared, so both callbacks are set on each use; a close handler left by an
    // earlier asker would otherwise run for this question.
    dialog->m_onResult = onResult;
    dialog->m_onClose = nullptr;
    dialog->Show(true);
}

void CloseCountAskedFor(void (*onResult)(int count)) {
    CInputCountWnd* dialog = g_winGame ? g_winGame->m_inputCountWnd : nullptr;
    if (dialog && dialog->IsOpen() && dialog->m_onResult == onResult) dialog->Show(false);
}

void MoveBagAside() {
    CItemWnd* bag = item_links::ItemWindow(false);
    if (!bag || !bag->IsOpen()) return;
    // A bag 200 wide and 400 high lands at x 560, y 90.
    bag->SetX(760 - bag->m_width);
    bag->SetY((600 - bag->m_height) / 2 - 10);
}

void CloseBagAndCountWindows() {
    if (CItemWnd* bag = item_links::ItemWindow(false)) bag->Show(false);
    if (CInputCountWnd* count = g_winGame ? g_winGame->m_inputCountWnd : nullptr) count->Show(false);
}

void FocusEditBox(CEditBox* box) {
    ClearInputFocus();
    SetInputFocus(box, 0);
    box->m_focused = 1;
}

void UnfocusEditBox(CEditBox* box) {
    if (!box) return;
    // The keyboard focus is dropped only if this box holds it, so unfocusing one box does not take
    // the keyboard from another.
    if (g_focusedInput == box) ClearInputFocus();
    box->m_focused = 0;
}

int EditBoxAt(CEditBox* const* boxes, int count, int x, int y) {
    for (int k = 0; k < count; ++k) {
        const CEditBox* b = boxes[k];
        // Right and bottom edges are outside: a box at x 28, 133 wide, covers 28 to 160. Empty
        // entries are skipped, and the lowest index wins where boxes overlap.
        if (b && x >= b->m_x && x < b->m_x + b->m_width && y >= b->m_y && y < b->m_y + b->m_height) return k;
    }
    return -1;
}

void DrawTradePicture(WCanvas& canvas, CPicture& picture, int x, int y) {
    if (!picture.m_data) return;
    picture.m_sprite.SetUserData(255);
    canvas.SetPos(x, y).Draw(picture.m_sprite, kDrawOpaque);
}

namespace {
// The cursor over an item of a window, entering it, and its leaving animation.
constexpr int kModeOverItem = 31, kModeEnterItem = 43, kModeLeaveItem = 44;
}  // namespace

void EnterItemCursor() {
    CMouseCursor* cursor = item_links::Cursor();
    if (!cursor) return;
    const int mode = cursor->m_mode;
    // Setting the entering mode again would restart it, so repeated calls over the same item
    // change nothing.
    if (CMouseCursor::IsStickyMode(mode) || mode == kModeOverItem || mode == kModeEnterItem) return;
    cursor->SetMode(kModeEnterItem, nullptr);
}

void LeaveItemCursor() {
    CMouseCursor* cursor = item_links::Cursor();
    if (cursor && (cursor->m_mode == kModeOverItem || cursor->m_mode == kModeEnterItem))
        cursor->SetMode(kModeLeaveItem, nullptr);
}

CHoverBox* TakeHoverBox(CWidget* window, long packedPoint) {
    CHoverBox* box = item_links::HoverBox();
    if (!box) return nullptr;
    box->ResetAt(window, static_cast<int>(packedPoint));
    box->m_owner = window;
    return box;
}
