// The soak run's seeded streams: a seed names one run, and what a stream holds stays inside
// what the player and the server can do.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tools/soak/soak_streams.h"

namespace {

soak::RecordSources SmallSources() {
    soak::RecordSources sources;
    sources.valid.push_back({105, {1, 0, 0, 0, 0x50, 0, 0x28, 0, 0x29, 0}});
    sources.valid.push_back({67, {1, 9, 0, 0, 0, 'h', 'i', 0}});
    sources.corpus.push_back({169, {5}});
    sources.corpus.push_back({77, std::vector<uint8_t>(252, 0x74)});
    return sources;
}

TEST(SoakStreams, ASeedGivesTheSameStreamsAndAnotherSeedOthers) {
    EXPECT_EQ(soak::InputLines(7, 500, 200), soak::InputLines(7, 500, 200));
    EXPECT_NE(soak::InputLines(7, 500, 200), soak::InputLines(8, 500, 200));
    const soak::RecordSources sources = SmallSources();
    std::vector<std::string> a, b, c;
    for (const auto& r : soak::MakeRecords(7, 300, sources)) a.push_back(soak::IngameLine(r));
    for (const auto& r : soak::MakeRecords(7, 300, sources)) b.push_back(soak::IngameLine(r));
    for (const auto& r : soak::MakeRecords(8, 300, sources)) c.push_back(soak::IngameLine(r));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(SoakStreams, InputStaysAPlayersInputAndNeverEndsTheRun) {
    const std::vector<std::string> lines = soak::InputLines(3, 5000, 500);
    ASSERT_GE(lines.size(), 5000u);
    std::set<std::string> kinds;
    int held = 0;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string when, what;
        words >> when >> what;
        ASSERT_EQ(when[0], '~') << line;
        kinds.insert(what);
        // Every button pressed is let go again, every modifier released.
        if (what == "down" || what == "keydown") ++held;
        if (what == "up" || what == "keyup") --held;
        EXPECT_TRUE(held == 0 || held == 1) << line;
        EXPECT_EQ(line.find("PRINTSCREEN"), std::string::npos) << line;
    }
    EXPECT_EQ(held, 0);
    EXPECT_EQ(kinds, (std::set<std::string>{"move", "click", "down", "up", "wheel", "key", "keydown", "keyup", "text",
                                            "blur", "focus"}));
}

TEST(SoakStreams, TheDurationCountsEachEventOfALine) {
    // A click and a key are two events, a text one per character (中 is one), each after the gap.
    EXPECT_EQ(soak::ScriptDurationMs({"~5 move 1 2", "~3 click left 1 2", "~2 key A", "~4 text a\xE4\xB8\xAD" "b",
                                      "~7 keydown ALT", "+100 move 3 4"}),
              5u + 6u + 4u + 12u + 7u);
}

TEST(SoakStreams, RecordsKeepToWhatTheQueueHoldsAndMixEveryKind) {
    const soak::RecordSources sources = SmallSources();
    std::set<int> types;
    int edited = 0, longOnes = 0, atTheLimit = 0;
    for (const soak::Record& r : soak::MakeRecords(11, 4000, sources)) {
        ASSERT_LE(r.payload.size(), r.longForm ? soak::kMaxLongPayload : 252u);
        ASSERT_TRUE(r.type >= 0 && r.type < 256);
        types.insert(r.type);
        if (r.type == 105 && r.payload != sources.valid[0].payload) ++edited;
        longOnes += r.longForm;
        atTheLimit += r.payload.size() == soak::kMaxLongPayload;
        if (r.longForm) {
            EXPECT_GT(r.payload.size(), 252u);
        }
    }
    // Every type is drawn, well-formed records are sent with fields at their edges, and long
    // records come now and then, some as long as the client's receive queue takes.
    EXPECT_GT(types.size(), 250u);
    EXPECT_GT(edited, 0);
    EXPECT_GT(longOnes, 40);
    EXPECT_LT(longOnes, 160);
    EXPECT_GT(atTheLimit, 0);
    EXPECT_EQ(soak::IngameLine({61, {0xa6, 0x00, 0xff}}), "ingame 61 a600ff");
    EXPECT_EQ(soak::IngameLine({5, {}}), "ingame 5");
    soak::Record text{62, {0x01}};
    text.longForm = true;
    text.payload.resize(59000, 'a');
    text.payload.push_back(0);
    EXPECT_EQ(soak::IngameLine(text), "ingame long 62 01 61*58999 00");
}

}  // namespace

namespace {

// Bursts come now and then among the records, which stay as they were and in their order; each
// is a test-server burst line of a few megabytes, and none counts as ending the session.
TEST(SoakStreams, BurstsComeNowAndThenAmongTheRecords) {
    const std::vector<soak::Record> records = soak::MakeRecords(3, 600, SmallSources());
    const std::vector<soak::Record> mixed = soak::WithBursts(3, records, 150, 3000000);
    std::vector<soak::Record> plain;
    int bursts = 0;
    for (const soak::Record& r : mixed) {
        if (!r.burstBytes) {
            plain.push_back(r);
            continue;
        }
        ++bursts;
        EXPECT_GE(r.burstBytes, 1500000u);
        EXPECT_LE(r.burstBytes, 4500000u);
        EXPECT_FALSE(soak::EndsTheSession(r));
        EXPECT_EQ(soak::IngameLine(r).rfind("ingameburst " + std::to_string(r.burstBytes) + " ", 0), 0u) << soak::IngameLine(r);
    }
    EXPECT_GE(bursts, 2);
    EXPECT_LE(bursts, 8);
    ASSERT_EQ(plain.size(), records.size());
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(soak::IngameLine(plain[i]), soak::IngameLine(records[i]));
    EXPECT_EQ(soak::WithBursts(3, records, 0, 3000000).size(), records.size());
}

}  // namespace
