#pragma once
// Element buttons and the small action holders that elements report through.
//
// CMemberCallback: an action run on the host window (its address plus an offset).
// CParentCallback: an action run on the parent element (or on an input event's argument).
// CEventDelegate:  a second action set (the right button's) with its own press state.
// CInputEvent:     a key code with modifier keys, bound to a member and a parent action.
//
// A button's left action runs when the left button is released inside it after a press inside
// it; a release anywhere ends the press. The right button works the same through the delegate.
#include <cstdint>

#include "client/ui/ui_element.h"

class CAnimation;

// Shows a control's tooltip: (text, point x | y << 16). Set by the game screen; may be null.
using TooltipCallback = void (*)(const char* text, unsigned packedPoint);
extern TooltipCallback g_tooltipCallback;

class CMemberCallback {
public:
    CMemberCallback(UiAction method = nullptr, int thisOffset = 0) : m_method(method), m_thisOffset(thisOffset) {}
    virtual ~CMemberCallback() = default;
    void Set(UiAction method, int thisOffset) {
        m_method = method;
        m_thisOffset = thisOffset;
    }
    UiAction Get(int* thisOffset = nullptr) const {
        if (thisOffset) *thisOffset = m_thisOffset;
        return m_method;
    }

    UiAction m_method;
    int32_t m_thisOffset;
};

class CParentCallback {
public:
    explicit CParentCallback(UiAction function = nullptr) : m_function(function) {}
    virtual ~CParentCallback() = default;
    void Set(UiAction function) { m_function = function; }
    UiAction Get() const { return m_function; }

    UiAction m_function;
};

class CEventDelegate {
public:
    CEventDelegate() = default;
    virtual ~CEventDelegate() = default;
    virtual int OnRightRelease(WPARAM wParam, LPARAM lParam) = 0;
    virtual int OnRightPress(WPARAM wParam, LPARAM lParam) = 0;

    void SetMethod(UiAction method, int thisOffset) {
        m_method = method;
        m_thisOffset = thisOffset;
    }
    UiAction GetMethod(int* thisOffset = nullptr) const {
        if (thisOffset) *thisOffset = m_thisOffset;
        return m_method;
    }
    void SetFunction(UiAction function) { m_function = function; }
    UiAction GetFunction() const { return m_function; }

    UiAction m_method = nullptr;
    int32_t m_thisOffset = 0;
    UiAction m_function = nullptr;
    uint8_t m_rightPressed = 0;
};

// Modifier bits of an input event.
enum InputModifier : int {
    kModLeftShift = 1,
    kModRightShift = 2,
    kModLeftCtrl = 4,
    kModRightCtrl = 8,
    kModAlt = 8,  // set from the key message's context bit (29), which Windows sets while Alt is held
};

// The modifier bits of the current key state and a key message's lParam.
int CurrentModifiers(LPARAM lParam);

class CInputEvent : public CMemberCallback, public CParentCallback {
public:
    // The event of a key code under the current key state.
    CInputEvent(int code, LPARAM lParam, void* object, void* argument);
    // Code 0, no modifiers.
    CInputEvent(void* object, void* argument);
    CInputEvent(const CInputEvent&) = default;
    CInputEvent& operator=(const CInputEvent&) = default;

    // When (code, current modifiers) equal this event, runs the parent action on the argument
    // and the member action on (object + offset); true when an action ran.
    virtual bool Dispatch(int code, LPARAM lParam);
    virtual bool Equals(const CInputEvent& other) const {
        return m_code == other.m_code && m_modifiers == other.m_modifiers;
    }

    int GetCode() const { return m_code; }
    void SetCode(int code) { m_code = code; }
    int GetModifiers() const { return m_modifiers; }
    void SetModifiers(int modifiers) { m_modifiers = modifiers; }
    void* GetObject() const { return m_object; }
    void* GetArgument() const { return m_argument; }

    int32_t m_code = 0;
    int32_t m_modifiers = 0;
    void* m_object = nullptr;
    void* m_argument = nullptr;
};

// A new event of the current key state without actions (the caller owns it).
CInputEvent* CreateInputEvent(int code, LPARAM lParam);

class CUiButton : public CUiElement, public CMemberCallback, public CParentCallback, public CEventDelegate {
public:
    static constexpr int kTooltipSize = 24;

    CUiButton(CWidget* host, int x, int y, int width, int height, CUiElement* parent, uint32_t style);
    ~CUiButton() override;

    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Offers the key to the hot key.
    int OnChar(WPARAM wParam, LPARAM lParam) override;
    int OnRightRelease(WPARAM wParam, LPARAM lParam) override;
    int OnRightPress(WPARAM wParam, LPARAM lParam) override;

    // Keeps at most 23 characters.
    void SetTooltip(const char* text);
    // Keeps a copy of the event (null removes the hot key).
    void SetHotKey(const CInputEvent* event);
    CInputEvent* GetHotKey() const { return m_hotKey; }
    void SetState(int state) {
        m_state = state;
        m_rect.m_redrawAll = 1;
    }
    int GetState() const { return m_state; }

    CInputEvent* m_hotKey = nullptr;  // owned
    int32_t m_state = 0;              // 1 while a press is held
    char m_tooltip[kTooltipSize] = {};

private:
    bool Inside(LPARAM lParam) { return HitTestLocal(LocalX(lParam), LocalY(lParam)) > 0; }
};

// A button drawn from a frame set: normal (0), hot (1), pressed (2), disabled (3).
class CUiImageButton : public CUiButton {
public:
    CUiImageButton(CWidget* host, int x, int y, int width, int height, CUiElement* parent, uint32_t style);
    ~CUiImageButton() override;
    // 1 when drawn, 0 when hidden or without frames.
    int Draw(WCanvas& canvas, int mode, int alpha) override;
    int Render(WCanvas& canvas) override { return Draw(canvas, m_drawParam, m_alpha); }

    CUiFrameSource* m_image = nullptr;  // owned
};

// Owns its frames, loaded from a .tca file.
class CUiFileImageButton : public CUiImageButton {
public:
    CUiFileImageButton(CWidget* host, int x, int y, int width, int height, const char* path, CUiElement* parent,
                       uint32_t style);
    // Loads the frames; when they load the button takes their size.
    void SetImage(const char* path);
};

// Draws frames that belong to someone else.
class CUiSharedImageButton : public CUiImageButton {
public:
    CUiSharedImageButton(CWidget* host, int x, int y, int width, int height, CAnimation* frames, CUiElement* parent,
                         uint32_t style);
    void SetImage(CAnimation* frames);
};
