// The pre-dispatcher and the main dispatcher: window lifetime, the echo, long forms and the
// rows whose behaviour depends on the state of the windows.
#include <algorithm>
#include <cstring>
#include <functional>

#include "client/trade/exchange_wnd.h"
#include "client/actor/state_icons.h"
#include "client/character/ark_wnd.h"
#include "client/character/person_wnd.h"
#include "client/quest/ernie_wnd.h"
#include "client/quest/quest_wnd.h"
#include "client/ui/list_box.h"
#include "client/ui/message_wnd.h"

#include "tests/client/dispatch/dispatch_fixture.h"
#include "tests/support/chat_lines.h"

namespace {

size_t Count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

using Dispatcher = DispatchTest;

TEST_F(Dispatcher, WindowsAreCreatedOnTheirFirstRecordAndReusedAfter) {
    // The buy window exists from the start; the look window is made by its first record.
    CBuyWnd* shop = g_winGame->m_buyWnd;
    ASSERT_NE(shop, nullptr);
    Feed(ShortRecord(40, Bytes().U8(7).U8(1)));
    Feed(ShortRecord(40, Bytes().U8(7).U8(2)));
    EXPECT_EQ(g_winGame->m_buyWnd, shop);
    EXPECT_EQ(Count(Calls(), "CBuyWnd::CBuyWnd()"), 0u);
    EXPECT_EQ(g_winGame->m_lookWnd, nullptr);
    // A record for a window that was never opened leaves it existing but closed.
    Feed(ShortRecord(86, Bytes().U8(1)));
    CLookWnd* look = g_winGame->m_lookWnd;
    ASSERT_NE(look, nullptr);
    EXPECT_FALSE(look->IsOpen());
    Feed(ShortRecord(86, Bytes().U8(1)));
    EXPECT_EQ(g_winGame->m_lookWnd, look);
}

TEST_F(Dispatcher, DebugEchoShowsTheBytesAndTheTextOfEachShortRecord) {
    Feed(ShortRecord(33, Bytes().Str("hi")));
    EXPECT_TRUE(ChatLines(g_winGame->m_chatLists[0]).empty());
    g_debugEcho = 1;
    Feed(ShortRecord(33, Bytes().Str("hi")));
    ASSERT_EQ(ChatLines(g_winGame->m_chatLists[0]).size(), 1u);
    EXPECT_EQ(ChatLines(g_winGame->m_chatLists[0])[0], "5 21 68 69 0 0 \x05!hi");
    // A status code that leaves a language line in the buffer shows that line after the bytes.
    Feed(ShortRecord(255, Bytes().U8(10)));
    EXPECT_EQ(ChatLines(g_winGame->m_chatLists[0]).back(), "3 ff a 0 line 5");
}

TEST_F(Dispatcher, DebugEchoIsCutAtItsBufferWhateverTheTextLength) {
    g_debugEcho = 1;
    SetLanguageLine(5, std::string(5000, 'x'));
    std::vector<uint8_t> rec = ShortRecord(255, Bytes().U8(10));
    FeedInPlace(rec);
    // The chat list breaks the echo into lines; together they hold less than the buffer.
    size_t total = 0;
    for (const std::string& line : ChatLines(g_winGame->m_chatLists[0])) total += line.size();
    EXPECT_GT(total, 0u);
    EXPECT_LT(total, 2048u);
    // A record buffer smaller than the text: the text stops at the buffer's end.
    std::vector<uint8_t> small = {3, 255, 10, 0, 0, 0, 0, 0};
    FeedInPlace(small);
    EXPECT_EQ(ChatLines(g_winGame->m_chatLists[0]).back(), "3 ff a 0 xxxxxxx");
}

TEST_F(Dispatcher, LongSystemTextGoesToTheFloatingMessageBox) {
    Feed(LongRecord(93, Bytes().Str("long system")));
    const CTextBox& box = *g_winGame->m_textBox;
    ASSERT_EQ(box.GetLineCount(), 1);
    EXPECT_STREQ(box.LineText(box.m_first), "long system");
    EXPECT_EQ(box.m_expire, 1);
}

TEST_F(Dispatcher, LongRecordsOfTypesWithoutAHandlerAreDropped) {
    Feed(LongRecord(40, Bytes().U8(0).U8(1)));
    Feed(LongRecord(68, Bytes().I32(1000)));
    Feed(LongRecord(255, Bytes().U8(9)));
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(g_winGame->m_buyWnd->IsOpen());
}

TEST_F(Dispatcher, LongSkillDescriptionWithEmptyTextAsksOnceAndClearsLearntSkills) {
    CSkillWnd* skill = g_winGame->m_skillWnd = new CSkillWnd(nullptr, 0, 0, 0, 0);
    skill->m_skillGroups[3].id = 42;
    skill->m_assistantGroups[5].id = 42;
    // A learnt group (level above 0) drops its skills' descriptions; one not learnt keeps them.
    skill->m_skillGroups[3].level = 1;
    std::strcpy(skill->m_skillGroups[3].skills[0].desc, "old");
    std::strcpy(skill->m_assistantGroups[5].skills[1].desc, "kept");
    CLearnWnd* learn = g_winGame->m_learnWnd = new CLearnWnd(nullptr, 0, 0, 0, 0);
    learn->m_rows[0].id = 42;
    Feed(LongRecord(53, Bytes().I32(42).Str("")));
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0], "desc skl 42\r\n");
    EXPECT_STREQ(skill->m_skillGroups[3].skills[0].desc, "");
    EXPECT_STREQ(skill->m_assistantGroups[5].skills[1].desc, "kept");

    m_sent.clear();
    Feed(ShortRecord(53, Bytes().I32(42).Str("Fire ball")));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_STREQ(skill->m_skillGroups[3].desc, "Fire ball");
    EXPECT_STREQ(skill->m_assistantGroups[5].desc, "Fire ball");
    EXPECT_STREQ(learn->m_rows[0].desc, "Fire ball");
}

TEST_F(Dispatcher, LongFlagBitsTakeTheLengthUnsignedAndStayInsideTheRecord) {
    // A length field of 0xFFF0 in a small buffer: only the record's own bytes are copied.
    std::vector<uint8_t> rec = {0xFF, 0xFF, 0xF0, 0xFF, 61, 32, 1, 2, 3, 4, 0};
    FeedInPlace(rec);
    EXPECT_EQ(g_hero->m_questFlags[0], 1);
    EXPECT_EQ(g_hero->m_questFlags[3], 4);
    EXPECT_EQ(g_hero->m_questFlags[4], 0);

    // A long payload copies at most 1,000 bytes.
    Bytes big;
    big.U8(32);
    for (int i = 0; i < 2000; ++i) big.U8(0x5A);
    Feed(LongRecord(61, big));
    EXPECT_EQ(g_hero->m_questFlags[CHero::kQuestFlagBytes - 1], 0x5A);

    std::memset(g_hero->m_questFlags, 0, sizeof g_hero->m_questFlags);
    Feed(LongRecord(61, Bytes().U8(32).U8(7).U8(8).U8(9)));
    EXPECT_EQ(g_hero->m_questFlags[0], 7);
    EXPECT_EQ(g_hero->m_questFlags[1], 0);   // bytes 6 up to L - 1: the last two are not copied
    Feed(LongRecord(61, Bytes().U8(31).U8(1)));
    EXPECT_EQ(g_hero->m_questFlags[0], 7);
}

TEST_F(Dispatcher, TruncatedRecordsStopAtTheirBuffer) {
    // The length byte says 40 but the buffer ends after 4 bytes.
    std::vector<uint8_t> rec = {40, 33, 'a', 'b'};
    FeedInPlace(rec);
    EXPECT_STREQ(g_winGame->m_noticePopup->m_text, "ab");
    std::vector<uint8_t> longRec = {0xFF, 0xFF, 0x40, 0x00, 62, 'a'};
    FeedInPlace(longRec);
    EXPECT_EQ(CallsOf("CChatList::AddLine"), std::vector<std::string>{"CChatList::AddLine(0,\"a\",0)"});
}

TEST_F(Dispatcher, IndicesOfWindowStateAreCheckedBeforeUse) {
    // A quest record for a tab outside 1..2 lands in the second tab's range; the current tab
    // then has no list, so nothing is selected in it or asked for.
    Feed(ShortRecord(81, Bytes().U8(99).U8(2).I16(7).I16(1).Str("step")));
    CQuestWnd* quest = g_winGame->m_questWnd;
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->m_tab, 99);
    EXPECT_EQ(quest->ListOf(2)->GetRowCount(), 1);
    EXPECT_EQ(quest->m_selected, -1);
    EXPECT_EQ(g_winGame->m_questUpdated, 1);

    CBuyWnd* shop = g_winGame->m_buyWnd;
    shop->m_page = -3;
    Feed(ShortRecord(51, Bytes().U8(0).Str("goods")));
    shop->m_page = 1;
    shop->m_goods[1][4].slot = 9;
    shop->m_goods[10][2].slot = 250;
    shop->m_goods[1][5].slot = 250;
    Feed(ShortRecord(51, Bytes().U8(9).Str("nine")));
    Feed(ShortRecord(51, Bytes().U8(250).Str("special")));
    EXPECT_STREQ(shop->m_goods[1][4].desc, "nine");
    EXPECT_STREQ(shop->m_goods[10][2].desc, "special");
    EXPECT_STREQ(shop->m_goods[1][5].desc, "");
}

TEST_F(Dispatcher, ItemUpdatesQueueWhileATreasureWindowWaits) {
    CArkWnd* ark = g_winGame->m_arkWnd = new CArkWnd(0, 0, 0, 0);
    CErnieWnd* ernie = g_winGame->m_ernieWnd = new CErnieWnd(nullptr, 0, 0, 0, 0);
    ark->m_open = 1;
    ark->m_resultPending = 1;
    call_log::Clear();
    Feed(ShortRecord(43, Bytes().I32(5).U8(1)));
    EXPECT_EQ(ark->m_held.Count(), 1);
    EXPECT_EQ(g_winGame->m_itemBag->m_ids[0], 0);
    // The wheel holds while it is open, stopping and not landed; once landed the bag takes it.
    ark->m_open = 0;
    ernie->m_open = 1;
    ernie->m_holding = 1;
    Feed(ShortRecord(43, Bytes().I32(5).U8(1)));
    EXPECT_EQ(ernie->m_held.Count(), 1);
    EXPECT_EQ(g_winGame->m_itemBag->m_ids[0], 0);
    ernie->m_landed = 1;
    Feed(ShortRecord(43, Bytes().I32(6).U8(1)));
    EXPECT_EQ(ernie->m_held.Count(), 1);
    EXPECT_EQ(g_winGame->m_itemBag->m_ids[0], 6);
}

TEST_F(Dispatcher, ItemDescriptionsGoToEveryWindowThatShowsTheItem) {
    CExchangeWnd* ex = g_winGame->m_exchangeWnd = new CExchangeWnd(nullptr, 0, 0, 0, 0);
    ex->m_itemIds[4] = 77;
    ex->m_itemIds[9] = 77;  // the same item on the partner's side
    g_winGame->m_itemBag->m_ids[10] = 77;
    Feed(ShortRecord(49, Bytes().I32(77).Str("sword")));
    EXPECT_STREQ(ex->m_itemDescs[4], "sword");
    EXPECT_STREQ(ex->m_itemDescs[9], "sword");
    EXPECT_STREQ(g_winGame->m_itemBag->m_descriptions[10], "sword");

    // Not in the bag: the item window's extension descriptions (short form only), then the
    // dice window when it is open.
    CItemWnd* item = g_winGame->m_itemWnd = new CItemWnd(nullptr, 0, 0, 0, 0);
    Feed(ShortRecord(49, Bytes().I32(49).Str("ext bag")));
    EXPECT_STREQ(item->m_bagDescs[1], "ext bag");
    Feed(LongRecord(49, Bytes().I32(73).Str("long ext")));
    EXPECT_STREQ(item->m_bagDescs[2], "");
    CThrowSiceWnd* dice = g_winGame->m_throwSiceWnd = new CThrowSiceWnd(nullptr, 0, 0, 0, 0);
    dice->m_itemId = 5;
    Feed(ShortRecord(49, Bytes().I32(5).Str("dice")));
    EXPECT_STREQ(dice->m_itemDesc, "");
    dice->m_open = 1;
    Feed(ShortRecord(49, Bytes().I32(5).Str("dice")));
    EXPECT_STREQ(dice->m_itemDesc, "dice");
}

TEST_F(Dispatcher, DescriptionsAreCutAtTheirFieldWithoutALoneLeadByte) {
    g_winGame->m_itemBag->m_ids[0] = 3;
    // 498 ASCII bytes then a two-byte character: the field holds 499 bytes, so the character's
    // first byte would be left alone at the cut.
    std::string text(498, 'a');
    text += "\xB0\xA1";
    Feed(LongRecord(49, Bytes().I32(3).Str(text)));
    EXPECT_EQ(std::strlen(g_winGame->m_itemBag->m_descriptions[0]), 498u);
    text = std::string(497, 'a') + "\xB0\xA1" + "b";
    Feed(LongRecord(49, Bytes().I32(3).Str(text)));
    EXPECT_EQ(std::strlen(g_winGame->m_itemBag->m_descriptions[0]), 499u);
}

TEST_F(Dispatcher, TeamRosterTakesTheValuesOfAKnownMember) {
    CTeamRoster* team = g_winGame->m_teamRoster;
    team->m_memberId[2] = 70;
    Bytes values;
    values.I32(70);
    for (int k = 0; k < 50; ++k) values.I32(k + 1);
    Feed(ShortRecord(56, values));
    EXPECT_EQ(team->m_extra[2][0], 1);
    EXPECT_EQ(team->m_extra[2][49], 50);
    // Id 0 never matches the empty member slots.
    Feed(ShortRecord(56, Bytes().I32(0).I32(9)));
    EXPECT_EQ(team->m_extra[0][0], 0);
}

TEST_F(Dispatcher, RepairPriceConfirmationRunsTheRepair) {
    Feed(ShortRecord(82, Bytes().U8(1).I32(0x50)));
    CRepairWnd* repair = g_winGame->m_repairWnd;
    ASSERT_NE(repair, nullptr);
    repair->m_itemId = 0x99;  // the item last chosen
    Feed(ShortRecord(82, Bytes().U8(0).I32(150).I32(3)));
    CMessageWnd* confirm = g_winGame->m_messageWnd;
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->IsOpen());
    EXPECT_EQ(confirm->m_okTarget, repair);
    EXPECT_EQ(repair->m_cost, 150);
    EXPECT_EQ(repair->m_value2, 3);
    call_log::Clear();
    m_sent.clear();
    confirm->OnKeyDown(13, 0);  // Enter answers OK
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SendCommand(\"repair > 50# 99#\\x0d\\x0a\")", "PlaySoundEffect(2028)"}));
    EXPECT_FALSE(confirm->IsOpen());
    // A language line with another conversion is not used as a format.
    SetLanguageLine(11, "Repair costs %s silver.");
    Feed(ShortRecord(82, Bytes().U8(0).I32(7).I32(3)));
    EXPECT_STREQ(confirm->m_textView->LineText(confirm->m_textView->m_first), "Repair price: 7");
}

TEST_F(Dispatcher, ServerQuestionSendsTheAnswerOfTheButtonPressed) {
    Feed(ShortRecord(89, Bytes().U8(0).Str("Trade?\n\x1b\x01..trade yes\n\x1b\x02..trade no")));
    CMessageWnd* confirm = g_winGame->m_messageWnd;
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->IsOpen());
    EXPECT_STREQ(confirm->m_textView->LineText(confirm->m_textView->m_first), "Trade?");
    g_winGame->m_requestFlag = 1;
    confirm->OnKeyDown(27, 0);  // Esc answers cancel
    EXPECT_EQ(m_sent, std::vector<std::string>{"trade no\r\n"});
    EXPECT_EQ(g_winGame->m_requestFlag, 0);
}

// The repairer (record 82 sub-type 1) and a quest on the quest log's second tab, shown: the
// repair price and the give-up then ask their questions. Null without the quest log.
CQuestWnd* RepairerAndQuestToGiveUp(const std::function<void(std::vector<uint8_t>)>& feed) {
    feed(ShortRecord(82, Bytes().U8(1).I32(0x50)));
    feed(ShortRecord(81, Bytes().U8(1).U8(1).I16(7).Str("Wolves")));
    feed(ShortRecord(81, Bytes().U8(1).U8(2).I16(7).I16(1).Str("Kill five wolves")));
    CQuestWnd* quest = g_winGame->m_questWnd;
    if (quest) quest->SelectTab(1);
    return quest;
}

// Every question the client asks answers for itself alone: after the server's question with
// its own cancel line (answered), the repair price, the quest log's give-up and the pet's
// release, each cancelled by Esc, a right click or its cancel button, send nothing.
TEST_F(Dispatcher, EachClientQuestionAnswersOnlyForItself) {
    CQuestWnd* quest = RepairerAndQuestToGiveUp([this](std::vector<uint8_t> r) { Feed(std::move(r)); });
    ASSERT_NE(quest, nullptr);
    if (!g_winGame->m_personWnd) g_winGame->m_personWnd = new CPersonWnd(nullptr, 0, 0, 0, 0);
    CPersonWnd& person = *g_winGame->m_personWnd;
    person.m_pets[0].id = 0x3001;
    person.m_petCount = 1;
    person.m_selectedPet = 0;
    m_sent.clear();
    const std::pair<const char*, std::function<void()>> questions[] = {
        {"repair", [this] { Feed(ShortRecord(82, Bytes().U8(0).I32(150).I32(3))); }},
        {"give up", [quest] { quest->AskGiveUp(); }},
        {"pet free", [] { CPersonWnd::OnFreePet(); }},
    };
    const std::pair<const char*, void (*)(CMessageWnd&)> cancels[] = {
        {"Esc", [](CMessageWnd& m) { m.OnKeyDown(27, 0); }},
        {"right click", [](CMessageWnd& m) { m.OnRButtonDown(0, LPARAM((m.m_x + 5) | ((m.m_y + 5) << 16))); }},
        {"cancel button", [](CMessageWnd& m) { m.Cancel(); }},
    };
    for (const auto& [question, ask] : questions)
        for (const auto& [answer, cancel] : cancels) {
            SCOPED_TRACE(std::string(question) + ", " + answer);
            Feed(ShortRecord(89, Bytes().U8(0).Str("Join the team?\n\x1b\x01..team accept 5\n\x1b\x02..team refuse 5")));
            CMessageWnd& confirm = *g_winGame->m_messageWnd;
            confirm.OnKeyDown(13, 0);
            ASSERT_EQ(m_sent, std::vector<std::string>{"team accept 5\r\n"});
            m_sent.clear();
            ask();
            ASSERT_TRUE(confirm.IsOpen());
            cancel(confirm);
            EXPECT_FALSE(confirm.IsOpen());
            EXPECT_EQ(m_sent, std::vector<std::string>{});
            m_sent.clear();
        }
    // The server's question arriving over the repair price: its OK answers it, and repairs nothing.
    questions[0].second();
    Feed(ShortRecord(89, Bytes().U8(0).Str("Join the team?\n\x1b\x01..team accept 5")));
    g_winGame->m_messageWnd->OnKeyDown(13, 0);
    EXPECT_EQ(m_sent, std::vector<std::string>{"team accept 5\r\n"});
    // A server question without an OK line over each of them: its OK (through the game screen)
    // sends nothing of theirs.
    for (const auto& [question, ask] : questions) {
        SCOPED_TRACE(std::string("Ready? over ") + question);
        m_sent.clear();
        ask();
        Feed(ShortRecord(89, Bytes().U8(0).Str("Ready?")));
        ASSERT_TRUE(g_winGame->m_messageWnd->IsOpen());
        g_winGame->OnKeyDown(13, 0);
        EXPECT_FALSE(g_winGame->m_messageWnd->IsOpen());
        EXPECT_EQ(m_sent, std::vector<std::string>{});
    }
}

// The server's question (record 89) still open when a client question takes the one window:
// it is answered with its cancel line as the client question opens, and Enter then answers the
// client question alone (never the server's OK).
TEST_F(Dispatcher, AServerQuestionGivingWayToAClientQuestionIsRefused) {
    CQuestWnd* quest = RepairerAndQuestToGiveUp([this](std::vector<uint8_t> r) { Feed(std::move(r)); });
    ASSERT_NE(quest, nullptr);
    const std::pair<const char*, std::function<void()>> questions[] = {
        {"repair", [this] { Feed(ShortRecord(82, Bytes().U8(0).I32(150).I32(3))); }},
        {"give up", [quest] { quest->AskGiveUp(); }},
    };
    for (const auto& [question, ask] : questions) {
        SCOPED_TRACE(question);
        Feed(ShortRecord(89, Bytes().U8(0).Str("Second question?\n\x1b\x01..team accept 6\n\x1b\x02..team refuse 6")));
        m_sent.clear();
        ask();
        EXPECT_EQ(m_sent, std::vector<std::string>{"team refuse 6\r\n"});
        m_sent.clear();
        CMessageWnd& confirm = *g_winGame->m_messageWnd;
        ASSERT_TRUE(confirm.IsOpen());
        confirm.OnKeyDown(13, 0);
        EXPECT_FALSE(confirm.IsOpen());
        for (const std::string& line : m_sent) EXPECT_EQ(line.rfind("team ", 0), std::string::npos) << line;
        m_sent.clear();
    }
}

// The server's question closed by the player or replaced by another record 89 is answered
// with its cancel line: a right click on the window's background (through the game screen)
// refuses it as Esc does, and so does another question taking its place; the same question
// sent again (the same OK and cancel lines) replaces it quietly and is answered once. A question
// without an OK line answers OK with nothing, unless it is the same question sent again.
TEST_F(Dispatcher, AServerQuestionClosedOrReplacedIsAnsweredWithItsCancelLine) {
    const std::string first = "Join the team?\n\x1b\x01..team accept 6\n\x1b\x02..team refuse 6";
    struct Case {
        const char* what;
        std::string next;   // a second record 89 ("" for none)
        bool rightClick;    // else Enter answers what stands there
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"right click", "", true, {"team refuse 6\r\n"}},
        {"another question, OK", "Trade?\n\x1b\x01..trade yes\n\x1b\x02..trade no", false,
         {"team refuse 6\r\n", "trade yes\r\n"}},
        {"another question with the same OK line, OK", "Sure?\n\x1b\x01..team accept 6", false,
         {"team refuse 6\r\n", "team accept 6\r\n"}},
        {"the same question again, OK", first, false, {"team accept 6\r\n"}},
        {"the same question again, right click", first, true, {"team refuse 6\r\n"}},
        {"a question without an OK line, OK", "Ready?", false, {"team refuse 6\r\n"}},
        {"the same question again without its OK line, OK", "Join the team?\n\x1b\x02..team refuse 6", false,
         {"team accept 6\r\n"}},
        {"the same words with another cancel line, OK", "Join the team?\n\x1b\x02..team refuse 7", false,
         {"team refuse 6\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Feed(ShortRecord(89, Bytes().U8(0).Str(first)));
        if (!c.next.empty()) Feed(ShortRecord(89, Bytes().U8(0).Str(c.next)));
        CMessageWnd& confirm = *g_winGame->m_messageWnd;
        ASSERT_TRUE(confirm.IsOpen());
        confirm.m_width = 200;  // as its back picture makes it
        confirm.m_height = 160;
        if (c.rightClick) {
            EXPECT_EQ(g_winGame->OnRButtonDown(0, LPARAM((confirm.m_x + 5) | ((confirm.m_y + 5) << 16))), 1);
        } else {
            g_winGame->OnKeyDown(13, 0);
        }
        EXPECT_FALSE(confirm.IsOpen());
        EXPECT_EQ(m_sent, c.sent);
        m_sent.clear();
    }
}

TEST_F(Dispatcher, SmallRowsWriteTheirFields) {
    g_heroCharacter->m_pendingAction = 1;
    Feed(ShortRecord(1));
    EXPECT_EQ(g_heroCharacter->m_pendingAction, 0);
    Feed(ShortRecord(69, Bytes().U8(7).I32(12345)));
    EXPECT_EQ(g_hero->m_bankMoney, 12345);
    Feed(ShortRecord(102, Bytes().I32(1000).I32(9)));
    EXPECT_EQ(g_heroCharacter->m_extraFlag, 1);
    EXPECT_EQ(g_heroCharacter->m_extraValue, 9);
    Feed(ShortRecord(177, Bytes().U8(0).I32(5)));
    Feed(ShortRecord(177, Bytes().U8(0).I32(7)));
    ASSERT_NE(g_winGame->m_menuAttention, nullptr);
    EXPECT_EQ(g_winGame->m_menuAttention[CWinGame::kPetRow], 1);
    EXPECT_EQ(g_winGame->m_hintShown[0], 1);
    Feed(ShortRecord(57, Bytes().I32(0).Str("five hundred")));
    EXPECT_STREQ(g_winGame->m_text57, "five hundred");
    g_heroCharacter->m_states[0].index = FindOrAddStateIcon(7);
    g_heroCharacter->m_stateCount = 1;
    Feed(ShortRecord(130, Bytes().I32(7).Str("poisoned")));
    EXPECT_STREQ(g_heroCharacter->m_states[0].desc, "poisoned");
    auto* other = g_characters[3] = new CCharacter();
    other->id = 44;
    Feed(ShortRecord(107, Bytes().I32(44)));
    EXPECT_EQ(g_hero->m_attackTarget, other);
    EXPECT_EQ(g_hero->m_attackTargetId, 44);
    EXPECT_EQ(g_hero->m_autoAttack, 1);
    Feed(ShortRecord(88));
    EXPECT_EQ(g_heroCharacter->id, -1);
}

}  // namespace
