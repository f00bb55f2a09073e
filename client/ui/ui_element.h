#pragma once
// The element tree: the second family of controls (scroll bars, list boxes, tree views, element
// buttons, panels, labels). Each element knows its parent element and the window that hosts the
// tree; its rectangle is relative to the parent element (to the host window at the top), so
// moving a parent moves all its children and moving the window moves the whole tree.
//
// Mouse arguments are those of the widgets: lParam packs the point in game-area pixels as
// x | y << 16. A nonzero result means handled.
//
// Actions are plain data: a function called with an object address and two integers. A
// "method of the host window" is called on (host address + a byte offset), a "method of the
// parent element" on the parent element. `HostMethod` and `ElementMethod` below make such
// functions out of member functions.
#include <cstdint>

#include "client/ui/control.h"
#include "client/ui/widget.h"
#include "platform/engine/messages.h"

class CAnimation;
class CPicture;
class CUiElement;
class WCanvas;

// An action: called on an object with two integers. Results are ignored unless said.
using UiAction = int (*)(void* object, int a, int b);

// An action calling T::M on the host window (made with offset 0, so the object is the window).
template <class T, int (T::*M)(int, int)>
int HostMethod(void* object, int a, int b) {
    return (static_cast<T*>(static_cast<CWidget*>(object))->*M)(a, b);
}
// An action calling T::M on an element (the parent element of the caller).
template <class T, int (T::*M)(int, int)>
int ElementMethod(void* object, int a, int b) {
    return (static_cast<T*>(static_cast<CUiElement*>(object))->*M)(a, b);
}

// The object a host-window action runs on: the window's address plus the offset.
inline void* HostObject(CWidget* host, int offset) {
    return host ? static_cast<void*>(reinterpret_cast<char*>(host) + offset) : nullptr;
}

// Bounded text copy of the labels and the number edit: 3 for a null dst or src; 0 without
// copying when max or len is 0; otherwise min(strlen(src), max, len) bytes and a NUL. Returns 0.
int CopyTextBounded(char* dst, const char* src, int max, int len);

class CUiNode {
public:
    explicit CUiNode(CUiElement* parent) : m_parentElement(parent) {}
    virtual ~CUiNode() = default;
    CUiNode(const CUiNode&) = delete;
    CUiNode& operator=(const CUiNode&) = delete;

    // Position within the host window, and on screen.
    virtual int GetX() = 0;
    virtual int GetY() = 0;
    virtual int GetScreenX() = 0;
    virtual int GetScreenY() = 0;
    // Replaces the parent only when one is given.
    virtual void SetParent(CUiElement* parent) {
        if (parent) m_parentElement = parent;
    }

    CUiElement* m_parentElement;  // not owned; null at the top of a tree
};

// Element style operations of SetStyle.
enum UiStyleOp : int { kStyleSet = 1, kStyleOr = 2, kStyleAnd = 4 };

class CUiElement : public CUiNode {
public:
    // A width or height of 0 or less becomes 1.
    CUiElement(CWidget* host, int x, int y, int width, int height, uint32_t style, CUiElement* parent);
    ~CUiElement() override;

    int GetX() override;
    int GetY() override;
    int GetScreenX() override;
    int GetScreenY() override;
    virtual void SetStyle(uint32_t bits, int op);
    // Stores both, only when the function is given.
    virtual void SetCallback(UiAction function, int argument);
    virtual int OnMouseMove(WPARAM wParam, LPARAM lParam);
    virtual int OnLButtonUp(WPARAM wParam, LPARAM lParam);
    virtual int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    virtual int OnChar(WPARAM wParam, LPARAM lParam);
    virtual int OnKeyDown(WPARAM wParam, LPARAM lParam);
    // Drawing subclasses draw with (m_drawParam, m_alpha).
    virtual int Render(WCanvas& canvas);
    virtual int Draw(WCanvas& canvas, int param, int alpha) = 0;
    // The point relative to the element; edges inside. Sets m_hot (and a redraw) on a hit.
    virtual int HitTestLocal(int x, int y);
    virtual int HitTest(WPARAM wParam, LPARAM lParam);

    CWidget* GetHost() const { return static_cast<CWidget*>(m_rect.m_parent); }
    CUiElement* GetParent() const { return m_parentElement; }
    uint32_t GetStyle() const { return m_style; }
    void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    void SetHot(bool hot) { m_hot = hot ? 1 : 0; }
    bool IsHot() const { return m_hot != 0; }
    void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }
    bool IsVisible() const { return m_visible != 0; }
    bool IsPressed() const { return m_pressed != 0; }
    UiAction GetCallback(int* argument) const {
        if (argument) *argument = m_callbackArg;
        return m_callback;
    }
    int GetDrawParam() const { return m_drawParam; }
    void SetDrawParam(int param) {
        m_drawParam = param;
        m_rect.m_redrawAll = 1;
    }
    int GetAlpha() const { return m_alpha; }
    // 0..255 unchanged; beyond, wraps with period 255 (256 -> 1, -1 -> 254).
    void SetAlpha(int alpha);

    // The mouse point of a message relative to this element.
    int LocalX(LPARAM lParam) { return CWidget::MouseX(lParam) - GetScreenX(); }
    int LocalY(LPARAM lParam) { return CWidget::MouseY(lParam) - GetScreenY(); }
    // Runs the element callback on the host window with (0, 0).
    void RunCallback();

    CControl m_rect;  // relative position, size, host window, draw flags
    uint8_t m_pressed = 0;
    uint32_t m_style;
    uint8_t m_hot = 0;
    uint8_t m_visible = 1;
    int32_t m_drawParam = 0;
    int32_t m_alpha = 255;
    UiAction m_callback = nullptr;
    int32_t m_callbackArg = 0;
    uint8_t m_enabled = 1;
};

// ---- image and value holders ----------------------------------------------------------------

class CUiPictureSource {
public:
    explicit CUiPictureSource(const char* path);
    virtual ~CUiPictureSource();
    CUiPictureSource(const CUiPictureSource&) = delete;
    CUiPictureSource& operator=(const CUiPictureSource&) = delete;
    // Loads a .tcb; on success the old picture is replaced, on failure it stays.
    virtual void Load(const char* path);
    CPicture* GetPicture() const { return m_picture; }

    CPicture* m_picture = nullptr;  // owned
};

class CUiFrameSource {
public:
    CUiFrameSource() = default;
    virtual ~CUiFrameSource() = default;
    CUiFrameSource(const CUiFrameSource&) = delete;
    CUiFrameSource& operator=(const CUiFrameSource&) = delete;

    CAnimation* GetAnimation() const { return m_animation; }
    // The frame index when the animation has frames; otherwise the index becomes 0 and 0.
    int GetFrame();
    // Taken only when 0 <= index < the frame count.
    void SetFrame(int index);
    // Whether the held animation has frame sprites.
    bool HasFrames() const;

    CAnimation* m_animation = nullptr;
    int32_t m_frame = 0;
};

// Owns the animation it loads.
class CUiAnimationFile : public CUiFrameSource {
public:
    explicit CUiAnimationFile(const char* path);
    ~CUiAnimationFile() override;
    // Loads a .tca; on success the old animation is replaced, on failure it stays.
    virtual void Load(const char* path);
};

// Points at frames owned by someone else.
class CUiSharedFrames : public CUiFrameSource {
public:
    explicit CUiSharedFrames(CAnimation* animation) { Set(animation); }
    virtual void Set(CAnimation* animation) { m_animation = animation; }
};

class CUiValueSource {
public:
    explicit CUiValueSource(int value = 0) : m_value(value) {}
    virtual ~CUiValueSource() = default;
    virtual void Set(int value) { m_value = value; }
    int Get() const { return m_value; }

    int32_t m_value;
};
