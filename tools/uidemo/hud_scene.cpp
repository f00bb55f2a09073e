// The HUD scene of the UI demo: every control the game screen's HUD construction made, drawn at
// its place over a generated game folder (the frame's own HUD drawing comes later): the menu
// column at the right edge with the dictionary above its first row, the two level tips, the
// lower bar with the chat tabs, the channel and page buttons, the mail button, the minimap
// corner buttons and the pet panel's buttons, with the channel list open beside the chat.
//   uidemo --scene hud OUT.png [--check]
// --check verifies that each group drew where it belongs.
#include <cstdio>
#include <string>

#include "client/game/win_game.h"
#include "client/ui/button.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x182028;

bool DrewButton(const WCanvas& canvas, const CButtonBase* b, int ox = 0, int oy = 0) {
    return b && b->m_imageMissing == 0 && Drew(canvas, ox + b->m_x + 1, oy + b->m_y + 1, b->m_width - 2, b->m_height - 2);
}

int DrawScene(const char* out, bool check) {
    SceneCanvas scene;
    if (!scene.Ready()) return 1;
    WCanvas& canvas = scene.canvas;
    MakeSceneWorld(nullptr);
    CWinGame* game = g_winGame;
    SceneNeeds need("hud");
    // The tips show as for a hero who may spend points.
    game->m_expTipShown = game->m_pointTipShown = 1;
    for (CMultiImageButton* b : game->m_menuButtons) b->Draw(canvas, 0, 0, 255);
    game->m_expTipButton->Draw(canvas, 0, 0, 255);
    game->m_pointTipButton->Draw(canvas, 0, 0, 255);
    for (int i = 0; i < game->m_lowerBarCount; ++i) game->m_lowerBar[i]->Draw(canvas, 0, 0, 255);
    game->m_mailButton->Draw(canvas, 0, 0, 255);
    using G = CWinGame;
    for (int i : {G::kMinimapDownButton, G::kGmButton, G::kFindNpcButton, G::kHidePlayersButton, G::kTaskLogButton,
                  G::kWorldMapButton})
        game->m_hudImageButtons[i]->Draw(canvas, 0, 0, 255);
    CImageButton* showPet = game->m_hudImageButtons[G::kShowPetPanelButton];
    CImageButton* hidePet = game->m_hudImageButtons[G::kHidePetPanelButton];
    showPet->Draw(canvas, g_petPanelX, g_petPanelY, 255);
    hidePet->Draw(canvas, g_petPanelX, g_petPanelY, 255);
    // The channel list as the chat bar shows it when open: its captions over its frame (the
    // canvas keeps what it drew first).
    for (int row = 0; row < 5; ++row)
        scene.text.DrawText(46, 472 + 17 * row, WString(game->m_channelCaptions[row]), 0xFFFFFF, 0, false);
    if (game->m_channelPicture.m_data)
        canvas.SetPos(41, 470).Draw(game->m_channelPicture.m_sprite, kDrawBlend);

    for (int row = 0; row < G::kMenuButtons; ++row)
        need(game->m_menuButtons[row]->m_x == 759 && DrewButton(canvas, game->m_menuButtons[row]), "a menu button");
    need(game->m_menuButtons[G::kDictionaryRow]->m_y < game->m_menuButtons[G::kPropRow]->m_y, "the dictionary on top");
    need(DrewButton(canvas, game->m_expTipButton) && DrewButton(canvas, game->m_pointTipButton), "the level tips");
    for (int i = 0; i < game->m_lowerBarCount; ++i) need(DrewButton(canvas, game->m_lowerBar[i]), "a lower-bar button");
    need(HasColour(canvas, 55, 545, 38, 18, 0xFFFFFF, 60), "a chat tab's caption");
    need(DrewButton(canvas, game->m_mailButton), "the mail button");
    need(DrewButton(canvas, game->m_hudImageButtons[G::kMinimapDownButton]) &&
             DrewButton(canvas, game->m_hudImageButtons[G::kWorldMapButton]),
         "the minimap corner");
    need(DrewButton(canvas, showPet, g_petPanelX, g_petPanelY) && DrewButton(canvas, hidePet, g_petPanelX, g_petPanelY),
         "the pet panel's buttons");
    need(HasColour(canvas, 44, 471, 50, 80, 0xFFFFFF, 60), "the channel list's captions");

    scene.text.DrawLargeText(12, 260, "HUD controls: menu column, tips, lower bar, corner and pet buttons", 0xFFFFFF, 0,
                             true);
    const int code = scene.Finish(out, kBackground, check, need.Ok(), "the HUD");
    FreeSceneWorld();
    return code;
}

}  // namespace

int RunHudScene(int argc, char** argv) { return RunPlainScene(argc, argv, "hud", DrawScene); }
