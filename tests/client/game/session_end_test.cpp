// The end of a session and the next entry into the game: a session played through the game
// screen's routing, ended both ways a player ends one (Change server from the quit window; the
// connection lost and the notice's OK), then the same character entering the same world again
// (the records of an entry). What the next session shows and sends is what the first one did.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/dispatch/dispatch.h"
#include "client/game/input_state.h"
#include "client/shell/sound.h"
#include "client/social/chat_input.h"
#include "client/social/master_sys_friend_wnd.h"
#include "client/items/skill_wnd.h"
#include "client/login/licence_wnd.h"
#include "client/login/quit_wnd.h"
#include "client/login/staff_wnd.h"
#include "client/net/net_client.h"
#include "platform/engine/messages.h"
#include "tests/client/game/hero_world.h"

namespace {

enum class End { kChangeServer, kLostConnection };

class SessionEndTest : public HeroWorldTest {
protected:
    static constexpr int32_t kMira = 0x2f3, kWolf = 0x1a2b, kBoar = 0x1a2c;

    void SetUp() override {
        HeroWorldTest::SetUp();
        m_game->m_skillWnd = new CSkillWnd(g_hInstance, 0, 0, 0, 0);
        Enter();
        m_firstView[0] = g_mainWindow->base_canvas_x;
        m_firstView[1] = g_mainWindow->base_canvas_y;
    }
    void TearDown() override {
        // What the session's end made for the way back in and no entry came to delete.
        delete g_staffWnd;
        g_staffWnd = nullptr;
        delete g_licenceWnd;
        g_licenceWnd = nullptr;
        g_tabCount = g_tabIndex = 0;
        g_tabFacing = -1;
        HeroWorldTest::TearDown();
    }
    // A short record of `type` whose payload is the text and its NUL.
    static std::vector<uint8_t> Record(int type, const std::string& text) {
        std::vector<uint8_t> record = {uint8_t(text.size() + 3), uint8_t(type)};
        record.insert(record.end(), text.begin(), text.end());
        record.push_back(0);
        return record;
    }
    // A short record written as hex digits: the type, then the payload.
    static std::vector<uint8_t> HexRecord(const std::string& digits) {
        std::vector<uint8_t> record = {0};
        for (size_t i = 0; i + 1 < digits.size(); i += 2) record.push_back(uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
        record[0] = uint8_t(record.size());
        return record;
    }
    static void Feed(std::vector<uint8_t> record) {
        record.resize(kRecordBufferSize, 0);
        DispatchServerMessage(record.data(), record.size());
    }
    // An entry into the game as the server sends it: the hero (its record's id unknown since the
    // login), then Mira two cells left, the Wolf two cells right and the Boar four.
    void Enter() {
        m_hero->id = -1;
        Feed(test_support::PersonArrives(test_support::kHeroCharacterId, 50, 50, 0));
        Feed(test_support::PersonArrives(kMira, 48, 50, 128));
        Feed(test_support::PersonArrives(kWolf, 52, 50, 129));
        Feed(test_support::PersonArrives(kBoar, 54, 50, 129));
        m_sent.clear();
    }
    CCharacter* Find(int32_t id) const {
        for (CCharacter* c : g_characters)
            if (c && c->id == id) return c;
        return nullptr;
    }
    void EndSession(End end) {
        g_netStop = 0;   // the session's connection
        if (end == End::kChangeServer) {
            // The quit window's Change server.
            if (!m_game->m_quitWnd) m_game->m_quitWnd = new CQuitWnd(g_hInstance, 0, 0, 0, 0);
            m_game->m_quitWnd->Show(true);
            CQuitWnd::ChangeServer();
        } else {
            Feed({3, 255, 9});
            ASSERT_NE(m_game->m_errorNoticeWnd, nullptr);
            ASSERT_TRUE(m_game->m_errorNoticeWnd->IsOpen());
            m_game->m_errorNoticeWnd->OnOk();
        }
        ASSERT_FALSE(m_game->IsOpen());
        g_netStop = 0;   // the next login connects again
    }
    // One frame as the frame loop runs i
    void Frame() {
        m_game->Draw(m_canvas);
        m_canvas.Clear(0);
        m_game->m_redrawAll = 0;
    }
    void Click(int x, int y) {
        m_game->OnMouseMove(0, MAKELPARAM(x, y));
        m_game->OnLButtonDown(0, MAKELPARAM(x, y));
        m_game->OnLButtonUp(0, MAKELPARAM(x, y));
    }
    // Skill s of target kind `kind` in the first group, on hot-key entry 1 (the row's first place).
    void LearnSkill(int32_t s, int kind) {
        CSkillWnd& w = *m_game->m_skillWnd;
        w.m_skillGroups[0].id = s / 100 * 100;
        SkillEntry& e = w.m_skillGroups[0].skills[0];
        e.id = s;
        e.targetKind = kind;
        e.values[2] = 5;   // range
        w.m_hotKeys[0] = HotKeyPageEntry{};
        w.m_hotKeys[0].skillId = s;
        w.m_hotKeys[0].position = 1;
    }
    // The hero walks one cell down and left (a click there, its frames until the step ends).
    void WalkOneStep() {
        m_clock->Advance(2000);
        m_game->ClickToWalk(382, 334);
        for (int i = 0; i < 200 && m_hero->x == 50; ++i) m_hero->Update(nullptr, 33);
        ASSERT_EQ(m_hero->x, 49);
    }
    static constexpr int kHotKeyX = 379, kHotKeyY = 560;
    // A point on the body of the figure on cell (x, 50).
    static int BodyX(int x) { return 430 + (x - 50) * 48; }
    static constexpr int kBodyY = 272;

    // The session `play` plays, ended each way and entered again, then `check` on the nex
    void Run(const std::function<void()>& play, const std::function<void()>& check) {
        for (const End end : {End::kChangeServer, End::kLostConnection}) {
            SCOPED_TRACE(end == End::kChangeServer ? "Change server" : "lost connection");
            play();
            EndSession(end);
            Enter();
            check();
        }
    }

    int m_firstView[2] = {};
};

// An area skill aimed (its marker under the pointer, three cells right of the hero): its marker
// goes with the session. Kept, the next session's frame drew it and ringed the Wolf inside it.
TEST_F(SessionEndTest, TheAimedAreaMarker) {
    Run(
        [&] {
            LearnSkill(510070, 6);
            Click(kHotKeyX, kHotKeyY);
            m_game->OnMouseMove(0, MAKELPARAM(574, 302));
            ASSERT_TRUE(m_game->m_areaTarget.m_active);
        },
        [&] {
            Frame();
            EXPECT_FALSE(m_game->m_areaTarget.m_active);
            ASSERT_NE(Find(kWolf), nullptr);
            EXPECT_EQ(Find(kWolf)->m_inAreaTarget, 0) << "the Wolf ringed by the last session's marker";
        });
}

// Mira clicked (looked at, selected): the next session has no selection, so a skill for a
// character waits for one instead of going at the Mira of the next session.
TEST_F(SessionEndTest, TheSelection) {
    Run(
        [&] {
            Click(BodyX(48), kBodyY);
            ASSERT_EQ(g_selectedCharacter, Find(kMira));
        },
        [&] {
            Frame();
            LearnSkill(520010, 3);
            m_sent.clear();
            Click(kHotKeyX, kHotKeyY);
            for (const std::string& line : m_sent) EXPECT_EQ(line.find("2f3#"), std::string::npos) << line;
            EXPECT_EQ(g_selectedCharacter, nullptr);
        });
}

// Tab picked the nearest monster (the Wolf) and stands on the next one (the Boar): the next
// session's first Tab picks the nearest again, not the last session's second.
TEST_F(SessionEndTest, TheTabCycle) {
    Run(
        [&] {
            for (int k = 0; k < 2 && g_selectedCharacter != Find(kWolf); ++k) m_game->OnKeyDown(VK_TAB, 1);
            ASSERT_EQ(g_selectedCharacter, Find(kWolf));
        },
        [&] {
            m_game->OnKeyDown(VK_TAB, 1);
            EXPECT_EQ(g_selectedCharacter, Find(kWolf));
        });
}

// A step walked moves the committed view; the next session's view is the first entry's again,
// where its figures are drawn (and picked) on their cells.
TEST_F(SessionEndTest, TheViewTheLastWalkMoved) {
    Run(
        [&] {
            WalkOneStep();
            ASSERT_NE(g_mainWindow->base_canvas_x, m_firstView[0]);
        },
        [&] {
            EXPECT_EQ(g_mainWindow->base_canvas_x, m_firstView[0]);
            EXPECT_EQ(g_mainWindow->base_canvas_y, m_firstView[1]);
        });
}

// The announcement and the banner the server sent: the next session shows neither (kept, the
// announcement began again from its start and the banner scrolled on).
TEST_F(SessionEndTest, TheAnnouncementAndTheBanner) {
    Run(
        [&] {
            Feed(Record(165, "\x01" "Siege|at the gate"));
            Feed(Record(163, "News of the old server"));
            Frame();
            ASSERT_EQ(m_game->m_bannerShowing, 1);
        },
        [&] {
            Frame();
            EXPECT_EQ(m_game->m_bannerShowing, 0);
            EXPECT_TRUE(m_game->m_announceTitle.IsEmpty());
            EXPECT_TRUE(m_game->m_announceText.IsEmpty());
        });
}

// A server event under way (the ride: the world darkened, its music, a long shake) ends with
// the session: the next session's world is not darkened, does not shake, and its map plays its
// own music.
TEST_F(SessionEndTest, AServerEventUnderWay) {
    Run(
        [&] {
            test_support::RecordBytes ride;
            ride.U8(0).U8(162).U8(21).I32(830001).I32(1);
            std::vector<uint8_t> record = ride.Get();
            record[0] = uint8_t(record.size());
            Feed(record);
            Frame();
            ASSERT_GT(g_eventDimAlpha, 0);
            ASSERT_TRUE(m_game->m_screenShake.Running());
        },
        [&] {
            for (int k = 0; k < 3; ++k) Frame();
            EXPECT_EQ(g_eventDimAlpha, 0);
            EXPECT_FALSE(m_game->m_screenShake.Running());
            char music[64];
            EXPECT_STRNE(MapMusicPath(12, music, sizeof music), "music/bgm/519.mp3");
        });
}

// The HUD's calls for attention that name the last hero: the guide book's notice icon, the
// dictionary button's level call and a worn weapon's warning are gone from the next session.
TEST_F(SessionEndTest, TheHudsCallsForAttention) {
    Run(
        [&] {
            Feed(Record(166, std::string("\x06") + std::string(8, '\x01')));   // the book's notice
            test_support::RecordBytes worn;   // record 127: the weapon (kind 101) at 1 of 100
            worn.U8(0).U8(127).U8(1).U8(101).I32(0).I16(1).I16(100);
            std::vector<uint8_t> record = worn.Get();
            record[0] = uint8_t(record.size());
            Feed(record);
            m_game->m_dictionaryAttention = 1;   // as a level of five would ask
            Frame();
            ASSERT_EQ(m_game->m_openBookShown, 1);
            ASSERT_GT(m_game->m_warningLevel[0], 0);
        },
        [&] {
            Frame();
            EXPECT_EQ(m_game->m_openBookShown, 0);
            EXPECT_EQ(m_game->m_dictionaryAttention, 0);
            for (int g = 0; g < 4; ++g) EXPECT_EQ(m_game->m_durabilityGroupLevel[g], 0) << g;
        });
}

// A private message waited (the mail button lit): in the next session, with none, F opens the
// social panel, and no "mail" line goes out for the last session's message.
TEST_F(SessionEndTest, TheMailThatWaited) {
    Run(
        [&] {
            Feed(HexRecord("4d0067120000323032362d31322d31342031393a3035202020416e6e20202020202020202068656c6c6f2066726f6d20416e6e00"));
            ASSERT_EQ(m_game->m_unreadMail, 1);
        },
        [&] {
            m_sent.clear();
            m_game->OnHotkeyChar('f', 0);
            EXPECT_EQ(m_sent, std::vector<std::string>{});
            ASSERT_NE(m_game->m_masterSysFriendWnd, nullptr);
            EXPECT_TRUE(m_game->m_masterSysFriendWnd->IsOpen());
            m_game->m_masterSysFriendWnd->Show(false);
        });
}

// An id typed into the private-target box: the next session's first chat line is said on the
// channel, not told to the last session's player.
TEST_F(SessionEndTest, TheIdInThePrivateTargetBox) {
    Run(
        [&] {
            Click(40, 578);
            for (const char digit : std::string("4711")) m_game->m_privateTargetEdit->OnChar(digit, 0);
            ASSERT_STREQ(m_game->m_privateTargetEdit->m_text, "4711");
        },
        [&] {
            Click(200, 578);   // the chat line
            m_sent.clear();
            OnChatInputLine("hello");
            ASSERT_EQ(m_sent.size(), 1u);
            EXPECT_EQ(m_sent[0].rfind("tell ", 0), std::string::npos) << m_sent[0];
        });
}

// A hot key swapped with another (the next plain click on the row only drops the swap): the
// next session's first click on a skill's hot key uses the skill.
TEST_F(SessionEndTest, AHotKeySwapJustMade) {
    Run(
        [&] {
            LearnSkill(2101, 1);
            NoteKeyState(VK_SHIFT, true);
            Click(kHotKeyX, kHotKeyY);
            NoteKeyState(VK_SHIFT, false);
            Click(kHotKeyX + 37, kHotKeyY);
            ASSERT_EQ(m_game->m_skillWnd->m_hotKeys[1].skillId, 2101);
        },
        [&] {
            LearnSkill(2101, 1);
            m_clock->Advance(5000);
            m_sent.clear();
            Click(kHotKeyX, kHotKeyY);
            int casts = 0;   // the hover asks for the skill's description besides
            for (const std::string& line : m_sent) casts += line.rfind("pf6 ", 0) == 0 && line.find(" 2101\r\n") != std::string::npos;
            EXPECT_EQ(casts, 1);
        });
}

// The server placing the hero again in the session (a map change, a teleport) computes the view
// afresh around the cell, as the first entry did: the committed view the walk left goes home.
TEST_F(SessionEndTest, TheHeroPlacedAgainAfterAWalkHasTheViewOfItsCell) {
    WalkOneStep();
    ASSERT_NE(g_mainWindow->base_canvas_x, m_firstView[0]);
    Feed(test_support::PersonArrives(test_support::kHeroCharacterId, 20, 20, 0));
    EXPECT_EQ(g_mainWindow->base_canvas_x, m_firstView[0]);
    EXPECT_EQ(g_mainWindow->base_canvas_y, m_firstView[1]);
}

// A walk whose steps the auto-pilot still holds when the server moves the hero to another map (a
// portal on the way): the walk was on the map left behind, and no step of it goes out on the
// new map.
TEST_F(SessionEndTest, AMapChangeEndsTheWalkOfTheMapLeftBehind) {
    m_clock->Advance(2000);
    m_game->ClickToWalk(574 + 4 * 48, 302);   // seven cells right: two now, the rest later
    ASSERT_NE(g_pendingSteps[g_pendingStepIndex], 0);
    test_support::RecordBytes map;
    map.U8(0).U8(60).I16(12).I16(20).I16(20).Str("Meadow");
    std::vector<uint8_t> record = map.Get();
    record[0] = uint8_t(record.size());
    Feed(record);
    Feed(test_support::PersonArrives(test_support::kHeroCharacterId, 20, 20, 0));
    m_sent.clear();
    for (int k = 0; k < 5; ++k) {
        m_clock->Advance(600);
        m_hero->UpdateAutoPilot(m_canvas);
    }
    EXPECT_EQ(m_sent, std::vector<std::string>{});
    EXPECT_EQ(m_hero->x, 20);
}

}  // namespace
