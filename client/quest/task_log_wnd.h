#pragma once
// The task log: a table of the player's current tasks, one row each, six columns (two names,
// the level, the place, a further text and the progress), coloured by the task's kind. The
// server sends one record per task; a task whose id is listed already is replaced in place.
// Headers sort the table, pages hold 13 rows, and a place with a map position is a link that
// walks there. The tasks outlive closing and map changes; only the server empties the list.
#include <cstdint>
#include <vector>

#include "client/ui/game_window.h"

class CRecordReader;
class CScrollBar;

struct TaskRecord {
    static constexpr int kNameSize = 20, kInfoSize = 28;
    int8_t kind = 0;             // 1..4: row colour and sort key
    int32_t id = 0;
    int8_t level = 0;
    int32_t progressDone = 0;
    int32_t progressTotal = 0;   // -1: no count
    char name1[kNameSize] = {};
    char name2[kNameSize] = {};
    char place[kNameSize] = {};
    char info[kInfoSize] = {};
    int32_t mapId = 0;           // 0: no walk link
    int32_t x = 0;
    int32_t y = 0;
};

// Reads a task from record 169 sub-type 26 (the view from the record's byte 3). False when the
// text holds neither 4 nor 7 words, or a word longer than its field.
bool ParseTaskRecord(const CRecordReader& payload, TaskRecord* task);

class CTaskLogWnd : public CGameWindow {
public:
    static constexpr int kPageRows = 13;
    static constexpr int kRowsY = 83, kRowHeight = 16;
    static constexpr int kHeaderTop = 62, kHeaderBottom = 80;
    static constexpr int kCursorOverLink = 43;
    static constexpr int kValueClear = 0, kValueShow = 9;
    // Sort keys: the column a header sorts.
    enum SortColumn { kSortName1 = 1, kSortName2 = 2, kSortLevel = 3, kSortPlace = 4, kSortKind = 6 };

    CTaskLogWnd(void* instance, int x, int y, int width, int height);
    ~CTaskLogWnd() override;

    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnHover(int, int) override { return 1; }
    int Reset(int value) override;

    // Record 169 sub-type 26 from its byte 3.
    void OnMessage(const CRecordReader& payload);
    // Stable sort by a header's column (the level header alternates its direction).
    void Sort(int column);
    // The scroll bar moved to `position`.
    void OnScroll(int position);
    // The header column (1..6) at a window-relative point, 0 for none.
    static int HeaderAt(int x, int y);

    std::vector<TaskRecord> m_tasks;
    CImageButton* m_closeButton = nullptr;
    CScrollBar* m_scrollBar = nullptr;
    int32_t m_hoverColumn = 0;
    int32_t m_topRow = 0;
    uint8_t m_levelDescending = 0;

    static CTaskLogWnd* s_window;

private:
    void OnShow(bool open) override;
    // The listed task whose place link lies under the window-relative point, or null.
    const TaskRecord* LinkAt(int x, int y) const;
    static void OnCloseClick();
};
