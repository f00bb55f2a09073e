/*
 * Runs the page where the player types an account and password, with its buttons, tick box and
 * animated fire. A login happens in two steps: OnLoginButton checks the account and opens a
 * connection, or shows the agreement first, and SendLogin runs later, when the server's key
 * arrives. SendLogin reads the fields at that moment, so presses and Tab are swallowed while a
 * request is waiting. The button callbacks are static and reach the page through g_loginWnd.
 * Positions of fields, buttons and tick box are relative to the page, so mouse handlers subtract
 * the page origin first.
 */
#include "client/login/login_wnd.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/login/login_common.h"
#include "client/login/licence_wnd.h"
#include "client/login/login_conversation.h"
#include "client/login/server_wnd.h"
#include "client/shell/damaged_files.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/shell/title.h"
#include "client/game/win_game.h"
#include "client/ui/animation.h"
#include "client/ui/button.h"
#include "client/ui/picture.h"
#include "platform/engine/bitmap.h"
#include "client/ui/input_focus.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/profile.h"

CLoginWnd* g_loginWnd = nullptr;

struct CLoginWnd::Art {
    WAlphaBitmap background;
    bool hasBackground = false;
    CPicture tick;
    CAnimation fire;
    CAnimation fire2;
};

namespace {

constexpr int kButtonSound = 2024;
constexpr int kTickX = 350;
constexpr int kTickY = 393;

// A particle starts at x to x + w - 1 and y to y + h - 1, so kBottomFire gives x from 233 to 549
// and y from 504 to 529.
struct SpawnBox {
    int x, y, w, h;
};
constexpr SpawnBox kBottomFire = {233, 504, 317, 26};
constexpr SpawnBox kLeftFire[5] = {
    {153, 194, 116, 32}, {194, 226, 111, 36}, {227, 262, 142, 27}, {240, 289, 160, 25}, {313, 314, 87, 21}};
constexpr SpawnBox kRightFire[5] = {
    {531, 194, 116, 32}, {495, 226, 111, 36}, {431, 262, 142, 27}, {400, 289, 160, 25}, {400, 314, 87, 21}};

// Serves both button types. Empty slots are skipped, and where buttons overlap the lower index
// wins.
template <class Button>
Button* HitButton(Button* const* buttons, int count, int x, int y) {
    for (int i = 0; i < count; ++i)
        if (buttons[i] && buttons[i]->Contains(x, y)) return buttons[i];
    return nullptr;
}

// Both edges count: the account field at x 323 with width 147 takes 323 to 470.
bool InField(const CEditBox& field, int x, int y) {
    return x >= field.m_x && x <= field.m_x + field.m_width && y >= field.m_y && y <= field.m_y + field.m_height;
}

}  // namespace

// The arguments are ignored: the page covers the whole game area from 0, 0, which is why callers
// can pass zeros.
CLoginWnd::CLoginWnd(void*, int, int, int, int)
    : CWidget(0, 0, kGameAreaWidth, kGameAreaHeight),
      m_accountEdit(this, 323, 305, 147, 16, 0),
      m_passwordEdit(this, 323, 356, 147, 16, 0) {
    m_homeX = 0;
    m_homeY = 0;
    m_passwordEdit.m_password = 1;
    // The field is a little short of the 20 half-width cells an account may have: it takes
    // them all and shows them all.
    m_accountEdit.m_limit = kMaxAccount;
    m_accountEdit.m_fitCount = kMaxAccount;
    m_edits[0] = &m_passwordEdit;
    m_edits[1] = &m_accountEdit;
    m_art = new Art;

    // Opened ahead of the picture loads below; menu/login.dat is closed again only after the last
    // button image.
    WFile::OpenDataFile("menu/login.dat");
    WFile::OpenDataFile("menu/share.dat");
    {
        WFile file;
        if (file.Load("menu/login/back.tga") == 0)
            m_art->hasBackground = m_art->background.LoadTGA(file.GetData(), size_t(file.GetSize()));
        // Reported only when the file did open but gave no picture. Either way the page works on,
        // and Draw leaves the background out.
        if (file.IsOpen() && !m_art->hasBackground) ReportDamagedFile("menu/login/back.tga", "not a TGA picture");
    }
    m_art->tick.LoadTcb("menu/login/save.tcb");
    m_art->fire.LoadTca("menu/login/fire.tca");
    m_art->fire2.LoadTca("menu/login/fire2.tca");
    // Gives every particle a place and a random age before the first Draw, so they don't all burn
    // out and restart together.
    for (int e = 0; e < 3; ++e)
        for (int i = 0; i < FireEmitter::kParticles; ++i) SpawnFireParticle(e, i);

    // The caption is a line number of the language text, or -1 for a button without text, which is
    // then also not translucent.
    struct Link {
        int x, y, count, height, caption;
        const char* images;
        ButtonCallback callback;
    };
    const Link links[4] = {
        {698, 367, 4, 12, 360, "menu/login/new_tcb_button", &CLoginWnd::OpenRegisterPage},
        {698, 397, 4, 12, 361, "menu/login/new_tcb_button", &CLoginWnd::OpenPayPage},
        {698, 337, 4, 12, 362, "menu/login/new_tcb_button", &CLoginWnd::OpenWebPage},
        {694, 503, 4, 13, -1, "menu/login/exit", &CLoginWnd::OnExit},
    };
    for (int i = 0; i < 4; ++i) {
        const Link& l = links[i];
        auto* button = new CMultiImageButton(this, l.x, l.y, 0, 0, l.count, l.caption >= 0 ? LanguageLine(l.caption) : nullptr,
                                             "Arial", 700, l.height, 6, 0, 0);
        button->SetImages(l.images);
        button->m_translucent = l.caption >= 0 ? 1 : 0;
        button->m_onClick = l.callback;
        m_linkButtons[i] = button;
    }
    m_loginButton = new CImageButton(this, 502, 306, 0, 0, nullptr, "Arial", 700, 13, 6, 0, 0);
    m_loginButton->SetImage("menu/login/login.tca");
    m_loginButton->m_onClick = &CLoginWnd::OnLoginButton;
    m_returnButton = new CImageButton(this, 232, 306, 0, 0, nullptr, "Arial", 700, 13, 6, 0, 0);
    m_returnButton->SetImage("menu/login/return.tca");
    m_returnButton->m_onClick = &CLoginWnd::OnReturn;
    m_imageButtons[0] = m_loginButton;
    m_imageButtons[1] = m_returnButton;
    WFile::CloseDataFile("menu/login.dat");
    // Fills the addresses that the link callbacks read when clicked.
    LoadLoginLinks();
}

CLoginWnd::~CLoginWnd() {
    for (CMultiImageButton*& b : m_linkButtons) {
        // The hover globals outlive the page, so one that points at this button is cleared before
        // the button is deleted.
        if (g_hoveredMultiImageButton == b) g_hoveredMultiImageButton = nullptr;
        delete b;
        b = nullptr;
    }
    for (CImageButton*& b : m_imageButtons) {
        if (g_hoveredImageButton == b) g_hoveredImageButton = nullptr;
        delete b;
        b = nullptr;
    }
    // These two are second names for the entries of m_imageButtons, deleted above, so they are
    // only cleared.
    m_loginButton = m_returnButton = nullptr;
    delete m_art;
    m_art = nullptr;
    if (g_focusedInput == &m_accountEdit || g_focusedInput == &m_passwordEdit) ClearInputFocus();
    ClearInputFocus();
    if (g_loginWnd == this) g_loginWnd = nullptr;
}

// Clears both flags before setting one, so at most one field of the page is marked as focused and
// the flag agrees with the shared input focus. A null field takes the focus away from both.
void CLoginWnd::FocusField(CEditBox* field) {
    m_accountEdit.m_focused = 0;
    m_passwordEdit.m_focused = 0;
    if (!field) {
        ClearInputFocus();
        return;
    }
    field->m_focused = 1;
    SetInputFocus(field, 0);
}

void CLoginWnd::Show(bool open) {
    m_open = open ? 1 : 0;
    m_dirty = 1;
    g_loginTimer = 0;
    FocusField(nullptr);
    // Hiding returns before the fields are touched. The account and password typed before the
    // agreement page are therefore still there when SendLogin needs them.
    if (!open) return;
    // Each showing turns the tick on again, whatever the player chose before.
    m_rememberAccount = 1;
    char name[101] = {};
    GetPrivateProfileString("USER", "name", "", name, sizeof name, kSettingsFile);
    m_accountEdit.SetText(name);
    m_passwordEdit.Clear();
    // With a remembered name only the password is left to type, so the focus starts there.
    FocusField(name[0] ? &m_passwordEdit : &m_accountEdit);
}

void CLoginWnd::SetLoginButtonState(int state) {
    if (m_loginButton) m_loginButton->m_state = state;
}

// ---- drawing ------------------------------------------------------------------------------

void CLoginWnd::SpawnFireParticle(int emitter, int index) {
    FireEmitter& e = m_emitters[emitter];
    FireParticle& p = e.particles[index];
    p.frame = 0;
    p.accelX = p.accelY = 0;
    // The sideways speed starts at -1, 0 or 1, and the acceleration is picked to suit its
    // direction. A particle that starts at 0 gets none and never swings.
    p.speedX = std::rand() % 3 - 1;
    if (p.speedX > 0) p.accelX = e.accelRight;
    if (p.speedX < 0) p.accelX = e.accelLeft;
    // Gives -2 or -1. Since y grows downwards and DrawFire doubles the value, the flame rises 4 or
    // 2 pixels a frame for its whole life.
    p.speedY = std::rand() % 2 - 2;
    p.speedLimit = 3;
    // Bottom flames get 64 to 95 and side flames 128 to 191. The countdown starts anywhere below
    // that, and DrawFire takes 2 off it each frame, so a flame lasts at most 47 or 95 frames.
    p.lifetime = emitter == 0 ? 64 + std::rand() % 32 : 128 + std::rand() % 64;
    p.countdown = std::rand() % p.lifetime;
    const SpawnBox& box = emitter == 0 ? kBottomFire : emitter == 1 ? kLeftFire[std::rand() % 5] : kRightFire[std::rand() % 5];
    p.x = box.x + std::rand() % box.w;
    p.y = box.y + std::rand() % box.h;
}

void CLoginWnd::DrawFire(WCanvas& canvas, int emitter) {
    FireEmitter& e = m_emitters[emitter];
    CAnimation& anim = emitter == 0 ? m_art->fire : m_art->fire2;
    // Runs from 0 to 9999 and starts over; it only paces the steps done every third and fifth
    // frame.
    e.tick = e.tick >= 9999 ? 0 : e.tick + 1;
    for (int i = 0; i < FireEmitter::kParticles; ++i) {
        FireParticle& p = e.particles[i];
        --p.countdown;
        // A swing that dies down. With speed 1 and acceleration 1, the speed goes 2, then 3, which
        // meets the limit of 3: the acceleration turns to -1, the limit drops to 2 and the speed
        // is set to 2. It then falls to -2, turns again with limit 1 and speed -1, and on reaching
        // 1 the limit becomes 0. Speed and acceleration are then both 0 and the swing is over.
        if (e.tick % 5 == 0) {
            p.speedX += p.accelX;
            if (p.speedLimit > 0 && (p.speedX >= p.speedLimit || p.speedX <= -p.speedLimit)) {
                p.accelX = -p.accelX;
                --p.speedLimit;
                if (p.speedLimit < 1) {
                    p.speedLimit = 0;
                    p.accelX = 0;
                }
                p.speedX = p.accelX > 0 ? -p.speedLimit : p.speedLimit;
            }
        }
        p.speedY += p.accelY;
        --p.countdown;
        // A steady drift of 2 pixels a frame on top of the swing: bottom flames draw together
        // towards x 400, while left and right ones move outwards, but only once they have risen
        // above y 280.
        if (emitter == 0) {
            if (p.x < 400) p.x += 2;
            else if (p.x > 400) p.x -= 2;
        } else if (emitter == 1) {
            if (p.x > 0 && p.y < 280) p.x -= 2;
        } else if (p.x < 800 && p.y < 280) {
            p.x += 2;
        }
        p.x += p.speedX;
        // Every third frame adds the sideways speed once more, so it averages four thirds of
        // speedX a frame.
        if (e.tick % 3 == 0) p.x += p.speedX;
        p.y += 2 * p.speedY;
        // Done before the frame is chosen, so a restarted particle is drawn at its new place in
        // this same pass.
        if (p.countdown <= 0) SpawnFireParticle(emitter, i);
        const int count = anim.m_frameCount;
        int frame = 0;
        // The age in quarters picks the picture. With lifetime 64 and 4 frames, a countdown of 48
        // or more shows frame 0, 32 to 47 frame 1, 16 to 31 frame 2, and below 16 frame 3.
        if (p.countdown < p.lifetime / 4) frame = count - 1;
        else if (p.countdown < p.lifetime / 2) frame = count - 2;
        else if (p.countdown < p.lifetime * 3 / 4) frame = count - 3;
        // An animation with fewer than three frames would give a negative index here; with no
        // frames at all the test below draws nothing.
        if (frame < 0) frame = 0;
        p.frame = frame;
        if (anim.m_frames && frame < count) {
            anim.m_frames[frame].SetUserData(230);
            canvas.SetPos(p.x, p.y).Draw(anim.m_frames[frame], kDrawBlend);
        }
    }
}

void CLoginWnd::Draw(WCanvas& canvas) {
    // The timeout and the wait for the character list are polled from here, so they advance only
    // while the page is being drawn.
    if (IsLoginTimedOut()) ReportLoginTimeout();
    CheckCharacterListWait();
    m_accountEdit.DrawAt(canvas, m_x, m_y, -1);
    m_passwordEdit.DrawAt(canvas, m_x, m_y, -1);
    for (CImageButton* b : m_imageButtons)
        if (b) b->Draw(canvas, m_x, m_y, 140);
    for (CMultiImageButton* b : m_linkButtons)
        if (b) b->Draw(canvas, m_x, m_y, 255);
    for (int e = 0; e < 3; ++e) DrawFire(canvas, e);
    if (m_rememberAccount && m_art->tick.m_data) canvas.SetPos(m_x + kTickX, m_y + kTickY).Draw(m_art->tick.m_sprite, kDrawOpaque);
    const int saved = canvas.GetChange();
    // The background counts as changed only when the page is dirty or the whole canvas is. The
    // earlier flag is put back afterwards, so later drawing isn't affected.
    canvas.SetChange(m_dirty || canvas.IsAllChanged() ? 1 : 0);
    if (m_art->hasBackground) canvas.SetPos(m_x, m_y).Draw(m_art->background, kDrawOpaque);
    canvas.SetChange(saved);
    m_dirty = 0;
}

// ---- input --------------------------------------------------------------------------------

int CLoginWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    // Blocks a second request and keeps the fields as they were when the login was pressed.
    if (LoginRequestBusy()) return 1;
    const int x = MouseX(lParam) - m_x;
    const int y = MouseY(lParam) - m_y;
    if (CImageButton* b = HitButton(m_imageButtons, 2, x, y)) {
        PlaySoundEffect(kButtonSound);
        FocusField(nullptr);
        b->OnPress(wParam, lParam);
        return 1;
    }
    if (CMultiImageButton* b = HitButton(m_linkButtons, 4, x, y)) {
        PlaySoundEffect(kButtonSound);
        FocusField(nullptr);
        b->OnPress(wParam, lParam);
        return 1;
    }
    for (CEditBox* field : m_edits) {
        if (!InField(*field, x, y)) continue;
        FocusField(field);
        // The field gets page-relative coordinates, packed again with x in the low word and y in
        // the high word.
        field->OnLButtonDown(wParam, LPARAM(uint16_t(x)) | (LPARAM(uint16_t(y)) << 16));
        return 1;
    }
    // The tick box is 12 by 12 pixels with both edges counted: x 350 to 361, y 393 to 404.
    if (x >= kTickX && x <= kTickX + 11 && y >= kTickY && y <= kTickY + 11) {
        m_rememberAccount = m_rememberAccount ? 0 : 1;
        m_dirty = 1;
    }
    return 1;
}

int CLoginWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam) - m_x;
    const int y = MouseY(lParam) - m_y;
    // The release goes to the button under the pointer; which one was pressed isn't remembered
    // here.
    if (CImageButton* b = HitButton(m_imageButtons, 2, x, y)) {
        b->OnRelease(wParam, lParam);
        return 1;
    }
    if (CMultiImageButton* b = HitButton(m_linkButtons, 4, x, y)) {
        b->OnRelease(wParam, lParam);
        return 1;
    }
    return 0;
}

int CLoginWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    // Only buttons in the hover state are reset, so the login button stays pressed while a request
    // waits.
    for (CImageButton* b : m_imageButtons)
        if (b && b->m_state == kButtonHover) b->m_state = kButtonNormal;
    for (CMultiImageButton* b : m_linkButtons)
        if (b && b->m_state == kButtonHover) b->m_state = kButtonNormal;
    const int x = MouseX(lParam) - m_x;
    const int y = MouseY(lParam) - m_y;
    if (CImageButton* b = HitButton(m_imageButtons, 2, x, y)) {
        b->OnMouseOver(wParam, lParam);
        g_hoveredImageButton = b;
        return 1;
    }
    if (CMultiImageButton* b = HitButton(m_linkButtons, 4, x, y)) {
        b->OnMouseOver(wParam, lParam);
        g_hoveredMultiImageButton = b;
        return 1;
    }
    return 0;
}

int CLoginWnd::OnKeyDown(int key, LPARAM) {
    // 9 is the Tab key. With the focus anywhere but in the account field, even nowhere, it goes to
    // the account field.
    if (key != 9) return 0;
    // While the login waits for the server, the fields stay as the press found them: the line
    // that goes out takes them when the server's key comes.
    if (LoginRequestBusy()) return 1;
    FocusField(g_focusedInput == &m_accountEdit ? &m_passwordEdit : &m_accountEdit);
    return 1;
}

int CLoginWnd::OnChar(int character, LPARAM) {
    // 13 is Enter. In the account field it only moves on to the password; anywhere else it acts as
    // a press of the login button, whose own checks still apply.
    if (character != 13) return 0;
    if (g_focusedInput == &m_accountEdit) {
        FocusField(&m_passwordEdit);
        return 1;
    }
    PlaySoundEffect(kButtonSound);
    FocusField(nullptr);
    m_dirty = 1;
    OnLoginButton();
    return 1;
}

// ---- buttons ------------------------------------------------------------------------------

void CLoginWnd::OnLoginButton() {
    CLoginWnd* page = g_loginWnd;
    if (!page) return;
    // The length is checked before anything is opened or shown, so a refused account leaves the
    // page as it was.
    const int length = page->m_accountEdit.Length();
    if (length < kMinAccount || length > kMaxAccount) {
        ShowLoginNotice(LanguageLine(363));
        return;
    }
    if (LoginRequestBusy()) return;
    // A first login shows the agreement first; agreeing connects.
    if (ReadSettingValue("LOGIN", "FirstLogin", 1, INT_MIN, INT_MAX) != 0) {
        // The setting defaults to 1, so a player without the entry sees the agreement. Nothing
        // connects on this path; the typed fields stay in the hidden page.
        if (!g_licenceWnd) g_licenceWnd = new CLicenceWnd(g_hInstance, 0, 0, 0, 0);
        g_licenceWnd->Show(true);
        page->Show(false);
        return;
    }
    // The wait cursor makes LoginRequestBusy true, which locks input until the request ends. The
    // button stays pressed until SendLogin or the character list timeout sets it back to normal.
    ConnectToLoginServer();
    SetLoginCursorMode(kWaitCursorMode);
    page->SetLoginButtonState(kButtonPressed);
}

void CLoginWnd::OnReturn() {
    if (g_loginWnd) g_loginWnd->Show(false);
    if (g_serverWnd) g_serverWnd->Show(true);
}

void CLoginWnd::OpenRegisterPage() { OpenLoginLink(g_urlRegister); }
void CLoginWnd::OpenPayPage() { OpenLoginLink(g_urlPay); }
void CLoginWnd::OpenWebPage() { OpenLoginLink(g_urlWeb); }
void CLoginWnd::OnExit() { QuitFromLoginPage(); }

// Called when the server's key has been stored in m_loginKey, not when the button is pressed.
void CLoginWnd::SendLogin() {
    SetLoginButtonState(kButtonNormal);
    m_accountEdit.m_focused = 0;
    m_passwordEdit.m_focused = 0;
    if (!g_winGame) return;
    char digits[33];
    PasswordCipherDigits(m_passwordEdit.m_text, g_winGame->m_loginKey, digits);
    // Cleared whole first, so nothing of a longer earlier name remains behind the new one.
    std::memset(g_winGame->m_accountName, 0, sizeof g_winGame->m_accountName);
    CopyLoginText(g_winGame->m_accountName, kAccountChars + 1, m_accountEdit.m_text);
    // Changed in place, so the line sent and the name LoggedIn saves are both in lower case.
    CMainWindow::LowerCase(g_winGame->m_accountName);
    std::memset(g_winGame->m_password, 0, sizeof g_winGame->m_password);
    CopyLoginText(g_winGame->m_password, m_passwordEdit.m_text);
    char line[160];
    const int n = std::snprintf(line, sizeof line, "LOGIN %s %s %s\r\n", g_clientVersion, g_winGame->m_accountName, digits);
    // snprintf returns the length the full text needs, so a line that would have been cut at 160
    // bytes isn't sent at all.
    if (n > 0 && size_t(n) < sizeof line) SendCommand(line, n);
    std::memset(line, 0, sizeof line);
}
