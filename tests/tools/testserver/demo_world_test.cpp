// The demo server's world: what it answers once it is on, the shop's money and bag, and the
// account kept between runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/testserver/demo_world.h"

namespace {

std::string Text(const std::vector<uint8_t>& bytes, size_t from) {
    std::string out;
    for (size_t i = from; i < bytes.size() && bytes[i]; ++i) out += char(bytes[i]);
    return out;
}
int32_t Int32(const std::vector<uint8_t>& b, size_t at) {
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}
int Int16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }

// The world entered as Ardent (slot 1).
CDemoWorld EnteredWorld() {
    CDemoWorld world;
    world.SetWorld(true);
    std::string note;
    world.Answer("LOGIN 1.0.0.1 tester 00 1", &note);
    return world;
}

TEST(DemoWorld, EnteringBringsTheHerosValuesBagSkillsAndTheNpc) {
    CDemoWorld world;
    world.SetWorld(true);
    std::string note;
    const std::vector<DemoRecord> records = world.Answer("LOGIN 1.0.0.1 tester 00 1", &note);
    EXPECT_EQ(note.rfind("entered the game as Ardent", 0), 0u) << note;
    int items = 0, skills = 0, npcs = 0;
    bool values = false;
    for (const DemoRecord& r : records) {
        ASSERT_LE(r.payload.size(), 252u) << r.type;  // each fits a short record
        if (r.type == 61 && r.payload[0] == 163) {
            // Health 320 of 400, mana 150 of 200.
            EXPECT_EQ(Int16(r.payload, 1), 320);
            EXPECT_EQ(Int16(r.payload, 3), 400);
            EXPECT_EQ(Int16(r.payload, 5), 150);
            EXPECT_EQ(Int16(r.payload, 7), 200);
            values = true;
        }
        if (r.type == 61 && r.payload[0] == 164) {
            EXPECT_EQ(Int16(r.payload, 17), 12);  // level
        }
        items += r.type == 43;
        skills += r.type == 80;
        if (r.type == 105 && Int32(r.payload, 1) == CDemoWorld::kNpcId) {
            ++npcs;
            EXPECT_EQ(Int16(r.payload, 5), CDemoWorld::kDemoX + 2);
            EXPECT_EQ(r.payload[10], 0x80);  // an NPC
        }
    }
    EXPECT_TRUE(values);
    EXPECT_EQ(items, 4);
    EXPECT_EQ(skills, 3);
    EXPECT_EQ(npcs, 1);

    // Without the world the hero arrives alone and nothing else is answered.
    CDemoWorld bare;
    EXPECT_EQ(bare.Answer("LOGIN 1.0.0.1 tester 00 1", &note).size(), 2u);
    EXPECT_TRUE(bare.Answer("say hello", &note).empty());
    EXPECT_EQ(note, "not answered");
}

TEST(DemoWorld, AnswersChatTalkShopAndBuying) {
    CDemoWorld world = EnteredWorld();
    std::string note;
    struct Case {
        const char* line;
        int type;        // of the first record; 0: none
        const char* note;
    };
    const Case cases[] = {
        {"say hello  there", 67, "chat on channel 6"},
        {"tt team line", 67, "chat on channel 7"},
        {"rumor psst", 67, "chat on channel 11"},
        {"say", 0, "not answered"},
        {"look 2f1#", 58, "talk of Mira"},
        {"look 2f2#", 0, "not answered"},
        {"shop 2f1#", 40, "shop of Mira"},
        {"desc 2f1# 3", 51, "description of Tonic"},
        {"desc 2f1# 9", 0, "not answered"},
        {"buy 2f1# 1 2", 43, "sold 2 Herb, money 4960"},
        {"buy 2f1# 3 1", 43, "sold 1 Tonic, money 4840"},
        {"buy 2f1# 5 6", 0, "not enough money"},
        {"buy 2f1# 7 1", 0, "no such goods"},
        {"buy 2f1# 1 0", 0, "no such goods"},
        {"buy 2f1# 1 99999999999", 0, "no such goods"},
        {"list_adv -2", 170, "the mall"},
        {"desc adv -2 2", 51, "description of Rope"},
        {"buy_adv -2 2 1", 43, "sold 1 Rope, money 4790"},
        {"key 1 abc", 0, "hot key kept"},
        {"quest list", 81, "the quest list"},
        {"quest intro 2 1 1", 81, "the introduction of Talk to Mira"},
        {"quest intro 2 1 7", 0, "not answered"},
        {"quest intro x", 0, "not answered"},
        {"zgdict open", 166, "the guide book"},
        {"zgdict lv 20", 166, "the guide book of level 20"},
        {"zgdict lv 999", 0, "not answered"},
        {"version 0", 0, "version kept"},
        {"org status", 67, "no tribe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<DemoRecord> records = world.Answer(c.line, &note);
        EXPECT_EQ(note, c.note);
        ASSERT_EQ(records.empty(), c.type == 0);
        if (c.type) {
            EXPECT_EQ(records[0].type, c.type);
        }
    }
    // The chat comes back from the hero, the text after a link to the hero, spaces kept.
    const std::vector<DemoRecord> chat = world.Answer("say hello  there", &note);
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].payload[0], 6);
    EXPECT_EQ(Int32(chat[0].payload, 1), 5);
    EXPECT_EQ(Text(chat[0].payload, 5), "\t+65535,Ardent=5\t-:hello  there");
    // The quest log: cleared, then each line before its introduction; a header's line has its
    // text where a step's number would stand; the second tab comes last.
    const std::vector<DemoRecord> quests = world.Answer("quest list", &note);
    ASSERT_EQ(quests.size(), 9u);
    EXPECT_EQ(quests[0].payload, (std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(quests[1].payload[0], 1);
    EXPECT_EQ(quests[1].payload[1], 1);
    EXPECT_EQ(Int16(quests[1].payload, 2), 2);
    EXPECT_EQ(Text(quests[1].payload, 4), "Walk the Meadow");
    EXPECT_EQ(quests[2].payload[1], 3);
    EXPECT_EQ(Int16(quests[2].payload, 4), 0);
    EXPECT_EQ(quests[7].payload[1], 2);
    EXPECT_EQ(Int16(quests[7].payload, 4), 1);
    EXPECT_EQ(Text(quests[7].payload, 6), "Talk to Mira");
    EXPECT_EQ(quests[8].payload[0], 2);
    // The guide book opens at the hero's level 12, then its four tabs' pages, each page ended.
    const std::vector<DemoRecord> book = world.Answer("zgdict open", &note);
    ASSERT_EQ(book.size(), 5u);
    EXPECT_EQ(book[0].payload, (std::vector<uint8_t>{1, 0, 0, 12}));
    for (int tab = 0; tab < 4; ++tab) {
        EXPECT_EQ(book[size_t(tab + 1)].payload[0], 8);
        EXPECT_EQ(book[size_t(tab + 1)].payload[1], tab);
        const std::string pages = Text(book[size_t(tab + 1)].payload, 2);
        EXPECT_EQ(pages.substr(pages.size() - 2), "&&");
    }
    // Herbs stack on the bag's herbs (cell 1, 5 + 2); the tonic takes the first empty cell (5).
    const std::vector<DemoRecord> more = world.Answer("buy 2f1# 1 1", &note);
    ASSERT_EQ(more.size(), 2u);
    EXPECT_EQ(more[0].payload[4], 1);
    EXPECT_EQ(Int16(more[0].payload, 9), 8);
    EXPECT_EQ(more[1].type, 61);
    EXPECT_EQ(more[1].payload[0], 70);
    EXPECT_EQ(Int32(more[1].payload, 1), 4770);
    const std::vector<DemoRecord> tonic = world.Answer("buy 2f1# 3 1", &note);
    EXPECT_EQ(tonic[0].payload[4], 5);
    EXPECT_EQ(Int16(tonic[0].payload, 9), 2);
}

TEST(DemoWorld, RingsTakeACellEachAndMoneyRunsOut) {
    CDemoWorld world = EnteredWorld();
    std::string note;
    // Four cells hold the starting bag; 5000 buys five rings of 900, in cells 5 to 9.
    for (int i = 0; i < 5; ++i) {
        const std::vector<DemoRecord> ring = world.Answer("buy 2f1# 5 1", &note);
        ASSERT_EQ(ring.size(), 2u) << note;
        EXPECT_EQ(ring[0].payload[4], 5 + i);
    }
    EXPECT_EQ(note, "sold 1 Ring, money 500");
    EXPECT_TRUE(world.Answer("buy 2f1# 5 1", &note).empty());
    EXPECT_EQ(note, "not enough money");
}

TEST(DemoWorld, TheAccountIsKeptBetweenRuns) {
    test_support::TempDir dir;
    const std::string account = dir / "account.txt";
    {
        CDemoWorld world;
        EXPECT_FALSE(world.Keep(account));  // nothing yet
        std::string note;
        world.Answer("LOGIN 1.0.0.1 tester 00 Nova 2 1 1 1 3 1", &note);
        EXPECT_EQ(note, "created Nova in slot 3");
    }
    {
        CDemoWorld world;
        ASSERT_TRUE(world.Keep(account));
        EXPECT_EQ(world.Slot(1).name, "Ardent");
        EXPECT_EQ(world.Slot(3).name, "Nova");
        EXPECT_EQ(world.Slot(3).body, 10020);
        std::string note;
        world.Answer("LOGIN 1.0.0.1 tester 00 Orla 1 1 1 1 4 1", &note);
        EXPECT_EQ(world.Slot(4).id, world.Slot(3).id + 1);  // ids go on from the kept ones
    }
    // Lines that do not hold a character are passed over; the good ones stay.
    std::ofstream(account) << "# comment\n1 5 10010 0 Ardent\n0 9 10010 0 Zero\n7 9 10010 0 Seven\n2 -4 10010 0 Neg\n"
                              "3 12 10020 70000 Loud\n4 13 10020 0 NameLongerThanFifteen\n5 14 10010\n6 15 10010 0 Fable\n";
    CDemoWorld world;
    ASSERT_TRUE(world.Keep(account));
    EXPECT_EQ(world.Slot(1).name, "Ardent");
    for (int s : {2, 3, 4, 5}) EXPECT_EQ(world.Slot(s).id, 0) << s;
    EXPECT_EQ(world.Slot(6).name, "Fable");
}

}  // namespace
