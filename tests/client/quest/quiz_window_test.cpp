// The quiz window over a small question database: the text conversion, where the correct answer
// is shown and what each row sends, the countdown locks, the help buttons, the verdict frames,
// the ranking, opening and closing, and a missing or damaged database.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/dispatch/dispatch.h"
#include "client/quest/intelligence_question_wnd.h"
#include "client/shell/send_command.h"
#include "tests/support/call_log.h"
#include "platform/win32/clock.h"
#include "tests/client/items/items_fixture.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;
using Wnd = CIntelligenceQuestionWnd;

// The output field has kTextSize bytes, so an overlong text comes back already cut. The result is
// read up to its terminator, which QuizTextToField therefore has to write even after a cut.
std::string Gbk(const char* utf8) {
    char out[Wnd::kTextSize];
    QuizTextToField(utf8, out, sizeof out);
    return out;
}

// Binary mode matters because the database test compares a whole file, zero bytes included. A file
// that can't be opened gives an empty string instead of a failure.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(QuizText, DecoderKeepsSixteenBitsAndStopsAtTheEnd) {
    struct Case {
        std::string bytes;
        std::u16string units;
    };
    // Trailing bytes give six bits each and the sum is cut to 16 bits. E4 B8 AD is 0x4000 + 0xE00
    // + 0x2D = 0x4E2D. In the five-byte group 80 01 E4 B8 AD the last three bytes give 0x24000 +
    // 0xE00 + 0x2D, whose low 16 bits are again 0x4E2D, and the bits of 01 lie above the cut.
    const Case cases[] = {
        {"Ab", u"Ab"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE4\xB8\xAD", u"\u4E2D"},
        {"\xF0\x9F\x98\x80", u"\uF600"},                 // U+1F600: its low 16 bits
        {std::string("\x80\x01\xE4\xB8\xAD", 5), u"\u4E2D"},  // a stray byte: a five-byte group
        {"a\xE4\xB8", u"a"},                             // a group past the end stops
        {"\xFF\x41", u""},
    };
    for (const Case& c : cases) {
        char16_t out[8] = {};
        const int n = DecodeQuizUtf8(c.bytes.data(), c.bytes.size(), out, 8);
        EXPECT_EQ(std::u16string(out, n), c.units) << c.bytes;
    }
    const std::string many(300, 'x');
    char16_t out[Wnd::kTextSize];
    // The decoder may fill the whole buffer and then returns its capacity, with no unit left for a
    // terminator. A caller has to go by the returned count.
    EXPECT_EQ(DecodeQuizUtf8(many.data(), many.size(), out, Wnd::kTextSize), Wnd::kTextSize);
}

TEST(QuizText, GbkFieldsCutAtAWholeCharacter) {
    EXPECT_EQ(Gbk("\xE4\xB8\xAD\xE6\x96\x87?"), "\xD6\xD0\xCE\xC4?");
    // The literal is split because "b" is a hex digit and would otherwise become part of the \x81
    // escape.
    EXPECT_EQ(Gbk("a\xE0\xB8\x81" "b"), "a?b");        // Thai ko kai: not in GBK
    // ED A0 80 decodes to 0xD000 + 0x800 = U+D800, half of a surrogate pair, which has no GBK form
    // and so becomes a question mark.
    EXPECT_EQ(Gbk("\xED\xA0\x80"), "?");               // a lone surrogate
    // 200 Chinese characters: 99 fit in 199 bytes, the 100th would split.
    std::string chinese;
    for (int i = 0; i < 200; ++i) chinese += "\xE4\xB8\xAD";
    const std::string cut = Gbk(chinese.c_str());
    // Each character takes two bytes, so 99 of them fill 198. The odd byte left before the
    // terminator stays unused, as half a character would garble the end of the text.
    EXPECT_EQ(cut.size(), 198u);
    EXPECT_EQ(cut.substr(196), "\xD6\xD0");
    char small[4];
    const char16_t two[] = {u'\u4E2D', u'\u4E2D'};
    // Four bytes leave three for text, enough for one whole character. The result counts the bytes
    // written without the terminator.
    EXPECT_EQ(QuizUtf16ToGbk(two, 2, small, sizeof small), 2u);
    EXPECT_STREQ(small, "\xD6\xD0");
}

// Runs the quiz window inside a dispatch world, in a temporary folder and on a clock that moves
// when a test advances it. Server records go in through Quiz, clicks go straight to the window,
// and the command lines it sends collect in m_sent. The database isn't written by SetUp, so a test
// that needs questions calls WriteDatabase before its first Question.
class QuizTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The current directory has to change first, because the pictures below and the database
        // are named by relative paths.
        m_cd = std::make_unique<test_support::ScopedCurrentDir>(m_dir.Path());
        items_test::WritePicture("menu/IntelligenceQuestion/back.tcb", 480, 360);
        items_test::WriteStrip("menu/share/close.tca", 16, 16, 4);
        items_test::WriteStrip("menu/share/new_button.tca", 64, 22, 4);
        items_test::WriteStrip("menu/share/newbutton.tca", 64, 22, 4);
        m_clock = std::make_unique<clock_facade::ManualClock>(100000, 1700000000);
        test_support::MakeDispatchWorld();
        // The hook captures this fixture, so TearDown must clear it before the fixture goes away.
        // The line is copied by its given length.
        g_sendCommandHook = [this](char* line, int length) { m_sent.emplace_back(line, static_cast<size_t>(length)); };
        RandSeed(1);
    }
    // Undoes SetUp backwards: the hook goes before the world, and the world before the clock it
    // ran on. The old current directory is back before m_dir is destroyed.
    void TearDown() override {
        g_sendCommandHook = nullptr;
        test_support::ReleaseDispatchWorld();
        m_clock.reset();
        m_cd.reset();
        call_log::Clear();
    }

    // The ASSERT macros leave just this helper when they fail, so the calling test runs on.
    // Question 6 has an empty and a NULL answer, and the window counts two answers for it.
    static void WriteDatabase() {
        std::filesystem::create_directories("menu/IntelligenceQuestion");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Wnd::kDatabase, &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE questlist(quest_no INTEGER PRIMARY KEY, question TEXT, right_answer TEXT,"
                               " answer2 TEXT, answer3 TEXT, answer4 TEXT);"
                               "INSERT INTO questlist VALUES(1, 'First?', 'one', 'two', 'three', 'four');"
                               "INSERT INTO questlist VALUES(5, '\xE5\xA4\xA9\xE6\x98\xAF?', 'blue', 'red', 'green', 'grey');"
                               "INSERT INTO questlist VALUES(6, 'Two?', 'yes', 'no', '', NULL);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }

    // Record 169 sub-type 27 with quiz sub-type `sub` and its payload, through the dispatcher.
    void Quiz(int sub, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> rec = {0, 169, 27, uint8_t(sub)};
        rec.insert(rec.end(), payload.begin(), payload.end());
        // The first byte is the length of the whole record, itself included, so it is set once the
        // payload is in. Question(5, 3) gives 7, 169, 27, 1, 5, 0, 3. One byte holds at most 255,
        // which limits a payload to 251 bytes.
        rec[0] = uint8_t(rec.size());
        std::vector<uint8_t> buffer = test_support::RecordBuffer(rec.data(), rec.size());
        DispatchServerMessage(buffer.data(), buffer.size());
    }
    // The question number travels low byte first, followed by the position from 1 to 4 for the
    // correct answer.
    void Question(int number, int position) { Quiz(1, {uint8_t(number), uint8_t(number >> 8), uint8_t(position)}); }
    Wnd& W() { return *g_winGame->m_intelligenceQuestionWnd; }
    // Turns a point inside the window into a mouse parameter, x in the low word and y in the high
    // word. Nothing is masked, so a negative x would spoil y.
    static LPARAM At(const Wnd& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }
    // The middle of answer row 1..4.
    static LPARAM Row(const Wnd& w, int row) { return At(w, 150, Wnd::kRowTop[row - 1] + 9); }
    // Swapping empties the record, so each check sees just the lines sent since the previous one.
    Lines TakeSent() {
        Lines out;
        out.swap(m_sent);
        return out;
    }

    // Declared first and so destroyed last, after the members that work inside the folder.
    test_support::TempDir m_dir;
    std::unique_ptr<test_support::ScopedCurrentDir> m_cd;
    std::unique_ptr<clock_facade::ManualClock> m_clock;
    Lines m_sent;
};

TEST_F(QuizTest, CorrectAnswerStandsAtTheServersPositionAndOneClickIsSent) {
    WriteDatabase();
    Question(5, 3);
    Wnd& w = W();
    ASSERT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_currentNo, 5);
    EXPECT_EQ(w.m_answerCount, 4);
    EXPECT_STREQ(w.m_question, "\xCC\xEC\xCA\xC7?");
    // The result is that of a swap: the stored order blue, red, green, grey has its first entry
    // exchanged with the third, the server's position, and the other two keep their places.
    EXPECT_STREQ(w.m_answers[2], "blue");   // column 2 shown as C
    EXPECT_STREQ(w.m_answers[0], "green");  // column 4 shown as A
    EXPECT_STREQ(w.m_answers[1], "red");
    EXPECT_STREQ(w.m_answers[3], "grey");

    // Reading: nothing can be chosen, nothing hovers.
    m_clock->Advance(5000);
    w.OnLButtonDown(0, Row(w, 3));
    EXPECT_EQ(w.OnMouseMove(0, Row(w, 3)), 1);
    EXPECT_EQ(w.m_hoveredRow, 0);
    // After 5 of the reading seconds 5 are left. The answering time counts down from 23 on the
    // same start, so 11 seconds in it stands at 23 - 11 = 12.
    EXPECT_EQ(w.m_readCountdown, 5);
    EXPECT_TRUE(TakeSent().empty());

    m_clock->Advance(6000);   // 11 s: answering, 12 left
    w.OnMouseMove(0, Row(w, 2));
    EXPECT_EQ(w.m_hoveredRow, 2);
    EXPECT_EQ(w.m_answerCountdown, 12);
    w.OnLButtonDown(0, At(w, 150, 160));   // between rows 1 and 2: nothing
    EXPECT_TRUE(TakeSent().empty());
    w.OnLButtonDown(0, Row(w, 3));
    // The line carries the question number and then the chosen position.
    EXPECT_EQ(TakeSent(), (Lines{"quest_ol answer 5 3\r\n"}));
    EXPECT_EQ(w.m_chosenRow, 3);
    // The first answer is final: a later click on another row neither sends a line nor moves the
    // marker.
    w.OnLButtonDown(0, Row(w, 1));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(w.m_chosenRow, 3);
}

TEST_F(QuizTest, TheLastThreeSecondsRefuseAnswers) {
    WriteDatabase();
    Question(1, 1);
    Wnd& w = W();
    m_clock->Advance(20000);   // 3 left
    w.OnLButtonDown(0, Row(w, 1));
    // No countdown update is called in this test, so the click itself must bring the countdown up
    // to date before it decides. Otherwise it would judge by an old value.
    EXPECT_EQ(w.m_answerCountdown, 3);
    m_clock->Advance(10000);   // over
    w.OnLButtonDown(0, Row(w, 1));
    EXPECT_EQ(w.m_answerCountdown, 0);
    EXPECT_TRUE(TakeSent().empty());
    // -1 means that no row has been chosen. A refused click must leave it so.
    EXPECT_EQ(w.m_chosenRow, -1);
}

TEST_F(QuizTest, WithTwoAnswersTheCorrectOneTakesARandomRow) {
    WriteDatabase();
    for (int seed : {1, 2, 3, 7}) {
        RandSeed(seed);
        // Draws the number the window is about to draw, then seeds again so that the window gets
        // the same one. This holds as long as the row is picked by the first draw after the seed.
        const int f = RandNext() % 2 + 1;
        RandSeed(seed);
        // Position 4 doesn't exist with two answers, so the window has to put the correct one in a
        // substitute row.
        Question(6, 4);
        Wnd& w = W();
        ASSERT_EQ(w.m_answerCount, 2);
        EXPECT_EQ(w.m_substitutePos, f);
        EXPECT_STREQ(w.m_answers[f - 1], "yes");
        EXPECT_EQ(w.CorrectRow(), f);
        // Rows 1 and 2 add up to 3, so this is the wrong row: 2 when f is 1, and 1 when f is 2.
        const int other = 3 - f;
        // A fresh question each round: the start time and the answered flag are new.
        m_clock->Advance(11000);
        w.OnLButtonDown(0, Row(w, seed % 2 ? f : other));
        // The correct row is sent as the server's position 4 and not as the row on screen, because
        // the server knows nothing of the substitute. A wrong row is sent under its own number.
        // Odd seeds click the correct row, seed 2 the wrong one.
        EXPECT_EQ(TakeSent(), (Lines{seed % 2 ? "quest_ol answer 6 4\r\n" : "quest_ol answer 6 " + std::to_string(other) + "\r\n"}))
            << seed;
        // Rows 3 and 4 are empty: no answer there.
        Question(6, 4);
        m_clock->Advance(11000);
        // The question was asked again above, so the silence comes from the empty row and not from
        // an answer already given. Row 4 is refused even though 4 is the server's position.
        w.OnLButtonDown(0, Row(w, 4));
        EXPECT_TRUE(TakeSent().empty());
    }
}

TEST_F(QuizTest, HelpButtonsOpenInTheLastFiveSecondsAndMarkTheCorrectAnswer) {
    WriteDatabase();
    Question(5, 3);
    Wnd& w = W();
    const LPARAM help1 = At(w, 65 + 30, 320 + 10), help2 = At(w, 145 + 30, 320 + 10);
    // One byte for each help button: the first two are switched on and the third off.
    Quiz(3, {1, 1, 0});
    EXPECT_EQ(w.m_help[0], 1);
    EXPECT_EQ(w.m_help[2], 0);
    m_clock->Advance(12000);   // 11 left
    w.UpdateCountdowns();
    w.UpdateHelpButtons();
    // Being switched on isn't enough. With 11 seconds left the button stays disabled, and a press
    // on it sends nothing.
    EXPECT_EQ(w.m_helpButtons[0]->m_state, kButtonDisabled);
    w.OnLButtonDown(0, help1);
    EXPECT_TRUE(TakeSent().empty());

    // 19 seconds in, 23 - 19 = 4 are left: late enough for help and still early enough for an
    // answer, which is refused from 3 on.
    m_clock->Advance(7000);    // 4 left
    w.UpdateCountdowns();
    w.UpdateHelpButtons();
    EXPECT_NE(w.m_helpButtons[0]->m_state, kButtonDisabled);
    EXPECT_EQ(w.m_helpButtons[1]->m_state, kButtonDisabled);   // no row chosen yet
    EXPECT_EQ(w.m_helpButtons[2]->m_state, kButtonDisabled);   // switched off
    w.OnLButtonDown(0, help1);
    EXPECT_EQ(TakeSent(), (Lines{"quest_ol button 5 1\r\n"}));
    // The first help moves the marker to the correct row. That counts as a chosen row, which the
    // second button was waiting for, but not as an answer: the click on row 1 further down is
    // still sent.
    EXPECT_EQ(w.m_chosenRow, 3);
    // One help a press: a second press at once (a double click) and the frames after it use
    // no second help until the server switches it on again.
    w.OnLButtonDown(0, help1);
    EXPECT_TRUE(TakeSent().empty());
    w.UpdateHelpButtons();
    EXPECT_EQ(w.m_helpButtons[0]->m_state, kButtonDisabled);
    EXPECT_NE(w.m_helpButtons[1]->m_state, kButtonDisabled);
    w.OnLButtonDown(0, help2);
    EXPECT_EQ(TakeSent(), (Lines{"quest_ol button 5 2\r\n"}));
    // Once answered no help is offered: the marker stays on the row the player sent.
    Quiz(3, {1, 1, 0});
    w.OnLButtonDown(0, Row(w, 1));
    EXPECT_EQ(TakeSent(), (Lines{"quest_ol answer 5 1\r\n"}));
    w.UpdateHelpButtons();
    EXPECT_EQ(w.m_helpButtons[0]->m_state, kButtonDisabled);
    w.OnLButtonDown(0, help1);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(w.m_chosenRow, 1);

    m_clock->Advance(5000);    // over: all three off
    w.UpdateCountdowns();
    w.UpdateHelpButtons();
    for (CImageButton* b : w.m_helpButtons) EXPECT_EQ(b->m_state, kButtonDisabled);
}

TEST_F(QuizTest, VerdictScoreRankingAndTheQuestionAfter) {
    WriteDatabase();
    Question(5, 2);
    Wnd& w = W();
    // The verdict byte is followed by the score in four bytes, low byte first: 0x2C + 0x01 * 256 =
    // 300.
    Quiz(2, {1, 0x2C, 0x01, 0, 0});
    EXPECT_EQ(w.m_result, 1);
    EXPECT_EQ(w.m_score, 300);
    EXPECT_EQ(w.m_resultTime, m_clock->Now());
    struct Frame { uint32_t ms; int frame; };
    // The cases sit on both sides of each change. The first picture needs more than 800 ms, while
    // the later changes happen exactly at 1000, 2000 and 4000.
    for (const Frame& f : {Frame{0, -1}, Frame{800, -1}, Frame{801, 0}, Frame{999, 0}, Frame{1000, 2},
                           Frame{1999, 2}, Frame{2000, 3}, Frame{3999, 3}, Frame{4000, -1}, Frame{6999, -1}})
        EXPECT_EQ(Wnd::ResultFrame(f.ms), f.frame) << f.ms;

    const char ranking[] = "Ann\n120\nBob\n90\n";
    // The terminator is left out, so the parser has to stop at the payload's length.
    Quiz(5, std::vector<uint8_t>(ranking, ranking + sizeof ranking - 1));
    EXPECT_STREQ(w.m_ranking[0].name, "Ann");
    EXPECT_EQ(w.m_ranking[0].value, 120);
    EXPECT_STREQ(w.m_ranking[1].name, "Bob");
    EXPECT_EQ(w.m_ranking[1].value, 90);
    EXPECT_EQ(w.m_ranking[2].name[0], 0);

    // The next question while open keeps the score and the ranking.
    Question(1, 1);
    EXPECT_EQ(w.m_score, 300);
    EXPECT_STREQ(w.m_ranking[1].name, "Bob");
    EXPECT_EQ(w.m_result, -1);
    EXPECT_EQ(w.m_currentNo, 1);

    // Here 2 leaves the window open and 1 closes it.
    Quiz(4, {2});
    EXPECT_TRUE(w.IsOpen());
    Quiz(4, {1});
    EXPECT_FALSE(w.IsOpen());
    // Closing empties the question but keeps the window object, so the reference w stays usable.
    EXPECT_EQ(w.m_question[0], 0);
    // Opened again by a question: the ranking and the score start over.
    Question(1, 1);
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_score, 0);
    EXPECT_EQ(w.m_ranking[0].name[0], 0);
}

TEST_F(QuizTest, RankingEntriesStopAtTheFirstBadOneAndAtTen) {
    // ParseRanking is called directly on a window of its own, so neither a record nor a database
    // is needed.
    Wnd w(nullptr, 0, 0, 0, 0);
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, int>> entries;
    };
    std::string eleven;
    for (int i = 0; i < 11; ++i) eleven += "p" + std::to_string(i) + "\n" + std::to_string(i) + "\n";
    // A name is cut to 19 characters and a value too large for an int is held at the largest one.
    // A value that isn't a number, a name without a value and a zero byte each end the list, and
    // the entries before them stay. The last value needs no line feed.
    const Case cases[] = {
        {"Ann\n120\nBob\nlots\nCid\n5\n", {{"Ann", 120}}},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ\n-4\n", {{"ABCDEFGHIJKLMNOPQRS", -4}}},
        {"Ann\n99999999999\n", {{"Ann", 2147483647}}},
        {"Ann\n7", {{"Ann", 7}}},
        {"Ann", {}},
        {"", {}},
        {std::string("Ann\n1\n\0Bob\n2\n", 13), {{"Ann", 1}}},
    };
    for (const Case& c : cases) {
        // The same window serves every case, so a shorter ranking must also clear what the longer
        // one before it left behind.
        w.ParseRanking(c.text.data(), c.text.size());
        size_t n = 0;
        while (n < Wnd::kRankingEntries && w.m_ranking[n].name[0]) ++n;
        ASSERT_EQ(n, c.entries.size()) << c.text;
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(w.m_ranking[i].name, c.entries[i].first);
            EXPECT_EQ(w.m_ranking[i].value, c.entries[i].second);
        }
    }
    w.ParseRanking(eleven.data(), eleven.size());
    // Entries p0 to p9 fill the table and p10 is dropped.
    EXPECT_STREQ(w.m_ranking[9].name, "p9");
}

TEST_F(QuizTest, CloseAndQuitButtonsCloseAndSendTheQuitLine) {
    WriteDatabase();
    // The two points lie inside the close button and the quit button. Both must behave alike, down
    // to the space before the line end.
    for (const auto& [x, y] : {std::pair{430 + 8, 15 + 8}, std::pair{384 + 30, 320 + 10}}) {
        Question(5, 3);
        Wnd& w = W();
        ASSERT_TRUE(w.IsOpen());
        w.OnLButtonDown(0, At(w, x, y));
        EXPECT_FALSE(w.IsOpen());
        EXPECT_EQ(TakeSent(), (Lines{"quest_ol quit \r\n"}));
        EXPECT_EQ(w.m_currentNo, 0);
    }
    // Right clicks and keys never close the quiz.
    Question(5, 3);
    EXPECT_EQ(W().OnRButtonDown(0, At(W(), 200, 100)), 1);
    // 27 is the Escape key.
    EXPECT_EQ(W().OnKeyDown(27, 0), 1);
    EXPECT_TRUE(W().IsOpen());
}

TEST_F(QuizTest, MissingOrDamagedDatabaseGivesAnEmptyQuestionAndIsLeftAlone) {
    // Missing: nothing is created.
    Question(5, 3);
    Wnd& w = W();
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_question[0], 0);
    EXPECT_EQ(w.m_answerCount, 0);
    // sqlite3_open would create an empty file here, so the window has to open the database in a
    // way that doesn't.
    EXPECT_FALSE(std::filesystem::exists(Wnd::kDatabase));
    EXPECT_NE(ReadFile("kverror.txt").find("quiz question 5 could not be read from " + std::string(Wnd::kDatabase) +
                                           ": SQLITE_CANTOPEN"),
              std::string::npos)
        << ReadFile("kverror.txt");
    // 11 seconds in, answers are normally taken, so it is the lack of answers that keeps this
    // click silent.
    m_clock->Advance(11000);
    w.OnLButtonDown(0, Row(w, 1));
    EXPECT_TRUE(TakeSent().empty());

    // Random bytes in its place, and a database without the table: the same, bytes and time kept.
    std::filesystem::create_directories("menu/IntelligenceQuestion");
    std::string junk(4096, '\0');
    // A fixed pattern instead of real randomness, so that every run sees the same bytes: 7, 138,
    // 18 and so on.
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = char((i * 131 + 7) % 251);
    { std::ofstream(Wnd::kDatabase, std::ios::binary) << junk; }
    // The braces above end the stream, so the bytes are on disk before the time is taken.
    struct stat before {};
    ASSERT_EQ(stat(Wnd::kDatabase, &before), 0);
    Question(5, 3);
    w.Reset(0);
    EXPECT_EQ(w.m_question[0], 0);
    EXPECT_EQ(w.m_answerCount, 0);
    struct stat after {};
    ASSERT_EQ(stat(Wnd::kDatabase, &after), 0);
    EXPECT_EQ(ReadFile(Wnd::kDatabase), junk);
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
    // The nanoseconds are compared too, since a rewrite within the same second would leave the
    // seconds equal.
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);

    // The junk has to go first, as sqlite3_open would open it instead of starting a new database.
    std::filesystem::remove(Wnd::kDatabase);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Wnd::kDatabase, &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE other(x);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    Question(5, 3);
    EXPECT_EQ(w.m_answerCount, 0);
    EXPECT_TRUE(w.IsOpen());
}

}  // namespace
