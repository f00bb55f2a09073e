// Drawing a figure at a point of a canvas, as the windows draw their preview figures: every part
// slot in the figure's drawing order, front first, through the slot's tinted palette.
#include <cstring>
#include <vector>

#include "client/actor/character.h"
#include "client/ui/dir_animation.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"

namespace {

// Draws the figure's parts with its feet at (x, y) of `canvas`.
void DrawParts(CCharacter& c, WCanvas& canvas, int x, int y) {
    c.ComputePartOrder();
    for (int i = 0; i < CCharacter::kParts; ++i) {
        const int slot = c.order[i];
        if (slot < 0 || slot >= CCharacter::kParts) continue;
        CDirAnimation* a = c.PartAnimation(slot);
        if (!a || a->m_framesPerDirection <= 0) continue;
        const int dir = c.cur_dir >= 0 && c.cur_dir < a->m_directions ? c.cur_dir : 0;
        const int frame = (c.cur_frame < 0 ? 0 : c.cur_frame) % a->m_framesPerDirection;
        CPooledSprite* sprite = a->Frame(dir, frame);
        if (!sprite) continue;
        sprite->SetUserData(reinterpret_cast<intptr_t>(c.m_partPalettes[slot]));
        canvas.SetPos(x, y).Draw(*sprite, kDrawPalette);
    }
}

}  // namespace

void CCharacter::DrawAt(WCanvas& canvas, int x, int y, WBitmap* background) {
    if (!background || !background->IsValid()) {
        DrawParts(*this, canvas, x, y);
        return;
    }
    // The bitmap holds the picture to show behind the figure: keep it, draw the figure into the
    // emptied bitmap around its centre bottom, then put the kept picture under what was drawn.
    const int w = background->GetW(), h = background->GetH();
    const size_t n = size_t(w) * size_t(h);
    // One buffer kept for every call (figures are drawn on the main thread only, every frame).
    static std::vector<WPixel> behind;
    behind.assign(background->Pixels(), background->Pixels() + n);
    background->Clear(0);
    DrawParts(*this, *background, w / 2, h);
    WPixel* pixels = background->PixelData();
    uint8_t* cover = background->CoverData();
    for (size_t i = 0; i < n; ++i) WCanvas::PutOpaque(pixels[i], cover[i], behind[i]);
    background->SetUserData(255);
    canvas.SetPos(x - w / 2, y - h).Draw(*background, kDrawOpaque);
}
