// tcview FILE OUT.png
// Loads a picture file with the client's loaders and draws every frame into a contact sheet:
// one row per direction (one row for .tcb and .tca), one column per frame, each cell labelled
// "d<direction> f<frame>" with the frame's anchor marked by a small cross.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/ui/animation.h"
#include "client/ui/dir_animation.h"
#include "client/ui/picture.h"
#include "platform/engine/canvas.h"
#include "tools/imgcodec/encoder.h"

using namespace imgcodec;

namespace {

// Turns one picture file into a labelled PNG. main picks a loader by the file's first four bytes
// and fills a Sheet with a title and the frames row by row; Render lays them out, paints them on a
// canvas and saves it. A Sheet owns no sprites: its cells are borrowed pointers to frames of the
// loader objects in main, which must outlive the Render call. The cells must hold rows * cols
// entries, since Render indexes them without a check; a null entry shows as NONE.
struct Sheet {
    std::string title;
    int rows = 0;
    int cols = 0;
    // Sprite of row r, column c (null when missing).
    std::vector<WSprite*> cells;
};

constexpr int kMargin = 8;
constexpr int kLabel = 10;
constexpr int kTitle = 22;

int Render(const Sheet& s, const char* outPath) {
    // Every cell gets the size of the largest frame, but at least 40x20. With a largest frame of
    // 64x48 a cell becomes 80 wide (8 on either side) and 74 high (16 of margins, 10 for the
    // label).
    int cellW = 40, cellH = 20;
    for (WSprite* sp : s.cells)
        if (sp) {
            cellW = std::max(cellW, sp->GetW());
            cellH = std::max(cellH, sp->GetH());
        }
    cellW += 2 * kMargin;
    cellH += 2 * kMargin + kLabel;
    // A sheet of few columns widens to fit its title.
    const int width = std::max(s.cols * cellW, IndexedImage::TextWidth(s.title) + 2 * kMargin);
    const int height = kTitle + s.rows * cellH;

    // What is drawn first stays in front: the frames, then the grid and labels behind them.
    WCanvas canvas(width, height);
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.cols; ++c) {
            WSprite* sp = s.cells[size_t(r * s.cols + c)];
            if (!sp) continue;
            // The frame's top-left corner at the cell's picture area.
            canvas.SetPos(c * cellW + kMargin + sp->GetOffsetX(), kTitle + r * cellH + kLabel + kMargin + sp->GetOffsetY());
            canvas.Draw(*sp, kDrawOpaque);
        }
    IndexedImage overlay(width, height);
    overlay.Text(kMargin, 6, s.title, kWhite);
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.cols; ++c) {
            const int x = c * cellW, y = kTitle + r * cellH;
            overlay.Outline(x + 1, y + 1, cellW - 2, cellH - 2, kDarkGrey);
            overlay.Text(x + 4, y + 3, "d" + std::to_string(r) + " f" + std::to_string(c), kGrey);
            WSprite* sp = s.cells[size_t(r * s.cols + c)];
            if (!sp) {
                overlay.Text(x + kMargin, y + kLabel + kMargin, "NONE", kRed);
                continue;
            }
            // The same point that SetPos got for this frame: with offset 10,5 in the first cell
            // both use 18,45.
            const int ax = x + kMargin + sp->GetOffsetX(), ay = y + kLabel + kMargin + sp->GetOffsetY();
            overlay.Line(ax - 3, ay, ax + 3, ay, kMagenta);
            overlay.Line(ax, ay - 3, ax, ay + 3, kMagenta);
        }
    // The palette and the encoded bytes both outlive `back`, so its pointers stay valid through
    // the draw below.
    static const std::vector<uint16_t> palette = StandardPalette();
    const Bytes frame = EncodeFrame(overlay);
    WSprite back;
    back.Create(palette.data(), frame.data(), frame.size());
    canvas.SetPos(0, 0);
    canvas.Draw(back, kDrawOpaque);
    canvas.Clear(0x2104);  // a dark grey behind everything uncovered

    // The surface wraps the canvas's pixels without copying them, so the canvas must live until
    // the surface is freed. The pitch is in bytes, two for each RGB565 pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(canvas.Pixels(), width, height, 16, width * 2,
                                                              SDL_PIXELFORMAT_RGB565);
    if (!surface) {
        std::fprintf(stderr, "tcview: %s\n", SDL_GetError());
        return 1;
    }
    const int rc = IMG_SavePNG(surface, outPath);
    // Freed before the result is checked, so both outcomes release it; the pixels remain the
    // canvas's.
    SDL_FreeSurface(surface);
    if (rc != 0) {
        std::fprintf(stderr, "tcview: cannot write %s: %s\n", outPath, IMG_GetError());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tcview FILE OUT.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tcview: cannot open %s\n", argv[1]);
        return 1;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file shorter than four bytes gives a shorter magic, which matches no branch below.
    const std::string magic(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(4, bytes.size()));
    const char* name = std::strrchr(argv[1], '/') ? std::strrchr(argv[1], '/') + 1 : argv[1];

    Sheet sheet;
    CPicture picture;
    CAnimation animation;
    CDirAnimation dir;
    char info[160];
    // Starts as a failure, so an unknown magic ends in the same error as a failed load.
    int rc = kImageLoadError;
    if (magic == "TCB " || magic == "TCB+") {
        rc = picture.LoadTcbBytes(bytes.data(), bytes.size());
        if (rc == 0) {
            std::snprintf(info, sizeof info, "%s  %s  %dx%d  offset %d,%d", name, magic.c_str(), picture.m_width,
                          picture.m_height, picture.m_offsetX, picture.m_offsetY);
            sheet = {info, 1, 1, {&picture.m_sprite}};
        }
    } else if (magic == "TCA " || magic == "TCA+") {
        rc = animation.LoadTcaBytes(bytes.data(), bytes.size());
        if (rc == 0) {
            std::snprintf(info, sizeof info, "%s  %s  %d frames  %dx%d  offset %d,%d  extra %d", name, magic.c_str(),
                          animation.m_frameCount, animation.m_width, animation.m_height, animation.m_offsetX,
                          animation.m_offsetY, animation.m_extra);
            sheet = {info, 1, animation.m_frameCount, {}};
            for (int k = 0; k < animation.m_frameCount; ++k) sheet.cells.push_back(&animation.m_frames[k]);
        }
    } else if (magic == "TCP " || magic == "TCP+" || magic == "TCP#") {
        rc = dir.LoadTcpBytes(bytes.data(), bytes.size());
        if (rc == 0) {
            // The count as the file has it, a signed little-endian 16-bit number: bytes F8 FF give
            // -8. The title shows it beside the loader's own count, which sets the rows.
            const int stored = bytes.size() >= 6 ? int(int16_t(bytes[4] | bytes[5] << 8)) : 0;
            std::snprintf(info, sizeof info, "%s  %s  %d stored, %d shown directions x %d frames  offset %d,%d", name,
                          magic.c_str(), stored, dir.m_directions, dir.m_framesPerDirection, dir.m_offsetX,
                          dir.m_offsetY);
            sheet = {info, dir.m_directions, dir.m_framesPerDirection, {}};
            // Directions outside, frames inside, to match Render's r * cols + c: with 8 frames, d1
            // f2 is cell 10.
            for (int d = 0; d < dir.m_directions; ++d)
                for (int k = 0; k < dir.m_framesPerDirection; ++k) sheet.cells.push_back(dir.Frame(d, k));
        }
    }
    if (rc != 0) {
        std::fprintf(stderr, "tcview: %s: not a usable picture file (error 0x%08X)\n", argv[1], unsigned(kImageLoadError));
        return 1;
    }
    return Render(sheet, argv[2]);
}
