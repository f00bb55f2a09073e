#pragma once
// The skill window: the player's skill book and, beyond the window itself, the client's store of
// everything known about the player's skills. Three pages: fighting skills in groups (keyed by
// id / 100 * 100), the assistant professions in groups (keyed by id / 10 * 10) and the life
// skills in rows. It also keeps the 40 hot-key page entries and their operations: the keyboard
// assignment of the skill under the mouse, swapping entries, following bag items as they move.
//
// The game screen calls UpdateCooldowns once a frame; the hot-key bar, the learn window, the
// offer bar and the dispatcher read and fill the tables. Every table is a fixed array searched
// linearly, as the server's records name skills by id.
#include <cstdint>

#include "client/actor/hot_key_page.h"
#include "client/ui/animation.h"
#include "client/ui/game_window.h"
#include "platform/engine/bitmap.h"

class CHoverBox;
class CRecordReader;
class CScrollBar;
class CTextTarget;

// One skill, as all three pages keep it (608 bytes).
struct SkillEntry {
    int32_t id = 0;              // 0 = free entry
    int32_t icon = 0;            // icon number in the registry, 0 none
    char name[20] = {};
    int32_t targetKind = 0;      // how the skill is aimed; 255 in record 80 restarts the cooldown
    int32_t hotKeyLink = 0;      // number of the hot-key entry that names it, 0 none
    char desc[500] = {};         // "desc pf" answer, or its "X%d" request stamp
    int32_t baseDelay = 0;       // seconds: the last phase of a cooldown
    int32_t cooldownLength = 0;  // milliseconds; 0 ready
    uint32_t cooldownDeadline = 0;   // clock value when it ends; 0 not started
    // Record 100: the MP cost (16-bit), the ring cost, the range in cells, the local attack's hit
    // kind and third parameter, and the delay in tenths of a second.
    int32_t values[6] = {};
    int32_t reserved = 0;        // the auto-pilot's ready time; record 100 clears it
    char secondName[32] = {};    // the required item's name (record 100)
};
static_assert(sizeof(SkillEntry) == 608, "a skill keeps the record's layout");

struct SkillGroup {
    static constexpr int kSkills = 14;
    int32_t id = 0;              // 0 = free
    int16_t level = 0;
    int32_t value = 0;
    char name[200] = {};
    char desc[200] = {};         // "desc skl" answer, or its request stamp
    SkillEntry skills[kSkills];
    int32_t flag = 0;            // assistant page: clicking the group opens the compound window
};

struct LifeRow {
    static constexpr int kSkills = 14;
    char name[200] = {};
    char desc[200] = {};
    int32_t ids[kSkills] = {};
};

// Record 80 (whole) applied to a group's skills, as the skill and learn windows both keep them:
// the entry with the id is updated (target kind 255 restarts its cooldown), else the first free
// one takes it. `assistant`: an update without cooldown seconds keeps a running cooldown. The
// index used (-1 none) and whether the cooldown restarted come back.
void ApplySkillRecord(SkillEntry* skills, int count, const CRecordReader& record, bool assistant, int* stored,
                      bool* restarted);

// How full a proficiency bar is: (level + 1) * 100 / highest, kept within 1..100 (0 without a
// highest level).
int ProficiencyPercent(int level, int highest);
// Draws the proficiency bar (frame 0 of the strip) filled to the percentage at (x, y): the part
// past the fill is covered in black, in front of the bar.
void DrawProficiencyBar(WCanvas& canvas, CAnimation& strip, int x, int y, int percent);

class CSkillWnd : public CGameWindow {
public:
    static constexpr int kGroups = 64;
    static constexpr int kSkillsPerGroup = SkillGroup::kSkills;
    static constexpr int kLifeRows = 64;
    static constexpr int kLifeEntries = 64;
    static constexpr int kHotKeys = kHotKeyPageEntries;
    static constexpr int kVisibleRows = 8;
    static constexpr int kRowHeight = 17;
    static constexpr int kListX = 28, kListRight = 208, kListY = 80;
    static constexpr int kListBarX = 218;   // the list's scroll bar, right of its rows
    // The skill grid: two rows of six 38-pixel cells, of which the 33 x 33 icon part counts.
    static constexpr int kGridX = 24, kGridY = 388, kGridRight = 252, kGridBottom = 463;
    static constexpr int kCellPitch = 38, kIconSize = 33, kGridColumns = 6;
    // Hover-box entries of the life page: 1000 + cell.
    static constexpr int kLifeHoverEntry = 1000;

    enum Page { kSkillPage = 0, kAssistantPage = 1, kLifePage = 2 };

    CSkillWnd(void* instance, int x, int y, int width, int height);
    ~CSkillWnd() override;

    // ---- widget operations ----
    int Reset(int value) override;
    void Show(bool open) override;
    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Keyboard assignment of the skill under the mouse: 0 when it acted, 1 otherwise.
    int OnKeyDown(int key, LPARAM keyData) override;
    int OnHover(int, int) override { return 0; }

    // ---- server records (offsets as the dispatcher hands them over) ----
    // Record 80, whole: a skill learnt, changed, removed (id -1) or its cooldown restarted.
    void OnSkillMessage(const CRecordReader& record);
    // Record 83 with group 0: both pages' groups forget ids, levels, values, names and scroll.
    void ClearSkills();
    // Record 83 (whole): a group added, updated or (id 0xFFFF) removed.
    void SetSkillGroup(const CRecordReader& record);
    // Record 85 (whole): the same on the assistant page.
    void SetAssistantGroup(const CRecordReader& record);
    // Record 100 from byte 2: a skill's six values and its second name.
    void SetSkill(const CRecordReader& data);
    // Record 165/5 from byte 3: one life row.
    void SetLifeSkills(const CRecordReader& data);
    // Record 169/34 from byte 2 (the sub-type): an assistant group with a byte level.
    void AddAssistantGroup(const CRecordReader& data);

    // ---- operations of other windows ----
    // The compound window's recipe groups; a level, value or flag of -1 leaves the field.
    void AddRecipeGroup(int32_t groupId, const char* name, const char* desc, int level, int value, int flag);
    void RemoveAssistantGroup(int32_t groupId);
    // The skill page's entry with the id (its group and index through the pointers), or null.
    SkillEntry* FindSkill(int32_t skillId, int* group = nullptr, int* index = nullptr);
    bool FindSkillPosition(int32_t skillId, int* group, int* index);
    // Once a frame: starts the cooldowns that wait for their start and ends the finished ones.
    void UpdateCooldowns();
    // A running cooldown of the skill keeps at most its base delay.
    void LimitCooldown(int32_t skillId);
    // Uses life entry i by its target kind ("pf2" lines, or the cursor's targeting mode).
    void UseLifeSkill(int entry);

    // ---- hot-key entries ----
    void ClearHotKey(int entry);
    // An entry picked up with Shift (cursor modes 19, 20, 22, its key in the cursor's label) is
    // carried as what it held then: after a record moved its skill (`sameContent`) the carry
    // shows the skill where it now stands; once the entry was replaced or emptied the carry ends,
    // so that its drop moves nothing the player did not pick up.
    void FollowCarriedEntry(int entry, bool sameContent);
    void SwapHotKeys(int a, int b);
    void SwapHotKeyItems(int a, int b);

    // What a running cooldown shows at `now`: the count (white, then red in the base delay's last
    // phase) and the shading frame 0..146. False when nothing is shown.
    struct CooldownShown {
        int count = 0;
        bool red = false;
        int frame = 0;
    };
    static bool CooldownDisplay(const SkillEntry& skill, uint32_t now, CooldownShown* shown);

    // The hover-box row of the skill and learn windows. True when the row applied.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    // The grid cell 0..13 under a window-relative point (icon part only), or -1. `keys` takes
    // the keyboard's right edge (251).
    static int GridCellAt(int x, int y, bool keys = false);
    static int CellX(int cell) { return kGridX + kCellPitch * (cell % kGridColumns); }
    static int CellY(int cell) { return kGridY + kCellPitch * (cell / kGridColumns); }

    SkillGroup* Groups(int page) { return page == kAssistantPage ? m_assistantGroups : m_skillGroups; }
    int ScrollOf(int page) const;
    // The selected group of the skill or assistant page, or null.
    SkillGroup* SelectedGroup(int page);
    // The life entry with the id, or null.
    SkillEntry* FindLifeEntry(int32_t id);
    // The skill in grid cell c of the shown page (life page: through the selected row, or the
    // entry of that number while there are no rows), or null.
    SkillEntry* SkillInCell(int cell, int* lifeEntry = nullptr);

    SkillGroup m_skillGroups[kGroups];
    SkillGroup m_assistantGroups[kGroups];
    // A skill's cooldown may be running (a record set one): UpdateCooldowns walks the groups.
    bool m_cooldownsRunning = false;
    int32_t m_selected[2] = {-1, -1};
    LifeRow m_lifeRows[kLifeRows];
    int32_t m_lifeRowCount = 0;
    int32_t m_lifeScroll = 0;
    int32_t m_lifeSelected = -1;
    SkillEntry m_lifeSkills[kLifeEntries];
    HotKeyPageEntry m_hotKeys[kHotKeys];

    int32_t m_page = kSkillPage;
    CPicture m_backs[3];
    CScrollBar* m_scrollBars[2] = {};
    CAnimation m_proficiencyBar;
    CPicture m_rowBack;
    WBitmap m_highlight;
    CImageButton* m_closeButton = nullptr;
    int32_t m_proficiencyCap = 140;
    int32_t m_carryPage = kSkillPage;  // the page a carried skill (mode 17) came from
    uint8_t m_tipShown = 0;

    static void OnClose();
    // Opens the help book on the shown page's topic (skills, assistant or life skills). No
    // control of the game calls it.
    void OpenHelp();

private:
    void DrawTexts(WCanvas& canvas) override;
    void DrawGroupPage(WCanvas& canvas, int page);
    void DrawLifePage(WCanvas& canvas);
    void DrawSkillIcon(WCanvas& canvas, const SkillEntry& skill, int cell);
    void SelectPage(int page);
    // Updates the page's scroll range from its first free group.
    void UpdateScrollRange(int page);
    void SetGroup(int page, const CRecordReader& record, int level, int32_t value, int nameAt);
    void RemoveGroup(int page, int32_t groupId);
    // A skill carried from `page` (cursor mode 17) stays on its skill when group row `group`
    // (cell -1) or that group's cell `cell` leaves the page; the carry of a skill that left ends.
    void FollowCarriedSkill(int page, int group, int cell);
    void StoreSkill(int page, int group, const CRecordReader& record);
    void RemoveSkill(int32_t skillId);
    bool DropCarried();
    void AssignDigit(int entry, int cell);
    int AssignBarKey(int key, int cell);
};
