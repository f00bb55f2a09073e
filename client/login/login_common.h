#pragma once
// Small pieces the start-up pages share: bounded text copies, the wait cursor, the notice
// pop-up and the connection a login request opens.
#include <cstddef>

// The longest account name the login pages put into the game screen's account field.
constexpr size_t kAccountChars = 20;

// Copies at most size - 1 bytes of text and ends it; a null text gives an empty one.
void CopyLoginText(char* dst, size_t size, const char* text);
template <size_t N>
void CopyLoginText(char (&dst)[N], const char* text) {
    CopyLoginText(dst, N, text);
}

// The game screen's cursor: the waiting mode (49) with its animation restarted, or the current
// mode cancelled. Nothing happens without a game screen.
constexpr int kWaitCursorMode = 49;
void SetLoginCursorMode(int mode);
void CancelLoginCursorMode();
int LoginCursorMode();
// True while a login request waits for the server (cursor modes 15, 49 and 50).
bool LoginRequestBusy();

// Shows a text in the game screen's notice pop-up.
void ShowLoginNotice(const char* text);

// Opens a new connection to the chosen server ("host:port" with the port in use); with
// `record` the address also goes to record.txt.
void ConnectToChosenServer(bool record);

// Asks the engine loop to end.
void QuitFromLoginPage();

// Opens a web address in the player's browser (the link buttons).
void OpenLoginLink(const char* url);
