// The layout tool: marking, selecting, aligning and saving rectangles.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/shell/language_text.h"
#include "client/shell/log.h"
#include "client/shell/main_window.h"
#include "client/shell/ui_maker.h"
#include "client/ui/input_focus.h"
#include "client/ui/modifier_keys.h"
#include "tests/support/temp_dir.h"

namespace {

// Drives the layout tool through its mouse, key, character and command handlers and checks the
// rectangles it holds afterwards. Each fixture test gets a fresh main window and tool inside a
// temporary folder, and the chat lines the tool writes are collected in a shared vector. Most
// tests first run the trs command with 255 or more, because marks made before that are ignored.
// Points travel packed in one value, x in the low 16 bits and y above them. The last test goes
// without the fixture and lets the chat command create the tool.
LPARAM Point(int x, int y) { return static_cast<LPARAM>(x | (y << 16)); }

std::vector<std::string> g_chat;

class UIMaker : public ::testing::Test {
protected:
    void SetUp() override {
        // Saving writes to the relative folder UIMaker, so the working directory moves into the
        // temporary folder. TearDown moves it back before m_folder is destroyed.
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        g_mainWindow = new CMainWindow(nullptr, 0, 0, 992, 728);
        m_tool = new CUIMakerWnd(nullptr, 0, 0, 0, 0);
        m_tool->Show(true);
        g_chat.clear();
        // The lambda captures nothing, which is why the lines go to a vector outside the fixture.
        SetChatOutput([](const char* text) { g_chat.emplace_back(text); });
    }
    void TearDown() override {
        SetChatOutput(nullptr);
        // Reverse order of SetUp: the tool goes while the main window still exists.
        delete m_tool;
        delete g_mainWindow;
        g_mainWindow = nullptr;
        std::filesystem::current_path(m_previous);
    }
    // The key state is global and SetUp does not reset it, so a test that turns Ctrl on must turn
    // it off again.
    void Ctrl(bool on) { g_modifierKeys->m_ctrl = on ? 1 : 0; }
    // Drags out a rectangle with the mouse.
    void Mark(int x, int y, int w, int h) {
        m_tool->OnLButtonDown(0, Point(x, y));
        m_tool->OnMouseMove(0, Point(x + w, y + h));
        m_tool->OnButtonUp(0, Point(x + w, y + h));
    }
    void Click(int x, int y) {
        m_tool->OnLButtonDown(0, Point(x, y));
        m_tool->OnButtonUp(0, Point(x, y));
    }
    // Lists the numbers in storage order, so one comparison checks both how many rectangles exist
    // and that they are renumbered without gaps.
    std::vector<int> Numbers() const {
        std::vector<int> out;
        for (const auto& r : m_tool->m_rects) out.push_back(r.number);
        return out;
    }

    test_support::TempDir m_folder;
    std::filesystem::path m_previous;
    CUIMakerWnd* m_tool = nullptr;
};

TEST_F(UIMaker, ClicksMarkNothingUntilThePictureIsShownInFull) {
    Mark(10, 10, 50, 20);
    // 254 is one short of the full value, so the second mark is dropped like the first. The
    // command word is accepted in either case, as the next call shows.
    m_tool->RunCommand("/ui trs(254)");
    Mark(10, 10, 50, 20);
    EXPECT_TRUE(m_tool->m_rects.empty());
    m_tool->RunCommand("/ui TRS(255)");
    EXPECT_EQ(m_tool->m_alpha, 255);
    EXPECT_EQ(m_tool->m_useAlpha, 1);
    Mark(10, 10, 50, 20);
    Mark(100, 100, 0, 20);   // no width: not kept
    ASSERT_EQ(m_tool->m_rects.size(), 1u);
    const auto& r = m_tool->m_rects[0];
    EXPECT_EQ((std::vector<int>{r.number, r.x, r.y, r.width, r.height}), (std::vector<int>{1, 10, 10, 50, 20}));
}

// Two rectangles, the second joined with Ctrl after the first was selected: each alignment
// command moves the second against the first.
TEST_F(UIMaker, AlignmentCommandsMoveTheOthersAgainstTheFirstSelected) {
    struct Case { const char* command; int x, y, w, h; };
    // The first rectangle is 10,10 sized 50x20, the second 100,200 sized 30x40. Right edges meet
    // at 10 + 50 = 60, giving x = 60 - 30 = 30; bottom edges meet at 10 + 20 = 30, giving y = 30 -
    // 40 = -10. ssz copies the size and leaves the position.
    const Case cases[] = {
        {"/ui lef", 10, 200, 30, 40},  {"/ui top", 100, 10, 30, 40}, {"/ui rgt", 30, 200, 30, 40},
        {"/ui btm", 100, -10, 30, 40}, {"/ui ssz", 100, 200, 50, 20},
    };
    for (const Case& c : cases) {
        // Every case needs untouched rectangles, so the fixture is rebuilt by hand. TearDown comes
        // first, otherwise SetUp would record the temporary folder as the previous path and leak
        // the old windows.
        TearDown();
        SetUp();
        m_tool->RunCommand("/ui trs(255)");
        Mark(10, 10, 50, 20);
        Mark(100, 200, 30, 40);
        Click(20, 15);          // selects the first
        Ctrl(true);
        Click(110, 210);        // joins the second
        Ctrl(false);
        ASSERT_EQ(m_tool->m_multi.size(), 2u) << c.command;
        m_tool->RunCommand(c.command);
        const auto& r = m_tool->m_rects[1];
        EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}), (std::vector<int>{c.x, c.y, c.w, c.h})) << c.command;
        EXPECT_EQ(m_tool->m_rects[0].x, 10) << c.command;
    }
}

TEST_F(UIMaker, SizeCommandNeedsASingleSelectionAndAPositiveSize) {
    m_tool->RunCommand("/ui trs(255)");
    Mark(10, 10, 50, 20);
    Click(20, 15);
    // The arguments are x, y, width, height. A zero width refuses the command, so the old width of
    // 50 remains.
    m_tool->RunCommand("/ui size(1, 2, 0, 9)");
    EXPECT_EQ(m_tool->m_rects[0].width, 50);
    m_tool->RunCommand("/ui size(1, 2, 3, 4)");
    const auto& r = m_tool->m_rects[0];
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(UIMaker, KeysDeleteRenumberCopyPasteUndoAndMove) {
    m_tool->RunCommand("/ui trs(255)");
    Mark(10, 10, 20, 20);
    Mark(50, 10, 20, 20);
    Mark(90, 10, 20, 20);
    Click(55, 15);
    m_tool->OnKeyDown(46, 0);   // Delete on rectangle 2 of 3
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2}));
    // The former third rectangle moves up to index 1 and takes number 2.
    EXPECT_EQ(m_tool->m_rects[1].x, 90);
    EXPECT_EQ(m_tool->m_selected, 0);

    Click(95, 15);
    Ctrl(true);
    m_tool->OnKeyDown('C', 0);
    m_tool->OnKeyDown('V', 0);
    m_tool->OnKeyDown('V', 0);   // every paste adds one more copy
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4}));
    // A paste lands exactly on its source, so the copy also has x = 90.
    EXPECT_EQ(m_tool->m_rects[3].x, 90);
    // Each undo takes back one paste: four rectangles, then three, then two.
    m_tool->OnKeyDown('Z', 0);
    m_tool->OnKeyDown('Z', 0);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2}));

    // Select all, then the arrows move every rectangle of the selection.
    m_tool->OnKeyDown('A', 0);
    // Ctrl has to stay down for select all; it is released before the arrows, which move by one
    // pixel.
    Ctrl(false);
    m_tool->OnKeyDown(39, 0);   // right
    m_tool->OnKeyDown(40, 0);   // down
    EXPECT_EQ(m_tool->m_rects[0].x, 11);
    EXPECT_EQ(m_tool->m_rects[1].x, 91);
    EXPECT_EQ(m_tool->m_rects[1].y, 11);
}

TEST_F(UIMaker, DraggingMovesTheSelectedRectangleAndARightClickHidesTheTool) {
    m_tool->RunCommand("/ui trs(300)");
    Mark(10, 10, 20, 20);
    m_tool->OnLButtonDown(0, Point(15, 12));
    // The pointer travels 30 right and 40 down, so the corner goes from 10,10 to 40,50 wherever
    // inside the rectangle it was grabbed.
    m_tool->OnMouseMove(0, Point(45, 52));
    m_tool->OnButtonUp(0, Point(45, 52));
    EXPECT_EQ(m_tool->m_rects[0].x, 40);
    EXPECT_EQ(m_tool->m_rects[0].y, 50);
    m_tool->OnRButtonDown(0, Point(1, 1));
    EXPECT_FALSE(m_tool->IsOpen());
}

// The selected rectangle blinks: its blend value climbs by 10 a frame up to 50 and back to 0.
TEST_F(UIMaker, TheSelectedRectangleBlinksFromFrameToFrame) {
    m_tool->RunCommand("/ui trs(255)");
    Mark(10, 10, 20, 20);
    Click(15, 15);
    std::vector<int> blink;
    for (int i = 0; i < 7; ++i) {
        // The value advances once per Draw call, not with time, so seven calls give a fixed series
        // with its peak at the fifth.
        m_tool->Draw(*g_mainWindow->CurrentCanvas());
        blink.push_back(m_tool->m_blink);
    }
    EXPECT_EQ(blink, (std::vector<int>{10, 20, 30, 40, 50, 40, 30}));
}

// A file that cannot be opened yields an empty string, which the line count check then reports.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(UIMaker, SavingAppendsTheRectanglesAndTakesAScreenshotOfTheSameName) {
    m_tool->SaveLayout();   // nothing to save
    EXPECT_FALSE(std::filesystem::exists("UIMaker"));
    m_tool->RunCommand("/ui trs(255)");
    Mark(5, 6, 7, 8);
    Mark(100, 200, 30, 40);
    m_tool->RunCommand("/ui sav");
    m_tool->SaveLayout();
    const std::string text = ReadFile("UIMaker/ui_data.txt");
    std::istringstream lines(text);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    // Two saves, each with a start line, two rectangles and an end line: 2 x 4 = 8.
    ASSERT_EQ(got.size(), 8u) << text;
    const std::string start = got[0];
    ASSERT_EQ(start.rfind("// ----- UIMaker\\", 0), 0u) << start;
    // The prefix "// ----- " is 9 characters long; the name runs from there to " Info Start".
    const std::string name = start.substr(9, start.find(" Info Start") - 9);
    EXPECT_EQ(name.size(), 8u + 14u + 4u) << name;
    EXPECT_EQ(got[1], "id=001,x=005,y=006,w=007,h=008");
    EXPECT_EQ(got[2], "id=002,x=100,y=200,w=030,h=040");
    EXPECT_EQ(got[3], "// ----- " + name + " Info End -----");
    EXPECT_NE(got[4], got[0]);   // the second save has its own name
    // Dropping the 8 characters of "UIMaker\" leaves the bare file name, looked up with a forward
    // slash.
    EXPECT_TRUE(std::filesystem::exists("UIMaker/" + name.substr(8))) << name;
}

TEST_F(UIMaker, APictureThatCannotBeReadLeavesABlankPictureAndSaysSo) {
    std::vector<std::string> lines(kLanguageTextSize);
    lines[273] = "Cannot open ";
    lines[796] = " (not shown)";
    // Text 273 goes before the path and 796 after it. Both are emptied again below because the
    // table is shared between tests.
    for (int i : {273, 796}) g_languageText[i] = lines[i].c_str();
    m_tool->RunCommand("/ui menu/missing.tcb");
    m_tool->RunCommand("/ui menu/missing.JPG");
    g_languageText[273] = g_languageText[796] = "";
    EXPECT_EQ(g_chat, (std::vector<std::string>{"Cannot open menu/missing.tcb (not shown)",
                                                "Cannot open menu/missing.JPG (not shown)"}));
    // The kind and path of the last request stay set although reading failed, and the path keeps
    // its capitals.
    EXPECT_EQ(m_tool->m_pictureKind, 2);
    EXPECT_STREQ(m_tool->m_path, "menu/missing.JPG");
}

// What is typed while the tool shows also goes to the chat line, where the tool's commands are
// given: the tool's box, emptied by Enter, leaves the chat line its focus, so the line is sent.
TEST_F(UIMaker, EnterInTheToolsBoxLeavesTheChatLineItsLine) {
    // Static, so the captureless lambda can hand out its address.
    static uint8_t chatFocus = 0;
    g_inputFocusHooks.chatLineFocus = [] { return &chatFocus; };
    chatFocus = 1;
    for (char c : std::string("/ui lef\r")) m_tool->OnChar(c, 0);
    EXPECT_EQ(chatFocus, 1);
    EXPECT_EQ(m_tool->m_editActive, 0);
    EXPECT_STREQ(m_tool->m_editBox.m_text, "");
    g_inputFocusHooks.chatLineFocus = nullptr;
}

TEST(UIMakerCommand, TheToolIsMadeOnTheFirstUiLineAndShown) {
    CUIMakerWnd* slot = nullptr;
    // The command must be the whole word: "/uix" is refused and creates nothing.
    EXPECT_FALSE(RunUIMakerCommand(slot, "/uix"));
    EXPECT_FALSE(RunUIMakerCommand(slot, "hello"));
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(RunUIMakerCommand(slot, "/UI trs(255)"));
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->IsOpen());
    EXPECT_EQ(slot->m_alpha, 255);
    CUIMakerWnd* first = slot;
    EXPECT_TRUE(RunUIMakerCommand(slot, "/ui clt"));
    // A later line reuses the tool already in the slot; the caller owns it and deletes it at the
    // end.
    EXPECT_EQ(slot, first);
    EXPECT_EQ(slot->m_alpha, 0);
    delete slot;
}

}  // namespace
