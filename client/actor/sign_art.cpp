// The pictures of the signature boxes and the stall boards, loaded from "menu/share.dat" the
// first time a box or board is drawn.
#include <array>
#include <cstdio>
#include <memory>

#include "client/actor/pack_scope.h"
#include "client/actor/speech.h"
#include "client/ui/animation.h"
#include "client/ui/picture.h"

namespace {

struct SignArt {
    std::array<CPicture, 4 * 8> boxPictures;
    CAnimation extra;
    std::array<SignBoxStyle, 8> styles;
    std::array<CPicture, 3 * 2> boardPictures;
    std::array<StallBoard, 2> boards;
};
std::unique_ptr<SignArt> g_signArt;

SignArt& Art() {
    if (g_signArt) return *g_signArt;
    g_signArt = std::make_unique<SignArt>();
    SignArt& a = *g_signArt;
    // The windows that load from the shared pack close it behind them: it is held open here
    // for the loads, or the boxes and boards would load empty during play.
    PackScope pack("menu/share.dat");
    static const char* const kPieces[4] = {"orn", "tile", "left", "right"};
    char path[64];
    for (int k = 0; k < 8; ++k) {
        for (int p = 0; p < 4; ++p) {
            std::snprintf(path, sizeof path, "menu/share/signbox/%d/%s.tcb", k, kPieces[p]);
            a.boxPictures[size_t(4 * k + p)].LoadTcb(path);
        }
        SignBoxStyle& s = a.styles[size_t(k)];
        s.ornament = &a.boxPictures[size_t(4 * k)];
        s.tile = &a.boxPictures[size_t(4 * k + 1)];
        s.left = &a.boxPictures[size_t(4 * k + 2)];
        s.right = &a.boxPictures[size_t(4 * k + 3)];
        // The box is as high as its end pieces.
        s.height = s.left->m_sprite.IsValid() ? s.left->m_sprite.GetH() : 0;
    }
    a.extra.LoadTca("menu/share/signbox/6/extra.tca");
    a.styles[6].extra = &a.extra;
    static const char* const kBoard[3] = {"left", "tile", "right"};
    for (int b = 0; b < 2; ++b) {
        for (int p = 0; p < 3; ++p) {
            std::snprintf(path, sizeof path, "menu/share/stall/%d/%s.tcb", b, kBoard[p]);
            a.boardPictures[size_t(3 * b + p)].LoadTcb(path);
        }
        a.boards[size_t(b)] = {&a.boardPictures[size_t(3 * b)], &a.boardPictures[size_t(3 * b + 1)],
                               &a.boardPictures[size_t(3 * b + 2)]};
    }
    return a;
}

}  // namespace

const SignBoxStyle& SignBox(int kind) { return Art().styles[size_t(kind < 0 || kind > 7 ? 0 : kind)]; }
const StallBoard& StallBoardArt(int board) { return Art().boards[size_t(board ? 1 : 0)]; }
void ReleaseSignArt() { g_signArt.reset(); }
