/*
 * Turns parent-relative rectangles into window and screen positions by walking up the tree, tests
 * mouse points against them, and loads the pictures and animations that the holder classes own. A
 * mouse message passes through LocalX and LocalY, which subtract the screen position, into
 * HitTestLocal, which sets the hot flag. The default button and key handlers return 0, so a
 * container goes on to offer the message to its next child.
 */
#include "client/ui/ui_element.h"

#include <cstring>

#include "client/ui/animation.h"
#include "client/ui/picture.h"

// dst must have room for min(max, len) + 1 bytes, since the NUL follows the copied text: "hello"
// with max 3 and len 10 writes "hel" and a NUL, 4 bytes.
int CopyTextBounded(char* dst, const char* src, int max, int len) {
    if (!dst || !src) return 3;
    if (max <= 0 || len <= 0) return 0;
    size_t n = strlen(src);
    if (n > size_t(max)) n = size_t(max);
    if (n > size_t(len)) n = size_t(len);
    memcpy(dst, src, n);
    dst[n] = 0;
    return 0;
}

CUiElement::CUiElement(CWidget* host, int x, int y, int width, int height, uint32_t style, CUiElement* parent)
    : CUiNode(parent), m_rect(host, x, y, width > 0 ? width : 1, height > 0 ? height : 1), m_style(style) {}

CUiElement::~CUiElement() {
    m_callback = nullptr;
    m_callbackArg = 0;
}

int CUiElement::GetX() { return m_rect.m_x + (m_parentElement ? m_parentElement->GetX() : 0); }
int CUiElement::GetY() { return m_rect.m_y + (m_parentElement ? m_parentElement->GetY() : 0); }

// Only the top element adds the window's position. For x 5 in a parent at x 10 in a window at 100,
// GetX gives 15 and this gives 115.
int CUiElement::GetScreenX() {
    if (m_parentElement) return m_rect.m_x + m_parentElement->GetScreenX();
    CWidget* host = GetHost();
    return m_rect.m_x + (host ? host->m_x : 0);
}

int CUiElement::GetScreenY() {
    if (m_parentElement) return m_rect.m_y + m_parentElement->GetScreenY();
    CWidget* host = GetHost();
    return m_rect.m_y + (host ? host->m_y : 0);
}

void CUiElement::SetStyle(uint32_t bits, int op) {
    switch (op) {
    case kStyleSet: m_style = bits; break;
    case kStyleOr: m_style |= bits; break;
    case kStyleAnd: m_style &= bits; break;
    default: break;
    }
}

void CUiElement::SetCallback(UiAction function, int argument) {
    if (!function) return;
    m_callback = function;
    m_callbackArg = argument;
}

int CUiElement::OnMouseMove(WPARAM, LPARAM lParam) {
    if (!m_enabled || !m_visible) return 0;
    return HitTestLocal(LocalX(lParam), LocalY(lParam));
}

int CUiElement::OnLButtonUp(WPARAM, LPARAM) {
    if (m_enabled && m_visible) m_pressed = 0;
    return 0;
}

int CUiElement::OnLButtonDown(WPARAM, LPARAM) { return 0; }
int CUiElement::OnChar(WPARAM, LPARAM) { return 0; }
int CUiElement::OnKeyDown(WPARAM, LPARAM) { return 0; }
int CUiElement::Render(WCanvas&) { return 0; }

int CUiElement::HitTestLocal(int x, int y) {
    // Cleared first, so that a miss or a disabled element does not stay hot.
    m_hot = 0;
    if (!m_enabled) return 0;
    if (x < 0 || x > m_rect.m_width || y < 0 || y > m_rect.m_height) return 0;
    m_rect.m_redrawAll = 1;
    m_hot = 1;
    return 1;
}

int CUiElement::HitTest(WPARAM, LPARAM lParam) { return HitTestLocal(LocalX(lParam), LocalY(lParam)); }

// Wrapped values land in 0..254, so 255 comes only from 255 itself: 510 gives 0, -255 gives 0 and
// -256 gives 254.
void CUiElement::SetAlpha(int alpha) {
    if (alpha >= 0 && alpha <= 255)
        m_alpha = alpha;
    else if (alpha > 255)
        m_alpha = alpha % 255;
    else
        m_alpha = 254 - int((-1LL - alpha) % 255);
}

void CUiElement::RunCallback() {
    if (m_callback) m_callback(HostObject(GetHost(), m_callbackArg), 0, 0);
}

// ---- holders --------------------------------------------------------------------------------

CUiPictureSource::CUiPictureSource(const char* path) { Load(path); }
CUiPictureSource::~CUiPictureSource() { delete m_picture; }

void CUiPictureSource::Load(const char* path) {
    if (!path) return;
    auto* picture = new CPicture;
    if (picture->LoadTcb(path, 0, 0) != 0) {
        delete picture;
        return;
    }
    // The old picture goes only after the new one has loaded. Pointers taken earlier from
    // GetPicture dangle from here on.
    delete m_picture;
    m_picture = picture;
}

bool CUiFrameSource::HasFrames() const { return m_animation && m_animation->m_frames && m_animation->m_frameCount > 0; }

int CUiFrameSource::GetFrame() {
    if (HasFrames()) return m_frame;
    m_frame = 0;
    return 0;
}

void CUiFrameSource::SetFrame(int index) {
    if (m_animation && index >= 0 && index < m_animation->m_frameCount) m_frame = index;
}

CUiAnimationFile::CUiAnimationFile(const char* path) { Load(path); }
// Deleted here and not in the base class, because CUiSharedFrames keeps frames of another owner in
// the same field.
CUiAnimationFile::~CUiAnimationFile() { delete m_animation; }

void CUiAnimationFile::Load(const char* path) {
    if (!path) return;
    auto* animation = new CAnimation;
    if (animation->LoadTca(path, 0, 0) != 0) {
        delete animation;
        return;
    }
    delete m_animation;
    m_animation = animation;
}
