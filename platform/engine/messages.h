/*
 * Lets code written against the Windows message interface build without the Windows headers. A
 * message's details travel in two pointer-sized integers: MAKELPARAM packs two 16-bit halves into
 * one, and the LOWORD, HIWORD and GET_ helpers take halves out again. The packed halves carry no
 * mark of their sign, so the helper chosen decides whether a coordinate left of or above the
 * origin reads back as negative. The virtual-key codes are those that key_map.cpp translates to
 * and from.
 */
#pragma once
// Windows message and virtual-key numbers, and the handful of Windows value types that travel
// with messages. Numbers only: the engine turns SDL events into these, and game code compares
// against them as it did on the original platform.
#include <cstdint>

#ifndef TOVARIN_WINDOWS_VALUE_TYPES
#define TOVARIN_WINDOWS_VALUE_TYPES
typedef uint32_t UINT;
// Fixed at 32 bits: unsigned long, which Windows uses for DWORD, is 64 bits wide on 64-bit Linux
// and macOS.
typedef uint32_t DWORD;
// An int, so any nonzero value counts as true; test against zero rather than against 1.
typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
// Pointer-sized, so that a message can carry a pointer as well as packed numbers.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
// The handles are all the same void pointer type, so the compiler accepts one where another is
// meant.
typedef void* HINSTANCE;
typedef void* HWND;
typedef void* HDC;
#endif

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
// On Windows a key pressed with Alt held arrives as the SYS variant, so code that handles
// WM_KEYDOWN alone misses Alt+Enter.
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
// On Windows, private message numbers start here; those below are the system's.
constexpr UINT WM_USER = 0x0400;

// Key-state bits of a mouse message's wParam.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// One notch of the wheel.
constexpr int WHEEL_DELTA = 120;

// Bit 29 of a key message's lParam: Alt was held (the context code).
constexpr LPARAM KF_ALTDOWN_BIT = LPARAM(1) << 29;
// Bit 31 of a key message's lParam: the key is being released.
constexpr LPARAM KF_UP_BIT = LPARAM(1) << 31;

// Packs and unpacks message parameters.
inline LPARAM MAKELPARAM(int lo, int hi) { return LPARAM(uint32_t((uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16))); }
// The halves come out unsigned, 0 to 65535: a packed -5 reads back as 65531. For coordinates use
// the signed helpers below.
inline int LOWORD(uintptr_t v) { return int(v & 0xFFFF); }
inline int HIWORD(uintptr_t v) { return int((v >> 16) & 0xFFFF); }
// The cast to int16_t before widening restores the sign: 0xFFFB becomes -5.
inline int GET_X_LPARAM(LPARAM v) { return int(int16_t(v & 0xFFFF)); }
inline int GET_Y_LPARAM(LPARAM v) { return int(int16_t((v >> 16) & 0xFFFF)); }
// The turn is the signed high word: one notch towards the user is 0xFF88, which gives -120. On
// Windows the low word holds the MK_ bits.
inline int GET_WHEEL_DELTA_WPARAM(WPARAM v) { return int(int16_t((v >> 16) & 0xFFFF)); }

// Virtual-key codes.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
// Shift, Ctrl and Alt without a side; the table in key_map.cpp maps both the left and the right
// key to these.
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A, as their characters.
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_NUMPAD1 = 0x61;
constexpr int VK_NUMPAD2 = 0x62;
constexpr int VK_NUMPAD3 = 0x63;
constexpr int VK_NUMPAD4 = 0x64;
constexpr int VK_NUMPAD5 = 0x65;
constexpr int VK_NUMPAD6 = 0x66;
constexpr int VK_NUMPAD7 = 0x67;
constexpr int VK_NUMPAD8 = 0x68;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
// The table in key_map.cpp has no rows for the sided codes, so SdlFromVirtualKey gives
// SDLK_UNKNOWN for them.
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
// On Windows the characters of VK_OEM_1 to VK_OEM_7 depend on the keyboard layout; those noted
// here are of the US one.
constexpr int VK_OEM_1 = 0xBA;       // ;:
constexpr int VK_OEM_PLUS = 0xBB;    // =+
constexpr int VK_OEM_COMMA = 0xBC;   // ,<
constexpr int VK_OEM_MINUS = 0xBD;   // -_
constexpr int VK_OEM_PERIOD = 0xBE;  // .>
constexpr int VK_OEM_2 = 0xBF;       // /?
constexpr int VK_OEM_3 = 0xC0;       // `~
constexpr int VK_OEM_4 = 0xDB;       // [{
constexpr int VK_OEM_5 = 0xDC;       // \|
constexpr int VK_OEM_6 = 0xDD;       // ]}
constexpr int VK_OEM_7 = 0xDE;       // '"
