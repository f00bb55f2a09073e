// The ground layer: where the ground render puts each tile, the main thread's render, a
// background render that finishes and one that is overtaken, and the view helpers.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "client/trade/exchange_wnd.h"
#include "client/trade/give_wnd.h"
#include "client/actor/item_bag.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "platform/engine/file.h"
#include "tests/support/chat_lines.h"
#include "tests/support/temp_dir.h"
#include "tools/mkgame/ground_art.h"
#include "tools/mkgame/language_text.h"
#include "platform/engine/thread_state.h"

namespace {

constexpr int32_t kGrass = 2 | (2 << 5);      // tile 3 on both sides
constexpr int32_t kSand = 8 | (8 << 5);       // tile 9 on both sides
// The textures of the test folder are of one colour each (tile number -> colour).
uint32_t TextureColour(int tile) { return 0x302010 + 0x081008 * uint32_t(tile); }
constexpr int kMapSize = 80;

class GroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.Path());
        for (int tile = 1; tile <= 10; ++tile) {
            const std::vector<uint8_t> bmp = mkgame::FlatBmp(192, 95, TextureColour(tile));
            m_dir.Write("surface/tile/" + std::string(tile < 10 ? "0" : "") + std::to_string(tile) + ".bmp",
                        std::string(bmp.begin(), bmp.end()));
        }
        g_winGame = m_game = CWinGame::Create();
        m_game->m_map.SetSize(kMapSize, kMapSize);
        Fill(kGrass);
    }
    void TearDown() override {
        delete g_winGame;
        g_winGame = nullptr;
        WFile::CloseAllDataFiles();
        FreeLanguageText();
        std::filesystem::current_path(m_previous);
    }
    void Fill(int32_t word) {
        for (int x = 0; x < kMapSize; ++x)
            for (int y = 0; y < kMapSize; ++y) m_game->m_map.SetTile(x, y, word);
    }
    // The pixel at the centre of tile (tx, ty) on a ground canvas rendered around (a, b).
    static uint32_t TileCentre(const WCanvas& canvas, int a, int b, int tx, int ty) {
        const int x = 32 * ((tx - a) + (ty - b)), y = 16 * ((tx - a) - (ty - b)) + 16;
        return Rgb565To888(canvas.GetPixel(x, y));
    }
    static uint32_t Colour(int32_t word) { return Rgb565To888(RgbTo565(TextureColour((word & 31) + 1))); }
    CPooledCanvas* Shown() const { return m_game->m_groundCanvas.load(); }
    CPooledCanvas* Back() const {
        return Shown() == m_game->m_groundCanvases[0] ? m_game->m_groundCanvases[1] : m_game->m_groundCanvases[0];
    }

    test_support::TempDir m_dir;
    std::filesystem::path m_previous;
    CWinGame* m_game = nullptr;
};

TEST_F(GroundTest, TheMainThreadRenderDrawsTheMapAroundTheViewAndKeepsItsTile) {
    m_game->m_map.SetTile(30, 20, kSand);
    m_game->m_groundRequest.store(1);   // a background render was asked for: it is overtaken
    m_game->RenderGroundNow(40, 20);
    EXPECT_EQ(m_game->m_groundRequest.load(), 0);
    EXPECT_EQ(m_game->m_groundRenderTile[0].load(), 30);
    EXPECT_EQ(m_game->m_groundRenderTile[1].load(), 20);
    const WCanvas& ground = *Shown();
    EXPECT_EQ(TileCentre(ground, 30, 20, 30, 20), Colour(kSand));
    EXPECT_EQ(TileCentre(ground, 30, 20, 31, 20), Colour(kGrass));
    EXPECT_EQ(TileCentre(ground, 30, 20, 40, 30), Colour(kGrass));
    // Tiles outside the map are black; the surface sets are never black.
    EXPECT_EQ(TileCentre(ground, 30, 20, 82, 10), 0u);   // beyond the map's last column
    EXPECT_NE(Colour(kGrass), 0u);
    EXPECT_NE(Colour(0), 0u);
    // What nothing covered counts as drawn: the ground is one opaque picture.
    EXPECT_TRUE(ground.IsComplete());
}

TEST_F(GroundTest, AFinishedBackgroundRenderStartsFromTheShownCanvasShiftedAndIsShown) {
    m_game->RenderGroundNow(40, 20);
    CPooledCanvas* before = Shown();
    // The map changes under the shown canvas: what the copy keeps still shows the old ground.
    Fill(kSand);
    m_game->m_groundRequest.store(1);
    std::thread worker([&] {
        m_game->RenderGround(31, 20, 1);
        EXPECT_TRUE(m_game->PublishGroundRender(31, 20));
        ReleaseEngineThreadState();  // as the map worker does when it ends
    });
    worker.join();
    ASSERT_NE(Shown(), before);
    const WCanvas& ground = *Shown();
    EXPECT_EQ(m_game->m_groundRequest.load(), 0);
    EXPECT_EQ(m_game->m_groundRenderTile[0].load(), 31);
    EXPECT_EQ(m_game->m_groundFlip.load(), Shown() == m_game->m_groundCanvases[1] ? 1 : 0);
    // One tile to the right: the old picture moved 32 left and 16 up.
    for (int y : {100, 500, 900})
        for (int x : {100, 800, 1600}) ASSERT_EQ(ground.GetPixel(x, y), before->GetPixel(x + 32, y + 16)) << x << "," << y;
    EXPECT_EQ(TileCentre(ground, 31, 20, 45, 25), Colour(kGrass));
    // Only the strip the old canvas did not reach is drawn anew.
    EXPECT_EQ(Rgb565To888(ground.GetPixel(1750, 600)), Colour(kSand));
}

TEST_F(GroundTest, AnOvertakenBackgroundRenderStopsAtItsNextCellAndIsNeverShown) {
    m_game->RenderGroundNow(40, 20);
    CPooledCanvas* shown = Shown();
    const std::vector<WPixel> picture(shown->Pixels(), shown->Pixels() + size_t(shown->GetW()) * shown->GetH());

    // The worker pauses inside its first ground tile until the main thread has asked it to
    // stop; from then on it must not reach another tile.
    std::mutex lock;
    std::condition_variable changed;
    bool started = false, stopAsked = false;
    int tilesAfterStop = 0;
    m_game->m_groundTiles.m_onGetTile = [&] {
        std::unique_lock<std::mutex> l(lock);
        if (stopAsked) {
            ++tilesAfterStop;
            return;
        }
        started = true;
        changed.notify_all();
        changed.wait(l, [&] { return stopAsked; });
    };
    m_game->m_groundRequest.store(1);
    bool published = true;
    std::thread worker([&] {
        m_game->RenderGround(31, 20, 1);
        published = m_game->PublishGroundRender(31, 20);
        ReleaseEngineThreadState();
    });
    {
        std::unique_lock<std::mutex> l(lock);
        const bool reached = changed.wait_for(l, std::chrono::seconds(60), [&] { return started; });
        EXPECT_TRUE(reached) << "the render never reached a ground tile";
        m_game->m_groundRequest.store(2);
        stopAsked = true;
        changed.notify_all();
    }
    worker.join();
    m_game->m_groundTiles.m_onGetTile = nullptr;

    EXPECT_EQ(tilesAfterStop, 0);
    EXPECT_FALSE(published);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(m_game->m_groundRequest.load(), 2);
    EXPECT_EQ(m_game->m_groundRenderTile[0].load(), 30);
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), shown->Pixels()));

    // The next request renders anew from the shown canvas, shifted from the abandoned origin.
    m_game->m_groundRequest.store(1);
    std::thread again([&] {
        m_game->RenderGround(31, 20, 1);
        published = m_game->PublishGroundRender(31, 20);
        ReleaseEngineThreadState();
    });
    again.join();
    EXPECT_TRUE(published);
    EXPECT_EQ(Shown()->GetPixel(800, 500), shown->GetPixel(800, 500));
}

// A map the folder does not hold is named in the main chat list; the ground stays as it was.
TEST_F(GroundTest, AMapThatCannotBeLoadedIsToldInTheChatAndTheGroundStays) {
    // The game folder's texts: the message is the folder's language line 404.
    m_dir.Write("LanguageData.dat", mkgame::LanguageFile());
    LoadLanguageText();
    m_game->m_map.SetTile(4, 5, kSand);
    EXPECT_FALSE(m_game->m_map.Load("map/0777"));
    const std::vector<std::string> lines = ChatLines(m_game->m_chatLists[0]);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("map/0777"), std::string::npos) << lines.back();
    EXPECT_EQ(m_game->m_map.m_width, kMapSize);
    EXPECT_EQ(m_game->m_map.GetTile(4, 5), kSand);
}

TEST(ViewHelpers, CountVisibleCharsSkipsColourCodesWithinTheText) {
    struct Case {
        const char* text;
        int count;
    } cases[] = {
        {"", 0},
        {"ab\ncd", 2},
        {"\x1b[1;31mabc", 3},
        {"xy\x1b[1;31", 2 + 4},               // a code cut short: only ESC '[' goes
        {"\x1b[2;37;0mhi", 2},
        {"\x1b[32mok", 2},
        {"\x1bRred", 3},
        {"\x1b", 0},                          // a lone ESC at the end
        {"\x1b" "5x", 2},                     // ESC before a digit: the ESC alone
        {"\xc4\xe3\xba\xc3", 4},              // double-byte characters count two
    };
    for (const Case& c : cases) EXPECT_EQ(CWinGame::CountVisibleChars(c.text), c.count) << c.text;
    EXPECT_EQ(CWinGame::CountVisibleChars(nullptr), 0);
}

TEST_F(GroundTest, SetBlindMapCoversMaps17To25) {
    for (int map : {16, 17, 25, 26}) {
        m_game->SetBlindMap(map);
        EXPECT_EQ(m_game->m_blindMap, map >= 17 && map <= 25 ? 1 : 0) << map;
    }
}

// The bag holds a stack of 7 in slot 3 and a single item in slot 5.
class OfferedCounts : public GroundTest {
protected:
    void SetUp() override {
        GroundTest::SetUp();
        CItemBag& bag = *m_game->m_itemBag;
        bag.m_ids[3] = 501;
        bag.m_counts[3] = 7;
        std::snprintf(bag.m_names[3], sizeof bag.m_names[3], "herb");
        bag.m_ids[5] = 502;
        bag.m_counts[5] = 1;
        m_give = m_game->m_giveWnd = new CGiveWnd(nullptr, 0, 0, 0, 0);
        m_trade = m_game->m_exchangeWnd = new CExchangeWnd(nullptr, 0, 0, 0, 0);
    }
    void Stack(std::initializer_list<CWidget*> windows) {
        m_game->m_openWindowCount = 0;
        for (CWidget* w : windows) m_game->m_openWindows[m_game->m_openWindowCount++] = w;
    }
    static std::string Typed(CEditBox* box) { return box->m_text; }

    CGiveWnd* m_give = nullptr;
    CExchangeWnd* m_trade = nullptr;
};

TEST_F(OfferedCounts, TheTradeWindowBelowTakesItsShareFirstAndTheGiveWindowKeepsTheBagTotal) {
    m_give->m_itemIds[0] = 501;
    m_give->m_countBoxes[0]->SetText("10");
    m_trade->m_itemIds[2] = 501;
    m_trade->m_countBoxes[2]->SetText("5");
    Stack({m_give, m_trade});
    m_game->ClampOfferedCounts();
    EXPECT_EQ(Typed(m_trade->m_countBoxes[2].get()), "5");
    EXPECT_EQ(Typed(m_give->m_countBoxes[0].get()), "7");
    // The trade window took 5, then the give window 7 more.
    EXPECT_EQ(m_game->m_itemBag->m_availableCounts[3], 7 - 5 - 7);

    // A second trade place of the same stack is cut to what is left.
    m_trade->m_itemIds[3] = 501;
    m_trade->m_countBoxes[3]->SetText("4");
    m_game->ClampOfferedCounts();
    EXPECT_EQ(Typed(m_trade->m_countBoxes[3].get()), "2");
}

TEST_F(OfferedCounts, SingleItemsAndClosedWindowsAreNotChecked) {
    m_give->m_itemIds[0] = 502;
    m_give->m_countBoxes[0]->SetText("9");
    m_trade->m_itemIds[0] = 501;
    m_trade->m_countBoxes[0]->SetText("9");
    Stack({m_give});
    m_game->ClampOfferedCounts();
    EXPECT_EQ(Typed(m_give->m_countBoxes[0].get()), "9");
    EXPECT_EQ(Typed(m_trade->m_countBoxes[0].get()), "9");
    EXPECT_EQ(m_game->m_itemBag->m_availableCounts[3], 7);
}

TEST_F(OfferedCounts, ANumberTooLongForAnIntIsLargerThanAnyLimit) {
    m_trade->m_itemIds[1] = 501;
    for (const char* typed : {"99999999999999999999", "2147483648", "", "abc"}) {
        m_trade->m_countBoxes[1]->SetText(typed);
        Stack({m_trade});
        m_game->ClampOfferedCounts();
        const bool huge = typed[0] >= '0' && typed[0] <= '9';
        EXPECT_EQ(Typed(m_trade->m_countBoxes[1].get()), huge ? "7" : typed) << typed;
        EXPECT_EQ(m_game->m_itemBag->m_availableCounts[3], huge ? 0 : 7) << typed;
    }
}

}  // namespace
