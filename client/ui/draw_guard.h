#pragma once
// A stack object around every control's drawing (and the game screen's): counts nested
// draws, ends a full redraw when the outermost draw finishes, and puts the canvas's change
// marking back as it found it.
#include <cstdint>

class WCanvas;

class CDrawGuard {
public:
    CDrawGuard(WCanvas* canvas, int32_t* depth, int32_t* redrawFlag);
    explicit CDrawGuard(WCanvas* canvas);
    ~CDrawGuard();
    CDrawGuard(const CDrawGuard&) = delete;
    CDrawGuard& operator=(const CDrawGuard&) = delete;

    int32_t m_savedChange;
    WCanvas* m_canvas;
    int32_t* m_depth;
    int32_t* m_redrawFlag;
};
