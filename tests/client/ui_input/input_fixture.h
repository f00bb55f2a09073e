#pragma once
// Shared set-up of the input control tests: a folder of loose art, the main window's text
// drawers over a test canvas, and a target window that records what its callbacks were given.
#include <string>
#include <vector>

#include "client/ui/main_window_text.h"
#include "client/ui/ui_services.h"
#include "client/ui/widget.h"
#include "platform/engine/canvas.h"
#include "tests/client/ui_controls/art_fixture.h"

// The main window's drawers with real fonts, drawing on `canvas`.
class TestText : public CMainWindowText {
public:
    TestText() {
        m_fonts.Create();
        m_canvas.Create(992, 728);
        SetTextCanvas(&m_canvas);
        SetMainWindowText(this);
    }
    ~TestText() override {
        SetMainWindowText(nullptr);
        m_fonts.Destroy();
    }
    WCanvas m_canvas;
};

// A window that menus and dialogs call back into.
class TargetWindow : public CWidget {
public:
    TargetWindow() : CWidget(0, 0, 100, 100) {}
    bool IsOpen() override { return m_open; }
    void OnItem(int argument) { m_calls.push_back(argument); }
    bool m_open = true;
    std::vector<int> m_calls;
};

inline int Packed(int x, int y) { return x | y << 16; }
