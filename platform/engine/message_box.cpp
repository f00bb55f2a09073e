#include "platform/engine/message_box.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/engine/canvas.h"
#include "platform/engine/display_lost.h"
#include "platform/engine/font.h"
#include "platform/engine/gdi_font.h"
#include "platform/engine/shapes.h"
#include "platform/engine/window.h"
#include "platform/win32/message_box.h"
#include "platform/win32/quit_signals.h"

namespace {
constexpr int kMargin = 20;
constexpr int kTextWidth = 380;  // widest line
constexpr int kMinWidth = 240;
constexpr int kButtonW = 88;
constexpr int kButtonH = 26;
constexpr int kFontHeight = 14;
constexpr int kLineGap = 4;

constexpr WPixel Colour(unsigned r, unsigned g, unsigned b) {
    return WPixel(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
// A neutral grey of 5-6-5 levels (v of 32): green's level 2v + 1 shows as red's and blue's.
constexpr WPixel Grey(unsigned v) { return WPixel((v << 11) | ((2 * v + 1) << 5) | v); }
constexpr WPixel kBackground = Grey(30);
constexpr WPixel kText = Colour(0, 0, 0);
constexpr WPixel kFace = Grey(28);
constexpr WPixel kFacePressed = Colour(204, 228, 247);
constexpr WPixel kEdge = Grey(21);
constexpr WPixel kEdgePressed = Colour(0, 84, 153);

// The box's font: the one the game's texts are drawn in (Latin from the sans face, every other
// script from the CJK face), made once.
WFont& BoxFont() {
    static WFont font;
    if (!font.IsValid()) {
        HFONT description = CreateFontA(kFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
        font.Create(description, 0, 0);
        DeleteObject(description);
    }
    return font;
}

// One piece of text the layout places whole: a word of single-byte characters, a blank, a
// two-byte character or a line feed. It points into the text being laid out.
struct Piece {
    const char* start = nullptr;
    size_t length = 0;
    bool blank = false;
    bool lineFeed = false;
};

std::vector<Piece> Pieces(const char* text) {
    std::vector<Piece> pieces;
    const auto* p = reinterpret_cast<const uint8_t*>(text ? text : "");
    auto twoByteLead = [](const uint8_t* at) { return *at >= 0x81 && *at <= 0xFE && at[1] != 0; };
    while (*p) {
        const uint8_t* start = p;
        bool blank = false, lineFeed = false;
        if (*p == '\n') {
            lineFeed = true;
            ++p;
        } else if (*p == '\r') {
            ++p;
            continue;
        } else if (*p == ' ' || *p == '\t') {
            blank = true;
            ++p;
        } else if (twoByteLead(p)) {
            p += 2;
        } else {
            while (*p && *p != '\n' && *p != '\r' && *p != ' ' && *p != '\t' && !twoByteLead(p)) ++p;
        }
        // A line feed carries no text; a blank (a tab too) stands as one blank.
        const char* from = lineFeed ? "" : blank ? " " : reinterpret_cast<const char*>(start);
        const size_t length = lineFeed ? 0 : blank ? 1 : size_t(p - start);
        pieces.push_back(Piece{from, length, blank, lineFeed});
    }
    return pieces;
}
}  // namespace

WMessageBoxLayout LayoutMessageBox(const char* gbkText) {
    WFont& font = BoxFont();
    WMessageBoxLayout layout;
    layout.lineHeight = font.GetHeight() + kLineGap;
    std::vector<std::string>& lines = layout.lines;
    lines.emplace_back();
    int width = 0;
    // A wrapped line keeps no blanks at its end.
    auto newLine = [&] {
        std::string& last = lines.back();
        while (!last.empty() && last.back() == ' ') last.pop_back();
        lines.emplace_back();
        width = 0;
    };
    for (const Piece& piece : Pieces(gbkText)) {
        if (piece.lineFeed) {
            newLine();
            continue;
        }
        // Blanks at the start of a wrapped line are dropped; a line the player began with blanks
        // keeps them.
        if (piece.blank && width == 0 && !lines.back().empty()) continue;
        const std::string text(piece.start, piece.length);
        const int w = font.GetTextWidth(text.c_str());
        if (width + w <= kTextWidth) {
            lines.back() += text;
            width += w;
            continue;
        }
        if (piece.blank) {
            newLine();
            continue;
        }
        if (width > 0) newLine();
        if (w <= kTextWidth) {
            lines.back() = text;
            width = w;
            continue;
        }
        // A word wider than a line is cut where it fills one.
        for (char c : text) {
            const char one[2] = {c, 0};
            const int cw = font.GetTextWidth(one);
            if (width + cw > kTextWidth && width > 0) newLine();
            lines.back() += c;
            width += cw;
        }
    }
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, font.GetTextWidth(line.c_str()));
    layout.width = std::max(kMinWidth, widest + 2 * kMargin);
    layout.textX = kMargin;
    layout.textY = kMargin;
    layout.buttonW = kButtonW;
    layout.buttonH = kButtonH;
    layout.buttonX = (layout.width - kButtonW) / 2;
    layout.buttonY = layout.textY + int(lines.size()) * layout.lineHeight + kMargin;
    layout.height = layout.buttonY + kButtonH + 14;
    return layout;
}

void PaintMessageBox(WCanvas& canvas, const WMessageBoxLayout& layout, bool pressed) {
    if (canvas.GetW() != layout.width || canvas.GetH() != layout.height) canvas.Create(layout.width, layout.height);
    canvas.Reset(0);
    WFont& font = BoxFont();
    // Front to back: the texts, then the button's face and edge, then the background.
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        canvas.SetPos(layout.textX, layout.textY + int(i) * layout.lineHeight);
        font.Draw(canvas, layout.lines[i].c_str(), kText);
    }
    const char* label = "OK";
    canvas.SetPos(layout.buttonX + (layout.buttonW - font.GetTextWidth(label)) / 2,
                  layout.buttonY + (layout.buttonH - font.GetHeight()) / 2);
    font.Draw(canvas, label, kText);
    WBox face(layout.buttonW - 2, layout.buttonH - 2, pressed ? kFacePressed : kFace);
    canvas.SetPos(layout.buttonX + 1, layout.buttonY + 1).Draw(face);
    WBox edge(layout.buttonW, layout.buttonH, pressed ? kEdgePressed : kEdge);
    canvas.SetPos(layout.buttonX, layout.buttonY).Draw(edge);
    canvas.Clear(kBackground);
}

bool WMessageBox(const char* gbkCaption, const char* gbkText, WWindow* owner) {
    // Video stays started once a box was shown: the program goes on to its own windows, and
    // SDL's cursor calls fail on a video system that was started and shut down again.
    if (!MessageBoxHasDisplay()) return false;
    // A display is named but the box cannot stand on it: the maintainer learns why (the message
    // itself has gone to standard error already).
    auto cannotShow = [](const char* why) {
        std::fprintf(stderr, "message box: not shown: %s\n", why);
        return false;
    };
    NameRefusedXRequests();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return cannotShow(SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return false;

    const WMessageBoxLayout layout = LayoutMessageBox(gbkText);
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &bounds);
    const int x = std::max(bounds.x, bounds.x + (bounds.w - layout.width) / 2);
    const int y = std::max(bounds.y, bounds.y + (bounds.h - layout.height) / 2);
    // The window the box belongs to stands behind it, even when the box comes before its first
    // frame (a start-up box): shown first, so that the box shows in front.
    if (owner) owner->Show();
    WWindow window;
    if (!window.Create(gbkCaption ? gbkCaption : "", 0, layout.width, layout.height, x, y)) return cannotShow(SDL_GetError());
    window.SetOwner(owner);
    window.Raise();
    const uint32_t id = window.SystemId();

    WCanvas canvas;
    bool pressed = false;  // the OK button is held down
    bool held = false;     // the left button went down on OK
    auto inButton = [&](int px, int py) {
        return px >= layout.buttonX && px < layout.buttonX + layout.buttonW && py >= layout.buttonY &&
               py < layout.buttonY + layout.buttonH;
    };
    auto show = [&] {
        PaintMessageBox(canvas, layout, pressed);
        window.Present(canvas, 0, 0, 0, 0, layout.width, layout.height);
    };
    show();
    bool done = false, quit = false;
    while (!done) {
        // A request to end from outside (a signal) closes the box; the program's own loop then
        // ends as that request asks.
        if (QuitSignalReceived()) {
            std::fprintf(stderr, "message box: closed by a request to end\n");
            break;
        }
        SDL_Event e;
        // The picture is shown again now and then: what the window system lost is drawn anew.
        if (!SDL_WaitEventTimeout(&e, 100)) {
            show();
            continue;
        }
        switch (e.type) {
        case SDL_QUIT:
            // The program is asked to end (a signal, the session ending): the box gives way.
            std::fprintf(stderr, "message box: closed by a request to quit\n");
            done = quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE) done = true;
            break;
        // The box is modal for the whole program: its keys come from any of its windows.
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
            case SDLK_SPACE:
            case SDLK_ESCAPE: done = true; break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT && inButton(e.button.x, e.button.y))
                held = pressed = true;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.windowID == id && held) pressed = inButton(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT && held) {
                done = inButton(e.button.x, e.button.y);
                held = pressed = false;
            }
            break;
        default: break;
        }
        if (!done) show();
    }
    window.Destroy();
    // Closing the last window also makes SDL ask the program to quit: that request was the
    // box's, not the player's wish to end the program. A quit from elsewhere is put back.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_QUIT);
    if (quit) {
        SDL_Event again{};
        again.type = SDL_QUIT;
        SDL_PushEvent(&again);
    }
    return true;
}
