// The message loop: tables, default handling, input translation through scripts, frame dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/canvas.h"
#include "platform/engine/shapes.h"
#include "platform/win32/clock.h"

namespace {

struct Msg {
    UINT message;
    WPARAM w;
    LPARAM l;
};

// A derived application with its own table chained to the base one, like the game's window.
class TraceApp : public WApplication {
public:
    std::vector<Msg> seen;
    int closeResult = 0;
    int idles = 0;
    bool created = false, after = false, exited = false;
    WCanvas canvas{800, 600};

    const WMessageMap* GetMessageEntries() const override { return &kMap; }
    bool CreateMainWindow() override { return created = m_window.Create("\xB4\xB0\xBF\xDA", 0, 800, 600, 0, 0); }
    void AfterCreate() override { after = true; }
    void BeforeExit() override { exited = true; }
    void Idle() override {
        ++idles;
        WBox box(10, 10, RgbTo565(0xFF0000));
        canvas.SetPos(5, 5).Draw(box, 0);
        canvas.Clear(RgbTo565(0x0000FF));
        canvas.SetPos(0, 0).Blit2DC(m_window.GetDC());
    }

    int Record(WPARAM w, LPARAM l, UINT m) {
        seen.push_back({m, w, l});
        return 0;
    }
    int OnMouseMove(WPARAM w, LPARAM l) { return Record(w, l, WM_MOUSEMOVE); }
    int OnLDown(WPARAM w, LPARAM l) { return Record(w, l, WM_LBUTTONDOWN); }
    int OnLUp(WPARAM w, LPARAM l) { return Record(w, l, WM_LBUTTONUP); }
    int OnRDown(WPARAM w, LPARAM l) { return Record(w, l, WM_RBUTTONDOWN); }
    int OnWheel(WPARAM w, LPARAM l) { return Record(w, l, WM_MOUSEWHEEL); }
    int OnKeyDown(WPARAM w, LPARAM l) { return Record(w, l, WM_KEYDOWN); }
    int OnKeyUp(WPARAM w, LPARAM l) { return Record(w, l, WM_KEYUP); }
    int OnSysKeyDown(WPARAM w, LPARAM l) { return Record(w, l, WM_SYSKEYDOWN); }
    int OnChar(WPARAM w, LPARAM l) { return Record(w, l, WM_CHAR); }
    int OnSysChar(WPARAM w, LPARAM l) { return Record(w, l, WM_SYSCHAR); }
    int OnMouseLeave(WPARAM w, LPARAM l) { return Record(w, l, WM_MOUSELEAVE); }
    int OnClose(WPARAM w, LPARAM l) {
        Record(w, l, WM_CLOSE);
        return closeResult;
    }
    int OnApp(WPARAM w, LPARAM l) { return Record(w, l, 0x7E9) + 1; }

    std::vector<Msg> Only(UINT m) const {
        std::vector<Msg> out;
        for (const Msg& x : seen)
            if (x.message == m) out.push_back(x);
        return out;
    }

    static const WMessageEntry kEntries[];
    static const WMessageMap kMap;
};

const WMessageEntry TraceApp::kEntries[] = {
    W_MESSAGE(WM_MOUSEMOVE, &TraceApp::OnMouseMove), W_MESSAGE(WM_LBUTTONDOWN, &TraceApp::OnLDown),
    W_MESSAGE(WM_LBUTTONUP, &TraceApp::OnLUp),       W_MESSAGE(WM_RBUTTONDOWN, &TraceApp::OnRDown),
    W_MESSAGE(WM_MOUSEWHEEL, &TraceApp::OnWheel),    W_MESSAGE(WM_KEYDOWN, &TraceApp::OnKeyDown),
    W_MESSAGE(WM_KEYUP, &TraceApp::OnKeyUp),         W_MESSAGE(WM_SYSKEYDOWN, &TraceApp::OnSysKeyDown),
    W_MESSAGE(WM_CHAR, &TraceApp::OnChar),           W_MESSAGE(WM_SYSCHAR, &TraceApp::OnSysChar),
    W_MESSAGE(WM_CLOSE, &TraceApp::OnClose),         W_MESSAGE(0x7E9, &TraceApp::OnApp),
    W_MESSAGE(WM_MOUSELEAVE, &TraceApp::OnMouseLeave),
    {0, nullptr},
};
const WMessageMap TraceApp::kMap = {&WApplication::messageEntries, TraceApp::kEntries};

class Loop : public ::testing::Test {
protected:
    void SetUp() override { WApplication::Options() = WEngineOptions(); }
    void TearDown() override {
        WApplication::Options() = WEngineOptions();
        for (auto& f : m_files) std::remove(f.c_str());
    }
    std::string Script(const std::string& text) {
        std::string path = "script_" + std::to_string(getpid()) + "_" + std::to_string(m_files.size()) + ".txt";
        std::ofstream(path) << text;
        m_files.push_back(path);
        return path;
    }
    std::vector<std::string> m_files;
};

TEST_F(Loop, ScriptedInputArrivesAsWindowsMessages) {
    WApplication::Options().inputScript = Script(
        "# every kind of input\n"
        "f1 move 400 300\n"
        "f1 click left 123 456\n"
        "f1 down right 10 20\n"
        "f2 wheel 1 400 300\n"
        "f2 wheel -1 400 300\n"
        "f3 key A\n"
        "f3 keydown ALT\n"
        "f3 key ENTER\n"
        "f3 key 1\n"
        "f3 keyup ALT\n"
        "f4 text \xE4\xB8\xAD" "b\n"  // 中 then b
        "f4 keydown CTRL\n"
        "f4 key V\n"
        "f4 keyup CTRL\n"
        "f5 bogus line\n"
        "f6 quit\n");
    TraceApp app;
    EXPECT_EQ(app.Excute(), 0);
    EXPECT_TRUE(app.created);
    EXPECT_TRUE(app.after);
    EXPECT_TRUE(app.exited);
    EXPECT_GE(app.idles, 5);

    auto moves = app.Only(WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves[0].l, LPARAM(400 | 300 << 16));
    auto down = app.Only(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].l, LPARAM(123 | 456 << 16));
    EXPECT_EQ(down[0].w & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(app.Only(WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(app.Only(WM_RBUTTONDOWN).size(), 1u);

    auto wheel = app.Only(WM_MOUSEWHEEL);
    ASSERT_EQ(wheel.size(), 2u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].w), 120);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[1].w), -120);

    auto keys = app.Only(WM_KEYDOWN);
    ASSERT_GE(keys.size(), 1u);
    EXPECT_EQ(keys[0].w, WPARAM('A'));
    // Alt held: system keys with the context bit, and WM_SYSCHAR for Enter and the digit.
    auto sys = app.Only(WM_SYSKEYDOWN);
    ASSERT_GE(sys.size(), 3u);
    EXPECT_EQ(sys[0].w, WPARAM(VK_MENU));
    EXPECT_NE(sys[1].l & KF_ALTDOWN_BIT, 0);
    auto syschar = app.Only(WM_SYSCHAR);
    ASSERT_EQ(syschar.size(), 2u);
    EXPECT_EQ(syschar[0].w, WPARAM(13));
    EXPECT_NE(syschar[0].l & KF_ALTDOWN_BIT, 0);
    EXPECT_EQ(syschar[1].w, WPARAM('1'));

    // Characters: 'a' typed by the key, 中 as its two GBK bytes, 'b', then Ctrl+V as 22.
    std::vector<WPARAM> chars;
    for (const Msg& m : app.Only(WM_CHAR)) chars.push_back(m.w);
    std::vector<WPARAM> expect = {'a', 0xD6, 0xD0, 'b', 22};
    EXPECT_EQ(chars, expect);
}

// The pointer leaving the window arrives as the mouse-leave message, after the moves before it.
TEST_F(Loop, ThePointerLeavingTheWindowArrivesAsMouseLeave) {
    WApplication::Options().inputScript = Script("f1 move 790 300\nf2 leave\nf3 quit\n");
    TraceApp app;
    EXPECT_EQ(app.Excute(), 0);
    std::vector<UINT> mouse;
    for (const Msg& m : app.seen)
        if (m.message == WM_MOUSEMOVE || m.message == WM_MOUSELEAVE) mouse.push_back(m.message);
    EXPECT_EQ(mouse, (std::vector<UINT>{WM_MOUSEMOVE, WM_MOUSELEAVE}));
}

// Full screen on a display of another shape: points in the black bars beside the picture (x below
// 0 or from 800 on) are no input to the game. A press there leaves nothing held behind it; a press
// on the picture dragged out into a bar follows and ends at the picture's edge.
TEST_F(Loop, PointsOutsideThePictureReachTheGameOnlyToEndWhatAPressOnItBegan) {
    WApplication::Options().inputScript = Script(
        "f1 move -100 300\n"          // in the left bar
        "f1 click left -100 300\n"
        "f1 click right 900 300\n"    // in the right bar
        "f1 wheel 1 850 10\n"
        "f2 move 400 300\n"           // into the picture: no button is held
        "f3 down left 400 300\n"
        "f3 move -50 650\n"           // dragged out below the left bar: at the corner
        "f3 up left -60 300\n"
        "f4 move -70 300\n"           // nothing held any more
        "f5 quit\n");
    TraceApp app;
    EXPECT_EQ(app.Excute(), 0);
    std::vector<std::string> seen;
    for (const Msg& m : app.seen) {
        const char* name = m.message == WM_MOUSEMOVE     ? "move"
                           : m.message == WM_LBUTTONDOWN ? "down"
                           : m.message == WM_LBUTTONUP   ? "up"
                           : m.message == WM_RBUTTONDOWN ? "right"
                           : m.message == WM_MOUSEWHEEL  ? "wheel"
                                                         : nullptr;
        if (!name) continue;
        seen.push_back(std::string(name) + " " + std::to_string(GET_X_LPARAM(m.l)) + "," + std::to_string(GET_Y_LPARAM(m.l)) +
                       ((m.w & MK_LBUTTON) ? " held" : ""));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"move 400,300", "down 400,300 held", "move 0,599 held", "up 0,300"}));
}

// Every turn takes 100 ms on a manual clock; the keys each turn delivered are counted.
class SlowApp : public TraceApp {
public:
    explicit SlowApp(clock_facade::ManualClock& clock) : m_clock(clock) {}
    void Idle() override {
        TraceApp::Idle();
        keysByTurn.push_back(int(Only(WM_KEYDOWN).size()));
        m_clock.Advance(100);
    }
    std::vector<int> keysByTurn;

private:
    clock_facade::ManualClock& m_clock;
};

// Every turn takes 100 ms on a manual clock; how many messages had arrived after each turn.
class TurnApp : public TraceApp {
public:
    explicit TurnApp(clock_facade::ManualClock& clock) : m_clock(clock) {}
    void Idle() override {
        TraceApp::Idle();
        seenByTurn.push_back(seen.size());
        m_clock.Advance(100);
    }
    // The turn in which the k-th message of kind m arrived (-1: never).
    int TurnOf(UINT m, size_t k) const {
        size_t at = 0, n = 0;
        for (; at < seen.size(); ++at)
            if (seen[at].message == m && n++ == k) break;
        if (at == seen.size()) return -1;
        for (size_t t = 0; t < seenByTurn.size(); ++t)
            if (at < seenByTurn[t]) return int(t);
        return -1;
    }
    std::vector<size_t> seenByTurn;

private:
    clock_facade::ManualClock& m_clock;
};

// A line is one moment: however long it waits, the release of a click, the key's release and the
// characters of a text come in the turn of its first event, and the next line waits from then.
TEST_F(Loop, TheEventsOfOneLineArriveInOneTurn) {
    for (const char* prefix : {"+", "~"}) {
        SCOPED_TRACE(prefix);
        const std::string p = prefix;
        WApplication::Options().inputScript = Script("0 move 1 1\n" + p + "250 click left 5 5\n" + p + "250 key B\n" + p +
                                                     "250 text cd\n" + p + "250 wheel 1 7 7\n" + p + "250 quit\n");
        clock_facade::ManualClock clock(1000);
        TurnApp app(clock);
        EXPECT_EQ(app.Excute(), 0);
        const int press = app.TurnOf(WM_LBUTTONDOWN, 0);
        ASSERT_GE(press, 1);
        EXPECT_EQ(app.TurnOf(WM_LBUTTONUP, 0), press);
        const int key = app.TurnOf(WM_KEYDOWN, 0);
        EXPECT_EQ(app.TurnOf(WM_KEYUP, 0), key);
        // The next line waited its 250 ms from the press (two or three turns), not from a
        // release of its own.
        auto paced = [](int turns) { return turns == 2 || turns == 3; };
        EXPECT_TRUE(paced(key - press)) << key - press;
        // 'b' from the key, then 'c' and 'd' of the text.
        const int text = app.TurnOf(WM_CHAR, 1);
        EXPECT_EQ(app.TurnOf(WM_CHAR, 2), text);
        EXPECT_TRUE(paced(text - key)) << text - key;
        EXPECT_TRUE(paced(app.TurnOf(WM_MOUSEWHEEL, 0) - text));
    }
}

// A shot line due while a series of pictures is still being written waits for the series: every
// picture of both lines is written.
TEST_F(Loop, AShotWaitsForTheSeriesBeforeIt) {
    const std::string stem = "series_" + std::to_string(getpid());
    const std::vector<std::string> files = {stem + "-0.png", stem + "-1.png", stem + "-2.png", stem + "-after.png"};
    for (const std::string& f : files) m_files.push_back(f);
    WApplication::Options().inputScript =
        Script("0 move 1 1\n+0 shot " + stem + ".png 3\n+0 shot " + stem + "-after.png\n+300 quit\n");
    clock_facade::ManualClock clock(1000);
    TurnApp app(clock);
    EXPECT_EQ(app.Excute(), 0);
    for (const std::string& f : files) EXPECT_TRUE(std::ifstream(f).good()) << f;
}

// Only every second turn presents a frame (as a game whose frames are paced while the loop turns
// on): a "pN" line waits for N presented frames after the line before, however many turns pass.
class HalfPresentingApp : public TurnApp {
public:
    using TurnApp::TurnApp;
    void Idle() override {
        if (++idles % 2 == 0) canvas.SetPos(0, 0).Blit2DC(m_window.GetDC());
        seenByTurn.push_back(seen.size());
    }
};

TEST_F(Loop, APictureCountLineWaitsForThatManyPresentedFrames) {
    WApplication::Options().inputScript = Script("0 move 1 1\np3 key A\np1 quit\n");
    clock_facade::ManualClock clock(1000);
    HalfPresentingApp app(clock);
    EXPECT_EQ(app.Excute(), 0);
    // The move comes in turn 0; frames are presented in turns 1, 3 and 5; the key comes in the
    // turn after the third.
    EXPECT_EQ(app.TurnOf(WM_MOUSEMOVE, 0), 0);
    EXPECT_EQ(app.TurnOf(WM_KEYDOWN, 0), 6);
    EXPECT_EQ(app.idles, 8);
}

TEST_F(Loop, ScheduledLinesKeepTheirPaceThroughSlowTurnsAndTheHeartbeatShowsTheLine) {
    struct Case {
        const char* prefix;
        std::vector<int> keysByTurn;  // keys delivered after each turn, up to the quit
    };
    // Six keys 30 ms apart: "+" lines wait for a turn each after the one before was fed, "~"
    // lines come when due, several in one slow turn.
    const Case cases[] = {{"+", {0, 1, 2, 3, 4, 5, 6}}, {"~", {0, 3, 6}}};
    const std::string beat = "beat_" + std::to_string(getpid()) + ".txt";
    for (const Case& c : cases) {
        std::string script = "0 move 1 1\n";
        for (int i = 0; i < 6; ++i) script += std::string(c.prefix) + "30 keydown A\n";
        script += "+50 quit\n";
        WApplication::Options().inputScript = Script(script);
        std::remove(beat.c_str());
        ::setenv("TOVARIN_HEARTBEAT", beat.c_str(), 1);
        clock_facade::ManualClock clock(1000);
        SlowApp app(clock);
        EXPECT_EQ(app.Excute(), 0);
        ::unsetenv("TOVARIN_HEARTBEAT");
        std::vector<int> seen(app.keysByTurn.begin(), app.keysByTurn.begin() + long(c.keysByTurn.size()));
        EXPECT_EQ(seen, c.keysByTurn) << c.prefix;
        // A beat every 250 ms of the clock: time, turns, the script line fed last, longest turn.
        std::ifstream in(beat);
        unsigned ms = 0, longest = 0;
        int turns = 0, line = 0;
        std::string first;
        ASSERT_TRUE(std::getline(in, first)) << c.prefix;
        ASSERT_EQ(std::sscanf(first.c_str(), "beat %u %d %d %u", &ms, &turns, &line, &longest), 4) << first;
        EXPECT_EQ(ms, 300u);
        EXPECT_EQ(turns, 3);
        EXPECT_EQ(line, c.prefix[0] == '~' ? 7 : 3);
        EXPECT_EQ(longest, 100u);
    }
    std::remove(beat.c_str());
}

TEST_F(Loop, CloseEndsTheLoopUnlessAHandlerConsumesIt) {
    WApplication::Options().inputScript = Script("f1 close\nf3 quit\n");
    TraceApp keep;
    keep.closeResult = -1;  // consumed: the window stays
    keep.Excute();
    EXPECT_EQ(keep.Only(WM_CLOSE).size(), 1u);
    EXPECT_GE(keep.idles, 3);

    TraceApp close;  // not consumed: the loop ends at once
    close.Excute();
    EXPECT_EQ(close.Only(WM_CLOSE).size(), 1u);
    EXPECT_EQ(close.idles, 1);
}

TEST_F(Loop, PostedAndSentMessagesUseTheTables) {
    TraceApp app;
    EXPECT_EQ(app.SendMessage(0x7E9, 5, 6), 1);
    EXPECT_EQ(app.SendMessage(WM_PAINT, 0, 0), 0);  // only in the base table: nobody handles it
    app.PostMessage(WM_KEYDOWN, VK_F1, 0);
    app.PostMessage(WM_CLOSE, 0, 0);
    app.Excute();
    ASSERT_EQ(app.Only(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(app.Only(WM_KEYDOWN)[0].w, WPARAM(VK_F1));
    EXPECT_EQ(app.idles, 0);  // the close came before the first frame
}

TEST_F(Loop, DumpsTheCanvasAtTheGivenFrameAndStopsAfterFrames) {
    std::string png = "dump_" + std::to_string(getpid()) + ".png";
    m_files.push_back(png);
    WApplication::Options().dumpPng = png;
    WApplication::Options().dumpFrame = 3;
    WApplication::Options().maxFrames = 4;
    TraceApp app;
    app.Excute();
    EXPECT_EQ(app.idles, 4);
    FILE* f = std::fopen(png.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(app.GetWindow()->GetTitleUtf8(), "\xE7\xAA\x97\xE5\x8F\xA3");  // 窗口 from GBK
    // The window shows the canvas from its origin.
    EXPECT_EQ(app.GetWindow()->GetPresentedPixel(7, 7), RgbTo565(0xFF0000));
    EXPECT_EQ(app.GetWindow()->GetPresentedPixel(0, 0), RgbTo565(0x0000FF));
    app.canvas.MoveTo(5, 5);
    app.canvas.SetPos(0, 0).Blit2DC(app.GetWindow()->GetDC());
    EXPECT_EQ(app.GetWindow()->GetPresentedPixel(0, 0), RgbTo565(0xFF0000));
    EXPECT_EQ(app.GetWindow()->GetPresentedPixel(799, 599), 0);  // beyond the canvas: black
}

TEST(EngineArgs, SwitchesAreTakenOutOfTheCommandLine) {
    WApplication::Options() = WEngineOptions();
    char a0[] = "prog", a1[] = "--trace-messages", a2[] = "ran", a3[] = "--dump-png", a4[] = "x.png", a5[] = "--frames",
         a6[] = "7", a7[] = "--input-script";
    char* argv[] = {a0, a1, a2, a3, a4, a5, a6, a7, nullptr};
    int argc = 8;
    ParseEngineArgs(&argc, argv);
    ASSERT_EQ(argc, 3);  // a switch without its value stays
    EXPECT_STREQ(argv[1], "ran");
    EXPECT_STREQ(argv[2], "--input-script");
    EXPECT_TRUE(WApplication::Options().traceMessages);
    EXPECT_EQ(WApplication::Options().dumpPng, "x.png");
    EXPECT_EQ(WApplication::Options().maxFrames, 7);
    WApplication::Options() = WEngineOptions();
}

TEST(TextConversion, GbkAndUtf8RoundTrip) {
    EXPECT_EQ(GbkToUtf8("A\xD6\xD0"), "A\xE4\xB8\xAD");
    EXPECT_EQ(Utf8ToGbk("A\xE4\xB8\xAD"), "A\xD6\xD0");
    EXPECT_EQ(GbkToUtf8("\xD6"), "?");  // a cut character
}

}  // namespace
