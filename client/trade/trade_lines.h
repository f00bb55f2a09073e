#pragma once
// What the trade windows share: sending their command lines, reading the counts and amounts
// typed into their boxes, taking the bag item the cursor carries, keeping the bag beside them,
// and showing a pet that the person window keeps for another owner.
#include <cstdint>

class CEditBox;
class CHoverBox;
class CPicture;
class CWidget;
class WCanvas;

// Formats a command line (the format carries its CR LF) and sends it; a line that does not fit
// 255 bytes is not sent at all rather than cut.
void SendTradeLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The box's text as a decimal number; false when it holds none.
bool ParseTypedCount(const char* text, int32_t* count);
// The same, 0 when the text holds no number.
int32_t TypedCountOrZero(const char* text);

// Shows the quality window and the card of pet `index` of a bank of the person window's pet
// records (records first..first + 9) holding `count` pets. Nothing without a person window, for
// an index outside the bank's pets or for a free record; the card shows only while the quality
// window is open. True when shown.
bool ShowKeptPetQuality(int firstRecord, int index, int count);

// The bag item the cursor carries (cursor mode 16), as a trade window copies it into a slot.
struct CarriedBagItem {
    int slot = -1;
    int32_t id = 0;
    int kind = 0;
    int32_t templateId = 0;
    int count = 0;
    const char* description = "";
};
// False when the cursor carries no bag item or the carried slot is empty. The carry goes on
// (it ends with `EndCarry` of the item carry).
bool FindCarriedBagItem(CarriedBagItem* item);
// The shared count window asks how many of a stack of `count`, starting at 1.
void AskStackCount(int count, void (*onResult)(int count));
// The shared count window closes unanswered when it is open asking for `onResult`.
void CloseCountAskedFor(void (*onResult)(int count));
// An open bag window stands beside an opening trade window: x = 760 - its width.
void MoveBagAside();
// The bag window and the count window close (when they exist).
void CloseBagAndCountWindows();
// A box takes the keyboard; a box that has it gives it up.
void FocusEditBox(CEditBox* box);
void UnfocusEditBox(CEditBox* box);
// The index of the box under a window-relative point, or -1.
int EditBoxAt(CEditBox* const* boxes, int count, int x, int y);
// A picture at a screen point; nothing for an empty one.
void DrawTradePicture(WCanvas& canvas, CPicture& picture, int x, int y);
// The cursor turns to its over-an-item look unless it carries or targets something, and back
// (its leaving animation) when the mouse leaves the item.
void EnterItemCursor();
void LeaveItemCursor();
// The hover box follows the mouse from the packed point and belongs to `window`, with no entry
// and no text yet; null without a hover box.
CHoverBox* TakeHoverBox(CWidget* window, long packedPoint);
