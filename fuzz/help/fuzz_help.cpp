// The help book's outside input, stored complemented as the game folder keeps it: the first
// byte picks the reader (the topic outline with a click on every row, the description list, the
// hyperlink list, or a page laid out, drawn from a first line the input chooses, and clicked).
// The canvases are made once for the run. The page is drawn through a target that places and
// measures every glyph as the screen would but leaves its pixels out: the view's layout and
// link placement are what is under test here, and painting some five hundred glyphs took most
// of an input's time.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/quest/help_data.h"
#include "client/quest/help_text_view.h"
#include "client/quest/help_wnd.h"
#include "client/ui/text_target.h"
#include "fuzz/fuzz_window.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/engine/font.h"
#include "platform/engine/gdi_font.h"

namespace {

// The files live in the fuzz run's own folder, read as loose files by their full names.
std::string g_folder;

std::string WriteStored(const char* name, const uint8_t* data, size_t size) {
    const std::string path = g_folder + "/" + name;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (char& c : bytes) c = static_cast<char>(~static_cast<unsigned char>(c));
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

// The help window's font, made once and kept for the run.
struct Font {
    Font() {
        gdi = CreateFontA(15, 7, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                          ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
        if (gdi) font.Create(gdi, 0, 1024);
    }
    HFONT gdi = nullptr;
    WFont font;
};

WFont* HelpFont() {
    static Font* font = new Font();
    return &font->font;
}

// The screen's text target without the painting of glyphs.
class PlacingTarget : public CEngineTextTarget {
public:
    using CEngineTextTarget::CEngineTextTarget;
    int DrawGlyph(WFont* font, unsigned code, WPixel, int, int, int) override { return GlyphAdvance(font, code); }
};

WCanvas& Canvas(int which) {
    static WCanvas* canvases[2] = {new WCanvas(160, 360), new WCanvas(400, 400)};
    return *canvases[which];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = fuzz_support::ScratchFolder("tovarin-fuzz-help");
    Canvas(0);
    HelpFont();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t mode = data[0], first = data[1];
    data += 2;
    size -= 2;
    switch (mode % 4) {
    case 0: {
        CHelpData tree(nullptr, 0, 0, 106, 329, nullptr, nullptr);
        tree.m_width = 106;
        tree.m_height = 329;
        tree.LoadTopicTree(WriteStored("help.txt", data, size).c_str());
        WCanvas& canvas = Canvas(0);
        for (int row = 0; row < 40 && row * 17 <= tree.m_contentHeight; ++row) {
            tree.ClickAt(5, row * 17 + 2);
            tree.ContentHeight();
            tree.SetTopRow(first % 8);
            tree.Draw(canvas);
        }
        break;
    }
    case 1: {
        CHelpData tree(nullptr, 0, 0, 106, 329, nullptr, nullptr);
        tree.LoadDescriptions(WriteStored("desc.dat", data, size).c_str());
        break;
    }
    case 2: {
        const std::string path = WriteStored("hyperlink.dat", data, size);
        static CHelpWnd* window = new CHelpWnd(nullptr, 0, 0, 0, 0);
        window->LoadHyperlinks(path.c_str());
        for (const CHelpHyperlink& h : window->m_hyperlinks) window->FindHyperlink(h.name.c_str());
        window->ShowTopic(window->FindHyperlink("Fight"), "Fight");
        break;
    }
    default: {
        static CHelpLink links[CHelpData::kLinkRecords];
        static CHelpTextView view(0, 0, 201, 305);
        char page[CHelpData::kPageSize];
        const size_t n = size < sizeof page - 1 ? size : sizeof page - 1;
        std::memcpy(page, data, n);
        page[n] = 0;
        const int last = view.Layout(page, HelpFont(), links, CHelpData::kLinkRecords);
        view.SetFirstLine(last ? first % (last + 1) : 0);
        PlacingTarget target(&Canvas(1));
        view.Draw(target, page, links, CHelpData::kLinkRecords, 10, 10, HelpFont(), 0xFFFFFF);
        std::string file;
        for (const CHelpLink& l : links)
            if (l.Contains(l.x + 1, l.y + 1)) HelpPageFile(l.target, &file);
        break;
    }
    }
    return 0;
}
