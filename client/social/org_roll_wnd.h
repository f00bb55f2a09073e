#pragma once
// The two organisation roll windows an organisation NPC opens with record 149:
//   - the organisation info window (sub-type 53), from which the player asks to join one of the
//     listed organisations: its own rows with a selection bar, one row per organisation name,
//     sorted by a column in either direction;
//   - the organisation list window (sub-type 54), from which the player travels to one: a list
//     box of at most 100 rows, sorted by a column from the highest value down.
// Both share the data pack, the background, the record's layout and the buttons (Action, Close
// and three sort buttons); `COrgRollWnd` holds what they share.
#include <cstdint>
#include <vector>

#include "client/ui/game_window.h"
#include "platform/engine/bitmap.h"

class CHoverBox;
class CListBox;
class CRecordReader;
class CScrollBar;
class CTextTarget;

class COrgRollWnd : public CGameWindow {
public:
    static constexpr int kNameBytes = 20;
    static constexpr int kFieldBytes = 12;  // of the name and the second text in the record
    // The sortable columns, in the order of their buttons.
    enum Column { kSortB = 0, kSortA = 1, kSortWeeks = 2, kSortColumns = 3 };

    struct Entry {
        int32_t valueA = 0;
        uint8_t kept = 0;
        int16_t valueB = 0;
        int16_t keptShort = 0;
        int16_t weeks = 0;
        char name[kNameBytes] = {};
        char text[kNameBytes] = {};
    };

    ~COrgRollWnd() override;

    // Record 149 sub-type 53 or 54 from the sub-type byte: kind 1 empties the list and opens the
    // window for the NPC; kind 2 adds an organisation. Other kinds are ignored.
    void OnOrgMessage(const CRecordReader& data);
    // The Action button: join or travel with the selected organisation, then close.
    virtual void Act() = 0;
    virtual void SortBy(int column) = 0;
    // The scroll bar moved to `position`.
    virtual void Scrolled(int position) = 0;

    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnHover(int, int) override { return 1; }

    // The hover box's row of both windows: the box's own text in the column layout.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    int32_t m_npcId = 0;
    CScrollBar* m_bar = nullptr;
    CImageButton* m_actionButton = nullptr;

protected:
    // Loads the pack and the art; `list` picks the list window's Action button.
    COrgRollWnd(bool list, int homeX, int homeY);
    // Empties the list (the NPC id with it).
    virtual void Empty() = 0;
    virtual void AddEntry(const Entry& entry) = 0;
    // The window's own part of a left click after the buttons and the scroll bar.
    virtual bool ClickList(WPARAM wParam, LPARAM lParam) = 0;
    virtual void ReleaseList(WPARAM, LPARAM) {}
    void ResetRoll();
    // The title and the two column heads.
    void DrawHeads(int titleLine, int headX1, int headX2);
};

class CLookOrgWnd : public COrgRollWnd {
public:
    static constexpr int kVisibleRows = 13;
    static constexpr int kRowHeight = 16;

    CLookOrgWnd(void* instance, int x, int y, int width, int height);

    int Reset(int value) override;
    void Act() override;
    // Ascending on the first click of a column, then alternating.
    void SortBy(int column) override;
    void Scrolled(int position) override;

    std::vector<Entry> m_entries;
    int32_t m_selected = -1;
    int32_t m_topRow = 0;
    uint8_t m_descending[kSortColumns] = {};
    WBitmap m_selectionBar;

protected:
    void Empty() override;
    void AddEntry(const Entry& entry) override;
    bool ClickList(WPARAM wParam, LPARAM lParam) override;
    void DrawTexts(WCanvas& canvas) override;
};

class CLookOrgListWnd : public COrgRollWnd {
public:
    static constexpr int kMaxEntries = 100;
    static constexpr int kColumns = 5;

    CLookOrgListWnd(void* instance, int x, int y, int width, int height);
    ~CLookOrgListWnd() override;

    int Reset(int value) override;
    void Act() override;
    // The rows by the number their cell begins with, highest first; the entries keep their order.
    void SortBy(int column) override;
    void Scrolled(int position) override;

    std::vector<Entry> m_entries;
    CListBox* m_list = nullptr;

protected:
    void Empty() override;
    void AddEntry(const Entry& entry) override;
    bool ClickList(WPARAM wParam, LPARAM lParam) override;
    void ReleaseList(WPARAM wParam, LPARAM lParam) override;
    void DrawTexts(WCanvas& canvas) override;
};
