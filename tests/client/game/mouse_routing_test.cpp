// The game screen's mouse buttons: which receiver a press or a release reaches, and what the
// scene does with a press that nothing else takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/items/item_links.h"
#include "client/items/item_wnd.h"
#include "client/login/staff_wnd.h"
#include "client/net/send_command.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/ui/input_count_wnd.h"
#include "platform/engine/file.h"
#include "platform/engine/messages.h"
#include "platform/win32/clock.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/temp_dir.h"
#include "tests/client/game/hero_world.h"
#include "client/ui/animation.h"
#include "client/ui/emote_icons.h"
#include "tests/client/ui_controls/art_fixture.h"

namespace {

// An open window that counts what it is offered.
class CountingWindow : public CWidget {
public:
    CountingWindow(int x, int y, int w, int h) : CWidget(x, y, w, h) {}
    bool IsOpen() override { return true; }
    int OnLButtonDown(WPARAM, LPARAM) override { return ++presses, 1; }
    int OnButtonUp(WPARAM, LPARAM) override { return ++releases, 1; }
    int OnRButtonDown(WPARAM, LPARAM) override { return ++rightPresses, 1; }
    int OnMouseMove(WPARAM, LPARAM) override {
        if (part && g_winGame->m_hoverBox) g_winGame->m_hoverBox->m_owner = part;
        return ++moves, 1;
    }
    int OnHover(int, int) override { return ++hovers, 1; }
    int presses = 0, releases = 0, rightPresses = 0, moves = 0, hovers = 0;
    // A part of the window that its mouse move names as the hover box's owner.
    CWidget* part = nullptr;
};

class MouseRoutingTest : public HeroWorldTest {
protected:
    void TearDown() override {
        for (CountingWindow* w : m_windows) {
            for (CWidget*& open : m_game->m_openWindows)
                if (open == w) open = nullptr;
            delete w;
        }
        HeroWorldTest::TearDown();
    }
    CountingWindow* Open(int x, int y, int w, int h) {
        auto* window = new CountingWindow(x, y, w, h);
        m_windows.push_back(window);
        UpdateWindowStack(window);
        return window;
    }
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

    std::vector<CountingWindow*> m_windows;
};

TEST_F(MouseRoutingTest, TheFrontWindowUnderThePointTakesThePressAndComesForward) {
    CountingWindow* back = Open(100, 100, 200, 200);
    CountingWindow* front = Open(150, 150, 200, 200);
    EXPECT_EQ(m_game->OnLButtonDown(0, At(160, 160)), 1);
    EXPECT_EQ(front->presses, 1);
    EXPECT_EQ(back->presses, 0);
    // Only the back window holds this point: it takes the press and comes to the front.
    EXPECT_EQ(m_game->OnLButtonDown(0, At(110, 110)), 1);
    EXPECT_EQ(back->presses, 1);
    EXPECT_EQ(m_game->m_openWindows[0], back);
    EXPECT_TRUE(m_sent.empty());
    // Releases and right presses go to the window under the point as well.
    m_game->OnLButtonUp(0, At(110, 110));
    m_game->OnRButtonDown(0, At(110, 110));
    EXPECT_EQ(back->releases, 1);
    EXPECT_EQ(back->rightPresses, 1);
}

TEST_F(MouseRoutingTest, AScenePressWalksAndTheReleaseEndsTheHeldButton) {
    EXPECT_EQ(m_game->OnLButtonDown(0, At(574, 302)), 0);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].rfind("go2 50,50 11 ", 0), 0u) << m_sent[0];
    EXPECT_EQ(g_leftButtonHeld, 1);
    EXPECT_EQ(g_mouseDown, 1);
    EXPECT_EQ(g_mouseDownX, 574);
    EXPECT_EQ(m_game->m_cursor->m_mode, 18);
    m_game->OnLButtonUp(0, At(574, 302));
    EXPECT_EQ(g_leftButtonHeld, 0);
    EXPECT_EQ(g_mouseDown, 0);
    EXPECT_EQ(g_mouseDownX, -1);
}

// Goods picked in a shop ride on the pointer only while the button is held: the release of the
// press that picked them (on the shop, where it was pressed) drops them, and so does a release
// anywhere else off the item window.
TEST_F(MouseRoutingTest, ShopGoodsLeaveThePointerAtTheReleaseThatPickedThem) {
    CountingWindow* shop = Open(20, 100, 270, 350);
    for (auto [x, y] : {std::pair{100, 200}, std::pair{574, 302}}) {
        m_game->OnLButtonDown(0, At(100, 200));
        m_game->m_cursor->m_mode = 32;  // as the shop's press on its goods leaves it
        m_game->m_cursor->m_dragValue = 501;
        m_game->OnLButtonUp(0, At(x, y));
        EXPECT_EQ(m_game->m_cursor->m_mode, 0) << x;
        EXPECT_EQ(m_game->m_cursor->m_dragValue, 0) << x;
    }
    EXPECT_EQ(shop->releases, 1);
    // While the button still holds them, a right press drops them and reaches no window.
    m_game->OnLButtonDown(0, At(100, 200));
    m_game->m_cursor->m_mode = 32;
    EXPECT_EQ(m_game->OnRButtonDown(0, At(100, 200)), 1);
    EXPECT_EQ(m_game->m_cursor->m_mode, 0);
    EXPECT_EQ(shop->rightPresses, 0);
    EXPECT_TRUE(m_sent.empty());
}

// Goods released over the bag window ask how many only where the bag is what the player sees:
// where the bag lies behind the shop the release drops them, where it shows it asks.
TEST_F(MouseRoutingTest, ShopGoodsReleasedOverTheBagAskOnlyWhereTheBagShows) {
    CItemWnd* bag = item_links::ItemWindow(true);
    bag->m_x = 200;
    bag->m_y = 100;
    bag->m_width = 250;
    bag->m_height = 340;
    bag->Show(true);
    Open(20, 100, 270, 350);  // the shop, in front of the bag's left part
    for (auto [x, asks] : {std::pair{250, false}, std::pair{350, true}}) {
        SCOPED_TRACE(x);
        m_game->m_cursor->m_mode = 32;
        m_game->OnLButtonUp(0, At(x, 200));
        EXPECT_EQ(m_game->m_cursor->m_mode, 0);
        CInputCountWnd* dialog = m_game->m_inputCountWnd;
        EXPECT_EQ(dialog && dialog->IsOpen(), asks);
        if (asks) {
            EXPECT_EQ(dialog->m_onResult, &CItemWnd::OnBuyCount);
        }
    }
    m_game->m_inputCountWnd->Show(false);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(MouseRoutingTest, TheChatAreaAndTheLowerBarSwallowPresses) {
    for (auto [x, y] : {std::pair{100, 560}, std::pair{600, 580}}) {
        EXPECT_EQ(m_game->OnLButtonDown(0, At(x, y)), 1);
        EXPECT_EQ(g_leftButtonHeld, 0);
    }
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(MouseRoutingTest, ADeadHeroAsksForItselfInsteadOfWalking) {
    g_heroCharacter->if_die = 1;
    EXPECT_EQ(m_game->OnLButtonDown(0, At(574, 302)), 1);
    EXPECT_EQ(m_sent, std::vector<std::string>{"desc me\r\n"});
}

TEST_F(MouseRoutingTest, ARightPressInATargetingModeCancelsIt) {
    m_game->m_cursor->SetMode(4, nullptr);
    EXPECT_EQ(m_game->OnRButtonDown(0, At(574, 302)), 1);
    EXPECT_NE(m_game->m_cursor->m_mode, 4);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(MouseRoutingTest, TheEmotePanelClosesOnAPressOutsideAndLetsEmptyCellsThrough) {
    COthersWnd* panel = m_game->m_othersWnd;
    panel->Show(true);
    panel->m_pickerState = COthersWnd::kIconPicker;
    EXPECT_EQ(m_game->OnLButtonDown(0, At(700, 300)), 1);
    EXPECT_EQ(panel->m_pickerState, COthersWnd::kPickerClosed);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(g_mouseDown, 0);
    // A cell without an icon passes the press on, here to the scene. The grid's last cells (89 on)
    // never hold one, whatever icons an earlier test of this program loaded.
    panel->m_pickerState = COthersWnd::kIconPicker;
    EXPECT_EQ(m_game->OnLButtonDown(0, At(360, 430)), 0);
    EXPECT_EQ(panel->m_pickerState, COthersWnd::kIconPicker);
    EXPECT_EQ(m_sent.size(), 1u);
    // Icon 88 is a channel's icon, which the chat line would take out again: its cell offers
    // nothing even where the icon exists; 87 is the last offered.
    CEmoteIcons icons;
    {
        ArtFolder art;
        art.Anim("e.tca", 2, 20, 10);
        for (int n : {87, 88}) {
            icons.m_anims[n] = new CAnimation;
            ASSERT_EQ(icons.m_anims[n]->LoadTca("e.tca"), 0);
        }
    }
    struct Swap {
        CEmoteIcons* kept;
        ~Swap() { g_emoteIcons = kept; }
    } swap{g_emoteIcons};
    g_emoteIcons = &icons;
    m_game->OnLButtonUp(0, At(360, 430));
    EXPECT_EQ(m_game->OnLButtonDown(0, At(30 + 60 * 8 + 10, 50 + 40 * 8 + 10)), 0) << "icon 88 offered";
    EXPECT_EQ(panel->m_pickerState, COthersWnd::kIconPicker);
    m_game->OnLButtonUp(0, At(30 + 60 * 8 + 10, 50 + 40 * 8 + 10));
    EXPECT_EQ(m_game->OnLButtonDown(0, At(30 + 60 * 7 + 10, 50 + 40 * 8 + 10)), 1) << "icon 87 not offered";
    EXPECT_EQ(panel->m_pickerState, COthersWnd::kPickerClosed);
}

TEST_F(MouseRoutingTest, ADraggedWindowFollowsTheMouse) {
    CountingWindow* window = Open(100, 100, 200, 200);
    m_game->OnMouseMove(0, At(120, 130));
    m_game->OnLButtonDown(0, At(120, 130));
    g_dragWindow = window;
    m_game->OnMouseMove(0, At(135, 120));
    EXPECT_EQ(window->m_x, 115);
    EXPECT_EQ(window->m_y, 90);
    // A window that does not move takes the moves itself.
    window->m_movable = 0;
    const int moves = window->moves;
    m_game->OnMouseMove(0, At(140, 125));
    EXPECT_EQ(window->moves, moves + 1);
    EXPECT_EQ(window->m_x, 115);
    m_game->OnLButtonUp(0, At(140, 125));
    EXPECT_EQ(g_dragWindow, nullptr);

    // The connection-failed box takes the mouse alone: a press on its background drags it until
    // the release.
    auto* notice = m_game->m_errorNoticeWnd = new CErrorNoticeWnd(nullptr, 0, 0, 0, 0);
    notice->Show(true);
    const int nx = notice->m_x, ny = notice->m_y;
    m_game->OnMouseMove(0, At(nx + 5, ny + 5));
    m_game->OnLButtonDown(0, At(nx + 5, ny + 5));
    EXPECT_EQ(g_dragWindow, notice);
    m_game->OnMouseMove(0, At(nx + 25, ny - 5));
    EXPECT_EQ(notice->m_x, nx + 20);
    EXPECT_EQ(notice->m_y, ny - 10);
    m_game->OnLButtonUp(0, At(nx + 25, ny - 5));
    m_game->OnMouseMove(0, At(nx + 60, ny + 40));
    EXPECT_EQ(notice->m_x, nx + 20);
    EXPECT_TRUE(notice->IsOpen());
}

TEST_F(MouseRoutingTest, TheWindowUnderARestingMouseHoversAndKeepsThePartItsMoveNamed) {
    CountingWindow* plain = Open(100, 100, 200, 200);
    CountingWindow* parted = Open(400, 100, 200, 200);
    CWidget part(420, 120, 50, 50);
    parted->part = &part;
    CHoverBox& box = *m_game->m_hoverBox;
    struct Case {
        CountingWindow* window;
        int x, y;
        CWidget* owner;
    };
    for (const Case& c : {Case{plain, 150, 150, plain}, Case{parted, 430, 130, &part}}) {
        SCOPED_TRACE(c.x);
        m_game->OnMouseMove(0, At(c.x, c.y));
        const int hovers = c.window->hovers;
        // The hover waits until the mouse has rested more than 200 ms.
        m_clock->Advance(200);
        m_game->Draw(m_canvas);
        EXPECT_EQ(c.window->hovers, hovers);
        m_clock->Advance(1);
        m_game->Draw(m_canvas);
        m_game->Draw(m_canvas);
        EXPECT_EQ(c.window->hovers, hovers + 2);
        EXPECT_EQ(box.m_owner, c.owner);
    }
    // A move off the windows forgets the owner; the rest no longer names one.
    m_game->OnMouseMove(0, At(350, 150));
    m_clock->Advance(201);
    m_game->Draw(m_canvas);
    EXPECT_EQ(box.m_owner, nullptr);
    EXPECT_EQ(plain->hovers + parted->hovers, 4);
}

// The pet panel's hide and show buttons light under the mouse where the panel draws them (at
// their places from its origin), not at those places from the screen's corner, and only while
// the panel shows them: a pet is chosen.
TEST_F(MouseRoutingTest, ThePetPanelsButtonsLightWhereThePanelDrawsThem) {
    g_petPanelX = 200;
    g_petPanelY = 90;
    g_hero->m_petCount = 1;
    g_hero->m_pets[0].values[HeroPetRecord::kId] = 0x99;
    struct Case { bool shown; int32_t pet; bool lit; };
    for (const Case& c : {Case{true, 0, true}, Case{false, 0, true}, Case{true, CHero::kNoPet, false}}) {
        SCOPED_TRACE(std::to_string(c.shown) + " " + std::to_string(c.pet));
        CImageButton* b = m_game->m_hudImageButtons[c.shown ? CWinGame::kHidePetPanelButton : CWinGame::kShowPetPanelButton];
        ASSERT_NE(b, nullptr);
        b->m_width = 20;
        b->m_height = 12;
        m_game->m_petPanelState[0] = c.shown ? 1 : 0;
        g_hero->m_selectedPet = c.pet;
        g_hoveredImageButton = nullptr;
        m_game->OnMouseMove(0, At(g_petPanelX + b->m_x + 5, g_petPanelY + b->m_y + 5));
        EXPECT_EQ(g_hoveredImageButton == b, c.lit);
        g_hoveredImageButton = nullptr;
        m_game->OnMouseMove(0, At(b->m_x + 5, b->m_y + 5));
        EXPECT_EQ(g_hoveredImageButton, nullptr);
        // A press there hides or shows the panel only where the button shows.
        m_game->OnLButtonDown(0, At(g_petPanelX + b->m_x + 5, g_petPanelY + b->m_y + 5));
        m_game->OnLButtonUp(0, At(g_petPanelX + b->m_x + 5, g_petPanelY + b->m_y + 5));
        EXPECT_EQ(m_game->m_petPanelState[0] == (c.shown ? 1 : 0), !c.lit);
    }
    g_hero->m_petCount = 0;
    g_hero->m_selectedPet = CHero::kNoPet;
    g_petPanelX = 130;
    g_petPanelY = 5;
}

TEST_F(MouseRoutingTest, WhileAHeldButtonWalksTheWalkFollowsTheMouse) {
    g_hero->m_heldButtonWalk = 1;
    m_game->OnMouseMove(0, At(432, 100));
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].rfind("go2 50,50 77 ", 0), 0u) << m_sent[0];
}

}  // namespace
