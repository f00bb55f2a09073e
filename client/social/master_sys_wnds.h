#pragma once
// The master system's windows that show what the server sends (record 169 sub-types 0 to 8):
//   - the master list (`CMasterSysWnd`): masters to ask for, by stars, offline ones last;
//   - the apprentice-candidate list (`CMasterSysRookieWnd`): players who want a master, by level;
//   - the candidate information window (`CMasterSysInfoWnd`);
//   - the sign-up window (`CMasterSysSignWnd`): a title and a text to offer oneself as a master;
//   - the promotion window (`CMasterSysPromoteWnd`): the master's stars against the next rank.
// The two lists share their rows, selection, scroll bar and opening (`CMasterSysListWnd`). The
// lists fill while closed and are ordered when the opening record arrives; closing empties them.
#include <cstdint>
#include <vector>

#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CEditBox;
class CMultiLineEdit;
class CRecordReader;
class CScrollBar;

namespace master_sys {
// The class name of a class byte (a byte of 6 or more counts as 0) and the text of a type byte
// (1 or 2; any other byte has none).
const char* ClassName(int classByte);
const char* TypeText(int typeByte);
}  // namespace master_sys

// What the whole family does alike beyond the common window: a right click outside the buttons
// closes the window and leaves nothing to redraw.
class CMasterSysWindow : public CGameWindow {
public:
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
};

class CMasterSysListWnd : public CMasterSysWindow {
public:
    static constexpr int kVisibleRows = 14;
    static constexpr int kRowHeight = 16;
    static constexpr int kListLeft = 17, kListTop = 76, kListRight = 407, kListBottom = 295;

    struct Entry {
        int32_t id = 0;
        uint8_t online = 0;
        int32_t key = 0;    // stars (master list) or level (candidates): the opening order
        int32_t score = 0;  // master list
        uint8_t type = 0;   // candidates
        char name[20] = {};
        char text[30] = {};  // the master's text, or the candidate's class name
    };

    ~CMasterSysListWnd() override;

    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int Reset(int value) override;

    // The selected entry with a positive id, or null.
    const Entry* Selected() const;
    // Orders the entries by key (highest first, equal ones keep their order), puts the offline
    // ones last and opens the window with no selection at the top.
    void OpenSorted();
    // Adds an entry at `index` and keeps the scroll range: count - 14 above 14 entries.
    void InsertEntry(size_t index, const Entry& entry);
    // The scroll bar moved.
    void Scrolled(int position);

    std::vector<Entry> m_entries;
    int32_t m_selected = -1;
    int32_t m_topRow = 0;
    CScrollBar* m_bar = nullptr;
    CPicture m_highlight;

protected:
    CMasterSysListWnd(const char* back);
    void OnShow(bool open) override;
    // The highlight under the selected row, when it is in view.
    void DrawHighlight(WCanvas& canvas);
};

class CMasterSysWnd : public CMasterSysListWnd {
public:
    CMasterSysWnd(void* instance, int x, int y, int width, int height);
    // Sub-type 0 (flag 0 closes, any other opens) and 1 (an entry, by score).
    void OnData(const CRecordReader& data);
    CPicture m_star;

protected:
    void DrawTexts(WCanvas& canvas) override;
};

class CMasterSysRookieWnd : public CMasterSysListWnd {
public:
    CMasterSysRookieWnd(void* instance, int x, int y, int width, int height);
    // Sub-type 2 (flag 0 closes, any other opens) and 3 (an entry, appended).
    void OnData(const CRecordReader& data);

protected:
    void DrawTexts(WCanvas& canvas) override;
};

class CMasterSysInfoWnd : public CMasterSysWindow {
public:
    CMasterSysInfoWnd(void* instance, int x, int y, int width, int height);
    // Sub-type 4 shows (flag not 0) or closes; 5 stores the candidate.
    void OnData(const CRecordReader& data);

    int32_t m_id = 0;
    int32_t m_level = 0;
    int32_t m_type = 0;
    int32_t m_stars = 0;
    char m_class[16] = {};
    char m_name[20] = {};
    char m_firstText[100] = {};
    char m_secondText[300] = {};
    CPicture m_star;

protected:
    void DrawTexts(WCanvas& canvas) override;
};

class CMasterSysSignWnd : public CMasterSysWindow {
public:
    static constexpr int kMaxTitle = 30;
    static constexpr int kMaxText = 299;

    CMasterSysSignWnd(void* instance, int x, int y, int width, int height);
    ~CMasterSysSignWnd() override;
    // Sub-type 6 shows (flag not 0) or closes.
    void OnData(const CRecordReader& data);
    // The Send button: checks the title and the text, then "teacher sign <title>||<text>".
    void Send();
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Reset(int value) override;

    CEditBox* m_titleBox = nullptr;
    CMultiLineEdit* m_textEdit = nullptr;

protected:
    void OnShow(bool open) override;
    void DrawTexts(WCanvas& canvas) override;
};

class CMasterSysPromoteWnd : public CMasterSysWindow {
public:
    static constexpr int kTopStars = 7;

    CMasterSysPromoteWnd(void* instance, int x, int y, int width, int height);
    // Opens the window, then sub-type 7 shows or closes it by the flag and 8 stores the ranks.
    void OnData(const CRecordReader& data);
    // The promote button: at 7 stars only a notice; below, "teacher upgrade" and the window
    // closes.
    void Promote();
    int Reset(int value) override;

    int32_t m_id = 0;
    int32_t m_stars = 1;
    int32_t m_nextStars = 2;
    int32_t m_level = 0;
    int32_t m_value = 0;
    int32_t m_percent = 0;
    int32_t m_rate = 0;
    int32_t m_nextPercent = 0;
    int32_t m_nextRate = 0;
    CPicture m_star;

protected:
    void DrawTexts(WCanvas& canvas) override;

private:
    void DrawRank(WCanvas& canvas, int x, int stars, int percent, int rate, bool next);
};
