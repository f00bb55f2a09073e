#pragma once
// The learn window: a teacher's offer of skill groups to learn or raise. Record 115 opens it and
// fills up to 40 rows (group, the player's level, the teacher's highest level); the window
// shows the selected group's description, what the next level costs and the group's skills (a
// copy kept from record 80), and its Learn button sends "learn %x# !! %d".
#include <cstdint>
#include <string>

#include "client/items/skill_wnd.h"

class CEditBox;
class CRecordReader;
class CScrollBar;

class CLearnWnd : public CGameWindow {
public:
    static constexpr int kRows = 40;
    static constexpr int kSkills = 14;
    static constexpr int kVisibleRows = 7;
    static constexpr int kRowHeight = 20;
    static constexpr int kListX = 28, kListRight = 186, kListY = 80, kListBottom = 219;
    // The number field (its text kept; never drawn, never focused).
    static constexpr int kFieldX = 105, kFieldY = 325, kFieldW = 80, kFieldH = 18;
    static constexpr int kTopLevel = 150;

    struct Row {
        int32_t id = 0;           // group id; 0 = free
        int32_t level = 0;        // the player's level in the group
        int32_t maxLevel = 0;     // the highest level this teacher gives
        char name[200] = {};
        char desc[500] = {};      // "desc skill" answer (record 53)
        char desc2[500] = {};     // the second description (record 54)
    };

    CLearnWnd(void* instance, int x, int y, int width, int height);
    ~CLearnWnd() override;

    int Reset(int value) override;
    void Show(bool open) override;
    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Asks the description of the skill under the mouse.
    int OnHover(int x, int y) override;

    // Record 115 from byte 6 (teacher id, number): opens the window.
    void Open(const CRecordReader& data);
    // Record 115 from byte 2 (group id, levels, name): a row.
    void SetEntry(const CRecordReader& data);
    // Record 80, whole: the rows' copy of their skills.
    void OnSkillData(const CRecordReader& record);
    // The skill window's group records: the row of that group takes the level.
    void SetRowLevel(int32_t groupId, int level);

    // The selected row's skill in grid cell c, or null.
    SkillEntry* SkillInCell(int cell);
    Row* SelectedRow();
    // Whether Learn may be pressed now: a selected row below the top level whose costs the hero
    // can pay. Draw keeps the button's look in step.
    bool CanLearn();
    // The cost lines of the selected row: red (ESC R) when the hero cannot pay.
    std::string CostLines();
    static void OnClose();
    static void OnLearn();
    // The single learn line ("learn %x# ! %d"): the same check and arguments as the learn
    // button's; no control of the window sends it.
    static void LearnOnce();
    static void OnInert();

    Row m_rows[kRows];
    SkillEntry m_skills[kRows][kSkills];
    int32_t m_teacherId = 0;
    uint8_t m_active = 0;
    int32_t m_selected = -1;
    int32_t m_number2 = 0;
    CEditBox* m_numberField = nullptr;
    CScrollBar* m_scrollBar = nullptr;
    CAnimation m_proficiencyBar;
    CPicture m_rowBack;
    WBitmap m_highlight;
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_learnButton = nullptr;
    CImageButton* m_inertButton = nullptr;   // hit-tested, never drawn; its click does nothing

private:
    void DrawTexts(WCanvas& canvas) override;
    int Scroll() const;
    void UpdateScrollRange();
};
