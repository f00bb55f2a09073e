#include "client/ui/draw_guard.h"

#include "platform/engine/canvas.h"

CDrawGuard::CDrawGuard(WCanvas* canvas, int32_t* depth, int32_t* redrawFlag)
    : m_savedChange(canvas ? canvas->GetChange() : 0), m_canvas(canvas), m_depth(depth), m_redrawFlag(redrawFlag) {
    if (m_depth) ++*m_depth;
}

CDrawGuard::CDrawGuard(WCanvas* canvas) : CDrawGuard(canvas, nullptr, nullptr) {}

CDrawGuard::~CDrawGuard() {
    // The count goes down whenever it went up; only the outermost end clears the flag.
    if (m_depth && --*m_depth == 0 && m_redrawFlag) *m_redrawFlag = 0;
    if (m_canvas) m_canvas->SetChange(m_savedChange);
}
