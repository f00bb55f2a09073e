/*
 * Turns ground words into things to draw: GetTile returns a still lozenge, and GetAnimFrame steps
 * a surface animation for words that HasAnim accepts. Textures load on first use: m_requested
 * records that a load was tried, and the slot maps record which row of lozenges the result went
 * to. LoadSurfaceIndex has to run before HasAnim can find anything, since it sets the exists
 * flags; the animations themselves are loaded later, by GetAnimFrame. The texture loaders take no
 * lock of their own and rely on GetTile holding m_lock.
 */
#include "client/map/ground_tiles.h"

#include <cstdio>
#include <cstring>

#include "client/shell/damaged_files.h"
#include "client/shell/language_text.h"
#include "client/shell/settings.h"
#include "client/ui/animation.h"
#include "client/ui/text_ring.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "platform/win32/path.h"

// Shared by all caches, and atomic because m_lock belongs to one object and so cannot guard a
// static.
std::atomic<int> CGroundTiles::s_textureLoads{0};

namespace {

constexpr int kHalf = 16;   // every lozenge is 64 x 32
constexpr int kTileLogLine = 273;
constexpr const char* kTileLog = "tile.txt";

// Top-left corners of the 60 lozenges of a transition texture, in variant order.
constexpr int kTransitionCorners[60][2] = {
    {0, 16},    {32, 0},    {32, 64},   {64, 48},   {96, 32},   {128, 16},  {96, 64},   {128, 48},  {288, 0},
    {320, 16},  {192, 16},  {224, 32},  {256, 48},  {288, 64},  {192, 48},  {224, 64},  {288, 160}, {320, 144},
    {192, 144}, {224, 128}, {256, 112}, {288, 96},  {192, 112}, {224, 96},  {0, 144},   {32, 160},  {32, 96},
    {64, 112},  {96, 128},  {128, 144}, {96, 96},   {128, 112}, {160, 0},   {160, 32},  {160, 64},  {320, 80},
    {256, 80},  {192, 80},  {160, 160}, {160, 128}, {160, 96},  {0, 80},    {64, 80},   {128, 80},  {0, 48},
    {32, 32},   {64, 16},   {96, 0},    {224, 0},   {256, 16},  {288, 32},  {320, 48},  {224, 160}, {256, 144},
    {288, 128}, {320, 112}, {0, 112},   {32, 128},  {64, 144},  {96, 160}};

// Row-by-row numbering of lozenges whose even rows hold `even` lozenges from x = 0 and whose odd
// rows hold `even - 1` from x = 32, 64 pixels apart, rows 16 pixels apart.
void RowCorner(int variant, int even, int* x, int* y) {
    // A pair is one even row plus the odd row below it. With even = 3 a pair holds 5 lozenges, so
    // variant 9 falls in the second pair (row 2) with k = 4; that is past the even row, so k
    // becomes 1 and the corner is (96, 48).
    const int pair = 2 * even - 1;
    const int row = 2 * (variant / pair);
    int k = variant % pair;
    if (k < even) {
        *x = 64 * k;
        *y = 16 * row;
    } else {
        k -= even;
        *x = 32 + 64 * k;
        *y = 16 * (row + 1);
    }
}

}  // namespace

void CGroundTiles::PlainCorner(int variant, int* x, int* y) { RowCorner(variant, 3, x, y); }
void CGroundTiles::VariantCorner(int variant, int* x, int* y) { RowCorner(variant, 6, x, y); }
void CGroundTiles::TransitionCorner(int variant, int* x, int* y) {
    *x = kTransitionCorners[variant][0];
    *y = kTransitionCorners[variant][1];
}

CGroundTiles::CGroundTiles() {
    // -1 means not tried yet, 0 means nothing to draw, and a positive value is the slot that holds
    // the lozenges.
    for (int32_t& s : m_plainSlot) s = -1;
    for (auto& row : m_transitionSlot)
        for (int32_t& s : row) s = -1;
    for (int32_t& s : m_variantSlot) s = -1;
    std::memset(m_requested, 0, sizeof m_requested);
    // Slot 0 stays empty: the first transition texture takes slot 1, so that a missing one
    // (mapped to slot 0) draws nothing rather than another texture.
    m_transitionSlotsUsed = 1;
    // LogTextureLoad only appends, so the old log has to go here. The static load counter is not
    // reset with it.
    DeleteResolvedFile(kTileLog);
}

CGroundTiles::~CGroundTiles() { Release(); }

void CGroundTiles::LoadSurfaceIndex() {
    std::lock_guard<std::mutex> lock(m_lock);
    char pack[32], path[48];
    for (int p = 0; p < 64; ++p) {
        // Row p is reset before pack p is opened, while the marks below go to row p - 1, which the
        // previous turn has already reset. The reset therefore cannot wipe out a mark just made.
        for (SurfaceAnim& entry : m_anims[p]) {
            delete entry.animation;
            entry = SurfaceAnim{};
        }
        std::snprintf(pack, sizeof pack, "surface/%02d.dat", p);
        // The open comes first in the condition so that pack 00 is opened too, before its turn is
        // cut short.
        if (WFile::OpenDataFile(pack) != 0 || p == 0) continue;
        // Pack 00 holds only the fallback animation.
        for (int j = 13; j <= 63; ++j) {
            std::snprintf(path, sizeof path, "surface/%02d/%02d.tca", p, j);
            WFile file;
            if (file.Open(path) != 0) continue;
            // File numbers start at 1 and the table at 0: surface/05/13.tca is marked at
            // m_anims[4][12], the entry AnimEntry picks for A = B = 4 and set 12.
            m_anims[p - 1][j - 1].exists = 1;
            m_anims[p - 1][j - 1].frame = 0;
        }
    }
}

void CGroundTiles::LogTextureLoad(const char* path) {
    // Counts before the switch is tested, so the numbers in the log include loads made while
    // logging was off.
    const int count = ++s_textureLoads;
    if (!g_walkMessage) return;
    char label[256];
    // Works on a copy because ConvertInPlace changes the text it is given.
    std::snprintf(label, sizeof label, "%s", LanguageLine(kTileLogLine));
    ConvertInPlace(label);
    FILE* log = OpenResolvedFile(kTileLog, "a+");
    if (!log) return;
    std::fprintf(log, "%d %u%s%s\n", count, unsigned(timeGetTime()), label, path);
    std::fclose(log);
}

bool CGroundTiles::ReadTexture(const char* stem, WBitmap& out, bool* fromJpg) {
    char path[64];
    for (const char* ext : {"jpg", "bmp"}) {
        std::snprintf(path, sizeof path, "surface/tile/%s.%s", stem, ext);
        WFile file;
        if (file.Open(path) != 0) continue;
        if (!out.Load(file.GetData(), size_t(file.GetSize()))) {
            // A .jpg that opens but does not decode is reported, and the .bmp is still tried.
            ReportDamagedFile(path, "not a picture");
            continue;
        }
        *fromJpg = ext[0] == 'j';
        if (*fromJpg) LogTextureLoad(path);
        return true;
    }
    return false;
}

void CGroundTiles::LoadOwnTexture(int n, bool variant) {
    int32_t* map = variant ? m_variantSlot : m_plainSlot;
    // Any value from 0 up means the question is settled, whether the texture was loaded or found
    // missing.
    if (n >= 1 && map[n - 1] >= 0) return;
    char stem[8];
    if (variant)
        std::snprintf(stem, sizeof stem, "%02d%02d", n, n);
    else
        std::snprintf(stem, sizeof stem, "%02d", n);
    bool jpg = false;
    WBitmap& image = variant ? m_variantImages[n] : m_plainImages[n];
    if (!ReadTexture(stem, image, &jpg)) {
        if (n >= 1) {
            // Slot 0 marks the texture as missing; GetTile then serves the lozenges of slot 0.
            map[n - 1] = 0;
            return;
        }
        image.Create(variant ? 384 : 192, variant ? 159 : 95);
        image.Clear(0x8410);
    }
    if (n >= 1) map[n - 1] = n;
    const int count = variant ? kVariantLozenges : kPlainLozenges;
    WLozenge* lozenges = variant ? m_variant[n] : m_plain[n];
    for (int v = 0; v < count; ++v) {
        int x, y;
        if (variant)
            VariantCorner(v, &x, &y);
        else
            PlainCorner(v, &x, &y);
        // Cuts all the lozenges at once, so later calls of GetTile only have to pick one.
        lozenges[v].Create(image, x, y, kHalf);
    }
}

void CGroundTiles::LoadTransition(int a, int b) {
    // The arguments are tile numbers from 1 to 32, hence the - 1 in each index.
    if (m_transitionSlot[a - 1][b - 1] >= 0) return;
    // When the table is full, further pairs share slot 0 (nothing drawn).
    if (m_transitionSlotsUsed >= kTransitionSlots) {
        m_transitionSlot[a - 1][b - 1] = 0;
        return;
    }
    char stem[8];
    std::snprintf(stem, sizeof stem, "%02d%02d", a, b);
    bool jpg = false;
    const int slot = m_transitionSlotsUsed;
    WBitmap& image = m_transitionImages[slot];
    if (!ReadTexture(stem, image, &jpg)) {
        m_transitionSlot[a - 1][b - 1] = 0;
        return;
    }
    // The slot is claimed only after the read succeeded. A missing texture uses up none of the 200
    // usable slots, and the next pair tries the same one.
    ++m_transitionSlotsUsed;
    m_transitionSlot[a - 1][b - 1] = slot;
    for (int v = 0; v < kTransitionLozenges; ++v) {
        int x, y;
        TransitionCorner(v, &x, &y);
        m_transition[slot][v].Create(image, x, y, kHalf);
    }
}

WLozenge CGroundTiles::GetTile(int32_t word) {
    if (m_onGetTile) m_onGetTile();
    // Word 20645 is 5 + (5 << 5) + (20 << 10), so a = b = 6 and set = 20: lozenge 6 of the variant
    // texture 0606.
    const int a = (word & 31) + 1, b = ((word >> 5) & 31) + 1, set = (word >> 10) & 63;
    std::lock_guard<std::mutex> lock(m_lock);
    if (a != b) {
        // One table serves the three kinds without clashes: transitions use the cells off the
        // diagonal, plain textures the diagonal and variant textures column 0, which is free
        // because tile numbers start at 1. The mark is set before the load, so a failed load is
        // not repeated for each word drawn.
        if (!m_requested[a][b]) {
            m_requested[a][b] = 1;
            LoadTransition(a, b);
        }
        const int slot = m_transitionSlot[a - 1][b - 1] > 0 ? m_transitionSlot[a - 1][b - 1] : 0;
        // The set field reaches 63 but a transition has 60 lozenges, so 60 to 63 fall back to
        // lozenge 0.
        return m_transition[slot][set < kTransitionLozenges ? set : 0];
    }
    if (set >= 14) {
        if (!m_requested[a][0]) {
            m_requested[a][0] = 1;
            LoadOwnTexture(a, true);
        }
        const int slot = m_variantSlot[a - 1] > 0 ? m_variantSlot[a - 1] : 0;
        // Sets 14 to 63 give 0 to 49, exactly the 50 lozenges of a variant texture, so no range
        // check is needed.
        return m_variant[slot][set - 14];
    }
    if (!m_requested[a][a]) {
        m_requested[a][a] = 1;
        LoadOwnTexture(a, false);
    }
    const int slot = m_plainSlot[a - 1] > 0 ? m_plainSlot[a - 1] : 0;
    // Set 13 has no lozenge of its own among the 13 (0 to 12) and draws lozenge 0.
    return m_plain[slot][set <= 12 ? set : 0];
}

CGroundTiles::SurfaceAnim* CGroundTiles::AnimEntry(int32_t word) {
    const int a = word & 31, b = (word >> 5) & 31, set = (word >> 10) & 63;
    // Rows 0 to 31 serve B >= A and rows 32 to 63 serve B < A. Only B selects the row within each
    // half: A = 3, B = 1 gives row 33, whose files are in surface/34.
    return &m_anims[b < a ? 32 + b : b][set];
}

bool CGroundTiles::HasAnim(int32_t word) const {
    const int a = word & 31, b = (word >> 5) & 31;
    // Without this test, a word with B > A would land on the row of the plain tile B and show its
    // animation.
    if (b > a) return false;
    // The flags are written once at start, before any render runs.
    return const_cast<CGroundTiles*>(this)->AnimEntry(word)->exists != 0;
}

WObject* CGroundTiles::GetAnimFrame(int32_t word) {
    std::lock_guard<std::mutex> lock(m_lock);
    SurfaceAnim& entry = *AnimEntry(word);
    if (!entry.animation) {
        // Recovers row and set from the entry's position in the table, which relies on rows of 64
        // entries lying one after another.
        const int row = int(&entry - &m_anims[0][0]) / 64, set = int(&entry - &m_anims[0][0]) % 64;
        entry.animation = new CAnimation();
        char path[48];
        std::snprintf(path, sizeof path, "surface/%02d/%02d.tca", row + 1, set + 1);
        entry.animation->LoadTca(path);
        // The fallback is loaded into the same entry, so a missing file is not looked for again
        // while that animation stays loaded.
        if (!entry.animation->m_frames || entry.animation->m_frameCount <= 0) {
            entry.animation->Free();
            entry.animation->LoadTca("surface/00/00.tca");
        }
    }
    const CAnimation& anim = *entry.animation;
    // No frames in the file nor in the fallback: nothing to animate.
    if (!anim.m_frames || anim.m_frameCount <= 0) return nullptr;
    entry.age = 0;
    // Steps before returning: with 4 frames, a fresh entry yields 1, 2, 3, 0. The counter belongs
    // to the entry, so words that share an entry advance it together, once per call.
    entry.frame = (entry.frame + 1) % anim.m_frameCount;
    if (entry.frame < 0) entry.frame = 0;
    return &anim.m_frames[entry.frame];
}

void CGroundTiles::AgeAnimations() {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& row : m_anims)
        for (SurfaceAnim& entry : row)
            if (entry.animation && entry.age < 255) ++entry.age;
}

int CGroundTiles::FreeAgedAnimations() {
    std::lock_guard<std::mutex> lock(m_lock);
    int freed = 0;
    for (auto& row : m_anims)
        for (SurfaceAnim& entry : row) {
            // Age 100 is still kept; an animation goes after 101 passes without being drawn. Frame
            // pointers handed out by GetAnimFrame point into the animation, so none may be in use
            // here.
            if (!entry.animation || entry.age <= kMaxAnimAge) continue;
            delete entry.animation;
            entry.animation = nullptr;
            entry.frame = 0;
            entry.age = 0;
            ++freed;
        }
    return freed;
}

void CGroundTiles::Release() {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& row : m_anims)
        for (SurfaceAnim& entry : row) {
            // The exists flags stay set, so HasAnim answers as before and GetAnimFrame loads an
            // animation again on demand.
            delete entry.animation;
            entry.animation = nullptr;
            entry.frame = 0;
        }
    for (WBitmap& image : m_plainImages) image.Destroy();
    for (WBitmap& image : m_transitionImages) image.Destroy();
    for (WBitmap& image : m_variantImages) image.Destroy();
}
