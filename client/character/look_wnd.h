#pragma once
// The look window: another player as the server describes him. A figure dressed in his
// appearance (turnable with two arrows), his title, a line with his level, an optional third
// line, and his twelve equipment items in cells around the figure, each with its icon, its
// count and, under the mouse, its description with the item's big picture. Everything it shows
// arrives in record 86 (short or long form); it sends nothing.
//
// The word reader and the full look below are shared with the steal window, which receives the
// same texts and the same look.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "client/character/figure_wnd.h"
#include "client/net/record_reader.h"

class CCharacter;
class CHoverBox;
class CTextTarget;

// One field of a word list: where a word goes and the size of its buffer.
struct WordField {
    char* text;
    size_t size;
};
// Reads words of `text` into the fields in order, as a scanner with field widths does: blanks
// and line ends separate words; a word longer than its buffer (size − 1 bytes) is cut there and
// its rest is read as the next word. Fields without a word are left empty.
void ReadWordFields(std::string_view text, std::initializer_list<WordField> fields);
// Cuts a text at its first '(' (a name followed by its bracketed extra).
void CutAtBracket(char* text);
// The full look of a player (sub-type −2 of the look and steal records), the payload's
// sub-type byte at 0: body, hair, look parts 1 to 7, weapon and level and nine part colours;
// a headwear part 3 (1001, 1002, 2001, 2002) stands for a hair style instead.
void DressFromFullLook(CCharacter& figure, const CRecordReader& payload);
// Frame clock, action 1 and the animation sets reloaded: after the looks changed.
void ApplyFigureLook(CCharacter& figure);
// The figure before any look arrives: a placeholder body in preview mode `mode`.
void DressPlaceholder(CCharacter& figure, int mode, int direction);
// An item in a window's cell at (x, y): its count in white over black when above 1, then its
// bag picture centred at (x + 16, iconY).
void DrawCellItem(WCanvas& canvas, int32_t itemId, int32_t count, int x, int y, int iconY);

class CLookWnd : public CFigureWnd {
public:
    static constexpr int kCells = 12;
    static constexpr int kCellSize = 40;
    static constexpr int kNameSize = 32;
    static constexpr int kRecordNameSize = 20;
    static constexpr int kDescriptionSize = 500;
    static constexpr int kTextSize = 200;
    // Where each cell sits and which equipment slot it shows.
    static constexpr int kCellX[kCells] = {20, 20, 20, 58, 98, 138, 218, 218, 218, 178, 20, 218};
    static constexpr int kCellY[kCells] = {93, 132, 171, 209, 209, 209, 93, 132, 171, 209, 209, 209};
    static constexpr int kCellSlot[kCells] = {0, 3, 2, 6, 8, 9, 1, 4, 5, 7, 10, 11};
    // The third line is cut past this many bytes.
    static constexpr int kThirdLineShown = 10;

    struct Slot {
        char name[kNameSize] = {};  // empty: no item
        uint8_t flag = 0;           // kept from the record, not shown
        char description[kDescriptionSize] = {};
        int32_t itemId = 0;
        int32_t count = 0;
    };

    CLookWnd(void* instance, int x, int y, int width, int height);

    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;

    // Record 86's payload: byte 0 the sub-type (0 a new player, 'e'..'p' an item, −6 the texts,
    // −1 and −2 the looks).
    void OnServerData(const CRecordReader& payload);
    // The third line as drawn: whole up to 10 bytes, else its first 10 and an ellipsis.
    static void ShortThirdLine(const char* text, char* out, size_t size);
    // The hover box's row of this window: the slot's item with its big picture.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    CImageButton* m_closeButton = nullptr;
    CImageButton* m_leftButton = nullptr;
    CImageButton* m_rightButton = nullptr;
    Slot m_slots[kCells];
    uint8_t m_level = 0;
    char m_levelText[16] = {};
    char m_title[28] = {};
    char m_thirdLine[16] = {};
    // The words of sub-record 0 and the look texts: kept, not shown.
    char m_words[5][kTextSize] = {};
    char m_lookText[kTextSize] = {};

private:
    int CellAt(int dx, int dy) const;
};
