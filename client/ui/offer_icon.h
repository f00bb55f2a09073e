#pragma once
// The item icon of the team's offer windows (the loot and the dice windows): its picture, and its
// description, which the server sends on request ("desc ? <item>#") and the hover box shows while
// the mouse rests on the icon.
#include <cstddef>
#include <cstdint>

#include "client/ui/widget.h"

class CGameWindow;
class CHoverBox;
class CPicture;
class CTextTarget;
class CWidget;

// Frees the icon and loads "item/bag/%06d.tcb" of the template, or the unknown item's picture
// "item/bag/01.tcb" when that is missing.
void LoadOfferIcon(CPicture& icon, int32_t templateId);
// A mouse move at (x, y) of `window` off its buttons: the hover box stops describing; over the
// icon (x 9..42, y 7..42) it describes entry 1, anchored under the icon, and the description is
// asked for when missing (at most once in ten seconds while it does not arrive).
void HoverOfferIcon(CHoverBox* box, const CWidget& window, int x, int y, char* desc, size_t size, int32_t itemId);
// An offer window's mouse move: over one of its buttons, the button's hover; else the cursor's
// action mode is cancelled unless kept and the icon is hovered as above. Always handled.
int OfferWindowMouseMove(CGameWindow& window, CHoverBox* box, WPARAM wParam, LPARAM lParam, char* desc, size_t size,
                         int32_t itemId);
// The hover box's row of an offer window: while `window` owns the box on its icon and the
// description has arrived, the description in the centred box. False when the row does not apply.
bool DrawOfferDescription(CHoverBox& box, CTextTarget& target, const CWidget* window, const char* desc);
