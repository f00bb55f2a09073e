#pragma once
// The sect hall: a ranking board with five tabs (the strongest player, the richest player, each
// sect's head disciple, the most meritorious player, the most successful teacher), each with its
// list of entries and a two-line caption naming the title the first place earns.
//
// No control of the client opens it and no record reaches its handler yet: the game screen's
// slot stays empty.
#include <cstdint>
#include <vector>

#include "client/net/record_reader.h"
#include "client/ui/game_window.h"

class CToffHallWnd : public CGameWindow {
public:
    static constexpr int kTabs = 5;
    static constexpr int kRows = 10;
    static constexpr int kSects = 8;
    static constexpr int kNameSize = 20;
    static constexpr int kNameChars = 12;
    static constexpr int kSectNameLine = 789;
    // Entries a list keeps; past this many the oldest goes.
    static constexpr int kMaxEntries = 300;

    struct Entry {
        int32_t number = 0;
        int32_t first = 0;
        int32_t second = 0;
        int32_t third = 0;
        char name[kNameSize] = {};
        char sect[kNameSize] = {};
    };

    CToffHallWnd(void* instance, int x, int y, int width, int height);

    int Reset(int value) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM, LPARAM) override { return 1; }
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }
    void Draw(WCanvas& canvas) override;

    // The ranking data: payload byte 0 is the sub-type (0 open, 1..5 an entry of a list).
    void OnMessage(const CRecordReader& payload);
    // Only tabs 0..4; false otherwise.
    bool SetTab(int tab);
    // The sect name of an index (entry 0 for an index outside 0..7), in the game's code page.
    static const char* SectName(int index);
    // A tab's two-line caption in the game's code page (empty outside 0..4).
    static const char* Caption(int tab);

    CPicture m_backs[kTabs];
    int32_t m_tab = 0;
    int32_t m_rowY[kRows] = {};
    std::vector<Entry> m_lists[kTabs];

protected:
    void OnShow(bool open) override;

private:
    void Append(int list, int number, int sect, const CRecordReader& p, size_t nameAt, Entry entry);
};
