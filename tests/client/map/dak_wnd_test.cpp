// The travel map: which place a point picks, which place a map name marks, and the overlay on
// one game screen for the suite: the opening record's prefix, the clicks and what they send,
// the close, the progress window that stops the clicks, the hover and the keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/items/progress_wnd.h"
#include "client/map/dak_wnd.h"
#include "client/net/record_reader.h"
#include "client/shell/send_command.h"
#include "client/shell/sound.h"
#include "client/ui/button.h"
#include "client/ui/hover_box.h"
#include "client/ui/mouse_cursor.h"
#include "platform/engine/file.h"
#include "tools/imgcodec/encoder.h"
#include "tools/imgcodec/indexed_image.h"

namespace {

using Files = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Place names in the game's code page.
const std::string kQi = "\xc6\xeb\xb9\xfa";
const std::string kHan = "\xba\xab\xb9\xfa";
const std::string kTang = "\xcc\xc6\xc3\xc5";

std::vector<uint8_t> Picture(int w, int h) {
    imgcodec::IndexedImage img(w, h, 1);
    imgcodec::TcbHeader head;
    head.width = int16_t(w);
    head.height = int16_t(h);
    return imgcodec::WriteTcb(imgcodec::StandardPalette(), imgcodec::EncodeFrame(img), head);
}

std::vector<uint8_t> Strip(int w, int h) {
    imgcodec::IndexedImage img(w, h, 1);
    imgcodec::TcaHeader head;
    head.width = int16_t(w);
    head.height = int16_t(h);
    const imgcodec::Bytes frame = imgcodec::EncodeFrame(img);
    return imgcodec::WriteTca(imgcodec::StandardPalette(), {frame, frame, frame, frame}, head);
}

LPARAM At(int x, int y) { return LPARAM(uint32_t(x) | uint32_t(y) << 16); }

TEST(TravelMapPlaces, HotSpotsHoldTheirEdgesAndTheFirstPlaceInOrderWins) {
    struct Case { int x, y, place; } cases[] = {
        {382, 441, 0}, {432, 477, 0}, {467, 548, 0},   // corners of Tang's spots
        {381, 441, -1}, {468, 548, -1},                // just outside them
        {30, 300, 7}, {100, 300, 7},                   // the peach spring's first two spots
        {360, 350, -1}, {200, 330, -1},                // inside its third spot alone: nothing
        {640, 239, 8}, {598, 327, 8}, {37, 14, 15}, {0, 0, -1}, {799, 599, -1}};
    for (const Case& c : cases) EXPECT_EQ(CDakWnd::PlaceAt(c.x, c.y), c.place) << c.x << "," << c.y;

    // Overlapping spots pick the lower index; a spot at left 0 and top 0 ends a place's list.
    const DakPlace places[] = {
        {"a", "", 0, 0, {{1, 1, 50, 50}, {100, 100, 120, 120}}},
        {"b", "", 0, 0, {{10, 10, 30, 30}, {110, 110, 130, 130}}},
        {"c", "", 0, 0, {{0, 0, 20, 20}, {200, 200, 220, 220}}}};
    struct Pick { int x, y, place; } picks[] = {
        {10, 10, 0}, {115, 115, 0}, {125, 125, 1}, {1, 1, 0}, {0, 0, -1}, {210, 210, -1}};
    for (const Pick& p : picks) EXPECT_EQ(DakPlaceAt(places, 3, p.x, p.y), p.place) << p.x << "," << p.y;
    EXPECT_EQ(DakPlaceAt(places + 1, 2, 12, 12), 0);
}

TEST(TravelMapPlaces, AMapNameMarksThePlaceOfItsFirstCharacter) {
    EXPECT_EQ(CDakWnd::PlaceOfMapName((kQi + " east").c_str()), 8);
    EXPECT_EQ(CDakWnd::PlaceOfMapName(kHan.substr(0, 2).c_str()), 5);
    EXPECT_EQ(CDakWnd::PlaceOfMapName(kTang.c_str()), 0);
    EXPECT_EQ(CDakWnd::PlaceOfMapName("Meadow"), -1);
    EXPECT_EQ(CDakWnd::PlaceOfMapName("\xc6"), -1);   // a lone lead byte
    EXPECT_EQ(CDakWnd::PlaceOfMapName(""), -1);
    EXPECT_EQ(CDakWnd::PlaceOfMapName(nullptr), -1);
}

// One game screen for the suite, with the overlay's pack in memory (Tang's button pictures,
// the marker, the picture and the close button; the other buttons fall back).
class TravelMap : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Files files{{"menu/dak/back.tcb", Picture(800, 600)},
                    {"menu/dak/curpos.tcb", Picture(16, 8)},
                    {"menu/dak/menpai_tang/1.tcb", Picture(40, 16)},
                    {"menu/dak/menpai_tang/2.tcb", Picture(40, 16)},
                    {"menu/dak/close.tca", Strip(20, 20)}};
        WFile::OpenMemoryDataFile("menu/dak.dat", files);
        g_winGame = CWinGame::Create();
        if (!g_winGame->m_progressWnd) g_winGame->m_progressWnd = new CProgressWnd(nullptr, 0, 0, 0, 0);
        s_hero = new CHero();
        g_hero = s_hero;
        g_winGame->m_dakWnd = new CDakWnd(nullptr, 0, 0, 0, 0);
    }
    static void TearDownTestSuite() {
        delete g_winGame;
        g_winGame = nullptr;
        g_hero = nullptr;
        delete s_hero;
        WFile::CloseAllDataFiles();
    }
    void SetUp() override {
        W().Reset();
        SetMapName("Meadow");
        g_winGame->m_progressWnd->m_open = 0;
        s_lines.clear();
        s_sounds.clear();
        g_sendCommandHook = [](char* line, int length) { s_lines.emplace_back(line, size_t(length)); };
        SetSoundRequestObserver([](const char* op, int a, int) {
            if (std::string(op) == "PlaySoundEffect") s_sounds.push_back(a);
        });
    }
    void TearDown() override {
        g_sendCommandHook = nullptr;
        SetSoundRequestObserver(nullptr);
        g_hero = s_hero;
    }
    static CDakWnd& W() { return *g_winGame->m_dakWnd; }
    static void SetMapName(const std::string& name) {
        std::snprintf(s_hero->m_mapName, sizeof s_hero->m_mapName, "%s", name.c_str());
    }
    // The opening record's bytes from the prefix on.
    static void Open(const std::string& prefix) {
        W().Open(CRecordReader(reinterpret_cast<const uint8_t*>(prefix.data()), prefix.size()));
    }

    static CHero* s_hero;
    static std::vector<std::string> s_lines;
    static std::vector<int> s_sounds;
};
CHero* TravelMap::s_hero = nullptr;
std::vector<std::string> TravelMap::s_lines;
std::vector<int> TravelMap::s_sounds;

TEST_F(TravelMap, TheRecordsPrefixIsCutAtNineteenBytesAndAClickSendsItWithThePlacesName) {
    const std::string nineteen = "travel 12345678901";   // 18 bytes and the blank below: 19
    ASSERT_EQ((nineteen + " ").size(), 19u);
    SetMapName(kQi + "X");
    Open(nineteen + " and more that the prefix cannot hold");
    EXPECT_TRUE(W().IsOpen());
    EXPECT_EQ(W().m_current, 8);
    EXPECT_EQ(std::string(W().m_prefix), nineteen + " ");
    // A click on Han's spot edge plays the click, selects it and sends; the overlay stays open.
    W().OnLButtonDown(0, At(367, 325));
    EXPECT_EQ(s_sounds, std::vector<int>{2024});
    EXPECT_EQ(W().m_selected, 5);
    EXPECT_EQ(s_lines, std::vector<std::string>{nineteen + " " + kHan + "\r\n"});
    EXPECT_TRUE(W().IsOpen());
    // The peach spring's third spot alone and the bare picture do nothing.
    W().OnLButtonDown(0, At(360, 350));
    W().OnLButtonDown(0, At(700, 580));
    EXPECT_EQ(s_lines.size(), 1u);
    EXPECT_EQ(s_sounds.size(), 1u);
    EXPECT_EQ(W().m_selected, 5);
    // A second record replaces the prefix; a short one leaves nothing of the old behind.
    Open("go ");
    W().OnLButtonDown(0, At(382, 441));
    EXPECT_EQ(s_lines.back(), "go " + kTang + "\r\n");
    Open("");
    W().OnLButtonDown(0, At(382, 441));
    EXPECT_EQ(s_lines.back(), kTang + "\r\n");
}

TEST_F(TravelMap, TheMarkFollowsTheHerosMapAndClosingForgetsPlaceSelectionAndPrefix) {
    SetMapName(kHan);
    Open("p ");
    EXPECT_EQ(W().m_current, 5);
    // A map name that matches no place leaves the last mark.
    SetMapName("Meadow");
    Open("q ");
    EXPECT_EQ(W().m_current, 5);
    EXPECT_STREQ(W().m_prefix, "q ");
    // A right click closes and forgets; reopened on an unknown map the mark is place 0.
    W().OnLButtonDown(0, At(382, 441));
    EXPECT_EQ(W().OnRButtonDown(0, At(382, 441)), 1);
    EXPECT_FALSE(W().IsOpen());
    EXPECT_EQ(W().m_current, 0);
    EXPECT_EQ(W().m_selected, -1);
    EXPECT_STREQ(W().m_prefix, "");
    Open("r ");
    EXPECT_EQ(W().m_current, 0);
    // Without a hero the overlay opens with neither mark nor prefix.
    g_hero = nullptr;
    SetMapName(kHan);
    Open("s ");
    EXPECT_TRUE(W().IsOpen());
    EXPECT_EQ(W().m_current, 0);
    EXPECT_STREQ(W().m_prefix, "");
}

TEST_F(TravelMap, TheCloseButtonClosesAndTheProgressWindowStopsTheClicks) {
    Open("go ");
    g_winGame->m_progressWnd->m_open = 1;
    W().OnLButtonDown(0, At(382, 441));
    W().OnLButtonDown(0, At(770, 30));
    EXPECT_TRUE(s_lines.empty());
    EXPECT_TRUE(s_sounds.empty());
    EXPECT_TRUE(W().IsOpen());
    g_winGame->m_progressWnd->m_open = 0;
    // The close button's inside closes with the click sound; its edge does nothing.
    W().OnLButtonDown(0, At(CDakWnd::kCloseX, CDakWnd::kCloseY + 5));
    EXPECT_TRUE(W().IsOpen());
    W().OnLButtonDown(0, At(CDakWnd::kCloseX + 5, CDakWnd::kCloseY + 5));
    EXPECT_FALSE(W().IsOpen());
    EXPECT_EQ(s_sounds, std::vector<int>{2024});
    EXPECT_TRUE(s_lines.empty());
}

TEST_F(TravelMap, TheMouseLightsThePlaceUnderItAndTheGameScreenPassesOnlyKeyDownsOn) {
    Open("go ");
    CMouseCursor& cursor = *g_winGame->m_cursor;
    cursor.m_mode = 16;   // carrying an item: kept
    W().OnMouseMove(0, At(400, 450));
    EXPECT_EQ(cursor.m_mode, 16);
    EXPECT_EQ(W().m_places[0]->m_state, kButtonHover);
    EXPECT_EQ(W().m_places[5]->m_state, kButtonNormal);
    W().OnMouseMove(0, At(400, 350));
    EXPECT_EQ(W().m_places[0]->m_state, kButtonNormal);
    EXPECT_EQ(W().m_places[5]->m_state, kButtonHover);
    W().OnMouseMove(0, At(CDakWnd::kCloseX + 5, CDakWnd::kCloseY + 5));
    EXPECT_EQ(W().m_places[5]->m_state, kButtonNormal);
    EXPECT_EQ(W().m_close->m_state, kButtonHover);
    // A tooltip is anchored 22 pixels under the button's bottom edge, centred on it.
    if (CHoverBox* box = g_winGame->m_hoverBox) {
        W().m_close->SetTooltip("Close");
        W().OnMouseMove(0, At(CDakWnd::kCloseX + 5, CDakWnd::kCloseY + 5));
        EXPECT_STREQ(box->m_text, "Close");
        EXPECT_EQ(box->m_posA, CDakWnd::kCloseY + 20 + 22);
        EXPECT_EQ(box->m_posB, CDakWnd::kCloseY + 20 + 22);
        EXPECT_EQ(box->m_centreX, CDakWnd::kCloseX + 10);
        W().m_close->SetTooltip(nullptr);
        box->m_text[0] = 0;
    } else {
        ADD_FAILURE() << "the game screen has no hover box";
    }
    cursor.m_mode = 1;
    W().OnMouseMove(0, At(10, 10));
    EXPECT_NE(cursor.m_mode, 1);
    EXPECT_EQ(W().m_close->m_state, kButtonNormal);
    // Through the game screen: key-up and characters are taken while it is open.
    EXPECT_EQ(g_winGame->OnKeyUp('A', 0), 1);
    EXPECT_EQ(g_winGame->OnChar('a', 0), 1);
    EXPECT_EQ(g_winGame->OnKeyDown('A', 0), 0);
    EXPECT_TRUE(W().IsOpen());
}

}  // namespace
