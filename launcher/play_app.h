#pragma once
// The launcher's application object: one window that shows the main dialog, its message loop,
// and the translation of the loop's messages into the dialog's handlers.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/canvas.h"

class CPlayDlg;

class CPlayApp : public WApplication {
public:
    CPlayApp();
    ~CPlayApp() override;
    // Builds the dialog and runs it; returns the program's exit code.
    int Run(const std::vector<std::string>& args);

    const WMessageMap* GetMessageEntries() const override { return &messageEntries; }
    bool CreateMainWindow() override;
    void AfterCreate() override;
    void Idle() override;

    CPlayDlg* Dialog() { return m_dlg.get(); }
    static const WMessageMap messageEntries;

    int OnMouseMove(WPARAM wParam, LPARAM lParam);
    int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    int OnLButtonUp(WPARAM wParam, LPARAM lParam);
    int OnRButtonDown(WPARAM wParam, LPARAM lParam);
    int OnKeyDown(WPARAM wParam, LPARAM lParam);
    int OnMouseWheel(WPARAM wParam, LPARAM lParam);
    int OnClose(WPARAM wParam, LPARAM lParam);
private:
    void Present();

    std::unique_ptr<CPlayDlg> m_dlg;
    WCanvas m_canvas;
};
