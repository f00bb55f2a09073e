// The skin widgets and the main dialog: drawing rules, the window shape, buttons and mouse,
// message requests, quitting.
#include <gtest/gtest.h>

#include "launcher/skin.h"
#include "platform/engine/application.h"
#include "platform/engine/font.h"
#include "platform/engine/messages.h"
#include "platform/win32/clock.h"
#include "tests/launcher/fixture.h"

namespace {
CDib Solid(int w, int h, WPixel565 colour) {
    CDib dib(w, h);
    dib.Fill(0, 0, w, h, colour);
    return dib;
}
}  // namespace

TEST(SkinProgress, FilledCellsAndTheirBitmaps) {
    CDib first = Solid(11, 12, 1), middle = Solid(11, 12, 2), last = Solid(11, 12, 3);
    CSkinProgress bar;
    bar.cellCount = 50;
    bar.cells[0] = &first;
    bar.cells[1] = &middle;
    bar.cells[2] = &last;
    CDib target(600, 20);
    bar.SetPercent(100);
    EXPECT_EQ(bar.filledCells, 50);
    bar.Draw(target);
    EXPECT_EQ(target.Pixel(0, 0), 1);
    EXPECT_EQ(target.Pixel(11 * 48, 0), 2);
    EXPECT_EQ(target.Pixel(11 * 49, 0), 3);

    CDib again(600, 20);
    bar.SetPercent(99);
    EXPECT_EQ(bar.filledCells, 49);
    EXPECT_EQ(bar.Percent(), 98);
    bar.Draw(again);
    EXPECT_EQ(again.Pixel(11 * 48, 0), 2);  // no last-cell bitmap short of the end
    EXPECT_EQ(again.Pixel(11 * 49, 0), 0);  // empty cells are not drawn
}

TEST(SkinButton, BlackIsTransparentAndStatesPickTheirBitmap) {
    CDib states[4] = {Solid(4, 4, 10), Solid(4, 4, 11), Solid(4, 4, 12), Solid(4, 4, 13)};
    states[0].SetPixel(1, 1, 0);
    CSkinButton button;
    button.width = button.height = 4;
    for (int i = 0; i < 4; ++i) button.bitmaps[i] = &states[i];
    CDib target = Solid(8, 8, 99);
    button.Draw(target);
    EXPECT_EQ(target.Pixel(0, 0), 10);
    EXPECT_EQ(target.Pixel(1, 1), 99);  // the background shows through black
    button.state = kButtonDisabled;
    button.Draw(target);
    EXPECT_EQ(target.Pixel(0, 0), 13);
    EXPECT_TRUE(button.Contains(4, 4));  // bounds included
    EXPECT_FALSE(button.Contains(5, 4));
}

TEST(WindowShape, VerticalRunsOfNonKeyPixels) {
    CDib bitmap = Solid(3, 4, 7);  // key colour 7 at (0, 0)
    bitmap.SetPixel(1, 1, 5);
    bitmap.SetPixel(1, 2, 5);
    bitmap.SetPixel(2, 2, 5);
    bitmap.SetPixel(2, 3, 5);  // reaches the bottom row
    std::vector<RegionRect> region = RegionFromBitmap(bitmap);
    ASSERT_EQ(region.size(), 2u);
    EXPECT_EQ(region[0].left, 1);
    EXPECT_EQ(region[0].top, 1);
    EXPECT_EQ(region[0].bottom, 3);
    EXPECT_EQ(region[1].top, 2);
    EXPECT_EQ(region[1].bottom, 4);
}

using DialogTest = LauncherTest;

TEST_F(DialogTest, AnnounceAddressPicksPageOrSlide) {
    Ini("play.ini", "URLLINK", "Announce", "http://");
    MakeDialog();
    EXPECT_EQ(dlg->m_showPage, 0);
    EXPECT_EQ(dlg->m_sliding, 1);
    EXPECT_EQ(dlg->m_nextPage, 1);
    dlg.reset();

    TestHttpServer server;
    std::string page = "<p>Hello players</p>";
    for (int i = 0; i < 40; ++i) page += "<p>news line</p>";
    server.Set("/a", page);
    Ini("play.ini", "URLLINK", "Announce", server.Url("/a"));
    MakeDialog();
    EXPECT_EQ(dlg->m_showPage, 1);
    EXPECT_EQ(dlg->m_sliding, 0);
    ASSERT_TRUE(dlg->m_page.WaitLoaded(10000));
    ASSERT_FALSE(dlg->m_page.Page().runs.empty());
    EXPECT_EQ(dlg->m_page.Page().runs[0].text, "Hello players");
    // A page taller than the area scrolls with the wheel, and not past its ends.
    dlg->OnMouseWheel(100, 300, -120 * 100);
    const int bottom = dlg->m_page.ScrollOffset();
    EXPECT_GT(bottom, 0);
    EXPECT_LE(bottom, dlg->m_page.Page().height);
    dlg->OnMouseWheel(100, 300, 120 * 100);
    EXPECT_EQ(dlg->m_page.ScrollOffset(), 0);
}

// The announcement is laid out on its worker while the UI thread measures text with the same
// font (the buttons' labels, a box's lines): both meet glyphs the font has not made yet. Each
// glyph is made once, and the page's words are as wide as the same text measured alone.
TEST_F(DialogTest, AnnouncementLaidOutWhileTheUiThreadMeasuresText) {
    std::string gbk;
    for (int lead = 0xC0; lead < 0xD0; ++lead)
        for (int trail = 0xA1; trail < 0xFF; ++trail) gbk += {char(lead), char(trail)};
    TestHttpServer server;
    server.Set("/a", "<html><head><meta charset=\"utf-8\"></head><body><p>" + GbkToUtf8(gbk) + "</p></body></html>");
    Ini("play.ini", "URLLINK", "Announce", server.Url("/a"));
    WFont& font = LauncherFont();
    const int before = font.GetGlyphCount();
    MakeDialog();
    // The UI thread measures the page's text from the worker's first new glyph on, in its order.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (font.GetGlyphCount() == before && !dlg->m_page.WaitLoaded(0) && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    const int width = TextWidth(font, gbk.c_str());
    ASSERT_TRUE(dlg->m_page.WaitLoaded(20000));
    int laidOut = 0;
    for (const HtmlRun& run : dlg->m_page.Page().runs) laidOut += run.width;
    EXPECT_EQ(laidOut, width);
    const WGlyphEntry* table = font.GetGlyphTable();
    for (int i = 1; i < font.GetGlyphCount(); ++i) ASSERT_LT(table[i - 1].code, table[i].code) << i;
}

TEST_F(DialogTest, FramesAreThrottledTo33Ms) {
    clock_facade::ManualClock clock(1000);
    MakeDialog();
    EXPECT_TRUE(dlg->DrawFrame());
    clock.Advance(20);
    EXPECT_FALSE(dlg->DrawFrame());
    clock.Advance(13);
    EXPECT_TRUE(dlg->DrawFrame());
}

// The status line keeps left of the Quit button (at (407, 517)): a longer text goes on in the
// line below, broken after a blank, or inside an address that has none.
TEST_F(DialogTest, ALongStatusGoesOnBelowAndLeavesTheQuitButtonClear) {
    clock_facade::ManualClock clock(1000);
    MakeDialog();
    auto frameWith = [&](const std::string& status) {
        dlg->SetStatus(status);
        clock.Advance(40);
        EXPECT_TRUE(dlg->DrawFrame());
        return dlg->Frame();
    };
    auto differs = [](const CDib& a, const CDib& b, int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (a.Pixel(x, y) != b.Pixel(x, y)) return true;
        return false;
    };
    const CDib empty = frameWith("");
    for (const char* status : {"A patch is being applied. The launcher will close when it has finished.",
                               "No program can open http://www.a-long-address-for-the-register-page.example/register.html"}) {
        SCOPED_TRACE(status);
        const CDib shown = frameWith(status);
        EXPECT_TRUE(differs(empty, shown, 46, 517, 403, 533));   // the first line
        EXPECT_TRUE(differs(empty, shown, 46, 533, 403, 549));   // the rest, below it
        EXPECT_FALSE(differs(empty, shown, 403, 500, 626, 574));  // Quit, Start and right of them
    }
}

// Every letter of a status that its room's three lines can hold shows, however its words fall
// (a version too long for a line of its own, as in the download's status, goes on where the line
// ends instead of leaving the line before it short and the last words out); a status longer
// than the room ends in "...", and so does one longer than the status line keeps.
TEST_F(DialogTest, AStatusShowsWholeOrEndsInASign) {
    clock_facade::ManualClock clock(1000);
    MakeDialog();
    WFont& font = LauncherFont();
    // The black pixels of the status room's three lines, left of the Quit button (the panel
    // under them is light).
    auto inkShown = [&](const std::string& status) {
        dlg->SetStatus(status);
        clock.Advance(40);
        EXPECT_TRUE(dlg->DrawFrame());
        int ink = 0;
        for (int y = 517; y < 517 + 3 * 16; ++y)
            for (int x = 46; x < 407; ++x) ink += dlg->Frame().Pixel(x, y) == 0;
        return ink;
    };
    // The black pixels of a text drawn on one line.
    auto inkOf = [&](const std::string& text) {
        CDib line(TextWidth(font, text.c_str()) + 20, 40);
        line.Fill(0, 0, line.Width(), line.Height(), Rgb565(255, 255, 255));
        line.DrawText(font, text.c_str(), 0, 10, 0);
        int ink = 0;
        for (int y = 0; y < line.Height(); ++y)
            for (int x = 0; x < line.Width(); ++x) ink += line.Pixel(x, y) == 0;
        return ink;
    };
    ASSERT_EQ(inkShown(""), 0);
    const std::string download =
        "Download Info:1.0.0.2-" + std::string(20, 'W') + std::string(20, 'M') + "(1,234,567/9,876,543) Total Size:9.4M";
    ASSERT_LT(download.size(), 100u);
    EXPECT_EQ(inkShown(download), inkOf(download));

    // Wider than three lines: the last line is the text's next part and the sign.
    const std::string wide(99, 'W');
    inkShown(wide);
    auto lastLineIs = [&](const std::string& text) {
        CDib expected(dlg->Frame().Width(), dlg->Frame().Height());
        expected.Fill(0, 0, expected.Width(), expected.Height(), dlg->Frame().Pixel(45, 549));
        expected.DrawText(font, text.c_str(), 46, 549, 0);
        for (int y = 549; y < 566; ++y)
            for (int x = 46; x < 403; ++x)
                if (expected.Pixel(x, y) != dlg->Frame().Pixel(x, y)) return false;
        return true;
    };
    bool signed_ = false;
    for (size_t kept = 1; kept < wide.size() && !signed_; ++kept) signed_ = lastLineIs(std::string(kept, 'W') + "...");
    EXPECT_TRUE(signed_);

    // Longer than the status line keeps (99 bytes): cut with the sign, never inside a GBK pair.
    const std::string address = "No program can open http://www.example.com/" + std::string(120, 'a');
    dlg->SetStatus(address);
    EXPECT_EQ(dlg->Status(), address.substr(0, 96) + "...");
    const std::string gbk = std::string(95, 'a') + "\xb0\xa1\xb0\xa1\xb0\xa1";
    dlg->SetStatus(gbk);
    EXPECT_EQ(dlg->Status(), std::string(95, 'a') + "...");
}

TEST_F(DialogTest, ButtonsActOnReleaseOverThem) {
    Ini("play.ini", "URLLINK", "Web", "http://web.example/");
    MakeDialog();
    int moves = 0;
    dlg->moveWindowHook = [&](int, int) { ++moves; };
    // The Start button is disabled while the check runs: hover and press leave it alone.
    dlg->OnMouseMove(520, 530);
    dlg->OnLButtonDown(520, 530);
    EXPECT_EQ(dlg->m_start.state, kButtonDisabled);
    dlg->OnLButtonUp(520, 530);
    EXPECT_EQ(quits, 0);
    // Pressed on Web, released elsewhere: nothing.
    dlg->OnLButtonDown(140, 150);
    EXPECT_EQ(dlg->m_web.state, kButtonPressed);
    dlg->OnLButtonUp(10, 10);
    EXPECT_TRUE(Urls().empty());
    // A click on Web opens its page.
    dlg->OnLButtonDown(140, 150);
    dlg->OnLButtonUp(134 + 73, 142 + 24);
    ASSERT_EQ(Urls().size(), 1u);
    EXPECT_EQ(Urls()[0], "http://web.example/");
    // A press outside every button drags the window.
    dlg->OnLButtonDown(300, 60);
    dlg->OnMouseMove(310, 70);
    EXPECT_EQ(moves, 1);
    dlg->OnLButtonUp(310, 70);
}

TEST_F(DialogTest, EscapeQuitsAndEnterDoesNothing) {
    MakeDialog();
    dlg->OnKeyDown(VK_RETURN);
    EXPECT_EQ(quits, 0);
    dlg->OnKeyDown(VK_ESCAPE);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(g_launcherStop, 1);
}

TEST_F(DialogTest, MessagesAreCutAndNullIsRefused) {
    MakeDialog();
    EXPECT_EQ(dlg->ShowMessage(nullptr), 0);
    EXPECT_EQ(dlg->ShowMessage(std::string(300, 'x').c_str()), 1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].size(), 255u);
}

TEST_F(DialogTest, SkinnedBoxBlocksTheWorkerUntilClosedAndDelaysQuit) {
    MakeDialog();
    answerBoxes = false;
    // Each box opens with the simple beep.
    int beeps = 0;
    dlg->beepHook = [&] { return ++beeps, true; };
    std::atomic<bool> returned{false};
    WorkerHandle worker = dlg->State().Start([&](const LauncherState& state) {
        state->ShowMessage("From a worker", true);
        returned = true;
        state->RequestQuit();
        return 1;
    });
    ASSERT_TRUE(PumpUntil([&] { return std::string(dlg->m_msgText) == "From a worker"; }));
    PumpUntil([] { return false; }, 100);
    EXPECT_FALSE(returned);
    EXPECT_EQ(beeps, 1);
    dlg->OnKeyDown(VK_RETURN);  // closes the box
    ASSERT_TRUE(PumpUntil([&] { return quits.load() == 1; }));
    EXPECT_TRUE(returned);

    // On the UI thread the box opens and a quit waits for it.
    dlg->ShowMessage("Executive Programme not found");
    EXPECT_EQ(beeps, 2);
    dlg->RequestQuit();
    EXPECT_EQ(quits, 1);
    dlg->OnLButtonDown(kMsgBoxX + 180, kMsgBoxY + 180);
    dlg->OnLButtonUp(kMsgBoxX + 180, kMsgBoxY + 180);
    EXPECT_EQ(quits, 2);
}

// A box the host shows in a window of its own: left out of the dialog's frame, the dialog's own
// mouse ignored while it is open, the box's mouse in the box's coordinates (OK closes it, a
// press elsewhere drags its window), and the box's window closed by the window system ends it.
TEST_F(DialogTest, BoxInAWindowOfItsOwnTakesItsOwnMouse) {
    MakeDialog();
    answerBoxes = false;
    int opened = 0, closed = 0;
    std::vector<std::pair<int, int>> moves;
    dlg->boxOpenedHook = [&](CSkinMsgBox&) { return ++opened, true; };
    dlg->boxClosedHook = [&] { ++closed; };
    dlg->moveBoxHook = [&](int dx, int dy) { moves.push_back({dx, dy}); };
    ASSERT_TRUE(dlg->DrawFrame());
    const CDib before = dlg->Frame();
    dlg->ShowMessage("In a window");
    ASSERT_TRUE(dlg->BoxWindowed());
    EXPECT_EQ(opened, 1);
    clock_facade::ManualClock clock(timeGetTime() + 1000);
    ASSERT_TRUE(dlg->DrawFrame());
    EXPECT_EQ(dlg->Frame().Pixel(kMsgBoxX + 100, kMsgBoxY + 100), before.Pixel(kMsgBoxX + 100, kMsgBoxY + 100));
    // The dialog's own mouse is not the box's: a click where the box's OK would stand in the
    // dialog closes nothing.
    dlg->OnLButtonDown(kMsgBoxX + 180, kMsgBoxY + 180);
    dlg->OnLButtonUp(kMsgBoxX + 180, kMsgBoxY + 180);
    EXPECT_TRUE(dlg->BoxWindowed());
    // Dragged by its body: the window moves by the pointer's offset from the press.
    dlg->OnBoxLButtonDown(20, 20);
    dlg->OnBoxMouseMove(25, 18);
    dlg->OnBoxLButtonUp(25, 18);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::make_pair(5, -2));
    EXPECT_TRUE(dlg->BoxWindowed());
    // A click on OK closes it.
    dlg->OnBoxLButtonDown(180, 180);
    dlg->OnBoxLButtonUp(180, 180);
    EXPECT_EQ(dlg->OpenBox(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(dlg->m_msgDone, 1);
    // The next one is ended by its window's close.
    dlg->ShowMessage("Another");
    ASSERT_TRUE(dlg->BoxWindowed());
    dlg->OnBoxClose();
    EXPECT_EQ(dlg->OpenBox(), nullptr);
    EXPECT_EQ(closed, 2);
}

// A box that waits for the player costs nothing: while nothing changes, neither the dialog nor the
// box is drawn again, whether the box stands over the dialog or in a window of its own (as after
// the page slide, the idle dialog draws nothing either); the pointer lighting its OK is drawn.
TEST_F(DialogTest, AnOpenBoxIsDrawnOnlyWhenSomethingChanges) {
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed);
        MakeDialog();
        answerBoxes = false;
        dlg->boxOpenedHook = [windowed](CSkinMsgBox&) { return windowed; };
        clock_facade::ManualClock clock(timeGetTime() + 1000);
        for (int i = 0; i < 1000 && dlg->m_sliding; ++i) {
            clock.Advance(40);
            dlg->Tick();
        }
        ASSERT_EQ(dlg->m_sliding, 0);
        dlg->ShowMessage("Patch Not Found");
        CSkinMsgBox* box = dlg->OpenBox();
        ASSERT_NE(box, nullptr);
        CDib window(box->Width(), box->Height());
        clock.Advance(40);
        EXPECT_TRUE(dlg->Tick());
        EXPECT_EQ(box->Paint(window, 0, 0), windowed);
        int frames = 0, boxFrames = 0;
        for (int i = 0; i < 100; ++i) {
            clock.Advance(40);
            frames += dlg->Tick();
            boxFrames += box->Paint(window, 0, 0);
        }
        EXPECT_EQ(frames, 0);
        EXPECT_EQ(boxFrames, 0);
        if (windowed) dlg->OnBoxMouseMove(180, 180);
        else dlg->OnMouseMove(kMsgBoxX + 180, kMsgBoxY + 180);
        clock.Advance(40);
        EXPECT_EQ(box->OkButton().state, kButtonHover);
        EXPECT_TRUE(windowed ? box->Paint(window, 0, 0) : dlg->Tick());
        TearDown();
    }
}

// A second launcher in the folder shows its refusal and quits: painted and run like the first,
// it checks nothing, fetches nothing and writes nothing, while the first one patches.
TEST_F(DialogTest, SecondLauncherRefusesAndLeavesTheLogAlone) {
    TestHttpServer server;
    server.Set("/p/1/0.html", "END\n");
    server.Set("/server.lst", "[Local]\n127.0.0.1 1\nA 127.0.0.1 101 1 2 3 4\n[END]\n");
    server.Set("/a", "<p>news</p>");
    Ini("patch.ini", "Net", "patch", server.Url("/p/"));
    Ini("patch.ini", "Net", "dlsl", "1");
    Ini("play.ini", "URLLINK", "ServerListAddr", server.Url("/server.lst"));
    MakeDialog();
    Ini("play.ini", "URLLINK", "Announce", server.Url("/a"));
    dir.Write("log.txt", "first\n");
    const auto before = std::filesystem::directory_iterator(dir.Path());
    const size_t files = size_t(std::distance(before, std::filesystem::directory_iterator()));

    CPlayDlg second;
    second.quitHook = [] {};
    // Its box opened before there was a window to beep with: it beeps once there is.
    int beeps = 0;
    second.beepHook = [&] { return ++beeps, true; };
    second.OnInitDialog();
    second.PayOwedBeep();
    second.PayOwedBeep();
    EXPECT_EQ(beeps, 1);
    for (int i = 0; i < 20; ++i) {
        second.Tick();
        second.OnPaint();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(WaitForAllWorkers(20000));
    EXPECT_TRUE(second.SecondInstance());
    EXPECT_EQ(second.quitRequests, 1);
    ASSERT_NE(second.OpenBox(), nullptr);
    EXPECT_STREQ(second.m_msgText, "Please don't run two update program at the same time.");
    EXPECT_EQ(second.m_checkStarted, 0);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(dir.Read("log.txt"), "first\n");
    EXPECT_EQ(size_t(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator())),
              files);
}
