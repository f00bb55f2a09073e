/*
 * Takes the server's login record apart by its sub-type byte and moves the start-up pages along.
 * The key record makes the waiting page send its request, the logged-in record starts a timed wait
 * for the character list, and the slot records end that wait, fill the select page and show it.
 * The wait lives in g_characterListAwaited and g_loggedInAt, which CheckCharacterListWait polls. A
 * new connection clears the flag first, so an old login can't raise the notice during a new one.
 */
#include "client/login/login_conversation.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>

#include "client/login/login_common.h"
#include "client/login/login_wnd.h"
#include "client/login/new_login_wnd.h"
#include "client/login/sel_person_wnd.h"
#include "client/login/server_wnd.h"
#include "client/net/record_reader.h"
#include "client/shell/connection_settings.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "client/actor/character.h"
#include "client/login/licence_wnd.h"
#include "client/login/staff_wnd.h"
#include "client/game/win_game.h"
#include "client/ui/emote_icons.h"
#include "platform/win32/clock.h"
#include "platform/win32/profile.h"

char g_launcherValue[kLauncherValueSize] = {};
char g_urlWeb[kLinkSize] = "http://";
char g_urlRegister[kLinkSize] = "http://";
char g_urlPay[kLinkSize] = "http://";
char g_urlClientPay[kLinkSize] = "http://";
char g_urlBuyCard[kLinkSize] = "http://";

void LoadLoginLinks(const char* file) {
    GetPrivateProfileString("URLLINK", "Web", "http://", g_urlWeb, kLinkSize, file);
    GetPrivateProfileString("URLLINK", "Register", "http://", g_urlRegister, kLinkSize, file);
    GetPrivateProfileString("URLLINK", "Pay", "http://", g_urlPay, kLinkSize, file);
    GetPrivateProfileString("CLIENTURL", "Pay", "http://", g_urlClientPay, kLinkSize, file);
    GetPrivateProfileString("CLIENTURL", "BuyCard", "http://", g_urlBuyCard, kLinkSize, file);
}

bool PasswordCipherDigits(const char* password, const uint8_t (&loginKey)[32], char (&out)[33]) {
    // Emptied first, so a failure at any later step leaves the caller an empty string.
    out[0] = 0;
    uint8_t buffer[40] = {};
    // The size of 20 leaves 19 password bytes and a NUL; the rest of the buffer is already zero.
    CopyLoginText(reinterpret_cast<char*>(buffer), 20, password);
    uint8_t key[32];
    // Turns each 4-byte group around: for g = 1, key[4] to key[7] take loginKey[7], [6], [5] and
    // [4].
    for (int g = 0; g < 8; ++g)
        for (int j = 0; j < 4; ++j) key[4 * g + j] = loginKey[4 * g + 3 - j];
    uint8_t block[32] = {};
    bool ok = false;
    if (EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new()) {
        int n1 = 0, n2 = 0;
        // Padding must be off: with it, 32 bytes of input would give 48 of output, and the final
        // call would write 16 bytes past the end of block. Without it the 32 bytes come out as
        // exactly two blocks, which the sum n1 + n2 confirms.
        ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key, nullptr) == 1 &&
             EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 && EVP_EncryptUpdate(ctx, block, &n1, buffer, 32) == 1 &&
             EVP_EncryptFinal_ex(ctx, block + n1, &n2) == 1 && n1 + n2 == 32;
        EVP_CIPHER_CTX_free(ctx);
    }
    if (ok) {
        static const char kDigits[] = "0123456789ABCDEF";
        // The high half of a byte comes first, so 0xA7 becomes "A7"; 16 bytes fill out[0] to
        // out[31].
        for (int i = 0; i < 16; ++i) {
            out[2 * i] = kDigits[block[i] >> 4];
            out[2 * i + 1] = kDigits[block[i] & 15];
        }
        out[32] = 0;
    }
    // The clear password and the key schedule input do not stay on the stack.
    OPENSSL_cleanse(buffer, sizeof buffer);
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(block, sizeof block);
    return ok;
}

// A word ends at a space or at the end of the token. For "/N:bob /V:xyz" the first match copies
// "bob", the scan goes on at the space, and the second match copies "xyz". A letter that doesn't
// occur leaves its buffer untouched, a repeated one overwrites the earlier word, and "/N:" with
// nothing after it gives an empty account.
void ParseLauncherToken(const char* token, char* account, size_t accountSize, char* value, size_t valueSize) {
    if (!token) return;
    const size_t length = std::strlen(token);
    size_t i = 0;
    while (i < length) {
        if (token[i] == '/' && i + 2 < length && token[i + 2] == ':') {
            const char letter = token[i + 1];
            size_t start = i + 3;
            size_t end = start;
            while (end < length && token[end] != ' ') ++end;
            // Any other letter has no destination, but its word is still skipped, so a slash
            // inside it isn't taken for a new mark.
            char* dst = letter == 'N' ? account : letter == 'V' ? value : nullptr;
            const size_t size = letter == 'N' ? accountSize : valueSize;
            if (dst && size > 0) {
                const size_t n = end - start < size - 1 ? end - start : size - 1;
                std::memcpy(dst, token + start, n);
                dst[n] = 0;
            }
            i = end;
            continue;
        }
        ++i;
    }
}

void ResetSelectPagePreviews() {
    if (g_selPersonWnd) g_selPersonWnd->ResetPreviews();
}

namespace {

// A server that logs the account in sends the character list with it (a look record for every
// slot). One that sends none would leave the player waiting for ever: after this long the
// player is told and may try again.
constexpr uint32_t kCharacterListWaitMs = 10000;
bool g_characterListAwaited = false;
uint32_t g_loggedInAt = 0;

}  // namespace

const char* const kNoCharacterListText = "Logged in, but the server sent no character list. Please try again later.";

void ConnectToLoginServer() {
    g_characterListAwaited = false;
    ResetSelectPagePreviews();
    ConnectToChosenServer(true);
}

void CheckCharacterListWait() {
    // Unsigned subtraction stays right when the millisecond clock wraps: logged in at 0xFFFFFF00
    // and asked at 0x100 gives 512 ms.
    if (!g_characterListAwaited || timeGetTime() - g_loggedInAt < kCharacterListWaitMs) return;
    // Cleared before the tests below, so one login raises the notice at most once, even when this
    // call returns early.
    g_characterListAwaited = false;
    // Only a login page that still waits is told: a page the player left, or a connection that
    // was lost meanwhile, has said what it had to.
    if (!LoginRequestBusy() || (g_selPersonWnd && g_selPersonWnd->IsOpen())) return;
    CancelLoginCursorMode();
    g_loginTimer = 0;
    if (g_loginWnd) g_loginWnd->SetLoginButtonState(kButtonNormal);
    ShowLoginNotice(kNoCharacterListText);
}

namespace {

bool Open(CWidget* page) { return page && page->IsOpen(); }

// Pairs the server's seconds with the local tick clock and wall clock read on arrival. The caller
// must have checked g_winGame.
void StampServerTime(int32_t seconds) {
    g_winGame->m_serverTime = seconds;
    g_winGame->m_serverTimeClock = timeGetTime();
    g_winGame->m_serverTimeWall = WallTime();
}

// Sub-type 1: the login key; the page that is open sends its line.
void LoginKey(const CRecordReader& record) {
    std::memset(g_winGame->m_loginKey, 0, sizeof g_winGame->m_loginKey);
    // The 32 key bytes lie at offsets 5 to 36 of the record and the server time follows at 37. The
    // key must be stored before any page sends, because CLoginWnd::SendLogin encrypts the password
    // under it.
    record.CopyBytes(5, g_winGame->m_loginKey, sizeof g_winGame->m_loginKey);
    StampServerTime(record.I32(37));
    g_winGame->m_nextMoveTime = timeGetTime();
    const int mode = g_mainWindow ? g_mainWindow->m_loginMode : 0;
    const bool gameHidden = !g_winGame->IsOpen();
    // The order decides who answers when several conditions hold: an open select page comes before
    // the create page, and both come before the login modes. Inside the select page a marked
    // deletion goes ahead of entering the game.
    if (Open(g_selPersonWnd)) {
        if (g_selPersonWnd->m_deleteType1)
            g_selPersonWnd->SendDeleteUser(1);
        else if (g_selPersonWnd->m_deleteType3)
            g_selPersonWnd->SendDeleteUser(3);
        else if (g_selPersonWnd->m_deleteType2)
            g_selPersonWnd->SendDeleteUser(2);
        else
            g_selPersonWnd->SendLogin();
    } else if (Open(g_newLoginWnd)) {
        g_newLoginWnd->SendCreate();
    } else if (mode == 0 && gameHidden) {
        // The login page isn't required to be open: the agreement page hides it, yet its fields
        // keep their text and the login is sent from them.
        if (!g_loginWnd) g_loginWnd = new CLoginWnd(g_hInstance, 0, 0, 0, 0);
        g_loginWnd->SendLogin();
    } else if (mode > 0 && gameHidden && Open(g_serverWnd)) {
        g_serverWnd->SendLauncherLogin();
    }
    EnsureEmoteIcons();
}

// Sub-type 2: logged in. The account is remembered and the server goes to the recent list; the
// character list is awaited.
void LoggedIn() {
    // Keeps LoginRequestBusy true during the wait for the list; without it CheckCharacterListWait
    // would return without telling the player.
    SetLoginCursorMode(kWaitCursorMode);
    // In this case no character list is awaited, and neither the account nor the server is saved.
    if (g_playMode > 0) {
        if (g_heroCharacter) g_heroCharacter->id = -1;
        return;
    }
    g_characterListAwaited = true;
    g_loggedInAt = timeGetTime();
    // SendLogin has already put the name in lower case, and CLoginWnd::Show reads it back from the
    // same key.
    if (g_loginWnd && g_loginWnd->m_rememberAccount)
        SaveSetting("USER", "name", g_winGame->m_accountName);
    if (g_serverWnd) {
        int port = 0;
        if (g_serverPortIndex >= 0 && g_serverPortIndex < kServerPortCount) port = g_serverPorts[g_serverPortIndex];
        g_serverWnd->AddRecentServer(g_serverGroupName, g_serverName, g_serverHost, port);
        g_serverWnd->SaveServerSettings();
    }
}

// Sub-types 9 and 11 show the select page and hide every other start-up page.
void ShowSelectPage() {
    // Both callers run EnsureSelectPage first, which is why the select page is used here without a
    // null test while the others are tested.
    CancelLoginCursorMode();
    g_selPersonWnd->Show(true);
    if (g_loginWnd) g_loginWnd->Show(false);
    if (g_newLoginWnd) g_newLoginWnd->Show(false);
    if (g_winGame) g_winGame->Show(false);
    if (g_serverWnd) g_serverWnd->Show(false);
    if (g_staffWnd) g_staffWnd->Show(false);
    if (g_licenceWnd) g_licenceWnd->Show(false);
}

CSelPersonWnd* EnsureSelectPage() {
    if (!g_selPersonWnd) g_selPersonWnd = new CSelPersonWnd(g_hInstance, 0, 0, 0, 0);
    return g_selPersonWnd;
}

}  // namespace

void OnLoginRecord(const CRecordReader& record) {
    // The handlers below use g_winGame without a test of their own and rely on this one.
    if (!g_winGame) return;
    switch (record.U8(2)) {
        case 1: LoginKey(record); break;
        case 2: LoggedIn(); break;
        case 3: StampServerTime(record.I32(3)); break;
        case 9:
            // The first slot record of either kind ends the wait; the list needn't be complete.
            g_characterListAwaited = false;
            // The slot is filled before the page is shown, so the page doesn't open without the
            // data that caused it to open.
            EnsureSelectPage()->SetCharacter(record);
            ShowSelectPage();
            break;
        case 10:
            g_winGame->m_actionClock = record.I32(3);
            g_winGame->m_actionClockTime = timeGetTime();
            break;
        case 11:
            g_characterListAwaited = false;
            EnsureSelectPage()->SetCharacterLook(record);
            ShowSelectPage();
            if (Open(g_selPersonWnd)) g_selPersonWnd->CheckNoCharacter();
            break;
        case 12:
            // Unlike 9 and 11, this sub-type doesn't create the page; with no page the value is
            // dropped.
            if (g_selPersonWnd) g_selPersonWnd->SetCharacterValue(record);
            break;
        case 255: QuitFromLoginPage(); break;
        default: break;
    }
}
