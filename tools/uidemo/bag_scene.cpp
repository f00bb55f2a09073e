// The bag scene of the UI demo: the bag window and extension bag 2 filled by the records of a
// test-server scenario (bag sizes, money, items with counts, a lock, a cooldown, an item above
// the hero's level, bag 2's expiry), with the hover box over an item and its comparison box,
// drawn once into a PNG over the real engine, fonts and a generated game folder:
//   uidemo --scene bag OUT.png --scenario tools/testserver/scenarios/bag_window.scenario [--check]
// --check verifies that the windows, the counts and the hover box drew.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/item_bag.h"
#include "client/dispatch/dispatch.h"
#include "client/items/item_ext_bag_wnd.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/items/item_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/send_command.h"
#include "client/game/win_game.h"
#include "client/ui/dialog_services.h"
#include "client/ui/font_cache.h"
#include "client/ui/game_area.h"
#include "client/ui/hover_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/picture.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/engine/png_dump.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x203040;

int DrawScene(const char* out, const std::string& scenario, bool check) {
    SceneCanvas scene;
    if (!scene.Ready()) return 1;
    WCanvas& canvas = scene.canvas;
    SceneCanvas::Text& text = scene.text;
    MakeSceneWorld(nullptr, 1000);
    g_hero->m_level = 20;

    const std::vector<std::vector<uint8_t>> records = ScenarioRecords(scenario);
    for (std::vector<uint8_t> r : records) DispatchServerMessage(r.data(), r.size());
    CItemWnd* bag = item_links::ItemWindow(true);
    // Bag 0 of 18 cells here, so that its last six show the forbidden mark.
    bag->SetBagSizes(18 + 6 * 100 + 12 * 10000);
    bag->Show(true);
    // The hover box's frame, as the game screen gives it.
    CPicture frame[kFramePieces];
    {
        static const char* const kPieces[kFramePieces] = {"wordback", "wordcor1", "wordcor2", "wordcor3",
                                                          "wordcor4", "wordtop", "wordbottom", "wordleft",
                                                          "wordright"};
        WFile::OpenDataFile("menu/main.dat");
        for (int i = 0; i < kFramePieces; ++i) {
            frame[i].LoadTcb(("menu/main/" + std::string(kPieces[i]) + ".tcb").c_str());
            g_winGame->m_hoverBox->m_frame[i] = &frame[i];
        }
        WFile::CloseDataFile("menu/main.dat");
    }
    bag->ToggleExtBag(2);
    CItemExtBagWnd* ext = g_winGame->m_itemExtBagWnds[1];
    CItemBag& items = *g_winGame->m_itemBag;

    // The Blade (cell 7) is hovered; its description and the equipped one's have arrived.
    const int slot = 7;
    std::snprintf(items.m_descriptions[slot], CItemBag::kDescriptionSize,
                  "\x1bYBlade\x1bN\nA plain blade.\nLevel 90 needed.\nAttack 30-42");
    items.m_spareValues[slot] = 3;
    items.m_ids[98] = 0x123;
    std::snprintf(items.m_descriptions[98], CItemBag::kDescriptionSize, "\x1bWOld Blade\x1bN\nAttack 12-20");
    bag->m_selectedCell = 0;
    const int cx = CItemWnd::CellX(slot) + 19, cy = CItemWnd::CellY(slot) + 19;
    bag->OnMouseMove(0, (bag->m_x + cx) | ((bag->m_y + cy) << 16));

    const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
    text.DrawLargeText(ox + 20, oy + 8, "Bag window, extension bag 2 and the hover box", 0xFFFFFF, 0, true);
    g_winGame->m_hoverBox->Draw(canvas);
    const bool hoverDrew = Drew(canvas, ox, oy, 800, 600);
    ext->DrawAt(canvas, ox, oy);
    bag->DrawAt(canvas, ox, oy);
    bool ok = hoverDrew;
    ok &= Drew(canvas, ox + bag->m_x, oy + bag->m_y, bag->m_width, bag->m_height);
    ok &= Drew(canvas, ox + ext->m_x, oy + ext->m_y, ext->m_width, ext->m_height);
    // The count of the first stack (5) in white beside its icon.
    ok &= HasColour(canvas, ox + bag->m_x + CItemWnd::CellX(0) + 18, oy + bag->m_y + CItemWnd::CellY(0) + 22, 16, 16,
                    0xFFFFFF);
    const int code = scene.Finish(out, kBackground, check, ok, "the bag scene");

    for (CPicture*& piece : g_winGame->m_hoverBox->m_frame) piece = nullptr;
    FreeSceneWorld();
    FreeItemImages();
    return code;
}

}  // namespace

int RunBagScene(int argc, char** argv) { return RunScenarioScene(argc, argv, "bag", DrawScene); }
