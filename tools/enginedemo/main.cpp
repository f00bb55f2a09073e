// Draws the engine's test picture and writes it to a PNG:
//   enginedemo OUT.png
// Boxes drawn front to back (red before blue, a translucent white before green), and a line of
// Latin and Chinese text in the default 12-pixel font.
#include <cstdio>

#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/png_dump.h"
#include "platform/engine/shapes.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: enginedemo OUT.png\n");
        return 2;
    }
    WCanvas canvas(800, 600);

    WBox red(200, 200, RgbTo565(0xFF0000));
    WBox blue(200, 200, RgbTo565(0x0000FF));
    WBox white(100, 100, RgbTo565(0xFFFFFF));
    WBox green(200, 200, RgbTo565(0x00FF00));
    canvas.SetPos(100, 100).Draw(red, kDrawOpaque);
    canvas.SetPos(200, 200).Draw(blue, kDrawOpaque);
    white.SetUserData(128);
    canvas.SetPos(500, 100).Draw(white, kDrawBlend);
    canvas.SetPos(450, 50).Draw(green, kDrawOpaque);

    HFONT gdi = CreateFontA(12, 6, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                            ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
    WFont font;
    if (font.Create(gdi, 0, 1024) != 0) {
        std::fprintf(stderr, "enginedemo: no font could be made\n");
        DeleteObject(gdi);
        return 1;
    }
    // "Tovarin 中文" with the two Chinese characters in GBK.
    canvas.SetPos(100, 400);
    font.Draw(canvas, "Tovarin \xD6\xD0\xCE\xC4", RgbTo565(0xFFFFFF), 0);

    canvas.Clear(0);
    bool ok = WriteCanvasPng(canvas, argv[1]);
    font.Destroy();
    DeleteObject(gdi);
    if (!ok) {
        std::fprintf(stderr, "enginedemo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
