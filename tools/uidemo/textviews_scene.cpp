// The text views scene: a text box, a chat list, a history box and the hover box's layouts,
// drawn headless over the real engine and fonts and written to a PNG:
//   uidemo --scene textviews OUT.png
// It fails when any of the four areas stays empty.
#include <cstdio>
#include <cstring>

#include "client/ui/chat_list.h"
#include "client/ui/history_box.h"
#include "client/ui/hover_box.h"
#include "client/ui/text_box.h"
#include "client/ui/text_target.h"
#include "platform/engine/canvas.h"
#include "platform/engine/png_dump.h"

namespace {

// Whether anything was drawn inside the rectangle.
bool Covered(const WCanvas& canvas, int x, int y, int w, int h) {
    for (int j = y; j < y + h && j < canvas.GetH(); ++j)
        for (int i = x; i < x + w && i < canvas.GetW(); ++i)
            if (canvas.GetCover(i, j)) return true;
    return false;
}

}  // namespace

int RunTextViewsScene(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: uidemo --scene textviews OUT.png\n");
        return 2;
    }
    WCanvas canvas(1000, 700);

    CTextBox box(nullptr, 20, 20, 300, 160, nullptr, nullptr);
    box.SetCapacity(100, 300);
    box.AddText("A text box breaks coloured text by pixel width: \x1bRred words carry their colour "
                "onto the next line\x1bN, and links stay whole: \t#65535,the gate=3,4,5\t$ and "
                "\t<16776960,the map=1\tH.\nA line feed starts a new line.");
    box.ScrollToTop();
    box.Draw(&canvas);

    CChatList chat(nullptr, 360, 20, 322, 152, nullptr);
    chat.SetCapacity(300, 300);
    chat.SetVisibleLines(8);
    chat.AddLine("\x1b[\t+16777215,Ann=42\t-\x1b] says: good morning", 42);
    chat.AddLine(" ^piv*Ya yellow notice ^piv*W and white again", 0);
    chat.AddLine("\x1b[Bob\x1b]: look at \t*65280,[Sword]=1,2,3\t/ for sale, cheap, today only, come and see", 7);
    chat.Draw(&canvas);

    CHistoryBox history(nullptr, 20, 220, 300, 120);
    for (int i = 1; i <= 8; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "\x1b[1;3%dmentry %d\x1b[2;37;0m on a fixed grid of cells", i % 7 + 1, i);
        history.AddLine(line);
    }
    history.Draw(&canvas);

    CHoverBox hover(nullptr, 0, 0, 0, 0);
    hover.SetAnchor(300, 280, 560, 1);
    std::strcpy(hover.m_text, "A tooltip in the plain box,\nleft-aligned at the anchor");
    hover.Draw(canvas);
    CEngineTextTarget target(&canvas);
    hover.DrawBoxAt(target, 560, 400,
                    "Corner box with a gem row:\n\x1b[4:H4:U2x and \x1bGcoloured\x1bN text", 0, 1, true);

    const bool drawn = Covered(canvas, 20, 20, 300, 160) && Covered(canvas, 360, 20, 322, 152) &&
                       Covered(canvas, 20, 220, 300, 120) && Covered(canvas, 96 + 400, 64 + 280, 300, 200);
    canvas.Clear(RgbTo565(0x303848));
    const bool ok = WriteCanvasPng(canvas, argv[3]);
    if (!drawn) std::fprintf(stderr, "uidemo: a text view drew nothing\n");
    return ok && drawn ? 0 : 1;
}
