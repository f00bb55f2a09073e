// The player's road in the real program: the fixture that makes a game folder, starts the client
// with an input script against a server, and reads what it shows and what the server saw.
#pragma once

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/bitmap.h"
#include "platform/engine/font.h"
#include "platform/engine/gdi_font.h"
#include "platform/win32/process.h"
#include "platform/win32/profile.h"
#include "tests/client/shell_main/shell_test_support.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_server.h"
#include "tools/mkgame/game_folder.h"
#include "tools/mkgame/road_in.h"
#include "tools/imgcodec/indexed_image.h"
#include "tests/support/place_program.h"

// How long a road's test server lives: as long as the test itself may run, so that a road that
// a busy machine runs slowly keeps its server (the server ends with the test in any case).
inline const char* const kServerSeconds = "300";

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scenario of the test server, from tools/testserver/scenarios.
inline std::string Scenario(const std::string& file) {
    return ReadText(TOVARIN_TEST_SOURCE_DIR "/../../../tools/testserver/scenarios/" + file);
}

// A browser stand-in first on the PATH while it lives: it appends each address it is given to
// `opened` (emptied first).
class BrowserRecorder {
public:
    BrowserRecorder() : opened(std::filesystem::absolute("opened.txt").string()) {
        std::filesystem::remove(opened);
        const std::string bin = std::filesystem::absolute("browser").string();
        std::filesystem::create_directories(bin);
        std::ofstream(bin + "/xdg-open") << "#!/bin/sh\necho \"$1\" >> " << opened << "\n";
        std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_savedPath = path ? path : "";
        ::setenv("PATH", (bin + ":" + m_savedPath).c_str(), 1);
    }
    ~BrowserRecorder() { ::setenv("PATH", m_savedPath.c_str(), 1); }
    BrowserRecorder(const BrowserRecorder&) = delete;
    BrowserRecorder& operator=(const BrowserRecorder&) = delete;

    const std::string opened;

private:
    std::string m_savedPath;
};

inline std::string HexBytes(const unsigned char* p, size_t n, const char* digits) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

// What the server must see for a typed password: the first AES-256 block of the password
// (zero-filled) under the login key whose 4-byte groups are reversed, as 32 hex digits.
inline std::string PasswordDigits(const std::string& keyHex, const std::string& password) {
    unsigned char login[32], key[32], block[16] = {}, out[32] = {};
    for (int i = 0; i < 32; ++i) login[i] = static_cast<unsigned char>(std::stoi(keyHex.substr(size_t(2 * i), 2), nullptr, 16));
    for (int g = 0; g < 8; ++g)
        for (int j = 0; j < 4; ++j) key[4 * g + j] = login[4 * g + 3 - j];
    std::memcpy(block, password.data(), password.size());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key, nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, out, &n, block, 16);
    EVP_CIPHER_CTX_free(ctx);
    return HexBytes(out, 16, "0123456789ABCDEF");
}

class PlayerRoad : public ::testing::Test {
protected:
    void SetUp() override {
        m_runtimeEnv = std::make_unique<test_support::ScopedEnv>("XDG_RUNTIME_DIR", m_runtime.Path());
        m_scenario = Scenario("demo.txt");
        const size_t at = m_scenario.find("\ndemo ");
        ASSERT_NE(at, std::string::npos);
        m_keyHex = m_scenario.substr(at + 6, 64);
    }
    void TearDown() override { m_runtimeEnv.reset(); }

    // The demo scenario with all six character slots of the select page taken.
    std::string SixCharactersScenario() const {
        std::string scenario = m_scenario;
        scenario.insert(scenario.find('\n', m_scenario.find("\ndemo ") + 1), " full");
        return scenario;
    }

    // The scripts of the road in (tools/mkgame/road_in.h); `serverLog` is where the demo server
    // writes its log (the scripts wait on its lines).
    static std::string LogIn() { return mkgame::LogInScript(); }
    static std::string LogInFirstTime(const std::string& serverLog, const std::string& onLoginPage = {}) {
        return mkgame::LogInFirstTimeScript(serverLog, onLoginPage);
    }
    static std::string EnterTheGame(const std::string& serverLog) { return mkgame::EnterTheGameScript(serverLog); }

    // Script steps that mark a character of the select page for deletion: click its slot at
    // `at` ("X Y"), ask to delete it, type its name, answer DELETE and wait until the demo server
    // has marked it.
    static std::string MarkForDeletion(const std::string& serverLog, const std::string& at, const std::string& name) {
        return "p10 click left " + at + "\n"
               "p10 click left 117 355\n"
               "p10 text " + name + "\n"
               "p5 key ENTER\n"
               "p10 click left 260 407\n"
               "+0 until " + serverLog + " demo: marked " + name + " for deletion\n"
               "p30 move 400 560\n";
    }

    // A script step that waits until the demo server has answered the client's `line` with the
    // scenario's reply group `group` (counted from 1), as its log says.
    static std::string UntilAnswered(const std::string& serverLog, const std::string& line, int group) {
        return "+0 until " + serverLog + " demo: answered " + line + " (group " + std::to_string(group) + ")\n";
    }

    // The client's own record of what it received (kv.ini Record=1, the program's default):
    // record.txt gets each record in the frame that hands it on, so a script can wait for it.
    static void RecordReceived(const std::string& game) {
        WritePrivateProfileString("LOGIN", "Record", "1", (game + "/kv.ini").c_str());
    }
    // A script step that waits until the client has taken the record that a scenario writes as
    // "ingame TYPE WORDS..." (`record` is "TYPE WORDS...", the words HEX); the next frame drawn
    // shows what it did. Needs RecordReceived.
    std::string UntilReceived(const std::string& record) const {
        std::istringstream words(record);
        int type = 0;
        words >> type;
        static const char kDigits[] = "0123456789abcdef";
        std::string text = " ";
        text += kDigits[type >> 4 & 15];
        text += kDigits[type & 15];
        text += '_';
        for (std::string w; words >> w;)
            for (size_t i = 0; i + 1 < w.size(); i += 2) text += std::string(1, char(std::tolower(w[i]))) + char(std::tolower(w[i + 1])) + "_";
        return "+0 until " + m_game.Path() + "/record.txt" + text + "\n";
    }

    // Makes the game folder for the server's port (then lets `prepare` change it) and runs the
    // client with the script until it ends; returns its exit code. With `keepErrors` the client's
    // standard error goes to stderr.txt in the game folder.
    using Prepare = std::function<void(const std::string& game)>;
    int RunClient(const ScriptedServer& server, const std::string& script, const Prepare& prepare = {}) {
        return RunClient(server.Port(), script, &server, prepare);
    }
    int RunClient(int port, const std::string& script, const ScriptedServer* server = nullptr, const Prepare& prepare = {},
                  bool keepErrors = false) {
        mkgame::GameFolderOptions options;
        options.port = port;
        options.samples = false;
        std::string error;
        EXPECT_TRUE(mkgame::MakeGameFolder(m_game.Path(), options, &error)) << error;
        if (prepare) prepare(m_game.Path());
        const std::string program = m_game.Path() + "/tovarin";
        EXPECT_TRUE(test_support::PlaceProgram(TOVARIN_BUILD_DIR "/client/tovarin", program));
        m_game.Write("input.txt", script);
        const std::string heartbeat = m_game.Path() + "/heartbeat.txt";
        std::filesystem::remove(heartbeat);
        ::setenv("TOVARIN_INPUT_SCRIPT", (m_game.Path() + "/input.txt").c_str(), 1);
        ::setenv("TOVARIN_HEARTBEAT", heartbeat.c_str(), 1);
        StartOptions start;
        start.workDir = m_game.Path().c_str();
        start.searchPath = keepErrors;
        const int pid = keepErrors ? StartProcess("sh", {"-c", "exec ./tovarin ran 2>stderr.txt"}, start)
                                   : StartProcess(program.c_str(), {"ran"}, start);
        ::unsetenv("TOVARIN_INPUT_SCRIPT");
        ::unsetenv("TOVARIN_HEARTBEAT");
        int code = -100;
        if (!WaitForRoad(pid, heartbeat, &code)) {
            EndProcess(pid);
            WaitProcess(pid, 5000, &code);
            ADD_FAILURE() << "the client did not finish its road (its script stood still at line "
                          << ScriptLine(heartbeat) << "); server log:\n" << (server ? server->Log() : "")
                          << (keepErrors ? "\nstandard error:\n" + ReadText(m_game.Path() + "/stderr.txt") : "");
        }
        return code;
    }

    // The script line the client fed last, from the last line of its heartbeat ("beat MS TURNS
    // LINE LONGEST"); -1 before the first beat.
    static int ScriptLine(const std::string& heartbeat) {
        const std::string beats = ReadText(heartbeat);
        const size_t end = beats.rfind('\n');
        if (end == std::string::npos) return -1;
        const size_t start = beats.rfind('\n', end - 1);
        unsigned ms = 0, line = 0;
        int turns = 0;
        if (std::sscanf(beats.c_str() + (start == std::string::npos ? 0 : start + 1), "beat %u %d %u", &ms, &turns, &line) != 3)
            return -1;
        return int(line);
    }

    // Waits for the client to end its road, however slowly a busy machine runs it, as long as
    // its script moves on: a client whose script stands on one line for two minutes (a road
    // waiting for something that never comes) is given up.
    static bool WaitForRoad(int pid, const std::string& heartbeat, int* code) {
        constexpr int kStillMs = 120000;
        int line = -2, stillMs = 0;
        while (stillMs < kStillMs) {
            if (WaitProcess(pid, 1000, code) == WaitResult::Exited) return true;
            const int now = ScriptLine(heartbeat);
            stillMs = now == line ? stillMs + 1000 : 0;
            line = now;
        }
        return false;
    }

    // The road most tests take: the scripted server plays `scenario` (with `serverArgs`), the
    // client runs the script that `road` makes of the server log's path (its "until" lines wait
    // on that log) and must end with exit code 0. Returns the server's log as the client left it;
    // a server that does not start fails the test, and the client does not run.
    // The server's files are named after the running test, so that roads running side by side
    // never share a log.
    using Road = std::function<std::string(const std::string& serverLog)>;
    std::string PlayRoad(const std::string& scenario, const Road& road, const Prepare& prepare = {},
                         const std::vector<std::string>& serverArgs = {"--timeout", kServerSeconds}) {
        ScriptedServer server(RunningTestName(), scenario, serverArgs);
        if (server.Port() <= 0) {
            ADD_FAILURE() << "the scripted server did not start";
            return {};
        }
        EXPECT_EQ(RunClient(server, road(server.LogPath()), prepare), 0);
        return server.Log();
    }

    // The road against the demo server with its world, the account kept in a file of the test's
    // own that starts empty.
    std::string PlayDemoWorld(const Road& road, const Prepare& prepare = {}) {
        const std::string account = std::filesystem::absolute(RunningTestName() + ".account").string();
        std::filesystem::remove(account);
        return PlayRoad(m_scenario, road, prepare, {"--timeout", "170", "--world", account});
    }

    // A picture of the road, kept in the build folder's `folder` for a person to look at.
    static std::string KeptPicture(const std::string& folder, const std::string& name) {
        const std::string kept = std::string(TOVARIN_BUILD_DIR) + "/" + folder;
        std::filesystem::create_directories(kept);
        return kept + "/" + name;
    }

    // "Suite.Test" of the running test, fit for a file name.
    static std::string RunningTestName() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    }

    ScratchFolder m_runtime;
    std::unique_ptr<test_support::ScopedEnv> m_runtimeEnv;  // the clients' mutexes lie in m_runtime
    ScratchFolder m_game;
    std::string m_scenario, m_keyHex;
};

// The program's own screenshots (PrintScreen), in the order they were taken.
inline std::vector<std::string> Screenshots(const std::string& game) {
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(game + "/bmp")) return names;
    for (const auto& entry : std::filesystem::directory_iterator(game + "/bmp")) names.push_back(entry.path());
    std::sort(names.begin(), names.end());
    return names;
}

// The program's own screenshots (PrintScreen): 800 x 600, 24 bits, rows bottom-up.
struct Screenshot {
    std::string bytes;
    bool Valid() const { return bytes.size() >= 54 + 800 * 600 * 3 && bytes.compare(0, 2, "BM") == 0; }
    uint32_t Pixel(int x, int y) const {
        const size_t at = 54 + size_t(599 - y) * 2400 + size_t(3 * x);
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint32_t(uint8_t(bytes[at + 2])) << 16;
    }
    // Pixels of the rectangle with strong red and green (white text, yellow icons).
    int BrightIn(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = Pixel(x, y);
                n += (p >> 8 & 0xFF) > 0x80 && (p >> 16 & 0xFF) > 0x80;
            }
        return n;
    }
    // Pixels of the rectangle whose colour passes the test (r, g, b).
    template <typename Test>
    int CountIn(int left, int top, int right, int bottom, Test test) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = Pixel(x, y);
                n += test(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)) ? 1 : 0;
            }
        return n;
    }
    // True when the two pictures differ anywhere in the rectangle.
    bool DiffersIn(const Screenshot& other, int left, int top, int right, int bottom) const {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (Pixel(x, y) != other.Pixel(x, y)) return true;
        return false;
    }
};

// The lines the client sent after entering the game, in order, from the server's log, without
// the two hot-key lines that follow a character's creation.
inline std::vector<std::string> LinesAfterEntering(const std::string& log) {
    std::vector<std::string> lines;
    size_t at = log.find("demo: entered the game");
    while (at != std::string::npos && (at = log.find("line: ", at)) != std::string::npos) {
        const size_t end = log.find('\n', at);
        const std::string line = log.substr(at + 6, end == std::string::npos ? std::string::npos : end - at - 6);
        if (line.rfind("key ", 0) != 0) lines.push_back(line);
        at = end;
    }
    return lines;
}

// A picture file as the engine's bitmap loads it (empty when the file is missing or damaged).
struct PictureFile {
    WBitmap picture;
    explicit PictureFile(const std::string& path) {
        const std::string bytes = ReadText(path);
        picture.Load(bytes.data(), bytes.size());
    }
};

// A picture the engine's "shot" line wrote: 800 x 600 pixels of the game area.
struct Shot : PictureFile {
    using PictureFile::PictureFile;
    bool Valid() const { return picture.GetW() == 800 && picture.GetH() == 600; }
    uint32_t Pixel(int x, int y) const { return Rgb565To888(picture.GetPixel(x, y)); }
    // The pixels of the rectangle that differ from `other` (from its rectangle moved by dx, dy).
    int Changed(const Shot& other, int left, int top, int right, int bottom, int dx = 0, int dy = 0) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += Pixel(x, y) != other.Pixel(x + dx, y + dy);
        return n;
    }
    // The light pixels of a rectangle, each of whose red, green and blue exceed `above`: white
    // text against the art's darker ground.
    int Light(int left, int top, int right, int bottom, int above = 0xC0) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = Pixel(x, y);
                n += int(p >> 16 & 0xFF) > above && int(p >> 8 & 0xFF) > above && int(p & 0xFF) > above;
            }
        return n;
    }
    // The mean green of a rectangle.
    double Green(int left, int top, int right, int bottom) const {
        double sum = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) sum += Pixel(x, y) >> 8 & 0xFF;
        return sum / ((right - left) * (bottom - top));
    }
    // The pixels of a rectangle that show one of the palette colours (to within the 5-6-5 steps).
    int CountColours(const std::vector<int32_t>& palette, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = Pixel(x, y);
                for (int32_t index : palette) {
                    const uint32_t c = imgcodec::StandardRgb(index);
                    bool near = true;
                    for (int shift : {0, 8, 16}) near = near && std::abs(int(p >> shift & 255) - int(c >> shift & 255)) <= 8;
                    if (near) {
                        ++n;
                        break;
                    }
                }
            }
        return n;
    }
    // Whether a pixel differs from its right or lower neighbour: the tiles' seams, which stay
    // where they are while the whole picture darkens.
    bool Edge(int x, int y) const { return Pixel(x, y) != Pixel(x + 1, y) || Pixel(x, y) != Pixel(x, y + 1); }
    // The shift (dx, dy) of the picture's seams against `before` inside the rectangle, among
    // steps of 8 pixels up to 16: the one that matches best, with the share of pixels matched.
    double ShiftFrom(const Shot& before, int left, int top, int right, int bottom, int* dxOut, int* dyOut) const {
        double best = -1;
        for (int dy = -16; dy <= 16; dy += 8)
            for (int dx = -16; dx <= 16; dx += 8) {
                int same = 0;
                for (int y = top; y < bottom; ++y)
                    for (int x = left; x < right; ++x) same += Edge(x, y) == before.Edge(x - dx, y - dy);
                const double share = double(same) / ((right - left) * (bottom - top));
                if (share > best) {
                    best = share;
                    *dxOut = dx;
                    *dyOut = dy;
                }
            }
        return best;
    }
};

// How far the ground moved between two pictures, horizontally, within a block that only the
// ground covers: the shift among -200..0 (steps of 4 pixels) under which most pixels match.
inline int GroundShiftX(const Shot& before, const Shot& after) {
    int best = 1, bestSame = -1;
    for (int dx = -200; dx <= 0; dx += 4) {
        int same = 0;
        for (int y = 380; y < 520; y += 2)
            for (int x = 460; x < 580; ++x) same += after.Pixel(x, y) == before.Pixel(x - dx, y);
        if (same > bestSame) {
            bestSame = same;
            best = dx;
        }
    }
    return best;
}

// The server's log lines that begin with `prefix`, without the log's "line: ".
inline std::vector<std::string> SentLines(const std::string& log, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("line: " + prefix, 0) == 0) out.push_back(line.substr(6));
    return out;
}

// One of the program's Arial fonts, as it makes it: height, average width (0: the face's own)
// and weight; and the coverage (in sixteenths) from which a glyph's pixel counts as ink, to
// match what a text colour on its ground shows as ink on a shot.
struct WordFont {
    int height, width, weight;
    int inkLevel = 13;
};

// A word's ink drawn in a font, column by column: how many pixels of each column a glyph covers
// at least the font's ink level of, from the first column with ink to the last.
inline std::vector<int> WordInk(const std::string& word, const WordFont& f) {
    HFONT gdi = CreateFontA(f.height, f.width, 0, 0, f.weight, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                            CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
    WFont font;
    std::vector<int> columns;
    int first = INT_MAX, pen = 0;
    if (gdi && font.Create(gdi, 0, 1024) == 0)
        for (unsigned char c : word) {
            const WGlyph* g = font.GetChar(c);
            for (int y = 0; y < g->height; ++y)
                for (int x = 0; x < g->width; ++x)
                    if (g->bits[size_t(y * g->width + x)] >= f.inkLevel) {
                        const int at = pen + g->left + x + 64;  // room for a negative bearing
                        if (at >= int(columns.size())) columns.resize(size_t(at) + 1);
                        ++columns[size_t(at)];
                        first = std::min(first, at);
                    }
            pen += g->advance;
        }
    font.Destroy();
    if (gdi) DeleteObject(gdi);
    if (first == INT_MAX) return {};
    return std::vector<int>(columns.begin() + first, columns.end());
}
inline int WordWidth(const std::string& word, const WordFont& f) { return int(WordInk(word, f).size()); }

// The ink of a shot's rectangle (x, y, w, h): the pixels that pass `ink`, their extent and their
// count in each column of it.
struct InkBox {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    std::vector<int> columns;
    int Width() const { return right >= left ? right - left + 1 : 0; }
    int Height() const { return bottom >= top ? bottom - top + 1 : 0; }
};
inline InkBox InkIn(const Shot& s, int x0, int y0, int w, int h, const std::function<bool(uint32_t)>& ink) {
    InkBox b;
    std::vector<int> columns(size_t(w), 0);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (ink(s.Pixel(x, y))) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
                ++columns[size_t(x - x0)];
            }
    if (b.Width() > 0) b.columns.assign(columns.begin() + (b.left - x0), columns.begin() + (b.right - x0 + 1));
    return b;
}

// Which of `names` a shown text reads as: the name whose ink in the text's font matches the
// text's column by column (shifted by a pixel at most) and, by a clear margin, better than any
// other name (names as wide as each other differ in their columns); "" when none does.
inline std::string ReadsAs(const InkBox& shown, const WordFont& font, const std::vector<std::string>& names,
                           std::string* scoresOut = nullptr) {
    std::vector<std::pair<int, std::string>> scores;
    for (const std::string& name : names) {
        const std::vector<int> word = WordInk(name, font);
        int best = INT_MAX;
        for (int shift = -1; shift <= 1; ++shift) {
            int miss = 0;
            const int n = int(std::max(word.size(), shown.columns.size())) + 1;
            for (int x = -1; x < n; ++x) {
                const int a = x >= 0 && x < int(word.size()) ? word[size_t(x)] : 0;
                const int b = x + shift >= 0 && x + shift < int(shown.columns.size()) ? shown.columns[size_t(x + shift)] : 0;
                miss += std::abs(a - b);
            }
            best = std::min(best, miss);
        }
        int total = 0;
        for (int v : word) total += v;
        scores.emplace_back(total ? 100 * best / total : 100, name);  // per cent of the word's ink
    }
    std::sort(scores.begin(), scores.end());
    if (scoresOut)
        for (const auto& [score, name] : scores) *scoresOut += name + " " + std::to_string(score) + "% ";
    // The word itself misses by a fifth at most (its ink's edges), any other by half and more.
    if (scores.empty() || scores[0].first > 40 || (scores.size() > 1 && scores[1].first - scores[0].first < 30)) return "";
    return scores[0].second;
}
