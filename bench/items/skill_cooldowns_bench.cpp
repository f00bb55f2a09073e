// The skill window's per-frame cooldown pass over full tables (2 x 64 groups of 14 skills, every
// one cooling down), beside a reference pass over a plain array of the same 1,792 deadlines in
// the same run. The pass runs on every frame, so it should stay close to the plain loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "client/items/skill_icons.h"
#include "client/items/skill_wnd.h"
#include "platform/win32/clock.h"

namespace {

constexpr int kEntries = 2 * CSkillWnd::kGroups * CSkillWnd::kSkillsPerGroup;

// Every entry holds a skill with a long cooldown that is already running.
void Fill(CSkillWnd& w, uint32_t now) {
    for (SkillGroup* groups : {w.m_skillGroups, w.m_assistantGroups})
        for (int g = 0; g < CSkillWnd::kGroups; ++g) {
            groups[g].id = 1000 * (g + 1);
            for (int i = 0; i < CSkillWnd::kSkillsPerGroup; ++i) {
                SkillEntry& s = groups[g].skills[i];
                s.id = groups[g].id + i + 1;
                s.cooldownLength = 3600000;
                s.cooldownDeadline = now + 3600000u + uint32_t(i);
            }
        }
}

void BM_SkillCooldownPass(benchmark::State& state) {
    clock_facade::ManualClock clock(100000);
    CSkillWnd* w = new CSkillWnd(nullptr, 0, 0, 0, 0);
    Fill(*w, clock.Now());
    for (auto _ : state) {
        w->UpdateCooldowns();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    delete w;
    FreeSkillIcons();
}
BENCHMARK(BM_SkillCooldownPass);

void BM_PlainDeadlinePass(benchmark::State& state) {
    clock_facade::ManualClock clock(100000);
    struct Cooldown { int32_t length; uint32_t deadline; };
    std::vector<Cooldown> plain(kEntries);
    for (int i = 0; i < kEntries; ++i) plain[size_t(i)] = {3600000, clock.Now() + 3600000u + uint32_t(i % 14)};
    for (auto _ : state) {
        const uint32_t now = timeGetTime();
        for (Cooldown& c : plain) {
            if (c.length == 0) continue;
            if (c.deadline == 0)
                c.deadline = now + uint32_t(c.length);
            else if (int32_t(now - c.deadline) >= 0)
                c = Cooldown{};
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_PlainDeadlinePass);

}  // namespace
