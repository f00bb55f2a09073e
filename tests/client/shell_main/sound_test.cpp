// Sound effect files by id, actor sounds, the music table and the map music with its dated case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/setting_wnd.h"
#include "client/game/win_game.h"
#include "client/shell/main_window.h"
#include "client/shell/sound.h"
#include "platform/win32/clock.h"
#include "tests/client/shell_main/shell_test_support.h"

namespace {

// Writes each call down as text, in order, so that a test can compare the whole sequence at once.
// Tick leaves no entry, and PlayOnce drops its volume, so neither can be checked here.
struct FakeSound : CSoundManager {
    std::vector<std::string> calls;
    // Handles count up from 7: the first Open returns 7, the second 8, which lets a recorded play,
    // stop or close be matched to its open.
    int next = 7;
    void ReleaseAll() override { calls.push_back("release"); }
    void Tick() override {}
    void PlayOnce(const char* path, float volume) override { calls.push_back(std::string("once ") + path); }
    int Open(const char* path) override {
        calls.push_back(std::string("open ") + path);
        return next++;
    }
    void Play(int h, int looped) override { calls.push_back("play " + std::to_string(h) + " " + std::to_string(looped)); }
    void Stop(int h) override { calls.push_back("stop " + std::to_string(h)); }
    void Close(int h) override { calls.push_back("close " + std::to_string(h)); }
};

// Records only the starts and reports each as successful; Close leaves no trace.
struct FakeMusic : CMusicPlayer {
    std::vector<std::string> played;
    void Close() override {}
    bool PlayLooped(const char* path) override {
        played.push_back(path);
        return true;
    }
};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSoundManager(&m_sound);
        SetMusicPlayer(&m_music);
        g_musicEnabled = 1;
        g_musicOverride = -1;
    }
    // Runs before the fixture's members are destroyed, so the globals let go of the two fakes
    // while these still exist. Emptying the music table keeps one test's entries from the next.
    void TearDown() override {
        SetSoundManager(nullptr);
        SetMusicPlayer(nullptr);
        g_musicCount = 0;
    }
    // Members are built in this order and destroyed in reverse, so the folder outlasts the world
    // and the fakes.
    ScratchFolder m_folder;
    ShellWorld m_world;
    FakeSound m_sound;
    FakeMusic m_music;
};

TEST(SoundEffectPathTest, RangesAndEdges) {
    char path[50];
    struct Case {
        int id;
        const char* file;
    } cases[] = {
        {999, ""},
        {1000, "music/main/1000.ogg"},
        {1999, "music/main/1999.ogg"},
        {2000, "music/act/2000.ogg"},
        {2500, "music/act/2500.ogg"},
        {3999, "music/scene/3999.ogg"},
        {4000, ""},
        {9999, ""},
        {10000, "music/act/010000.ogg"},
        {-1000, ""},
        {500, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(SoundEffectPath(c.id, path, sizeof path), c.file) << c.id;
    // The path needs only 20 bytes with its terminator and would fit, so the empty result comes
    // from a minimum buffer size, not from the length of this path.
    char small[29];
    EXPECT_STREQ(SoundEffectPath(1000, small, sizeof small), "");
}

TEST_F(SoundTest, EffectsPlayExistingFilesUnlessSwitchedOff) {
    m_folder.Write("music/main/1000.ogg", "x");
    PlaySoundEffect(1000);
    PlaySoundEffect(1001);  // no such file
    PlaySoundEffect(500);   // no such range
    // The fake accepts any path, so the missing 1001 must have been dropped before the manager was
    // called.
    EXPECT_EQ(m_sound.calls, std::vector<std::string>{"once music/main/1000.ogg"});

    // The sound option off: effects still play while only the start-up screens are visible,
    // and actor sounds do not play at all.
    g_winGame->m_settingWnd->m_options[CSettingWnd::kOptionSound].saved = 0;
    PlaySoundEffect(1000);
    EXPECT_EQ(m_sound.calls.size(), 2u);
    g_winGame->m_visible = 1;
    PlaySoundEffect(1000);
    EXPECT_EQ(m_sound.calls.size(), 2u);
    CMainWindow mainWindow(nullptr, 0, 0, 992, 728);
    CMainWindow* window = &mainWindow;
    CCharacter actor(0);
    // Set beforehand to show that the request is cleared even when the sound is not played.
    actor.m_soundRequest = 1;
    window->PlayActorSound(&actor, 1, 5);
    EXPECT_EQ(m_sound.calls.size(), 2u);
    EXPECT_EQ(actor.m_soundRequest, 0);
}

// The second argument picks the action: 2 starts a loop, 0 stops it, 1 plays once. Starting 12
// closes handle 7 before opening 8.
TEST_F(SoundTest, ActorSoundLoopsReplaceEachOther) {
    g_winGame->m_settingWnd->m_options[CSettingWnd::kOptionSound].saved = 1;
    CCharacter actor(0);
    CMainWindow mainWindow(nullptr, 0, 0, 992, 728);
    CMainWindow* window = &mainWindow;
    window->PlayActorSound(&actor, 2, 11);
    window->PlayActorSound(&actor, 2, 12);
    window->PlayActorSound(&actor, 0, 12);
    window->PlayActorSound(&actor, 1, 13);
    EXPECT_EQ(m_sound.calls, (std::vector<std::string>{"open music/pf/11.ogg", "play 7 1", "close 7",
                                                       "open music/pf/12.ogg", "play 8 1", "stop 8",
                                                       "once music/pf/13.ogg"}));
    // Stopping does not close: handle 8 stays with the actor, and no "close 8" was recorded.
    EXPECT_EQ(actor.m_loopSound, 8);
}

TEST_F(SoundTest, MusicTableSelectsTheMapMusicAndTheDatedOverride) {
    // Only the lines with both a bracketed map number and a music number after the colon count,
    // hence two entries. The numbers are decimal despite their leading zeros: 0012 is map 12.
    m_folder.Write("music/music.dat", "town (0012):007\nbroken line\nfield (0104):033\nlonelyname (0200)\n");
    LoadMusicTable();
    ASSERT_EQ(g_musicCount, 2);
    char path[128];
    EXPECT_STREQ(MapMusicPath(12, path, sizeof path), "music/bgm/007.mp3");
    // Map 0 has no line in the table and still gets a path, while map 200, whose line was dropped,
    // gets none.
    EXPECT_STREQ(MapMusicPath(0, path, sizeof path), "music/bgm/000.mp3");
    EXPECT_STREQ(MapMusicPath(200, path, sizeof path), "");

    // Map 104 plays music 520 from 23 to 27 December, local time.
    struct Day {
        int month, day;
        const char* file;
    } days[] = {{12, 22, "music/bgm/033.mp3"}, {12, 23, "music/bgm/520.mp3"}, {12, 24, "music/bgm/520.mp3"},
                {12, 27, "music/bgm/520.mp3"}, {12, 28, "music/bgm/033.mp3"}, {6, 24, "music/bgm/033.mp3"}};
    for (const Day& d : days) {
        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = d.month - 1;
        t.tm_mday = d.day;
        t.tm_hour = 12;
        // Lets mktime work out daylight saving itself; with noon as the hour, the local date holds
        // in any time zone.
        t.tm_isdst = -1;
        // Lives for one turn of the loop, so each date is in force just for its own lookup.
        clock_facade::ManualClock clock(0, int64_t(mktime(&t)));
        EXPECT_STREQ(MapMusicPath(104, path, sizeof path), d.file) << d.month << "/" << d.day;
    }
    // An override of 0 wins over the table's 007 for map 12; -1 turns it off again for the checks
    // below.
    g_musicOverride = 0;
    EXPECT_STREQ(MapMusicPath(12, path, sizeof path), "music/bgm/519.mp3");
    g_musicOverride = -1;

    // The hero's map decides; the music option off, or a missing file, plays nothing.
    m_folder.Write("music/bgm/007.mp3", "x");
    g_hero->m_mapId = 12;
    PlayMapMusic(1);
    ASSERT_EQ(m_music.played.size(), 1u);
    EXPECT_NE(m_music.played[0].find("music/bgm/007.mp3"), std::string::npos);
    g_hero->m_mapId = 104;
    // Whether the date picks 033 or 520, neither file was written, so the result does not depend
    // on the day.
    PlayMapMusic(1);
    EXPECT_EQ(m_music.played.size(), 1u);
    // Back to the map whose file exists, so that only the switched-off option can keep the music
    // from starting.
    g_hero->m_mapId = 12;
    g_winGame->m_settingWnd->m_options[CSettingWnd::kOptionMusic].saved = 0;
    PlayMapMusic(1);
    EXPECT_EQ(m_music.played.size(), 1u);
}

}  // namespace
