#pragma once
// Stand-in: The NPC talk window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CTalkWnd : public CStubWnd {
public:
    CTalkWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CTalkWnd") {}
    void SetPortrait(uint16_t portrait) { Call("SetPortrait", {stub_log::Int(portrait)}); }
    void SetText(const char* text) { Call("SetText", {stub_log::Str(text)}); }

    // The wheel over the talk window scrolls its text.
    int Scroll(int delta) { return Input("Scroll", WPARAM(delta), 0); }
    uint8_t m_keepOpen = 0;            // stays open after an option that sends a line
    uint8_t m_stayOnOutsideClick = 0;  // stays open when the player clicks outside its options
};
