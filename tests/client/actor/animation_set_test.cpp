// The loaded-animation cache and the figure's animation sets, on generated game folders (the
// whole-body default and the layered one) and on loose files written by the tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/actor/animation_set.h"
#include "client/actor/char_order_table.h"
#include "client/actor/pack_scope.h"
#include "client/actor/character.h"
#include "client/actor/tcp_cache.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/ui/dialog_services.h"
#include "client/ui/dir_animation.h"
#include "platform/engine/file.h"
#include "tools/mkgame/game_art.h"
#include "tools/mkgame/game_folder.h"
#include "tools/mkgame/pack_writer.h"

namespace {

namespace fs = std::filesystem;

// Sounds asked for, by file.
class RecordingSound : public CSoundManager {
public:
    void ReleaseAll() override {}
    void Tick() override {}
    void PlayOnce(const char* path, float) override { played.emplace_back(path); }
    int Open(const char*) override { return -1; }
    void Play(int, int) override {}
    void Stop(int) override {}
    void Close(int) override {}
    std::vector<std::string> played;
};

std::vector<std::string> g_notices;

// A generated game folder (whole-body or layered), entered for each test, with a game screen
// for the frame counter and the settings window's sound option.
class AnimationSetTest : public ::testing::Test {
protected:
    static fs::path FolderPath(bool layered) {
        return fs::temp_directory_path() / ("tovarin-anim-" + std::to_string(::getpid()) + (layered ? "-l" : "-w"));
    }
    static fs::path MakeFolder(bool layered) {
        const fs::path dir = FolderPath(layered);
        if (!fs::exists(dir / "kv.ini")) {
            mkgame::GameFolderOptions o;
            o.samples = true;
            o.layered = layered;
            std::string error;
            EXPECT_TRUE(mkgame::MakeGameFolder(dir.string(), o, &error)) << error;
        }
        return dir;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        for (bool layered : {false, true}) fs::remove_all(FolderPath(layered), ec);
    }

    void Enter(bool layered) {
        if (g_winGame) Leave();
        m_old = fs::current_path();
        fs::current_path(MakeFolder(layered));
        LoadLanguageText("LanguageData.dat");
        ReleaseTcpCache();
        g_winGame = CWinGame::Create();
        g_winGame->m_frameCount = 100;
        if (!layered) WFile::OpenDataFile("char/c10000.dat");
        SetSoundManager(&m_sound);
        g_notices.clear();
        m_savedNotice = g_dialogServices.showNotice;
        g_dialogServices.showNotice = [](const char* text) { g_notices.emplace_back(text); };
    }
    void Leave() {
        g_dialogServices.showNotice = m_savedNotice;
        SetSoundManager(nullptr);
        delete g_winGame;
        g_winGame = nullptr;
        g_layeredCharacters = 0;
        ReleaseTcpCache();
        WFile::CloseAllDataFiles();
        fs::current_path(m_old);
    }
    void SetUp() override { Enter(false); }
    void TearDown() override {
        delete g_heroCharacter;
        g_heroCharacter = nullptr;
        Leave();
    }

    static void Dress(CCharacter& c, int cloth, int action, int weapon) {
        c.id = 7;
        c.iFlag = CCharacter::kPerson;
        c.cloth = cloth;
        c.action = action;
        c.weapon = weapon;
        c.weaponlevel = 1;
    }

    // A loose file under the game folder.
    static void WriteLoose(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::create_directories(fs::path(name).parent_path());
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Built once: the samples are generated art, the same at every call, and costly to build.
    static const std::vector<uint8_t>& SmallTcp() {
        static const std::vector<uint8_t> bytes = mkgame::BuildSamples().at("dir1.tcp");
        return bytes;
    }

    RecordingSound m_sound;
    fs::path m_old;
    void (*m_savedNotice)(const char*) = nullptr;
};

// Whether slot `slot` holds the cached animation of `name`.
bool Holds(const CCharacter& c, int slot, const std::string& name) {
    if (!c.PartAnimation(slot) || !IsTcpCached(name.c_str())) return false;
    const int entry = GetCachedTcp(name.c_str(), 0);
    return entry >= 0 && c.tcp[slot] == &g_tcpCache[entry];
}

TEST_F(AnimationSetTest, TheSameNameTwiceInOneFrameLoadsOnceAndLongNamesLoadAtEveryRequest) {
    const int first = GetCachedTcp("char/c10000/99/01", 100);
    ASSERT_GE(first, 0);
    const int loads = TcpCacheState().loads;
    EXPECT_EQ(GetCachedTcp("char/c10000/99/01", 100), first);
    EXPECT_EQ(TcpCacheState().loads, loads);
    EXPECT_EQ(TcpNameUses("char/c10000/99/01"), 1);
    EXPECT_TRUE(IsTcpCached("char/c10000/99/01"));

    // 30 characters: the node keeps 29, so the name never matches it.
    const std::string longName = "long/abcdefghijklmnopqrstuvwx";   // + ".tcp" on disk
    ASSERT_EQ(longName.size(), 29u);
    const std::string thirty = longName + "y";
    WriteLoose(thirty + ".tcp", SmallTcp());
    WriteLoose(longName + ".tcp", SmallTcp());
    const int a = GetCachedTcp(thirty.c_str(), 100);
    const int b = GetCachedTcp(thirty.c_str(), 100);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(TcpCacheState().loads, loads + 2);
    EXPECT_FALSE(IsTcpCached(thirty.c_str()));
    // 29 characters still match.
    const int c = GetCachedTcp(longName.c_str(), 100);
    EXPECT_EQ(GetCachedTcp(longName.c_str(), 100), c);
    EXPECT_TRUE(IsTcpCached(longName.c_str()));
}

TEST_F(AnimationSetTest, AFullCacheRefusesRecentRequestsWithLine88ButStampZeroTakesTheCursorEntry) {
    for (int i = 0; i <= kTcpCacheSize; ++i) WriteLoose("t/" + std::to_string(i) + ".tcp", SmallTcp());
    // Every entry asked for in this frame.
    for (int i = 0; i < kTcpCacheSize; ++i) ASSERT_EQ(GetCachedTcp(("t/" + std::to_string(i)).c_str(), 100), i);
    EXPECT_EQ(GetCachedTcp("t/400", 100), -1);
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_STREQ(g_notices[0].c_str(), LanguageLine(88));
    // Asked for in the previous frame: still recent.
    EXPECT_EQ(GetCachedTcp("t/400", 101), -1);
    EXPECT_EQ(g_notices.size(), 2u);
    // Stamp 0 takes the entry the cursor reached, recent or not.
    const int taken = GetCachedTcp("t/400", 0);
    ASSERT_GE(taken, 0);
    EXPECT_EQ(g_notices.size(), 2u);
    // The entry's earlier file is still known by name, and loads again into another entry.
    const std::string earlier = "t/" + std::to_string(taken);
    EXPECT_TRUE(IsTcpCached(earlier.c_str()));
    g_winGame->m_frameCount = 110;
    const int again = GetCachedTcp(earlier.c_str(), 110);
    EXPECT_GE(again, 0);
    EXPECT_NE(again, taken);
    EXPECT_EQ(TcpNameUses(earlier.c_str()), 2);
    // Two frames after the last request an entry is free again.
    EXPECT_GE(GetCachedTcp("t/400", 113), 0);
}

TEST_F(AnimationSetTest, IsTcpCachedAnswersFromTheIndexWithoutTheFile) {
    WriteLoose("gone/x.tcp", SmallTcp());
    EXPECT_FALSE(IsTcpCached("gone/x"));
    ASSERT_GE(GetCachedTcp("gone/x", 100), 0);
    fs::remove("gone/x.tcp");
    EXPECT_TRUE(IsTcpCached("gone/x"));
    EXPECT_FALSE(IsTcpCached("gone/y"));
    EXPECT_GE(GetCachedTcp("gone/x", 100), 0);   // still loaded
}

TEST_F(AnimationSetTest, MissingEmptyAndDamagedFilesLeaveTheSlotAsItWas) {
    std::vector<uint8_t> damaged = SmallTcp();
    damaged.resize(damaged.size() / 2);
    std::vector<uint8_t> empty = SmallTcp();
    // Directions and frames per direction are 0: a header with nothing behind it.
    empty[4] = empty[5] = empty[6] = empty[7] = 0;
    // In a pack, as the client reads them.
    mkgame::PackWriter pack;
    pack.Add("bad/damaged.tcp", damaged);
    pack.Add("bad/empty.tcp", empty);
    std::string error;
    ASSERT_TRUE(pack.Write("bad.dat", &error)) << error;
    ASSERT_EQ(WFile::OpenDataFile("bad.dat"), 0);
    CCharacter c(0);
    Dress(c, 10000, 1, 60);
    c.SetAnimationLayer(2, "char/c10000/99/01", 100);
    ASSERT_TRUE(c.PartAnimation(2));
    TcpCacheEntry* before = c.tcp[2];
    const int32_t serial = c.counts[2];
    for (const char* name : {"bad/missing", "bad/damaged", "bad/empty"}) {
        EXPECT_EQ(GetCachedTcp(name, 100), -1) << name;
        c.SetAnimationLayer(2, name, 100);
        EXPECT_EQ(c.tcp[2], before) << name;
        EXPECT_EQ(c.counts[2], serial) << name;
        EXPECT_FALSE(IsTcpCached(name)) << name;
    }
    WFile::CloseDataFile("bad.dat");
    c.SetAnimationLayer(12, "char/c10000/99/01", 100);   // no such slot
    c.SetAnimationLayer(-1, "char/c10000/99/01", 100);
}

// The figures' pack scopes open their packs only when a load reads a file: outermost first,
// so the innermost pack is searched first as before, and each closes with its scope unless it
// was open already.
TEST_F(AnimationSetTest, LazyPackScopesOpenOnlyWhenAFileIsReadAndInTheirOrder) {
    for (const char* name : {"outer", "inner", "held"}) {
        mkgame::PackWriter pack;
        pack.Add("same.txt", std::vector<uint8_t>(name, name + std::strlen(name)));
        std::string error;
        ASSERT_TRUE(pack.Write(std::string(name) + ".dat", &error)) << error;
    }
    const auto read = [] {
        WFile f;
        return f.Open("same.txt") == 0 ? std::string(reinterpret_cast<const char*>(f.GetData()), size_t(f.GetSize()))
                                       : std::string();
    };
    ASSERT_EQ(WFile::OpenDataFile("held.dat"), 0);
    {
        LazyPackScope outer("outer.dat");
        {
            LazyPackScope inner("inner.dat");
            LazyPackScope held("held.dat");
            EXPECT_FALSE(WFile::IsDataFileOpen("outer.dat"));
            EXPECT_FALSE(WFile::IsDataFileOpen("inner.dat"));
            EXPECT_EQ(read(), "held");
            LazyPackScope::OpenWanted();
            EXPECT_EQ(read(), "inner");
            LazyPackScope::OpenWanted();   // nothing more to open
        }
        EXPECT_FALSE(WFile::IsDataFileOpen("inner.dat"));
        EXPECT_TRUE(WFile::IsDataFileOpen("held.dat"));
        EXPECT_EQ(read(), "outer");
    }
    EXPECT_FALSE(WFile::IsDataFileOpen("outer.dat"));
    EXPECT_EQ(read(), "held");
    // Outside every scope there is nothing to open.
    LazyPackScope::OpenWanted();
    EXPECT_FALSE(WFile::IsDataFileOpen("outer.dat"));
    WFile::CloseDataFile("held.dat");
}

TEST(TintPalette, EachChannelIsAFactorIn64ths) {
    struct Case { uint16_t in; int32_t colour; uint16_t out; };
    const Case cases[] = {
        {0xFFFF, 0x404040, 0xFFFF},   // 64: unchanged
        {0x8410, 0x808080, 0xFFFF},   // doubled to full
        {0xFFFF, 0x804040, 0xFFFF},   // red doubled, limited to 255
        {0xFFFF, 0x200000, 0x7800},   // red halved (0xF8 * 32 / 64 = 124), no green or blue
        {0xF800, 0x000040, 0x0000},   // no green or blue factor: only the red that is zeroed
        {0x07E0, 0x004000, 0x07E0},
        {0x001F, 0x000020, 0x000F},
    };
    for (const Case& k : cases) {
        uint16_t palette[256];
        for (uint16_t& p : palette) p = k.in;
        TintPalette565(palette, k.colour);
        EXPECT_EQ(palette[0], k.out) << std::hex << k.in << " " << k.colour;
        EXPECT_EQ(palette[255], k.out);
    }
}

TEST(AnimationFolders, StrikeFoldersFollowTheBodyClassAndWeaponFolder) {
    struct Case { int action, hitKind, cloth, weaponFolder, whole, layered; };
    const Case cases[] = {
        {6, 2, 20000, 1, 7, 6},    // body class 2 keeps both strike folders
        {6, 3, 20000, 1, 8, 6},
        {6, 2, 20000, 0, 7, 6},    // even bare-handed
        {6, 2, 10000, 1, 6, 6},    // classes 1 and 5-8 have none
        {6, 3, 50000, 1, 6, 6},
        {6, 2, 30000, 1, 7, 6},    // classes 3 and 4 have the first
        {6, 3, 40000, 1, 6, 6},
        {6, 2, 30000, 0, 6, 6},    // but not bare-handed
        {6, 2, 30000, 10, 6, 6},
        {6, 0, 30000, 1, 6, 6},
        {10, 0, 10000, 1, 9, 9},
        {5, 0, 10000, 1, 5, 1},
        {0, 0, 10000, 1, 1, 1},
        {11, 0, 10000, 1, 11, 11},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(WholeBodyFolder(k.action, k.hitKind, k.cloth, k.weaponFolder), k.whole)
            << k.action << " " << k.hitKind << " " << k.cloth << " " << k.weaponFolder;
        EXPECT_EQ(LayeredFolder(k.action, k.hitKind), k.layered) << k.action << " " << k.hitKind;
    }
}

// Set names are written without snprintf: they must come out as snprintf writes them, signs,
// padding, the widest numbers and the 127-character cut included.
TEST(AnimationNames, NumbersComeOutAsSnprintfWritesThem) {
    struct Case { const char* format; int a, b, c; };
    const std::string longText(140, 'x');
    const std::string nearLimit = std::string(120, 'y') + "%05d/%02d";
    const Case cases[] = {
        {"char/c%05d/%02d/%02d", 10000, 3, 1},
        {"char/c%05d/%02d/%02d", 7, 0, 14},
        {"char/99/%04d/%02d", 123456, 12345, 0},   // wider than the width
        {"char/99/%06d/%02d", -42, -7, 0},          // the sign counts in the width
        {"char/w%05d/%d", -2147483647 - 1, 2147483647, 0},
        {"%d%d", 0, -1, 0},
        {"music/char/p%04d/%02d/00/%d.ogg", 0, 0, -3},
        {nearLimit.c_str(), 123, 4, 0},            // cut in the middle of a number
        {longText.c_str(), 1, 2, 0},
        {"char/%x/%02d", 255, 1, 0},                // other conversions still go through snprintf
        {"100%%/%05d", 9, 0, 0},
        {"%0d|%3d", 5, 6, 0},
    };
    for (const Case& k : cases) {
        char expected[128];
        std::snprintf(expected, sizeof expected, k.format, k.a, k.b, k.c);
        EXPECT_EQ(FormatAnimationName(k.format, k.a, k.b, k.c), expected) << k.format;
    }
}

TEST(AnimationFolders, AlternativeAndRebasedSets) {
    EXPECT_EQ(AlternativeFolder(0), 97);
    EXPECT_EQ(AlternativeFolder(3), 98);
    EXPECT_EQ(AlternativeFolder(4), 98);
    EXPECT_EQ(AlternativeFolder(13), 98);
    EXPECT_EQ(AlternativeFolder(2), 97);
    EXPECT_EQ(RebaseLayeredSet(5, 2001), 2005);
    EXPECT_EQ(RebaseLayeredSet(1005, 1), 5);
}

TEST_F(AnimationSetTest, WholeBodyPlayersTakeBodyWeaponLightsAndMount) {
    struct Case {
        int cloth, action, weapon, mount, light;
        const char* slot0;
        const char* slot1;
        const char* slot2;
        int frames;
    };
    const Case cases[] = {
        // the bare folder 99 first while the weapon folder's name is unknown
        {10000, 1, 60, 0, 0, "char/c10000/99/01", "char/w10000/01/01", nullptr, 2},
        {10000, 2, 60, 0, 1, "char/c10000/99/02", "char/w10000/02/01", "char/w10000/02/00/01", 4},
        {10000, 6, 60, 0, 0, "char/c10000/99/06", "char/w10000/06/01", nullptr, 4},
        {10000, 3, 60, 0, 0, "char/c10000/99/03", nullptr, nullptr, 2},
        // hit kind 2 picks folder 7, which body class 1 draws as 6; weapon set 10001 has no pack
        {10000, 6, 61, 0, 0, "char/c10000/99/06", nullptr, nullptr, 4},
        // mounted: stand 1 becomes 12, the mount's sheets in slots 1 and 2
        {10000, 1, 60, 1, 0, "char/c10000/99/12", "char/r001/12/01", "char/r001/12/02", 2},
        {10000, 2, 60, 1, 0, "char/c10000/99/13", "char/r001/13/01", "char/r001/13/02", 2},
        {10010, 1, 0, 0, 0, "char/c10010/99/01", nullptr, nullptr, 2},
    };
    for (const Case& k : cases) {
        ReleaseTcpCache();
        CCharacter c(0);
    Dress(c, k.cloth, k.action, k.weapon);
        c.m_mountId = k.mount;
        c.weaponlight = k.light;
        c.m_hitKind = k.weapon == 61 ? 2 : 0;
        c.LoadAnimation();
        const std::string what = std::to_string(k.cloth) + "/" + std::to_string(k.action) + "/" + std::to_string(k.weapon);
        EXPECT_TRUE(Holds(c, 0, k.slot0)) << what;
        if (k.slot1) EXPECT_TRUE(Holds(c, 1, k.slot1)) << what;
        else EXPECT_FALSE(c.PartAnimation(1)) << what;
        if (k.slot2) EXPECT_TRUE(Holds(c, 2, k.slot2)) << what;
        else EXPECT_FALSE(c.PartAnimation(2)) << what;
        EXPECT_EQ(c.maxframe, k.frames) << what;
        EXPECT_EQ(c.maxdir, 8) << what;
        EXPECT_EQ(c.id, 7);
    }
    // A known weapon-folder name is taken before the bare folder.
    ASSERT_GE(GetCachedTcp("char/c10000/01/06", 100), 0);
    CCharacter known(0);
    Dress(known, 10000, 6, 61);
    known.LoadAnimation();
    EXPECT_TRUE(Holds(known, 0, "char/c10000/01/06"));
    // The weapon light's sound is the light before it.
    EXPECT_NE(std::find(m_sound.played.begin(), m_sound.played.end(), "music/char/w10000/02/00/00.ogg"), m_sound.played.end());
}

TEST_F(AnimationSetTest, MonstersFallBackAndABody99MonsterWithoutFramesIsFreed) {
    CCharacter known(0);
    Dress(known, 99, 2, 0);
    known.hair = 1001;
    known.m_partColours[1] = 0x202020;
    known.LoadAnimation();
    EXPECT_TRUE(Holds(known, 0, "char/99/1001/02"));
    EXPECT_EQ(known.maxframe, 2);
    // The tint of part colour 1 on the body's palette.
    uint16_t tinted[256];
    std::memcpy(tinted, known.PartAnimation(0)->m_palette, sizeof tinted);
    TintPalette565(tinted, 0x202020);
    EXPECT_EQ(0, std::memcmp(tinted, known.m_partPalettes[0], sizeof tinted));
    EXPECT_EQ(m_sound.played.at(0), "music/char/99/1001/02.ogg");

    CCharacter unknown(0);
    Dress(unknown, 99, 1, 0);
    unknown.hair = 4242;
    unknown.LoadAnimation();
    EXPECT_EQ(unknown.hair, 53);
    EXPECT_TRUE(Holds(unknown, 0, "char/99/0053/01"));
    EXPECT_EQ(unknown.id, 7);

    // An NPC monster without its action's frames stands instead.
    CCharacter npc(0);
    Dress(npc, 99, 5, 0);
    npc.hair = 4242;
    npc.cType = 128;
    WFile::OpenDataFile("char/99.dat");
    npc.SetAnimationLayer(0, "char/99/4242/07", 100);
    EXPECT_EQ(npc.action, 1);
    EXPECT_TRUE(Holds(npc, 0, "char/99/000000/01"));
    WFile::CloseDataFile("char/99.dat");

    // Without the pack nothing loads: the record is freed.
    fs::rename("char/99.dat", "char/99.off");
    ReleaseTcpCache();
    CCharacter gone(0);
    Dress(gone, 99, 1, 0);
    gone.hair = 1001;
    gone.LoadAnimation();
    fs::rename("char/99.off", "char/99.dat");
    EXPECT_EQ(gone.id, -1);
    EXPECT_FALSE(gone.PartAnimation(0));

    // A monster by body id keeps its record and marks the image fallback.
    CCharacter byBody(0);
    Dress(byBody, 1001, 13, 0);
    byBody.LoadAnimation();
    EXPECT_EQ(byBody.id, 7);
    EXPECT_EQ(byBody.m_imageFallback, 1);
    EXPECT_TRUE(Holds(byBody, 0, "char/99/1001/01"));
    CCharacter ambient(0);
    Dress(ambient, 100, 1, 0);
    ambient.hair = 2;
    ambient.LoadAnimation();
    EXPECT_TRUE(Holds(ambient, 0, "char/100/02"));
}

TEST_F(AnimationSetTest, AStealthedLocalPlayerMakesFiguresLoadedMeanwhileWalkAtHalfSpeed) {
    struct Case { bool heroStealthed, figureStealthed; int cloth, localAction, stepTime; };
    const Case cases[] = {
        {false, false, 10000, 1, 260}, {false, false, 10002, 1, 250}, {true, false, 10000, 1, 520},
        {true, false, 11002, 1, 500},  {false, true, 10000, 1, 520},  {true, false, 10000, 0, 123},
    };
    g_heroCharacter = new CCharacter(1);
    const int saved = g_localAction;
    for (const Case& k : cases) {
        g_heroCharacter->m_stealthMirror = k.heroStealthed;
        g_localAction = k.localAction;
        CCharacter c(0);
    Dress(c, k.cloth, 1, 60);
        c.m_stealthed = k.figureStealthed;
        c.m_stepTime = 123;
        c.LoadAnimation();
        EXPECT_EQ(c.m_stepTime, k.stepTime) << k.cloth << " " << k.heroStealthed << k.figureStealthed;
    }
    g_localAction = saved;
}

TEST_F(AnimationSetTest, MountAndHairTintsAndEffectsWithoutSets) {
    CCharacter c(0);
    Dress(c, 10000, 1, 60);
    c.m_mountId = 1;
    c.m_mountColour = 0x200000;
    c.m_partColours[1] = 0x004000;
    c.LoadAnimation();
    ASSERT_TRUE(c.PartAnimation(1));
    uint16_t expected[256];
    std::memcpy(expected, c.PartAnimation(1)->m_palette, sizeof expected);
    TintPalette565(expected, 0x200000);   // the mount's colour, not the part colour
    EXPECT_EQ(0, std::memcmp(expected, c.m_partPalettes[1], sizeof expected));

    // Hair styles 6 and 7 of a player are never tinted.
    CCharacter h(0);
    Dress(h, 10000, 1, 60);
    h.is_player = 1;
    h.hair = 1006;
    h.m_partColours[5] = 0x200000;
    h.SetAnimationLayer(5, "char/c10000/99/01", 100);
    EXPECT_EQ(0, std::memcmp(h.PartAnimation(5)->m_palette, h.m_partPalettes[5], 512));
    h.hair = 1005;
    h.SetAnimationLayer(5, "char/c10000/99/02", 100);
    EXPECT_NE(0, std::memcmp(h.PartAnimation(5)->m_palette, h.m_partPalettes[5], 512));

    CCharacter effect(0);
    Dress(effect, 10000, 1, 60);
    effect.iFlag = CCharacter::kFlyingEffect;
    effect.maxframe = 5;
    effect.LoadAnimation();
    EXPECT_EQ(effect.maxframe, 5);
    for (TcpCacheEntry* t : effect.tcp) EXPECT_EQ(t, nullptr);
}

class LayeredSetTest : public AnimationSetTest {
protected:
    void SetUp() override { Enter(true); }
};

TEST_F(LayeredSetTest, PlayersTakeTheirPartsFromTheLayeredPacksAndTheDefaults) {
    ASSERT_EQ(g_layeredCharacters, 1);
    CCharacter c(0);
    Dress(c, 10000, 1, 61);   // body set 1, weapon set 100 (class 1)
    c.hair = 1;
    c.m_faceId = 1;
    c.m_equipId = 7;
    c.m_equip2Id = 7;
    c.m_mPartId = 1;
    c.m_tPartId = 1;
    c.weaponlight = 1;
    c.m_partColours[3] = 1;
    c.LoadAnimation();
    EXPECT_EQ(c.m_bodySet, 1);
    EXPECT_EQ(c.m_weaponSet, 100);
    EXPECT_TRUE(Holds(c, 0, "char/b0001/99/01/01"));
    EXPECT_TRUE(Holds(c, 6, "char/b0001/99/01/02"));
    EXPECT_TRUE(Holds(c, 5, "char/h0001/99/01"));
    EXPECT_TRUE(Holds(c, 9, "char/f0001/99/01"));
    EXPECT_TRUE(Holds(c, 7, "char/e0007/99/01/02"));
    EXPECT_TRUE(Holds(c, 4, "char/e0007/99/01/01"));
    EXPECT_TRUE(Holds(c, 10, "char/m0001/99/01"));
    EXPECT_TRUE(Holds(c, 11, "char/t0001/99/01"));
    EXPECT_TRUE(Holds(c, 1, "char/p0100/01/01"));
    EXPECT_TRUE(Holds(c, 3, "char/p0100/01/00/02"));
    EXPECT_TRUE(Holds(c, 2, "char/p0100/01/00/1"));
    EXPECT_EQ(c.maxframe, 2);

    // Once a name is known the chain takes it first: the class folder 1 of the body.
    ReleaseTcpCache();
    WFile::OpenDataFile("char/b0001.dat");
    ASSERT_GE(GetCachedTcp("char/b0001/01/02/01", 100), 0);
    WFile::CloseDataFile("char/b0001.dat");
    CCharacter walker(0);
    Dress(walker, 10000, 2, 61);
    walker.LoadAnimation();
    EXPECT_TRUE(Holds(walker, 0, "char/b0001/01/02/01"));
    EXPECT_TRUE(Holds(walker, 6, "char/b0001/99/02/02"));

    // Mounted on an unknown mount: the default mount's sheets.
    CCharacter rider(0);
    Dress(rider, 10000, 1, 60);
    rider.m_mountId = 5;
    rider.m_mount2Id = 1;
    rider.LoadAnimation();
    EXPECT_TRUE(Holds(rider, 1, "char/nr001/12/01"));
    EXPECT_TRUE(Holds(rider, 2, "char/nr001/12/02"));
    EXPECT_TRUE(Holds(rider, 3, "char/nr001/12/03"));
    EXPECT_TRUE(Holds(rider, 8, "char/nr001/12/04"));
}

TEST_F(LayeredSetTest, DefaultPartsAndTheAlternativeFolders97And98) {
    // A body set without a pack falls back to the default body, first in the alternative folder.
    CCharacter c(0);
    Dress(c, 10003, 2, 60);   // body set 3, weapon class 0: alternative 97
    c.LoadAnimation();
    EXPECT_EQ(c.m_bodySet, 3);
    EXPECT_TRUE(Holds(c, 0, "char/b0001/97/02/01"));
    EXPECT_TRUE(Holds(c, 6, "char/b0001/97/02/02"));

    // Weapon class 3 takes the alternative folder 98, written as "98".
    WriteLoose("char/b0003/98/01/01.tcp", SmallTcp());
    CCharacter d(0);
    Dress(d, 10003, 1, 63);
    d.LoadAnimation();
    EXPECT_EQ(d.m_weaponSet, 300);
    EXPECT_TRUE(Holds(d, 0, "char/b0003/98/01/01"));
    EXPECT_FALSE(d.PartAnimation(6));   // no default in folder 98 or 3

    // LoadDefaultPart fills only empty slots.
    CCharacter e(0);
    Dress(e, 10000, 1, 60);
    e.LoadDefaultPart(7, 0, 0, 1);
    EXPECT_TRUE(Holds(e, 7, "char/e0001/97/01"));
    e.LoadDefaultPart(7, 0, 0, 2);
    EXPECT_TRUE(Holds(e, 7, "char/e0001/97/01"));
    e.LoadDefaultPart(8, 0, 0, 1);
    EXPECT_TRUE(Holds(e, 8, "char/e0001/97/01/02"));
    e.LoadDefaultPart(3, 0, 0, 1);   // no default for slot 3
    EXPECT_FALSE(e.PartAnimation(3));
}

}  // namespace
