#pragma once
// What raising a skill costs: the cost table read from the game data ("menu/main/cashexp.biao",
// one "silver,experience" pair per line, line n = the cost of raising a skill from level n) and
// the fixed formulas used by the skill, learn and organisation windows.
#include <cstddef>

struct SkillCostEntry {
    int silver = 0;
    int experience = 0;
};

constexpr int kSkillCostEntries = 151;
extern SkillCostEntry g_skillCostTable[kSkillCostEntries];

// Fills g_skillCostTable from the file's text: lines end at CR, LF or a 0xFF byte; each line
// that yields two "%d,%d" numbers is the next entry; other lines are skipped; pairs beyond the
// table are dropped. The table is cleared first.
void ParseSkillCostTable(const char* text, size_t size);
// Reads "menu/main/cashexp.biao" through the data file reader; a missing file leaves the table 0.
void LoadSkillCostTable();

// (l + 1)^2 + 1.
int SkillUpgradeRequirement(int level);
// formula 0: the table's experience of entry l; otherwise one of two quadratic formulas.
int SkillUpgradeExp(int level, int formula, int form);
// Both switches set: a quadratic formula; otherwise the table's silver of entry l.
int SkillUpgradeSilver(int level, int formula, int form);
// formula 0: the table's silver of entry l + 1; otherwise a stepped formula.
int OrgSkillUpgradeCost(int level, int formula, int form);
// The level the next step of an organisation skill unlocks at.
int NextLevelStep(int level, int form);
