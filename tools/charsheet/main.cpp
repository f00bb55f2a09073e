// charsheet GAME_DIR OUT.png BODY ACTION WEAPON [MOUNT] [name=value ...]
// Loads one figure from a game folder through the client's own animation loader and writes a
// contact sheet: one row per direction, one column per frame, each frame drawn from its part
// slots in the drawing order the client computes for it, each slot through its (tinted) palette.
// The folder's order files pick whole-body or layered sets, as they do for the client.
// Extra looks: hair, face, equip, equip2, mpart, tpart, light, light2, light3, level, hit,
// colour<slot> (0xRRGGBB tint of a part slot), mountcolour.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "client/actor/char_order_table.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/ui/dir_animation.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/engine/png_dump.h"

namespace {

constexpr int kCellW = 152;
constexpr int kCellH = 176;
constexpr int kMargin = 8;

WPixel Rgb565(uint32_t rgb) {
    return WPixel(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
}

bool SetLook(CCharacter& c, const std::string& key, long value) {
    if (key == "hair") c.hair = int32_t(value);
    else if (key == "face") c.m_faceId = int32_t(value);
    else if (key == "equip") c.m_equipId = int32_t(value);
    else if (key == "equip2") c.m_equip2Id = int32_t(value);
    else if (key == "mpart") c.m_mPartId = int32_t(value);
    else if (key == "tpart") c.m_tPartId = int32_t(value);
    else if (key == "light") c.weaponlight = int32_t(value);
    else if (key == "light2") c.weaponlight2 = int32_t(value);
    else if (key == "light3") c.m_weaponLight3 = int32_t(value);
    else if (key == "level") c.weaponlevel = int32_t(value);
    else if (key == "hit") c.m_hitKind = int32_t(value);
    else if (key == "mountcolour") c.m_mountColour = int32_t(value);
    else if (key.rfind("colour", 0) == 0 && key.size() > 6) {
        const int slot = std::atoi(key.c_str() + 6);
        if (slot < 0 || slot >= CCharacter::kParts) return false;
        c.m_partColours[slot] = int32_t(value);
    } else {
        return false;
    }
    return true;
}

int Run(CCharacter& c, const char* out) {
    c.LoadAnimation();
    int directions = 0, frames = 0;
    for (int slot = 0; slot < CCharacter::kParts; ++slot)
        if (CDirAnimation* a = c.PartAnimation(slot)) {
            directions = std::max<int>(directions, a->m_directions);
            frames = std::max<int>(frames, a->m_framesPerDirection);
        }
    if (c.id == -1 && c.cloth == 99) {
        std::fprintf(stderr, "charsheet: the monster has no frames and was freed\n");
        return 1;
    }
    if (directions == 0) {
        std::fprintf(stderr, "charsheet: no part of the figure could be loaded\n");
        return 1;
    }
    std::printf("charsheet: %d directions x %d frames; slots", directions, frames);
    for (int slot = 0; slot < CCharacter::kParts; ++slot)
        if (c.PartAnimation(slot)) std::printf(" %d", slot);
    std::printf("\n");

    WCanvas canvas(kMargin * 2 + kCellW * frames, kMargin * 2 + kCellH * directions);
    for (int d = 0; d < directions; ++d)
        for (int k = 0; k < frames; ++k) {
            c.cur_dir = d;
            c.cur_frame = k;
            c.LastDir = d;
            c.ComputePartOrder();
            const int x = kMargin + k * kCellW + kCellW / 2;
            const int y = kMargin + d * kCellH + kCellH - 2;
            // Front to back: the first slot of the order stays in front.
            for (int i = 0; i < CCharacter::kParts; ++i) {
                const int slot = c.order[i];
                if (slot < 0 || slot >= CCharacter::kParts) continue;
                CDirAnimation* a = c.PartAnimation(slot);
                CPooledSprite* sprite = a ? a->Frame(d, k < a->m_framesPerDirection ? k : a->m_framesPerDirection - 1) : nullptr;
                if (!sprite) continue;
                sprite->SetUserData(reinterpret_cast<intptr_t>(c.m_partPalettes[slot]));
                canvas.SetPos(x, y).Draw(*sprite, kDrawPalette);
            }
        }
    canvas.Clear(Rgb565(0x283040));
    if (!WriteCanvasPng(canvas, out)) {
        std::fprintf(stderr, "charsheet: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: charsheet GAME_DIR OUT.png BODY ACTION WEAPON [MOUNT] [name=value ...]\n");
        return 2;
    }
    const std::string out = std::filesystem::absolute(argv[2]).string();
    std::error_code ec;
    std::filesystem::current_path(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "charsheet: cannot enter %s\n", argv[1]);
        return 1;
    }
    LoadLanguageText("LanguageData.dat");
    g_winGame = CWinGame::Create();   // reads the order files, which pick the kind of sets
    g_hero = new CHero();
    CCharacter* c = new CCharacter(0);
    c->id = 1;
    c->iFlag = CCharacter::kPerson;
    c->is_player = 1;
    c->cloth = std::atoi(argv[3]);
    c->action = std::atoi(argv[4]);
    c->weapon = std::atoi(argv[5]);
    c->weaponlevel = 1;
    int code = 0;
    for (int i = 6; i < argc && code == 0; ++i) {
        const char* eq = std::strchr(argv[i], '=');
        if (!eq) {
            c->m_mountId = std::atoi(argv[i]);
            continue;
        }
        if (!SetLook(*c, std::string(argv[i], size_t(eq - argv[i])), std::strtol(eq + 1, nullptr, 0))) {
            std::fprintf(stderr, "charsheet: unknown look %s\n", argv[i]);
            code = 2;
        }
    }
    if (code == 0) code = Run(*c, out.c_str());
    delete c;
    delete g_hero;
    g_hero = nullptr;
    delete g_winGame;
    g_winGame = nullptr;
    WFile::CloseAllDataFiles();
    return code;
}
