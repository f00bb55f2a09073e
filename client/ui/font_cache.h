#pragma once
// The process-wide font cache: controls describe the font they want and share one engine font
// per distinct description, made on first request and kept for the whole run (every font
// handed out stays valid until exit).
#include <cstdint>

#include "platform/engine/gdi_font.h"

class WFont;

// A font description; a plain value compared field by field.
class CFontDesc {
public:
    CFontDesc();
    // 0 when equal; otherwise 1 when this sorts after other, -1 before.
    int Compare(const CFontDesc& other) const;
    bool operator==(const CFontDesc& other) const { return Compare(other) == 0; }
    // Sets the face, cut to fit.
    void SetFace(const char* face);

    int32_t m_height;
    int32_t m_width;
    int32_t m_weight;
    int32_t m_engineParam;  // second argument of WFont::Create
    uint32_t m_italic;
    uint32_t m_underline;
    uint32_t m_strikeOut;
    uint32_t m_charSet;
    int32_t m_escapement;
    int32_t m_orientation;
    char m_face[32];
};

class CFontCache {
public:
    static constexpr int kGrowth = 40;

    CFontCache() = default;
    virtual ~CFontCache();
    CFontCache(const CFontCache&) = delete;
    CFontCache& operator=(const CFontCache&) = delete;

    // Index of the first entry equal to desc, or -1.
    int Find(const CFontDesc& desc) const;
    // The cached engine font for desc, made on first request; null when it cannot be made
    // (then the next request tries again). Callers keep the pointer and never free it.
    WFont* GetFont(const CFontDesc& desc);
    // Makes and appends one entry; false when the font cannot be made.
    virtual bool AddFont(const CFontDesc& desc);
    // Destroys every entry (also done at exit).
    void Clear();

    CFontDesc** m_descs = nullptr;
    WFont** m_fonts = nullptr;
    HFONT* m_hfonts = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
};

extern CFontCache g_fontCache;

// Makes one GDI font and the engine font over it into the two slots. When the GDI font cannot be
// made nothing changes; when the engine font cannot be made both slots end empty.
void CreateCachedFont(WFont** fontSlot, HFONT* hfontSlot, int height, int width, int weight, int engineParam,
                      int engineSize, const char* face, uint32_t charSet, int escapement, int orientation,
                      uint32_t italic, uint32_t underline, uint32_t strikeOut, int outPrecision, int clipPrecision,
                      int quality, int pitchAndFamily);
