#include "client/actor/skill_cost.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/engine/file.h"

SkillCostEntry g_skillCostTable[kSkillCostEntries];

namespace {

// Arithmetic is on 32-bit integers that wrap like the server's; the formulas only overflow for
// levels far beyond any real skill, and then they must not be undefined behaviour.
// Unsigned arithmetic wraps where signed would be undefined; the low 32 bits are the same.
int32_t Wrap(uint64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
uint64_t U(int64_t v) { return static_cast<uint64_t>(v); }

uint64_t Square(int level) {
    const uint64_t n = U(static_cast<int64_t>(level) + 1);
    return n * n;
}

// Table entries beyond the table (or below 0) cost 0.
const SkillCostEntry* Entry(int64_t index) {
    if (index < 0 || index >= kSkillCostEntries) return nullptr;
    return &g_skillCostTable[index];
}
int TableSilver(int64_t index) { return Entry(index) ? Entry(index)->silver : 0; }
int TableExperience(int64_t index) { return Entry(index) ? Entry(index)->experience : 0; }

}  // namespace

void ParseSkillCostTable(const char* text, size_t size) {
    for (auto& e : g_skillCostTable) e = SkillCostEntry{};
    if (!text) return;
    int stored = 0;
    size_t start = 0;
    while (start <= size) {
        size_t end = start;
        while (end < size && text[end] != '\r' && text[end] != '\n' && static_cast<unsigned char>(text[end]) != 0xFF &&
               text[end] != '\0')
            ++end;
        // A line is read into a 1,000-byte buffer; longer lines are cut there.
        char line[1000];
        const size_t n = end - start < sizeof line - 1 ? end - start : sizeof line - 1;
        std::memcpy(line, text + start, n);
        line[n] = 0;
        int silver = 0, experience = 0;
        if (n > 0 && std::sscanf(line, "%d,%d", &silver, &experience) == 2) {
            if (stored < kSkillCostEntries) g_skillCostTable[stored] = {silver, experience};
            ++stored;
        }
        if (end >= size || text[end] == '\0') break;
        start = end + 1;
    }
}

void LoadSkillCostTable() {
    const bool packOpened = !WFile::IsDataFileOpen("menu/main.dat") && WFile::OpenDataFile("menu/main.dat") == 0;
    WFile file;
    if (file.Open("menu/main/cashexp.biao") == 0)
        ParseSkillCostTable(reinterpret_cast<const char*>(file.GetData()), static_cast<size_t>(file.GetSize()));
    else
        ParseSkillCostTable(nullptr, 0);
    file.Close();
    if (packOpened) WFile::CloseDataFile("menu/main.dat");
}

int SkillUpgradeRequirement(int level) { return Wrap(Square(level) + 1); }

int SkillUpgradeExp(int level, int formula, int form) {
    if (formula == 0) return TableExperience(level);
    if (form == 0) return Wrap(515 * Square(level) + 428 * U(level) + 804);
    return Wrap(5005 * Square(level) + 4005 * U(level) + 7010);
}

int SkillUpgradeSilver(int level, int formula, int form) {
    if (formula != 0 && form != 0) return Wrap(5893 * Square(level) + 6295);
    return TableSilver(level);
}

int OrgSkillUpgradeCost(int level, int formula, int form) {
    const int64_t next = static_cast<int64_t>(level) + 1;
    if (formula == 0) return TableSilver(next);
    if (form != 0) return Wrap(U(next / 5) * 700 + 700);
    return Wrap(U(next / 8 + 3) * 16);
}

int NextLevelStep(int level, int form) {
    if (form == 0) return Wrap(U((static_cast<int64_t>(level) + 1) / 10) * 10 + 10);
    const int64_t m = level >= 40 ? static_cast<int64_t>(level) - 39 : 0;
    return Wrap(U(m / 10) * 10 + 10);
}
