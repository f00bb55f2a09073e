#pragma once
// Controls that turn a pointer position into a value:
//   CScrollBar        the element-tree scroll bar (horizontal or vertical) mapping an item count
//                     onto a track along which a thumb of three-frame tiles moves;
//   CSimpleScrollBar  a small vertical bar without virtual operations (the licence text);
//   CSlider           a slider with an animated thumb and background (the input count window).
#include <cstdint>

#include "client/ui/control.h"
#include "client/ui/ui_button.h"

class CAnimation;
class WCanvas;

// Scroll bar style bits.
enum ScrollBarStyle : uint32_t { kScrollHorizontal = 1, kScrollVertical = 2, kScrollHidden = 4 };

class CScrollBar : public CUiElement, public CParentCallback {
public:
    // Usual call: (window, x, y, 10, height, "menu/share/scroll.tca", kScrollVertical, null);
    // then SetChangeCallback, SetCount and SetPosition. The thumb image's frames: 0 the repeated
    // middle tile, 1 the start cap, 2 the end cap.
    CScrollBar(CWidget* host, int x, int y, int width, int height, const char* thumbPath, uint32_t style,
               CUiElement* parent);
    ~CScrollBar() override;

    // The style is fixed at construction.
    void SetStyle(uint32_t, int) override {}
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Render(WCanvas& canvas) override { return Draw(canvas, m_drawParam, m_alpha); }
    int Draw(WCanvas& canvas, int mode, int alpha) override;
    // Position clamped to 0..count - 1 (0 without items); the thumb follows.
    virtual void SetPosition(int position);
    // A new item count; the position is kept when it still exists.
    virtual void SetCount(int count);
    virtual void SetThumbLength(int pixels) { m_thumbLength = pixels; }
    // Moves the thumb to a point along the bar (element coordinates) and reports the position.
    virtual int MoveThumbTo(WPARAM wParam, int x, int y);
    // The thumb offset a click beside the thumb moves to from `offset` (one step on), going
    // further where that step would leave the list on its item.
    int TrackClickOffset(int offset, int direction) const;
    // Recomputes the track and thumb lengths from the count and the thumb scale.
    virtual void UpdateThumb();

    // Called on (host window + offset) with (position, thumb offset) when the thumb moves.
    void SetChangeCallback(UiAction function, int thisOffset);
    // Position read back from the thumb: count × offset ÷ track (count with the thumb at the end).
    int SyncPosition();
    void ScrollToEnd() { m_position = m_count - 1; }
    int GetCount() const { return m_count; }
    int GetPosition() const { return m_position; }
    int GetThumbOffset() const { return Vertical() ? m_thumbY : m_thumbX; }
    int GetTrackLength() const { return m_track; }
    int GetThumbLength() const { return m_thumbLength; }
    int GetClickStep() const { return m_clickStep; }
    int GetClickDivisor() const { return m_clickDivisor; }
    int GetThumbScale() const { return m_thumbScale; }
    bool IsDragging() const { return m_dragging != 0; }
    void SetClickStep(int n) {
        if (n > 0) m_clickStep = n;
    }
    void SetClickDivisor(int n);
    void SetThumbScale(int scale);
    void SetTrackLength(int track);

    CUiAnimationFile* m_thumb = nullptr;  // owned
    int32_t m_thumbX = 0;
    int32_t m_thumbY = 0;
    int32_t m_track = 0;
    int32_t m_clickStep = 1;
    int32_t m_clickDivisor = 10;
    uint8_t m_dragging = 0;
    int32_t m_count = 0;
    int32_t m_position = 0;
    int32_t m_thumbLength = 0;
    int32_t m_thumbScale = 0x300;  // pixels of track per item × 256
    UiAction m_change = nullptr;
    int32_t m_changeOffset = 0;
    int32_t m_dragX = 0;
    int32_t m_dragY = 0;

private:
    bool Vertical() const { return (m_style & kScrollHorizontal) == 0; }
    bool HasImage() const { return m_thumb && m_thumb->HasFrames(); }
    // Bar length along its direction, and one tile's length.
    int BarLength() const { return Vertical() ? m_rect.m_height : m_rect.m_width; }
    int ImageLength() const;
    int& ThumbOffset() { return Vertical() ? m_thumbY : m_thumbX; }
    // Puts the thumb where the current position belongs and reports it.
    void PlaceThumbForPosition();
    void ReportChange();
};

class CSimpleScrollBar {
public:
    CSimpleScrollBar(void* owner, int x, int y, int width, int height, const char* thumbPath);
    ~CSimpleScrollBar();
    CSimpleScrollBar(const CSimpleScrollBar&) = delete;
    CSimpleScrollBar& operator=(const CSimpleScrollBar&) = delete;

    // Loads the thumb; it takes the animation's size, stands at the track's top, centred.
    void SetThumb(const char* path);
    bool OnLButtonDown(WPARAM wParam, LPARAM lParam);
    bool OnMouseMove(WPARAM wParam, LPARAM lParam);
    bool OnLButtonUp(WPARAM wParam, LPARAM lParam);
    void Draw(WCanvas& canvas);
    // Ignored when negative; a value above the new maximum comes down to it.
    void SetMax(int maximum);
    // Reports (owner + offset, value, maximum) to the callback.
    void SetValue(int value);
    // The value for a thumb this many pixels below the track's top.
    int ValueAt(int pixels) const;
    // Moves the value by `steps` (negative: towards the top), kept within 0..maximum, puts the
    // thumb where a drag to that value would, and reports the value as a drag does (the wheel).
    void ScrollBy(int steps);

    int32_t m_trackX, m_trackY, m_trackWidth, m_trackHeight;
    int32_t m_thumbX = 0, m_thumbY = 0, m_thumbWidth = 0, m_thumbHeight = 0;
    uint8_t m_dragging = 0;
    CAnimation* m_thumb = nullptr;  // owned
    int32_t m_value = 0;
    int32_t m_max = 0;
    void* m_owner;
    UiAction m_callback = nullptr;
    int32_t m_callbackOffset = 0;

private:
    bool OnTrack(int x, int y) const {
        return x >= m_trackX && x <= m_trackX + m_trackWidth && y >= m_trackY && y <= m_trackY + m_trackHeight;
    }
    void MoveThumbTo(int y);
};

class CSlider : public CControl {
public:
    // Positions are relative to the parent window.
    CSlider(CWidget* parent, int x, int y, int width, int height, bool horizontal);
    ~CSlider();
    CSlider(const CSlider&) = delete;
    CSlider& operator=(const CSlider&) = delete;

    // The slider takes the background's size; false when it has no frame.
    bool SetBackground(const char* path);
    // Centres the thumb across the slider; false when it has no frame.
    bool SetThumb(const char* path);
    void SetMax(int maximum) { m_max = maximum > 0 ? maximum : 0; }
    // Clamps to 0..maximum, moves the thumb and reports (value, maximum).
    void SetValue(int value);
    // The value for a point this many pixels along the slider.
    void SetValueAt(int pixels);
    int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    int OnLButtonUp(WPARAM wParam, LPARAM lParam);
    int OnMouseMove(WPARAM wParam, LPARAM lParam);
    void Draw(WCanvas& canvas);

    int32_t m_value = 0;
    int32_t m_max = 0;
    CAnimation* m_background = nullptr;  // owned
    CAnimation* m_thumb = nullptr;       // owned
    UiAction m_change = nullptr;         // called on (parent window + offset) with (value, maximum)
    int32_t m_changeOffset = 0;
    uint8_t m_dragging = 0;
    uint8_t m_shown = 1;
    uint8_t m_horizontal;
    int32_t m_thumbX = 0;
    int32_t m_thumbY = 0;
    int32_t m_thumbTick = 0;
    int32_t m_backgroundTick = 0;
    int32_t m_thumbDivisor = 1;
    int32_t m_backgroundDivisor = 1;

private:
    CWidget* Parent() const { return static_cast<CWidget*>(m_parent); }
    int ParentX() const { return Parent() ? Parent()->m_x : 0; }
    int ParentY() const { return Parent() ? Parent()->m_y : 0; }
    int Length() const { return m_horizontal ? m_width : m_height; }
};
