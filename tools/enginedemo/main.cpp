// Draws the engine's test picture and writes it to a PNG:
//   enginedemo OUT.png [--window] [--trace-messages] [--input-script FILE] [--frames N]
// Boxes drawn front to back (red before blue, a translucent white before green), and a line of
// Latin and Chinese text in the default 12-pixel font. With --window (or an input script, or
// message tracing) it then shows the picture in a window and runs the message loop until the
// window is closed or the script quits; every message is printed with --trace-messages.
#include <cstdio>
#include <cstring>

#include "platform/engine/application.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/png_dump.h"
#include "platform/engine/shapes.h"

namespace {

void DrawScene(WCanvas& canvas, WFont& font) {
    WBox red(200, 200, RgbTo565(0xFF0000));
    WBox blue(200, 200, RgbTo565(0x0000FF));
    WBox white(100, 100, RgbTo565(0xFFFFFF));
    WBox green(200, 200, RgbTo565(0x00FF00));
    canvas.SetPos(100, 100).Draw(red, kDrawOpaque);
    canvas.SetPos(200, 200).Draw(blue, kDrawOpaque);
    white.SetUserData(128);
    canvas.SetPos(500, 100).Draw(white, kDrawBlend);
    canvas.SetPos(450, 50).Draw(green, kDrawOpaque);
    // "Tovarin 中文" with the two Chinese characters in GBK.
    canvas.SetPos(100, 400);
    font.Draw(canvas, "Tovarin \xD6\xD0\xCE\xC4", RgbTo565(0xFFFFFF), 0);
    canvas.Clear(0);
}

class DemoApp : public WApplication {
public:
    DemoApp(WCanvas& canvas, WFont& font) : m_canvas(canvas), m_font(font) {}
    bool CreateMainWindow() override {
        return m_window.Create("Tovarin engine demo", 0, WWindow::kAreaWidth, WWindow::kAreaHeight);
    }
    void Idle() override {
        DrawScene(m_canvas, m_font);
        m_canvas.SetPos(0, 0).Blit2DC(m_window.GetDC());
    }

private:
    WCanvas& m_canvas;
    WFont& m_font;
};

}  // namespace

int main(int argc, char** argv) {
    ParseEngineArgs(&argc, argv);
    const char* out = nullptr;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) window = true;
        else if (!out) out = argv[i];
    }
    if (!out) {
        std::fprintf(stderr, "usage: enginedemo OUT.png [--window] [--trace-messages] [--input-script FILE] [--frames N]\n");
        return 2;
    }
    const WEngineOptions& o = WApplication::Options();
    window = window || o.traceMessages || !o.inputScript.empty();

    WCanvas canvas(800, 600);
    HFONT gdi = CreateFontA(12, 6, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                            ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
    WFont font;
    if (font.Create(gdi, 0, 1024) != 0) {
        std::fprintf(stderr, "enginedemo: no font could be made\n");
        DeleteObject(gdi);
        return 1;
    }
    DrawScene(canvas, font);
    bool ok = WriteCanvasPng(canvas, out);
    if (!ok) std::fprintf(stderr, "enginedemo: cannot write %s\n", out);
    int code = ok ? 0 : 1;
    if (ok && window) {
        DemoApp app(canvas, font);
        code = app.Excute();
    }
    font.Destroy();
    DeleteObject(gdi);
    return code;
}
