// The HUD's round gauges, the hit tests of the team bars and the pet portrait, and the two
// portrait caches.
#include "client/game/hud_gauges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/social/team_roster.h"
#include "platform/engine/bitmap.h"

int32_t g_petPortraitX = 135, g_petPortraitY = 10;

namespace {

// The grey of a 5-6-5 pixel: the smallest of its three channel values in every channel (green
// doubled to its six bits).
inline WPixel Grey(WPixel p) {
    const unsigned r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
    const unsigned c = std::min({r, g, b});
    return WPixel(c * 0x0841);
}

// Greys the pixels [x0, x1) of a row whose alpha is not 0.
inline void GreyRun(WAlphaBitmap& shown, int row, int x0, int x1) {
    WPixel* pixels = shown.Row(row);
    const uint8_t* alpha = shown.ChannelLine(row);
    for (int x = x0; x < x1; ++x)
        if (alpha[x]) pixels[x] = Grey(pixels[x]);
}

}  // namespace

void ShadeRoundGauge(WAlphaBitmap* shown, const WAlphaBitmap* source, int angle) {
    if (!shown || !source || !shown->IsValid() || !source->IsValid()) return;
    const int w = shown->GetW(), h = shown->GetH();
    if (source->GetW() != w || source->GetH() != h) return;
    int a = angle;
    if (a < 0)
        a = 359 - (-1 - a) % 360;
    else if (a > 360)
        a %= 360;
    for (int y = 0; y < h; ++y) std::memcpy(shown->Row(y), source->Row(y), size_t(w) * sizeof(WPixel));

    const int cx = w / 2, cy = h / 2;
    // The quadrants clockwise from 12 o'clock: rows [top, bottom) and columns [left, right).
    struct Quadrant { int top, bottom, left, right; };
    const Quadrant q[4] = {{0, cy, cx, w}, {cy, h, cx, w}, {cy, h, 0, cx}, {0, cy, 0, cx}};
    const int whole = std::min(a / 90, 4);
    for (int k = 0; k < whole; ++k)
        for (int y = q[k].top; y < q[k].bottom; ++y) GreyRun(*shown, y, q[k].left, q[k].right);
    if (a % 90 == 0) return;

    // The ray at the angle, tracked row by row in 1/1024 pixel: x(row) = x(first) - t per row.
    const double t = std::tan(a * 0.017453292519444445);
    const int64_t step = static_cast<int64_t>(t * 1024);
    const int k = a / 90;
    auto rayColumn = [&](int64_t startColumn, int row) {
        const int64_t fixed = startColumn * 1024 - int64_t(row - q[k].top) * step;
        return fixed >> 10;
    };
    auto clampTo = [](int64_t v, int lo, int hi) { return int(std::clamp<int64_t>(v, lo, hi)); };
    for (int y = q[k].top; y < q[k].bottom; ++y) {
        switch (k) {
        case 0: {   // from cx to the ray
            const int64_t ray = rayColumn(cx + static_cast<int64_t>(cy * t), y);
            GreyRun(*shown, y, cx, clampTo(ray, cx, w));
            break;
        }
        case 1:     // from the ray to the right edge
            GreyRun(*shown, y, clampTo(rayColumn(cx, y), cx, w), w);
            break;
        case 2:     // from the ray to cx
            GreyRun(*shown, y, clampTo(rayColumn(cx, y), 0, cx), cx);
            break;
        default: {  // from the left edge to the ray
            const int64_t ray = rayColumn(static_cast<int64_t>(cx + cy * t), y);
            GreyRun(*shown, y, 0, clampTo(ray, 0, cx));
            break;
        }
        }
    }
}

int RingTargetAngle(int32_t value, int32_t maximum) {
    if (maximum <= 0) return 0;
    return int(360 - int64_t(360) * value / maximum);
}

bool StepRingAngle(int32_t* shown, int32_t target) {
    if (*shown < target)
        ++*shown;
    else if (*shown > target)
        *shown = std::max(*shown - 4, target);
    return *shown != target;
}

namespace {

// The bars' rows: for every member other than the hero, up to the first empty slot, its slot
// and the top of its bar. Calls `hit(slot, top)` until it answers true; returns that slot or -1.
template <class Hit>
int FindTeamBar(const CWinGame& game, Hit hit) {
    if (!game.m_teamRoster || !game.m_inTeam || !g_showTeamBars) return -1;
    const CTeamRoster& roster = *game.m_teamRoster;
    const int32_t heroId = g_heroCharacter ? g_heroCharacter->real_id : 0;
    int shownBars = 0;
    for (int slot = 0; slot < CTeamRoster::kMembers && roster.m_memberId[slot] != 0; ++slot) {
        if (roster.m_memberId[slot] == heroId) continue;
        const int top = 85 + 67 * shownBars++;
        if (hit(slot, top)) return slot;
    }
    return -1;
}

}  // namespace

int CWinGame::TeamBarAt(int x, int y) const {
    return FindTeamBar(*this, [&](int slot, int top) {
        const int right = m_teamRoster->m_expanded[slot] == 1 ? 110 : 38;
        return top <= y && y <= top + 37 && 0 <= x && x <= right;
    });
}

int CWinGame::TeamPetBarAt(int x, int y) const {
    return FindTeamBar(*this, [&](int slot, int top) {
        const CTeamRoster& r = *m_teamRoster;
        return r.m_expanded[slot] == 1 && r.m_petId[slot] > 0 && 108 <= x && x <= 130 && top <= y && y <= top + 30;
    });
}

int32_t PetPortraitAt(int x, int y) {
    const CHero* hero = g_hero;
    if (!hero || hero->m_petCount == 0 || !hero->HasSelectedPet() || hero->AllPetsSelected()) return -1;
    if (x < g_petPortraitX || x > g_petPortraitX + 33 || y < g_petPortraitY || y > g_petPortraitY + 31) return -1;
    for (const HeroPetRecord& pet : hero->m_pets)
        if (pet.id() != 0 && pet.known()) return pet.id();
    return -1;
}

namespace {

bool PortraitLoaded(const CPicture& p) { return p.m_data && p.m_width > 0 && p.m_height > 0 && p.m_sprite.IsValid(); }

struct PortraitPaths {
    const char* npc;        // by image number
    const char* body;       // by body id
    const char* fallback;   // a body without its own picture
};

CPicture* FindPortrait(std::deque<CWinGame::PortraitCacheEntry>& cache, const PortraitPaths& paths, int32_t bodyId,
                       int32_t imageNumber) {
    constexpr size_t kCached = 10;
    const bool npc = bodyId == 99;
    for (CWinGame::PortraitCacheEntry& e : cache)
        if (e.bodyId == bodyId && (!npc || e.imageNumber == imageNumber)) return e.picture.get();
    if (cache.size() >= kCached) cache.pop_front();
    CWinGame::PortraitCacheEntry entry;
    entry.bodyId = bodyId;
    entry.imageNumber = npc ? imageNumber : 0;
    entry.picture = std::make_unique<CPicture>();
    char path[260];
    if (npc)
        std::snprintf(path, sizeof path, paths.npc, imageNumber);
    else
        std::snprintf(path, sizeof path, paths.body, bodyId);
    entry.picture->LoadTcb(path);
    if (!PortraitLoaded(*entry.picture)) {
        // An NPC without a portrait shows none and is asked for again next time.
        if (npc) return nullptr;
        entry.picture->LoadTcb(paths.fallback);
    }
    cache.push_back(std::move(entry));
    return cache.back().picture.get();
}

constexpr PortraitPaths kBigPortraits = {"menu/pic/portrait/big/npc/%04d.tcb", "menu/pic/portrait/big/%d.tcb",
                                         "menu/pic/portrait/big/default.tcb"};
constexpr PortraitPaths kSmallPortraits = {"menu/pic/portrait/Small/npc/%04d.tcb", "menu/pic/portrait/Small/%d.tcb",
                                           "menu/pic/portrait/Small/npc/8112.tcb"};

}  // namespace

CPicture* CWinGame::GetBigPortrait(int32_t bodyId, int32_t imageNumber) {
    return FindPortrait(m_bigPortraits, kBigPortraits, bodyId, imageNumber);
}

CPicture* CWinGame::GetSmallPortrait(int32_t bodyId, int32_t imageNumber) {
    return FindPortrait(m_smallPortraits, kSmallPortraits, bodyId, imageNumber);
}
