#pragma once
// The login page of the normal login mode: account and password fields, the login and return
// buttons, four link buttons, the remember-account tick and three fire emitters. The login
// button starts a request of the login conversation; the line goes out when the server's key
// arrives (SendLogin).
#include <cstdint>

#include "client/ui/edit_box.h"
#include "client/ui/widget.h"

class CImageButton;
class CMultiImageButton;
class WCanvas;

struct FireParticle {
    int x, y;
    int accelX, accelY;
    int speedX, speedY;
    int speedLimit;
    int countdown;
    int lifetime;
    int frame;
};

struct FireEmitter {
    static constexpr int kParticles = 25;
    FireParticle particles[kParticles];
    int tick;
    int accelRight;  // acceleration given to a particle that starts moving right
    int accelLeft;   // ... and left
};

class CLoginWnd : public CWidget {
public:
    static constexpr int kMinAccount = 3;
    static constexpr int kMaxAccount = 20;
    static constexpr int kMaxPassword = 19;

    CLoginWnd(void* instance, int x, int y, int width, int height);
    ~CLoginWnd() override;
    CLoginWnd(const CLoginWnd&) = delete;
    CLoginWnd& operator=(const CLoginWnd&) = delete;

    bool IsOpen() override { return m_open != 0; }
    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int key, LPARAM keyData) override;
    virtual int OnChar(int character, LPARAM keyData = 0);

    // Button states: 0 disabled, 1 normal, 3 pressed.
    void SetLoginButtonState(int state);
    // The normal-mode login line, on the server's key.
    void SendLogin();

    static void OnLoginButton();
    static void OnReturn();
    static void OpenRegisterPage();
    static void OpenPayPage();
    static void OpenWebPage();
    static void OnExit();

    void SpawnFireParticle(int emitter, int index);
    void DrawFire(WCanvas& canvas, int emitter);

    CEditBox m_accountEdit;
    CEditBox m_passwordEdit;
    CEditBox* m_edits[2] = {};  // password first, then account
    CMultiImageButton* m_linkButtons[4] = {};  // Register, Pay, Web, Exit
    CImageButton* m_loginButton = nullptr;
    CImageButton* m_returnButton = nullptr;
    CImageButton* m_imageButtons[2] = {};
    struct Art;  // background, tick and the two fire animations
    Art* m_art = nullptr;
    FireEmitter m_emitters[3] = {};
    uint8_t m_open = 0;
    uint8_t m_rememberAccount = 1;

private:
    void FocusField(CEditBox* field);
};

extern CLoginWnd* g_loginWnd;
