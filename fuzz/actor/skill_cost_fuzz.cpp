// Feeds arbitrary bytes to the skill cost table reader as the text of cashexp.biao, then asks
// the cost formulas for levels around and beyond the table. The text is copied into a buffer of
// exactly its size, so that the sanitizer catches any read past its end. Reading the same text
// twice must give the same table.
#include <cstdint>
#include <cstring>
#include <memory>

#include "client/actor/skill_cost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::unique_ptr<char[]> text(new char[size ? size : 1]);
    if (size) std::memcpy(text.get(), data, size);
    ParseSkillCostTable(text.get(), size);
    SkillCostEntry first[kSkillCostEntries];
    std::memcpy(first, g_skillCostTable, sizeof first);
    ParseSkillCostTable(text.get(), size);
    if (std::memcmp(first, g_skillCostTable, sizeof first) != 0) __builtin_trap();
    for (int level = -2; level <= kSkillCostEntries + 1; ++level)
        for (int form = 0; form <= 1; ++form) {
            (void)SkillUpgradeExp(level, 0, form);
            (void)SkillUpgradeSilver(level, 0, form);
            (void)OrgSkillUpgradeCost(level, 0, form);
        }
    return 0;
}
