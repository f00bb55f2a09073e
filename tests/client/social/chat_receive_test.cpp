// Channel chat as it arrives: the record-67 handler on a game screen of stand-ins, the link
// stripper, the chat log, and the readers of private messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/social/chat_receive.h"
#include "client/social/mail_record.h"
#include "tests/support/call_log.h"
#include "platform/win32/clock.h"
#include "client/quest/sys_msn_wnd.h"
#include "tests/support/chat_lines.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/friend_lists.h"
#include "tests/support/temp_dir.h"

namespace {

// Payload builder: little-endian integers, raw bytes.
struct Payload {
    std::vector<uint8_t> bytes;
    Payload& U8(int v) { bytes.push_back(uint8_t(v)); return *this; }
    Payload& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) U8((uint32_t(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    Payload& Raw(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); return *this; }
    CRecordReader View() const { return CRecordReader(bytes.data(), bytes.size()); }
};

// Record 67 from its channel byte: channel, sender, text and its NUL.
Payload Chat(int channel, int32_t sender, const std::string& text) {
    return Payload().U8(channel).I32(sender).Raw(text).U8(0);
}

std::string Stripped(std::string text) {
    text.resize(text.size() + 1);
    StripLinkMarkup(text.data());
    return text.c_str();
}

// ---- the link stripper ----

TEST(StripLinkMarkup, LinksBecomeTheirDisplayText) {
    struct Case { const char* text; const char* shown; };
    const Case cases[] = {
        // An item link followed by more text.
        {"get \t*3,Iron Sword=1,2\t/ now", "get Iron Sword now"},
        // Its closer missing: the text ends where the link's TAB was.
        {"get \t*3,Iron Sword=1,2 now", "get "},
        {"\t+77,Ann=0\t- and \t(5,Rex=9\t) here", "Ann and Rex here"},
        // An empty display text, and a link right after another.
        {"\t*1,=2\t/\t*1,B=2\t/.", "B."},
        // '=' or the closer before the ',' is a link with a part missing.
        {"x\t+7=a,b\t-", "x"},
        {"x\t*7/a,b=c", "x"},
        // A closer before the '=' would lengthen the text: cut as well.
        {"x\t*1,ab/cdefgh=1\t/", "x"},
        // A TAB without an opener, and an unknown opener, stay.
        {"a\tb\t#c", "a\tb\t#c"},
    };
    for (const Case& c : cases) EXPECT_EQ(Stripped(c.text), c.shown) << c.text;
}

// ---- the mail readers ----

// A stored-form payload: more flag, sender, 19-byte time, 12-byte name, text.
Payload Mail(const std::string& time, const std::string& name, const std::string& text) {
    Payload p;
    p.U8(1).I32(4711);
    std::string t = time, n = name;
    t.resize(19, ' ');
    n.resize(12, ' ');
    return p.Raw(t).Raw(n).Raw(text).U8(0);
}

struct MailFields { std::string time, name, text; };
MailFields Read(const CRecordReader& p, size_t size = 40, size_t textSize = 600) {
    std::vector<char> time(size + 1, 'X'), name(size + 1, 'X'), text(textSize + 1, 'X');
    ReadMailTime(p, time.data(), size);
    ReadMailSenderName(p, name.data(), size);
    ReadMailText(p, text.data(), textSize);
    // Nothing is written past the given size.
    EXPECT_EQ(time[size], 'X');
    EXPECT_EQ(name[size], 'X');
    EXPECT_EQ(text[textSize], 'X');
    return {time.data(), name.data(), text.data()};
}

TEST(MailReaders, StoredFormFieldsAreTrimmedAndCleaned) {
    struct Case { const char* name; const char* text; const char* nameRead; const char* textRead; };
    const Case cases[] = {
        {"Ann", "hello", "Ann", "hello"},
        // "#9" and a digit in a name become three blanks; trailing ones go.
        {"#91Bob", "x", "   Bob", "x"},
        {"Bo#95", "x", "Bo", "x"},
        {"Bo#9x", "x", "Bo#9x", "x"},
        // TABs and the codes 88..99 leave the text; 87 and a lone '#' stay.
        {"C", "\ta#95b#87c#88d#99e#8", "C", "ab#87cde#8"},
        {"C", "#9", "C", "#9"},
    };
    for (const Case& c : cases) {
        const Payload p = Mail("2026-12-14 16:00", c.name, c.text);
        const MailFields f = Read(p.View());
        EXPECT_EQ(f.time, "2026-12-14 16:00");
        EXPECT_EQ(f.name, c.nameRead) << c.name;
        EXPECT_EQ(f.text, c.textRead) << c.text;
        EXPECT_EQ(ReadMailMoreFlag(p.View()), 1);
        EXPECT_EQ(ReadMailSenderId(p.View()), 4711);
    }
}

TEST(MailReaders, EveryTextFitsTheCallersBufferAndShortRecordsGiveEmptyFields) {
    const Payload p = Mail("2026-12-14 16:00:59", "Twelve_Bytes", "abcdefghij");
    // Size - 1 bytes at most, always ended.
    MailFields f = Read(p.View(), 5, 5);
    EXPECT_EQ(f.time, "2026");
    EXPECT_EQ(f.name, "Twel");
    EXPECT_EQ(f.text, "abcd");
    f = Read(p.View(), 1, 1);
    EXPECT_EQ(f.time, "");
    EXPECT_EQ(f.text, "");
    char untouched[2] = {'Q', 0};
    ReadMailTime(p.View(), untouched, 0);
    ReadMailText(p.View(), untouched, 0);
    EXPECT_EQ(untouched[0], 'Q');

    // A payload that ends inside the time: the time so far, no name, no text.
    const Payload cut = Payload().U8(0).I32(9).Raw("2026-1");
    f = Read(cut.View());
    EXPECT_EQ(f.time, "2026-1");
    EXPECT_EQ(f.name, "");
    EXPECT_EQ(f.text, "");
    EXPECT_EQ(ReadMailSenderId(Payload().U8(255).View()), 0);
}

// ---- record 67 ----

class ChatReceive : public ::testing::Test {
protected:
    void SetUp() override {
        call_log::Clear();
        for (int n : {157, 208, 209, 210, 211, 223, 701, 702, 703}) m_lines.push_back("ch" + std::to_string(n));
        int i = 0;
        for (int n : {157, 208, 209, 210, 211, 223, 701, 702, 703}) g_languageText[n] = m_lines[size_t(i++)].c_str();
        test_support::MakeDispatchWorld();
        g_heroCharacter->real_id = 5000;
        m_settings = g_winGame->m_settingWnd;
        for (int option = 13; option <= 20; ++option) m_settings->SetOptionValue(option, 1);
        g_winGame->m_wordFilter->SetWords("bad");
    }
    void TearDown() override {
        test_support::ReleaseDispatchWorld();
        for (int n : {157, 208, 209, 210, 211, 223, 701, 702, 703}) g_languageText[n] = "";
        g_chatLogEnabled = 0;
    }
    void Receive(int channel, int32_t sender, const std::string& text) { OnChatMessage(Chat(channel, sender, text).View()); }
    std::vector<std::string> List(int i) const { return ChatLines(g_winGame->m_chatLists[i]); }
    // What the system-message window filed since the last call, page by page ("PAGE:text", the
    // page's lines joined); the pages are emptied.
    static std::vector<std::string> Filed() {
        std::vector<std::string> out;
        CSysMsnWnd* sys = g_winGame->m_sysMsnWnd;
        for (int page = 0; sys && page < CSysMsnWnd::kPages; ++page) {
            std::string text;
            for (const std::string& line : ChatLines(sys->m_pages[page])) text += line;
            if (!text.empty()) out.push_back(std::to_string(page) + ":" + text);
            sys->m_pages[page]->Clear();
        }
        return out;
    }
    // The lists 1..6 that hold anything.
    std::vector<int> ListsWithLines() const {
        std::vector<int> out;
        for (int i = 1; i < CWinGame::kChatLists; ++i)
            if (!List(i).empty()) out.push_back(i);
        return out;
    }
    CCharacter* Player(int32_t sceneId, int32_t realId) {
        CCharacter* c = g_characters[m_players++] = new CCharacter();
        c->id = sceneId;
        c->real_id = realId;
        c->iFlag = CCharacter::kPerson;
        return c;
    }

    CSettingWnd* m_settings = nullptr;
    std::vector<std::string> m_lines;
    int m_players = 0;
};

TEST_F(ChatReceive, EachChannelReachesTheMainListAndItsOwnList) {
    struct Case { int channel; int32_t sender; const char* text; const char* line; std::vector<int> lists; };
    const std::vector<Case> cases = {
        {10, 9, "bad news", "#98bad news", {6}},        // never filtered
        {-1, 9, "a bad one", "#87a *** one", {}},
        {1, 9, "one", "#89one", {1}},
        {2, 0, "bad two", "#90bad two", {1}},           // sender 0: not filtered
        {4, 9, "four", "#92four", {3}},
        {7, 9, "seven", "#95seven", {2}},
        {5, 9, "five", "#93five", {4}},
        {6, 0, "six", "#94six", {}},
        {8, 9, "eight", "#96eight", {6}},
        {11, 9, "eleven", "eleven", {5}},                // no icon
        {16, 0, "system", "#104system", {}},             // no sender: stays 16
        {3, 9, "three", "#91three", {}},
        {12, 9, "twelve", "#100twelve", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        for (CChatList* l : g_winGame->m_chatLists) l->Clear();
        Filed();
        Receive(c.channel, c.sender, c.text);
        EXPECT_EQ(List(0), std::vector<std::string>{c.line});
        EXPECT_EQ(ListsWithLines(), c.lists);
        for (int i : c.lists) EXPECT_EQ(List(i), std::vector<std::string>{c.line});
        EXPECT_EQ(g_winGame->m_chatLists[0]->m_lineTag[g_winGame->m_chatLists[0]->m_first], c.sender);
        // The system-message window files the plain text by channel.
        const std::string code = c.channel == 11 ? "" : "#" + std::to_string(88 + c.channel);
        const std::string plain = c.channel == 10 || c.sender == 0 ? c.text : std::string(c.line).substr(code.size());
        const int page = CSysMsnWnd::PageOfType(c.channel);
        EXPECT_EQ(Filed(), page < 0 ? std::vector<std::string>{} : std::vector<std::string>{std::to_string(page) + ":" + plain});
    }
}

TEST_F(ChatReceive, TheTextIsCleanedBeforeItIsListed) {
    struct Case { std::string text; std::string line; };
    const Case cases[] = {
        // The typed icon code 95 goes; "#9" and a letter shows "09" and the letter.
        {"a#95b", "#89ab"},
        {"x #9y", "#89x 09y"},
        {"#88#89#99", "#89"},
        {"#8#95 8", "#89#8 8"},
        // A hanging full-width colon gains "_"; two bytes alone do not.
        {"say\xA3\xBA", "#89say\xA3\xBA_"},
        {"\xA3\xBA", "#89\xA3\xBA"},
        // A code removed before the colon: the text still ends right after the "_".
        {"a#98b\xA3\xBA", "#89ab\xA3\xBA_"},
    };
    for (const Case& c : cases) {
        g_winGame->m_chatLists[0]->Clear();
        Receive(1, 9, c.text);
        EXPECT_EQ(List(0), std::vector<std::string>{c.line}) << c.text;
    }
}

TEST_F(ChatReceive, SwitchedOffChannelsAndBlackListedSendersAreNotHeard) {
    m_settings->SetOptionValue(15, 0);   // channel 1
    Receive(1, 9, "off");
    Receive(3, 9, "three has no switch");
    test_contacts::AddBlacklisted(*g_winGame->m_friendWnd, 66);
    Receive(4, 66, "black-listed");
    Receive(4, 0, "system lines are heard");
    EXPECT_EQ(List(0), (std::vector<std::string>{"#91three has no switch", "#92system lines are heard"}));
    EXPECT_NE(g_winGame->m_masterSysFriendWnd, nullptr);
}

TEST_F(ChatReceive, HeadBubblesShowOverTheSpeaker) {
    CCharacter* byReal = Player(300, 77);
    CCharacter* byScene = Player(88, 0);
    struct Case { int channel; int32_t sender; const char* text; CCharacter* speaker; const char* speech; const char* line; std::vector<int> lists; };
    const std::vector<Case> cases = {
        // The speech starts after ESC ']' ':' ...
        {7, 77, "\x1b[Ann\x1b]:hi \t*1,Axe=2\t/", byReal, "hi Axe", "#95\x1b[Ann\x1b]:hi \t*1,Axe=2\t/", {2}},
        // ... or after "-:"; a speaker found by scene id starts at the name start (0 here).
        {6, 88, "Bob-:yo", byScene, "Bob-:yo", "#94Bob-:yo", {}},
        {6, 77, "Bob-:yo", byReal, "yo", "#94Bob-:yo", {}},
        // The hero speaks too; channel 16 from a player bubbles and is listed as channel 6.
        {16, 5000, "Me-:loud", g_heroCharacter, "loud", "#94Me-:loud", {}},
        // No speaker on the map: no bubble, still listed; still handled as channel 6.
        {16, 12345, "far", nullptr, "", "#94far", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (CChatList* l : g_winGame->m_chatLists) l->Clear();
        for (CCharacter* ch : {byReal, byScene, g_heroCharacter}) {
            std::memset(ch->m_speech, 0, sizeof ch->m_speech);
            ch->m_speechAge = 0;
            ch->m_speechLines = 0;
        }
        call_log::Clear();
        Receive(c.channel, c.sender, c.text);
        EXPECT_EQ(List(0), std::vector<std::string>{c.line});
        EXPECT_EQ(ListsWithLines(), c.lists);
        if (c.speaker) {
            EXPECT_STREQ(c.speaker->m_speech, c.speech);
            EXPECT_EQ(c.speaker->m_speechAge, 1);
            // Laid out as a bubble.
            EXPECT_GE(c.speaker->m_speechLines, 1);
        }
        for (CCharacter* ch : {byReal, byScene, g_heroCharacter})
            if (ch != c.speaker) { EXPECT_EQ(ch->m_speechLines, 0); }
    }
    // A channel-6 line from sender 0 has no bubble and skips the filter.
    call_log::Clear();
    for (CCharacter* ch : {byReal, byScene, g_heroCharacter}) ch->m_speechLines = 0;
    Receive(6, 0, "Bob-:bad");
    for (CCharacter* ch : {byReal, byScene, g_heroCharacter}) EXPECT_EQ(ch->m_speechLines, 0);
    EXPECT_EQ(List(0).back(), "#94Bob-:bad");
    // A bubble holds at most 255 bytes.
    Receive(7, 77, "Ann-:" + std::string(400, 'w'));
    EXPECT_EQ(std::strlen(byReal->m_speech), 255u);
}

TEST_F(ChatReceive, ChannelElevenRemembersTheSenderForAQuickReply) {
    struct Case { const char* text; const char* name; };
    const Case cases[] = {
        {"from \t+123,Ann=1\t-: hi", "Ann"},
        // A '+' without a digit is no player link.
        {"a+b \t+9,Bo=0\t-", "Bo"},
        // No link: the text's first byte.
        {"plain text", "p"},
        // At most 19 bytes, never half a character; no '=': up to the TAB.
        {"\t+1,ABCDEFGHIJKLMNOPQRSTUVWXYZ=1\t-", "ABCDEFGHIJKLMNOPQRS"},
        {"\t+1,ABCDEFGHIJKLMNOPQR\xB0\xA1=1\t-", "ABCDEFGHIJKLMNOPQR"},
        {"\t+1,Cy\t- rest", "Cy"},
    };
    for (const Case& c : cases) {
        Receive(11, 4242, c.text);
        EXPECT_STREQ(g_hero->m_rumorLink, c.name) << c.text;
        EXPECT_EQ(g_hero->m_rumorSender, 4242);
    }
    // The whisperer is a recent partner, listed once under the name of its last whisper.
    std::vector<std::string> partners;
    for (const CWinGame::RecentTell& t : g_winGame->m_recentTells)
        if (t.id != 0) partners.push_back(std::string(t.name, strnlen(t.name, sizeof t.name)) + "(" + std::to_string(t.id) + ")");
    EXPECT_EQ(partners, std::vector<std::string>{"Cy(4242)"});
}

TEST_F(ChatReceive, ChannelSeventeenQueuesNoticeLinesOnly) {
    clock_facade::ManualClock clock(7000);
    Receive(17, 0, "first notice");
    Receive(17, 9, std::string(250, 'n'));
    EXPECT_TRUE(List(0).empty());
    EXPECT_TRUE(ListsWithLines().empty());
    EXPECT_TRUE(Filed().empty());
    ASSERT_EQ(g_winGame->m_noticeLines.size(), 2u);
    const CWinGame::NoticeLine& first = g_winGame->m_noticeLines[0];
    EXPECT_EQ(first.kind, 1);
    EXPECT_EQ(first.alpha, 255);
    EXPECT_EQ(first.startTime, 7000u);
    EXPECT_STREQ(first.text, "first notice");
    EXPECT_EQ(std::string(g_winGame->m_noticeLines[1].text), std::string(209, 'n'));
    // A flood waits a hundred lines at most; the later ones are dropped, the first stay.
    for (int i = 0; i < 500; ++i) Receive(17, 0, "flood " + std::to_string(i));
    ASSERT_EQ(g_winGame->m_noticeLines.size(), CWinGame::kNoticeLinesMax);
    EXPECT_STREQ(g_winGame->m_noticeLines[0].text, "first notice");
    EXPECT_STREQ(g_winGame->m_noticeLines.back().text, "flood 97");
}

TEST_F(ChatReceive, ShortAndUnendedRecordsStayInsideTheirBytes) {
    const uint8_t noText[] = {1, 9, 0, 0};   // the sender cut short, no text
    OnChatMessage(CRecordReader(noText, sizeof noText));
    EXPECT_EQ(List(0), std::vector<std::string>{"#89"});
    // A text without its NUL ends with the view; at most 299 bytes are taken.
    Payload p = Payload().U8(2).I32(9).Raw(std::string(320, 'z'));
    OnChatMessage(p.View());
    EXPECT_EQ(std::strlen(g_hero->m_rumorLink), 0u);
    EXPECT_EQ(Filed(), std::vector<std::string>{"7:" + std::string(299, 'z')});
}

// ---- the chat log ----

class ChatLog : public ChatReceive {
protected:
    void SetUp() override {
        ChatReceive::SetUp();
        m_cwd = std::filesystem::current_path();
        std::filesystem::current_path(m_game.Path());
        g_hero->m_id = 4321;
        g_chatLogEnabled = 1;
    }
    void TearDown() override {
        std::filesystem::current_path(m_cwd);
        ChatReceive::TearDown();
    }
    std::string LogName() const {
        const std::tm now = LocalTime(WallTime());
        return "txt/4321_" + std::to_string(now.tm_mon + 1) + "_" + std::to_string(now.tm_mday) + ".txt";
    }
    test_support::TempDir m_game;
    std::filesystem::path m_cwd;
};

TEST_F(ChatLog, EntriesNameTheChannelAndLeaveOutColourEscapes) {
    clock_facade::ManualClock clock(0, 1781438400);   // mid-June
    Receive(1, 9, "plain");
    Receive(9, 9, "vip \t*1,Axe=2\t/");
    Receive(4, 9, "a\x1b[1;31mred\x1b[2;37;0mwhite\x1b[3xmthree\x1bYyellow\x1b!");
    // Forms cut by the end of the entry lose only their ESC.
    Receive(10, 0, "cut\x1b[1;3");
    Receive(10, 0, "bad");
    // Channels outside 1..10 are not logged.
    Receive(11, 9, "eleven");
    Receive(-1, 9, "minus");
    Receive(17, 9, "notice");
    EXPECT_EQ(m_game.Read(LogName()),
              "\xA1\xBE" "ch210\xA1\xBF" "plain\n"
              "\xA1\xBE" "VIP\xA1\xBF" "vip \t*1,Axe=2\t/\n"
              "\xA1\xBE" "ch223\xA1\xBF" "aredwhitethreeyellow!\n"
              "\xA1\xBE" "ch703\xA1\xBF" "cut[1;3\n"
              "\xA1\xBE" "ch703\xA1\xBF" "bad\n");
}

TEST_F(ChatLog, NothingIsLoggedWhileTheSwitchIsOff) {
    g_chatLogEnabled = 0;
    Receive(1, 9, "quiet");
    EXPECT_FALSE(std::filesystem::exists(m_game / "txt"));
}

}  // namespace
