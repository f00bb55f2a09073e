/*
 * Animates and draws the game's own mouse pointer and carries the player's current action mode
 * from one draw to the next. Draw picks the pictures by m_mode, asks g_cursorHooks for the image
 * of whatever is being dragged, and ends with Update, which steps the frame and moves play-once
 * modes on through m_nextMode. The animation speed therefore follows the number of draws, not the
 * clock. Hooks may be filled in late, since Draw tests each one.
 */
#include "client/ui/mouse_cursor.h"

#include <cstdio>
#include <cstring>

#include "client/ui/animation.h"
#include "client/ui/game_area.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"

CursorHooks g_cursorHooks;

namespace {

constexpr const char* kFallbackAnim = "cursor/00.tca";
constexpr int kHandMode = 16;
constexpr int kMarkerMode = 18;
constexpr int kGroundTargetMode = 14;
constexpr int kItemRestMode = 31;
constexpr int kLoopPeriod = 6;
constexpr int kMarkerPeriod = 2;
// Where the hero's cell lies on the canvas, for the walk marker.
constexpr int kHeroScreenX = 430;
constexpr int kHeroScreenY = 302;

bool HasFrames(const CAnimation* a) { return a && a->m_frames && a->m_frameCount > 0; }

// The result is never null, but it has no frames when the fallback gives none either, which is why
// drawing and stepping test HasFrames. The caller owns the object.
CAnimation* LoadCursorAnim(const char* path) {
    CAnimation* a = new CAnimation;
    a->LoadTca(path, 0, 0);
    if (!HasFrames(a)) a->LoadTca(kFallbackAnim, 0, 0);
    return a;
}

}  // namespace

CMouseCursor::CMouseCursor() {
    WFile::OpenDataFile("cursor.dat");
    WFile::OpenDataFile("menu/share.dat");
    m_blockPicture.LoadTcb("menu/share/block.tcb", 0, 0);
    char path[32];
    for (int n = 0; n < kAnimCount; ++n) {
        std::snprintf(path, sizeof path, "cursor/%02d.tca", n);
        m_anims[n] = LoadCursorAnim(path);
    }
    for (int n = 0; n < kExtraCount; ++n) {
        std::snprintf(path, sizeof path, "cursor/ex%02d.tca", n + 1);
        m_extraAnims[n] = LoadCursorAnim(path);
    }
    m_arrowPicture.LoadTcb("cursor/01.tcb", 0, 0);
    // Entering animations and the modes they lead to; leaving animations end in 0.
    static const int kEnters[15][2] = {{41, 24}, {43, 31}, {45, 7},  {47, 25}, {49, 15}, {51, 29}, {53, 1}, {55, 8},
                                       {57, 4},  {59, 30}, {61, 27}, {63, 28}, {65, 26}, {67, 5},  {69, 3}};
    // Slots not named here keep their initial 0, so an even mode such as 42, in slot 1, ends in
    // mode 0; 41 uses slot 0 and leads to 24.
    for (const auto& e : kEnters) m_nextMode[e[0] - kFirstOnce] = e[1];
    WFile::CloseDataFile("cursor.dat");
}

CMouseCursor::~CMouseCursor() {
    for (CAnimation*& a : m_anims) {
        delete a;
        a = nullptr;
    }
    for (CAnimation*& a : m_extraAnims) {
        delete a;
        a = nullptr;
    }
}

int CMouseCursor::FrameCount(int mode) const {
    const CAnimation* a = Anim(mode);
    return HasFrames(a) ? a->m_frameCount : 0;
}

// An entering animation is as sticky as the mode it leads to: 55, 57, 67 and 69 stand beside 8, 4,
// 5 and 3. Leaving animations are not sticky.
bool CMouseCursor::IsStickyMode(int mode) {
    switch (mode) {
    case 2: case 3: case 4: case 5: case 8: case 14: case 16: case 17: case 19: case 20: case 21: case 22: case 23:
    case 32: case 33: case 34: case 35: case 55: case 57: case 67: case 69: case 72: case 73:
        return true;
    default:
        return false;
    }
}

bool CMouseCursor::IsPointerShape(int mode) {
    switch (mode) {
    case 1: case 7: case 24: case 25: case 27: case 31:
    case 41: case 42: case 43: case 44: case 45: case 46: case 47: case 48: case 53: case 54: case 61: case 62:
        return true;
    default:
        return false;
    }
}

// A null label keeps the old one. At most 99 bytes are copied after the buffer is cleared, which
// leaves an ending zero; the label must not point into m_label itself.
void CMouseCursor::SetMode(int mode, const char* label) {
    m_mode = mode;
    if (mode >= 0 && mode < kAnimCount) m_frame[mode] = 0;
    if (label) {
        std::memset(m_label, 0, sizeof m_label);
        std::memcpy(m_label, label, strnlen(label, sizeof m_label - 1));
    }
}

void CMouseCursor::EnterMode(int mode) {
    m_mode = mode;
    if (mode >= 0 && mode < kAnimCount) m_frame[mode] = 0;
}

// The leaving animation is the number after the entering one: mode 3 and its entering animation 69
// both go to 70. A mode without a case here drops to 0 at once, unless it is an even play-once
// number.
void CMouseCursor::CancelMode() {
    switch (m_mode) {
    case 1: case 53: EnterMode(54); return;
    case 3: case 69: SetMode(70, nullptr); return;
    case 4: case 57: EnterMode(58); return;
    case 5: case 67: SetMode(68, nullptr); return;
    case 7: case 45: EnterMode(46); return;
    case 8: case 55: EnterMode(56); return;
    case 15: EnterMode(50); return;
    case 24: case 41: EnterMode(42); return;
    case 25: case 47: EnterMode(48); return;
    case 26: case 65: EnterMode(66); return;
    case 27: case 61: EnterMode(62); return;
    case 28: case 63: EnterMode(64); return;
    case 29: case 51: EnterMode(52); return;
    case 31: case 43: EnterMode(44); return;
    case 0: case 18: case 30: case 59: case 60: return;
    default:
        if (m_mode >= 42 && m_mode <= kLastOnce && m_mode % 2 == 0) return;  // already leaving
        SetMode(0, nullptr);
        return;
    }
}

void CMouseCursor::Update() {
    const int mode = m_mode;
    if (mode == kItemRestMode) return;
    if (mode >= kFirstOnce && mode <= kLastOnce) {
        // Played once, one frame per drawn frame. An animation without frames passes on at once,
        // so that a missing cursor file never holds a mode (the waiting mode above all).
        const int count = FrameCount(mode);
        // The last frame is shown for one draw before the mode moves on: with 4 frames, four draws
        // show frames 0 to 3 and the fourth step enters the next mode.
        if (count <= 0 || m_frame[mode] >= count - 1) {
            EnterMode(m_nextMode[mode - kFirstOnce]);
        } else {
            m_frame[mode] = (m_frame[mode] + 1) % count;
        }
        return;
    }
    // Looping modes step when the tick is 0: one draw in six, or every other draw for the marker.
    // A mode change does not reset the tick, so a new mode's first step may come a few draws late.
    if (m_tick == 0) {
        const int count = FrameCount(mode);
        if (count > 0) m_frame[mode] = (m_frame[mode] + 1) % count;
        if (mode == kMarkerMode) {
            const int arrow = FrameCount(0);
            if (arrow > 0) m_frame[0] = (m_frame[0] + 1) % arrow;
        }
    }
    m_tick = (m_tick + 1) % (mode == kMarkerMode ? kMarkerPeriod : kLoopPeriod);
}

bool CMouseCursor::DrawFrame(WCanvas& canvas, CAnimation* anim, int frame, int x, int y) {
    if (!HasFrames(anim)) return false;
    if (frame < 0 || frame >= anim->m_frameCount) frame = 0;
    canvas.SetPos(x, y).Draw(anim->m_frames[frame], kDrawOpaque);
    return true;
}

void CMouseCursor::DrawCentred(WCanvas& canvas, WObject* icon, int x, int y) {
    if (!icon) return;
    canvas.SetPos(x - icon->GetW() / 2, y - icon->GetH() / 2).Draw(*icon, kDrawOpaque);
}

void CMouseCursor::Draw(WCanvas& canvas, int x, int y) {
    m_mouseX = x;
    m_mouseY = y;
    // The point itself: the canvas shows its part from its origin on, which is the game area's
    // origin in the game and the canvas's corner on the start pages.
    const int ox = x + canvas.GetOriginX(), oy = y + canvas.GetOriginY();
    canvas.SetPos(ox, oy);
    canvas.m_redraw = 1;
    const bool held = g_cursorHooks.mouseButtonHeld && g_cursorHooks.mouseButtonHeld();
    const int px = ox, py = held ? oy + 2 : oy;  // the drawing point, lower while pressed
    const CursorHooks& h = g_cursorHooks;
    auto arrow = [&] { DrawFrame(canvas, m_anims[0], m_frame[0], px, py); };

    switch (m_mode) {
    case 16: case 19: case 23: case 32:
        // A positive drag value means an item is held, and its bag image is laid over the hand.
        // Otherwise the mode's own animation is drawn, or the arrow if that has no frames.
        if (m_dragValue > 0) {
            DrawFrame(canvas, m_anims[kHandMode], m_frame[kHandMode], px, py);
            if (WObject* image = h.itemBagImage ? h.itemBagImage(m_dragValue) : nullptr) {
                image->SetUserData(255);
                canvas.SetPos(px, py).Draw(*image, kDrawOpaque);
            }
            break;
        }
        if (!DrawFrame(canvas, Anim(m_mode), m_frame[m_mode], px, py)) arrow();
        break;
    case 17: case 20:
        arrow();
        DrawCentred(canvas, h.skillIcon ? h.skillIcon(m_dragValue) : nullptr, ox, oy);
        break;
    case 21: case 22:
        arrow();
        DrawCentred(canvas, h.lifeSkillIcon ? h.lifeSkillIcon(m_dragValue) : nullptr, ox, oy);
        break;
    case 33:
        arrow();
        if (WObject* icon = h.hotKeyItemIcon ? h.hotKeyItemIcon(m_dragValue) : nullptr) canvas.SetPos(ox, oy).Draw(*icon, kDrawOpaque);
        break;
    case 34:
        arrow();
        DrawCentred(canvas, h.hotKeySkillIcon ? h.hotKeySkillIcon(m_dragValue) : nullptr, ox, oy);
        break;
    case 35:
        arrow();
        DrawCentred(canvas, h.hotKeySpecialSkillIcon ? h.hotKeySpecialSkillIcon(m_dragValue) : nullptr, ox, oy);
        break;
    case kGroundTargetMode:
        // Never shifted by a held button: the target image marks the cell under the point.
        if (m_targetKind >= 1 && m_targetKind <= kExtraCount)
            DrawFrame(canvas, m_extraAnims[m_targetKind - 1], 0, ox, oy);
        else
            DrawFrame(canvas, m_anims[1], m_frame[1], ox, oy);
        break;
    case kMarkerMode: {
        arrow();
        int heroX = 0, heroY = 0, vx = 0, vy = 0;
        // Marker cells count rightwards in x and upwards in y from the hero. One cell right and
        // one up, with no view offset, lands at 430 + 48 = 478 and 302 - 32 = 270.
        if (h.heroCell && h.heroCell(&heroX, &heroY)) {
            if (h.viewOffset) h.viewOffset(&vx, &vy);
            DrawFrame(canvas, m_anims[kMarkerMode], m_frame[kMarkerMode],
                      (m_markerX - heroX) * kCellWidth + vx + kHeroScreenX,
                      (heroY - m_markerY) * kCellHeight + vy + kHeroScreenY);
        }
        // The marker plays once; without frames it ends at once.
        const int count = FrameCount(kMarkerMode);
        // Tested after drawing, so the last frame still appears. m_mode is written directly, which
        // leaves the arrow's frame where it is; EnterMode would restart it.
        if (count <= 0 || m_frame[kMarkerMode] >= count - 1) m_mode = 0;
        break;
    }
    // Without frames these modes draw nothing, whereas the default case falls back to the arrow.
    case 71: case 72: case 73:
        DrawFrame(canvas, Anim(m_mode), m_frame[m_mode], px, py);
        break;
    default:
        // A mode outside the table has no animation and no m_frame slot; the range test keeps the
        // index inside the array, and the arrow is shown.
        if (!DrawFrame(canvas, Anim(m_mode), m_mode >= 0 && m_mode < kAnimCount ? m_frame[m_mode] : 0, px, py)) arrow();
        break;
    }
    Update();
    if (!canvas.m_keepRedraw) canvas.m_redraw = 0;
}
