/*
 * Lists the skill groups a teacher offers, shows cost and skills of the selected one, and sends
 * the learn command. Open clears everything and marks the window active; SetEntry then fills the
 * rows, and OnSkillData files each skill under the row of its group, so a group must be there
 * before its skills. A row number indexes both m_rows and m_skills. Used rows lie together at the
 * front with no gap, which the scroll range and the skill search depend on. CanLearn decides both
 * the look of the Learn button and whether the command is sent.
 */
#include "client/items/learn_wnd.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/actor/skill_cost.h"
#include "client/items/item_links.h"
#include "client/items/skill_icons.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/shell/settings.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

constexpr const char* kPack = "menu/skill.dat";
constexpr int kWhite = 0xFFFFFF;
constexpr int kSelectedColour = 0x29AA31;
constexpr int kTabColour = 0xFFFF8E;
constexpr int kDebugColour = 0xFF00FF;
constexpr int kTabLine = 208, kTooltipLine = 19, kInertLine = 329, kLearnLine = 330, kLevelLine = 331;
constexpr int kCostTailLine = 332, kCostHeadLine = 333, kTopLevelLine = 334;
constexpr int kNumberMax = 999999;

void DrawSprite(WCanvas& canvas, WObject& sprite, int x, int y, int alpha) {
    // The alpha is kept in the sprite itself, so it is set at every draw; otherwise a picture once
    // drawn dim would stay dim for its next user.
    sprite.SetUserData(alpha);
    canvas.SetPos(x, y).Draw(sprite, alpha < 255 ? kDrawBlend : kDrawOpaque);
}

// The two costs of raising a group from level L: experience (the cost table's first value) and
// silver. The landed cost functions carry each other's names.
int64_t ExperienceCost(int level) { return SkillUpgradeSilver(level, 0, 0); }
int64_t SilverCost(int level) { return SkillUpgradeExp(level, 0, 0); }

}  // namespace

CLearnWnd::CLearnWnd(void*, int, int, int, int) {
    CWindowPacks packs(kPack);
    LoadBackground("menu/skill/learnback.tcb");
    m_rowBack.LoadTcb("menu/share/org_sk/jnback.tcb");
    m_proficiencyBar.LoadTca("menu/share/SkLine1.tca");
    m_highlight.Create(178, 16);
    m_highlight.Clear(16);
    m_closeButton = AddButton(204, 12, "menu/share/close.tca", nullptr, &CLearnWnd::OnClose, LanguageLine(kTooltipLine));
    m_learnButton = AddButton(187, 288, "menu/share/newbutton.tca", LanguageLine(kLearnLine), &CLearnWnd::OnLearn);
    // Made without AddButton, so the mouse handlers test this button separately and the destructor
    // deletes it.
    m_inertButton = new CImageButton(this, 16, 7, 0, 0, nullptr, "Arial", 700, 13, 6, 0, 0);
    m_inertButton->SetImage("menu/share/newbutton.tca");
    m_inertButton->m_onClick = &CLearnWnd::OnInert;
    m_inertButton->SetTooltip(LanguageLine(kInertLine));
    m_numberField = new CEditBox(this, kFieldX, kFieldY, kFieldW, kFieldH, 0);
    m_numberField->SetNumeric(1);
    m_numberField->SetNumericMax(kNumberMax);
    m_scrollBar = new CScrollBar(this, 240, 74, 10, 143, "menu/share/scroll.tca", kScrollVertical, nullptr);
    m_scrollBar->SetCount(1);
    m_scrollBar->SetPosition(0);
    // Must come last: Reset uses the number field and the scroll bar without a null test.
    Reset(0);
}

CLearnWnd::~CLearnWnd() {
    // Focus and hover are global pointers to these controls and are let go before the controls are
    // deleted.
    if (g_focusedInput == m_numberField) ClearInputFocus();
    if (g_hoveredImageButton == m_inertButton) g_hoveredImageButton = nullptr;
    delete m_inertButton;
    delete m_numberField;
    delete m_scrollBar;
}

// Besides emptying the rows and skills this clears m_active, after which OnSkillData ignores
// records until the next Open.
int CLearnWnd::Reset(int) {
    SetX(30);
    SetY((550 - m_height) / 2);
    m_numberField->SetText("10");
    m_selected = -1;
    m_scrollBar->SetCount(1);
    m_scrollBar->SetPosition(0);
    m_active = 0;
    m_teacherId = 0;
    for (Row& r : m_rows) r = Row{};
    for (auto& row : m_skills)
        for (SkillEntry& s : row) s = SkillEntry{};
    return 1;
}

void CLearnWnd::Show(bool open) {
    // A hidden field must not keep the keyboard, so closing takes the focus from it first.
    if (!open && g_focusedInput == m_numberField) {
        m_numberField->m_focused = 0;
        ClearInputFocus();
    }
    CGameWindow::Show(open);
}

void CLearnWnd::OnClose() {
    if (CLearnWnd* w = item_links::LearnWindow(false)) w->Show(false);
}

// The button needs a handler, but pressing it has no effect; it serves only to show its tooltip.
void CLearnWnd::OnInert() {}

int CLearnWnd::Scroll() const { return m_scrollBar ? m_scrollBar->GetPosition() : 0; }

// Null when nothing is selected or the row is empty. A result that is not null also proves
// m_selected a valid index, which CanLearn, SkillInCell and DrawTexts rely on.
CLearnWnd::Row* CLearnWnd::SelectedRow() {
    if (m_selected < 0 || m_selected >= kRows || m_rows[m_selected].id == 0) return nullptr;
    return &m_rows[m_selected];
}

SkillEntry* CLearnWnd::SkillInCell(int cell) {
    const Row* row = SelectedRow();
    // Callers hand over the grid's answer unchecked, so a cell of -1 is turned away here.
    if (!row || cell < 0 || cell >= kSkills) return nullptr;
    SkillEntry& s = m_skills[m_selected][cell];
    return s.id != 0 ? &s : nullptr;
}

bool CLearnWnd::CanLearn() {
    const Row* row = SelectedRow();
    // The top level is refused before any cost is asked for. Below it, having exactly the cost is
    // enough.
    if (!row || row->level >= kTopLevel) return false;
    return item_links::HeroExperience() >= ExperienceCost(row->level) &&
           int64_t(item_links::HeroMoney()) >= SilverCost(row->level);
}

namespace {
// The learn line of the selected row, with "!!" (the button) or "!" (once).
void SendLearnLine(const char* marks) {
    CLearnWnd* w = item_links::LearnWindow(false);
    // Experience, money or level may have changed since the button was last drawn, so the
    // conditions are tested again at the moment of sending. A true result also means that
    // m_selected can be used as an index below.
    if (!w || !w->CanLearn()) return;
    char line[64];
    // Teacher 0x1f and group 300 give "learn 1f# !! 300" from the button.
    std::snprintf(line, sizeof line, "learn %x# %s %d\r\n", static_cast<unsigned>(w->m_teacherId), marks,
                  static_cast<int>(w->m_rows[w->m_selected].id));
    DialogSendCommand(line);
}
}  // namespace

void CLearnWnd::OnLearn() { SendLearnLine("!!"); }

void CLearnWnd::LearnOnce() { SendLearnLine("!"); }

// ---- records -------------------------------------------------------------------------------

void CLearnWnd::Open(const CRecordReader& data) {
    // Reset has to come first, since it would wipe the active flag and the teacher id set below.
    Reset(0);
    m_active = 1;
    m_teacherId = data.I32(0);
    m_number2 = data.I16(6);
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(data.I16(4)));
    // The number is kept, but its field is neither drawn nor read: it takes no keyboard focus, so
    // that the game's keys (hot-key digits, Space, the emote key) keep working with the window open.
    m_numberField->SetText(number);
    m_scrollBar->SetPosition(0);
    m_selected = -1;
    Show(true);
}

void CLearnWnd::UpdateScrollRange() {
    int used = 0;
    while (used < kRows && m_rows[used].id != 0) ++used;
    // The count is the number of scroll positions, not of rows: three rows more than fit give four
    // positions, 0 to 3. A list that fits has one.
    m_scrollBar->SetCount(used > kVisibleRows ? used - (kVisibleRows - 1) : 1);
}

void CLearnWnd::SetEntry(const CRecordReader& data) {
    const int32_t id = data.I32(0);
    // Id 0 marks a free row, so it cannot be stored as a group.
    if (id == 0) return;
    Row* row = nullptr;
    for (Row& r : m_rows)
        if (r.id == id) {
            row = &r;
            break;
        }
    // Noted before the next loop, which points row at a free one and so hides whether the group
    // was already listed. A known group is updated in place and keeps its description.
    const bool added = row == nullptr;
    for (Row& r : m_rows)
        if (!row && r.id == 0) row = &r;
    if (!row) return;   // all 40 rows are used
    row->id = id;
    row->level = data.I16(4);
    row->maxLevel = data.I16(6);
    // Cleared first so that a shorter name does not keep the tail of the old one.
    std::memset(row->name, 0, sizeof row->name);
    data.CopyText(8, row->name);
    if (added) UpdateScrollRange();
}

void CLearnWnd::SetRowLevel(int32_t groupId, int level) {
    // Without this test, 0 would match the first free row and give it a level.
    if (groupId == 0) return;
    for (Row& r : m_rows)
        if (r.id == groupId) {
            r.level = level;
            return;
        }
}

void CLearnWnd::OnSkillData(const CRecordReader& record) {
    // A record that arrives while no teacher is open also makes sure that the window is hidden.
    if (!m_active) {
        Show(false);
        return;
    }
    const int32_t id = record.I32(2);
    // Life skills are not listed here; only their icon is registered.
    if (IsLifeSkillId(id)) {
        RegisterSkillIcon(id);
        return;
    }
    // An id of -1 means removal, with the skill to remove at offset 6. The skills behind it move
    // up one cell and the last cell is cleared: 301, 302, 303 without 302 becomes 301, 303. A
    // removed id of 0 is refused because it would match an empty cell.
    if (id == -1) {
        const int32_t removed = record.I32(6);
        if (removed == 0) return;
        for (auto& skills : m_skills)
            for (int i = 0; i < kSkills; ++i) {
                if (skills[i].id != removed) continue;
                for (int k = i; k + 1 < kSkills; ++k) skills[k] = skills[k + 1];
                skills[kSkills - 1] = SkillEntry{};
                return;
            }
        return;
    }
    if (id == 0) return;
    for (int r = 0; r < kRows && m_rows[r].id != 0; ++r) {
        // The group is the skill id rounded down to a hundred: skill 305 belongs to row 300. A
        // skill whose group has no row is dropped.
        if (m_rows[r].id != id / 100 * 100) continue;
        int stored = -1;
        bool restarted = false;
        ApplySkillRecord(m_skills[r], kSkills, record, false, &stored, &restarted);
    }
}

// ---- input ---------------------------------------------------------------------------------

int CLearnWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (m_scrollBar->OnLButtonDown(wParam, lParam)) return 1;
    if (CImageButton* b = ButtonAt(x, y)) {
        // The button's look is refreshed only in Draw, so it is brought up to date here in case
        // the means changed since the last frame.
        if (b == m_learnButton && !CanLearn()) b->SetEnabled(false);
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (m_inertButton->Contains(x, y)) {
        PressButton(m_inertButton, wParam, lParam);
        return 1;
    }
    if (x >= kListX && x <= kListRight && y >= kListY && y <= kListBottom) {
        // The scroll position is added, so m_selected is a row of the whole list and stays on its
        // group while the list scrolls. A click on an empty row is taken but keeps the old
        // selection.
        const int row = Scroll() + (y - kListY) / kRowHeight;
        if (row >= 0 && row < kRows && m_rows[row].id != 0) {
            m_selected = row;
            // Asked on every click until the description arrives.
            if (m_rows[row].desc[0] == 0) {
                char line[48];
                std::snprintf(line, sizeof line, "desc skill %d\r\n", static_cast<int>(m_rows[row].id));
                DialogSendCommand(line);
            }
        }
        return 1;
    }
    // Clicks on the content area are taken without moving the window; only those outside it start
    // a drag.
    if (x >= 28 && x <= 332 && y >= 80 && y <= 287) return 1;
    BeginDrag();
    return 0;
}

int CLearnWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    // A right click closes the window unless it lands on a button.
    if (ButtonAt(x, y) || m_inertButton->Contains(x, y)) return 1;
    Show(false);
    return 0;
}

int CLearnWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (m_scrollBar->OnMouseMove(wParam, lParam)) return 1;
    CancelCursorModeUnlessKept();
    if (CImageButton* b = ButtonAt(x, y)) {
        HoverButton(b, m_x, m_y, wParam, lParam);
        return 1;
    }
    if (m_inertButton->Contains(x, y)) {
        HoverButton(m_inertButton, m_x, m_y, wParam, lParam);
        return 1;
    }
    CHoverBox* box = item_links::HoverBox();
    if (!box) return 1;
    // The box is claimed even when no skill is under the pointer, and its entry is then set to 0,
    // so a tip from another window does not linger.
    box->m_owner = this;
    const int cell = CSkillWnd::GridCellAt(x, y);
    if (cell >= 0 && SkillInCell(cell)) {
        const int c = cell % CSkillWnd::kGridColumns, r = cell / CSkillWnd::kGridColumns;
        // Entries count from 1, as 0 means no tip. The anchor moves 39 pixels per row and column:
        // a cell in row 1 is anchored at m_y + 399.
        box->m_index = cell + 1;
        const int anchor = m_y + 360 + 39 * r;
        box->SetAnchor(anchor, anchor, m_x + 38 + 39 * c, 1);
    } else {
        box->m_index = 0;
    }
    return 1;
}

int CLearnWnd::OnHover(int x, int y) {
    // This handler gets screen coordinates, so the window position is taken off first.
    const int cell = CSkillWnd::GridCellAt(x - m_x, y - m_y);
    SkillEntry* s = SkillInCell(cell);
    if (!s) return 0;
    char command[32];
    std::snprintf(command, sizeof command, "desc pf %d\r\n", static_cast<int>(s->id));
    // The request is tied to the skill's own buffer, so each skill keeps its own text.
    RequestDescription(s->desc, sizeof s->desc, command);
    return 1;
}

// ---- drawing -------------------------------------------------------------------------------

std::string CLearnWnd::CostLines() {
    const Row* row = SelectedRow();
    if (!row) return {};
    const long e = long(ExperienceCost(row->level)), s = long(SilverCost(row->level));
    char line[256];
    // When learning is not possible, the amounts stand between escape sequences, character 27 with
    // R before them and with W after. The wording is the same in both cases.
    if (!CanLearn())
        std::snprintf(line, sizeof line, "%s \n%cR%ld Exp, %ld Silver \n%cW%s", LanguageLine(kCostHeadLine), 27, e, s, 27,
                      LanguageLine(kCostTailLine));
    else
        std::snprintf(line, sizeof line, "%s\n%ld Exp, %ld Silver\n%s", LanguageLine(kCostHeadLine), e, s,
                      LanguageLine(kCostTailLine));
    return line;
}

void CLearnWnd::DrawTexts(WCanvas& canvas) {
    CMainWindowText* text = MainWindowText();
    if (text) text->DrawText(m_x + 39, m_y + 54, LanguageLine(kTabLine), kTabColour, 0, false);
    m_scrollBar->Draw(canvas, 0, 255);
    const int scroll = Scroll();
    for (int k = 0; k < kVisibleRows; ++k) {
        // k is the line on screen and r the row in the list: the position on screen follows k, the
        // data and the selection follow r.
        const int r = scroll + k;
        if (r < 0 || r >= kRows || m_rows[r].id == 0) continue;
        const Row& row = m_rows[r];
        const int y = m_y + kListY + kRowHeight * k;
        if (text) {
            text->DrawText(m_x + kListX, y, row.name, r == m_selected ? kSelectedColour : kWhite, 0, false);
            char levels[32];
            // snprintf returns the length, which moves the text left by 4 pixels per character:
            // "3/10" has 4, so it starts at 162.
            const int n = std::snprintf(levels, sizeof levels, "%d/%d", row.level, row.maxLevel);
            text->DrawText(m_x + 178 - 4 * n, y + 2, levels, kWhite, 0, false);
        }
        // A row without a maximum level gets no bar, as there is nothing to measure the level
        // against.
        if (row.maxLevel > 0)
            DrawProficiencyBar(canvas, m_proficiencyBar, m_x + 130, y + 3, ProficiencyPercent(row.level, row.maxLevel));
        if (m_rowBack.m_data) DrawSprite(canvas, m_rowBack.m_sprite, m_x + 130, y, 255);
        if (r == m_selected) canvas.SetPos(m_x + kListX, m_y + 79 + kRowHeight * k).Draw(m_highlight, kDrawOpaque);
    }
    const Row* row = SelectedRow();
    if (!row) return;
    if (text) {
        // Drawn only once the description has arrived; a click on the row is what asks for it.
        if (DescriptionStateOf(row->desc) == DescriptionState::Known)
            text->DrawText(m_x + 20, m_y + 229, row->desc, kWhite, 230, false);
        const int level = row->level;
        if (level == kTopLevel) {
            text->DrawText(m_x + 28, m_y + 295, LanguageLine(kTopLevelLine), kWhite, 200, false);
        } else {
            char line[256];
            FormatLanguageLine(line, sizeof line, kLevelLine, "Level %d", level);
            text->DrawText(m_x + 28, m_y + 297, line, kWhite, 205, false);
            const std::string costs = CostLines();
            std::snprintf(line, sizeof line, "%s", costs.c_str());
            text->DrawText(m_x + 28, m_y + 312, line, kWhite, 205, false);
        }
    }
    // Skill icons appear only for a group that has a maximum level.
    if (row->maxLevel > 0)
        for (int j = 0; j < kSkills; ++j) {
            const SkillEntry& s = m_skills[m_selected][j];
            if (s.id == 0) continue;
            const int cx = m_x + CSkillWnd::CellX(j), cy = m_y + CSkillWnd::CellY(j);
            if (g_debugText && text) {
                char id[16];
                std::snprintf(id, sizeof id, "%d", static_cast<int>(s.id));
                text->DrawText(cx, cy + 40, id, kDebugColour, 0, false);
            }
            // A skill with a target kind below 1 is drawn dim, at alpha 100. One without an icon
            // picture leaves its cell bare.
            if (CPicture* icon = SkillIconPicture(s.icon)) DrawSprite(canvas, icon->m_sprite, cx, cy, s.targetKind < 1 ? 100 : 255);
        }
}

void CLearnWnd::Draw(WCanvas& canvas) {
    // The Learn button follows what the description panel shows.
    const bool enabled = CanLearn();
    // Every state other than disabled counts as enabled, so SetEnabled is called only when the
    // answer changes and not at each frame.
    if (enabled != (m_learnButton->m_state != kButtonDisabled)) m_learnButton->SetEnabled(enabled);
    DrawTexts(canvas);
    // The number field keeps its text but is not drawn: it stands where the cost lines run, and
    // nothing reads it.
    DrawButtons(canvas);
    DrawBackground(canvas);
}
