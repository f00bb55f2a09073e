// The pet compound scene of the UI demo: the pet compound window over a generated game folder,
// made as the person window's toggle makes it, with three pets. On its first tab a fusion item
// carried from the bag is dropped on it and a pet chosen; on its second tab the first pet is
// chosen, so its row is greyed in the second list, and a second pet. Both looks side by side:
//   uidemo --scene compound OUT.png [--check]
// --check verifies the fuse lines both looks send, the greyed row, and that both drew.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/actor/item_bag.h"
#include "client/character/person_wnd.h"
#include "client/character/pet_compound_wnd.h"
#include "client/game/win_game.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/shell/language_text.h"
#include "client/ui/list_box.h"
#include "platform/win32/clock.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x283020;
constexpr int kLeft = 40, kRight = 300, kTop = 80;

LPARAM At(const CWidget& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }

void ClickRow(CPetCompoundWnd& w, const CListBox* list, int row) {
    w.OnLButtonDown(0, At(w, list->m_rect.m_x + 10, list->m_rect.m_y + row * list->GetRowHeight() + 5));
}

void Fuse(CPetCompoundWnd& w) {
    const CImageButton* b = w.m_fuseButton;
    w.OnLButtonDown(0, At(w, b->m_x + b->m_width / 2, b->m_y + b->m_height / 2));
}

int DrawScene(const char* out, bool check) {
    SceneCanvas scene(kRight + 260 + 2 * kGameAreaOriginX, 300);
    if (!scene.Ready()) return 1;
    clock_facade::ManualClock clock(100000);
    std::vector<std::string> sent;
    MakeSceneWorld(&sent);
    SceneNeeds need("compound");

    g_winGame->TogglePersonWnd(1, false);
    CPersonWnd* person = g_winGame->m_personWnd;
    const char* names[] = {"Ash", "Kit", "Moss"};
    for (int i = 0; i < 3; ++i) {
        person->m_pets[i].id = 0x3001 + i;
        std::snprintf(person->m_pets[i].name, sizeof person->m_pets[i].name, "%s", names[i]);
    }
    person->m_pets[2].special = 1;
    person->m_petCount = 3;
    // The second fusion item in bag slot 0.
    CItemBag* bag = g_winGame->m_itemBag;
    bag->m_ids[0] = 0x73;
    bag->m_templateIds[0] = 1200;
    bag->m_counts[0] = 1;
    std::snprintf(bag->m_names[0], CItemBag::kNameSize, "%s", LanguageLine(652));

    CPersonWnd::TogglePetCompound();
    CPetCompoundWnd* w = g_winGame->m_petCompoundWnd;
    need(w && w->IsOpen(), "the window");
    const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
    if (need.Ok()) {
        // Tab 0: the item dropped, Moss chosen.
        StartItemCarry(0);
        w->OnLButtonDown(0, At(*w, 150, 100));
        ClickRow(*w, w->m_firstList, 2);
        w->SetX(kLeft);
        w->SetY(kTop);
        w->DrawAt(scene.canvas, ox, oy);
        need(Drew(scene.canvas, ox + kLeft, oy + kTop, w->m_width, w->m_height), "the first tab");
        need(w->m_itemKind == 1 && w->m_itemIcon != nullptr, "the chosen fusion item");
        Fuse(*w);
        need(sent == std::vector<std::string>{"pet 3003# fuse 73#\r\n"}, "the item fuse line");
        // Tab 1: Ash in the first list greys Ash in the second; Kit is the second pet.
        CPersonWnd::TogglePetCompound();
        w->OnLButtonDown(0, At(*w, 120, 15));
        ClickRow(*w, w->m_firstList, 0);
        ClickRow(*w, w->m_secondList, 0);  // greyed: refused
        need(w->m_secondPetId == 0 && w->m_secondList->GetRowColor(0) == CPetCompoundWnd::kGrey, "the greyed row");
        ClickRow(*w, w->m_secondList, 1);
        w->SetX(kRight);
        w->SetY(kTop);
        w->DrawAt(scene.canvas, ox, oy);
        need(HasColour(scene.canvas, ox + kRight + 105, oy + kTop + 66, 60, 16, 0xC0C0C0, 24), "the grey name");
        sent.clear();
        Fuse(*w);
        need(sent == std::vector<std::string>{"pet 3001# fuse 3002#\r\n"}, "the pair fuse line");
    }
    scene.text.DrawLargeText(12, 8, "Pet compound: a fusion item and a pet, then two pets", 0xFFFFFF, 0, true);
    const int code = scene.Finish(out, kBackground, check, need.Ok(), "the compound scene");
    FreeSceneWorld();
    FreeItemImages();
    return code;
}

}  // namespace

int RunCompoundScene(int argc, char** argv) { return RunPlainScene(argc, argv, "compound", DrawScene); }
