/*
 * Checks the skill upgrade prices and the text table that some of them are read from. The fixture
 * loads a small table into the global g_skillCostTable before each of its tests and empties it
 * afterwards; a test that parses its own text replaces that table. The price cases run through one
 * list of function pointers, while the huge-level test uses no fixture and loads nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/actor/skill_cost.h"

namespace {

struct CostCase {
    const char* what;
    int (*fn)(int, int, int);
    int level, a, b;
    int expected;
};

// Drops the two spare arguments so that the call fits the three-int signature of CostCase::fn.
int Requirement(int l, int, int) { return SkillUpgradeRequirement(l); }
int Step(int l, int f, int) { return NextLevelStep(l, f); }

class SkillCostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Gives entries 0 to 3 as 100,200 then 7,8 then 5,6 then 9,10, silver first: the blank
        // line and "abc" take no entry, and byte 0xFF ends a line. The literal is split there
        // because a 9 straight after \xFF would join the hex escape.
        const std::string text = "100,200\r\n7,8\n\nabc\n5,6\xFF" "9,10";
        ParseSkillCostTable(text.data(), text.size());
    }
    void TearDown() override { ParseSkillCostTable(nullptr, 0); }
};

TEST_F(SkillCostTest, FormulasAndTableForms) {
    const CostCase cases[] = {
        {"requirement 0", Requirement, 0, 0, 0, 2},
        {"requirement 9", Requirement, 9, 0, 0, 101},
        {"exp formula", SkillUpgradeExp, 0, 1, 0, 1319},
        {"exp second formula", SkillUpgradeExp, 0, 1, 1, 12015},
        {"exp formula level 2", SkillUpgradeExp, 2, 1, 0, 6295},
        {"exp table entry 1", SkillUpgradeExp, 1, 0, 1, 8},
        {"silver formula", SkillUpgradeSilver, 0, 1, 1, 12188},
        {"silver table when b is 0", SkillUpgradeSilver, 0, 1, 0, 100},
        {"silver table entry 3", SkillUpgradeSilver, 3, 0, 0, 9},
        {"org cost 4", OrgSkillUpgradeCost, 4, 1, 1, 1400},
        {"org cost 3", OrgSkillUpgradeCost, 3, 1, 1, 700},
        {"org cost 6", OrgSkillUpgradeCost, 6, 1, 0, 48},
        {"org cost 7", OrgSkillUpgradeCost, 7, 1, 0, 64},
        {"org cost table is entry l + 1", OrgSkillUpgradeCost, 1, 0, 0, 5},
        {"step 9", Step, 9, 0, 0, 20},
        {"step 8", Step, 8, 0, 0, 10},
        {"step 39 second form", Step, 39, 1, 0, 10},
        {"step 49 second form", Step, 49, 1, 0, 20},
        // Levels outside the table read as 0 rather than past it.
        {"exp table beyond", SkillUpgradeExp, 151, 0, 0, 0},
        {"silver table negative", SkillUpgradeSilver, -1, 0, 0, 0},
        {"org table beyond", OrgSkillUpgradeCost, 150, 0, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fn(c.level, c.a, c.b), c.expected) << c.what;
}

TEST_F(SkillCostTest, TableKeepsTheFirst151PairsAndSkipsBadLines) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += std::to_string(i) + "," + std::to_string(1000 + i) + "\n";
    ParseSkillCostTable(text.data(), text.size());
    EXPECT_EQ(g_skillCostTable[0].silver, 0);
    EXPECT_EQ(g_skillCostTable[150].silver, 150);
    EXPECT_EQ(g_skillCostTable[150].experience, 1150);
    // A reload starts from an empty table; "12,34", blank, "abc", "5,6".
    const std::string small = "12,34\n\nabc\n5,6";
    ParseSkillCostTable(small.data(), small.size());
    EXPECT_EQ(g_skillCostTable[0].silver, 12);
    EXPECT_EQ(g_skillCostTable[0].experience, 34);
    EXPECT_EQ(g_skillCostTable[1].silver, 5);
    // The 200-line load left silver 2 here, so 0 shows that the reload cleared it.
    EXPECT_EQ(g_skillCostTable[2].silver, 0);
}

// Adding one to 2147483647 overflows a 32-bit int, which is undefined behaviour when signed.
TEST(SkillCostOverflowTest, HugeLevelsDoNotTrap) {
    // Run under the sanitizers: a level no skill reaches must still give a value.
    (void)SkillUpgradeExp(2000000000, 1, 1);
    (void)SkillUpgradeSilver(2000000000, 1, 1);
    (void)OrgSkillUpgradeCost(2147483647, 1, 1);
    (void)NextLevelStep(2147483647, 0);
    (void)SkillUpgradeRequirement(2147483647);
}

}  // namespace
