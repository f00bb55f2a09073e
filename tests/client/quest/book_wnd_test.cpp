// The guide book: record 166 as the server sends it (short and long form), the HUD's book
// button and open-book notice, the pages, tabs, level field and bonus button, over a generated
// game folder's art and language lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "client/game/win_game.h"
#include "client/quest/book_wnd.h"
#include "client/quest/ernie_wnd.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "platform/engine/canvas.h"
#include "tests/client/quest/quest_fixture.h"

namespace {

class BookWindow : public QuestFolderTest {
protected:
    // Record 166 short: sub-type, then the bytes.
    static void Short(std::vector<uint8_t> payload) {
        std::vector<uint8_t> rec = {0, 166};
        rec.insert(rec.end(), payload.begin(), payload.end());
        Feed(rec);
    }
    static void Long(std::vector<uint8_t> payload) {
        std::vector<uint8_t> rec = {0xFF, 0xFF, 0, 0, 166};
        rec.insert(rec.end(), payload.begin(), payload.end());
        rec[2] = uint8_t(rec.size());
        rec[3] = uint8_t(rec.size() >> 8);
        Feed(rec);
    }
    static std::vector<uint8_t> Pages(int tab, const std::string& text) {
        std::vector<uint8_t> p = {8, uint8_t(tab)};
        p.insert(p.end(), text.begin(), text.end());
        p.push_back(0);
        return p;
    }
    static CBookWnd& W() { return *g_winGame->m_bookWnd; }
    static std::string View() {
        std::string text;
        for (int i = 0; i < W().m_textBox->GetLineCount(); ++i) text += W().m_textBox->LineText(i);
        return text;
    }
    static LPARAM At(int x, int y) { return LPARAM((W().m_x + x) | ((W().m_y + y) << 16)); }
    static LPARAM Middle(const CImageButton* b) { return At(b->m_x + b->m_width / 2, b->m_y + b->m_height / 2); }
    static void Press(const CImageButton* b) { W().OnLButtonDown(0, Middle(b)); }
};

TEST_F(BookWindow, TheBookButtonAsksAndOpensAndPagesSplitAtTheMarks) {
    CWinGame::OnDictionaryButton();
    EXPECT_EQ(Sent(), std::vector<std::string>{"zgdict open\r\n"});
    ASSERT_TRUE(W().IsOpen());
    Short(Pages(0, "first&&second&&"));
    EXPECT_EQ(W().m_pages[0], (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(View(), "first");
    Long(Pages(1, "first&&second"));
    EXPECT_EQ(W().m_pages[1], std::vector<std::string>{"first"});
    // A piece of 300 bytes stops the split: the pages before it stay, the view is untouched.
    W().ShowPage(1);
    Long(Pages(2, "a&&" + std::string(300, 'b') + "&&c&&"));
    EXPECT_EQ(W().m_pages[2], std::vector<std::string>{"a"});
    EXPECT_EQ(View(), "second");
    // A record for tab 2 while tab 0 is current shows tab 0's first page.
    Long(Pages(2, "x&&y&&"));
    EXPECT_EQ(View(), "first");
    // The page shown is the page counted: next shows the second, and stops there; previous
    // comes back to the first and stops there.
    EXPECT_EQ(W().m_pageIndex[0], 0);
    Press(W().m_nextButton);
    EXPECT_EQ(View(), "second");
    Press(W().m_nextButton);
    EXPECT_EQ(View(), "second");
    EXPECT_EQ(W().m_pageIndex[0], 1);
    Press(W().m_prevButton);
    EXPECT_EQ(View(), "first");
    Press(W().m_prevButton);
    EXPECT_EQ(W().m_pageIndex[0], 0);
    // A tab without pages empties the view; a tab outside 0..3 is ignored.
    W().OnLButtonDown(0, At(86 + 3 * 68 + 5, 110));
    EXPECT_EQ(W().m_tab, 3);
    EXPECT_EQ(View(), "");
    Short(Pages(4, "z&&"));
    for (const auto& pages : W().m_pages) EXPECT_EQ(std::count(pages.begin(), pages.end(), "z"), 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(BookWindow, EnterOnlyStoresTheLevelAndTheButtonsSendTheirLines) {
    Short({1, 0, 3, 25});
    ASSERT_TRUE(W().IsOpen());
    EXPECT_EQ(W().m_level, 25);
    EXPECT_EQ(W().m_mode, 3);
    // Typing into the level field; Enter keeps the level and sends nothing.
    W().OnLButtonDown(0, At(219 + 5, 310 + 5));
    ASSERT_EQ(g_focusedInput, W().m_levelBox);
    W().m_levelBox->SetText("40");
    W().m_levelBox->Submit();
    EXPECT_EQ(W().m_level, 40);
    EXPECT_NE(g_focusedInput, W().m_levelBox);
    EXPECT_TRUE(Sent().empty());
    Press(W().m_levelButton);
    EXPECT_EQ(Sent(), std::vector<std::string>{"zgdict lv 40\r\n"});
    // The level button asks for the level the field shows, pressed on the game screen: the
    // server's level, one being typed, and (a field left empty) the level it had.
    const LPARAM levelButton = Middle(W().m_levelButton);
    const LPARAM field = At(219 + 5, 310 + 5);
    struct Step {
        int serverLevel;   // a record 166/1 first, or -1
        const char* typed; // the field clicked and this typed, or null
        const char* sent;
    };
    const Step steps[] = {{30, nullptr, "zgdict lv 30\r\n"},
                          {-1, "41", "zgdict lv 41\r\n"},
                          {-1, "", "zgdict lv 41\r\n"},
                          {12, nullptr, "zgdict lv 12\r\n"}};
    for (const Step& step : steps) {
        if (step.serverLevel >= 0) Short({1, 0, 0, uint8_t(step.serverLevel)});
        if (step.typed) {
            g_winGame->OnLButtonDown(0, field);
            ASSERT_EQ(g_focusedInput, W().m_levelBox);
            W().m_levelBox->SetText(step.typed);
        }
        g_winGame->OnLButtonDown(0, levelButton);
        EXPECT_EQ(Sent(), std::vector<std::string>{step.sent}) << step.sent;
        EXPECT_NE(g_focusedInput, W().m_levelBox);
    }
    // A click in the field puts the caret in the level it shows, to be edited: it stays.
    W().m_levelBox->SetText("55");
    g_winGame->OnLButtonDown(0, field);
    ASSERT_EQ(g_focusedInput, W().m_levelBox);
    EXPECT_STREQ(W().m_levelBox->m_text, "55");
    // The bonus button makes the wheel (closed) and asks for the draw.
    Press(W().m_bonusButton);
    EXPECT_EQ(Sent(), std::vector<std::string>{"zgdict xxy_bonus\r\n"});
    ASSERT_NE(g_winGame->m_ernieWnd, nullptr);
    EXPECT_FALSE(g_winGame->m_ernieWnd->IsOpen());
    // Sub-type 6 raises the open-book notice; opening the book drops it; 0 closes.
    Short({6, 1, 0, 0, 0, 2, 0, 0, 0});
    EXPECT_EQ(g_winGame->m_openBookShown, 1);
    CWinGame::OnOpenBookIcon();
    EXPECT_EQ(Sent(), std::vector<std::string>{"zgdict open\r\n"});
    EXPECT_EQ(g_winGame->m_openBookShown, 0);
    Short({0});
    EXPECT_FALSE(W().IsOpen());
    WCanvas canvas(800, 600);
    W().Draw(canvas);
}

}  // namespace
