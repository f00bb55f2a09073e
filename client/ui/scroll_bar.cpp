/*
 * Three controls that convert between a pointer position along a bar and a position or value, and
 * report the result through a callback with a byte offset. CScrollBar derives a track and a thumb
 * length from the item count, then keeps item position and thumb offset side by side: setters
 * place the thumb from the position, while clicks and drags read the position from the thumb.
 * CSimpleScrollBar and CSlider work the same way with a value from 0 to a maximum, without an
 * element tree. Button down either grabs the thumb or jumps, mouse moves act on the grab, and
 * button up ends it.
 */
#include "client/ui/scroll_bar.h"

#include "client/ui/animation.h"
#include "client/ui/draw_guard.h"
#include "platform/engine/canvas.h"

// ---- CScrollBar -----------------------------------------------------------------------------

CScrollBar::CScrollBar(CWidget* host, int x, int y, int width, int height, const char* thumbPath, uint32_t style,
                       CUiElement* parent)
    : CUiElement(host, x, y, width, height, style, parent) {
    m_thumb = new CUiAnimationFile(thumbPath);
    // The thumb image must be loaded first, because the lengths are multiples of its tile. The
    // call is virtual, but inside a constructor it runs this class's own version.
    UpdateThumb();
    // With no items yet, UpdateThumb has just computed a track of 0. This provisional track lasts
    // until the next UpdateThumb, normally the one in SetCount.
    if (HasImage()) m_track = BarLength() - ImageLength();
}

CScrollBar::~CScrollBar() { delete m_thumb; }

int CScrollBar::ImageLength() const {
    if (!HasImage()) return 0;
    const WSprite& tile = m_thumb->GetAnimation()->m_frames[0];
    return Vertical() ? tile.GetH() : tile.GetW();
}

// Works out lengths only; the thumb offset is left alone, so SetCount places the thumb afterwards.
// With a 200-pixel bar, 12-pixel tiles, 21 items and scale 0x300, the track is 20 * 768 / 256 =
// 60. The remaining 140 pixels are cut to whole tiles, giving a thumb of 132.
void CScrollBar::UpdateThumb() {
    m_rect.m_redrawAll = 1;
    if (!HasImage()) return;
    const int image = ImageLength();
    const int length = BarLength();
    int track = int((int64_t(m_count) - 1) * m_thumbScale / 256);
    if (track < 0) track = 0;
    // Leaves room for the shortest thumb: a start cap, one tile and an end cap. On a bar shorter
    // than three tiles this limit is itself negative, hence the second check against 0.
    if (track > length - 3 * image) track = length - 3 * image;
    if (track < 0) track = 0;
    m_track = track;
    int thumb = length - track;
    if (image > 0) thumb -= thumb % image;
    if (thumb < 3 * image) thumb = 3 * image;
    m_thumbLength = thumb;
}

// Runs on every placement or move, even when the position has not changed, so a listener must
// tolerate repeated values.
void CScrollBar::ReportChange() {
    if (m_change) m_change(HostObject(GetHost(), m_changeOffset), m_position, ThumbOffset());
}

// The thumb offset follows the position. The position itself is kept: reading it back from the
// rounded offset would lose items (a bar of 5 items on a 12-pixel track would turn position 4
// into 3).
void CScrollBar::PlaceThumbForPosition() {
    int& offset = ThumbOffset();
    if (m_track <= 0 || m_count <= 0) {
        offset = 0;
    } else {
        // Dividing by the count makes the last item rest just short of the track's end: position
        // 99 of 100 on a 170-pixel track gives offset 168.
        int a = int(int64_t(m_track) * m_position / m_count);
        if (a < 0) a = 0;
        if (a > m_track) a = m_track;
        offset = a;
    }
    ReportChange();
}

void CScrollBar::SetCount(int count) {
    if (count <= 0) {
        m_count = 0;
        m_position = 0;
        UpdateThumb();
        ThumbOffset() = 0;
        ReportChange();
        return;
    }
    // The order matters: the position is cut to the new count, then the track is recomputed, and
    // only then is the thumb placed, since its offset depends on the new track. Going from 20
    // items to 5 at position 12 leaves position 4.
    if (m_position > count - 1) m_position = count - 1;
    m_count = count;
    UpdateThumb();
    PlaceThumbForPosition();
}

void CScrollBar::SetPosition(int position) {
    // Without items the upper limit below would be -1, so this case is settled first and still
    // reported.
    if (m_count == 0) {
        m_position = 0;
        ThumbOffset() = 0;
        ReportChange();
        return;
    }
    if (position < 0) position = 0;
    if (position > m_count - 1) position = m_count - 1;
    m_position = position;
    PlaceThumbForPosition();
}

// Here the offset leads and the position follows, the reverse of SetPosition. Only the coordinate
// along the bar is used. With 100 items on a 170-pixel track, offset 85 gives 85 * 99 / 170 = 49,
// and offset 170 gives the last item, 99. A track below 1 is refused, which also protects the
// division.
int CScrollBar::MoveThumbTo(WPARAM, int x, int y) {
    if (!m_enabled || m_track < 1) return 0;
    m_rect.m_redrawAll = 1;
    m_hot = 1;
    int a = Vertical() ? y : x;
    if (a < 0) a = 0;
    if (a > m_track) a = m_track;
    ThumbOffset() = a;
    const int span = m_count < 1 ? 0 : m_count - 1;
    m_position = int(int64_t(a) * span / m_track);
    ReportChange();
    if (m_parentElement && m_function) m_function(m_parentElement, m_position, a);
    return 1;
}

// A step of track / count pixels maps onto less than one item (an offset's position counts
// count - 1 items along the track), so on its own the thumb would move while the list stayed.
// A click beside the thumb moves the list at least one item in the click's direction: the
// offset goes on to the nearest offset of the next item.
int CScrollBar::TrackClickOffset(int offset, int direction) const {
    // The offset passed in already includes the step, and the direction is -1 or 1. With 5 items,
    // a 12-pixel track and position 0, a step to offset 2 still reads as item 0, so the result
    // becomes (12 + 3) / 4 = 3, the first offset that reads as item 1.
    const int64_t span = m_count < 1 ? 0 : m_count - 1;
    const int64_t track = m_track;
    if (track < 1 || span < 1) return offset;
    const int clamped = offset < 0 ? 0 : offset > m_track ? m_track : offset;
    const int64_t moved = clamped * span / track;
    if (direction > 0 ? moved > m_position : moved < m_position) return offset;
    const int64_t wanted = int64_t(m_position) + direction;
    // There is no further item in this direction. The offset may lie outside the track here;
    // MoveThumbTo clamps it.
    if (wanted < 0 || wanted > span) return offset;
    // Forward: the first offset of the wanted item; back: the last offset of the wanted item.
    const int64_t a = direction > 0 ? (wanted * track + span - 1) / span : ((wanted + 1) * track - 1) / span;
    return int(a < 0 ? 0 : a > track ? track : a);
}

int CScrollBar::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (!m_enabled || !m_visible) return 0;
    const int x = LocalX(lParam), y = LocalY(lParam);
    const int hit = HitTestLocal(x, y);
    if (!hit) return 0;
    // Converts the click step from items to pixels: 10 items of 100 on a 170-pixel track make 17.
    // It can round down to 0 when there are more items than pixels, and TrackClickOffset then
    // still finds the next item.
    const int step = m_count == 0 ? 1 : int(int64_t(m_clickStep) * m_track / m_count);
    m_pressed = 1;
    const int along = Vertical() ? y : x;
    const int offset = ThumbOffset();
    if (along < offset || along > offset + m_thumbLength) {
        const int direction = along < offset ? -1 : 1;
        const int target = TrackClickOffset(offset + direction * step, direction);
        Vertical() ? MoveThumbTo(wParam, m_thumbX, target) : MoveThumbTo(wParam, target, m_thumbY);
    } else {
        // Only a press on the thumb starts a drag. The press point is kept because OnMouseMove
        // shifts the thumb by the distance from it.
        m_dragging = 1;
        m_dragX = x;
        m_dragY = y;
    }
    RunCallback();
    return hit;
}

int CScrollBar::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (!m_enabled || !m_visible) return 0;
    const int x = LocalX(lParam), y = LocalY(lParam);
    // A move without the left button ends a drag whose release never reached this bar.
    if (!(wParam & MK_LBUTTON)) m_pressed = 0;
    if (!m_pressed) m_dragging = 0;
    if (!m_dragging) return HitTestLocal(x, y) ? 1 : 0;
    MoveThumbTo(wParam, m_thumbX + x - m_dragX, m_thumbY + y - m_dragY);
    // The reference point follows the pointer even when the thumb is stopped at an end. After
    // overshooting, the thumb therefore moves back as soon as the pointer turns, without waiting
    // for it to return to the thumb.
    m_dragX = x;
    m_dragY = y;
    return 1;
}

int CScrollBar::OnLButtonUp(WPARAM, LPARAM lParam) {
    if (!m_enabled || !m_visible) return 0;
    // Ending a drag counts as handled wherever the pointer is, since a drag may leave the bar.
    if (m_dragging) {
        m_dragging = 0;
        m_pressed = 0;
        return 1;
    }
    HitTestLocal(LocalX(lParam), LocalY(lParam));
    return m_hot;
}

int CScrollBar::Draw(WCanvas& canvas, int mode, int alpha) {
    if (!m_visible || (m_style & kScrollHidden) || !HasImage()) return 0;
    CDrawGuard guard(&canvas, &m_rect.m_drawDepth, &m_rect.m_redrawAll);
    canvas.SetChange(m_rect.m_redrawAll);
    CAnimation* anim = m_thumb->GetAnimation();
    const int frames = anim->m_frameCount;
    WSprite& tile = anim->m_frames[0];
    // An image with fewer than three frames uses the middle tile in place of the missing caps.
    WSprite& startCap = anim->m_frames[frames > 1 ? 1 : 0];
    WSprite& endCap = anim->m_frames[frames > 2 ? 2 : 0];
    tile.SetUserData(alpha % 256);
    const int image = ImageLength();
    const int sx = GetScreenX(), sy = GetScreenY();
    int x, y;
    if (Vertical()) {
        x = sx + m_rect.m_width / 2 - tile.GetW() / 2;
        y = sy + m_thumbY;
    } else {
        x = sx + m_thumbX;
        y = sy + m_rect.m_height / 2 - tile.GetH() / 2;
    }
    // A thumb that has moved since the last draw must be marked as changed, both on the canvas and
    // in the element.
    if (x != m_rect.m_lastDrawX || y != m_rect.m_lastDrawY) {
        canvas.SetChange(1);
        m_rect.m_redrawAll = 1;
        m_rect.m_lastDrawX = x;
        m_rect.m_lastDrawY = y;
    }
    canvas.SetPos(x, y).Draw(startCap, mode);
    // A tile length of 0 would keep the loops below from ever ending.
    if (image <= 0) return 1;
    if (Vertical()) {
        int pen = y;
        // Lays the middle tiles so that the end cap closes exactly at the thumb length. For a
        // thumb of 50 with 10-pixel tiles, the start cap is at 0, the tiles at 10, 20 and 30, and
        // the end cap at 40.
        while (sy + m_thumbLength + m_thumbY - 3 * image >= pen) {
            pen += image;
            canvas.SetPos(x, pen).Draw(tile, mode);
        }
        canvas.SetPos(x, pen + image).Draw(endCap, mode);
    } else {
        int pen = x;
        while (sx + m_thumbLength + m_thumbX - 3 * image >= pen) {
            pen += image;
            canvas.SetPos(pen, y).Draw(tile, mode);
        }
        canvas.SetPos(pen + image, y).Draw(endCap, mode);
    }
    return 1;
}

void CScrollBar::SetChangeCallback(UiAction function, int thisOffset) {
    // A null function is ignored, so this cannot remove a callback once set.
    if (!function) return;
    m_change = function;
    m_changeOffset = thisOffset;
}

// Scales by the count, not count - 1 as MoveThumbTo does: with 100 items, offset 85 of 170 gives
// 50 here and 49 there. Nothing is reported and the thumb stays put.
int CScrollBar::SyncPosition() {
    m_position = m_track == 0 ? 0 : int(int64_t(m_count) * ThumbOffset() / m_track);
    return m_position;
}

void CScrollBar::SetClickDivisor(int n) {
    if (n <= 0) return;
    m_clickDivisor = n;
    // The added 1 keeps the step above 0 on a short track. It uses the track as it is now; later
    // count changes do not recompute it.
    m_clickStep = m_track / n + 1;
}

void CScrollBar::SetThumbScale(int scale) {
    if (scale <= 0 || scale >= m_track) return;
    m_thumbScale = scale;
    UpdateThumb();
}

void CScrollBar::SetTrackLength(int track) {
    const int image = ImageLength();
    if (!HasImage() || track < 0 || track >= BarLength() - 3 * image) return;
    m_track = track;
    int thumb = BarLength() - track;
    if (image > 0) thumb -= thumb % image;
    m_thumbLength = thumb < 3 * image ? 3 * image : thumb;
    // Stores the scale matching this track so that a later UpdateThumb comes out close to it. A
    // track of 60 with 20 items gives 768, from which UpdateThumb makes 19 * 3 = 57.
    if (m_count > 0) m_thumbScale = int(int64_t(track) * 256 / m_count);
}

// ---- CSimpleScrollBar -----------------------------------------------------------------------

CSimpleScrollBar::CSimpleScrollBar(void* owner, int x, int y, int width, int height, const char* thumbPath)
    : m_trackX(x), m_trackY(y), m_trackWidth(width), m_trackHeight(height), m_owner(owner) {
    SetThumb(thumbPath);
}

CSimpleScrollBar::~CSimpleScrollBar() { delete m_thumb; }

void CSimpleScrollBar::SetThumb(const char* path) {
    // Loads into a new object first, so a failed load keeps the current thumb and its placement.
    auto* thumb = new CAnimation;
    if (!path || thumb->LoadTca(path, 0, 0) != 0 || !thumb->m_frames) {
        delete thumb;
        return;
    }
    delete m_thumb;
    m_thumb = thumb;
    m_thumbWidth = thumb->m_width;
    m_thumbHeight = thumb->m_height;
    m_thumbY = m_trackY;
    m_thumbX = m_trackX + m_trackWidth / 2 - m_thumbWidth / 2;
}

int CSimpleScrollBar::ValueAt(int pixels) const {
    if (pixels < 0) return 0;
    const int travel = m_trackHeight - m_thumbHeight;
    // With a 100-pixel track, a 20-pixel thumb and maximum 10, the travel is 80 and pixel 39 gives
    // 4. The division is reached only with pixels at least 0 and below the travel, so the travel
    // is positive there.
    if (pixels < travel) return int(int64_t(pixels) * m_max / travel);
    return m_max;
}

// Neither clamps the value nor moves the thumb; callers do both where needed.
void CSimpleScrollBar::SetValue(int value) {
    m_value = value;
    if (m_owner && m_callback) m_callback(static_cast<char*>(m_owner) + m_callbackOffset, m_value, m_max);
}

void CSimpleScrollBar::SetMax(int maximum) {
    if (maximum < 0) return;
    m_max = maximum;
    if (m_value > maximum) SetValue(maximum);
}

void CSimpleScrollBar::MoveThumbTo(int y) {
    const int bottom = m_trackY + m_trackHeight - m_thumbHeight;
    // The bottom limit comes first so that a thumb taller than the track ends up at the track's
    // top.
    if (y > bottom) y = bottom;
    if (y < m_trackY) y = m_trackY;
    m_thumbY = y;
    SetValue(ValueAt(m_thumbY - m_trackY));
}

void CSimpleScrollBar::ScrollBy(int steps) {
    int64_t value = int64_t(m_value) + steps;
    if (value > m_max) value = m_max;
    if (value < 0) value = 0;
    // The thumb stands where a drag reports this value: the first pixel of the value's stretch
    // of the track, the track's bottom for the maximum.
    const int travel = m_trackHeight - m_thumbHeight;
    int pixels = 0;
    // Rounds up to find the first pixel that reads as the value. With travel 80 and maximum 30,
    // value 1 gives (80 + 29) / 30 = 3; ValueAt(3) is 1, while ValueAt(2) is still 0.
    if (travel > 0 && m_max > 0) pixels = value >= m_max ? travel : int((value * travel + m_max - 1) / m_max);
    m_thumbY = m_trackY + pixels;
    // The value is passed on directly, not read back from the thumb. When the maximum exceeds the
    // travel, several values share a pixel: with travel 80 and maximum 200, value 1 stands at
    // pixel 1, which reads as 2.
    SetValue(int(value));
}

bool CSimpleScrollBar::OnLButtonDown(WPARAM, LPARAM lParam) {
    const int x = CWidget::MouseX(lParam), y = CWidget::MouseY(lParam);
    if (x >= m_thumbX && x <= m_thumbX + m_thumbWidth && y >= m_thumbY && y <= m_thumbY + m_thumbHeight) {
        m_dragging = 1;
        return true;
    }
    if (!OnTrack(x, y)) return false;
    // A press on the track puts the thumb's top edge at the pointer but starts no drag.
    MoveThumbTo(y);
    return true;
}

bool CSimpleScrollBar::OnMouseMove(WPARAM, LPARAM lParam) {
    const int x = CWidget::MouseX(lParam), y = CWidget::MouseY(lParam);
    // A drag continues when the pointer leaves the track sideways; the return value only tells
    // whether it is over the track.
    if (m_dragging) MoveThumbTo(y);
    return OnTrack(x, y);
}

bool CSimpleScrollBar::OnLButtonUp(WPARAM, LPARAM lParam) {
    m_dragging = 0;
    return OnTrack(CWidget::MouseX(lParam), CWidget::MouseY(lParam));
}

void CSimpleScrollBar::Draw(WCanvas& canvas) {
    if (!m_thumb || !m_thumb->m_frames) return;
    canvas.SetChange(1);
    canvas.SetPos(m_thumbX, m_thumbY).Draw(m_thumb->m_frames[0], kDrawOpaque);
    if (!canvas.IsAllChanged()) canvas.SetChange(0);
}

// ---- CSlider --------------------------------------------------------------------------------

CSlider::CSlider(CWidget* parent, int x, int y, int width, int height, bool horizontal)
    : CControl(parent, x, y, width, height), m_horizontal(horizontal ? 1 : 0) {}

CSlider::~CSlider() {
    delete m_background;
    delete m_thumb;
}

bool CSlider::SetBackground(const char* path) {
    // The old picture goes before the new one is loaded, so a failed load leaves none to draw,
    // while the slider keeps its previous size.
    delete m_background;
    m_background = new CAnimation;
    if (!path || m_background->LoadTca(path, 0, 0) != 0 || !m_background->m_frames) return false;
    m_width = m_background->m_width;
    m_height = m_background->m_height;
    return true;
}

bool CSlider::SetThumb(const char* path) {
    delete m_thumb;
    m_thumb = new CAnimation;
    if (!path || m_thumb->LoadTca(path, 0, 0) != 0 || !m_thumb->m_frames) return false;
    // Centring uses the slider's current size, so SetBackground, which changes that size, belongs
    // before this call.
    if (m_horizontal)
        m_thumbY = m_height / 2 - m_thumb->m_height / 2;
    else
        m_thumbX = m_width / 2 - m_thumb->m_width / 2;
    return true;
}

void CSlider::SetValue(int value) {
    if (value < 0) value = 0;
    if (value > m_max) value = m_max;
    m_value = value;
    // The thumb's middle marks the value. On a 100-pixel slider with maximum 4 and a 20-pixel
    // thumb, value 1 has offset 25 and the thumb starts at 15; at value 0 it starts at -10,
    // overhanging the end.
    const int offset = m_max == 0 ? 0 : int(int64_t(Length()) * value / m_max);
    const bool hasThumb = m_thumb && m_thumb->m_frames;
    if (m_horizontal)
        m_thumbX = offset - (hasThumb ? m_thumb->m_width / 2 : 0);
    else
        m_thumbY = offset - (hasThumb ? m_thumb->m_height / 2 : 0);
    if (m_change) m_change(HostObject(Parent(), m_changeOffset), m_value, m_max);
}

void CSlider::SetValueAt(int pixels) {
    const int length = Length();
    if (length <= 0) return;
    if (pixels < 0) pixels = 0;
    if (pixels > length - 1) pixels = length - 1;
    // Divides the length into maximum + 1 equal stretches: with length 100 and maximum 4, pixels 0
    // to 19 give 0 and 80 to 99 give 4.
    int value = int(int64_t(pixels) * (int64_t(m_max) + 1) / length);
    // With more values than pixels the last pixel would miss the maximum: length 10 and maximum
    // 100 give 90 at pixel 9.
    if (pixels == length - 1 && value < m_max) value = m_max;
    SetValue(value);
}

int CSlider::OnLButtonDown(WPARAM, LPARAM lParam) {
    if (!m_shown) return 0;
    const int x = CWidget::MouseX(lParam) - ParentX() - m_x;
    const int y = CWidget::MouseY(lParam) - ParentY() - m_y;
    // The thumb is tested before the slider's bounds because it can overhang both ends and must be
    // grabbable there.
    if (m_thumb && m_thumb->m_frames && x >= m_thumbX && x < m_thumbX + m_thumb->m_width && y >= m_thumbY &&
        y < m_thumbY + m_thumb->m_height) {
        m_dragging = 1;
        return 1;
    }
    if (x < 0 || x >= m_width || y < 0 || y >= m_height) return 0;
    SetValueAt(m_horizontal ? x : y);
    return 1;
}

int CSlider::OnMouseMove(WPARAM, LPARAM lParam) {
    if (!m_shown || !m_dragging) return 0;
    if (m_horizontal)
        SetValueAt(CWidget::MouseX(lParam) - ParentX() - m_x);
    else
        SetValueAt(CWidget::MouseY(lParam) - ParentY() - m_y);
    return 1;
}

int CSlider::OnLButtonUp(WPARAM, LPARAM lParam) {
    if (!m_shown) return 0;
    m_dragging = 0;
    const int x = CWidget::MouseX(lParam) - ParentX() - m_x;
    const int y = CWidget::MouseY(lParam) - ParentY() - m_y;
    return x >= 0 && x < m_width && y >= 0 && y < m_height ? 1 : 0;
}

namespace {
// Draws the current frame of an animation and advances its counter.
void DrawTicking(WCanvas& canvas, CAnimation* anim, int32_t& tick, int divisor, int x, int y) {
    if (!anim || !anim->m_frames || anim->m_frameCount <= 0) return;
    if (divisor < 1) divisor = 1;
    // Each frame lasts for as many draws as the divisor says: 3 frames with divisor 2 run 0, 0, 1,
    // 1, 2, 2. The speed thus follows how often Draw is called.
    int frame = tick / divisor;
    // The counter outlives a change of animation or divisor, so it may point past the last frame.
    if (frame < 0 || frame >= anim->m_frameCount) frame = 0;
    canvas.SetPos(x, y).Draw(anim->m_frames[frame], kDrawOpaque);
    if (++tick >= anim->m_frameCount * divisor) tick = 0;
}
}  // namespace

void CSlider::Draw(WCanvas& canvas) {
    if (!m_shown) return;
    canvas.SetChange(1);
    const int x = ParentX() + m_x, y = ParentY() + m_y;
    DrawTicking(canvas, m_thumb, m_thumbTick, m_thumbDivisor, x + m_thumbX, y + m_thumbY);
    DrawTicking(canvas, m_background, m_backgroundTick, m_backgroundDivisor, x, y);
    if (!canvas.IsAllChanged()) canvas.SetChange(0);
}
