#pragma once
// What apprentices have contributed to their master (record 169 sub-types 14 to 17):
//   - the summary (`CContributeWnd`): the hero's own time and bonus value, and a button that asks
//     for the table;
//   - the table (`CContributeListWnd`): up to ten apprentices with their bonus value and time.
// Both stand at the right edge of the game area.
#include <cstdint>

#include "client/social/master_sys_wnds.h"

class CRecordReader;

// The contribution family's common ground: opening without a sound, no cursor-mode cancel on
// mouse moves, and the place at the right edge.
class CContributeWindow : public CMasterSysWindow {
public:
    void Show(bool open) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }
    int Reset(int value) override;

protected:
    CContributeWindow(const char* pack, const char* back);
};

class CContributeWnd : public CContributeWindow {
public:
    CContributeWnd(void* instance, int x, int y, int width, int height);
    // Sub-type 15: the time and the bonus value.
    void OnData(const CRecordReader& data);
    int Reset(int value) override;

    int32_t m_time = 0;
    int32_t m_bonusValue = 0;

protected:
    void DrawTexts(WCanvas& canvas) override;
};

class CContributeListWnd : public CContributeWindow {
public:
    static constexpr int kRows = 10;
    static constexpr int kNameBytes = 20;
    struct Row {
        int32_t id = 0;   // 0: a free row
        int32_t bonusValue = 0;
        int32_t time = 0;
        char name[kNameBytes + 1] = {};   // the record's 20 bytes and a NUL of our own
    };

    CContributeListWnd(void* instance, int x, int y, int width, int height);
    // Sub-type 17: the row goes into the first free row; with all ten taken it is dropped.
    void AddRow(const CRecordReader& data);
    // Every row free again.
    void ClearRows();
    int Reset(int value) override;
    // The time column's text: hours and minutes, minutes alone under an hour, else "0".
    static void TimeText(char* out, size_t size, int seconds);

    Row m_rows[kRows];

protected:
    void DrawTexts(WCanvas& canvas) override;
};
