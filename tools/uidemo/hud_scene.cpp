// The HUD scene of the UI demo: the game screen's own frame over a generated game folder, with
// the HUD as a player sees it: the menu column, the level tips, the lower bar; the chat area with
// its tabs, the open channel list (five captions, one under the mouse), chat lines over their
// back panel; the chat side panel's phrase page with its colour swatches; the hot-key row with a
// skill cooling down (white seconds), another in its last phase (red seconds), an item count and
// an item cooling down; the top banner scrolling a text with emotes; two notice lines.
//   uidemo --scene hud OUT.png [--check]
// --check verifies that each part drew where it belongs.
#include <cstdio>
#include <string>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/item_bag.h"
#include "client/game/win_game.h"
#include "client/items/skill_wnd.h"
#include "client/ui/button.h"
#include "platform/engine/png_dump.h"
#include "platform/win32/clock.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x182028;

bool DrewButton(const WCanvas& canvas, const CButtonBase* b, int ox = 0, int oy = 0) {
    return b && b->m_imageMissing == 0 && Drew(canvas, ox + b->m_x + 1, oy + b->m_y + 1, b->m_width - 2, b->m_height - 2);
}

void FillHud(CWinGame& game, uint32_t now) {
    CHero& hero = *g_hero;
    hero.m_level = 12;
    hero.m_attributePoints = 3;
    hero.m_colourChat = 1;
    game.m_expTipShown = game.m_pointTipShown = 1;
    // The chat: a dozen lines in the main list, the channel list open with its third caption
    // under the mouse.
    for (int i = 0; game.m_chatLists[0] && i < 12; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "\x1b[1;32mtrader%d\x1b[2;37;0m: a sword of the north for %d gold", i, 100 + i);
        game.m_chatLists[0]->AddLine(line, 0);
    }
    game.m_channelListOpen = 1;
    game.m_channelHover = 2;
    // The phrase page with its colour swatches.
    if (game.m_othersWnd) {
        game.m_othersWnd->m_pickerState = COthersWnd::kTextPicker;
        const char* phrases[] = {"Hello!", "Thanks", "Follow me", "Wait", "Trade?", "Bye"};
        for (int i = 0; i < 6; ++i) std::snprintf(game.m_othersWnd->m_emotes[0][i], COthersWnd::kEmoteSize, "%s", phrases[i]);
    }
    // The hot-key row: two skills cooling down (one still white, one in its red last phase), an
    // item stack of 7 and an item cooling down.
    if (!game.m_skillWnd) game.m_skillWnd = new CSkillWnd(nullptr, 0, 0, 0, 0);
    CSkillWnd& skills = *game.m_skillWnd;
    for (int k = 0; k < 2; ++k) {
        SkillEntry& e = skills.m_skillGroups[0].skills[k];
        e.id = 510010 + 10 * k;
        e.baseDelay = 3;
        e.cooldownLength = 12000;
        e.cooldownDeadline = now + (k == 0 ? 9000 : 6000);
        skills.m_hotKeys[k].skillId = e.id;
        skills.m_hotKeys[k].position = k + 1;
    }
    if (game.m_itemBag) {
        CItemBag& bag = *game.m_itemBag;
        for (int slot = 0; slot < 2; ++slot) {
            bag.m_ids[slot] = 700 + slot;
            bag.m_templateIds[slot] = 2001 + slot;
            bag.m_counts[slot] = slot == 0 ? 7 : 1;
        }
        bag.m_cooldownSeconds[1] = 10;
        bag.m_cooldownStart[1] = now - 2500;
        for (int slot = 0; slot < 2; ++slot) {
            HotKeyPageEntry& item = skills.m_hotKeys[3 + slot];
            item.templateId = 2001 + slot;
            item.total = slot == 0 ? 7 : 1;
            item.position = slot;
        }
    }
    // The banner and two notice lines.
    game.QueueBannerText("#05 Double experience at the fountain tonight #12");
    for (const char* text : {"The market opens at dawn.", "Wolves were seen near the mill."}) {
        CWinGame::NoticeLine line{1, 255, now, {}};
        std::snprintf(line.text, sizeof line.text, "%s", text);
        game.m_noticeLines.push_back(line);
    }
}

int DrawScene(const char* out, bool check) {
    SceneCanvas scene;
    if (!scene.Ready()) return 1;
    WCanvas& canvas = scene.canvas;
    clock_facade::ManualClock clock(100000);
    MakeSceneWorld(nullptr);
    CWinGame& game = *g_winGame;
    SceneNeeds need("hud");
    FillHud(game, clock.Now());
    // 200 frames of 20 ms: the banner's text has scrolled 200 pixels in, the cooldowns run on.
    for (int i = 0; i < 200; ++i) {
        clock.Advance(20);
        game.m_redrawAll = 1;
        game.Draw(canvas);
        canvas.Clear(RgbTo565(kBackground));
    }
    game.m_redrawAll = 1;
    game.Draw(canvas);

    using G = CWinGame;
    for (int row = 0; row < G::kMenuButtons; ++row) need(DrewButton(canvas, game.m_menuButtons[row]), "a menu button");
    need(DrewButton(canvas, game.m_expTipButton) && DrewButton(canvas, game.m_pointTipButton), "the level tips");
    need(HasColour(canvas, 55, 545, 280, 20, 0xFFFFFF, 60), "the chat tabs' captions");
    need(HasColour(canvas, 52, 470, 60, 85, 0x8CA5F8, 40) && HasColour(canvas, 52, 504, 60, 17, 0xEFEA67, 40),
         "the channel list with the caption under the mouse");
    need(HasColour(canvas, 381, 388, 340, 14, 0xFF00FF, 0) && HasColour(canvas, 381, 388, 340, 14, 0x00FFFF, 0),
         "the phrase page's colour swatches");
    need(HasColour(canvas, 377, 553, 40, 36, 0xFFFFFF, 60), "a skill's white seconds");
    need(HasColour(canvas, 414, 553, 40, 36, 0xFF0000, 60), "a skill's red seconds");
    need(Drew(canvas, 377 + 3 * 37, 553, 34, 34) && HasColour(canvas, 377 + 3 * 37, 545, 34, 20, 0xFFFFFF, 60),
         "the item and its count");
    need(HasColour(canvas, 180, 26, 420, 28, 0xFFFFFF, 60), "the banner's text");
    need(HasColour(canvas, 180, 26, 420, 28, 0xFFFF00, 80), "the banner's emote");
    need(HasColour(canvas, 180, 80, 470, 70, 0xFFFF00, 60), "the notice lines");
    need(game.m_chatLists[0] && Drew(canvas, game.m_chatLists[0]->m_x - 11, game.m_chatLists[0]->m_y, 16, 16),
         "the back panel's corner");

    canvas.Clear(RgbTo565(kBackground));
    const bool written = WriteCanvasPng(canvas, out, 0, 0, 800, 600);
    if (!written) std::fprintf(stderr, "uidemo: cannot write %s\n", out);
    FreeSceneWorld();
    if (!written) return 1;
    return check && !need.Ok() ? 1 : 0;
}

}  // namespace

int RunHudScene(int argc, char** argv) { return RunPlainScene(argc, argv, "hud", DrawScene); }
