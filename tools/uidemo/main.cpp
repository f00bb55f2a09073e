// Draws a demonstration screen of the UI toolkit headless and writes it to a PNG:
//   uidemo --scene text OUT.png
//   uidemo --scene controls [...] (see controls_scene.cpp)
//   uidemo --scene tree OUT.png (see tree_scene.cpp)
// The text scene shows every colour escape, a GBK paragraph, word wrap at a width, CR LF
// handling, outlined and faded text, a nine-slice box and underlined links.
#include <cstdio>
#include <cstring>
#include <string>

#include "client/ui/hyperlink.h"
#include "client/ui/main_window_text.h"
#include "client/ui/nine_slice.h"
#include "platform/engine/canvas.h"
#include "platform/engine/png_dump.h"
#include "platform/engine/shapes.h"

namespace {

// Text colours are plain 0xRRGGBB numbers passed as they are to the text calls; shapes, outlined
// text and the background take the 16-bit form, so those go through RgbTo565 first.
constexpr int kHeading = 0x9FC4F0;
constexpr int kBody = 0xE0E0E0;

// A one-pixel frame; drawn after the text inside it, so it stays behind.
void Frame(WCanvas& canvas, int x, int y, int w, int h, int colour) {
    // The far edges lie at x + w and y + h themselves, not one pixel inside. A frame at x 18 with
    // width 362 therefore has its right edge at 380.
    WLine across(w, 0, RgbTo565(colour)), down(0, h, RgbTo565(colour));
    canvas.SetPos(x, y).Draw(across);
    canvas.SetPos(x, y + h).Draw(across);
    canvas.SetPos(x, y).Draw(down);
    canvas.SetPos(x + w, y).Draw(down);
}

// Lays the sample page out at fixed positions, in two columns that start at x 20 and x 420.
// Drawing runs front to back: what is drawn first stays on top, so each section puts its text down
// before the frame or tiles behind it. The canvas is held by reference and must outlive the scene,
// and m_fonts must have been created before Draw runs.
class TextScene : public CMainWindowText {
public:
    explicit TextScene(WCanvas& canvas) : m_canvas(canvas) { SetTextCanvas(&canvas); }

    void Draw() {
        DrawLargeText(20, 10, "Tovarin UI toolkit: coloured text, fonts and links", 0xFFFFFF, 0, true);
        Escapes(20, 44);
        Gbk(20, 206);
        WordWrap(420, 206);
        LineBreaks(20, 330);
        Outlined(420, 330);
        Faded(20, 400);
        Links(420, 400);
        NineSlice(420, 480);
    }

private:
    void Heading(int x, int y, const char* text) { DrawTextWrapped(x, y, text, kHeading, 0, true, false, false, nullptr); }

    // Stacks its rows from a running cy, so the section's height depends on how many rows the
    // letters fill. Started at y 44, the letters take rows 62 and 80, and the lines below them sit
    // at 104, 122, 140 and 158, clear of the next sections at 206.
    void Escapes(int x, int y) {
        Heading(x, y, "Letter escapes (ESC + letter), main-window table; N = the default colour:");
        const char* letters = "ABCDEGHKMNRWYabcdefghkmpryw";
        int cx = x, cy = y + 18;
        for (const char* p = letters; *p; ++p) {
            // ESC takes the first copy of the letter as its colour code, which leaves two copies
            // to be seen in that colour.
            char sample[8] = {27, *p, *p, *p, ' ', 0};
            DrawText(cx, cy, sample, kBody, 0, true);
            cx += 44;
            // Cells are 44 pixels apart from x 20, so the 17th starts at 724 and the next would
            // start at 768, past 740: the 27 letters split into 17 and 10. The test runs after the
            // advance, so a count that is an exact multiple of 17 would leave an empty row before
            // the next line.
            if (cx > 740) {
                cx = x;
                cy += 18;
            }
        }
        cy += 24;
        std::string bright, dark;
        // The leading std::string makes each + a concatenation; a bare literal plus a char would
        // be pointer arithmetic.
        for (char d = '1'; d <= '7'; ++d) bright += std::string("\x1b[1;3") + d + "mbright " + d + "  ";
        for (char d = '0'; d <= '7'; ++d) dark += std::string("\x1b[3") + d + "mdark " + d + "  ";
        // The label spells ESC as three ordinary letters, so it is drawn as text; only the samples
        // appended to it hold the real escape byte.
        DrawText(x, cy, ("ESC[1;3dm: " + bright).c_str(), kBody, 0, false);
        DrawText(x, cy + 18, ("ESC[3dm:    " + dark).c_str(), kBody, 0, false);
        DrawText(x, cy + 36,
                 "\x1bRred \x1b[2;37;0mESC[2;37;0m back to default, \x1b" "Eorange \x1bNESC N default; "
                 "ESC ':' is no escape here \x1b: (colon drawn); cut form at the end: \x1b[1;31",
                 kBody, 0, false);
        DrawText(x, cy + 54, "Large text draws ESC as a glyph and ignores colours:", kBody, 0, false);
        DrawLargeText(x + 340, cy + 50, "\x1bRnot red", 0xFFFF80, 0, false);
    }

    void Gbk(int x, int y) {
        Heading(x, y, "GBK paragraph, wrapped at 360 pixels:");
        // The literal is split before "English" because a hex escape takes every hex digit that
        // follows it, and E is one. Joined up, the last byte and the E would merge into a single
        // escape that is too large for a char.
        const char* paragraph =
            "\xD5\xE2\xCA\xC7\xD2\xBB\xB6\xCE\xD6\xD0\xCE\xC4\xB6\xCE\xC2\xE4\xA3\xBA\xCB\xAB\xD7\xD6\xBD\xDA\xD7"
            "\xD6\xB7\xFB\xB0\xB4\xD7\xD6\xBB\xE6\xD6\xC6\xA3\xAC\xB5\xBD\xB4\xEF\xBF\xED\xB6\xC8\xCA\xB1\xBB\xBB"
            "\xD0\xD0\xA1\xA3\xBB\xEC\xC5\xC5" "English" "\xB5\xA5\xB4\xCA\xD2\xB2\xBF\xC9\xD2\xD4\xA1\xA3"
            " \x1bY\xBB\xC6\xC9\xAB\x1bN \x1bG\xC2\xCC\xC9\xAB";
        DrawText(x, y + 20, paragraph, kBody, 360, false);
        // Starting 2 pixels left of the text with width 362 puts the right edge exactly at x +
        // 360, the wrap width, so a line that runs too far visibly crosses it. Keep both numbers
        // in step with the width passed to DrawText.
        Frame(m_canvas, x - 2, y + 18, 362, 70, 0x405060);
    }

    void WordWrap(int x, int y) {
        Heading(x, y, "Word wrap at 300 pixels (frame = width):");
        DrawTextWrapped(x, y + 20,
                        "Words that do not fit move to the next line whole, while an\nextraordinarily"
                        "longwordwithoutanyspacesatallthatkeepsongoingandgoing is broken where it alone reaches the width.",
                        kBody, 300, false, true, true, nullptr);
        Frame(m_canvas, x - 2, y + 18, 302, 88, 0x405060);
    }

    void LineBreaks(int x, int y) {
        Heading(x, y, "CR LF: DrawText breaks on both, DrawTextWrapped only on LF:");
        DrawText(x, y + 18, "DrawText one\r\ntwo", kBody, 0, false);
        DrawTextWrapped(x + 200, y + 18, "Wrapped one\r\ntwo", kBody, 0, false, true, false, nullptr);
    }

    void Outlined(int x, int y) {
        Heading(x, y, "Outlined text (escapes ignored):");
        DrawOutlinedText(&m_canvas, "\x1bR" "12345 Hero \xD0\xA1\xC3\xF7", x + 10, y + 24, RgbTo565(0xFFE040));
        DrawOutlinedText(&m_canvas, "-250", x + 250, y + 24, RgbTo565(0xFF4040));
    }

    void Faded(int x, int y) {
        Heading(x, y, "Faded text at alpha 256, 160 and 80, centred on 360 pixels:");
        const int alphas[] = {256, 160, 80};
        for (int k = 0; k < 3; ++k)
            DrawFadedText(x, y + 22 + 34 * k, m_fonts.arial30[0], m_fonts.arial30[1], "\x1bYLevel up!\x1bN fading",
                          0xFFFFFF, 360, alphas[k], false, false);
        Frame(m_canvas, x - 2, y + 18, 362, 108, 0x405060);
    }

    void Links(int x, int y) {
        Heading(x, y, "Links: player, item, cut item (text-box style shadow):");
        WFont* font = m_fonts.arial12;
        const char* links[] = {
            "\t+16777215,\xD0\xA1\xC3\xF7=1234\t-",
            "\t*16711680,[\xCE\xEF\xC6\xB7 Sword]=1,2,3\t/",
            "\t*65280,[Very long item name]=4,5,6\t/",
        };
        const int cuts[] = {0, 0, 16};
        for (int k = 0; k < 3; ++k) {
            // next starts at -1 for every link, so a value left over from the previous row can't
            // pass for a parsed one.
            int lx = x + 10, ly = y + 22 + 20 * k, next = -1;
            DrawText(lx, ly, "see", kBody, 0, false);
            lx += 30;
            // lx and ly go in by address, and the caption after the link is placed from whatever
            // position the call leaves in them. Only the third link gets a cut, of 16.
            DrawHyperlink(links[k], font, &m_canvas, &lx, &ly, &next, true, cuts[k]);
            DrawText(lx + 4, ly, next > 0 ? "(link parsed)" : "(no link)", 0x808080, 0, false);
        }
    }

    void NineSlice(int x, int y) {
        // The caption comes before the tiles because the centre tiles cover the same area and
        // would otherwise hide it.
        DrawTextWrapped(x + 16, y + 14, "A nine-slice frame: corners, edges and centre tiles", 0xFFFFFF, 300, false,
                        true, true, nullptr);
        WBox corner(8, 8, RgbTo565(0xE0C070)), across(16, 8, RgbTo565(0xA07840)), down(8, 16, RgbTo565(0xA07840)),
            centre(16, 16, RgbTo565(0x283040));
        // Tiles run row by row from the top left, each with its box's own size. The four corners
        // share one box, as do the two edges of each direction; the tiles only point at these
        // locals, which have to stay alive until DrawNineSlice returns.
        SliceTile tiles[9] = {{&corner, 8, 8}, {&across, 16, 8},  {&corner, 8, 8},
                              {&down, 8, 16},  {&centre, 16, 16}, {&down, 8, 16},
                              {&corner, 8, 8}, {&across, 16, 8},  {&corner, 8, 8}};
        int width = 340, height = 70;
        DrawNineSlice(&m_canvas, x, y, &width, &height, tiles);
    }

    WCanvas& m_canvas;
};

}  // namespace

// Every other scene lives in its own file (NAME_scene.cpp) and parses its own arguments.
int RunControlsScene(int argc, char** argv);
int RunTreeScene(int argc, char** argv);
int RunTextViewsScene(int argc, char** argv);
int RunInputScene(int argc, char** argv);
int RunBagScene(int argc, char** argv);
int RunQuizScene(int argc, char** argv);
int RunSkillsScene(int argc, char** argv);
int RunShopScene(int argc, char** argv);
int RunHelpScene(int argc, char** argv);
int RunPersonScene(int argc, char** argv);
int RunMessagesScene(int argc, char** argv);
int RunPetsScene(int argc, char** argv);
int RunCompoundScene(int argc, char** argv);
int RunMakeScene(int argc, char** argv);
int RunArkScene(int argc, char** argv);
int RunShopListsScene(int argc, char** argv);
int RunGuideScene(int argc, char** argv);
int RunHistoryScene(int argc, char** argv);
int RunGmHelpScene(int argc, char** argv);
int RunSectHallScene(int argc, char** argv);
int RunEventsScene(int argc, char** argv);
int RunHotKeysScene(int argc, char** argv);
int RunHudScene(int argc, char** argv);
int RunPanelsScene(int argc, char** argv);
int RunWheelScene(int argc, char** argv);
int RunBankScene(int argc, char** argv);
int RunUnreachedScene(int argc, char** argv);

namespace {

// run gets the command line unchanged, so a scene still finds its own name in argv[2], and its
// result becomes the exit code of the program.
struct Scene {
    const char* name;
    int (*run)(int argc, char** argv);
};
// A new scene needs a row here and a declaration above. That declaration has to stay outside the
// unnamed namespace, or it would name a different function, local to this file, and the link would
// fail. Names are compared exactly.
constexpr Scene kScenes[] = {
    {"controls", RunControlsScene}, {"tree", RunTreeScene},         {"textviews", RunTextViewsScene},
    {"input", RunInputScene},       {"bag", RunBagScene},           {"quiz", RunQuizScene},
    {"person", RunPersonScene},     {"pets", RunPetsScene},         {"skills", RunSkillsScene},
    {"shop", RunShopScene},         {"help", RunHelpScene},         {"messages", RunMessagesScene},
    {"compound", RunCompoundScene}, {"make", RunMakeScene},         {"ark", RunArkScene},
    {"shoplists", RunShopListsScene},
    {"guide", RunGuideScene},       {"history", RunHistoryScene},   {"gmhelp", RunGmHelpScene},
    {"secthall", RunSectHallScene}, {"events", RunEventsScene},
    {"hotkeys", RunHotKeysScene},   {"hud", RunHudScene},           {"panels", RunPanelsScene},
    {"wheel", RunWheelScene},       {"bank", RunBankScene},         {"unreached", RunUnreachedScene},
};

}  // namespace

int main(int argc, char** argv) {
    // The text scene has no row in the table, so its name falls through this loop to the check
    // below, as an unknown name does.
    if (argc >= 3 && std::strcmp(argv[1], "--scene") == 0)
        for (const Scene& scene : kScenes)
            if (std::strcmp(argv[2], scene.name) == 0) return scene.run(argc, argv);
    // The count is tested first, so argv[1] and argv[2] are read only when they exist. "--scene
    // text" without an output path has an argc of 3 and ends in the usage text with code 2.
    if (argc != 4 || std::strcmp(argv[1], "--scene") != 0 || std::strcmp(argv[2], "text") != 0) {
        std::fprintf(stderr, "usage: uidemo --scene text OUT.png | --scene NAME ... with NAME one of:");
        for (const Scene& scene : kScenes) std::fprintf(stderr, " %s", scene.name);
        std::fprintf(stderr, " (each scene prints its own usage)\n");
        return 2;
    }
    WCanvas canvas(800, 600);
    TextScene scene(canvas);
    if (!scene.m_fonts.Create()) {
        std::fprintf(stderr, "uidemo: the fonts could not be made\n");
        scene.m_fonts.Destroy();
        return 1;
    }
    scene.Draw();
    // Clearing after the drawing is intended: the background goes in behind what is already there,
    // as with the frames.
    canvas.Clear(RgbTo565(0x3A4250));
    // The result is kept so that the fonts are destroyed on both the failing and the successful
    // way out.
    const bool ok = WriteCanvasPng(canvas, argv[3]);
    scene.m_fonts.Destroy();
    if (!ok) {
        std::fprintf(stderr, "uidemo: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
