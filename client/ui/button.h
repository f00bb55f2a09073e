#pragma once
// Push buttons: the image button (a four-frame .tca strip: normal, hover, pressed, disabled,
// with an optional caption), the multi-image button (one .tcb picture per state) and the text
// button (a line of coloured text). No virtual operations: the owning window hit-tests them
// and calls them from its own mouse and draw handlers.
//
// The calling protocol every window follows:
//   - hit test in window coordinates with all four edges excluded (`Contains`);
//   - mouse move: the button under the point gets OnMouseOver, which remembers it in the
//     matching g_hovered... global (`TakeHover`); the main window calls `LeaveHoveredButtons`
//     first, which returns buttons the point has left to normal;
//   - mouse down on a button: the window plays UI sound 2024 and, when the button has a click
//     callback, calls OnPress, which runs the callback at once (a click fires on press);
//   - mouse up: the button under the point gets OnRelease, which lights it and remembers it
//     like a mouse-over;
//   - the window draws each button with Draw(canvas, window x, window y, alpha);
//   - disabling writes state 0 (`SetEnabled`), enabling state 1.
#include <cstdint>

#include "client/ui/animation.h"
#include "client/ui/control.h"
#include "client/ui/picture.h"
#include "platform/engine/font.h"
#include "platform/engine/messages.h"

class CFontDesc;
class WCanvas;

using ButtonCallback = void (*)();

// Button states, and the frame drawn for each: (state + 3) mod 4.
enum ButtonState : int { kButtonDisabled = 0, kButtonNormal = 1, kButtonHover = 2, kButtonPressed = 3 };

// The frame shown for a state by a strip of `count` frames: (state + 3) mod 4, the last frame
// when the strip is shorter.
int ButtonFrameFor(int state, int count);

// The captioned base of the image and multi-image buttons: caption, state, tooltip and the
// mouse protocol, which both follow alike.
class CButtonBase : public CControl {
public:
    static constexpr int kCaptionSize = 30;

    // A null caption gives a button without font or caption. Otherwise the caption is kept
    // when 1 to 29 bytes long, and the font comes from the font cache (face null = "Arial").
    CButtonBase(void* parent, int x, int y, int width, int height, const char* caption, const char* face,
                int weight, int fontHeight, int fontWidth, int vertical, int engineParam);

    bool SetFont(const CFontDesc& desc);
    void SetStateColors(int frame0, int frame1, int frame2, int frame3);
    void SetStateColor(int frame, int colour);
    void SetCaptionX(int x) { m_captionX = x; }
    void SetCaptionY(int y) { m_captionY = y; }
    // Measures the caption and centres it in the button; called after an image is set.
    void LayoutCaption();
    // Draws the caption with its top-left corner at (x, y) + the caption offsets.
    void DrawCaption(WCanvas& canvas, int x, int y);

    void SetPosition(int x, int y);
    void SetTooltip(const char* text);
    void SetEnabled(bool enabled);
    // Window-coordinate hit test, all four edges excluded.
    bool Contains(int x, int y) const { return x > m_x && x < m_x + m_width && y > m_y && y < m_y + m_height; }

    int OnMouseOver(WPARAM wParam, LPARAM lParam);
    int OnMouseLeave(WPARAM wParam, LPARAM lParam);
    // Runs the click callback at once when the button is not disabled.
    int OnPress(WPARAM wParam, LPARAM lParam);
    int OnRelease(WPARAM wParam, LPARAM lParam);

    uint8_t m_imageMissing = 0;
    int32_t m_frame = 0;
    int32_t m_pressedFrame = 2;
    int32_t m_captionColour[4] = {0xFFB63C, 0xFFFFFF, 0xFFFFFF, 0x4C4C4C};
    int32_t m_captionLength = 0;
    int32_t m_captionX = 0;
    int32_t m_captionY = 0;
    int32_t m_halfGlyph = 0;
    int32_t m_glyphHeight = 0;
    int32_t m_vertical = 0;
    WFont* m_font = nullptr;  // owned by the font cache
    char m_caption[kCaptionSize] = {};
    uint8_t m_changed = 0;
    int32_t m_state = kButtonNormal;
    char m_tooltip[100] = {};
    uint8_t m_translucent = 0;
    ButtonCallback m_onClick = nullptr;

protected:
    // Which of the two image button classes this is, for the hovered-button globals.
    enum class Kind : uint8_t { Base, Image, MultiImage };
    Kind m_kind = Kind::Base;
    void TakeHoverOfKind();

    void MarkChanged() {
        m_redrawAll = 1;
        m_changed = 1;
    }
    // Draw steps shared by both image buttons: change marking by the origin, the frame number.
    int BeginButtonDraw(WCanvas& canvas, int ox, int oy, int state, int count);
};

class CImageButton : public CButtonBase {
public:
    // Usual call: (window, x, y, 0, 0, caption, "Arial", 700, 13, 6, 0, 0).
    CImageButton(void* parent, int x, int y, int width, int height, const char* caption, const char* face,
                 int weight, int fontHeight, int fontWidth, int vertical, int engineParam);
    ~CImageButton();

    // Loads the strip; a strip without frames is replaced by "menu/share/close.tca" and the
    // caption is suppressed. The button takes the size of frame 0.
    void SetImage(const char* path);

    int Draw(WCanvas& canvas, int ox, int oy, int alpha);
    int DrawPlain(WCanvas& canvas);

    CAnimation m_strip;
};

class CMultiImageButton : public CButtonBase {
public:
    // Usual call: (window, x, y, 0, 0, 4, caption, null, 700, 12, 6, 0, 0).
    CMultiImageButton(void* parent, int x, int y, int width, int height, int count, const char* caption,
                      const char* face, int weight, int fontHeight, int fontWidth, int vertical, int engineParam);
    ~CMultiImageButton();

    // Loads "<base>/1.tcb" .. "<base>/<count>.tcb"; a missing picture is replaced by
    // "menu/pic/01.tcb" and the caption suppressed. The button takes picture 1's size.
    void SetImages(const char* basePath);

    int Draw(WCanvas& canvas, int ox, int oy, int alpha);
    int DrawPlain(WCanvas& canvas);

    CPicture* m_images = nullptr;  // m_count pictures, owned
    int32_t m_count = 0;
};

class CTextButton : public CControl {
public:
    static constexpr int kTextSize = 256;

    CTextButton(void* parent, int x, int y, int width, int height);
    ~CTextButton();
    CTextButton(const CTextButton&) = delete;
    CTextButton& operator=(const CTextButton&) = delete;

    // Keeps at most 255 bytes without CR; ESC and a colour letter set the normal colour (the
    // last one wins) and are dropped.
    void SetText(const char* text);
    void SetColors(int disabled, int normal, int hover, int pressed);
    void SetEnabled(bool enabled);
    bool Contains(int x, int y) const { return x > m_x && x < m_x + m_width && y > m_y && y < m_y + m_height; }

    int OnMouseOver(WPARAM wParam, LPARAM lParam);
    int OnMouseLeave(WPARAM wParam, LPARAM lParam);
    // Presses when enabled; the callback runs on every press.
    int OnPress(WPARAM wParam, LPARAM lParam);
    int OnRelease(WPARAM wParam, LPARAM lParam);

    int DrawAt(WCanvas& canvas, int ox, int oy);
    int Draw(WCanvas& canvas);

    char m_text[kTextSize] = {};
    uint8_t m_changed = 1;
    int32_t m_state = kButtonNormal;
    int32_t m_visibleLength = 0;  // bytes drawn while not hovered
    int32_t m_colour[4] = {0xA0A0A0, 0xFFFFFF, 0xFF0000, 0x000000};
    WFont m_font;
    HFONT m_hfont = nullptr;
    ButtonCallback m_onClick = nullptr;
};

// The buttons under the mouse, remembered by the windows' mouse-move handlers.
extern CImageButton* g_hoveredImageButton;
extern CMultiImageButton* g_hoveredMultiImageButton;
extern CTextButton* g_hoveredTextButton;

// The button under the pointer takes the hover: it becomes the remembered button of its class,
// and every other remembered button returns to normal and is forgotten, whether or not its
// rectangle still holds the point (a page that opened over another one has its buttons where
// the hidden page's were). OnMouseOver and a press or release that lights a button call it, so
// that a button lit by a release is returned to normal when the pointer leaves it, and at most
// one button is lit at a time. A press takes the hover too, so that a button pressed and
// released elsewhere returns to normal when the pointer leaves it, even when no move came first.
void TakeHover(CImageButton* button);
void TakeHover(CMultiImageButton* button);
void TakeHover(CTextButton* button);

// Hover leave, for the main window's mouse move (x, y in game-area pixels): each remembered
// button whose rectangle where it was last drawn no longer holds the point returns to normal
// and is forgotten.
void LeaveHoveredButtons(int x, int y);

// The colour of a text-button colour letter; false for a letter without one.
bool TextButtonLetterColour(char letter, int* colour);
