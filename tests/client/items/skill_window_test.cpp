// The skill window, its hot-key entries, the offer bar and the learn window, fed through the
// dispatcher with the records the server sends.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/skill_cost.h"
#include "client/dispatch/dispatch.h"
#include "client/items/learn_wnd.h"
#include "client/items/skill_icons.h"
#include "client/items/skill_offer_bar.h"
#include "client/items/skill_wnd.h"
#include "client/quest/help_data.h"
#include "client/quest/help_wnd.h"
#include "client/net/record_reader.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/scroll_bar.h"
#include "platform/engine/canvas.h"
#include "platform/engine/messages.h"
#include "tests/client/items/items_fixture.h"
#include "tests/support/picture_files.h"

namespace {

using Lines = std::vector<std::string>;
using items_test::Rec;

class SkillsTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        items_test::WritePicture("menu/skill/skillback.tcb", 262, 480);
        items_test::WritePicture("menu/skill/learnback.tcb", 262, 480);
        items_test::WritePicture("menu/pic/01.tcb", 33, 33);
        g_winGame->m_cursor->m_mode = 0;
    }
    void TearDown() override {
        FreeSkillIcons();
        ItemsTest::TearDown();
    }
    static void Group(int32_t id, int level, const std::string& name = "group") {
        Rec(83).I32(id).I32(level).I32(0).Str(name).Send();
    }
    static void Assistant(int32_t id, int level) { Rec(85).I32(id).I16(level).I32(0).Str("assist").Send(); }
    static void Skill(int32_t id, int kind, int base = 0, int seconds = 0, const std::string& name = "skill") {
        Rec(80).I32(id).I32(kind).I32(base).I32(seconds).Str(name).Send();
    }
    CSkillWnd& Skills() { return *item_links::SkillWindow(true); }
    // A mouse point over grid cell `cell` of the skill window.
    LPARAM AtGrid(int cell) {
        CSkillWnd& w = Skills();
        return At(w, CSkillWnd::CellX(cell) + 10, CSkillWnd::CellY(cell) + 10);
    }
    void MouseAt(LPARAM point) {
        g_winGame->m_cursor->m_mouseX = int(point & 0xFFFF);
        g_winGame->m_cursor->m_mouseY = int(point >> 16);
    }
};

TEST_F(SkillsTest, SkillsGoToTheirGroupsOrAreDropped) {
    Group(2100, 3);
    Assistant(570100, 5);
    Assistant(3300, 1);
    Skill(2101, 1);
    Skill(3305, 1);
    Skill(570110, 1);   // with 570120 and 570130 in group 570100
    Skill(570105, 1);
    Skill(570010, 11);  // a life skill: always the life page
    Skill(4401, 1);     // no group on either page
    CSkillWnd& w = Skills();
    EXPECT_EQ(w.m_skillGroups[0].skills[0].id, 2101);
    EXPECT_EQ(w.m_assistantGroups[1].skills[0].id, 3305);
    EXPECT_EQ(w.m_assistantGroups[0].skills[0].id, 570110);
    EXPECT_EQ(w.m_assistantGroups[0].skills[1].id, 570105);
    EXPECT_EQ(w.m_lifeSkills[0].id, 570010);
    EXPECT_EQ(w.m_lifeSkills[0].targetKind, 11);
    EXPECT_EQ(w.FindSkill(4401), nullptr);
    EXPECT_NE(w.m_skillGroups[0].skills[0].icon, 0);
    // Removal: the later skills move up.
    Skill(2102, 1);
    Rec(80).I32(-1).I32(2101).Send();
    EXPECT_EQ(w.m_skillGroups[0].skills[0].id, 2102);
    EXPECT_EQ(w.m_skillGroups[0].skills[1].id, 0);
}

// Cooldowns are the sum of two record fields in seconds: a sum past the field's range (which
// overflowed before) is held at its end, and a negative one counts as ready.
TEST_F(SkillsTest, CooldownsOfExtremeRecordsStayWithinTheirField) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    Group(2100, 3);
    const SkillEntry& s = Skills().m_skillGroups[0].skills[0];
    Skill(2101, 1, 8, 2147483640);  // a new skill
    EXPECT_EQ(s.cooldownLength, kMax);
    Skill(2101, 1, -100, 5);  // the same skill again
    EXPECT_EQ(s.cooldownLength, 0);
    Skill(2101, 1, 0, kMax);
    EXPECT_EQ(s.cooldownLength, kMax);
    Skill(2101, 255, kMax);  // a restart adds the base delay kept from before
    EXPECT_EQ(s.cooldownLength, kMax);
    Skill(2101, 255, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s.cooldownLength, 0);
    Skills().UpdateCooldowns();
    EXPECT_EQ(s.cooldownDeadline, 0u);
}

TEST_F(SkillsTest, TargetKind255RestartsTheCooldownOnTheNextFrame) {
    Group(2100, 3);
    g_winGame->m_actionReadyTime = 1234;
    Skill(2101, 1, 3);
    EXPECT_EQ(g_winGame->m_actionReadyTime, 1234u);   // a new skill restarts nothing
    Skill(2101, 255, 5);
    EXPECT_EQ(g_winGame->m_actionReadyTime, 0u);
    SkillEntry& s = Skills().m_skillGroups[0].skills[0];
    EXPECT_EQ(s.cooldownLength, 8000);
    EXPECT_EQ(s.cooldownDeadline, 0u);
    EXPECT_EQ(s.targetKind, 1);
    Skills().UpdateCooldowns();
    EXPECT_EQ(s.cooldownDeadline, m_clock->Now() + 8000);
    // White from 6 down to 1 for five seconds, then red from 3 down to 1 (each count is the
    // whole seconds left in its phase, plus one).
    struct Step { uint32_t at; int count; bool red; };
    const Step steps[] = {{0, 6, false},    {1, 5, false},    {1001, 4, false}, {4999, 1, false},
                          {5001, 3, true}, {6001, 2, true}, {7999, 1, true}};
    const uint32_t start = m_clock->Now();
    for (const Step& step : steps) {
        CSkillWnd::CooldownShown shown;
        ASSERT_TRUE(CSkillWnd::CooldownDisplay(s, start + step.at, &shown)) << step.at;
        EXPECT_EQ(shown.count, step.count) << step.at;
        EXPECT_EQ(shown.red, step.red) << step.at;
        EXPECT_GE(shown.frame, 0);
        EXPECT_LE(shown.frame, 146);
    }
    CSkillWnd::CooldownShown shown;
    EXPECT_FALSE(CSkillWnd::CooldownDisplay(s, start + 8000, &shown));
    m_clock->Advance(8000);
    Skills().UpdateCooldowns();
    EXPECT_EQ(s.cooldownLength, 0);
    // A later limit keeps at most the base delay of a running cooldown.
    Skill(2101, 255, 5);
    Skills().UpdateCooldowns();
    Skills().LimitCooldown(2101);
    EXPECT_EQ(s.cooldownDeadline, m_clock->Now() + 3000);
}

TEST_F(SkillsTest, GroupRemovalAndTheScrollRange) {
    g_hero->m_skillGroupBits = 0;
    Group(161, 1);
    Group(261, 1);
    EXPECT_EQ(g_hero->m_skillGroupBits, 3);
    Group(300, 2);
    Skill(301, 1);
    // Hot-key entry 0 points at group 2 (300); it moves down when group 161 goes.
    Skills().m_hotKeys[0].skillId = 301;
    Skills().m_hotKeys[0].position = 201;
    Rec(83).I32(0xFFFF).I32(161).Send();
    EXPECT_EQ(g_hero->m_skillGroupBits, 2);
    EXPECT_EQ(Skills().m_skillGroups[0].id, 261);
    EXPECT_EQ(Skills().m_skillGroups[1].id, 300);
    EXPECT_EQ(Skills().m_skillGroups[1].skills[0].id, 301);
    EXPECT_EQ(Skills().m_hotKeys[0].position, 101);
    // 8 or fewer groups: count 1; 12 groups: count 5.
    for (int g = 3; g <= 8; ++g) Group(1000 * g, 1);
    EXPECT_EQ(Skills().m_scrollBars[0]->GetCount(), 1);
    for (int g = 9; g <= 12; ++g) Group(1000 * g, 1);
    EXPECT_EQ(Skills().m_scrollBars[0]->GetCount(), 5);
}

// The selected group's highlight lies behind its row and ends where the list's scroll bar
// begins: nothing of it over the bar's column.
TEST_F(SkillsTest, TheSelectedRowsHighlightLeavesTheScrollBarWhole) {
    Group(161, 1, "Blade arts");
    CSkillWnd& w = Skills();
    w.m_selected[0] = 0;
    WCanvas canvas(800, 600);
    w.Draw(canvas);
    const int top = w.m_y + CSkillWnd::kListY;
    auto highlight = [&](int left, int right) {
        int n = 0;
        for (int y = top; y < top + 16; ++y)
            for (int x = w.m_x + left; x < w.m_x + right; ++x) n += canvas.GetCover(x, y) != 0 && canvas.GetPixel(x, y) == 16;
        return n;
    };
    EXPECT_GT(highlight(CSkillWnd::kListX, CSkillWnd::kListBarX), 100);
    EXPECT_EQ(highlight(CSkillWnd::kListBarX, CSkillWnd::kListX + 210), 0);
}

TEST_F(SkillsTest, DigitKeysAssignTheSkillUnderTheMouse) {
    Group(2100, 3);
    Skill(2101, 1);
    CSkillWnd& w = Skills();
    w.m_selected[0] = 0;
    MouseAt(AtGrid(0));
    EXPECT_EQ(w.OnKeyDown('3', 0), 0);
    EXPECT_EQ(TakeSent(), (Lines{"key 3 2101\r\n"}));
    EXPECT_EQ(w.m_hotKeys[2].skillId, 2101);
    EXPECT_EQ(w.m_hotKeys[2].position, 1);
    g_winGame->m_quickBarPage = 2;
    w.OnKeyDown('0', 0);
    EXPECT_EQ(TakeSent(), (Lines{"key 30 2101\r\n"}));
    g_winGame->m_quickBarPage = 0;
    MouseAt(AtGrid(5));   // an empty cell
    w.OnKeyDown('3', 0);
    EXPECT_EQ(TakeSent(), (Lines{"key 3 0\r\n"}));
    EXPECT_EQ(w.m_hotKeys[2].skillId, 0);
    // A key that held an item: the skill put on it, or the key emptied, leaves no item behind
    // (an item would still be drawn and used on that key).
    for (int cell : {0, 5}) {
        HotKeyPageEntry& e = w.m_hotKeys[2];
        std::strcpy(e.name, "tonic");
        e.templateId = 55;
        e.total = 4;
        e.itemKind = 6;
        e.position = 7;
        MouseAt(AtGrid(cell));
        w.OnKeyDown('3', 0);
        EXPECT_EQ(TakeSent(), (Lines{cell == 0 ? "key 3 2101\r\n" : "key 3 0\r\n"})) << cell;
        EXPECT_EQ(e.templateId, 0) << cell;
        EXPECT_STREQ(e.name, "") << cell;
        EXPECT_EQ(e.total, 0) << cell;
        EXPECT_EQ(e.skillId, cell == 0 ? 2101 : 0) << cell;
        EXPECT_EQ(e.position, cell == 0 ? 1 : 0) << cell;
    }
    // While the chat line has the keyboard nothing happens.
    g_winGame->m_chatKeepsFocus = 1;
    EXPECT_EQ(w.OnKeyDown('3', 0), 0);
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(SkillsTest, SwappingEntries) {
    CSkillWnd& w = Skills();
    w.m_hotKeys[4].skillId = 2101;
    w.m_hotKeys[4].position = 1;
    w.SwapHotKeys(4, 9);
    EXPECT_EQ(TakeSent(), (Lines{"key 5 0\r\n", "key 10 2101\r\n"}));
    EXPECT_EQ(w.m_hotKeys[9].skillId, 2101);
    EXPECT_EQ(w.m_hotKeys[9].position, 1);
    EXPECT_EQ(w.m_hotKeys[4].skillId, 0);
    // Two item entries: each key gets the other's name.
    std::strcpy(w.m_hotKeys[0].name, "tonic");
    w.m_hotKeys[0].templateId = 55;
    w.m_hotKeys[0].position = 3;
    std::strcpy(w.m_hotKeys[1].name, "rope");
    w.m_hotKeys[1].templateId = 66;
    w.m_hotKeys[1].position = 7;
    w.SwapHotKeys(0, 1);
    EXPECT_EQ(TakeSent(), (Lines{"key 2 tonic\r\n", "key 1 rope\r\n"}));
    EXPECT_STREQ(w.m_hotKeys[0].name, "rope");
    EXPECT_EQ(w.m_hotKeys[0].position, 7);
    EXPECT_EQ(w.m_hotKeys[1].position, 0);
    // Two empty entries, the same entry, or one out of range: nothing.
    w.SwapHotKeys(20, 21);
    w.SwapHotKeys(3, 3);
    w.SwapHotKeys(-1, 40);
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(SkillsTest, TheOfferBar) {
    Group(2100, 3);
    for (int k = 1; k <= 6; ++k) Skill(2100 + k, 1);
    auto offer = [](int flag, int32_t id) { Rec(185).U8(2).U8(flag).I32(id).Send(); };
    offer(1, 2101);
    CSkillOfferBar& bar = *g_winGame->m_skillOfferBar;
    ASSERT_EQ(bar.m_ids.size(), 1u);
    offer(1, 2101);   // already on the bar: no change
    EXPECT_EQ(bar.m_ids.size(), 1u);
    offer(0, 2101);   // flag 0 removes it
    EXPECT_TRUE(bar.m_ids.empty());
    offer(0, 9999);   // the skill page does not hold it
    EXPECT_TRUE(bar.m_ids.empty());
    for (int k = 1; k <= 6; ++k) offer(0, 2100 + k);   // not on the bar: added whatever the flag
    ASSERT_EQ(bar.m_ids.size(), 6u);
    // Only five are drawn, but the sixth still takes a click.
    const int x = CSkillOfferBar::kX + CSkillOfferBar::kPitch * 5 + 10, y = CSkillOfferBar::kY + 10;
    EXPECT_EQ(bar.OnLButtonDown(x | (y << 16)), 1);
    EXPECT_EQ(Cursor().m_mode, 17);
    EXPECT_EQ(Cursor().m_dragValue, 5);
    EXPECT_EQ(bar.m_ids.size(), 5u);
    EXPECT_EQ(bar.OnLButtonDown((CSkillOfferBar::kX - 1) | (y << 16)), 0);
    EXPECT_EQ(bar.CancelTargeting(), 1);
    EXPECT_EQ(Cursor().m_mode, 0);
}

// The bar names its skills by id: a removal that moves the skill page's records keeps each
// offered skill, and a removed skill leaves the bar.
TEST_F(SkillsTest, TheOfferBarFollowsItsSkillsWhenRecordsMove) {
    Group(2100, 3);
    Group(2200, 3);
    for (int32_t id : {2101, 2102, 2103, 2201}) Skill(id, 1);
    for (int32_t id : {2102, 2103, 2201}) Rec(185).U8(2).U8(0).I32(id).Send();
    CSkillOfferBar& bar = *g_winGame->m_skillOfferBar;
    ASSERT_EQ(bar.m_ids, (std::vector<int32_t>{2102, 2103, 2201}));
    Rec(80).I32(-1).I32(2102).Send();   // Stab goes: 2103 moves into its record
    EXPECT_EQ(bar.m_ids, (std::vector<int32_t>{2103, 2201}));
    Rec(83).I32(0xFFFF).I32(2100).Send();   // the first group goes: 2200 moves up
    EXPECT_EQ(bar.m_ids, (std::vector<int32_t>{2201}));
    // A click carries the skill from its new place: group 0, index 0.
    const int y = CSkillOfferBar::kY + 10;
    EXPECT_EQ(bar.OnLButtonDown((CSkillOfferBar::kX + 10) | (y << 16)), 1);
    EXPECT_EQ(Cursor().m_dragValue, 0);
}

// A skill carried towards the hot-key row is the skill picked up: a record that removes a group
// or a skill before it moves the carry with its skill; one that removes the carried skill, or
// its group, ends the carry. The drop goes through the game screen's own routing.
TEST_F(SkillsTest, ACarriedSkillStaysOnItsSkillWhenRecordsMoveTheSkillPage) {
    struct Case {
        const char* what;
        int32_t carried;
        bool groupGoes;     // else a skill goes
        int32_t removed;
        const char* sent;   // nullptr: the carry ended, nothing sent
    } const cases[] = {
        {"a group before it", 2201, true, 2100, "key 1 2201\r\n"},
        {"a skill before it", 2202, false, 2201, "key 1 2202\r\n"},
        {"the skill itself", 2201, false, 2201, nullptr},
        {"its group", 2202, true, 2200, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec(83).I32(0).Send();
        // The row's first entry starts empty: a click on it without a carry uses nothing.
        Skills().m_hotKeys[0] = HotKeyPageEntry{};
        Group(2100, 3);
        Group(2200, 3);
        for (int32_t id : {2101, 2201, 2202}) Skill(id, 1);
        Rec(185).U8(2).U8(0).I32(c.carried).Send();
        CSkillOfferBar& bar = *g_winGame->m_skillOfferBar;
        const int y = CSkillOfferBar::kY + 10;
        ASSERT_EQ(bar.OnLButtonDown((CSkillOfferBar::kX + 10) | (y << 16)), 1);
        ASSERT_EQ(Cursor().m_mode, 17);
        if (c.groupGoes)
            Rec(83).I32(0xFFFF).I32(c.removed).Send();
        else
            Rec(80).I32(-1).I32(c.removed).Send();
        TakeSent();
        g_winGame->OnLButtonDown(0, LPARAM((374 + 10) | (570 << 16)));   // the row's first entry
        EXPECT_EQ(Cursor().m_mode, 0);
        EXPECT_EQ(TakeSent(), c.sent ? Lines{c.sent} : Lines{});
    }
}

// A hot key keeps its skill's place in the page's table: a removal that moves the later skills of
// its group, or the later groups, up moves the key with its skill (on every page of the row, on
// the assistant page too, and on the bar), and the key of a skill that went uses nothing, never
// the skill that came into its place; a life skill's key, which names its life record, stays
// when the first group goes. The keys come from the server's records; the uses go through the
// game screen's own click on the row and its F3 key.
TEST_F(SkillsTest, AHotKeyUsesItsOwnSkillWhenRecordsMoveTheSkillPage) {
    struct Case {
        const char* what;
        int key;             // server key: 1..40 the row, 49 the bar's slot 8
        int32_t skill;       // on the key
        int removal;         // 80: the skill, 83: a skill group, 85: an assistant group
        int32_t removed;
        int32_t used;        // 0: nothing
    } const cases[] = {
        {"a skill before it", 1, 2102, 80, 2101, 2102},
        {"a group before it, on the row's third page", 25, 2201, 83, 2100, 2201},
        {"an assistant group before it", 2, 3401, 85, 3300, 3401},
        {"the skill itself", 1, 2102, 80, 2102, 0},
        {"on the bar, a skill before it", 49, 2102, 80, 2101, 2102},
        {"on the bar, the skill itself", 49, 2102, 80, 2102, 0},
        {"a life skill's key, the first group gone", 3, 570010, 83, 2100, 570010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec(83).I32(0).Send();
        for (HotKeyPageEntry& e : Skills().m_hotKeys) e = HotKeyPageEntry{};
        g_winGame->m_hotkeyBar.Reset();
        Group(2100, 3);
        Group(2200, 3);
        for (int32_t id : {2101, 2102, 2103, 2201}) Skill(id, 1);
        Assistant(3300, 1);
        Assistant(3400, 1);
        for (int32_t id : {3301, 3401}) Skill(id, 1);
        Skill(570010, 11);   // Fishing, a life skill aimed at nothing
        Rec(75).U8(c.key).Str(std::to_string(c.skill)).Send();
        if (c.removal == 80)
            Rec(80).I32(-1).I32(c.removed).Send();
        else
            Rec(c.removal).I32(0xFFFF).I32(c.removed).Send();
        m_clock->Advance(5000);
        g_heroCharacter->m_autoAttackPending = 0;
        TakeSent();
        if (c.key == 49) {
            g_winGame->OnKeyDown(VK_F3, 0);
        } else {
            g_winGame->m_quickBarPage = (c.key - 1) / 10;
            g_winGame->OnLButtonDown(0, LPARAM((374 + 37 * ((c.key - 1) % 10) + 10) | (570 << 16)));
        }
        const Lines sent = TakeSent();
        Lines performed;
        for (const std::string& line : sent)
            if (line.rfind("pf", 0) == 0) performed.push_back(line.substr(line.rfind(' ', line.size() - 3) + 1));
        EXPECT_EQ(performed, c.used ? Lines{std::to_string(c.used) + "\r\n"} : Lines{});
    }
    g_winGame->m_quickBarPage = 0;
}

// A life skill carried from the life page is that skill: a record that takes it away ends the
// carry, even when another life skill comes into its place before the drop; one that adds a
// life skill elsewhere leaves it carried. Picked up and dropped through the game screen.
TEST_F(SkillsTest, ACarriedLifeSkillStaysTheSkillPickedUp) {
    struct Case {
        const char* what;
        bool removed;       // Fishing is taken away before Digging comes
        const char* sent;   // nullptr: the carry ended, nothing sent
    } const cases[] = {
        {"taken away, another in its place", true, nullptr},
        {"another added", false, "key 1 570010\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSkillWnd& w = Skills();
        for (SkillEntry& e : w.m_lifeSkills) e = SkillEntry{};
        Skill(570010, 11);
        Skill(570020, 13);
        w.Show(1);
        g_winGame->OnLButtonDown(0, At(w, 140, 55));   // the life page's tab
        g_winGame->OnLButtonDown(0, AtGrid(0));
        ASSERT_EQ(Cursor().m_mode, 21);
        if (c.removed) Rec(80).I32(-1).I32(570010).Send();
        Skill(570080, 14);
        w.Show(0);
        TakeSent();
        g_winGame->OnLButtonDown(0, LPARAM((374 + 10) | (570 << 16)));   // the row's first entry
        EXPECT_EQ(Cursor().m_mode, 0);
        EXPECT_EQ(TakeSent(), c.sent ? Lines{c.sent} : Lines{});
        w.m_hotKeys[0] = HotKeyPageEntry{};
    }
}

// The server clears the groups (record 83 with group 0) and sends the groups and skills again in
// another order: the offered skill stays the one offered, never the skill that took its old
// record.
TEST_F(SkillsTest, TheOfferBarKeepsItsSkillThroughAResentSkillPage) {
    Group(2100, 3);
    Group(2200, 3);
    Skill(2101, 1);
    Skill(2201, 1);
    Rec(185).U8(2).U8(1).I32(2101).Send();
    CSkillOfferBar& bar = *g_winGame->m_skillOfferBar;
    const int y = CSkillOfferBar::kY + 10, first = (CSkillOfferBar::kX + 10) | (y << 16);
    Group(0, 0);
    Group(2200, 3);   // takes the first group's place and empties its skills
    EXPECT_EQ(bar.OnLButtonDown(first), 0);   // 2101 is on no page now: nothing to carry
    Group(2100, 3);
    Skill(2201, 1);
    Skill(2101, 1);
    // 2101 now stands in group 1; 2201 took its old record.
    EXPECT_EQ(bar.OnLButtonDown(first), 1);
    EXPECT_EQ(Cursor().m_mode, 17);
    EXPECT_EQ(Cursor().m_dragValue, 100);
}

// The server sends the skill page again (record 83 with group 0) without the group of two
// offered skills: the bar draws the offered skill it still holds in its first place, and a
// click takes the skill whose icon is drawn under it, never one that is not drawn.
TEST_F(SkillsTest, AClickOnTheOfferBarTakesTheSkillDrawnUnderIt) {
    const std::vector<uint16_t> palette = imgcodec::StandardPalette();
    const struct { int32_t id; int colour; } icons[] = {{2101, imgcodec::kRed}, {2102, imgcodec::kOrange}, {2201, imgcodec::kBlue}};
    for (const auto& icon : icons) {
        imgcodec::TcbHeader header;
        header.plus = true;
        header.width = header.height = 33;
        const imgcodec::IndexedImage box(33, 33, icon.colour);
        ASSERT_TRUE(test_support::WriteFileBytes("menu/pic/" + std::to_string(icon.id) + ".tcb",
                                                 imgcodec::WriteTcb(palette, imgcodec::EncodeFrame(box, {}), header)));
    }
    Group(2100, 3);
    Group(2200, 3);
    for (int32_t id : {2101, 2102, 2201}) Skill(id, 1);
    for (int32_t id : {2101, 2201, 2102}) Rec(185).U8(2).U8(0).I32(id).Send();
    // Resent: 2200 takes the first group's record (Slash and Stab go), 2100 the second (Fire
    // goes), and only Fire comes back.
    Group(0, 0);
    Group(2200, 3);
    Group(2100, 3);
    Skill(2201, 1);
    CSkillOfferBar& bar = *g_winGame->m_skillOfferBar;
    WCanvas canvas(800, 600);
    bar.Draw(canvas);
    const int y = CSkillOfferBar::kY + 16;
    auto place = [&](int n) { return CSkillOfferBar::kX + CSkillOfferBar::kPitch * n + 16; };
    EXPECT_EQ(canvas.GetPixel(place(0), y), palette[imgcodec::kBlue]);
    for (int n = 1; n < CSkillOfferBar::kShown; ++n) EXPECT_EQ(canvas.GetPixel(place(n), y), 0) << n;
    // The empty place beside Fire takes nothing; Fire's own place carries Fire.
    EXPECT_EQ(bar.OnLButtonDown(place(1) | (y << 16)), 0);
    EXPECT_EQ(Cursor().m_mode, 0);
    ASSERT_EQ(bar.OnLButtonDown(place(0) | (y << 16)), 1);
    EXPECT_EQ(Cursor().m_mode, 17);
    const int carried = Cursor().m_dragValue;
    EXPECT_EQ(Skills().Groups(CSkillWnd::kSkillPage)[carried / 100].skills[carried % 100].id, 2201);
    // Slash comes back (its group kept it offered): it is drawn, and taken, in the first place.
    Cursor().m_mode = 0;
    Skill(2101, 1);
    WCanvas again(800, 600);
    bar.Draw(again);
    EXPECT_EQ(again.GetPixel(place(0), y), palette[imgcodec::kRed]);
    EXPECT_EQ(again.GetPixel(place(1), y), 0);
    ASSERT_EQ(bar.OnLButtonDown(place(0) | (y << 16)), 1);
    const int slash = Cursor().m_dragValue;
    EXPECT_EQ(Skills().Groups(CSkillWnd::kSkillPage)[slash / 100].skills[slash % 100].id, 2101);
}

TEST_F(SkillsTest, LifeSkillsByTargetKind) {
    Skill(570010, 11);
    Skill(570020, 13);
    Skill(570080, 14);
    CSkillWnd& w = Skills();
    w.UseLifeSkill(0);
    EXPECT_EQ(TakeSent(), (Lines{"pf2 570010\r\n"}));
    // Kind 13 without a selection: targeting mode 2 with the label, nothing sent.
    g_selectedCharacter = nullptr;
    w.UseLifeSkill(1);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Cursor().m_mode, 2);
    EXPECT_STREQ(Cursor().m_label, "pf 570020");
    CCharacter target(2);
    target.id = 0x4d2;
    target.real_id = 77;
    target.is_player = 1;
    g_selectedCharacter = &target;
    g_selectedCharacterId = target.id;
    w.UseLifeSkill(1);
    target.is_player = 0;
    w.UseLifeSkill(1);
    target.if_die = 1;
    w.UseLifeSkill(1);
    EXPECT_EQ(TakeSent(), (Lines{"pf2 570020 77\r\n", "pf2 570020 4d2#\r\n"}));
    g_selectedCharacter = nullptr;
    // Kind 14: the cell under the mouse from the hero's cell.
    g_heroCharacter->x = 10;
    g_heroCharacter->y = 20;
    Cursor().m_mouseX = 406 + 96;
    Cursor().m_mouseY = 318 - 64;
    w.UseLifeSkill(2);
    EXPECT_EQ(TakeSent(), (Lines{"pf2 570080 12 22\r\n"}));
    // Kind 19: aimed at the figure under the mouse only when it takes such skills.
    Skill(570140, 19);
    target.if_die = 0;
    target.is_player = 1;
    g_hoverCharacter = &target;
    w.UseLifeSkill(3);
    target.m_lifeSkillTarget = 1;
    w.UseLifeSkill(3);
    target.id = 0;
    w.UseLifeSkill(3);
    g_hoverCharacter = nullptr;
    EXPECT_EQ(TakeSent(), (Lines{"pf2 570140\r\n", "pf2 570140 77\r\n", "pf2 570140\r\n"}));
}

TEST_F(SkillsTest, LifeRowsKeepAtMost14IdsAnd199NameBytes) {
    // Count 20 and name length 255: the row keeps 14 ids and 199 name bytes.
    Rec big(165);
    big.U8(20);
    for (int k = 0; k < 20; ++k) big.I32(570000 + k);
    big.U8(255).Raw(std::string(255, 'n')).Str("desc");
    CSkillWnd& w = Skills();
    w.SetLifeSkills(CRecordReader(big.m_bytes.data() + 2, big.m_bytes.size() - 2));
    EXPECT_EQ(w.m_lifeRowCount, 1);
    EXPECT_EQ(w.m_lifeRows[0].ids[13], 570013);
    EXPECT_EQ(std::strlen(w.m_lifeRows[0].name), 199u);
    EXPECT_STREQ(w.m_lifeRows[0].desc, "desc");
    // A record that ends inside the name: nothing is read past its end.
    Rec cut(165);
    cut.U8(5).U8(2).I32(570010).I32(570020).U8(200).Raw("Craft");
    cut.Send();
    EXPECT_STREQ(w.m_lifeRows[1].name, "Craft");
    EXPECT_EQ(w.m_lifeRows[1].desc[0], 0);
    EXPECT_EQ(w.m_lifeRows[1].ids[1], 570020);
    EXPECT_EQ(w.m_lifeRows[1].ids[2], 0);
    // A plain row.
    Rec(165).U8(5).U8(1).I32(570080).U8(4).Raw("Cook").Str("Make food.").Send();
    EXPECT_STREQ(w.m_lifeRows[2].name, "Cook");
    EXPECT_STREQ(w.m_lifeRows[2].desc, "Make food.");
    EXPECT_EQ(w.m_lifeRowCount, 3);
}

class LearnTest : public SkillsTest {
protected:
    CLearnWnd& Learn() { return *g_winGame->m_learnWnd; }
    static void Row(int32_t id, int level, int maxLevel, const std::string& name = "row") {
        Rec(115).I32(id).I16(level).I16(maxLevel).Str(name).Send();
    }
    void Open() { Rec(115).I32(0).I32(0x1a2b).I16(25).I16(0).Send(); }
};

TEST_F(LearnTest, OpeningRowsAndTheSkillCopy) {
    // A skill record before any opening closes the window and leaves nothing.
    Skill(2101, 1);
    ASSERT_NE(g_winGame->m_learnWnd, nullptr);
    EXPECT_FALSE(Learn().IsOpen());
    EXPECT_EQ(Learn().m_skills[0][0].id, 0);
    Open();
    EXPECT_TRUE(Learn().IsOpen());
    EXPECT_EQ(Learn().m_teacherId, 0x1a2b);
    EXPECT_STREQ(Learn().m_numberField->m_text, "25");
    Row(2100, 3, 10, "Blades");
    Row(2200, 1, 5);
    EXPECT_EQ(Learn().m_rows[0].level, 3);
    EXPECT_EQ(Learn().m_rows[1].id, 2200);
    EXPECT_EQ(ProficiencyPercent(3, 10), 40);
    EXPECT_EQ(ProficiencyPercent(0, 1000), 1);
    EXPECT_EQ(ProficiencyPercent(20, 10), 100);
    Skill(2101, 1);
    Skill(2102, 0);
    EXPECT_EQ(Learn().m_skills[0][0].id, 2101);
    EXPECT_EQ(Learn().m_skills[0][1].id, 2102);
    // The skill window's group record sets the row's level.
    Group(2100, 4);
    EXPECT_EQ(Learn().m_rows[0].level, 4);
}

TEST_F(LearnTest, CostsLevelCapAndTheLearnButton) {
    g_skillCostTable[3] = {500, 900};   // experience 500 and silver 900 to raise level 3
    Open();
    Row(2100, 3, 10);
    Row(2200, 150, 150);
    CLearnWnd& w = Learn();
    w.m_selected = 0;
    struct Case { uint32_t experience; int32_t money; bool can; };
    for (const Case& c : {Case{500, 900, true}, Case{499, 900, false}, Case{500, 899, false}}) {
        g_hero->m_experience = c.experience;
        g_hero->m_money = c.money;
        EXPECT_EQ(w.CanLearn(), c.can) << c.experience << " " << c.money;
        EXPECT_EQ(w.CostLines().find("\x1bR") != std::string::npos, !c.can);
        EXPECT_NE(w.CostLines().find("500 Exp, 900 Silver"), std::string::npos);
    }
    g_hero->m_experience = 500;
    g_hero->m_money = 900;
    TakeSent();
    CLearnWnd::OnLearn();
    CLearnWnd::LearnOnce();
    EXPECT_EQ(TakeSent(), (Lines{"learn 1a2b# !! 2100\r\n", "learn 1a2b# ! 2100\r\n"}));
    g_hero->m_money = 899;
    CLearnWnd::OnLearn();
    CLearnWnd::LearnOnce();
    w.m_selected = 1;   // level 150: never
    g_hero->m_money = 1 << 30;
    g_hero->m_experience = 1u << 30;
    EXPECT_FALSE(w.CanLearn());
    CLearnWnd::OnLearn();
    CLearnWnd::LearnOnce();
    EXPECT_TRUE(TakeSent().empty());
    g_skillCostTable[3] = {};
}

// The number field holds its number, draws nothing over the cost lines and takes no keys: with
// the window open, and after a click where the field lies, the keyboard stays the game's.
TEST_F(LearnTest, TheNumberFieldIsNotDrawnAndTakesNoKeys) {
    Open();
    CLearnWnd& w = Learn();
    ASSERT_STREQ(w.m_numberField->m_text, "25");
    EXPECT_EQ(g_focusedInput, nullptr);
    w.OnLButtonDown(0, At(w, CLearnWnd::kFieldX + 5, CLearnWnd::kFieldY + 5));
    g_dragWindow = nullptr;
    EXPECT_EQ(g_focusedInput, nullptr);
    EXPECT_EQ(g_winGame->OnHotkeyChar('1', 0), 1);
    auto field = [&w] {
        WCanvas canvas(800, 600);
        canvas.Clear(0);
        w.Draw(canvas);
        std::vector<WPixel> out;
        for (int y = 0; y < CLearnWnd::kFieldH; ++y)
            for (int x = 0; x < CLearnWnd::kFieldW; ++x)
                out.push_back(canvas.GetPixel(w.m_x + CLearnWnd::kFieldX + x, w.m_y + CLearnWnd::kFieldY + y));
        return out;
    };
    const std::vector<WPixel> shown = field();
    // The same window with an empty field.
    w.m_numberField->Clear();
    EXPECT_EQ(field(), shown);
    EXPECT_STREQ(w.m_numberField->m_text, "");
}

TEST_F(LearnTest, ARowWithoutADescriptionAsksOnEveryClick) {
    Open();
    Row(2100, 3, 10);
    CLearnWnd& w = Learn();
    TakeSent();
    const LPARAM row0 = At(w, CLearnWnd::kListX + 5, CLearnWnd::kListY + 5);
    w.OnLButtonDown(0, row0);
    w.OnLButtonDown(0, row0);
    EXPECT_EQ(TakeSent(), (Lines{"desc skill 2100\r\n", "desc skill 2100\r\n"}));
    EXPECT_EQ(w.m_selected, 0);
    std::strcpy(w.m_rows[0].desc, "Blades.");
    w.OnLButtonDown(0, row0);
    EXPECT_TRUE(TakeSent().empty());
}

// The help operation opens the help book on the shown page's topic.
TEST_F(SkillsTest, HelpOpensTheTopicOfTheShownPage) {
    CSkillWnd& w = Skills();
    const struct { int page; int line; const char* title; } pages[] = {
        {CSkillWnd::kSkillPage, 173, "Skill help"}, {CSkillWnd::kAssistantPage, 779, "Assistant help"},
        {CSkillWnd::kLifePage, 780, "Life help"}};
    const char* saved[3];
    for (int k = 0; k < 3; ++k) {
        saved[k] = g_languageText[pages[k].line];
        g_languageText[pages[k].line] = pages[k].title;
    }
    for (auto [page, line, title] : pages) {
        w.m_page = page;
        w.OpenHelp();
        ASSERT_NE(g_winGame->m_helpWnd, nullptr);
        EXPECT_TRUE(g_winGame->m_helpWnd->IsOpen());
        EXPECT_STREQ(g_winGame->m_helpWnd->m_data->m_pageTitle, title) << line;
        g_winGame->m_helpWnd->Show(false);
    }
    for (int k = 0; k < 3; ++k) g_languageText[pages[k].line] = saved[k];
}

// A digit pressed over the open window's grid only puts the skill on the hot key: the character
// the same press makes does not use that hot key too. Off the grid the digit uses it.
TEST_F(SkillsTest, ADigitPutOnAHotKeyOverTheWindowDoesNotAlsoUseIt) {
    Group(2100, 3);
    Skill(2101, 1);
    CSkillWnd& w = Skills();
    w.m_selected[0] = 0;
    w.Show(true);
    m_clock->Advance(5000);
    MouseAt(AtGrid(0));
    g_winGame->OnKeyDown('3', 0);
    EXPECT_EQ(g_winGame->OnChar('3', 0), -1);
    EXPECT_EQ(TakeSent(), (Lines{"key 3 2101\r\n"}));
    EXPECT_EQ(w.m_hotKeys[2].lastUse, 0u);
    // A press over the grid whose key-down makes no character (Ctrl held) leaves nothing behind:
    // the next press, off the grid, uses the hot key.
    g_winGame->OnKeyDown('3', 0);
    MouseAt(LPARAM(700 | (20 << 16)));
    g_winGame->OnKeyDown('3', 0);
    g_winGame->OnChar('3', 0);
    EXPECT_EQ(w.m_hotKeys[2].lastUse, m_clock->Now());
}

}  // namespace
