/*
 * Copies canvas pixels into a packed 5-6-5 buffer, converts them to 24-bit RGB through SDL and
 * saves the result as a PNG.
 */
#include "platform/engine/png_dump.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

bool WriteCanvasPng(const WCanvas& canvas, const char* path) {
    return WriteCanvasPng(canvas, path, 0, 0, canvas.GetW(), canvas.GetH());
}

bool WriteCanvasPng(const WCanvas& canvas, const char* path, int x, int y, int width, int height) {
    if (!path || width <= 0 || height <= 0) return false;
    std::vector<WPixel> pixels(size_t(width) * height, 0);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) pixels[size_t(row) * width + col] = canvas.GetPixel(x + col, y + row);
    // This surface borrows `pixels` instead of copying them, so the vector must outlive it. The
    // row pitch is width * 2 bytes, with no padding.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 16, width * 2, SDL_PIXELFORMAT_RGB565);
    if (!s) return false;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    if (!rgb) return false;
    bool ok = IMG_SavePNG(rgb, path) == 0;
    SDL_FreeSurface(rgb);
    return ok;
}
