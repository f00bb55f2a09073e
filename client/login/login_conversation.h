#pragma once
// The login conversation that the start-up pages share. Every request (log in, create a
// character, enter the game, delete a character; the server list's enter in the launcher modes)
// opens a new connection and marks what it wants; the line goes out when the server's login
// key (record 73 sub-type 1) arrives, and the page that is open picks it. The password travels
// only as one AES-256 block encrypted under that key, in 32 hexadecimal digits.
#include <cstddef>
#include <cstdint>

class CRecordReader;

// The launcher's "/V:" value (login mode 1).
constexpr size_t kLauncherValueSize = 200;
extern char g_launcherValue[kLauncherValueSize];

// Web addresses of the login page's link buttons and of the item mall, from play.ini.
constexpr size_t kLinkSize = 256;
extern char g_urlWeb[kLinkSize];
extern char g_urlRegister[kLinkSize];
extern char g_urlPay[kLinkSize];
extern char g_urlClientPay[kLinkSize];
extern char g_urlBuyCard[kLinkSize];
void LoadLoginLinks(const char* file = ".\\play.ini");

// 32 upper-case hexadecimal digits (and a NUL): the first AES-256 block of the password (at
// most 19 bytes, zero-padded) encrypted under the login key, whose eight 4-byte groups are
// byte-reversed first. False when the cipher is not available (out is then empty).
bool PasswordCipherDigits(const char* password, const uint8_t (&loginKey)[32], char (&out)[33]);

// Picks the words of a launcher token of the "/N:" and "/V:" form: the word after "/N:" goes
// to account, the word after "/V:" to value, each cut to its buffer.
void ParseLauncherToken(const char* token, char* account, size_t accountSize, char* value, size_t valueSize);

// Record 73: login key, logged in, server time, character slots, action clock, quit.
void OnLoginRecord(const CRecordReader& record);

// The login request of the login page and the licence page: clears the select page's choice
// and connects to the chosen server.
void ConnectToLoginServer();

// A login answered with "logged in" but no character list: once the list has been awaited a
// while, the page that waits takes input again and the player is told (kNoCharacterListText).
// The start-up pages call it every frame.
void CheckCharacterListWait();
extern const char* const kNoCharacterListText;

// The select page's six previews reset and its choice cleared, when the page exists.
void ResetSelectPagePreviews();
