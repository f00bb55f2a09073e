// The select page's waits for the server in the real program: a delete the server never
// answers, a delete whose connection the server closes, and an entry into the game that gets no
// answer. Each time the page comes back with a notice and takes the player's clicks and keys
// again. The demo game server plays the scenarios; the input script drives the mouse and keys.
#include <string>
#include <vector>

#include "tests/client/shell_main/player_road.h"

namespace {

// The demo account's first character, Ardent, stands in the selected first slot and Brisk in the
// second; the delete button lies at (82, 344), back under it at (82, 378); the delete question's
// delete answer at (260, 407) (see the newcomer's road).
constexpr const char* kDeleteButton = "117 355";
constexpr const char* kBackButton = "117 389";
constexpr const char* kDeleteAnswer = "260 407";
constexpr const char* kSecondSlot = "600 380";

// The notice pop-up's plate (380 x 56) shows over the start pages at (306, 377), its place low
// in the middle moved by the game area's origin (96, 64). Its text runs across the part between
// the two characters' figures, where the page itself shows nothing white.
constexpr int kNoticeLeft = 420, kNoticeTop = 385, kNoticeRight = 550, kNoticeBottom = 418;

class SelectWaitRoad : public PlayerRoad {
protected:
    // A scenario of tools/testserver/scenarios that includes the demo server: the test server
    // reads its scenario from the test's folder, so the demo's steps are put in its place.
    std::string WithDemo(const std::string& file) const {
        std::string scenario = Scenario(file);
        const std::string include = "include demo.txt\n";
        const size_t at = scenario.find(include);
        EXPECT_NE(at, std::string::npos) << file;
        if (at != std::string::npos) scenario.replace(at, include.size(), m_scenario);
        return scenario;
    }

    // The script from the server list to the delete question's delete answer for Ardent.
    static std::string DeleteArdent(const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "p30 move 5 5\n"
            "p5 click left " + kDeleteButton + "\n"
            "p10 text Ardent\n"
            "p5 key ENTER\n"
            "p10 click left " + kDeleteAnswer + "\n";
    }

    // The page given back: a click on Brisk's slot and Enter enter the game with him.
    static std::string EnterAsBrisk(const std::string& serverLog) {
        return "p5 click left " + std::string(kSecondSlot) + "\n"
            "p5 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game\n"
            "p30 quit\n";
    }
    // The one delete went out and the game was entered with Brisk.
    static void ExpectOneDeleteAndBriskEntered(const std::string& log) {
        EXPECT_EQ(SentLines(log, "DELETE_USER").size(), 1u) << log;
        EXPECT_NE(log.find("demo: entered the game as Brisk"), std::string::npos) << log;
    }

    // A picture of the road, kept beside the test's log for a person to look at.
    static std::string Picture(const std::string& name) {
        return TOVARIN_BUILD_DIR "/select_wait_" + RunningTestName() + "_" + name;
    }

    // White text pixels of the notice, between x `left` and `right` (by default between the
    // select page's two figures).
    static int NoticeText(const Shot& shot, int left = kNoticeLeft, int right = kNoticeRight) {
        return shot.Light(left, kNoticeTop, right, kNoticeBottom, 0xE0);
    }
};

// The delete goes out and the server says nothing: after the login time-out the client gives up
// on the server (its other ports refuse), shows why, and the page takes a click on another slot
// and Enter, which enters the game with that character.
TEST_F(SelectWaitRoad, ADeleteTheServerNeverAnswersGivesThePageBackAfterTheTimeOut) {
    const std::string log = PlayRoad(WithDemo("delete_unanswered.scenario"), [&](const std::string& serverLog) {
        return DeleteArdent(serverLog) +
            "+0 until " + serverLog + " demo: left DELETE_USER unanswered\n"
            "p10 shot " + Picture("waiting.png") + "\n"
            "p5 clock 91000\n"
            "+0 until " + serverLog + " connection 2 closed\n"
            // The client then tries the server's other ports, each in its own time; every
            // refusal shows a notice for 127 frames, so a picture 100 frames on still shows the
            // last one, and the page is back by then however busy the machine.
            "p100 shot " + Picture("back.png") + "\n" +
            EnterAsBrisk(serverLog);
    });
    ExpectOneDeleteAndBriskEntered(log);
    const Shot waiting(Picture("waiting.png")), back(Picture("back.png"));
    ASSERT_TRUE(waiting.Valid());
    ASSERT_TRUE(back.Valid());
    // No notice while the page waits; the time-out's notice when it comes back.
    EXPECT_LT(NoticeText(waiting), 10);
    EXPECT_GT(NoticeText(back), 80);
}

// The server closes the connection while the page waits for its delete: the page comes back at
// once with a notice, and the player's click on Brisk and Enter enter the game with him.
TEST_F(SelectWaitRoad, ADeleteWhoseConnectionClosesGivesThePageBackAtOnce) {
    const std::string log = PlayRoad(WithDemo("delete_dropped.scenario"), [&](const std::string& serverLog) {
        return DeleteArdent(serverLog) +
            "+0 until " + serverLog + " demo: closed the connection on DELETE_USER\n"
            "p30 shot " + Picture("back.png") + "\n" +
            EnterAsBrisk(serverLog);
    });
    ExpectOneDeleteAndBriskEntered(log);
    const Shot back(Picture("back.png"));
    ASSERT_TRUE(back.Valid());
    EXPECT_GT(NoticeText(back), 80);
}

// Enter with Ardent and no answer: after the time-out the page comes back; its back button leads
// to the login page, the login goes through again, and Enter this time enters the game.
TEST_F(SelectWaitRoad, AnEntryTheServerNeverAnswersGivesThePageBackAfterTheTimeOut) {
    const std::string log = PlayRoad(WithDemo("enter_unanswered.scenario"), [&](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "p30 key ENTER\n"
            "+0 until " + serverLog + " demo: left LOGIN unanswered\n"
            "p10 clock 91000\n"
            "+0 until " + serverLog + " connection 2 closed\n"
            "p100 shot " + Picture("back.png") + "\n"
            "p5 click left " + kBackButton + "\n"
            "p30 text Pass123\n"
            "p5 key ENTER\n"
            "+0 until " + serverLog + " (login 2)\n"
            "p30 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game\n"
            "p30 quit\n";
    });
    EXPECT_NE(log.find("demo: entered the game as Ardent"), std::string::npos) << log;
    const Shot back(Picture("back.png"));
    ASSERT_TRUE(back.Valid());
    EXPECT_GT(NoticeText(back), 80);
}

// The creation page's wait ends the same way: the server closes the connection on the creation
// line, the page says so, and the name typed again (its field emptied, the typing goes there
// without a click) and the create button make the character.
TEST_F(SelectWaitRoad, ACreationWhoseConnectionClosesSaysSoAndCanBeSentAgain) {
    const std::string log = PlayRoad("closeon LOGIN 2\n" + m_scenario, [&](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "p30 click left 740 536\n"
            "p30 text Nova\n"
            "p5 shot " + Picture("typed.png") + "\n"
            "p5 click left 740 488\n"
            "+0 until " + serverLog + " demo: closed the connection on LOGIN\n"
            "p30 shot " + Picture("back.png") + "\n"
            "p5 text Nova\n"
            "p5 click left 740 488\n"
            "+0 until " + serverLog + " demo: created Nova\n"
            "p30 quit\n";
    });
    EXPECT_NE(log.find("demo: created Nova in slot 3"), std::string::npos) << log;
    const Shot typed(Picture("typed.png")), back(Picture("back.png"));
    ASSERT_TRUE(typed.Valid());
    ASSERT_TRUE(back.Valid());
    // On the creation page the notice's text is looked for right of the hair colour button.
    EXPECT_LT(NoticeText(typed, 515, 645), 10);
    EXPECT_GT(NoticeText(back, 515, 645), 80);
}


// Two characters made one after the other: the creation page opens the second time with an empty
// name field, so the second character is named as typed, not after the first.
TEST_F(SelectWaitRoad, TheSecondCharacterMadeIsNamedAsTyped) {
    const std::string log = PlayRoad(m_scenario, [&](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "p30 click left 740 536\n"
            "p30 click left 390 480\n"
            "p5 text Second\n"
            "p5 click left 740 488\n"
            "+0 until " + serverLog + " in slot 3\n"
            "p30 click left 740 536\n"
            "p30 click left 390 480\n"
            "p5 text Third\n"
            "p5 click left 740 488\n"
            "+0 until " + serverLog + " in slot 4\n"
            "p30 quit\n";
    });
    EXPECT_NE(log.find("demo: created Second in slot 3"), std::string::npos) << log;
    EXPECT_NE(log.find("demo: created Third in slot 4"), std::string::npos) << log;
}

}  // namespace
