#pragma once
// The GDI font request that engine fonts are made from: a logical font description (height,
// width, weight, face ...) as the game passes it. Only the description is kept; the engine maps
// it to an installed font when a `WFont` is created over it.
#include <cstdint>

#include "platform/engine/messages.h"

constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD GB2312_CHARSET = 134;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD OUT_TT_PRECIS = 4;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD ANTIALIASED_QUALITY = 4;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr int LF_FACESIZE = 32;

struct GdiFont {
    int height;  // > 0 cell height, < 0 character height, 0 default
    int width;   // average character width, 0 = the font's own
    int escapement;
    int orientation;
    int weight;
    DWORD italic;
    DWORD underline;
    DWORD strikeOut;
    DWORD charSet;
    DWORD outPrecision;
    DWORD clipPrecision;
    DWORD quality;
    DWORD pitchAndFamily;
    char face[LF_FACESIZE];
};
typedef GdiFont* HFONT;

// Returns a new font description, or null when the request is unusable (a face name of 32
// bytes or more, or a height beyond 2000 pixels).
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, const char* face);
// Frees a font description; true when one was given.
BOOL DeleteObject(HFONT font);
