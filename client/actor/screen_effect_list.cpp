/*
 * Keeps a list of playing effect animations and draws them on the canvas, advancing each one by
 * the millisecond clock. Adding an effect loads its animation and its delays per frame; every Draw
 * then steps the entries and drops those whose passes have run out. The mode in m_effectMode picks
 * both how AddEffect reads its numbers and how Draw paints. Removing the entry with kEventEffectId
 * also sets g_eventDimLevel back to -1, so removals must go through RemoveEntry or
 * EndMapCellEffects.
 */
#include "client/actor/screen_effect_list.h"

#include <cstdio>

#include "client/actor/character.h"
#include "client/actor/effect_texts.h"
#include "client/actor/pack_scope.h"
#include "client/actor/record_cell.h"
#include "client/game/win_game.h"
#include "client/shell/main_window.h"
#include "client/ui/animation.h"
#include "client/ui/dir_animation.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

namespace {

constexpr const char* kPerformPack = "perform.dat";
constexpr const char* kSpecialPack = "char/99.dat";
constexpr int kRestartDelay = 100;   // ms per frame of a restarted effect
constexpr int kTrailDelay = 8;       // ms per frame once the trail shows
constexpr int kTrailAlpha = 30;
constexpr int kTrailStep = 20;       // pixels between trail copies
constexpr int kFadeStep = 3;
constexpr int kCellWidth = 48, kCellHeight = 32;
constexpr int kHeroCellX = 430, kHeroCellY = 314;   // the hero cell's point on the ground canvas

// The alpha value counts only in blend mode. A null or invalid sprite draws nothing, so callers
// can pass on whatever frame they got.
void DrawFrame(WCanvas& canvas, WObject* sprite, int x, int y, int mode, int alpha) {
    if (!sprite || !sprite->IsValid()) return;
    if (mode == kDrawBlend) sprite->SetUserData(alpha);
    canvas.SetPos(x, y).Draw(*sprite, mode);
}

// Where, how often and how fast an entry plays, from now on.
void Place(ScreenEffectEntry& e, int x, int y, int repeats, int screenFlag, int delay) {
    e.x = x;
    e.y = y;
    e.repeatsLeft = repeats;
    e.screenFlag = screenFlag;
    e.defaultDelay = delay;
    e.lastFrameTime = timeGetTime();
}

}  // namespace

ScreenEffectEntry::ScreenEffectEntry() = default;
ScreenEffectEntry::~ScreenEffectEntry() = default;
ScreenEffectEntry::ScreenEffectEntry(ScreenEffectEntry&&) noexcept = default;
ScreenEffectEntry& ScreenEffectEntry::operator=(ScreenEffectEntry&&) noexcept = default;

// Gives 0 when no frames were loaded, which Draw relies on before it indexes them. A directional
// animation counts the frames of one direction, since an entry plays just one.
int ScreenEffectEntry::FrameCount() const {
    if (animation) return animation->m_frames ? animation->m_frameCount : 0;
    if (dirAnimation) return dirAnimation->m_frames ? dirAnimation->m_framesPerDirection : 0;
    return 0;
}

CScreenEffectList::CScreenEffectList() = default;
CScreenEffectList::~CScreenEffectList() = default;

// The pointer holds only until the next add or removal, as either can move the entries.
ScreenEffectEntry* CScreenEffectList::Find(int id) {
    for (ScreenEffectEntry& e : m_effectEntries)
        if (e.id == id) return &e;
    return nullptr;
}

void CScreenEffectList::AddEffect(int id, int a, int b, int c, int d, int e, int f, int g) {
    // In special mode the last two numbers, f and g, are the file and the direction, and a to e
    // keep their order behind them.
    if (m_effectMode == kSpecialMode)
        AddSpecialEffect(id, f, g, a, b, c, d, e);
    else
        AddPerformEffect(id, a, b, c, d, e);
}

void CScreenEffectList::AddPerformEffect(int id, int x, int y, int repeats, int screenFlag, int delay) {
    if (id < 1) return;
    for (size_t i = 0; i < m_effectEntries.size(); ++i) {
        ScreenEffectEntry& e = m_effectEntries[i];
        if (e.id != id) continue;
        // Tested before the cell, so a stop request works whatever position comes with it.
        if (repeats == 0) {
            RemoveEntry(i);
            return;
        }
        if (!RecordCellFits(x, y)) return;
        Place(e, x, y, repeats, screenFlag, delay);
        // The track is applied after this fill, so its delays replace the restart delay.
        for (int32_t& d : e.frameDelays) d = kRestartDelay;
        LoadSpeedTrack(e);
        return;
    }
    // No passes asks to stop an effect; for one that is not playing (it ended already) there is
    // nothing to do: an entry with no passes would never count down to its end.
    if (repeats == 0) return;
    // A cell or point no map or screen has is refused before any drawing works with it.
    if (!RecordCellFits(x, y)) return;
    PackScope pack(kPerformPack);
    ScreenEffectEntry e;
    e.id = id;
    Place(e, x, y, repeats, screenFlag, delay);
    char path[40];
    std::snprintf(path, sizeof path, "perform/%06d.tca", id);
    e.animation = std::make_unique<CAnimation>();
    e.animation->LoadTca(path);
    m_effectEntries.push_back(std::move(e));
    // The local entry has been moved from, so the track goes to the stored one.
    LoadSpeedTrack(m_effectEntries.back());
}

void CScreenEffectList::AddSpecialEffect(int id, int file, int direction, int x, int y, int repeats, int screenFlag,
                                         int delay) {
    // Unlike a perform effect, one that is already playing is neither restarted nor stopped by a
    // second request.
    if (id < 1 || Find(id) || !RecordCellFits(x, y)) return;
    PackScope pack(kSpecialPack);
    ScreenEffectEntry e;
    e.id = id;
    Place(e, x, y, repeats, screenFlag, delay);
    // The starting count stays fixed while repeatsLeft falls; DrawSpecial compares the two to find
    // the phase.
    e.repeatsTotal = repeats;
    e.direction = direction;
    e.alpha = 255;
    char path[48];
    std::snprintf(path, sizeof path, "char/99/%06d/%02d.tcp", id, file);
    e.dirAnimation = std::make_unique<CDirAnimation>();
    e.dirAnimation->LoadTcp(path);
    m_effectEntries.push_back(std::move(e));
    LoadSpeedTrack(m_effectEntries.back());
}

void CScreenEffectList::UpdateEffect(int id, int dropThreshold, int trailFlag, int trailCount, int alpha) {
    if (ScreenEffectEntry* e = Find(id)) {
        e->dropThreshold = dropThreshold;
        e->trailFlag = trailFlag;
        e->trailCount = trailCount;
        e->alpha = alpha;
    }
}

// The text is read once and kept with the entry, while the delays are set from it on each call.
// Without a track, the default delay holds for each frame of a new entry. If the animation has no
// frames, the delays stay empty and Draw passes the entry over.
void CScreenEffectList::LoadSpeedTrack(ScreenEffectEntry& entry) {
    PackScope pack(kPerformPack);
    if (!entry.hasSpeedTrack) {
        char path[48];
        std::snprintf(path, sizeof path, "perform/spd_track/%d.dat", entry.id);
        entry.hasSpeedTrack = ReadEffectText(path, &entry.speedTrack);
    }
    const int frames = entry.FrameCount();
    if (entry.frameDelays.empty() && frames > 0) entry.frameDelays.assign(size_t(frames), entry.defaultDelay);
    if (entry.hasSpeedTrack && !entry.frameDelays.empty())
        ApplySpeedTrack(entry.speedTrack.c_str(), entry.frameDelays.data(), int(entry.frameDelays.size()));
}

void CScreenEffectList::EndMapCellEffects() {
    const auto onCell = [](const ScreenEffectEntry& e) { return e.screenFlag == 0; };
    bool eventEnds = false;
    // Looked up before the erase, because afterwards nothing tells whether the event effect was
    // among the entries removed.
    for (const ScreenEffectEntry& e : m_effectEntries) eventEnds = eventEnds || (onCell(e) && e.id == kEventEffectId);
    std::erase_if(m_effectEntries, onCell);
    if (eventEnds) g_eventDimLevel = -1;
}

void CScreenEffectList::RemoveEntry(size_t index) {
    if (index >= m_effectEntries.size()) return;
    // Copied first, since after the erase this index holds the next entry or none.
    const int32_t id = m_effectEntries[index].id;
    m_effectEntries.erase(m_effectEntries.begin() + std::ptrdiff_t(index));
    if (id == kEventEffectId) g_eventDimLevel = -1;
}

// Moves on by one frame at most per call, so slow drawing stretches an effect instead of skipping
// frames. Returns false when the entry was removed; the caller's reference is then stale and the
// next entry has taken its index.
bool CScreenEffectList::StepFrame(size_t index, uint32_t now) {
    ScreenEffectEntry& e = m_effectEntries[index];
    const int frames = e.FrameCount();
    const size_t current = size_t(e.frame) < e.frameDelays.size() ? size_t(e.frame) : 0;
    // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
    if (int64_t(uint32_t(now - e.lastFrameTime)) >= e.frameDelays[current]) {
        e.lastFrameTime = now;
        ++e.frame;
    }
    if (e.frame >= frames || e.frame < 0) {
        e.frame = 0;
        // A count of -1 repeats without end. With 2, the first wrap leaves 1 and plays on, and the
        // second reaches 0 and removes the entry.
        if (e.repeatsLeft != -1 && --e.repeatsLeft == 0) {
            RemoveEntry(index);
            return false;
        }
    }
    return true;
}

void CScreenEffectList::Draw(WCanvas& canvas) {
    const uint32_t now = timeGetTime();
    const CMainWindow* mw = g_mainWindow;
    const int viewX = mw ? mw->m_viewX : 0, viewY = mw ? mw->m_viewY : 0;
    for (size_t i = 0; i < m_effectEntries.size();) {
        ScreenEffectEntry& e = m_effectEntries[i];
        // An entry whose animation did not load has no frames: it waits, undrawn, for its removal.
        if (e.FrameCount() <= 0 || e.frameDelays.empty()) {
            ++i;
            continue;
        }
        // No increment here: after a removal the same index already holds the next entry.
        if (!StepFrame(i, now)) continue;
        ScreenEffectEntry& entry = m_effectEntries[i++];
        // In special mode the other entries still advance and expire but are not drawn.
        if (m_effectMode == kSpecialMode) {
            if (entry.id == kEventEffectId) DrawSpecial(canvas, entry);
            continue;
        }
        int x = entry.x + viewX, y = entry.y + viewY;
        if (!entry.screenFlag) {
            const CCharacter* hero = g_heroCharacter;
            const int hx = hero ? hero->x : 0, hy = hero ? hero->y : 0;
            // An entry at cell 105 with the hero at 100 lands at 5 * 48 + 430 = 670 plus the
            // canvas base. Rows count the other way, so a larger cell y is higher on the screen.
            x = (entry.x - hx) * kCellWidth + (mw ? mw->base_canvas_x : 0) + kHeroCellX;
            y = (hy - entry.y) * kCellHeight + (mw ? mw->base_canvas_y : 0) + kHeroCellY;
        }
        DrawFrame(canvas, &entry.animation->m_frames[entry.frame], x, y, kDrawOpaque, 255);
    }
}

// Needs an entry made by AddSpecialEffect, as the frames come from dirAnimation. With 10 passes
// and a threshold of 2, passes 10 to 7 left fade in, 6 to 3 draw at full strength and arm the
// trail, and 2 and 1 show the trail. An UpdateEffect call that sets trailFlag starts the trail in
// the first phase too.
void CScreenEffectList::DrawSpecial(WCanvas& canvas, ScreenEffectEntry& e) {
    const CMainWindow* mw = g_mainWindow;
    const int viewX = mw ? mw->m_viewX : 0, viewY = mw ? mw->m_viewY : 0;
    CPooledSprite* sprite = e.dirAnimation->Frame(e.direction, e.frame);
    // The animation falls a pixel a frame until its last passes.
    if (e.repeatsLeft > e.dropThreshold) ++e.y;
    const int x = e.x + viewX, y = e.y + viewY;
    if (e.dropThreshold < e.repeatsLeft && e.repeatsLeft < e.repeatsTotal - 3) {
        e.trailFlag = 1;
        e.alpha = 255;
        DrawFrame(canvas, sprite, x, y, kDrawBlend, e.alpha);
        return;
    }
    if (e.trailFlag) {
        for (int32_t& d : e.frameDelays) d = kTrailDelay;
        e.alpha = kTrailAlpha;
        // A count of 3 puts copies at 0, 20 and 40 pixels to each side; the count grows with each
        // draw, so the trail spreads outwards.
        for (int k = 0; k < e.trailCount; ++k) DrawFrame(canvas, sprite, x + kTrailStep * k, y, kDrawBlend, e.alpha);
        for (int k = 0; k < e.trailCount; ++k) DrawFrame(canvas, sprite, x - kTrailStep * k, y, kDrawBlend, e.alpha);
        ++e.trailCount;
        // Restored so that the sprite itself is drawn solid over its faint copies.
        e.alpha = 255;
    } else if (e.alpha < 255) {
        e.alpha += kFadeStep;
    }
    DrawFrame(canvas, sprite, x, y, kDrawBlend, e.alpha);
}
