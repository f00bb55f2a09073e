#include <cstring>

#include "client/actor/hot_key_bar.h"
#include "tests/client/actor/actor_fixture.h"

namespace {

using HotKeys = ActorTest;

void SetKey(ActorTest& t, int key, const std::string& text) {
    std::vector<uint8_t> rec = ActorTest::Record(75, Bytes().U8(key).Str(text));
    DispatchServerMessage(rec.data(), rec.size());
}

TEST_F(HotKeys, ServerKeysFillPageEntriesWithSkillsAndLifeSkills) {
    CSkillWnd& skill = Skills();
    skill.m_skillGroups[2].skills[5].id = 2110;
    skill.m_assistantGroups[1].skills[0].id = 3300;
    skill.m_lifeSkills[4].id = 570020;
    SetKey(*this, 1, "2110");
    EXPECT_EQ(skill.m_hotKeys[0].skillId, 2110);
    EXPECT_EQ(skill.m_hotKeys[0].position, 206);
    EXPECT_EQ(skill.m_hotKeys[0].tableFlag, 0);
    SetKey(*this, 2, "3300");
    EXPECT_EQ(skill.m_hotKeys[1].tableFlag, 2);
    EXPECT_EQ(skill.m_hotKeys[1].position, 101);
    SetKey(*this, 3, "570020");
    EXPECT_EQ(skill.m_hotKeys[2].skillId, 570020);
    EXPECT_EQ(skill.m_hotKeys[2].position, 5);
    SetKey(*this, 3, "0");   // "0" empties the entry while any entry has no skill
    EXPECT_EQ(skill.m_hotKeys[2].skillId, 0);
    SetKey(*this, 4, "999999");   // in no table: the entry stays empty
    EXPECT_EQ(skill.m_hotKeys[3].skillId, 0);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(HotKeys, ItemNamesKeepOneEntryAPage) {
    GiveItem(1, 4, 55, 20, 3, "tonic");
    GiveItem(2, 9, 55, 6, 3, "tonic");
    SetKey(*this, 3, "tonic");
    EXPECT_STREQ(Skills().m_hotKeys[2].name, "tonic");
    SetKey(*this, 13, "tonic");
    EXPECT_STREQ(Skills().m_hotKeys[2].name, "tonic");   // another page: both stay
    m_sent.clear();
    SetKey(*this, 6, "tonic");    // the same page: entry 2 goes and the server hears of it
    CSkillWnd& skill = Skills();
    EXPECT_EQ(skill.m_hotKeys[2].templateId, 0);
    EXPECT_EQ(skill.m_hotKeys[12].templateId, 55);
    EXPECT_EQ(skill.m_hotKeys[5].templateId, 55);
    EXPECT_EQ(skill.m_hotKeys[5].position, 3);
    EXPECT_EQ(skill.m_hotKeys[5].total, 26);
    EXPECT_EQ(m_sent, std::vector<std::string>{"key 3 0\r\n"});
}

TEST_F(HotKeys, BarKeysAreRangeCheckedAndSendNothing) {
    GiveItem(1, 4, 55, 20, 3, "tonic");
    SetKey(*this, 49, "tonic");
    CHotKeyBar& bar = g_winGame->m_hotkeyBar;
    EXPECT_EQ(bar.m_kinds[8], CHotKeyBar::kItem);
    EXPECT_EQ(bar.m_bagSlots[8], 3);
    EXPECT_EQ(bar.m_totals[8], 20);
    EXPECT_TRUE(m_sent.empty());
    // Keys past the bar, 0 and the page-highlight key with a bad entry touch nothing.
    for (int key : {0, 61, 99, 101, 255}) SetKey(*this, key, "tonic");
    SetKey(*this, 100, "40");
    for (int s = 0; s < CHotKeyBar::kSlots; ++s) EXPECT_EQ(bar.m_kinds[s], s == 8 ? CHotKeyBar::kItem : 0) << s;
    EXPECT_EQ(g_winGame->m_autoSkillOn, 0);
    SetKey(*this, 100, "7");
    EXPECT_EQ(g_winGame->m_autoSkillSlot, 7);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(HotKeys, SwapsAndMovesReportEverySlotTheyChange) {
    CHotKeyBar& bar = g_winGame->m_hotkeyBar;
    CSkillWnd& skill = Skills();
    skill.m_skillGroups[0].skills[1].id = 2000;
    bar.SetSkillSlotById(2, 2000);
    EXPECT_EQ(bar.m_kinds[2], CHotKeyBar::kSkill);
    EXPECT_EQ(bar.m_indexes[2], 1);
    bar.SwapSlots(2, 5);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"key 43 0\r\n", "key 46 2000\r\n"}));
    m_sent.clear();
    bar.MoveToPageSlot(5, 7);   // the slot's skill goes to page entry 7
    EXPECT_EQ(skill.m_hotKeys[7].skillId, 2000);
    EXPECT_EQ(skill.m_hotKeys[7].position, 2);
    EXPECT_EQ(bar.m_kinds[5], CHotKeyBar::kEmpty);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"key 8 2000\r\n", "key 46 0\r\n"}));
    m_sent.clear();
    bar.MoveFromPageEntry(1, 7);   // and back to slot 1
    EXPECT_EQ(bar.m_skillIds[1], 2000);
    EXPECT_EQ(skill.m_hotKeys[7].skillId, 0);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"key 42 2000\r\n", "key 8 0\r\n"}));
    m_sent.clear();
    bar.MoveToPageSlot(20, 0);
    bar.MoveFromPageEntry(0, 40);
    bar.SwapSlots(-1, 3);
    EXPECT_TRUE(m_sent.empty());
}

// The crafts are life skills numbered above 1000: on the bar they stay life skills, whether they
// come from a page entry or from the server's key at login.
TEST_F(HotKeys, CraftsStayLifeSkillsOnTheBar) {
    CHotKeyBar& bar = g_winGame->m_hotkeyBar;
    CSkillWnd& skill = Skills();
    skill.m_lifeSkills[4].id = 570020;
    skill.m_skillGroups[0].skills[3].id = 2110;   // the first table's place a misread position names
    SetKey(*this, 3, "570020");
    ASSERT_EQ(skill.m_hotKeys[2].position, 5);
    bar.MoveFromPageEntry(8, 2);
    EXPECT_EQ(bar.m_kinds[8], CHotKeyBar::kLifeSkill);
    EXPECT_EQ(bar.m_groups[8], 4);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"key 49 570020\r\n", "key 3 0\r\n"}));
    bar.Reset();
    SetKey(*this, 50, "570020");
    EXPECT_EQ(bar.m_kinds[9], CHotKeyBar::kLifeSkill);
    EXPECT_EQ(bar.m_skillIds[9], 570020);
    EXPECT_EQ(bar.m_groups[9], 4);
    SetKey(*this, 49, "2110");   // a skill of the tables stays a skill
    EXPECT_EQ(bar.m_kinds[8], CHotKeyBar::kSkill);
    EXPECT_EQ(bar.m_indexes[8], 3);
}

TEST_F(HotKeys, PetItemsUseTheFirstSmallStackFromTheEnd) {
    struct Case { int countA, countB; int32_t expectedId; };
    for (const Case& c : {Case{40, 12, 0x72}, Case{40, 35, 0x22}}) {
        Bag().Clear();
        g_hero->m_petCount = 1;
        g_hero->m_pets[0].values[HeroPetRecord::kId] = 0x99;
        GiveItem(0x22, 3, 8, c.countA, 3, "feed");
        GiveItem(0x72, 8, 8, c.countB, 3, "feed");
        m_sent.clear();
        CHotKeyBar::UseItemOnPet("feed");
        char expected[48];
        std::snprintf(expected, sizeof expected, "use %x# pet 99#\r\n", c.expectedId);
        EXPECT_EQ(m_sent, std::vector<std::string>{expected});
    }
}

// The pet's slots tell about themselves only while a pet is chosen (the pet panel they stand on
// shows only then): an empty one asks for a pet item, one holding an item describes it.
TEST_F(HotKeys, PetSlotTooltipsNeedAChosenPet) {
    CHotKeyBar& bar = g_winGame->m_hotkeyBar;
    CHoverBox* box = g_winGame->m_hoverBox;
    ASSERT_NE(box, nullptr);
    GiveItem(0x22, 3, 8, 5, 3, "feed");
    g_hero->m_petCount = 1;
    g_hero->m_pets[0].values[HeroPetRecord::kId] = 0x99;
    struct Case { int32_t selected; bool item; bool told; };
    for (const Case& c : {Case{CHero::kNoPet, false, false}, Case{CHero::kAllPets, false, false}, Case{0, false, true},
                          Case{CHero::kNoPet, true, false}, Case{0, true, true}}) {
        g_hero->m_selectedPet = c.selected;
        bar.Reset();
        if (c.item) bar.SetItemSlot(8, "feed");
        std::memset(box->m_text, 0, sizeof box->m_text);
        std::snprintf(Bag().m_descriptions[2], CItemBag::kDescriptionSize, "Good feed");
        m_sent.clear();
        bar.OnMouseMove(bar.m_x[8] + 10, bar.m_y[8] + 20);
        EXPECT_EQ(box->m_text[0] != 0, c.told) << c.selected << " " << c.item;
        EXPECT_TRUE(m_sent.empty());
    }
}

TEST_F(HotKeys, KeysChooseSlotsByTheActiveSwitches) {
    CHotKeyBar& bar = g_winGame->m_hotkeyBar;
    struct Case { uint8_t letters, digits; int key; int slot; };
    const Case cases[] = {
        {0, 0, 'Z', 8}, {0, 0, 'x', 9}, {0, 0, 'Q', -1}, {1, 0, 'q', 0}, {1, 0, 'F', 7},
        {0, 1, 48, 10}, {0, 1, 49, 19}, {0, 1, 57, 11}, {0, 1, 105, 11}, {0, 0, 49, -1},
    };
    for (const auto& c : cases) {
        bar.m_letterKeys = c.letters;
        bar.m_digitKeys = c.digits;
        EXPECT_EQ(bar.SlotForKey(c.key, false), c.slot) << c.key;
    }
    EXPECT_EQ(bar.SlotForKey('Z', true), -1);
    int first = 0, last = 0;
    bar.m_letterKeys = 0;
    bar.m_digitKeys = 1;
    bar.GetActiveRange(first, last);
    EXPECT_EQ(first, 8);
    EXPECT_EQ(last, 19);
}

}  // namespace
