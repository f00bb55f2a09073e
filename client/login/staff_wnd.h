#pragma once
// The staff page (a full-page picture with a next button that leads to the login page) and the
// connection-failed notice (a centred box whose OK button takes the client back to the server
// list after the connection closed during play).
#include <cstdint>

#include "client/ui/widget.h"

class CImageButton;
class WCanvas;

class CStaffWnd : public CWidget {
public:
    CStaffWnd(void* instance, int x, int y, int width, int height);
    ~CStaffWnd() override;
    CStaffWnd(const CStaffWnd&) = delete;
    CStaffWnd& operator=(const CStaffWnd&) = delete;

    bool IsOpen() override { return m_open != 0; }
    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    virtual int OnChar(int, LPARAM = 0) { return 0; }

    static void OnNext();

    uint8_t m_open = 0;
    CImageButton* m_nextButton = nullptr;
    struct Art;
    Art* m_art = nullptr;
};

class CErrorNoticeWnd : public CWidget {
public:
    static constexpr const char* kText = "Connection Failed!";

    CErrorNoticeWnd(void* instance, int x, int y, int width, int height);
    ~CErrorNoticeWnd() override;
    CErrorNoticeWnd(const CErrorNoticeWnd&) = delete;
    CErrorNoticeWnd& operator=(const CErrorNoticeWnd&) = delete;

    bool IsOpen() override { return m_open != 0; }
    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Reset(int value) override;

    // OK: ends the lost connection and goes back to the server list, also when something sent
    // after the loss has stopped the connection already.
    static void OnOk();

    uint8_t m_open = 0;
    CImageButton* m_okButton = nullptr;
    struct Art;
    Art* m_art = nullptr;
};

extern CStaffWnd* g_staffWnd;
