// The generated game folder: every file is there and readable by the client's own readers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/shell/language_text.h"
#include "client/ui/animation.h"
#include "client/ui/button.h"
#include "client/ui/dir_animation.h"
#include "client/ui/edit_box.h"
#include "client/ui/image_file.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/picture.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/profile.h"
#include "tests/support/temp_dir.h"
#include "tools/mkgame/game_art.h"
#include "tools/mkgame/game_folder.h"
#include "tools/mkgame/language_text.h"
#include "tools/mkgame/map_pack.h"

namespace {

// Runs the test body inside the game folder, as the client runs, and comes back after.
class InFolder {
public:
    explicit InFolder(const std::string& dir) : m_old(std::filesystem::current_path()) { std::filesystem::current_path(dir); }
    ~InFolder() {
        WFile::CloseAllDataFiles();
        std::filesystem::current_path(m_old);
    }

private:
    std::filesystem::path m_old;
};

// Makes a game folder without the sample files in `dir`.
::testing::AssertionResult MakeFolderWithoutSamples(const std::string& dir) {
    mkgame::GameFolderOptions options;
    options.samples = false;
    std::string error;
    if (mkgame::MakeGameFolder(dir, options, &error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error;
}

// Ends with `tail` in any letter case (the game asks for "pet_hp.TGA" as well as "mp.tga").
bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != std::tolower(static_cast<unsigned char>(tail[i])))
            return false;
    return true;
}

}  // namespace

TEST(MkGame, FolderHoldsSettingsTextsAndServerList) {
    test_support::TempDir dir;
    mkgame::GameFolderOptions options;
    options.port = 9123;
    std::string error;
    ASSERT_TRUE(mkgame::MakeGameFolder(dir.Path(), options, &error)) << error;
    InFolder in(dir.Path());

    char value[64];
    GetPrivateProfileStringA("LOGIN", "Host", "", value, sizeof value, "./kv.ini");
    EXPECT_STREQ(value, "127.0.0.1");
    EXPECT_EQ(GetPrivateProfileIntA("LOGIN", "Port", 0, "./kv.ini"), 9123);
    EXPECT_EQ(GetPrivateProfileIntA("LOGIN", "NoUpdate", 0, "./kv.ini"), 1);
    // One [LOGIN] section: a key a player adds at the file's end is one the client reads.
    const std::string kv = dir.Read("kv.ini");
    EXPECT_EQ(kv.find("[LOGIN]"), kv.rfind("[LOGIN]")) << kv;
    GetPrivateProfileStringA("VERVION", "CurDatVersion", "", value, sizeof value, "./patchlog.ini");
    EXPECT_STREQ(value, "1.0.0.1");
    GetPrivateProfileStringA("URLLINK", "ServerLoadAddr", "", value, sizeof value, "./play.ini");
    EXPECT_EQ(std::string(value).rfind("http://127.0.0.1:", 0), 0u) << value;

    // The shell's own loader reads the table; formats fit what their callers pass.
    LoadLanguageText("LanguageData.dat");
    EXPECT_EQ(g_languageTextCount, int(mkgame::LanguageLines().size()));
    EXPECT_STREQ(LanguageLine(0), "Connected to the server.");
    // A line to send with no connection (a lost one among them) says what happened.
    EXPECT_STREQ(LanguageLine(2), "The connection to the server is lost.");
    EXPECT_STREQ(LanguageLine(379), "Tovarin");
    EXPECT_EQ(std::strlen(LanguageLine(405)), 4u);
    char out[128];
    FormatLanguageLine(out, sizeof out, 9, "fallback", 300);
    EXPECT_STREQ(out, "300 records were skipped.");
    FormatLanguageLine(out, sizeof out, 388, "fallback", "1.0.0.1");
    EXPECT_STREQ(out, "Tovarin 1.0.0.1");
    FormatLanguageLine(out, sizeof out, 794, "fallback", 1, 2, 3, 4);
    EXPECT_STREQ(out, "x 1 y 2 w 3 h 4");
    // Ctrl+C over a chat sender's name says which number was copied.
    FormatLanguageLine(out, sizeof out, 247, "fallback", 4711);
    EXPECT_STREQ(out, "Copied 4711");
    FreeLanguageText();

    // Server list: groups with a probe line, servers on the host with four ports, [END].
    const std::string list = dir.Read("server.lst");
    EXPECT_NE(list.find("[Local]\r\n127.0.0.1 1\r\nTovarin-1 127.0.0.1 101 9123 9124 9125 9126\r\n"), std::string::npos);
    EXPECT_NE(list.find("\r\n[END]\r\n"), std::string::npos);
}

// Test programs keep one copy of the folder's content between runs (TOVARIN_MKGAME_CACHE): a
// folder made from that copy holds the files of a folder made from scratch (the packs differ only
// in their stored times), with its own server port.
TEST(MkGame, AFolderFromTheCacheIsTheFolderMadeAfresh) {
    const char* saved = std::getenv("TOVARIN_MKGAME_CACHE");
    const std::string keep = saved ? saved : "";
    test_support::TempDir cache, first, cached, fresh;
    mkgame::GameFolderOptions options;
    options.samples = false;
    std::string error;
    ::setenv("TOVARIN_MKGAME_CACHE", cache.Path().c_str(), 1);
    options.port = 9001;
    ASSERT_TRUE(mkgame::MakeGameFolder(first.Path(), options, &error)) << error;
    options.port = 9002;
    ASSERT_TRUE(mkgame::MakeGameFolder(cached.Path(), options, &error)) << error;
    ::unsetenv("TOVARIN_MKGAME_CACHE");
    ASSERT_TRUE(mkgame::MakeGameFolder(fresh.Path(), options, &error)) << error;
    if (saved) ::setenv("TOVARIN_MKGAME_CACHE", keep.c_str(), 1);

    namespace fs = std::filesystem;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fresh.Path())) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), fresh.Path()).string();
        ASSERT_TRUE(fs::exists(cached.Path() + "/" + name)) << name;
        EXPECT_EQ(fs::file_size(cached.Path() + "/" + name), fs::file_size(entry.path())) << name;
        ++files;
    }
    int cachedFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(cached.Path())) cachedFiles += entry.is_regular_file();
    EXPECT_EQ(cachedFiles, files);
    EXPECT_NE(cached.Read("server.lst").find(" 9002 9003 9004 9005\r\n"), std::string::npos);
    EXPECT_EQ(cached.Read("server.lst").find(" 9001 9002 9003 9004\r\n"), std::string::npos);
    EXPECT_NE(first.Read("server.lst").find(" 9001 9002 9003 9004\r\n"), std::string::npos);
}

// With TOVARIN_MKGAME_CACHE_KEY the copy is named after the files that make the content: a
// changed file gives a new copy, a missing one leaves the cache unused.
TEST(MkGame, TheCachedCopyFollowsTheFilesThatMakeIt) {
    const char* savedCache = std::getenv("TOVARIN_MKGAME_CACHE");
    const char* savedKey = std::getenv("TOVARIN_MKGAME_CACHE_KEY");
    const std::string keepCache = savedCache ? savedCache : "", keepKey = savedKey ? savedKey : "";
    test_support::TempDir cache, keys, a, b, c, d;
    const std::string maker = keys.Path() + "/maker.a", other = keys.Path() + "/other.a";
    std::ofstream(maker) << "one";
    std::ofstream(other) << "two";
    namespace fs = std::filesystem;
    const auto copies = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(cache.Path())) n += entry.is_directory();
        return n;
    };
    mkgame::GameFolderOptions options;
    options.samples = false;
    std::string error;
    ::setenv("TOVARIN_MKGAME_CACHE", cache.Path().c_str(), 1);
    ::setenv("TOVARIN_MKGAME_CACHE_KEY", (maker + ":" + other).c_str(), 1);
    ASSERT_TRUE(mkgame::MakeGameFolder(a.Path(), options, &error)) << error;
    ASSERT_TRUE(mkgame::MakeGameFolder(b.Path(), options, &error)) << error;
    const int afterTwo = copies();
    std::ofstream(other, std::ios::app) << "three";
    ASSERT_TRUE(mkgame::MakeGameFolder(c.Path(), options, &error)) << error;
    const int afterChange = copies();
    ::setenv("TOVARIN_MKGAME_CACHE_KEY", (maker + ":" + keys.Path() + "/gone.a").c_str(), 1);
    ASSERT_TRUE(mkgame::MakeGameFolder(d.Path(), options, &error)) << error;
    const int afterMissing = copies();
    if (savedCache) ::setenv("TOVARIN_MKGAME_CACHE", keepCache.c_str(), 1); else ::unsetenv("TOVARIN_MKGAME_CACHE");
    if (savedKey) ::setenv("TOVARIN_MKGAME_CACHE_KEY", keepKey.c_str(), 1); else ::unsetenv("TOVARIN_MKGAME_CACHE_KEY");
    EXPECT_EQ(afterTwo, 1);
    EXPECT_EQ(afterChange, 2);
    EXPECT_EQ(afterMissing, 2);
    EXPECT_TRUE(fs::exists(d.Path() + "/kv.ini"));
    EXPECT_EQ(fs::file_size(c.Path() + "/kv.ini"), fs::file_size(d.Path() + "/kv.ini"));
}

TEST(MkGame, EveryPackedPictureLoads) {
    test_support::TempDir dir;
    ASSERT_TRUE(MakeFolderWithoutSamples(dir.Path()));
    InFolder in(dir.Path());

    // The client's data check: an absolute path inside the folder, a backslashed pack name.
    ASSERT_EQ(WFile::OpenDataFile("menu\\quit.dat"), 0);
    {
        WFile f;
        EXPECT_EQ(f.Open((dir.Path() + "/menu/quit/back.tcb").c_str()), 0);
    }
    int pictures = 0;
    for (const auto& [pack, writer] : mkgame::BuildPacks()) {
        ASSERT_EQ(WFile::OpenDataFile(pack.c_str()), 0) << pack;
        for (const auto& [name, bytes] : writer.Files()) {
            SCOPED_TRACE(pack + ": " + name);
            if (EndsWith(name, ".tcb")) {
                CPicture p;
                EXPECT_EQ(p.LoadTcb(name.c_str(), 0, 0), 0);
                EXPECT_TRUE(p.m_sprite.IsValid());
            } else if (EndsWith(name, ".tca")) {
                CAnimation a;
                EXPECT_EQ(a.LoadTca(name.c_str(), 0, 0), 0);
                EXPECT_NE(a.m_frames, nullptr);
            } else if (EndsWith(name, ".tcp")) {
                CDirAnimation d;
                EXPECT_EQ(d.LoadTcp(name.c_str(), 0, 0), 0);
                EXPECT_NE(d.m_frames, nullptr);
            } else if (EndsWith(name, ".tga")) {
                WFile f;
                ASSERT_EQ(f.Open(name.c_str()), 0);
                WAlphaBitmap bmp;
                EXPECT_TRUE(bmp.LoadTGA(f.GetData(), size_t(f.GetSize())));
                ASSERT_GT(bytes.size(), 18u);
                EXPECT_EQ(bmp.GetW(), bytes[12] | bytes[13] << 8);   // the header's width
                EXPECT_GT(bmp.GetW(), 0);
            } else {
                continue;
            }
            ++pictures;
        }
        WFile::CloseDataFile(pack.c_str());
    }
    EXPECT_GT(pictures, 300);

    // The outgoing word list is inverted text of at least 1,000 bytes.
    ASSERT_EQ(WFile::OpenDataFile("menu/share.dat"), 0);
    WFile words;
    ASSERT_EQ(words.Open("menu/share/newmap.txt"), 0);
    ASSERT_GE(words.GetSize(), 1000);
    EXPECT_EQ(uint8_t(~words.GetData()[0]), 'b');
}

TEST(MkGame, SamplesCoverEveryForm) {
    const auto samples = mkgame::BuildSamples();
    std::string magics;
    for (const auto& [name, bytes] : samples) magics += std::string(bytes.begin(), bytes.begin() + 4) + "|";
    for (const char* m : {"TCB ", "TCB+", "TCA ", "TCA+", "TCP ", "TCP+", "TCP#"})
        EXPECT_NE(magics.find(m), std::string::npos) << m;
    CDirAnimation d;
    const auto& five = samples.at("dir5.tcp");
    ASSERT_EQ(d.LoadTcpBytes(five.data(), five.size()), 0);
    EXPECT_EQ(d.m_directions, 8);
    const auto& two = samples.at("dir2.tcp");
    ASSERT_EQ(d.LoadTcpBytes(two.data(), two.size()), 0);
    EXPECT_EQ(d.m_directions, 8);
    // The directional samples carry the two engine-drawn forms beside plain pixels.
    TcpFile t;
    ASSERT_EQ(ReadTcpFile(five.data(), five.size(), &t), 0);
    std::vector<TcpFrameBuffer> frames;
    ASSERT_TRUE(BuildTcpFrames(five.data(), t, &frames));
    bool seen[4] = {};
    for (const TcpFrameBuffer& f : frames) {
        SpriteFrameHeader h;
        std::vector<SpriteFramePixel> px;
        ASSERT_TRUE(DecodeSpriteFrame(f.data.get(), f.size, &h, &px));
        for (const SpriteFramePixel& p : px) seen[p.kind] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

// A button strip's hover frame adds a state letter in its lower right corner only where the
// caption leaves a blank pixel round it; a button without a caption of its own (the client
// writes one over it) gets none.
TEST(MkGame, ButtonStateLettersKeepClearOfTheirCaptions) {
    test_support::TempDir dir;
    ASSERT_TRUE(MakeFolderWithoutSamples(dir.Path()));
    InFolder in(dir.Path());
    const struct {
        const char* pack;
        const char* strip;
        bool letter;
    } cases[] = {
        {"menu/selperson.dat", "menu/selperson/enter.tca", true},
        {"menu/login.dat", "menu/login/return.tca", false},          // RETURN reaches the corner
        {"menu/petcompound.dat", "menu/petcompound/cancel.tca", false},
        {"menu/share.dat", "menu/share/new_button.tca", false},      // the client's caption
        {"menu/selperson.dat", "menu/selperson/new_button.tca", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strip);
        ASSERT_EQ(WFile::OpenDataFile(c.pack), 0);
        CAnimation strip;
        ASSERT_EQ(strip.LoadTca(c.strip, 0, 0), 0);
        ASSERT_EQ(strip.m_frameCount, 4);
        const int w = strip.m_frames[0].GetW(), h = strip.m_frames[0].GetH();
        // The ink of a frame inside its two-pixel outline: what differs from the fill, read in
        // the lower left corner.
        auto ink = [&](int k) {
            WCanvas canvas(w, h);
            canvas.SetPos(0, 0).Draw(strip.m_frames[k], kDrawOpaque);
            std::vector<bool> out(size_t(w * h));
            const WPixel fill = canvas.GetPixel(2, h - 3);
            for (int y = 2; y < h - 2; ++y)
                for (int x = 2; x < w - 2; ++x) out[size_t(y * w + x)] = canvas.GetPixel(x, y) != fill;
            return out;
        };
        const std::vector<bool> normal = ink(0), hover = ink(1);
        // The letter's cell and a pixel round it.
        int added = 0, caption = 0;
        for (int y = h - 11; y < h - 2; ++y)
            for (int x = w - 9; x < w - 2; ++x) {
                const size_t at = size_t(y * w + x);
                added += hover[at] && !normal[at];
                caption += normal[at];
            }
        EXPECT_EQ(added > 0, c.letter);
        if (added) {
            EXPECT_EQ(caption, 0);
        }
        WFile::CloseDataFile(c.pack);
    }
}

// "How many?" as the client builds it from the folder: right of the Min button the back
// picture's dark field holds the count, framed up to two pixels past the field and clear of
// Max, and the widest count the field shows (eight digits) is drawn on the dark, inside the rim.
TEST(MkGame, TheCountWindowFramesItsFieldClearOfMinAndMax) {
    test_support::TempDir dir;
    ASSERT_TRUE(MakeFolderWithoutSamples(dir.Path()));
    InFolder in(dir.Path());
    CInputCountWnd window(nullptr, 0, 0, 0, 0);
    window.m_x = window.m_y = 0;
    const CEditBox& field = *window.m_edit;
    const CImageButton &min = *window.m_minButton, &max = *window.m_maxButton;
    const int minEnd = min.m_x + min.m_width, fieldEnd = field.m_x + field.m_width;
    ASSERT_NE(window.m_back, nullptr);
    WCanvas back(window.m_width, window.m_height);
    back.SetPos(0, 0).Draw(window.m_back->m_sprite, kDrawOpaque);
    const WPixel fill = back.GetPixel(window.m_width / 2, 8);
    const auto dark = [](WPixel p) { return (p >> 11) < 8 && (p >> 5 & 63) < 16; };
    // The dark field on the rows the count takes, from Min to the field's end; the rim then,
    // and the window's fill before Max.
    int rimRight = -1;
    for (int y = field.m_y; y < field.m_y + field.m_height; ++y) {
        for (int x = minEnd; x < fieldEnd; ++x) EXPECT_TRUE(dark(back.GetPixel(x, y))) << x << ", " << y;
        int x = fieldEnd;
        while (x < max.m_x && dark(back.GetPixel(x, y))) ++x;
        EXPECT_NE(back.GetPixel(x, y), fill) << "no rim at " << x << ", " << y;
        EXPECT_LE(x, fieldEnd + 2);
        rimRight = x;
        EXPECT_EQ(back.GetPixel(max.m_x - 1, y), fill) << y;
    }
    int top = field.m_y, bottom = field.m_y + field.m_height - 1;
    while (top > 0 && dark(back.GetPixel(field.m_x + 4, top - 1))) --top;
    while (bottom < window.m_height - 1 && dark(back.GetPixel(field.m_x + 4, bottom + 1))) ++bottom;
    // The count as the window draws it: its white ink on the dark field.
    window.SetMax(99999999);
    window.SetValue(88888888);
    WCanvas drawn(window.m_width, window.m_height);
    window.Draw(drawn);
    int inkLeft = window.m_width, inkRight = -1, inkTop = window.m_height, inkBottom = -1;
    for (int y = field.m_y - 4; y < field.m_y + field.m_height + 4; ++y)
        for (int x = minEnd; x < max.m_x; ++x) {
            const WPixel p = drawn.GetPixel(x, y);
            if ((p >> 11) < 24 || (p >> 5 & 63) < 48 || (p & 31) < 24) continue;  // not white
            inkLeft = std::min(inkLeft, x);
            inkRight = std::max(inkRight, x);
            inkTop = std::min(inkTop, y);
            inkBottom = std::max(inkBottom, y);
        }
    ASSERT_GE(inkRight, 0);
    EXPECT_GE(inkLeft, minEnd);
    EXPECT_LT(inkRight, rimRight);
    EXPECT_GE(inkTop, top);
    EXPECT_LE(inkBottom, bottom);
}

// Each cursor animation carries its mode's number in its arrow: a picture of any of its frames
// drawn at a point reads back as the mode there; no mode draws anything beside the arrow, whose
// rows widen by one pixel every second row from the point down, but the frame bar of an
// animation (two rows under the arrow, 7 pixels longer each frame).
TEST(MkGame, CursorsCarryTheirModeInTheArrowAlone) {
    test_support::TempDir dir;
    ASSERT_TRUE(MakeFolderWithoutSamples(dir.Path()));
    InFolder in(dir.Path());
    ASSERT_EQ(WFile::OpenDataFile("cursor.dat"), 0);
    constexpr int kX = 10, kY = 10;
    for (int mode = 0; mode < 80; ++mode) {
        char path[32];
        std::snprintf(path, sizeof path, "cursor/%02d.tca", mode);
        CAnimation a;
        ASSERT_EQ(a.LoadTca(path, 0, 0), 0) << path;
        for (int k = 0; k < a.m_frameCount; ++k) {
            SCOPED_TRACE(std::string(path) + " frame " + std::to_string(k));
            WCanvas canvas(60, 50);
            canvas.SetPos(kX, kY).Draw(a.m_frames[k], kDrawOpaque);
            auto rgb = [&](int x, int y) {
                const WPixel p = canvas.GetPixel(x, y);
                return uint32_t(p >> 11 << 3) << 16 | uint32_t((p >> 5 & 63) << 2) << 8 | uint32_t((p & 31) << 3);
            };
            EXPECT_EQ(mkgame::CursorModeInShot(rgb, kX, kY), mode);
            EXPECT_EQ(mkgame::CursorFrameInShot(rgb, kX, kY), k);
            // Nothing but the arrow follows the pointer, in any frame.
            int beside = 0;
            for (int y = 0; y < canvas.GetH(); ++y)
                for (int x = 0; x < canvas.GetW(); ++x) {
                    const int dx = x - kX, dy = y - kY;
                    const bool arrow = dy >= 0 && dy < 14 && dx >= 0 && dx <= dy / 2 + 1;
                    beside += !arrow && canvas.GetCover(x, y) != 0;
                }
            EXPECT_EQ(beside, 0);
        }
    }
    WFile::CloseDataFile("cursor.dat");
}

// The world map labels a hovered cell with its map's name and, beside it, its area's: the demo
// map's areas are named apart from the map, which the demo server calls "Meadow" (an area of the
// same name read as the map's label drawn twice).
TEST(MkGame, TheDemoMapsAreasAreNamedApartFromTheMap) {
    const std::string names = mkgame::DemoMap().areaNames;
    EXPECT_EQ(names.find("=Meadow\r\n"), std::string::npos) << names;
}

// The world map's coordinate entry: its back at (15, 496) holds the Go button at (67, 545) whole.
TEST(MkGame, TheCoordinateEntrysBackHoldsItsGoButton) {
    test_support::TempDir dir;
    ASSERT_TRUE(MakeFolderWithoutSamples(dir.Path()));
    InFolder in(dir.Path());
    ASSERT_EQ(WFile::OpenDataFile("menu/worldmap.dat"), 0);
    ASSERT_EQ(WFile::OpenDataFile("menu/share.dat"), 0);
    CPicture back;
    CAnimation go;
    ASSERT_EQ(back.LoadTcb("menu/worldmap/xyback.tcb", 0, 0), 0);
    ASSERT_EQ(go.LoadTca("menu/share/new_button.tca", 0, 0), 0);
    EXPECT_LE(67 + go.m_width, 15 + back.m_width);
    EXPECT_LE(545 + go.m_height, 496 + back.m_height);
    WFile::CloseDataFile("menu/share.dat");
    WFile::CloseDataFile("menu/worldmap.dat");
}

// The demo's player folder: it starts through the launcher, whose patch server (the folder's
// web/) offers the next version with its program and that program's SHA-256. Written again for
// new ports (--keep-settings), it keeps the version its patches installed and the player's
// settings, and points the launcher at the new web port.
TEST(MkGame, APlayersFolderNamesItsPatchServerAndKeepsItsInstalledVersion) {
    test_support::TempDir dir;
    dir.Write("program", "abc");
    mkgame::GameFolderOptions options;
    options.samples = false;
    options.port = 9100;
    options.webPort = 9001;
    options.patchProgram = dir.Path() + "/program";
    const std::string game = dir.Path() + "/game";
    std::string error;
    ASSERT_TRUE(mkgame::MakeGameFolder(game, options, &error)) << error;
    auto value = [&](const char* file, const char* section, const char* key) {
        char text[128];
        GetPrivateProfileStringA(section, key, "", text, sizeof text, (game + "/" + file).c_str());
        return std::string(text);
    };
    EXPECT_EQ(value("kv.ini", "LOGIN", "NoUpdate"), "0");
    EXPECT_EQ(value("patch.ini", "Net", "patch"), "http://127.0.0.1:9001/patch/");
    EXPECT_EQ(value("patch.ini", "Net", "DatVersion"), "1.0.0.1");
    EXPECT_EQ(dir.Read("game/web/patch/1/1.0.0.1.html"),
              "[1.0.0.2]\r\nHTTP http://127.0.0.1:9001/patch/1.0.0.2.exe "
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\r\n");
    EXPECT_EQ(dir.Read("game/web/patch/1.0.0.2.exe"), "abc");
    EXPECT_EQ(dir.Read("game/web/patch/1/1.0.0.2.html"), "END\r\n");
    EXPECT_EQ(dir.Read("game/web/server.lst"), dir.Read("game/server.lst"));
    EXPECT_NE(dir.Read("game/web/Announce.html").find("<a href="), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(game + "/patch.txt"));

    // The patch ran; the player changed a setting; the server moved.
    WritePrivateProfileStringA("Net", "DatVersion", "1.0.0.2", (game + "/patch.ini").c_str());
    WritePrivateProfileStringA("VERVION", "CurDatVersion", "1.0.0.2", (game + "/patchlog.ini").c_str());
    WritePrivateProfileStringA("LOGIN", "WriteLog", "1", (game + "/kv.ini").c_str());
    WritePrivateProfileStringA("LOGIN", "NoUpdate", "1", (game + "/kv.ini").c_str());
    options.keepSettings = true;
    options.port = 9200;
    options.webPort = 9002;
    ASSERT_TRUE(mkgame::MakeGameFolder(game, options, &error)) << error;
    EXPECT_EQ(value("patch.ini", "Net", "DatVersion"), "1.0.0.2");
    EXPECT_EQ(value("patchlog.ini", "VERVION", "CurDatVersion"), "1.0.0.2");
    EXPECT_EQ(value("patch.ini", "Net", "patch"), "http://127.0.0.1:9002/patch/");
    const std::string patchIni = dir.Read("game/patch.ini");
    EXPECT_EQ(patchIni.find("patch="), patchIni.rfind("patch=")) << patchIni;
    EXPECT_EQ(value("kv.ini", "LOGIN", "WriteLog"), "1");
    EXPECT_EQ(value("kv.ini", "LOGIN", "NoUpdate"), "0");
    EXPECT_EQ(value("kv.ini", "LOGIN", "Port"), "9200");
    EXPECT_NE(dir.Read("game/web/patch/1/1.0.0.1.html").find(":9002/patch/1.0.0.2.exe"), std::string::npos);
}

// A tooltip that names a hot key names one that does what its button does: the letter keys of
// the game screen open the same windows as these HUD buttons (the mall, which the shop button
// opens, has no key of its own).
TEST(MkGame, TooltipsNameTheKeysThatDoWhatTheirButtonsDo) {
    struct Tooltip { int line; const char* keys; };
    static const Tooltip kButtons[] = {
        {214, "W"},   // attributes: the person window's status page
        {224, ""},    // shop: the item mall
        {225, "H"},   // help
        {228, "C"},   // hide the menu column
        {229, "C"},   // show it
        {236, "MD"},  // the world map (the second half of its tooltip)
    };
    const std::vector<std::string> lines = mkgame::LanguageLines();
    for (const Tooltip& t : kButtons) {
        ASSERT_LT(size_t(t.line), lines.size());
        const std::string& text = lines[size_t(t.line)];
        const size_t open = text.rfind('(');
        if (!t.keys[0]) {
            EXPECT_EQ(open, std::string::npos) << t.line << ": " << text;
            continue;
        }
        ASSERT_NE(open, std::string::npos) << t.line << ": " << text;
        ASSERT_EQ(text.size(), open + 3) << t.line << ": " << text;
        EXPECT_NE(std::strchr(t.keys, text[open + 1]), nullptr) << t.line << ": " << text;
    }
    // No other line names a key in the tooltips' form "(K)".
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& text = lines[n];
        const size_t at = text.find('(');
        if (at == std::string::npos || at + 2 >= text.size() || text[at + 2] != ')' || !std::isupper(uint8_t(text[at + 1])))
            continue;
        bool listed = false;
        for (const Tooltip& t : kButtons) listed = listed || size_t(t.line) == n;
        EXPECT_TRUE(listed) << n << ": " << text;
    }
}

// The menus on a player (its portrait, a party member's bar) and the one on a player link in the
// chat offer the same commands: an entry that sends the same line reads the same in both.
TEST(MkGame, PlayerMenusNameTheSameCommandAlike) {
    struct Pair { int playerMenu, chatLinkMenu; const char* sends; };
    static const Pair kPairs[] = {
        {162, 841, "friend +"}, {179, 298, "black +"}, {186, 296, "team +"}, {190, 299, "org invite"}};
    const std::vector<std::string> lines = mkgame::LanguageLines();
    for (const Pair& p : kPairs) {
        ASSERT_LT(size_t(std::max(p.playerMenu, p.chatLinkMenu)), lines.size());
        EXPECT_EQ(lines[size_t(p.playerMenu)], lines[size_t(p.chatLinkMenu)]) << p.sends;
    }
}

// The life-skill choice window is titled by one line per mode (weapons 336, armour 119,
// jewellery 337, medicines 123); two of them are also crafting group names. Each mode names its
// own craft: no two titles begin alike, as "Jeweller" and "Jewelling" did.
TEST(MkGame, EachLifeSkillChoiceModeIsTitledByItsOwnCraft) {
    static const int kTitles[] = {336, 119, 337, 123};
    const std::vector<std::string> lines = mkgame::LanguageLines();
    std::vector<std::string> stems;
    for (int line : kTitles) {
        ASSERT_LT(size_t(line), lines.size());
        std::string stem = lines[size_t(line)].substr(0, 5);
        ASSERT_EQ(stem.size(), 5u) << line;
        for (char& c : stem) c = char(std::tolower(uint8_t(c)));
        EXPECT_EQ(std::count(stems.begin(), stems.end(), stem), 0) << line << ": " << lines[size_t(line)];
        stems.push_back(stem);
    }
}
