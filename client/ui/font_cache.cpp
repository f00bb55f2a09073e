/*
 * Finds or makes one engine font for each distinct description. GetFont searches first and calls
 * AddFont on a miss, which has CreateCachedFont fill the slots at m_count and raises the count
 * once the description is stored too. The three arrays run in parallel: index i is the same entry
 * in m_descs, m_fonts and m_hfonts. Slots from m_count up stay null, which matters because
 * CreateCachedFont deletes a handle it finds in its slot.
 */
#include "client/ui/font_cache.h"

#include <cstring>
#include <new>

#include "client/ui/coloured_text.h"
#include "platform/engine/font.h"

CFontCache g_fontCache;

CFontDesc::CFontDesc()
    : m_height(18),
      m_width(0),
      m_weight(400),
      m_engineParam(0),
      m_italic(0),
      m_underline(0),
      m_strikeOut(0),
      m_charSet(DEFAULT_CHARSET),
      m_escapement(0),
      m_orientation(0),
      m_face{} {
    SetFace("Arial");
}

void CFontDesc::SetFace(const char* face) {
    std::memset(m_face, 0, sizeof m_face);
    CopyTextCut(m_face, sizeof m_face, face);
}

template <typename T>
static int Order(T a, T b) {
    // Comparing instead of subtracting avoids overflow and also works for the unsigned fields.
    return a < b ? -1 : (a > b ? 1 : 0);
}

int CFontDesc::Compare(const CFontDesc& o) const {
    if (int c = Order(m_height, o.m_height)) return c;
    if (int c = Order(m_width, o.m_width)) return c;
    if (int c = Order(m_weight, o.m_weight)) return c;
    if (int c = Order(m_engineParam, o.m_engineParam)) return c;
    // Faces byte by byte as unsigned, never past the field even when it lacks its NUL.
    for (size_t k = 0; k < sizeof m_face; ++k) {
        const unsigned char a = static_cast<unsigned char>(m_face[k]);
        const unsigned char b = static_cast<unsigned char>(o.m_face[k]);
        if (a != b) return a < b ? -1 : 1;
        // Both names end here, so bytes behind the NUL cannot make equal names differ.
        if (a == 0) break;
    }
    if (int c = Order(m_charSet, o.m_charSet)) return c;
    if (int c = Order(m_escapement, o.m_escapement)) return c;
    if (int c = Order(m_orientation, o.m_orientation)) return c;
    if (int c = Order(m_italic, o.m_italic)) return c;
    if (int c = Order(m_underline, o.m_underline)) return c;
    return Order(m_strikeOut, o.m_strikeOut);
}

CFontCache::~CFontCache() { Clear(); }

void CFontCache::Clear() {
    for (int i = 0; i < m_count; ++i) {
        delete m_descs[i];
        if (m_fonts[i]) {
            // The engine font was created over the GDI handle, so it goes before the handle is
            // deleted.
            m_fonts[i]->Destroy();
            delete m_fonts[i];
        }
        if (m_hfonts[i]) DeleteObject(m_hfonts[i]);
    }
    delete[] m_descs;
    delete[] m_fonts;
    delete[] m_hfonts;
    m_descs = nullptr;
    m_fonts = nullptr;
    m_hfonts = nullptr;
    // Back to the empty state, so a second Clear, as in the destructor, finds nothing and the
    // cache can fill again.
    m_count = m_capacity = 0;
}

int CFontCache::Find(const CFontDesc& desc) const {
    for (int i = 0; i < m_count; ++i)
        if (m_descs[i]->Compare(desc) == 0) return i;
    return -1;
}

WFont* CFontCache::GetFont(const CFontDesc& desc) {
    int i = Find(desc);
    if (i >= 0) return m_fonts[i];
    if (!AddFont(desc)) return nullptr;
    // AddFont is virtual and reports success alone, so the index is looked up again.
    i = Find(desc);
    return i >= 0 ? m_fonts[i] : nullptr;
}

template <typename T>
static T* Grown(T* old, int count, int capacity) {
    // The trailing parentheses zero the new array, so slots behind the copied ones start null.
    T* grown = new (std::nothrow) T[static_cast<size_t>(capacity)]();
    if (grown && old) std::memcpy(grown, old, sizeof(T) * static_cast<size_t>(count));
    return grown;
}

bool CFontCache::AddFont(const CFontDesc& desc) {
    // Capacity goes 0, 40, 80. All three new arrays must exist before an old one is freed, so a
    // failed allocation leaves the cache as it was. Deleting the old arrays frees just the pointer
    // tables; the entries live on in the copies.
    if (m_count == m_capacity) {
        const int capacity = m_capacity + kGrowth;
        CFontDesc** descs = Grown(m_descs, m_count, capacity);
        WFont** fonts = Grown(m_fonts, m_count, capacity);
        HFONT* hfonts = Grown(m_hfonts, m_count, capacity);
        if (!descs || !fonts || !hfonts) {
            delete[] descs;
            delete[] fonts;
            delete[] hfonts;
            return false;
        }
        delete[] m_descs;
        delete[] m_fonts;
        delete[] m_hfonts;
        m_descs = descs;
        m_fonts = fonts;
        m_hfonts = hfonts;
        m_capacity = capacity;
    }
    CreateCachedFont(&m_fonts[m_count], &m_hfonts[m_count], desc.m_height, desc.m_width, desc.m_weight,
                     desc.m_engineParam, 1024, desc.m_face, desc.m_charSet, desc.m_escapement, desc.m_orientation,
                     desc.m_italic, desc.m_underline, desc.m_strikeOut, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     ANTIALIASED_QUALITY, DEFAULT_PITCH);
    if (!m_fonts[m_count] || !m_hfonts[m_count]) {
        // A half-made entry is cleaned up so the next request starts afresh.
        if (m_fonts[m_count]) {
            m_fonts[m_count]->Destroy();
            delete m_fonts[m_count];
            m_fonts[m_count] = nullptr;
        }
        if (m_hfonts[m_count]) {
            DeleteObject(m_hfonts[m_count]);
            m_hfonts[m_count] = nullptr;
        }
        return false;
    }
    // The description is copied, so the caller may change its own afterwards; the count rises
    // last, when the entry is complete.
    m_descs[m_count] = new CFontDesc(desc);
    ++m_count;
    return true;
}

void CreateCachedFont(WFont** fontSlot, HFONT* hfontSlot, int height, int width, int weight, int engineParam,
                      int engineSize, const char* face, uint32_t charSet, int escapement, int orientation,
                      uint32_t italic, uint32_t underline, uint32_t strikeOut, int outPrecision, int clipPrecision,
                      int quality, int pitchAndFamily) {
    if (!fontSlot || !hfontSlot) return;
    // CreateFontA takes escapement and orientation before the weight, unlike this function's own
    // parameter order.
    HFONT hfont = CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                              static_cast<DWORD>(outPrecision), static_cast<DWORD>(clipPrecision),
                              static_cast<DWORD>(quality), static_cast<DWORD>(pitchAndFamily), face);
    if (!hfont) return;
    if (*hfontSlot) DeleteObject(*hfontSlot);
    *hfontSlot = hfont;
    WFont* font = new WFont;
    // Create returns 0 on success; from then on the slots own both objects.
    if (font->Create(hfont, engineParam, engineSize) == 0) {
        *fontSlot = font;
        return;
    }
    font->Destroy();
    delete font;
    DeleteObject(hfont);
    *hfontSlot = nullptr;
}
