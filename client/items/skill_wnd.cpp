/*
 * Holds the hero's skill groups, assistant groups, life skills and hot-key entries, and lets the
 * player view, carry, assign and use them. Server records fill the tables: OnSkillMessage looks
 * for the skill's group, then StoreSkill and ApplySkillRecord write the entry, so a group has to
 * arrive before its skills. Hot keys and the cursor name a skill by its place (group x 100 +
 * index), so a removal shifts the table first and then corrects them and the offer bar. A cooldown
 * arrives as a length and gets its deadline in UpdateCooldowns. Drawing runs from front to back.
 */
#include "client/items/skill_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hot_key_bar.h"
#include "client/actor/skill_cost.h"
#include "client/items/item_links.h"
#include "client/items/learn_wnd.h"
#include "client/items/skill_icons.h"
#include "client/items/skill_offer_bar.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/shell/settings.h"
#include "client/items/compound_wnd.h"
#include "client/game/win_game.h"
#include "client/quest/help_wnd.h"
#include "client/ui/dialog_services.h"
#include "client/ui/hover_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/shapes.h"
#include "platform/win32/clock.h"

namespace {

constexpr const char* kPack = "menu/skill.dat";
constexpr const char* kBacks[3] = {"menu/skill/skillback.tcb", "menu/skill/assistantback.tcb",
                                   "menu/skill/lifeback.tcb"};
constexpr int kWhite = 0xFFFFFF;
constexpr int kCurrentColour = 0xFFFF8E;
constexpr int kOtherTabColour = 0xFFB63C;
constexpr int kDebugColour = 0xFF00FF;
constexpr int kRed = 0xFF0000;
// The constants from here to kSilverLine are line numbers of the language text, read through
// Line().
constexpr int kTitleLine = 218;
constexpr int kTabLines[3] = {208, 779, 780};
constexpr int kTooltipLine = 19;
constexpr int kTopLevelLine = 334;
constexpr int kLevelLine = 494, kNextLine = 496, kExpLine = 497, kRequirementLine = 499, kSilverLine = 781;
constexpr int kTopLevel = 150;
constexpr int kHotKeyLinks = 16;          // record 80 links skills to the first 16 entries
// The cooldown shading is computed in 147 steps and then scaled to the number of frames the
// animation really has.
constexpr int kShadingFrames = 147;
// Skills that become the game screen's pending skill before they are used.
constexpr int32_t kPendingSkills[2] = {550140, 5114};

const char* Line(int n) { return LanguageLine(n); }

// Builds one command in a 128-byte buffer; a longer one is cut, its closing \r\n included. The
// callers put the line end into the format themselves.
void Send(const char* format, auto... args) {
    char line[128];
    std::snprintf(line, sizeof line, format, args...);
    DialogSendCommand(line);
}

// The assistant page keys a skill by id / 10 * 10; three skills belong to group 570100.
int32_t AssistantGroupOf(int32_t id) {
    if (id == 570110 || id == 570120 || id == 570130) return 570100;
    // Dropping the last digit gives the group: 570213 belongs to 570210.
    return id / 10 * 10;
}

// Tells whether `now` lies before `when` on a clock that wraps. The signed difference decides: now
// 0xFFFFFFF0 and when 0x10 give -32, so `now` is earlier although its number is larger. It holds
// while the two times are less than 2^31 ms (about 24 days) apart.
bool Before(uint32_t now, uint32_t when) { return int32_t(now - when) < 0; }

void CopyName(char* dst, size_t size, const char* src) {
    std::memset(dst, 0, size);
    if (src) std::snprintf(dst, size, "%s", src);
}

// Clears just the skill half of an entry. An entry with a template id still counts as an item
// afterwards, so callers that want the key empty clear the item half too.
void EmptyHotKeySkill(HotKeyPageEntry& e) {
    e.tableFlag = 0;
    e.skillId = 0;
    e.position = 0;
}

// A key given a skill, or emptied, by the keyboard: an item it held goes too, as the server
// now holds the skill or nothing on that key (an item left in the entry would still be drawn
// and used, since an entry with an item counts as an item).
void EmptyHotKeyItem(HotKeyPageEntry& e) {
    std::memset(e.name, 0, sizeof e.name);
    e.templateId = 0;
    e.total = 0;
    e.itemKind = 0;
}

CMainWindowText* Text() { return MainWindowText(); }

// The alpha travels as the sprite's user data, so it is set before each draw: the same icon sprite
// is drawn at 100 for one skill state and at 255 for another.
void DrawSprite(WCanvas& canvas, WObject& sprite, int x, int y, int alpha) {
    sprite.SetUserData(alpha);
    canvas.SetPos(x, y).Draw(sprite, alpha < 255 ? kDrawBlend : kDrawOpaque);
}

}  // namespace

// ---- construction and life -------------------------------------------------------------------

CSkillWnd::CSkillWnd(void*, int, int, int, int) {
    CWindowPacks packs(kPack);
    LoadBackground(kBacks[0]);
    m_backs[1].LoadTcb(kBacks[1]);
    m_backs[2].LoadTcb(kBacks[2]);
    m_proficiencyBar.LoadTca("menu/share/SkLine1.tca");
    m_rowBack.LoadTcb("menu/share/org_sk/jnback.tcb");
    // The selected row's highlight ends where the list's scroll bar begins, which stays whole.
    m_highlight.Create(kListBarX - kListX, 16);
    m_highlight.Clear(16);
    m_closeButton = AddButton(209, 18, "menu/share/close.tca", nullptr, &CSkillWnd::OnClose, Line(kTooltipLine));
    // The life page has no scroll bar of its own; its offset is m_lifeScroll. Code that indexes
    // m_scrollBars by page must therefore rule out the life page first.
    for (int page = 0; page < 2; ++page) {
        m_scrollBars[page] = new CScrollBar(this, kListBarX, 74, 10, 143, "menu/share/scroll.tca", kScrollVertical, nullptr);
        m_scrollBars[page]->SetCount(1);
        m_scrollBars[page]->SetPosition(0);
    }
    // Comes last because Reset and SelectPage use both scroll bars without a null check.
    Reset(0);
}

CSkillWnd::~CSkillWnd() {
    for (CScrollBar*& bar : m_scrollBars) {
        delete bar;
        bar = nullptr;
    }
}

// Returns the window to the state of a hero with nothing learnt. Unlike ClearSkills it empties the
// skill cells, life skills and hot keys as well. The running-cooldown flag may stay set:
// UpdateCooldowns finds no length and turns it off by itself.
int CSkillWnd::Reset(int) {
    SelectPage(kSkillPage);
    m_carryPage = kSkillPage;
    SetX((600 - m_width) / 2);
    SetY(100);
    for (CScrollBar* bar : m_scrollBars) {
        bar->SetCount(1);
        bar->SetPosition(0);
    }
    const int32_t life = item_links::HeroLifeValue();
    // The cap is the level at which a group's proficiency bar is full: 130 for life value 0, 150
    // for 2 and 140 for any other value.
    m_proficiencyCap = life == 0 ? 130 : life == 2 ? 150 : 140;
    for (HotKeyPageEntry& e : m_hotKeys) e = HotKeyPageEntry{};
    for (SkillGroup& g : m_skillGroups) g = SkillGroup{};
    for (SkillGroup& g : m_assistantGroups) g = SkillGroup{};
    for (LifeRow& r : m_lifeRows) r = LifeRow{};
    for (SkillEntry& e : m_lifeSkills) e = SkillEntry{};
    m_selected[0] = m_selected[1] = -1;
    m_lifeRowCount = 0;
    m_lifeScroll = 0;
    m_lifeSelected = -1;
    return 1;
}

void CSkillWnd::Show(bool open) {
    // The flag is set before the tip is asked for, so the tip comes up once for this window
    // object, at its first opening.
    if (open && !m_tipShown) {
        m_tipShown = 1;
        item_links::ShowSkillWindowTip();
    }
    if (open) UpdateScrollRange(kSkillPage);
    CGameWindow::Show(open);
}

void CSkillWnd::OpenHelp() {
    static constexpr struct { const char* topic; int title; } kTopics[] = {
        {"help\\0019.dat", 173}, {"help\\0020.dat", 779}, {"help\\0021.dat", 780}};
    CWinGame* game = g_winGame;
    // The page is the index into kTopics, so a value outside the three pages must end here.
    if (!game || m_page < kSkillPage || m_page > kLifePage) return;
    if (!game->m_helpWnd) game->m_helpWnd = new CHelpWnd(nullptr, 0, 0, 0, 0);
    game->m_helpWnd->ShowTopic(kTopics[m_page].topic, LanguageLine(kTopics[m_page].title));
    game->m_helpWnd->Show(true);
}

void CSkillWnd::OnClose() {
    if (CSkillWnd* w = item_links::SkillWindow(false)) w->Show(false);
}

void CSkillWnd::SelectPage(int page) {
    m_page = page;
    // On the life page neither index matches, so both bars are hidden.
    for (int p = 0; p < 2; ++p) m_scrollBars[p]->SetVisible(p == page);
    m_dirty = 1;
    m_redrawAll = 1;
}

int CSkillWnd::ScrollOf(int page) const {
    if (page == kLifePage) return m_lifeScroll;
    return m_scrollBars[page] ? m_scrollBars[page]->GetPosition() : 0;
}

// Gives the group whose row is selected, or null when the page has no groups, nothing is selected
// or the slot is empty. The drawing and the grid lookup both go through here, so neither needs to
// check m_selected itself.
SkillGroup* CSkillWnd::SelectedGroup(int page) {
    if (page != kSkillPage && page != kAssistantPage) return nullptr;
    const int g = m_selected[page];
    if (g < 0 || g >= kGroups || Groups(page)[g].id == 0) return nullptr;
    return &Groups(page)[g];
}

SkillEntry* CSkillWnd::FindLifeEntry(int32_t id) {
    if (id == 0) return nullptr;
    for (SkillEntry& e : m_lifeSkills)
        if (e.id == id) return &e;
    return nullptr;
}

// Searches the skill page alone; assistant and life skills are not found here. The check for 0
// matters because empty cells have id 0 and the first of them would match.
SkillEntry* CSkillWnd::FindSkill(int32_t skillId, int* group, int* index) {
    if (skillId == 0) return nullptr;
    for (int g = 0; g < kGroups; ++g)
        for (int i = 0; i < kSkillsPerGroup; ++i)
            if (m_skillGroups[g].skills[i].id == skillId) {
                if (group) *group = g;
                if (index) *index = i;
                return &m_skillGroups[g].skills[i];
            }
    return nullptr;
}

bool CSkillWnd::FindSkillPosition(int32_t skillId, int* group, int* index) {
    return FindSkill(skillId, group, index) != nullptr;
}

// ---- records -------------------------------------------------------------------------------

void CSkillWnd::OnSkillMessage(const CRecordReader& record) {
    // The id field decides the path: a life skill goes to its own entries, -1 removes the skill
    // named at byte 6, 0 is ignored, and any other id is stored in the group it belongs to.
    const int32_t id = record.I32(2);
    if (IsLifeSkillId(id)) {
        const int icon = RegisterSkillIcon(id);
        // A known id is refilled in place; a new one takes the first empty entry, and the record
        // is dropped when there is none.
        SkillEntry* entry = FindLifeEntry(id);
        if (!entry)
            for (SkillEntry& e : m_lifeSkills)
                if (e.id == 0) {
                    entry = &e;
                    break;
                }
        if (!entry) return;
        entry->id = id;
        entry->icon = icon;
        entry->targetKind = record.I32(6);
        entry->baseDelay = record.I32(10);
        std::memset(entry->name, 0, sizeof entry->name);
        record.CopyText(18, entry->name);
        return;
    }
    if (id == -1) {
        const int32_t removed = record.I32(6);
        if (IsLifeSkillId(removed)) {
            if (SkillEntry* e = FindLifeEntry(removed)) {
                // A life skill carried is its record's entry: the entry emptied, the carry ends
                // (a skill learnt later may take the entry, and the drop would name it).
                CMouseCursor* cursor = item_links::Cursor();
                if (cursor && cursor->m_mode == 21 && cursor->m_dragValue == int(e - m_lifeSkills)) cursor->CancelMode();
                *e = SkillEntry{};
            }
        } else {
            RemoveSkill(removed);
        }
        return;
    }
    if (id == 0) return;
    for (int g = 0; g < kGroups; ++g) {
        // Skill page groups are numbered in hundreds: skill 12345 belongs to group 12300. The test
        // for a non-zero group id keeps ids below 100, which round to 0, from matching an empty
        // slot.
        if (m_skillGroups[g].id != 0 && m_skillGroups[g].id == id / 100 * 100) {
            StoreSkill(kSkillPage, g, record);
            return;
        }
        if (m_assistantGroups[g].id != 0 && m_assistantGroups[g].id == AssistantGroupOf(id)) {
            StoreSkill(kAssistantPage, g, record);
            return;
        }
    }
    // A skill whose group is on neither page is dropped.
}

namespace {

// A cooldown of the server's seconds in milliseconds. The sum of two record fields can be
// anything: one past the field's range is held at its end, a negative one counts as ready.
int32_t CooldownMs(int64_t seconds) {
    // The multiplication is done in 64 bits before the clamp: 3,000,000 seconds would be
    // 3,000,000,000 ms and is held at 2,147,483,647.
    return int32_t(std::clamp<int64_t>(seconds * 1000, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Writes one skill record into a table of `count` cells. A cell with the same id is updated;
// otherwise the first empty cell is filled. `stored` receives the cell used, or -1 when the table
// is full, and `restarted` is set when the record restarted a cooldown. Starting the clock is left
// to UpdateCooldowns: a length with a deadline of 0 means it has yet to start.
void ApplySkillRecord(SkillEntry* skills, int count, const CRecordReader& record, bool assistant, int* stored,
                      bool* restarted) {
    const int32_t id = record.I32(2), kind = record.I32(6), base = record.I32(10), seconds = record.I32(14);
    *stored = -1;
    *restarted = false;
    for (int i = 0; i < count; ++i) {
        SkillEntry& s = skills[i];
        if (s.id != id) continue;
        *stored = i;
        // Kind 255 restarts the cooldown and leaves the target kind, delay and name as they are.
        // With 20 in the base field and a stored delay of 3, the length becomes 23000 ms.
        if (kind == 255) {
            s.cooldownLength = CooldownMs(int64_t(base) + s.baseDelay);
            s.cooldownDeadline = 0;
            *restarted = true;
            return;
        }
        s.targetKind = kind;
        s.baseDelay = base;
        std::memset(s.name, 0, sizeof s.name);
        record.CopyText(18, s.name);
        // An assistant record without seconds leaves a running cooldown alone, while on the skill
        // page the same record ends it.
        if (!assistant || seconds >= 1) {
            s.cooldownLength = seconds >= 1 ? CooldownMs(int64_t(seconds) + base) : 0;
            s.cooldownDeadline = 0;
        }
        return;
    }
    // Empty cells are looked at only after the whole table has been searched for the id; otherwise
    // a gap before the skill's own cell would lead to a second copy.
    for (int i = 0; i < count; ++i) {
        SkillEntry& s = skills[i];
        if (s.id != 0) continue;
        s = SkillEntry{};
        s.id = id;
        s.targetKind = kind;
        s.baseDelay = base;
        record.CopyText(18, s.name);
        if (seconds > 0) s.cooldownLength = CooldownMs(int64_t(seconds) + base);
        // The icon number is 0 when the registry is full; such a skill is kept but is neither
        // drawn nor carried.
        s.icon = RegisterSkillIcon(id);
        *stored = i;
        return;
    }
}

void CSkillWnd::StoreSkill(int page, int group, const CRecordReader& record) {
    SkillGroup& g = Groups(page)[group];
    const int32_t id = record.I32(2);
    // Has to be read before ApplySkillRecord, which puts the id into the group and would make a
    // new skill look like a known one.
    const bool existed = [&] {
        for (const SkillEntry& s : g.skills)
            if (s.id == id) return true;
        return false;
    }();
    int index = -1;
    bool restarted = false;
    ApplySkillRecord(g.skills, kSkillsPerGroup, record, page == kAssistantPage, &index, &restarted);
    // UpdateCooldowns returns at once while this flag is false, so a cooldown stored without
    // raising it would not start.
    if (index >= 0 && g.skills[index].cooldownLength != 0) m_cooldownsRunning = true;
    if (restarted) item_links::ResetActionReadyTime();
    if (index < 0 || existed) return;
    // A new skill takes the first of the first 16 hot-key entries that names it.
    SkillEntry& s = g.skills[index];
    for (int e = 0; e < kHotKeyLinks; ++e) {
        if (m_hotKeys[e].skillId != id) continue;
        // The place is stored one higher so that 0 can mean none: group 2, index 3 becomes 204.
        // The table flag 2 marks a place on the assistant page, as the number alone does not tell
        // the page.
        m_hotKeys[e].position = group * 100 + index + 1;
        if (page == kAssistantPage) m_hotKeys[e].tableFlag = 2;
        s.hotKeyLink = e + 1;
        break;
    }
}

namespace {

// A skill or a group removed: an offered skill no longer on the page leaves the bar.
void DropMissingOffers(CSkillWnd& skills) {
    if (CSkillOfferBar* bar = item_links::OfferBar(false)) bar->DropMissing(skills);
}

// A hot-key entry names its skill by the place it holds in the page's table (group x 100 +
// index + 1). A removal moves the later skills of a group, or the later groups, up by one: the
// entries of those skills move with them (all forty: the later pages' keys too), and the entries
// of a group that went are emptied. Items and life skills keep other places.
void FollowRemoval(CSkillWnd& w, int page, int group, int index) {
    // Runs after the table has been shifted. A negative `index` means the whole group went. For
    // each key that moves or is emptied, FollowCarriedEntry keeps a cursor carrying that key in
    // step.
    for (int k = 0; k < CSkillWnd::kHotKeys; ++k) {
        HotKeyPageEntry& e = w.m_hotKeys[k];
        if (e.templateId > 0 || e.skillId == 0 || e.position < 1 || IsLifeSkillId(e.skillId)) continue;
        if ((e.tableFlag == 2) != (page == CSkillWnd::kAssistantPage)) continue;
        // Undoes group x 100 + index + 1: position 204 gives group 2, index 3.
        const int g = (e.position - 1) / 100, i = (e.position - 1) % 100;
        // A craft's key names its life record, not a place in the table.
        const bool life = e.position <= CSkillWnd::kLifeEntries && w.m_lifeSkills[e.position - 1].id == e.skillId;
        if (life && (g >= CSkillWnd::kGroups || i >= CSkillWnd::kSkillsPerGroup || w.Groups(page)[g].skills[i].id != e.skillId))
            continue;
        if (index < 0 && g == group) {
            EmptyHotKeySkill(e);
            w.FollowCarriedEntry(k, false);
        } else if (index < 0 && g > group) {
            // One group up is 100 less: with group 1 removed, position 304 becomes 204.
            e.position -= 100;
            w.FollowCarriedEntry(k, true);
        } else if (index >= 0 && g == group && i > index) {
            // One cell up within the group: with index 1 removed, position 204 becomes 203.
            --e.position;
            w.FollowCarriedEntry(k, true);
        }
    }
}

}  // namespace

void CSkillWnd::RemoveSkill(int32_t skillId) {
    if (skillId == 0) return;
    // Looks through both group pages and stops at the first match. The cells after the skill move
    // up by one and the last is emptied, so a group's skills stay packed. Only then are the cursor
    // and the hot keys corrected, as FollowCarriedSkill checks what the shifted table now holds.
    for (int page = 0; page < 2; ++page)
        for (int g = 0; g < kGroups; ++g) {
            SkillEntry* skills = Groups(page)[g].skills;
            for (int i = 0; i < kSkillsPerGroup; ++i) {
                if (skills[i].id != skillId) continue;
                for (int k = i; k + 1 < kSkillsPerGroup; ++k) skills[k] = skills[k + 1];
                skills[kSkillsPerGroup - 1] = SkillEntry{};
                FollowCarriedSkill(page, g, i);
                FollowRemoval(*this, page, g, i);
                for (int e = 0; e < kHotKeyLinks; ++e)
                    if (m_hotKeys[e].skillId == skillId) {
                        EmptyHotKeySkill(m_hotKeys[e]);
                        FollowCarriedEntry(e, false);
                        break;
                    }
                DropMissingOffers(*this);
                return;
            }
        }
}

// Clears the heads of the groups but leaves their skill cells filled. The old cells go when
// SetGroup or AddRecipeGroup next takes the slot, so code that takes a slot in another way has to
// empty them too.
void CSkillWnd::ClearSkills() {
    for (int page = 0; page < 2; ++page) {
        for (int k = 0; k < kGroups; ++k) {
            SkillGroup& g = Groups(page)[k];
            g.id = 0;
            g.level = 0;
            g.value = 0;
            std::memset(g.name, 0, sizeof g.name);
        }
        m_selected[page] = -1;
        m_scrollBars[page]->SetCount(1);
        m_scrollBars[page]->SetPosition(0);
        // With the groups of this page gone, a skill carried from it cannot name a filled group
        // any more, so this call ends the carry.
        FollowCarriedSkill(page, 0, -1);
    }
}

// Keeps a carried skill (mode 17) pointing at the same skill after a removal, or ends the carry if
// that skill went. A negative `cell` means the whole group was removed. The drag value does not
// say which page it came from, so m_carryPage has to match.
void CSkillWnd::FollowCarriedSkill(int page, int group, int cell) {
    CMouseCursor* cursor = item_links::Cursor();
    if (!cursor || cursor->m_mode != 17 || m_carryPage != page) return;
    // The carry names its skill by group row and cell: the rows (or the group's cells) after a
    // removed one move up by one, and so does the carry.
    int g = cursor->m_dragValue / 100, c = cursor->m_dragValue % 100;
    // Decided before the numbers are shifted: once moved up, the neighbour after the removed one
    // has the removed one's number. Carrying 304 while group 2 goes gives 204 and the carry lives
    // on; carrying 204 ends it.
    const bool gone = cell < 0 ? g == group : g == group && c == cell;
    if (cell < 0 && g > group) --g;
    if (cell >= 0 && g == group && c > cell) --c;
    cursor->m_dragValue = g * 100 + c;
    if (gone || g < 0 || g >= kGroups || c < 0 || c >= kSkillsPerGroup || Groups(page)[g].id == 0 ||
        Groups(page)[g].skills[c].id == 0)
        cursor->CancelMode();
}

void CSkillWnd::UpdateScrollRange(int page) {
    if (page != kSkillPage && page != kAssistantPage) return;
    int firstFree = -1;
    for (int g = 0; g < kGroups && firstFree < 0; ++g)
        if (Groups(page)[g].id == 0) firstFree = g;
    if (firstFree < 0) return;
    // Groups are packed from the front, so the first free slot equals their number. Up to
    // kVisibleRows groups need a single scroll position; three more than that give four.
    m_scrollBars[page]->SetCount(firstFree <= kVisibleRows ? 1 : firstFree - (kVisibleRows - 1));
}

// Adds or updates a group from a record that begins at the group id. `nameAt` is counted from
// there, and a `value` of -1 leaves the stored value alone. When the id is new and no slot is
// free, the group is dropped.
void CSkillWnd::SetGroup(int page, const CRecordReader& record, int level, int32_t value, int nameAt) {
    const int32_t id = record.I32(0);
    SkillGroup* groups = Groups(page);
    SkillGroup* group = nullptr;
    bool added = false;
    for (int g = 0; g < kGroups && !group; ++g)
        if (groups[g].id == id) group = &groups[g];
    for (int g = 0; g < kGroups && !group; ++g)
        if (groups[g].id == 0) {
            group = &groups[g];
            // The slot may still hold skills of a group that ClearSkills took away; without this
            // they would appear in the new group.
            for (SkillEntry& s : group->skills) s = SkillEntry{};
            group->flag = 0;
            added = true;
        }
    if (!group) return;
    group->id = id;
    group->level = static_cast<int16_t>(level);
    if (value != -1) group->value = value;
    std::memset(group->name, 0, sizeof group->name);
    record.CopyText(size_t(nameAt), group->name);
    if (added) {
        // Two groups are mirrored in the hero's bits, 161 as bit 1 and 261 as bit 2, and
        // RemoveGroup takes them back.
        if (int32_t* bits = item_links::HeroGroupBits()) {
            if (id == 161) *bits |= 1;
            if (id == 261) *bits |= 2;
        }
        UpdateScrollRange(page);
    }
}

// Removes a group and closes the gap, then brings along what names groups by row: the selection, a
// carried skill, the hot keys and the offer bar. The shift comes first, since the follow-up calls
// read the table as it stands afterwards. Id 0 is refused because it would match an empty slot.
void CSkillWnd::RemoveGroup(int page, int32_t groupId) {
    SkillGroup* groups = Groups(page);
    for (int k = 0; k < kGroups; ++k) {
        if (groups[k].id != groupId || groupId == 0) continue;
        for (int g = k; g + 1 < kGroups; ++g) groups[g] = groups[g + 1];
        groups[kGroups - 1] = SkillGroup{};
        // A removed selection becomes none; one below the gap moves up with its group, so the same
        // group stays selected.
        if (m_selected[page] == k)
            m_selected[page] = -1;
        else if (m_selected[page] > k)
            --m_selected[page];
        FollowCarriedSkill(page, k, -1);
        FollowRemoval(*this, page, k, -1);
        if (int32_t* bits = item_links::HeroGroupBits()) {
            // Each mask keeps only the other group's bit, so any further bit put into this word
            // would be lost here.
            if (groupId == 161) *bits &= 2;
            if (groupId == 261) *bits &= 1;
        }
        DropMissingOffers(*this);
        return;
    }
}

void CSkillWnd::SetSkillGroup(const CRecordReader& record) {
    // Id 0 empties both group pages, and 0xFFFF removes the group named at byte 6 from whichever
    // page has it. Any other id adds or updates a skill page group. The learn window, if there is
    // one, is told the new level, with 0 for a removed group.
    const int32_t id = record.I32(2);
    if (id == 0) {
        ClearSkills();
        return;
    }
    if (id == 0xFFFF) {
        const int32_t removed = record.I32(6);
        RemoveGroup(kSkillPage, removed);
        RemoveGroup(kAssistantPage, removed);
        if (CLearnWnd* learn = item_links::LearnWindow(false)) learn->SetRowLevel(removed, 0);
        return;
    }
    const int32_t level = record.I32(6);
    // Offsets given to SetGroup count from the id at byte 2, so the name at 12 is byte 14 of the
    // record, right after the 4-byte value at 10.
    SetGroup(kSkillPage, record.From(2), level, record.I32(10), 12);
    if (CLearnWnd* learn = item_links::LearnWindow(false)) learn->SetRowLevel(id, level);
}

void CSkillWnd::SetAssistantGroup(const CRecordReader& record) {
    const int32_t id = record.I32(2);
    if (id == 0xFFFF) {
        RemoveGroup(kAssistantPage, record.I32(6));
        return;
    }
    if (id == 0) return;
    // This record has a 2-byte level, so the value and the name stand two bytes earlier than in
    // SetSkillGroup.
    SetGroup(kAssistantPage, record.From(2), record.I16(6), record.I32(8), 10);
}

void CSkillWnd::AddAssistantGroup(const CRecordReader& data) {
    const CRecordReader group = data.From(1);
    if (group.I32(0) == 0 || group.I32(0) == 0xFFFF) return;
    // The short form carries a 1-byte level and no value; -1 keeps the value the group already
    // has.
    SetGroup(kAssistantPage, group, group.U8(4), -1, 5);
}

// Adds or updates an assistant group from plain values. A null text or a -1 leaves that field as
// it is, so one field can be changed alone. A non-zero flag makes a click on the group's row open
// the compound window for it.
void CSkillWnd::AddRecipeGroup(int32_t groupId, const char* name, const char* desc, int level, int value, int flag) {
    if (groupId == 0) return;
    SkillGroup* group = nullptr;
    for (SkillGroup& g : m_assistantGroups)
        if (g.id == groupId) {
            group = &g;
            break;
        }
    if (!group) {
        for (int g = 0; g < kGroups && !group; ++g)
            if (m_assistantGroups[g].id == 0) {
                group = &m_assistantGroups[g];
                *group = SkillGroup{};
            }
        if (!group) return;
        group->id = groupId;
        UpdateScrollRange(kAssistantPage);
    }
    if (name) CopyName(group->name, sizeof group->name, name);
    if (desc) CopyName(group->desc, sizeof group->desc, desc);
    if (level != -1) group->level = static_cast<int16_t>(level);
    if (value != -1) group->value = value;
    if (flag != -1) group->flag = flag;
}

void CSkillWnd::RemoveAssistantGroup(int32_t groupId) { RemoveGroup(kAssistantPage, groupId); }

// Fills in the figures and second name of a skill on the skill page. The group must already be
// there; within it the skill's own cell is used, or else the first empty one.
void CSkillWnd::SetSkill(const CRecordReader& data) {
    const int32_t id = data.I32(0);
    if (id == 0) return;
    SkillGroup* group = nullptr;
    for (SkillGroup& g : m_skillGroups)
        if (g.id != 0 && g.id == id / 100 * 100) {
            group = &g;
            break;
        }
    if (!group) return;
    SkillEntry* entry = nullptr;
    for (SkillEntry& s : group->skills)
        if (s.id == id) {
            entry = &s;
            break;
        }
    for (SkillEntry& s : group->skills)
        if (!entry && s.id == 0) entry = &s;
    if (!entry) return;
    entry->id = id;
    entry->values[0] = data.I16(4);
    // values[0] is the 16-bit number at byte 4; values[1] to values[5] are the single signed bytes
    // 6 to 10, and the second name follows at byte 11.
    for (int k = 1; k < 6; ++k) entry->values[k] = data.I8(size_t(5 + k));
    entry->reserved = 0;
    std::memset(entry->secondName, 0, sizeof entry->secondName);
    data.CopyText(11, entry->secondName, 20);
}

void CSkillWnd::SetLifeSkills(const CRecordReader& data) {
    LifeRow* row = nullptr;
    int index = 0;
    // An empty name marks a free row. Records are not matched against rows already there: each one
    // takes the next free row, and one that finds none is dropped.
    for (; index < kLifeRows; ++index)
        if (m_lifeRows[index].name[0] == 0) {
            row = &m_lifeRows[index];
            break;
        }
    if (!row) return;
    // The layout follows the record's own counts, but the row keeps at most 14 ids and 199 name
    // bytes, and reads stop at the record's end.
    const int count = data.U8(0);
    *row = LifeRow{};
    for (int k = 0; k < count && k < LifeRow::kSkills; ++k) row->ids[k] = data.I32(size_t(1 + 4 * k));
    // The name's place depends on the count in the record, not on the ids kept. With 3 ids they
    // stand at bytes 1, 5 and 9, the name length at 13 and the name at 14; a length of 6 puts the
    // description at 20.
    const size_t nameAt = size_t(1 + 4 * count);
    const int nameLength = data.U8(nameAt);
    const size_t kept = size_t(nameLength < 199 ? nameLength : 199);
    data.CopyBytes(nameAt + 1, row->name, kept);
    row->name[kept] = 0;
    data.CopyText(nameAt + 1 + size_t(nameLength), row->desc, 200);
    if (index + 1 > m_lifeRowCount) m_lifeRowCount = index + 1;
}

// ---- cooldowns -----------------------------------------------------------------------------

void CSkillWnd::UpdateCooldowns() {
    // While no cooldown runs there is nothing to walk (the groups are large and mostly empty).
    if (!m_cooldownsRunning) return;
    const uint32_t now = timeGetTime();
    bool running = false;
    for (SkillGroup* groups : {m_skillGroups, m_assistantGroups})
        for (int g = 0; g < kGroups; ++g)
            for (SkillEntry& s : groups[g].skills) {
                if (s.cooldownLength == 0) continue;
                // A length without a deadline has just been stored, so its clock starts now, at
                // the first walk after the record.
                if (s.cooldownDeadline == 0) {
                    s.cooldownDeadline = now + uint32_t(s.cooldownLength);
                    // A deadline of 0 means not started, so a sum that wraps to exactly 0 is moved
                    // on by 1 ms.
                    if (s.cooldownDeadline == 0) s.cooldownDeadline = 1;
                } else if (!Before(now, s.cooldownDeadline)) {
                    s.cooldownLength = 0;
                    s.cooldownDeadline = 0;
                }
                // The flag stays up while at least one length remains; after the walk that clears
                // the last one, later calls return at once.
                running = running || s.cooldownLength != 0;
            }
    m_cooldownsRunning = running;
}

// Cuts a running cooldown down to the skill's own delay and does not lengthen one. With 8000 ms
// left and a delay of 3, the deadline moves to 3000 ms from now; with 2000 ms left nothing
// changes. One whose clock has not started is left alone. As FindSkill is used, this reaches the
// skill page alone.
void CSkillWnd::LimitCooldown(int32_t skillId) {
    SkillEntry* s = FindSkill(skillId);
    if (!s || s->cooldownLength == 0 || s->cooldownDeadline == 0) return;
    const uint32_t now = timeGetTime();
    const int64_t left = int64_t(int32_t(s->cooldownDeadline - now));
    const int64_t keep = int64_t(s->baseDelay) * 1000;
    if (left > keep) s->cooldownDeadline = now + uint32_t(keep);
}

// ---- life skills ---------------------------------------------------------------------------

void CSkillWnd::UseLifeSkill(int entry) {
    if (entry < 0 || entry >= kLifeEntries) return;
    const SkillEntry& s = m_lifeSkills[entry];
    if (s.id <= 0) return;
    // A player is named by the decimal real_id, any other character by its hexadecimal id followed
    // by #.
    auto sendToward = [&](const CCharacter* c) {
        if (c->is_player)
            Send("pf2 %d %d\r\n", s.id, c->real_id);
        else
            Send("pf2 %d %x#\r\n", s.id, static_cast<unsigned>(c->id));
    };
    switch (s.targetKind) {
    case 11: Send("pf2 %d\r\n", s.id); break;
    case 13: {
        const CCharacter* c = g_selectedCharacter;
        // The selection counts only if the character still carries the selected id and is not
        // dead. Otherwise the cursor goes into mode 2 with "pf <id>" as its label.
        if (c && c->id > 0 && c->id == g_selectedCharacterId && c->if_die == 0) {
            sendToward(c);
            break;
        }
        if (CMouseCursor* cursor = item_links::Cursor()) {
            char label[32];
            std::snprintf(label, sizeof label, "pf %d", s.id);
            cursor->SetMode(2, label);
        }
        break;
    }
    case 14: {
        int hx = 0, hy = 0, mx = 0, my = 0;
        if (!item_links::HeroCell(&hx, &hy)) break;
        // Turns the mouse point into a map cell of 48 x 32 pixels, counted from the hero's cell.
        // With the hero at (100, 50), a click at (454, 286) gives (4800 + 454 - 406) / 48 = 101
        // and (1600 - 286 + 318) / 32 = 51; y grows upwards on the screen.
        item_links::MousePoint(&mx, &my);
        // C++ division truncates toward zero, as the cell formula wants.
        Send("pf2 %d %d %d\r\n", s.id, (48 * hx + mx - 406) / 48, (32 * hy - my + 318) / 32);
        break;
    }
    case 19: {
        const CCharacter* c = g_hoverCharacter;
        if (c && c->id > 0 && item_links::IsLifeSkillTarget(c))
            sendToward(c);
        else
            Send("pf2 %d\r\n", s.id);
        break;
    }
    default: break;
    }
}

// ---- hot-key entries -----------------------------------------------------------------------

void CSkillWnd::ClearHotKey(int entry) {
    // Entries count from 0 here, while the server's keys count from 1.
    if (entry < 0 || entry >= kHotKeys) return;
    m_hotKeys[entry] = HotKeyPageEntry{};
    FollowCarriedEntry(entry, false);
    Send("key %d 0\r\n", entry + 1);
}

// Brings a cursor that carries hot key `entry` in line after the entry changed. The cursor's label
// starts with the key number, counted from 1, which tells whether this entry is the carried one.
// The carry ends if the entry was given other content or is now empty; otherwise its drag value is
// refreshed.
void CSkillWnd::FollowCarriedEntry(int entry, bool sameContent) {
    CMouseCursor* cursor = item_links::Cursor();
    if (!cursor || entry < 0 || entry >= kHotKeys) return;
    if (cursor->m_mode != 19 && cursor->m_mode != 20 && cursor->m_mode != 22) return;
    if (std::atoi(cursor->m_label) != entry + 1) return;
    const HotKeyPageEntry& e = m_hotKeys[entry];
    if (!sameContent || (e.templateId <= 0 && (e.skillId == 0 || e.position < 1))) {
        cursor->CancelMode();
        return;
    }
    // An item is carried by template id, a skill by its place counted from 0: position 204 is
    // carried as 203, the same group x 100 + cell that a skill taken from the window has.
    cursor->m_dragValue = e.templateId > 0 ? e.templateId : e.position - 1;
}

namespace {
void SendEntry(int key, const HotKeyPageEntry& e) {
    if (e.templateId > 0)
        Send("key %d %s\r\n", key, e.name);
    else
        Send("key %d %d\r\n", key, e.skillId);
}

// Entry `to` takes the content of `from` (an item by its bag data, else a skill).
void TakeContent(HotKeyPageEntry& to, const HotKeyPageEntry& from, int32_t position) {
    // This also resets the table flag, which is not copied, so the caller has to set it after the
    // call.
    to = HotKeyPageEntry{};
    if (from.templateId > 0) {
        std::memcpy(to.name, from.name, sizeof to.name);
        to.templateId = from.templateId;
        to.total = from.total;
        to.itemKind = from.itemKind;
    } else {
        to.skillId = from.skillId;
    }
    to.position = position;
}
}  // namespace

// Exchanges two hot keys and tells the server the new content of both. The entries have to be
// different and in range, and two empty ones send nothing.
void CSkillWnd::SwapHotKeys(int a, int b) {
    if (a == b || a < 0 || a >= kHotKeys || b < 0 || b >= kHotKeys) return;
    auto empty = [](const HotKeyPageEntry& e) { return e.templateId <= 0 && e.skillId == 0; };
    // After this step `a` is known to hold something, so only `b` can still be empty and a single
    // move case is enough.
    if (empty(m_hotKeys[a])) {
        if (empty(m_hotKeys[b])) return;
        std::swap(a, b);
    }
    // Copies are needed, because the first TakeContent overwrites an entry whose old content is
    // still to be written to the other.
    const HotKeyPageEntry oldA = m_hotKeys[a], oldB = m_hotKeys[b];
    if (empty(oldB)) {
        TakeContent(m_hotKeys[b], oldA, oldA.position);
        Send("key %d 0\r\n", a + 1);
        SendEntry(b + 1, m_hotKeys[b]);
        m_hotKeys[a] = HotKeyPageEntry{};
        m_hotKeys[b].tableFlag = oldA.tableFlag;
        m_hotKeys[a].tableFlag = oldB.tableFlag;
        return;
    }
    TakeContent(m_hotKeys[b], oldA, oldA.templateId > 0 ? 0 : oldA.position);
    SendEntry(b + 1, m_hotKeys[b]);
    m_hotKeys[a] = HotKeyPageEntry{};
    m_hotKeys[b].tableFlag = oldA.tableFlag;
    TakeContent(m_hotKeys[a], oldB, oldB.position);
    m_hotKeys[a].tableFlag = oldB.tableFlag;
    SendEntry(a + 1, m_hotKeys[a]);
}

// Updates item keys after the contents of places `a` and `b` changed over. Skill keys are skipped
// because their position means a place in a skill table. The else keeps an entry just moved to `b`
// from being moved back.
void CSkillWnd::SwapHotKeyItems(int a, int b) {
    for (HotKeyPageEntry& e : m_hotKeys) {
        if (e.templateId <= 0) continue;
        if (e.position == a)
            e.position = b;
        else if (e.position == b)
            e.position = a;
    }
}

// Gives the grid cell under a window point, counted row by row, or -1. `keys` leaves out the last
// pixel column, to agree with the bounds OnKeyDown uses.
int CSkillWnd::GridCellAt(int x, int y, bool keys) {
    if (x < kGridX || x > (keys ? kGridRight - 1 : kGridRight) || y < kGridY || y > kGridBottom) return -1;
    const int c = (x - kGridX) / kCellPitch, r = (y - kGridY) / kCellPitch;
    if (c >= kGridColumns || r >= 2) return -1;
    // The strip between two icons belongs to no cell.
    if ((x - kGridX) % kCellPitch >= kIconSize || (y - kGridY) % kCellPitch >= kIconSize) return -1;
    return c + kGridColumns * r;
}

// Finds what the current page shows in a grid cell, or null for an empty one. On the life page a
// cell names an id of the selected row, which is then looked up among the life entries; with no
// rows received, cells and entries are the same. `lifeEntry` is written only when a life skill is
// found.
SkillEntry* CSkillWnd::SkillInCell(int cell, int* lifeEntry) {
    if (cell < 0 || cell >= kSkillsPerGroup) return nullptr;
    if (m_page == kLifePage) {
        int32_t id = 0;
        int entry = -1;
        if (m_lifeRowCount > 0) {
            if (m_lifeSelected < 0 || m_lifeSelected >= kLifeRows) return nullptr;
            id = m_lifeRows[m_lifeSelected].ids[cell];
            for (int i = 0; i < kLifeEntries && id; ++i)
                if (m_lifeSkills[i].id == id) entry = i;
        } else {
            entry = cell;
        }
        if (entry < 0 || m_lifeSkills[entry].id == 0) return nullptr;
        if (lifeEntry) *lifeEntry = entry;
        return &m_lifeSkills[entry];
    }
    SkillGroup* group = SelectedGroup(m_page);
    if (!group || group->skills[cell].id == 0) return nullptr;
    return &group->skills[cell];
}

// Gives a digit key the skill under the mouse, or empties the key when the cell is empty or the
// skill has no target kind. `cell` may be -1, for which SkillInCell returns null.
void CSkillWnd::AssignDigit(int entry, int cell) {
    const int key = entry + 1;
    HotKeyPageEntry& e = m_hotKeys[entry];
    if (m_page == kLifePage) {
        const SkillEntry* s = SkillInCell(cell);
        if (s && s->id >= 1) {
            Send("key %d %d\r\n", key, s->id);
            char text[16];
            std::snprintf(text, sizeof text, "%d", s->id);
            // A life skill is passed on as text, as the slot's content comes in the server's form;
            // the other pages write the entry directly below.
            SetHotKeySlot(key, text);
        } else {
            ClearHotKey(entry);
        }
        return;
    }
    const SkillEntry* s = SkillInCell(cell);
    // An entry with a template id counts as an item, so the item half has to go before a skill can
    // take the key.
    EmptyHotKeyItem(e);
    if (s && s->targetKind > 0) {
        e.tableFlag = m_page == kAssistantPage ? 2 : 0;
        e.skillId = s->id;
        e.position = m_selected[m_page] * 100 + cell + 1;
        Send("key %d %d\r\n", key, s->id);
    } else {
        EmptyHotKeySkill(e);
        Send("key %d 0\r\n", key);
    }
}

// Does for a slot of the hot-key bar what AssignDigit does for the digit keys. The server numbers
// these slots from kFirstServerKey. Returns 1 when there is no game and so no bar, 0 once the slot
// was set or cleared.
int CSkillWnd::AssignBarKey(int slot, int cell) {
    CHotKeyBar* bar = g_winGame ? &g_winGame->m_hotkeyBar : nullptr;
    if (!bar) return 1;
    const SkillEntry* s = SkillInCell(cell);
    if (m_page == kLifePage) {
        if (s && s->id >= 1) {
            Send("key %d %d\r\n", slot + CHotKeyBar::kFirstServerKey, s->id);
            char text[16];
            std::snprintf(text, sizeof text, "%d", s->id);
            SetHotKeySlot(slot + CHotKeyBar::kFirstServerKey, text);
        } else {
            bar->ClearSkillSlot(slot);
        }
        return 0;
    }
    if (s && s->targetKind > 0)
        bar->SetSkillSlot(slot, CHotKeyBar::kSkill, s->id, m_page == kAssistantPage ? 1 : 0, m_selected[m_page], cell);
    else
        bar->ClearSkillSlot(slot);
    return 0;
}

int CSkillWnd::OnKeyDown(int key, LPARAM) {
    int mx = 0, my = 0;
    item_links::MousePoint(&mx, &my);
    const int x = mx - m_x, y = my - m_y;
    const bool overGrid = x >= kGridX && x <= kGridRight - 1 && y >= kGridY && y <= kGridBottom;
    const int cell = GridCellAt(x, y, true);
    if (key >= '0' && key <= '9') {
        if (item_links::ChatFirst() || item_links::TypingFocus()) return 0;
        // Over the grid a digit is used up even between icons, where the cell is -1 and the key is
        // emptied. Elsewhere the digit goes on to the bar's key lookup below.
        if (overGrid) {
            // Keys 1 to 9 are the first nine entries of the page and 0 is the tenth: on page 1,
            // key 3 gives entry 12 and key 0 gives entry 19.
            const int entry = item_links::HotKeyPage() * 10 + (key == '0' ? 9 : key - '1');
            AssignDigit(entry, cell);
            return 0;
        }
    }
    if (item_links::ChatFirst()) return 1;
    const bool chatFocus = g_winGame && g_winGame->ChatLineHasFocus();
    const int slot = g_winGame ? g_winGame->m_hotkeyBar.SlotForKey(key, chatFocus) : -1;
    // Slots 8 and 9 cannot be given a skill from this window.
    if (slot < 0 || slot == 8 || slot == 9) return 1;
    if (!overGrid) return 1;
    return AssignBarKey(slot, cell);
}

// ---- mouse ---------------------------------------------------------------------------------

bool CSkillWnd::DropCarried() {
    // Ends a carry on a click and tells whether there was one. A skill taken from the window (17,
    // 21) is simply let go. Content taken from a hot key (20, 22) also empties that key, here and
    // on the server, and content from the bar (34, 35) clears its slot.
    CMouseCursor* cursor = item_links::Cursor();
    if (!cursor) return false;
    switch (cursor->m_mode) {
    case 17: case 21:
        cursor->m_mode = 0;
        return true;
    case 20: case 22: {
        const int key = std::atoi(cursor->m_label);
        // atoi gives 0 for a label without a number, which this range check turns away.
        if (key >= 1 && key <= kHotKeys) {
            Send("key %d 0\r\n", key);
            SetHotKeySlot(key, "0");
        }
        cursor->m_mode = 0;
        return true;
    }
    case 34: case 35: {
        const int slot = cursor->m_dragValue;
        if (g_winGame && slot >= 0 && slot < CHotKeyBar::kSlots) g_winGame->m_hotkeyBar.ClearSlot(slot);
        cursor->SetMode(0, nullptr);
        return true;
    }
    default: return false;
    }
}

int CSkillWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    // The order of the tests matters. The scroll bar, buttons and tabs come before DropCarried, so
    // the player can turn pages with a skill in hand. The list and the grid come after it, so a
    // click there with something carried lets it go instead of picking up another skill.
    if (m_page != kLifePage && m_scrollBars[m_page]->OnLButtonDown(wParam, lParam)) return 1;
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (y >= 49 && y <= 65 && x >= 28 && x <= 163) {
        // The three tabs cover x 28 to 72, 73 to 117 and 118 to 163.
        SelectPage(x <= 72 ? kSkillPage : x <= 117 ? kAssistantPage : kLifePage);
        return 1;
    }
    if (DropCarried()) return 1;
    if (x >= kListX && x <= kListRight && y >= kListY && y <= kListY + kVisibleRows * kRowHeight - 1) {
        const int k = (y - kListY) / kRowHeight;
        if (m_page == kLifePage) {
            const int row = m_lifeScroll + k;
            if (row < kLifeRows && m_lifeRows[row].name[0]) m_lifeSelected = row;
            return 1;
        }
        const int g = ScrollOf(m_page) + k;
        if (g >= 0 && g < kGroups && Groups(m_page)[g].id > 0) {
            m_selected[m_page] = g;
            const SkillGroup& group = Groups(m_page)[g];
            // A flagged assistant group, as AddRecipeGroup can mark it, also opens the compound
            // window with that group chosen.
            if (m_page == kAssistantPage && group.flag)
                if (CCompoundWnd* compound = item_links::CompoundWindow(true)) {
                    compound->SelectGroupByName(group.name);
                    compound->SetPresetGroup(group.name);
                    compound->Show(1);
                }
        }
        return 1;
    }
    const int cell = GridCellAt(x, y);
    if (cell >= 0) {
        CMouseCursor* cursor = item_links::Cursor();
        int lifeEntry = -1;
        const SkillEntry* s = SkillInCell(cell, &lifeEntry);
        if (cursor && s) {
            if (m_page == kLifePage) {
                // A life skill is carried by its entry number in mode 21, a group skill by group x
                // 100 + cell in mode 17. m_carryPage is set with the latter, as FollowCarriedSkill
                // needs it to know the table.
                cursor->SetMode(21, nullptr);
                cursor->m_dragValue = lifeEntry;
            } else if (s->icon > 0 && s->targetKind > 0) {
                cursor->SetMode(17, nullptr);
                cursor->m_dragValue = m_selected[m_page] * 100 + cell;
                m_carryPage = m_page;
            }
        }
        return 1;
    }
    BeginDrag();
    return 1;
}

int CSkillWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (ButtonAt(x, y)) return 1;
    const int cell = GridCellAt(x, y);
    if (cell < 0) {
        // A click on the strips between icons does nothing, so a near miss does not close the
        // window as a right click elsewhere does.
        if (x >= kGridX && x <= kGridRight && y >= kGridY && y <= kGridBottom) return 1;
        Show(false);
        return 1;
    }
    int lifeEntry = -1;
    const SkillEntry* s = SkillInCell(cell, &lifeEntry);
    if (!s) return 1;
    if (m_page == kLifePage) {
        UseLifeSkill(lifeEntry);
        return 1;
    }
    if (s->icon <= 0 || s->targetKind <= 0) return 1;
    // Set before the cooldown test, so such a skill becomes pending even while it is still cooling
    // down.
    if (m_page == kSkillPage)
        for (int32_t pending : kPendingSkills)
            if (s->id == pending) item_links::SetPendingSkill(s->id);
    if (s->cooldownLength != 0) return 1;
    item_links::SendPerform(s->id, s->targetKind);
    return 1;
}

int CSkillWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (m_page != kLifePage && m_scrollBars[m_page]->OnMouseMove(wParam, lParam)) return 1;
    if (CImageButton* b = ButtonAt(x, y)) {
        HoverButton(b, m_x, m_y, wParam, lParam);
        return 1;
    }
    CHoverBox* box = item_links::HoverBox();
    // The hover box is shared with other windows; DrawHoverRow reads the owner to know whose index
    // it holds.
    if (box) box->m_owner = this;
    const int cell = GridCellAt(x, y);
    SkillEntry* s = cell >= 0 ? SkillInCell(cell) : nullptr;
    if (s) {
        const int c = cell % kGridColumns, r = cell / kGridColumns;
        if (box) {
            // 0 means no skill, so group page cells are stored one higher. Life page cells start
            // at kLifeHoverEntry, and DrawHoverRow subtracts the same offsets.
            box->m_index = m_page == kLifePage ? kLifeHoverEntry + cell : cell + 1;
            box->SetAnchor(m_y + 426 + kCellPitch * r, m_y + kGridY + kCellPitch * r, m_x + 49 + kCellPitch * c, 1);
        }
        char command[32];
        std::snprintf(command, sizeof command, "desc pf %d\r\n", s->id);
        RequestDescription(s->desc, sizeof s->desc, command);
        return 1;
    }
    if (box) box->m_index = 0;
    if (m_page != kLifePage && x >= kListX && x <= kListRight && y >= kListY && y <= 283) {
        const int g = ScrollOf(m_page) + (y - kListY) / kRowHeight;
        if (g >= 0 && g < kGroups && Groups(m_page)[g].id > 0) {
            SkillGroup& group = Groups(m_page)[g];
            char command[32];
            std::snprintf(command, sizeof command, "desc skl %d\r\n", group.id);
            RequestDescription(group.desc, sizeof group.desc, command);
            return 1;
        }
    }
    // Reached only when the mouse is over no button, skill or filled group row.
    CancelCursorModeUnlessKept();
    return 1;
}

// ---- drawing -------------------------------------------------------------------------------

int ProficiencyPercent(int level, int highest) {
    // Level 64 of 130 gives 65 x 100 / 130 = 50. The result is held between 1 and 100, so level 0
    // of 130 still shows a trace; a highest level of 0 or less gives 0 and avoids the division.
    if (highest <= 0) return 0;
    const int percent = (level + 1) * 100 / highest;
    return percent > 100 ? 100 : percent < 1 ? 1 : percent;
}

void DrawProficiencyBar(WCanvas& canvas, CAnimation& strip, int x, int y, int percent) {
    if (!strip.m_frames || strip.m_frameCount <= 0) return;
    WSprite& bar = strip.m_frames[0];
    // The uncovered part is a black box drawn before the strip, since what is drawn first stays in
    // front. A strip 30 wide at 50 percent shows 15 pixels and has 15 covered.
    const int filled = bar.GetW() * percent / 100;
    if (bar.GetW() - filled > 0) {
        WBox rest(bar.GetW() - filled, bar.GetH(), 0);
        canvas.SetPos(x + filled, y).Draw(rest, kDrawOpaque);
    }
    DrawSprite(canvas, bar, x, y, 255);
}

bool CSkillWnd::CooldownDisplay(const SkillEntry& s, uint32_t now, CooldownShown* out) {
    // Splits a running cooldown into a first phase, counted in white, and a last phase of
    // baseDelay seconds, counted in red. Returns false, with `out` untouched, when there is no
    // cooldown, its clock has not started or its deadline has passed.
    if (s.cooldownLength == 0 || s.cooldownDeadline == 0 || !Before(now, s.cooldownDeadline)) return false;
    const uint32_t base = uint32_t(s.baseDelay) * 1000;
    const uint32_t lastPhase = s.cooldownDeadline - base;
    int64_t frame = 0;
    if (Before(now, lastPhase)) {
        out->red = false;
        out->count = int((lastPhase - now) / 1000 + 1);
        // With a length of 23000 ms and a delay of 3, the first phase lasts 20000 ms. After 5000
        // ms the count is 15000 / 1000 + 1 = 16 and the frame 147 x 5000 / 20000 = 36.
        const int64_t span = int64_t(s.cooldownLength) - int64_t(base);
        const int64_t done = int64_t(s.cooldownLength) - int64_t(int32_t(s.cooldownDeadline - now));
        // A cooldown whose whole length is its last phase has no first phase to divide: its
        // shading stands at the last step.
        frame = span > 0 ? kShadingFrames * done / span : kShadingFrames - 1;
    } else {
        out->red = true;
        out->count = int((s.cooldownDeadline - now) / 1000 + 1);
        // In the same example, 1500 ms before the end the count is 2 in red and the frame 147 x
        // 1500 / 3000 = 73: the shading starts again for the last phase.
        const int64_t done = int64_t(base) - int64_t(int32_t(s.cooldownDeadline - now));
        frame = base > 0 ? kShadingFrames * done / int64_t(base) : 0;
    }
    // After a deadline was moved the share done may fall outside the phase, so the frame is held
    // within 0 to 146.
    out->frame = int(frame < 0 ? 0 : frame > kShadingFrames - 1 ? kShadingFrames - 1 : frame);
    return true;
}

void CSkillWnd::DrawSkillIcon(WCanvas& canvas, const SkillEntry& s, int cell) {
    const int cx = m_x + CellX(cell), cy = m_y + CellY(cell);
    CMainWindowText* text = Text();
    if (g_debugText && text) {
        char id[16];
        std::snprintf(id, sizeof id, "%d", s.id);
        text->DrawText(cx, cy + 40, id, kDebugColour, 0, false);
    }
    // The cooldown: the count in white (red in its last phase) over a black copy, then the
    // shading frame, all in front of the icon.
    CooldownShown shown;
    if (CooldownDisplay(s, timeGetTime(), &shown)) {
        if (text) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", shown.count);
            text->DrawText(cx + 1, cy + 1, digits, shown.red ? kRed : kWhite, 0, false);
            text->DrawText(cx + 2, cy + 2, digits, 0x000000, 0, false);
        }
        if (g_winGame) {
            CAnimation& shading = g_winGame->m_freezeAnim;
            if (shading.m_frames && shading.m_frameCount > 0) {
                // Scales the 147 steps to the frames that exist: step 73 with 10 frames gives 730
                // / 147 = 4.
                const int f = shown.frame * shading.m_frameCount / kShadingFrames;
                const int index = f < shading.m_frameCount ? f : shading.m_frameCount - 1;
                DrawSprite(canvas, shading.m_frames[index], cx, cy, 160);
            }
        }
    }
    // A skill without a target kind, which the grid does not let the player carry or use, is drawn
    // faint.
    if (CPicture* icon = SkillIconPicture(s.icon))
        DrawSprite(canvas, icon->m_sprite, cx, cy, s.targetKind < 1 ? 100 : 255);
}

void CSkillWnd::DrawGroupPage(WCanvas& canvas, int page) {
    CMainWindowText* text = Text();
    SkillGroup* groups = Groups(page);
    const int scroll = ScrollOf(page);
    const int selected = m_selected[page];
    // The selected group's skills and its description panel (front-most first).
    if (SkillGroup* group = SelectedGroup(page)) {
        // A group at level 0 shows its description but none of its skills.
        if (group->level > 0)
            for (int j = 0; j < kSkillsPerGroup; ++j)
                if (group->skills[j].icon > 0) DrawSkillIcon(canvas, group->skills[j], j);
        if (text) {
            if (DescriptionStateOf(group->desc) == DescriptionState::Known)
                text->DrawText(m_x + 20, m_y + 230, group->desc, kWhite, page == kSkillPage ? 230 : 190, false);
            char line[256];
            const int level = group->level;
            // At the top level there is no next level to pay for, so one line replaces the name,
            // level and costs.
            if (level >= kTopLevel) {
                text->DrawText(m_x + 20, m_y + 300, Line(kTopLevelLine), kWhite, 0, false);
            } else if (page == kSkillPage) {
                text->DrawText(m_x + 20, m_y + 282, group->name, kWhite, 0, false);
                std::snprintf(line, sizeof line, "%s: %d", Line(kLevelLine), level);
                text->DrawText(m_x + 20, m_y + 297, line, kWhite, 0, false);
                text->DrawText(m_x + 20, m_y + 312, Line(kNextLine), kWhite, 0, false);
                // The experience cost is the table's first value; the landed functions name the
                // two costs the other way round.
                std::snprintf(line, sizeof line, "%s: %d", Line(kExpLine), SkillUpgradeSilver(level, 0, 0));
                text->DrawText(m_x + 20, m_y + 327, line, kWhite, 0, false);
                std::snprintf(line, sizeof line, "%s: %d", Line(kSilverLine), SkillUpgradeExp(level, 0, 0));
                text->DrawText(m_x + 20, m_y + 342, line, kWhite, 0, false);
            } else {
                std::snprintf(line, sizeof line, "%s  %s: %d", group->name, Line(kLevelLine), level);
                text->DrawText(m_x + 20, m_y + 285, line, kWhite, 0, false);
                text->DrawText(m_x + 20, m_y + 300, Line(kNextLine), kWhite, 0, false);
                std::snprintf(line, sizeof line, "%s: %d", Line(kRequirementLine), SkillUpgradeRequirement(level));
                text->DrawText(m_x + 80, m_y + 315, line, kWhite, 0, false);
                std::snprintf(line, sizeof line, "%s: %d", Line(kSilverLine), SkillUpgradeExp(level, 0, 0));
                text->DrawText(m_x + 80, m_y + 330, line, kWhite, 0, false);
            }
        }
    }
    // The list rows.
    for (int k = 0; k < kVisibleRows; ++k) {
        // The row is the scroll offset plus k; the same sum is used for clicks and hovering, so
        // what is drawn in a row is what the mouse reaches there.
        const int g = scroll + k;
        if (g < 0 || g >= kGroups || groups[g].id == 0) continue;
        const SkillGroup& group = groups[g];
        const int y = m_y + kListY + kRowHeight * k;
        const bool isSelected = g == selected;
        if (text) {
            text->DrawText(m_x + kListX, y, group.name, isSelected ? kCurrentColour : kWhite, 0, false);
            char level[16];
            std::snprintf(level, sizeof level, "%3d ", group.level);
            text->DrawText(m_x + 174, y + (isSelected ? 2 : 0), level, isSelected ? kCurrentColour : kWhite, 0, false);
        }
        DrawProficiencyBar(canvas, m_proficiencyBar, m_x + 140, y + 4, ProficiencyPercent(group.level, m_proficiencyCap));
        if (m_rowBack.m_data) DrawSprite(canvas, m_rowBack.m_sprite, m_x + 140, y, 255);
        // Drawn after the row's text and bar so that it lies behind them.
        if (isSelected) canvas.SetPos(m_x + kListX, y).Draw(m_highlight, kDrawOpaque);
    }
    m_scrollBars[page]->Draw(canvas, 0, 255);
}

void CSkillWnd::DrawLifePage(WCanvas& canvas) {
    CMainWindowText* text = Text();
    // Rows from SetLifeSkills decide what is shown: the selected row's skills and the list of
    // names. Until one has arrived, the known life skills are laid out in the grid with no list.
    if (m_lifeRowCount > 0) {
        if (m_lifeSelected >= 0 && m_lifeSelected < kLifeRows) {
            const LifeRow& row = m_lifeRows[m_lifeSelected];
            // Unused ids in the row are 0, for which FindLifeEntry returns null, so their cells
            // stay empty.
            for (int j = 0; j < LifeRow::kSkills; ++j)
                if (const SkillEntry* s = FindLifeEntry(row.ids[j])) DrawSkillIcon(canvas, *s, j);
            if (text && DescriptionStateOf(row.desc) == DescriptionState::Known)
                text->DrawText(m_x + 20, m_y + 230, row.desc, kWhite, 220, false);
        }
        for (int k = 0; k < kVisibleRows; ++k) {
            const int r = m_lifeScroll + k;
            if (r >= kLifeRows || !m_lifeRows[r].name[0]) continue;
            const int y = m_y + kListY + kRowHeight * k;
            if (text)
                text->DrawText(m_x + kListX, y, m_lifeRows[r].name, r == m_lifeSelected ? kCurrentColour : kWhite, 0,
                               false);
            if (m_rowBack.m_data) DrawSprite(canvas, m_rowBack.m_sprite, m_x + 140, y, 255);
            if (r == m_lifeSelected) canvas.SetPos(m_x + kListX, y).Draw(m_highlight, kDrawOpaque);
        }
        return;
    }
    int cell = 0;
    for (const SkillEntry& s : m_lifeSkills)
        if (s.id != 0 && cell < kSkillsPerGroup) DrawSkillIcon(canvas, s, cell++);
}

void CSkillWnd::DrawTexts(WCanvas& canvas) {
    if (CMainWindowText* text = Text()) {
        text->DrawPlainText(m_x + 120, m_y + 15, Line(kTitleLine), kWhite);
        static const int kTabX[3] = {37, 82, 127};
        for (int p = 0; p < 3; ++p)
            text->DrawText(m_x + kTabX[p], m_y + 54, Line(kTabLines[p]), p == m_page ? kCurrentColour : kOtherTabColour,
                           0, false);
    }
    if (m_page == kLifePage)
        DrawLifePage(canvas);
    else
        DrawGroupPage(canvas, m_page);
}

// Draws texts, then buttons, then the background, since earlier drawing lies in front.
void CSkillWnd::Draw(WCanvas& canvas) {
    DrawTexts(canvas);
    DrawButtons(canvas);
    // The skill page's background is the window's own picture, loaded by LoadBackground;
    // m_backs[0] is not loaded.
    CPicture& back = m_page == kSkillPage ? m_background : m_backs[m_page];
    const int saved = canvas.GetChange();
    // The change mark is raised for the background when the window is dirty or the whole canvas
    // changed, and the earlier setting is put back so that later drawing is not affected.
    canvas.SetChange(m_dirty || canvas.IsAllChanged() ? 1 : 0);
    m_dirty = 0;
    if (back.m_data) DrawSprite(canvas, back.m_sprite, m_x, m_y, 255);
    canvas.SetChange(saved);
    canvas.SetPos(m_x + 10, m_y + 44).SetOvlRect(210, 275);
}

// ---- hover rows ----------------------------------------------------------------------------

bool CSkillWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    // Draws the description for the shared hover box when its owner is the skill window or the
    // learn window. Returns false when the owner is neither, or when the skill window has no skill
    // under the mouse. A description that is not yet known draws nothing but still counts as
    // handled.
    CSkillWnd* skills = item_links::SkillWindow(false);
    if (skills && box.m_owner == skills) {
        const int index = box.m_index;
        if (index < 1) return false;
        const SkillEntry* s = nullptr;
        if (skills->m_page == kLifePage) {
            if (index < kLifeHoverEntry)
                s = &skills->m_lifeSkills[0];
            else
                s = skills->SkillInCell(index - kLifeHoverEntry);
            if (s && DescriptionStateOf(s->desc) == DescriptionState::Known) box.DrawCentredBox(target, s->desc);
            return true;
        }
        if (index <= kSkillsPerGroup) s = skills->SkillInCell(index - 1);
        if (s && DescriptionStateOf(s->desc) == DescriptionState::Known) box.DrawPlainBox(target, s->desc);
        return true;
    }
    CLearnWnd* learn = item_links::LearnWindow(false);
    if (learn && box.m_owner == learn) {
        // The index counts from 1 here as well, so an index of 0 asks for cell -1.
        const SkillEntry* s = learn->SkillInCell(box.m_index - 1);
        if (s && DescriptionStateOf(s->desc) == DescriptionState::Known) box.DrawPlainBox(target, s->desc);
        return true;
    }
    return false;
}
