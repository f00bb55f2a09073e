/*
 * Loads the item picture of an offer window and links the mouse over it to the shared hover box. A
 * move over the icon sets the box's index to 1 and requests the description into the caller's
 * buffer; the draw step later shows that buffer if the box belongs to the window and the text has
 * arrived. The index is the state that joins the two steps.
 */
#include "client/ui/offer_icon.h"

#include <cstdio>

#include "client/ui/game_window.h"
#include "client/ui/hover_box.h"
#include "client/ui/picture.h"
#include "client/ui/widget.h"

namespace {

constexpr const char* kUnknownItemIcon = "item/bag/01.tcb";
constexpr int kIconLeft = 9, kIconRight = 42, kIconTop = 7, kIconBottom = 42;
// The hover box's anchor under the icon.
constexpr int kAnchorX = 27, kAnchorY = 35;

}  // namespace

void LoadOfferIcon(CPicture& icon, int32_t templateId) {
    icon.Free();
    char path[32];
    // Padded to six digits: template 1234 gives "item/bag/001234.tcb". The longest 32-bit number
    // still fits the 32 bytes.
    std::snprintf(path, sizeof path, "item/bag/%06d.tcb", static_cast<int>(templateId));
    if (icon.LoadTcb(path) != 0 || !icon.m_data) icon.LoadTcb(kUnknownItemIcon);
}

void HoverOfferIcon(CHoverBox* box, const CWidget& window, int x, int y, char* desc, size_t size, int32_t itemId) {
    // Cleared before the range test, so a move off the icon ends the description.
    if (box) box->m_index = 0;
    if (x < kIconLeft || x > kIconRight || y < kIconTop || y > kIconBottom) return;
    if (box) {
        box->SetAnchor(window.m_y + kAnchorY, window.m_y + kIconTop, window.m_x + kAnchorX, 1);
        box->m_index = 1;
    }
    char command[32];
    // The item id goes out in hexadecimal: 255 is sent as "ff".
    std::snprintf(command, sizeof command, "desc ? %x#\r\n", static_cast<unsigned>(itemId));
    RequestDescription(desc, size, command);
}

int OfferWindowMouseMove(CGameWindow& window, CHoverBox* box, WPARAM wParam, LPARAM lParam, char* desc, size_t size,
                         int32_t itemId) {
    const int x = window.LocalX(lParam), y = window.LocalY(lParam);
    if (CImageButton* b = window.ButtonAt(x, y)) {
        CGameWindow::HoverButton(b, window.m_x, window.m_y, wParam, lParam);
        return 1;
    }
    CGameWindow::CancelCursorModeUnlessKept();
    HoverOfferIcon(box, window, x, y, desc, size, itemId);
    return 1;
}

bool DrawOfferDescription(CHoverBox& box, CTextTarget& target, const CWidget* window, const char* desc) {
    if (!window || box.m_owner != window || box.m_index < 1) return false;
    // Until the description arrives the row passes, and the box's own text decides.
    if (DescriptionStateOf(desc) != DescriptionState::Known) return false;
    box.DrawCentredBox(target, desc);
    return true;
}
