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
        if (r.type == 61 && r.payload[0] == 165) {
            EXPECT_EQ(r.payload[33], 30);  // stamina: full at level 12 (20 x 1 + 10)
        }
        if (r.type == 61 && r.payload[0] == 161) {
            EXPECT_EQ(Text(r.payload, 36).substr(0, 7), "Warrior");  // the profession, as the class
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
        {"buy 2f1# 5 6", 67, "not enough money"},
        {"buy 2f1# 7 1", 0, "no such goods"},
        {"buy 2f1# 1 0", 0, "no such goods"},
        {"buy 2f1# 1 99999999999", 0, "no such goods"},
        {"list_adv -2", 170, "the mall"},
        {"desc adv -2 2", 51, "description of Rope"},
        {"buy_adv -2 2 1", 43, "sold 1 Rope, balance 1950"},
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
        {"desc 5001#", 49, "description of Herb"},
        {"desc 5fff#", 0, "not answered"},
        {"desc zz#", 0, "not answered"},
        {"desc npc 2f1#", 58, "description of Mira"},
        {"desc npc 2f2#", 0, "not answered"},
        {"use 5002#", 67, "use refused: Rope"},
        {"use 5fff#", 0, "use refused: no item 5fff#"},
        {"buy close", 0, "the shop closed"},
        {"act 1", 64, "Ardent sits down"},
        {"act 11", 64, "Ardent takes the fight stance"},
        {"act 9", 0, "not answered"},
        {"quit", 0, "Ardent left the game"},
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
    // A bag item's description: record 49 with the item's id and its text.
    const std::vector<DemoRecord> about = world.Answer("desc 5001#", &note);
    ASSERT_EQ(about.size(), 1u);
    EXPECT_EQ(Int32(about[0].payload, 0), 0x5001);
    EXPECT_EQ(Text(about[0].payload, 4), "Herb: eaten raw it closes small wounds.");
    world.Answer("LOGIN 1.0.0.1 tester 00 1", &note);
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
    EXPECT_EQ(Int32(more[1].payload, 1), 4820);  // the mall's rope was paid from the balance
    const std::vector<DemoRecord> tonic = world.Answer("buy 2f1# 3 1", &note);
    EXPECT_EQ(tonic[0].payload[4], 5);
    EXPECT_EQ(Int16(tonic[0].payload, 9), 2);
}

// A herb heals 40 and is used up one by one: the health (player data 20) and the count left
// (record 78), the last one removed (record 45); with full health nothing is used.
TEST(DemoWorld, UsingHerbsHealsAndUsesThemUp) {
    CDemoWorld world = EnteredWorld();
    std::string note;
    std::vector<DemoRecord> used = world.Answer("use 5001#", &note);
    EXPECT_EQ(note, "used a Herb, 4 left, health 360");
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[0].type, 61);
    EXPECT_EQ(used[0].payload[0], 20);
    EXPECT_EQ(Int16(used[0].payload, 1), 360);
    EXPECT_EQ(used[1].type, 78);
    EXPECT_EQ(Int32(used[1].payload, 0), 0x5001);
    EXPECT_EQ(Int16(used[1].payload, 4), 4);
    world.Answer("use 5001#", &note);
    EXPECT_EQ(note, "used a Herb, 3 left, health 400");
    used = world.Answer("use 5001#", &note);
    EXPECT_EQ(note, "use refused: health full");
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].type, 67);
    // The entry after this shows the health the herbs gave.
    for (const DemoRecord& r : world.Answer("LOGIN 1.0.0.1 tester 00 1", &note))
        if (r.type == 61 && r.payload[0] == 163) {
            EXPECT_EQ(Int16(r.payload, 1), 400);
        }
    // A tonic restores mana; the last of a stack goes from the bag.
    world.Answer("buy 2f1# 3 1", &note);
    used = world.Answer("use 5005#", &note);
    EXPECT_EQ(note, "used a Tonic, 0 left, mana 200");
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[0].payload[0], 22);
    EXPECT_EQ(used[1].type, 45);
    EXPECT_EQ(Int32(used[1].payload, 0), 0x5005);
    world.Answer("use 5005#", &note);
    EXPECT_EQ(note, "use refused: no item 5005#");
}

// The select page's list, as the game server sends it: a look record for each of the six slots
// in order (a free one with id 0), each character's with its level as its number and its class
// as its text, then its deletion mark. An account with no character gets the six empty slots,
// on which the page opens the creation page.
TEST(DemoWorld, TheListShowsEverySlotWithLevelClassAndMark) {
    CDemoWorld world;
    std::string note;
    const std::vector<DemoRecord> list = world.Answer("LOGIN 1.0.0.1 tester 00", &note);
    ASSERT_EQ(list.size(), 1u + 6u + 2u);
    EXPECT_EQ(list[0].payload, std::vector<uint8_t>{2});
    EXPECT_EQ(list[1].payload[0], 11);
    EXPECT_EQ(list[1].payload[6], 12);  // Ardent's level
    EXPECT_EQ(std::string(list[1].payload.begin() + 63, list[1].payload.begin() + 69), "Warr. ");  // cut to fit
    EXPECT_EQ(list[2].payload[0], 12);
    EXPECT_EQ(list[3].payload[0], 11);
    EXPECT_EQ(list[3].payload[6], 8);   // Brisk's level
    EXPECT_EQ(std::string(list[3].payload.begin() + 63, list[3].payload.begin() + 69), "Mage  ");
    EXPECT_EQ(list[4].payload[0], 12);
    EXPECT_EQ(Int32(list[4].payload, 6), 0);
    for (int slot = 3; slot <= 6; ++slot) {
        const DemoRecord& free = list[size_t(slot + 2)];
        EXPECT_EQ(free.payload[0], 11) << slot;
        EXPECT_EQ(free.payload[1], slot);
        EXPECT_EQ(Int32(free.payload, 2), 0) << slot;
        EXPECT_EQ(free.payload.size(), list[1].payload.size()) << slot;
    }

    test_support::TempDir dir;
    std::ofstream(dir / "none.txt") << "# no character\n";
    CDemoWorld none;
    ASSERT_TRUE(none.Keep(dir / "none.txt"));
    const std::vector<DemoRecord> empty = none.Answer("LOGIN 1.0.0.1 tester 00", &note);
    EXPECT_EQ(note, "logged in tester (login 1):");
    ASSERT_EQ(empty.size(), 7u);
    for (int slot = 1; slot <= 6; ++slot) {
        EXPECT_EQ(empty[size_t(slot)].payload[0], 11) << slot;
        EXPECT_EQ(empty[size_t(slot)].payload[1], slot);
        EXPECT_EQ(Int32(empty[size_t(slot)].payload, 2), 0) << slot;
    }
    // A new character starts at level 1 in the class it chose.
    world.Answer("LOGIN 1.0.0.1 tester 00 Nova 2 1 1 1 3 4", &note);
    EXPECT_EQ(world.Slot(3).level, 1);
    EXPECT_EQ(world.Slot(3).cls, 4);
}

// A delete as the select page asks it: marked (the look and the mark come back), taken back,
// marked again and deleted for good once the wait is over (a freed slot, id 0, ends the page's
// wait); the account file no longer holds the character.
TEST(DemoWorld, DeletingMarksThenRemovesTheCharacterForGood) {
    test_support::TempDir dir;
    const std::string account = dir / "account.txt";
    std::string note;
    {
        CDemoWorld world;
        world.Keep(account);
        world.SetDeleteWait(3600);
        // A final delete without a mark, or before the wait is over, is refused and the slot
        // comes back as it is.
        std::vector<DemoRecord> answer = world.Answer("DELETE_USER 1.0.0.1 tester 00 6 2", &note);
        EXPECT_EQ(note, "delete refused: type 2 for Brisk");
        ASSERT_EQ(answer.size(), 2u);
        EXPECT_EQ(answer[0].payload[0], 11);
        EXPECT_EQ(Int32(answer[0].payload, 2), 6);
        answer = world.Answer("DELETE_USER 1.0.0.1 tester 00 6 1", &note);
        EXPECT_EQ(note, "marked Brisk for deletion");
        ASSERT_EQ(answer.size(), 2u);
        EXPECT_EQ(answer[0].payload[0], 11);
        EXPECT_EQ(answer[1].payload[0], 12);
        EXPECT_GT(Int32(answer[1].payload, 6), 0);
        world.Answer("DELETE_USER 1.0.0.1 tester 00 6 2", &note);
        EXPECT_EQ(note, "delete refused: type 2 for Brisk");
        answer = world.Answer("DELETE_USER 1.0.0.1 tester 00 6 3", &note);
        EXPECT_EQ(note, "kept Brisk");
        EXPECT_EQ(Int32(answer[1].payload, 6), 0);
        world.Answer("DELETE_USER 1.0.0.1 tester 00 77 1", &note);
        EXPECT_EQ(note, "delete refused: no character 77");
    }
    {
        CDemoWorld world;
        ASSERT_TRUE(world.Keep(account));
        world.Answer("DELETE_USER 1.0.0.1 tester 00 6 1", &note);
        const std::vector<DemoRecord> answer = world.Answer("DELETE_USER 1.0.0.1 tester 00 6 2", &note);
        EXPECT_EQ(note, "deleted Brisk from slot 2");
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].payload.size(), 69u);
        EXPECT_EQ(answer[0].payload[0], 11);
        EXPECT_EQ(answer[0].payload[1], 2);
        EXPECT_EQ(Int32(answer[0].payload, 2), 0);
    }
    CDemoWorld world;
    ASSERT_TRUE(world.Keep(account));
    EXPECT_EQ(world.Slot(1).name, "Ardent");
    EXPECT_EQ(world.Slot(2).id, 0);
    EXPECT_EQ(world.Answer("LOGIN 1.0.0.1 tester 00", &note).size(), 1u + 6u + 1u);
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
    // A buy the money does not pay is refused with a line in the chat, and changes nothing.
    const std::vector<DemoRecord> refused = world.Answer("buy 2f1# 5 1", &note);
    EXPECT_EQ(note, "not enough money");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].type, 67);
    EXPECT_EQ(Text(refused[0].payload, 5), "You have too little Cash for that.");
    world.Answer("buy 2f1# 1 25", &note);
    EXPECT_EQ(note, "sold 25 Herb, money 0");
}

// Mira buys back what her shop sells, at its price there: part of the herbs (the count left in
// record 78), then the rest (record 45, the item gone), each paid into the money (player data
// 70). What she does not deal in, what is not in the bag and more than the bag holds are refused
// with a line, and leave the bag and the money as they were.
TEST(DemoWorld, MiraBuysBackHerGoodsAndRefusesTheRestWithALine) {
    CDemoWorld world = EnteredWorld();
    std::string note;
    const std::vector<DemoRecord> some = world.Answer("sell 2f1# 5001# 2", &note);
    EXPECT_EQ(note, "bought back 2 Herb, money 5040");
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some[0].type, 78);
    EXPECT_EQ(Int32(some[0].payload, 0), 0x5001);
    EXPECT_EQ(Int16(some[0].payload, 4), 3);
    EXPECT_EQ(some[1].type, 61);
    EXPECT_EQ(some[1].payload[0], 70);
    EXPECT_EQ(Int32(some[1].payload, 1), 5040);
    struct Refusal {
        const char* line;
        const char* note;
        const char* text;
    };
    const Refusal refusals[] = {
        {"sell 2f1# 5001# 4", "sell refused: 4 Herb", "You do not have that many."},
        {"sell 2f1# 5001# 0", "sell refused: 0 Herb", "You do not have that many."},
        {"sell 2f1# 5003# 1", "sell refused: Blade", "Mira does not buy the Blade."},
        {"sell 2f1# 5fff# 1", "sell refused: no item 5fff#", "That is not in your bag."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.line);
        const std::vector<DemoRecord> answer = world.Answer(r.line, &note);
        EXPECT_EQ(note, r.note);
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].type, 67);
        EXPECT_EQ(Text(answer[0].payload, 5), r.text);
    }
    const std::vector<DemoRecord> rest = world.Answer("sell 2f1# 5001# 3", &note);
    EXPECT_EQ(note, "bought back 3 Herb, money 5100");
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0].type, 45);
    EXPECT_EQ(Int32(rest[0].payload, 0), 0x5001);
    world.Answer("sell 2f1# 5001# 1", &note);
    EXPECT_EQ(note, "sell refused: no item 5001#");
    // Another shop's sell is not Mira's.
    world.Answer("sell 2f2# 5002# 1", &note);
    EXPECT_EQ(note, "not answered");
}

// The notes of what comes again carry its number from the second time on, so that a road can
// wait for the second opening of the shop.
TEST(DemoWorld, RepeatedOpeningsAreNumberedInTheNotes) {
    CDemoWorld world = EnteredWorld();
    std::string note;
    for (const char* expected : {"shop of Mira", "shop of Mira (2)", "shop of Mira (3)"}) {
        world.Answer("shop 2f1#", &note);
        EXPECT_EQ(note, expected);
    }
    world.Answer("look 2f1#", &note);
    EXPECT_EQ(note, "talk of Mira");
    world.Answer("look 2f1#", &note);
    EXPECT_EQ(note, "talk of Mira (2)");
    world.Answer("buy close", &note);
    world.Answer("buy close", &note);
    EXPECT_EQ(note, "the shop closed (2)");
}

// The mall's prices are in the hundredths of the balance that entering the game gives (record 69
// sub-type 7, 2000), and the mall takes them from it: two rings of 900 leave 200 and a third is
// refused with a line in the chat, while the money still pays Mira.
TEST(DemoWorld, TheMallIsPaidFromTheBalanceItsPricesAreIn) {
    CDemoWorld world;
    world.SetWorld(true);
    std::string note;
    int balances = 0;
    for (const DemoRecord& r : world.Answer("LOGIN 1.0.0.1 tester 00 1", &note))
        if (r.type == 69 && r.payload[0] == 7) {
            EXPECT_EQ(Int32(r.payload, 1), 2000);
            ++balances;
        }
    EXPECT_EQ(balances, 1);
    for (int left : {1100, 200}) {
        const std::vector<DemoRecord> ring = world.Answer("buy_adv -2 5 1", &note);
        EXPECT_EQ(note, "sold 1 Ring, balance " + std::to_string(left));
        ASSERT_EQ(ring.size(), 2u);
        EXPECT_EQ(ring[0].type, 43);
        EXPECT_EQ(ring[1].type, 69);
        EXPECT_EQ(ring[1].payload[0], 7);
        EXPECT_EQ(Int32(ring[1].payload, 1), left);
    }
    const std::vector<DemoRecord> refused = world.Answer("buy_adv -2 5 1", &note);
    EXPECT_EQ(note, "not enough balance");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].type, 67);
    EXPECT_EQ(Text(refused[0].payload, 5), "You have too little Gold and Silver for that.");
    world.Answer("buy 2f1# 1 1", &note);
    EXPECT_EQ(note, "sold 1 Herb, money 4980");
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
    EXPECT_EQ(world.Slot(6).level, CDemoWorld::kDefaultLevel);
    // Level, class and mark, each checked.
    std::ofstream(account) << "1 5 10010 0 Ardent 30 2 1700000000\n2 6 10010 0 Lvl 0 1 0\n3 7 10010 0 Cls 5 6 0\n"
                              "4 8 10010 0 Mark 5 1 -3\n5 9 10010 0 Huge 5 1 99999999999\n";
    CDemoWorld marks;
    ASSERT_TRUE(marks.Keep(account));
    EXPECT_EQ(marks.Slot(1).level, 30);
    EXPECT_EQ(marks.Slot(1).cls, 2);
    EXPECT_EQ(marks.Slot(1).mark, 1700000000);
    for (int s : {2, 3, 4, 5}) EXPECT_EQ(marks.Slot(s).id, 0) << s;
}

}  // namespace
