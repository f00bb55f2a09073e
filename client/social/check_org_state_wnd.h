#pragma once
// The organisation check-state window: a list of up to 200 organisations with their state,
// two figures and their age in weeks, four sorts and Join, which asks the NPC to take the player
// into the selected one ("talk <id># join"). Entries arrive one per record ("a" + fields); an id
// sent again is updated in place.
#include <cstdint>

#include "client/ui/game_window.h"
#include "platform/engine/bitmap.h"

class CRecordReader;
class CScrollBar;

class CCheckOrgStateWnd : public CGameWindow {
public:
    static constexpr int kEntries = 200;
    static constexpr int kVisibleRows = 12;
    static constexpr int kRowHeight = 18, kRowsTop = 75;
    static constexpr int32_t kSecondsPerWeek = 604800;

    struct Entry {
        int32_t id;
        int32_t valueA;
        int32_t weeks;
        int16_t valueB;
        char state[5];   // 4 bytes and a NUL
        char name[13];   // 12 bytes and a NUL
        char text[13];
    };
    enum SortKind : int { kSortB, kSortState, kSortA, kSortWeeks };

    CCheckOrgStateWnd(void* instance, int x, int y, int width, int height);
    ~CCheckOrgStateWnd() override;

    // One entry: byte 0 "a", id, value A, value B, age in seconds, state, name, text.
    void OnData(const CRecordReader& data);
    // Descending bubble sort over the listed entries, with the kind's tie-break.
    void Sort(int kind);
    // The number of entries before the first id of 0.
    int ListedCount() const;
    void Join();

    int Reset(int value) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int virtualKey, LPARAM lParam) override;

    Entry* m_entries = nullptr;   // kEntries, allocated once
    int32_t m_count = 0;
    int32_t m_selected = -1;
    int32_t m_topRow = 0;
    CScrollBar* m_bar = nullptr;
    WBitmap m_selectionBar;

protected:
    void DrawTexts(WCanvas& canvas) override;
    void OnShow(bool open) override;
};
