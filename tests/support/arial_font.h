#pragma once
// An engine font over its own Arial GDI font, made at once: `font.IsValid()` says whether it was.
#include "platform/engine/font.h"
#include "platform/engine/gdi_font.h"

struct TestArialFont {
    HFONT gdi;
    WFont font;
    explicit TestArialFont(int height, int weight = FW_NORMAL)
        : gdi(CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                          ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial")) {
        font.Create(gdi, 0, 1024);
    }
    ~TestArialFont() {
        font.Destroy();
        DeleteObject(gdi);
    }
    TestArialFont(const TestArialFont&) = delete;
    TestArialFont& operator=(const TestArialFont&) = delete;
};
