// The help book draws its page on every frame while it is open. This draws a full page (300
// lines of Chinese and ASCII text with several links) through the help page view, and beside it
// the main window's wrapped-text drawer drawing the same text without markup over the same
// width, so the two can be compared in one run.
#include <benchmark/benchmark.h>

#include <string>

#include "client/quest/help_data.h"
#include "client/quest/help_text_view.h"
#include "client/ui/main_window_text.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/gdi_font.h"

namespace {

// 300 lines: ASCII words, GBK characters and a link every fifth line.
std::string Page(bool links) {
    std::string page;
    for (int i = 0; page.size() < 9000; ++i) {
        if (i % 3 == 0) page += "\xB5\xE3\xBB\xF7\xB9\xD6\xCE\xEF\xBC\xB4\xBF\xC9\xBD\xF8\xD0\xD0\xB9\xA5\xBB\xF7\n";
        else page += "Line " + std::to_string(i) + " has words.\n";
        if (links && i % 5 == 0) page += "<#ff0000,[help\\0013]Next#>\n";
        else if (i % 5 == 0) page += "Next\n";
    }
    return page;
}

struct HelpFont {
    HelpFont() {
        gdi = CreateFontA(15, 7, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                          ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
        font.Create(gdi, 0, 1024);
    }
    ~HelpFont() {
        font.Destroy();
        DeleteObject(gdi);
    }
    HFONT gdi = nullptr;
    WFont font;
};

class BenchText : public CMainWindowText {
public:
    explicit BenchText(WCanvas& canvas) { SetTextCanvas(&canvas); }
};

void HelpViewDrawsAPage(benchmark::State& state) {
    HelpFont font;
    WCanvas canvas(800, 600);
    CHelpTextView view(0, 0, 201, 305);
    static CHelpLink links[CHelpData::kLinkRecords];
    const std::string page = Page(true);
    view.Layout(page.c_str(), &font.font, links, CHelpData::kLinkRecords);
    for (auto _ : state) {
        canvas.Clear(0);
        view.Draw(canvas, page.c_str(), links, CHelpData::kLinkRecords, 153, 79, &font.font, 0xFFFFFF);
        benchmark::DoNotOptimize(links[0].width);
    }
}
BENCHMARK(HelpViewDrawsAPage);

void WrappedTextDrawsTheSamePage(benchmark::State& state) {
    WCanvas canvas(800, 600);
    BenchText text(canvas);
    text.m_fonts.Create();
    const std::string page = Page(false);
    for (auto _ : state) {
        canvas.Clear(0);
        text.DrawTextWrapped(153, 79, page.c_str(), 0xFFFFFF, 201, false, true, true, nullptr);
    }
    text.m_fonts.Destroy();
}
BENCHMARK(WrappedTextDrawsTheSamePage);

}  // namespace

BENCHMARK_MAIN();
