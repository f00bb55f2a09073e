#pragma once
// The quit box of the game screen: exit the client, go back to the game, change server (back to
// the server list) or open the settings window. Modal while open; the game screen draws it.
#include <cstdint>

#include "client/ui/widget.h"

class CImageButton;
class WCanvas;

class CQuitWnd : public CWidget {
public:
    CQuitWnd(void* instance, int x, int y, int width, int height);
    ~CQuitWnd() override;
    CQuitWnd(const CQuitWnd&) = delete;
    CQuitWnd& operator=(const CQuitWnd&) = delete;

    bool IsOpen() override { return m_open != 0; }
    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Reset(int value) override;

    static void ExitGame();
    static void CloseBox();
    static void ChangeServer();

    uint8_t m_open = 0;
    uint8_t m_changeServer = 0;  // the player asked to change server (read by the connection handling)
    CImageButton* m_buttons[4] = {};  // exit, back to the game, change server, settings
    int32_t m_buttonCount = 4;
    struct Art;
    Art* m_art = nullptr;
};
