/*
 * Turns mouse and key messages into button actions for the element tree. A press inside the
 * rectangle is only remembered; the matching release inside runs an action on the host window and
 * then one on the parent element. The right button has its own press flag and its own pair of
 * actions. Characters go to an optional hot key that compares code and modifiers. The image
 * buttons add the drawing: a frame source held in m_image supplies the pictures, and the button
 * takes its size from them.
 */
#include "client/ui/ui_button.h"

#include <cstring>

#include "client/ui/animation.h"
#include "client/ui/draw_guard.h"
#include "client/ui/modifier_keys.h"
#include "platform/engine/canvas.h"

TooltipCallback g_tooltipCallback = nullptr;

// Without g_modifierKeys only the Alt bit can be set. Shift held together with context bit 29
// gives 1 | 8 = 9.
int CurrentModifiers(LPARAM lParam) {
    // The key state the main window keeps does not tell left from right: a held key counts as
    // the left one.
    int modifiers = 0;
    if (g_modifierKeys) {
        if (g_modifierKeys->m_shift) modifiers |= kModLeftShift;
        if (g_modifierKeys->m_ctrl) modifiers |= kModLeftCtrl;
    }
    if (uint32_t(lParam) & (1u << 29)) modifiers |= kModAlt;
    return modifiers;
}

// The modifiers are a snapshot taken here: an event built while Shift is down matches later only
// with Shift down, unless SetModifiers changes it.
CInputEvent::CInputEvent(int code, LPARAM lParam, void* object, void* argument)
    : m_code(code), m_modifiers(CurrentModifiers(lParam)), m_object(object), m_argument(argument) {}

CInputEvent::CInputEvent(void* object, void* argument) : m_object(object), m_argument(argument) {}

bool CInputEvent::Dispatch(int code, LPARAM lParam) {
    CInputEvent now(code, lParam, nullptr, nullptr);
    // The match is exact: an event with modifiers 0 does not run while Shift is held, because that
    // key state compares as 1.
    if (!Equals(now)) return false;
    bool ran = false;
    // Both actions may run, the argument's first. The event has to outlive that first call,
    // because m_object and m_method are read after it.
    if (m_argument && m_function) {
        m_function(m_argument, 0, 0);
        ran = true;
    }
    if (m_object && m_method) {
        m_method(static_cast<char*>(m_object) + m_thisOffset, 0, 0);
        ran = true;
    }
    return ran;
}

CInputEvent* CreateInputEvent(int code, LPARAM lParam) { return new CInputEvent(code, lParam, nullptr, nullptr); }

// ---- CUiButton ------------------------------------------------------------------------------

CUiButton::CUiButton(CWidget* host, int x, int y, int width, int height, CUiElement* parent, uint32_t style)
    : CUiElement(host, x, y, width, height, style, parent) {}

CUiButton::~CUiButton() { delete m_hotKey; }

int CUiButton::OnMouseMove(WPARAM, LPARAM lParam) {
    const bool inside = Inside(lParam);
    if (inside && g_tooltipCallback) {
        CWidget* host = GetHost();
        // Packs the button's corner, not the pointer's position, into 16 bits each: x = 300 and y
        // = 200 give 200 * 65536 + 300 = 13107500.
        const unsigned x = unsigned(m_rect.m_x + (host ? host->m_x : 0)) & 0xFFFF;
        const unsigned y = unsigned(m_rect.m_y + (host ? host->m_y : 0)) & 0xFFFF;
        g_tooltipCallback(m_tooltip, x | y << 16);
    }
    return inside ? 1 : 0;
}

int CUiButton::OnLButtonDown(WPARAM, LPARAM lParam) {
    if (!Inside(lParam)) return 0;
    m_pressed = 1;
    m_state = 1;
    return 1;
}

int CUiButton::OnLButtonUp(WPARAM, LPARAM lParam) {
    const bool inside = Inside(lParam);
    if (inside && m_pressed) {
        // The class name selects the left button's action, as CEventDelegate has an m_method too.
        // Members are read again after each action, so an action must not delete the button.
        if (CMemberCallback::m_method && GetHost())
            CMemberCallback::m_method(HostObject(GetHost(), CMemberCallback::m_thisOffset), 0, 0);
        if (CParentCallback::m_function && m_parentElement) CParentCallback::m_function(m_parentElement, 0, 0);
    }
    // Cleared after the actions, which therefore still see GetState() as 1, and outside the test
    // above, so that a release elsewhere also ends the press.
    if (m_pressed) {
        m_pressed = 0;
        m_state = 0;
    }
    return inside ? 1 : 0;
}

int CUiButton::OnRightPress(WPARAM, LPARAM lParam) {
    if (!Inside(lParam)) return 0;
    m_rightPressed = 1;
    return 1;
}

int CUiButton::OnRightRelease(WPARAM, LPARAM lParam) {
    const bool inside = Inside(lParam);
    if (inside && m_rightPressed) {
        if (CEventDelegate::m_method && GetHost())
            CEventDelegate::m_method(HostObject(GetHost(), CEventDelegate::m_thisOffset), 0, 0);
        if (CEventDelegate::m_function && m_parentElement) CEventDelegate::m_function(m_parentElement, 0, 0);
    }
    m_rightPressed = 0;
    return inside ? 1 : 0;
}

int CUiButton::OnChar(WPARAM wParam, LPARAM lParam) {
    // A matching hot key with no bound action still gives 0, since Dispatch reports whether
    // something ran.
    return m_hotKey ? (m_hotKey->Dispatch(int(wParam), lParam) ? 1 : 0) : 0;
}

void CUiButton::SetTooltip(const char* text) {
    memset(m_tooltip, 0, sizeof m_tooltip);
    // strncpy writes no terminator when the text fills the count; the zeroed last byte supplies
    // it.
    if (text) strncpy(m_tooltip, text, kTooltipSize - 1);
}

void CUiButton::SetHotKey(const CInputEvent* event) {
    // Copied before the delete, so GetHotKey() may be passed back in. The copy shares the object
    // and argument pointers, which must stay valid as long as the hot key is set.
    CInputEvent* copy = event ? new CInputEvent(*event) : nullptr;
    delete m_hotKey;
    m_hotKey = copy;
}

// ---- image buttons --------------------------------------------------------------------------

CUiImageButton::CUiImageButton(CWidget* host, int x, int y, int width, int height, CUiElement* parent,
                               uint32_t style)
    : CUiButton(host, x, y, width, height, parent, style) {}

CUiImageButton::~CUiImageButton() { delete m_image; }

int CUiImageButton::Draw(WCanvas& canvas, int mode, int alpha) {
    if (!m_visible || !m_image || !m_image->HasFrames()) return 0;
    const int x = GetScreenX(), y = GetScreenY();
    canvas.SetPos(x, y);
    CDrawGuard guard(&canvas, &m_rect.m_drawDepth, &m_rect.m_redrawAll);
    canvas.SetChange(m_rect.m_redrawAll);
    if (x != m_rect.m_lastDrawX || y != m_rect.m_lastDrawY) {
        canvas.SetChange(1);
        m_rect.m_redrawAll = 1;
        m_rect.m_lastDrawX = x;
        m_rect.m_lastDrawY = y;
    }
    // Disabled wins over pressed, and pressed over hot: a disabled button with a press held still
    // shows frame 3.
    const int frame = !m_enabled ? 3 : m_pressed ? 2 : m_hot ? 1 : 0;
    m_image->SetFrame(frame);
    WSprite& sprite = m_image->GetAnimation()->m_frames[m_image->GetFrame()];
    sprite.SetUserData(alpha);
    canvas.SetPos(x, y).Draw(sprite, mode);
    return 1;
}

CUiFileImageButton::CUiFileImageButton(CWidget* host, int x, int y, int width, int height, const char* path,
                                       CUiElement* parent, uint32_t style)
    : CUiImageButton(host, x, y, width, height, parent, style) {
    // The holder must exist before SetImage, which loads through it at once.
    m_image = new CUiAnimationFile(nullptr);
    SetImage(path);
}

void CUiFileImageButton::SetImage(const char* path) {
    auto* holder = static_cast<CUiAnimationFile*>(m_image);
    holder->Load(path);
    if (holder->HasFrames()) {
        m_rect.m_width = holder->GetAnimation()->m_width;
        m_rect.m_height = holder->GetAnimation()->m_height;
        m_rect.m_redrawAll = 1;
    }
}

CUiSharedImageButton::CUiSharedImageButton(CWidget* host, int x, int y, int width, int height, CAnimation* frames,
                                           CUiElement* parent, uint32_t style)
    : CUiImageButton(host, x, y, width, height, parent, style) {
    m_image = new CUiSharedFrames(frames);
    SetImage(frames);
}

void CUiSharedImageButton::SetImage(CAnimation* frames) {
    // Only a pointer is handed over, so the frames must live as long as the button draws them.
    static_cast<CUiSharedFrames*>(m_image)->Set(frames);
    if (m_image->HasFrames()) {
        m_rect.m_width = frames->m_width;
        m_rect.m_height = frames->m_height;
        m_rect.m_redrawAll = 1;
    }
}
