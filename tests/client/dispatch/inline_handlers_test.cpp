// The records whose work the dispatcher does itself, case by case.
#include <memory>
#include <algorithm>
#include <cstring>

#include "client/items/life_cs_wnd.h"
#include "client/items/life_make_wnd.h"
#include "client/items/met_comp_wnd.h"
#include "client/social/social_windows.h"
#include "client/trade/give_wnd.h"
#include "client/actor/perform_cache.h"
#include "client/actor/screen_effect_list.h"
#include "client/actor/state_icons.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/picture.h"
#include "tests/client/dispatch/dispatch_fixture.h"
#include "client/quest/notice_wnd.h"
#include "client/quest/sys_msn_wnd.h"
#include "tests/support/chat_lines.h"
#include "tests/support/call_log.h"
#include "tests/support/friend_lists.h"
#include "tests/support/temp_dir.h"
#include "tools/imgcodec/encoder.h"
#include "client/map/world_map_wnd.h"

namespace {

using InlineHandlers = DispatchTest;

// A .tcb picture of the given size.
std::string Picture(int width, int height) {
    // The label is left empty because the tests tell pictures apart by size alone. The encoded
    // file is built into the string from an iterator range, so zero bytes inside it survive, and
    // the string goes straight to TempDir::Write.
    const imgcodec::IndexedImage art = imgcodec::IndexedImage::LabelledBox(width, height, imgcodec::kBlue, imgcodec::kWhite, "");
    const imgcodec::Bytes file = imgcodec::WriteTcb(imgcodec::StandardPalette(), imgcodec::EncodeFrame(art));
    return std::string(file.begin(), file.end());
}

// Each case starts from values that its record must change or leave alone: text "old", m_keepOpen
// 1, m_rightClickKeepsOpen 7 and an open window. An expected 7 or "old" in the table therefore
// means that the sub-type did not touch that field.
TEST_F(InlineHandlers, TalkSubTypesSetPortraitTextAndFlags) {
    // The portrait number that a record names is shown: portrait 12 exists in the folder.
    test_support::TempDir folder;
    test_support::ScopedCurrentDir inFolder(folder.Path());
    folder.Write("menu/talk/npcpic/12.tcb", Picture(20, 30));
    struct Case { int sub; Bytes payload; int keepOpen; int stay; bool portrait; const char* text; bool open; };
    // Columns after the payload: m_keepOpen, m_rightClickKeepsOpen, whether a portrait is shown,
    // the text, and whether the window is open. Sub-types 13 and 14 carry a second 16-bit value
    // between portrait and text. For sub-type 16 the text is the byte 0x10 and then "e": 16 is
    // 0x10, so the sub-type byte itself comes back as the first character. The doubled backslash
    // is there because call_log::Str writes that byte as an escape.
    const Case cases[] = {
        {0, Bytes(), 0, 7, false, "old", false},
        {1, Bytes().Str("a"), 0, 0, false, "a", true},
        {2, Bytes().Str("a"), 1, 0, false, "a", true},
        {3, Bytes().I16(12).Str("b"), 0, 0, true, "b", true},
        {4, Bytes().I16(12).Str("b"), 1, 0, true, "b", true},
        {5, Bytes().I16(12).Str("b"), 0, 1, true, "b", true},
        {9, Bytes().Str("x"), 0, 7, false, "old", true},
        {13, Bytes().I16(12).I16(0).Str("c"), 0, 0, true, "c", true},
        {14, Bytes().I16(12).I16(0).Str("c"), 1, 0, true, "c", true},
        {15, Bytes().I16(12).Str("d"), 0, 1, true, "d", true},
        {16, Bytes().Str("e"), 0, 7, false, "\\x10e", true},
    };
    for (const Case& c : cases) {
        // A fresh screen for each case keeps the portrait and text of one sub-type from passing
        // for the result of the next.
        TearDown();
        SetUp();
        // The portrait is found by a path relative to the current directory, so the folder is
        // entered again after SetUp, whatever SetUp did to that directory.
        test_support::ScopedCurrentDir againInFolder(folder.Path());
        CTalkWnd* talk = g_winGame->m_talkWnd = new CTalkWnd(nullptr, 0, 0, 0, 0);
        talk->SetText("old");
        talk->m_keepOpen = 1;
        talk->m_rightClickKeepsOpen = 7;
        talk->m_open = 1;
        Bytes payload;
        // The dispatcher reads the sub-type from the first payload byte, so it goes in ahead of
        // the case's own bytes.
        payload.U8(c.sub);
        for (uint8_t b : c.payload.Get()) payload.U8(b);
        Feed(ShortRecord(58, payload));
        EXPECT_EQ(talk->m_keepOpen, c.keepOpen) << c.sub;
        EXPECT_EQ(talk->m_rightClickKeepsOpen, c.stay) << c.sub;
        EXPECT_EQ(talk->IsOpen(), c.open) << c.sub;
        EXPECT_EQ(talk->CurrentPortrait() != nullptr, c.portrait) << c.sub;
        EXPECT_EQ(call_log::Str(talk->m_text), std::string("\"") + c.text + "\"") << c.sub;
    }
}

// The contact starts on the blacklist and must end up only among the friends. The checks need both
// sides: a handler that just added the friend would pass IsFriend and still leave 31 blacklisted.
TEST_F(InlineHandlers, AddingABlacklistedFriendTakesItOffTheBlacklistFirst) {
    CFriendWnd* friends = g_winGame->m_friendWnd;
    test_contacts::AddBlacklisted(*friends, 31);
    Bytes data;
    // The sub-type, the id, four single bytes, the 16-bit level 40 and two blank-filled fields of
    // 16 and 10 bytes come first: 1 + 4 + 4 + 2 + 16 + 10 = 37 payload bytes before the name.
    data.U8(1).I32(31).U8(0).U8(1).U8(1).U8(0).I16(40).Raw(std::string(16, ' ')).Raw(std::string(10, ' ')).Str("Ann");
    Feed(ShortRecord(70, data));
    EXPECT_FALSE(friends->IsBlacklisted(31));
    ASSERT_TRUE(friends->IsFriend(31));
    EXPECT_STREQ(friends->FriendAt(0)->m_contact.name, "Ann");
    EXPECT_EQ(friends->FriendAt(0)->m_level, 40);
    Feed(ShortRecord(70, Bytes().U8(13)));
    EXPECT_EQ(g_winGame->m_findPairWnd->m_mode, 0);
}

// Sets up one contact of each sort, friend 31, blacklisted 66 and stranger 77, with automatic
// answering switched on and answer 2 selected. The tests then tell by the sender's number alone
// which rule applies, and read the outgoing lines from m_sent in the order they were sent.
class Mail : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        test_contacts::AddFriend(*g_winGame->m_friendWnd, 31);
        test_contacts::AddBlacklisted(*g_winGame->m_friendWnd, 66);
        test_contacts::AddStranger(*g_winGame->m_friendWnd, 77);
        CAutoWnd* autoWnd = g_winGame->m_autoWnd = new CAutoWnd(nullptr, 0, 0, 0, 0);
        autoWnd->m_enabled = 1;
        autoWnd->m_selected = 2;
        std::strcpy(autoWnd->m_answers[2], "I am away");
        // Cleared last, so that calls logged while the contacts and the window were built do not
        // show up in CallsOf.
        call_log::Clear();
    }
    std::vector<uint8_t> Notice(int32_t sender, const std::string& text) {
        // A first byte of 255 makes record 77 a notice; the private messages further down use 1
        // there instead.
        return ShortRecord(77, Bytes().U8(255).I32(sender).Str(text));
    }
};

TEST_F(Mail, AutoReplyAnswersAFriendThenAsksForMail) {
    // Set beforehand so that the 0 below shows the notice clearing it, and not merely a starting
    // value.
    g_winGame->m_messageWaiting = 1;
    Feed(Notice(31, "hello"));
    // The order matters: the answer to the sender goes out before the request for mail. The tab in
    // front of the answer is the same character that stops an answer in
    // AMessageThatAsksForNoAnswerGetsNone.
    EXPECT_EQ(m_sent, (std::vector<std::string>{"mail 31 \tI am away\r\n", "mail\r\n"}));
    EXPECT_EQ(g_winGame->m_messageWaiting, 0);
    EXPECT_EQ(CallsOf("PlaySoundEffect"), std::vector<std::string>{"PlaySoundEffect(1100)"});
    ASSERT_NE(g_winGame->m_noticeWnd, nullptr);
    EXPECT_STREQ(g_winGame->m_noticeWnd->m_text, "hello");
    EXPECT_TRUE(g_winGame->m_noticeWnd->IsOpen());
}

TEST_F(Mail, BlacklistedAndFilteredSendersSendAndShowNothing) {
    Feed(Notice(66, "spam"));
    // Even the plain mail request stays away for a blacklisted sender, unlike for a friend whose
    // message merely gets no answer.
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(g_winGame->m_noticeWnd, nullptr);
    // The indicator was asked again (and nothing waits).
    EXPECT_EQ(g_winGame->m_mailIconDirty, 1);
    EXPECT_EQ(g_winGame->m_unreadMail, 0);
    // Settings option 7 filters strangers, option 9 friends.
    g_winGame->m_settingWnd->m_options[7].saved = 1;
    // m_sent is not cleared within this test, so this check and the next also cover the records
    // fed before them.
    Feed(Notice(77, "stranger"));
    EXPECT_TRUE(m_sent.empty());
    g_winGame->m_settingWnd->m_options[9].saved = 1;
    Feed(Notice(31, "friend"));
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(Mail, AMessageThatAsksForNoAnswerGetsNone) {
    // The tab inside the text suppresses the answer although 31 is a friend and answering is on.
    // The mail request still goes out, and the notice box shows the tab as a blank.
    Feed(Notice(31, "line one\n\tsigned"));
    EXPECT_EQ(m_sent, std::vector<std::string>{"mail\r\n"});
    EXPECT_STREQ(g_winGame->m_noticeWnd->m_text, "line one\n signed");
    // A player's text is masked; the system's is not.
    g_winGame->m_wordFilter->SetWords("hi");
    // With the filtered word "hi", sender 9999 counts as the system and its text stays whole,
    // while 12345 counts as a player and has one star put in for each letter of the word.
    Feed(Notice(9999, "hi there"));
    EXPECT_STREQ(g_winGame->m_noticeWnd->m_text, "hi there");
    Feed(Notice(12345, "hi there"));
    EXPECT_STREQ(g_winGame->m_noticeWnd->m_text, "** there");
}

TEST_F(Mail, ShortRecordArmsTheIndicatorAndAsksForMail) {
    g_winGame->m_messageWaiting = 1;
    // The length counts the length byte and the type byte too, so 4 leaves two payload bytes: no
    // room for a sender's number or a text.
    Feed(ShortRecordWithLength(4, 77, Bytes().U8(1).U8(2)));
    EXPECT_EQ(g_winGame->m_mailIconLit, 1);
    EXPECT_EQ(m_sent, std::vector<std::string>{"mail\r\n"});
    // The next system message refreshes the indicator and disarms it.
    g_winGame->m_friendWnd->QueueMessage(31, "F31", "unread", false);
    // Without this the list would still hold the request made for the short record, and the
    // comparison below would see two.
    m_sent.clear();
    Feed(Notice(0, "system"));
    // The system's notice gets no stock answer (the answering is on): only the mail request.
    EXPECT_EQ(m_sent, std::vector<std::string>{"mail\r\n"});
    EXPECT_EQ(g_winGame->m_mailIconLit, 0);
    EXPECT_EQ(g_winGame->m_noticeFlag, 1);
    // The lower bar takes the mail button as its thirteenth entry.
    EXPECT_EQ(g_winGame->m_lowerBarCount, 13);
    EXPECT_EQ(g_winGame->m_lowerBar[CWinGame::kMailSlot], g_winGame->m_mailButton);
}

// Two paths of the same sub-type 1: a sender with an open chat window gets the message delivered
// there, while sender 0 has its name, title and text joined into one line for the system message
// window and the notice box.
TEST_F(Mail, PrivateMessagesMarkAMinimisedChatWindowOrBuildASystemLine) {
    CChatWnd* chat = OpenPrivateChat(31, "F31");
    ASSERT_NE(chat, nullptr);
    chat->Minimise();
    Feed(ShortRecord(77, Bytes().U8(1).I32(31).Str("psst")));
    EXPECT_EQ(chat->m_newMail, 1);
    // The minimised window is open: the message went to its views and to the friend's history.
    EXPECT_EQ(g_winGame->m_friendWnd->FriendAt(0)->HistoryCount(), 1);
    EXPECT_EQ(g_winGame->m_friendWnd->FriendAt(0)->UnreadCount(), 0);
    EXPECT_EQ(m_sent, std::vector<std::string>{"mail\r\n"});

    // Sender 0: name (19 bytes from 7), title (12 from 26) and the text from 38.
    Bytes system;
    // Two header bytes, the sub-type and the four-byte sender put the name at 2 + 1 + 4 = 7. Both
    // fields have a fixed width, so the title starts at 7 + 19 = 26 and the text at 26 + 12 = 38.
    system.U8(1).I32(0);
    system.Raw(std::string(19, 'N')).Raw(std::string(12, 'T')).Str("the text");
    Feed(ShortRecord(77, system));
    // A hexadecimal escape takes in all the hexadecimal digits that follow it. Y and W are not
    // such digits, so each escape ends after 1b; a letter from A to F in that place would be
    // swallowed.
    std::string line = "\x1bY" + std::string(19, 'N') + " " + std::string(12, 'T') + "\n\x1bWthe text";
    // It is filed on the system messages' page 1 and shown in the notice box.
    ASSERT_NE(g_winGame->m_sysMsnWnd, nullptr);
    const std::vector<std::string> filed = ChatLines(g_winGame->m_sysMsnWnd->m_pages[1]);
    ASSERT_FALSE(filed.empty());
    // Only the start of the filed line is compared: two marker bytes, 19 of the name and one blank
    // make 22. The title and the text are covered by the notice box, whose whole text is checked
    // next.
    EXPECT_EQ(filed[0].substr(0, 22), line.substr(0, 22));
    EXPECT_EQ(g_winGame->m_noticeWnd->m_text, line);
    EXPECT_EQ(g_winGame->m_noticeFlag, 1);
}

// A count arrives for one item id, but the hot keys show a total per item name. The handler
// therefore has to store the count in its slot and then add up the slots whose name matches.
TEST_F(InlineHandlers, BagCountsUpdateTheTotalsOfItemsOfTheSameName) {
    CItemBag& bag = *g_winGame->m_itemBag;
    bag.m_ids[3] = 50;
    bag.m_ids[9] = 51;
    bag.m_ids[100] = 52;
    std::strcpy(bag.m_names[3], "potion");
    std::strcpy(bag.m_names[9], "potion");
    // The second potion slot already holds 4, so the record that sets slot 3 to 3 must give 3 + 4
    // = 7 in both hot key tables. A total of 3 would mean that only the changed slot was read.
    bag.m_counts[9] = 4;
    CSkillWnd* skill = g_winGame->m_skillWnd = new CSkillWnd(nullptr, 0, 0, 0, 0);
    std::strcpy(skill->m_hotKeys[5].name, "potion");
    skill->m_hotKeys[5].templateId = 1;
    std::strcpy(skill->m_hotKeys[6].name, "potion");   // no template: not an item entry
    CHotKeyBar& bar = g_winGame->m_hotkeyBar;
    bar.m_kinds[8] = CHotKeyBar::kItem;
    std::strcpy(bar.m_names[8], "potion");
    call_log::Clear();
    Feed(ShortRecord(78, Bytes().I32(50).I16(3)));
    EXPECT_EQ(bag.m_counts[3], 3);
    EXPECT_EQ(skill->m_hotKeys[5].total, 7);
    EXPECT_EQ(skill->m_hotKeys[6].total, 0);
    EXPECT_EQ(g_winGame->m_hotKeyDirty, 1);
    EXPECT_EQ(bar.m_totals[8], 7);
    EXPECT_TRUE(Calls().empty());
    // An equipment slot, a zero count or an unknown id change the count only.
    call_log::Clear();
    Feed(ShortRecord(78, Bytes().I32(52).I16(2)));
    Feed(ShortRecord(78, Bytes().I32(50).I16(0)));
    Feed(ShortRecord(78, Bytes().I32(99).I16(5)));
    EXPECT_EQ(bag.m_counts[100], 2);
    // The zero count for item 50 did not lead to a new sum: adding up again would have given 0 + 4
    // = 4.
    EXPECT_EQ(bar.m_totals[8], 7);
    EXPECT_TRUE(Calls().empty());
}

// Tells by a side effect where a record ended: the team roster path creates the world map window,
// so its presence after the feed means that the marker tables did not keep the record for
// themselves.
TEST_F(InlineHandlers, MapMarkerTablesUpdateOrFallThroughToTheTeamRoster) {
    auto feed12 = [&](int sub, int32_t id, int a, int b) {
        // A record that goes on to the team roster makes the world map when it is missing.
        delete g_winGame->m_worldMapWnd;
        // The pointer has to be null and not just freed, because the handler creates a window only
        // when there is none, and the return value is read from this pointer.
        g_winGame->m_worldMapWnd = nullptr;
        call_log::Clear();
        Feed(ShortRecord(84, Bytes().U8(sub).I32(id).I16(a).I16(b)));
        return g_winGame->m_worldMapWnd != nullptr;
    };
    EXPECT_FALSE(feed12(12, 8, 1, 2));
    EXPECT_EQ(g_hero->m_teamPositions[0].id, 8);
    EXPECT_FALSE(feed12(12, 8, 5, 6));   // the entry with the id is updated
    EXPECT_EQ(g_hero->m_teamPositions[0].x, 5);
    EXPECT_EQ(g_hero->m_teamPositions[1].id, 0);
    // A single -1 is stored like any other coordinate for sub-type 12. The clearing needs both,
    // and such a record then goes on to the roster as well.
    EXPECT_FALSE(feed12(12, 8, -1, 2));   // only both -1 clear table A
    EXPECT_EQ(g_hero->m_teamPositions[0].x, -1);
    EXPECT_EQ(g_hero->m_teamPositions[1].id, 0);
    EXPECT_TRUE(feed12(12, 8, -1, -1));
    EXPECT_EQ(g_hero->m_teamPositions[0].id, 0);
    // The table was emptied just before, so kTeamPositions new ids fit exactly and the next new id
    // is the first without an entry.
    for (int i = 0; i < CHero::kTeamPositions; ++i) EXPECT_FALSE(feed12(12, 100 + i, 1, 1));
    EXPECT_TRUE(feed12(12, 200, 1, 1));   // full: the team roster gets the record
    EXPECT_FALSE(feed12(21, 9, 1, 1));
    // Sub-type 21 differs from 12 here: x of -1 with y of 4 is enough to clear its table and send
    // the record on.
    EXPECT_TRUE(feed12(21, 9, -1, 4));
    EXPECT_EQ(g_hero->m_positionMarksA[0].id, 0);
    // Sub-type 20 stores its one position and still lets the record reach the roster.
    EXPECT_TRUE(feed12(20, 9, 3, 4));
    EXPECT_EQ(g_hero->m_markedPosition.x, 3);
    // The task target: a cell no map has clears it rather than reach the world map's drawing.
    Feed(ShortRecord(84, Bytes().U8(40).U8(3).I32(120).I16(80).I16(1).I16(12)));
    EXPECT_EQ(g_hero->m_worldTarget.x, 120);
    EXPECT_EQ(g_hero->m_worldTarget.mapId, 12);
    // The x value is 32767 * 65536 + 41. Cut to 16 bits it would become 41 and look like an
    // ordinary cell, so the range has to be checked on the full 32 bits.
    Feed(ShortRecord(84, Bytes().U8(40).U8(3).I32(2147418153).I16(80).I16(1).I16(12)));
    EXPECT_EQ(g_hero->m_worldTarget.x, 0);
    EXPECT_EQ(g_hero->m_worldTarget.mapId, 0);
    EXPECT_FALSE(g_winGame->m_requestFlag);
    // A length of 2 is the header alone. This form must be recognised before any sub-type is read,
    // since there is no payload byte to read it from.
    Feed(ShortRecordWithLength(2, 84));
    EXPECT_EQ(g_winGame->m_requestFlag, 1);
}

// The level rises as the current value falls: of a maximum of 100, 1 gives level 3, 5 gives 2, 19
// gives 1 and 20 gives 0. A maximum of zero or less gives 0, which also keeps it from being used
// as a divisor.
TEST_F(InlineHandlers, WarningsCheckTheKindAndTheMaximum) {
    struct Case { int kind; int current; int maximum; int level; };
    const Case cases[] = {{101, 1, 100, 3}, {101, 5, 100, 2}, {112, 19, 100, 1}, {102, 20, 100, 0},
                          {103, 5, 0, 0}, {104, 5, -3, 0}};
    for (const Case& c : cases) {
        // Kinds start at 101, so kind 101 uses entry 0 and kind 112 entry 11. The 9 is no level of
        // the table, so an expected 0 proves that the entry was written.
        g_winGame->m_warningLevel[c.kind - 101] = 9;
        Feed(ShortRecord(127, Bytes().U8(1).U8(c.kind).I32(5000).I16(c.current).I16(c.maximum)));
        EXPECT_EQ(g_winGame->m_warningLevel[c.kind - 101], c.level) << c.kind;
        EXPECT_EQ(g_heroCharacter->m_slotMaximum[c.kind - 101], c.maximum) << c.kind;
    }
    // Kinds outside 101..112 change nothing.
    g_winGame->m_durabilityChanged = 0;
    for (int kind : {0, 100, 113, 255}) Feed(ShortRecord(127, Bytes().U8(1).U8(kind).I32(5000).I16(1).I16(100)));
    EXPECT_EQ(g_winGame->m_durabilityChanged, 0);
    // Another character's values only reset the level.
    g_winGame->m_warningLevel[0] = 3;
    // The number 1 is not the hero's; the hero answers to 5000 in this record. For the hero, 1 of
    // 100 would give level 3.
    Feed(ShortRecord(127, Bytes().U8(1).U8(101).I32(1).I16(1).I16(100)));
    EXPECT_EQ(g_winGame->m_warningLevel[0], 0);
}

// Entries carry a 32-bit state and a 16-bit value, and one trailing byte holds the row flag for
// them all. The handler gives each state an icon before storing it, so a full icon table ends the
// record early.
TEST_F(InlineHandlers, HeroStatesFillTheIconTableAndStopWhenItIsFull) {
    // 49 states fill the table but one entry.
    for (int i = 0; i < kStateIcons - 1; ++i) ASSERT_GE(FindOrAddStateIcon(5000 + i), 0);
    call_log::Clear();
    Bytes states;
    states.I32(77).I16(1).I32(78).I16(1).I32(79).I16(1).U8(1);
    Feed(ShortRecord(129, states));
    EXPECT_EQ(CallsOf("CChatList::AddLine"), std::vector<std::string>{"CChatList::AddLine(0,\"line 12\",0)"});
    EXPECT_EQ(g_heroCharacter->m_stateCount, 1);   // 77 entered; 78 found no icon; 79 skipped
    EXPECT_EQ(g_heroCharacter->FindState(77), 0);
    EXPECT_EQ(g_heroCharacter->m_states[0].rowFlag, 1);
    // A known state takes the new value; value 0 removes it.
    Feed(ShortRecord(129, Bytes().I32(77).I16(9).U8(0)));
    EXPECT_EQ(g_heroCharacter->m_states[0].value, 9);
    EXPECT_EQ(g_heroCharacter->m_states[0].rowFlag, 0);
    Feed(ShortRecord(129, Bytes().I32(77).I16(0).U8(0)));
    EXPECT_EQ(g_heroCharacter->m_stateCount, 0);
}

// Some states do more than fill a row: they set flags, start an animation or stop the automatic
// attack. The picture sizes all differ, so a width tells which file was loaded: 30 and 12 are the
// defaults, 14 is state 11's own small picture.
TEST_F(InlineHandlers, HeroStateSpecialsAndPictureFallback) {
    // The default pictures, state 11's own small one and a damaged big one; nothing for the
    // other states.
    test_support::TempDir folder;
    test_support::ScopedCurrentDir inFolder(folder.Path());
    folder.Write("menu/pic/state/def_big.tcb", Picture(30, 30));
    folder.Write("menu/pic/state/def_small.tcb", Picture(12, 12));
    folder.Write("menu/pic/state/big/0011.tcb", "TCB damaged");
    folder.Write("menu/pic/state/small/0011.tcb", Picture(14, 10));
    g_hero->m_autoAttack = 1;
    // The order fixes the indices checked below: 9002 takes entry 0, 810002 entry 1 and 11 entry
    // 2, in the hero's states and in the icon table alike.
    Feed(ShortRecord(129, Bytes().I32(9002).I16(1).I32(810002).I16(1).I32(11).I16(1).U8(0)));
    EXPECT_EQ(g_heroCharacter->m_state9002, 1);
    EXPECT_EQ(g_hero->m_autoAttack, 0);
    EXPECT_EQ(g_heroCharacter->magic[0], GetPerformAnimation(9002));
    EXPECT_EQ(g_heroCharacter->mcount[0], 10);
    EXPECT_EQ(g_heroCharacter->mflag[0], 2);
    EXPECT_EQ(g_heroCharacter->m_magicLayer[0], 2);
    EXPECT_EQ(g_winGame->m_blinded, 1);
    EXPECT_EQ(g_hero->m_state11Index, 2);
    // Missing and damaged pictures fall back to the defaults.
    EXPECT_EQ(g_stateIcons[0].stateId, 9002);
    EXPECT_EQ(g_stateIcons[0].big->m_width, 30);
    EXPECT_EQ(g_stateIcons[0].small->m_width, 12);
    EXPECT_EQ(g_stateIcons[2].stateId, 11);
    EXPECT_EQ(g_stateIcons[2].big->m_width, 30);
    EXPECT_TRUE(g_stateIcons[2].big->m_sprite.IsValid());
    EXPECT_EQ(g_stateIcons[2].small->m_width, 14);
    // Removing the state must also undo its special effects, the flag and the animation in slot 0,
    // or they would stay on the hero after the state is gone.
    Feed(ShortRecord(129, Bytes().I32(9002).I16(0).U8(0)));
    EXPECT_EQ(g_heroCharacter->m_state9002, 0);
    EXPECT_EQ(g_heroCharacter->magic[0], 0);
    // A record too short for one entry does nothing.
    Feed(ShortRecordWithLength(2, 129));
}

TEST_F(InlineHandlers, OtherCharactersStates) {
    auto* c = g_characters[0] = new CCharacter();
    c->id = 40;
    // No count is sent, so the number of states follows from the length: 14 payload bytes less 4
    // for the character and 2 at the end leave 8, which is two states of 4 bytes. The closing
    // value 2 and row flag 1 apply to both.
    Feed(ShortRecord(131, Bytes().I32(40).I32(300).I32(301).U8(2).U8(1)));
    ASSERT_EQ(c->m_stateCount, 2);
    EXPECT_EQ(c->FindState(301), 1);
    EXPECT_EQ(c->m_states[1].value, 2);
    EXPECT_EQ(c->m_states[1].rowFlag, 1);
    // Value 0 removes state 300, and 301 moves down from index 1 to 0. An index from FindState
    // therefore does not outlast a removal.
    Feed(ShortRecord(131, Bytes().I32(40).I32(300).U8(0).U8(0)));
    ASSERT_EQ(c->m_stateCount, 1);
    EXPECT_EQ(c->FindState(301), 0);
    EXPECT_EQ(c->FindState(300), -1);
    // Too short for any state, or an id of 0: nothing.
    Feed(ShortRecordWithLength(7, 131, Bytes().I32(40).U8(1)));
    Feed(ShortRecord(131, Bytes().I32(0).I32(302).U8(2).U8(1)));
    EXPECT_EQ(c->m_stateCount, 1);
}

// Feeds kinds 0 to 11 and reads back the hero's step queue. Kind 0 becomes entry code 25, kinds 1,
// 2, 3, 5, 6, 7 and 9 become code 35 with the kind as first parameter, and 4, 8, 10 and 11 add no
// step: eight rows from twelve records.
TEST_F(InlineHandlers, RushRowsByKind) {
    for (int kind = 0; kind < 12; ++kind) Feed(ShortRecord(135, Bytes().I32(1000).I32(0).I16(1).I16(2).I16(3).I16(4).U8(5).U8(kind)));
    const CCharacter* hero = g_heroCharacter;
    std::vector<std::string> rows;
    // The end index is exclusive and the walk does not wrap round, so it relies on a fresh hero
    // whose steps lie in one stretch.
    for (int i = hero->begin; i != hero->end; ++i) {
        const StepEntry& e = hero->m_steps[i];
        rows.push_back(std::to_string(e.entryCode) + "," + std::to_string(e.param1) + "," + std::to_string(e.value) +
                       " " + std::to_string(e.fromX) + "," + std::to_string(e.fromY) + "->" + std::to_string(e.toX) +
                       "," + std::to_string(e.toY));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"25,0,0 1,2->3,4", "35,1,0 1,2->3,4", "35,2,0 1,2->3,4", "35,3,0 1,2->3,4",
                                              "35,5,0 1,2->3,4", "35,6,0 1,2->3,4", "35,7,0 1,2->3,4",
                                              "35,9,0 1,2->3,4"}));
}

TEST_F(InlineHandlers, GiveRecordBuildsATemporaryTarget) {
    Feed(ShortRecord(144, Bytes().U8(1).U8(2).I32(9).I32(1).I32(2).I32(3)));
    EXPECT_EQ(g_winGame->m_giveTargetKind, 2);
    EXPECT_EQ(g_winGame->m_giveValues[3], 3);
    ASSERT_NE(g_winGame->m_giveWnd, nullptr);
    EXPECT_TRUE(g_winGame->m_giveWnd->IsOpen());
    EXPECT_EQ(g_winGame->m_giveWnd->m_targetIsPlayer, 0);
    EXPECT_EQ(g_winGame->m_giveWnd->m_targetId, 9);
    // The character made for target 9 is released within the same record. What stays behind is
    // what the window took over: the number and the mark that the target is no player.
    EXPECT_EQ(CallsOf("CCharacter::ReleaseResources"), std::vector<std::string>{"CCharacter::ReleaseResources(9)"});
    // A player target: its number and the twelve name bytes.
    Feed(ShortRecord(144, Bytes().U8(1).U8(1).I32(42).Str("Kira")));
    EXPECT_EQ(g_winGame->m_giveWnd->m_targetIsPlayer, 1);
    EXPECT_EQ(g_winGame->m_giveWnd->m_targetId, 42);
    EXPECT_STREQ(g_winGame->m_giveWnd->m_targetName, "Kira");
}

TEST_F(InlineHandlers, PetDataRebuildsThePetCardWhileTheQualityWindowIsOpen) {
    g_winGame->m_petLinkPending = 1;
    CPetQualityWnd* quality = g_winGame->m_petQualityWnd = new CPetQualityWnd(0, 0, 0, 0);
    quality->m_open = 1;
    CPersonWnd* person = g_winGame->m_personWnd = new CPersonWnd(nullptr, 0, 0, 0, 0);
    person->m_petCard->id = 72;
    person->m_petCard->lookId = 4002;
    person->m_petCard->skills[1].skillId = 9;
    Feed(ShortRecord(161, Bytes().U8(1)));
    // The comparison is between pointers: the quality window and the exchange window both refer to
    // the person window's own card, not to copies. Code that frees or replaces that card has to
    // take both windows into account.
    EXPECT_EQ(quality->m_pet, person->m_petCard);
    ASSERT_NE(g_winGame->m_petExchangeWnd, nullptr);
    EXPECT_TRUE(g_winGame->m_petExchangeWnd->IsOpen());
    EXPECT_EQ(g_winGame->m_petExchangeWnd->m_pet, person->m_petCard);
    EXPECT_EQ(g_winGame->m_petExchangeWnd->m_figure, person->m_cardPreview);
}

TEST_F(InlineHandlers, SmallRecordsOfType162) {
    Feed(ShortRecord(162, Bytes().U8(8).U8(3)));
    EXPECT_EQ(g_hero->m_infoValue, 3);
    EXPECT_EQ(g_heroCharacter->m_rankMarks, 3);
    EXPECT_EQ(g_winGame->m_groupChanged, 1);
    // Put back so that the second 1 is shown to come from sub-type 10 and not from the record
    // before.
    g_winGame->m_groupChanged = 0;
    Feed(ShortRecord(162, Bytes().U8(10).U8(4)));
    EXPECT_EQ(g_hero->m_infoValue, 4);
    EXPECT_EQ(g_winGame->m_groupChanged, 1);

    // Sub-type 23: value slots 0..3 only.
    Feed(ShortRecord(162, Bytes().U8(23).I32(3).I32(77)));
    EXPECT_EQ(g_winGame->m_itemWnd->m_bagExpiry[3], 77);
    // The index comes from the record as a signed 32-bit number and selects one of four slots, so
    // it needs both a lower and an upper bound.
    for (int index : {4, -1, 1000000}) Feed(ShortRecord(162, Bytes().U8(23).I32(index).I32(88)));
    EXPECT_EQ(g_winGame->m_itemWnd->m_bagExpiry[0], 0);
    EXPECT_NE(g_winGame->m_tipsWnd, nullptr);

    // Group labels: ten characters, kept in the 20-byte field.
    Feed(ShortRecord(162, Bytes().U8(12).I32(5000).Str("a very long group name")));
    EXPECT_EQ(g_heroCharacter->m_groupId, 5000);
    EXPECT_STREQ(g_heroCharacter->m_groupLabel, "a very lon");
    // A player's label is compared with the hero's; when the hero's own label changes, every
    // player in view is compared again, so a group mark never outlives the hero's group.
    auto* other = g_characters[3] = new CCharacter();
    other->id = 71;
    other->real_id = 7100;
    other->is_player = 1;
    auto* monster = g_characters[4] = new CCharacter();
    monster->id = 72;
    // The hero's label is still "a very lon", so "blue" does not match. Once the hero's own label
    // becomes "blue" the mark appears with no new record for the other player, and "red" takes it
    // away again.
    Feed(ShortRecord(162, Bytes().U8(13).I32(7100).Str("blue")));
    EXPECT_EQ(other->IsSameGroup(), 0);
    Feed(ShortRecord(162, Bytes().U8(13).I32(5000).Str("blue")));
    EXPECT_EQ(other->IsSameGroup(), 1);
    Feed(ShortRecord(162, Bytes().U8(13).I32(5000).Str("red")));
    EXPECT_EQ(other->IsSameGroup(), 0);
    // The hero's label is now empty, and no record ever gave the monster one. Two missing labels
    // must not count as the same group.
    Feed(ShortRecord(162, Bytes().U8(13).I32(5000).Str("")));
    EXPECT_EQ(monster->IsSameGroup(), 0);
    // Display names are cut at 39 bytes.
    Feed(ShortRecord(162, Bytes().U8(20).I32(1000).Str(std::string(60, 'n'))));
    EXPECT_EQ(std::strlen(g_heroCharacter->charname), 39u);
    // The ride effect starts a 340-frame shake and makes the hero busy; a second one while
    // the shake runs changes nothing.
    Feed(ShortRecord(162, Bytes().U8(21).I32(9).I32(1)));
    EXPECT_EQ(g_winGame->m_screenShake.m_framesLeft, 340u);
    EXPECT_EQ(g_heroCharacter->iBusy, 1);
    // 100 differs from the 340 of a new shake, so an unchanged 100 shows that the second record
    // did not start it again.
    g_winGame->m_screenShake.m_framesLeft = 100;
    g_heroCharacter->iBusy = 0;
    Feed(ShortRecord(162, Bytes().U8(21).I32(9).I32(1)));
    EXPECT_EQ(g_winGame->m_screenShake.m_framesLeft, 100u);
    EXPECT_EQ(g_heroCharacter->iBusy, 0);
    g_winGame->m_screenShake.m_framesLeft = 0;
    EXPECT_EQ(g_winGame->m_screenEffects->m_effectMode, 2);
    Feed(ShortRecord(162, Bytes().U8(3).U8(6)));
    Feed(ShortRecord(162, Bytes().U8(17).I32(-5)));
    EXPECT_EQ(g_hero->m_stateCounter, 6);
    EXPECT_EQ(g_hero->m_stat162, -5);
}

TEST_F(InlineHandlers, AnnouncementsAndTeamFollow) {
    // The first bar divides title from text. Without one, as in the next record, the whole string
    // is the title and the text is emptied, so "second" does not linger.
    Feed(ShortRecord(165, Bytes().U8(1).Str("first|second")));
    EXPECT_STREQ(g_winGame->m_announceTitle.c_str(), "first");
    EXPECT_STREQ(g_winGame->m_announceText.c_str(), "second");
    Feed(ShortRecord(165, Bytes().U8(1).Str(std::string(250, 'z'))));
    EXPECT_EQ(std::strlen(g_winGame->m_announceTitle.c_str()), 250u);
    EXPECT_STREQ(g_winGame->m_announceText.c_str(), "");

    // Following needs this option, a hero whose action is 1 and a leader found in the team roster;
    // the lines below provide all three.
    g_winGame->m_followOption = 1;
    g_heroCharacter->action = 1;
    CTeamRoster* team = g_winGame->m_teamRoster;
    team->m_memberId[0] = 7000;
    auto* leader = g_characters[2] = new CCharacter();
    leader->id = 70;
    leader->real_id = 7000;
    Feed(ShortRecord(165, Bytes().U8(2).I32(7000).I32(10).I32(20)));
    EXPECT_EQ(g_hero->m_followTarget, leader);
    // The record names the leader by real_id 7000, but what is kept is the id 70 of the character
    // in the scene.
    EXPECT_EQ(g_hero->m_followId, 70);
    leader->real_id = 1;   // the leader is not in the scene: two steps toward the point
    // The end position is set along with the current one, so the hero stands still and the walk is
    // planned from 20,20. Toward 10,20 two steps lead to x 18, as checked below.
    g_heroCharacter->x = g_heroCharacter->end_x = 20;
    g_heroCharacter->y = g_heroCharacter->end_y = 20;
    m_sent.clear();
    Feed(ShortRecord(165, Bytes().U8(2).I32(7000).I32(10).I32(20)));
    ASSERT_EQ(m_sent.size(), 1u);
    // A search limited to position 0 tests for a prefix; the rest of the command is left open.
    EXPECT_EQ(m_sent[0].rfind("go2 20,20 66 ", 0), 0u) << m_sent[0];
    EXPECT_EQ(g_heroCharacter->end_x, 18);
    g_heroCharacter->ClearSteps();
    g_heroCharacter->action = 5;
    Feed(ShortRecord(165, Bytes().U8(2).I32(7000)));
    EXPECT_EQ(g_hero->m_followTarget, nullptr);
}

// Follows record 168 through the windows it serves: signatures with sub-types 1 and 0, the shop
// header with 2 and the material compound window with 23. Eighty characters are cut to 49, and the
// person window's edit field must hold the same 49.
TEST_F(InlineHandlers, SignaturesAndTheShopHeader) {
    Feed(ShortRecord(168, Bytes().U8(1).I32(1000).U8(2).Str(std::string(80, 's'))));
    EXPECT_EQ(std::strlen(g_heroCharacter->m_signature), 49u);
    EXPECT_EQ(g_heroCharacter->m_signKind, 2);
    EXPECT_EQ(g_winGame->m_personWnd->m_signatureSet, 1);
    EXPECT_EQ(std::strlen(g_winGame->m_personWnd->m_signatureEdit->m_text), 49u);
    Feed(ShortRecord(168, Bytes().U8(0).I32(1000)));
    EXPECT_STREQ(g_heroCharacter->m_signature, "");
    EXPECT_EQ(g_winGame->m_personWnd->m_signatureSet, 0);
    // Another player's signature is shown as it comes, and goes with its clearing; the person
    // window keeps the hero's.
    auto* other = g_characters[2] = new CCharacter();
    other->id = 70;
    Feed(ShortRecord(168, Bytes().U8(1).I32(70).U8(5).Str("Woof")));
    EXPECT_STREQ(other->m_signature, "Woof");
    EXPECT_STREQ(other->m_signatureShown, "Woof");
    EXPECT_EQ(other->m_signKind, 5);
    EXPECT_EQ(g_winGame->m_personWnd->m_signatureSet, 0);
    Feed(ShortRecord(168, Bytes().U8(0).I32(70)));
    EXPECT_STREQ(other->m_signature, "");
    EXPECT_STREQ(other->m_signatureShown, "");

    // Sub-type 2: the shop's name is the first 12 bytes of a long language line; the record's
    // text is not used.
    SetLanguageLine(13, std::string(600, 'L'));
    Feed(ShortRecord(168, Bytes().U8(2).U8(0).Str(std::string(240, 'T'))));
    EXPECT_STREQ(g_winGame->m_buyWnd->m_shownName, "LLLLLLLLLLLL");
    EXPECT_EQ(g_winGame->m_buyWnd->m_shopId, -1);

    // Sub-type 23: the server's verdict for the material compound window, which only an open
    // window takes as its base level; the verdicts 0 and 99 empty it where it stands.
    Feed(ShortRecord(168, Bytes().U8(23).U8(0).U8(99)));
    EXPECT_EQ(g_winGame->m_metCompWnd, nullptr);
    CMetCompWnd* met = g_winGame->m_metCompWnd = new CMetCompWnd(nullptr, 0, 0, 0, 0);
    met->m_open = 1;
    // A position and contents that a newly made window would not be expected to have: they show
    // below that verdict 99 empties this window rather than replacing it.
    met->SetX(40);
    met->m_mode = 5;
    met->m_baseItemId = 7;
    Feed(ShortRecord(168, Bytes().U8(23).U8(0).U8(3)));
    EXPECT_EQ(met->m_baseLevel, 3);
    EXPECT_EQ(met->m_mode, 5);
    call_log::Clear();
    Feed(ShortRecord(168, Bytes().U8(23).U8(0).U8(99)));
    EXPECT_EQ(met->m_baseLevel, 0);
    EXPECT_EQ(met->m_mode, 0);
    // An empty base item is -1 here, while mode and level go back to 0.
    EXPECT_EQ(met->m_baseItemId, -1);
    EXPECT_TRUE(met->IsOpen());
    EXPECT_EQ(met->m_x, 40);
    EXPECT_EQ(Effects()[0], "notice \"line 921\"");
}

TEST_F(InlineHandlers, SocialWindowsShowOnlyWhenAsked) {
    Feed(ShortRecord(169, Bytes().U8(18).U8(0)));
    EXPECT_FALSE(g_winGame->m_encouragementWnd->IsOpen());
    CContributeListWnd* list = g_winGame->m_contributeListWnd = new CContributeListWnd(nullptr, 0, 0, 0, 0);
    // A marked row shows whether the list was cleared: sub-type 16 with byte 0 must leave it, and
    // with byte 1 must empty it.
    list->m_rows[3].id = 9;
    Feed(ShortRecord(169, Bytes().U8(16).U8(0)));
    EXPECT_EQ(list->m_rows[3].id, 9);
    Feed(ShortRecord(169, Bytes().U8(16).U8(1)));
    EXPECT_EQ(list->m_rows[3].id, 0);
    Feed(ShortRecord(169, Bytes().U8(22).Str(std::string(50, 'k'))));
    EXPECT_EQ(std::strlen(g_winGame->m_signText), 39u);
    Feed(ShortRecord(169, Bytes().U8(29).I32(44)));
    EXPECT_EQ(g_winGame->m_orgWnd->m_page, 2);
    EXPECT_EQ(g_winGame->m_orgWnd->m_learnList, 1);
    EXPECT_EQ(g_winGame->m_orgWnd->m_npcId, 44);
}

// The material count is worked out from the record's length: 19 bytes come before the materials
// and each takes 4. Lengths 19 and 22 give 0, 23 gives 1 and 27 gives 2, so an incomplete material
// does not count.
TEST_F(InlineHandlers, LifeSkillRecipesNeverGetANegativeMaterialCount) {
    for (int length : {2, 3, 18, 19, 22, 23, 27}) {
        Feed(ShortRecordWithLength(length, 185, Bytes().U8(1).U8(9).U8(0).U8(0).U8(0)));
        // Below 19 the plain formula goes negative: length 2 would give -17 / 4, which is -4 in
        // C++.
        const int expected = length >= 19 ? (length - 19) / 4 : 0;
        EXPECT_EQ(g_winGame->m_lifeMakeWnd->m_recipe.materialCount, expected) << length;
    }
    Feed(ShortRecord(185, Bytes().U8(0).U8(3)));
    EXPECT_EQ(g_winGame->m_lifeCsWnd->m_mode, 2);
    // 204 does not fit a signed byte, where it would read as -52, so the level has to be taken as
    // unsigned.
    Feed(ShortRecord(185, Bytes().U8(0).U8(10).U8(204)));
    EXPECT_EQ(g_winGame->m_metCompWnd->m_gemLevel, 204);
    g_winGame->m_lifeMakeWnd->m_toolCount = 4;
    Feed(ShortRecord(185, Bytes().U8(0).U8(6)));
    EXPECT_EQ(g_winGame->m_lifeMakeWnd->m_toolCount, 0);
}

}  // namespace
