#pragma once
// Stand-in: The settings window; options are 60-byte records whose first int is the saved value.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CSettingWnd : public CStubWnd {
public:
    // Made with the game screen; music and sound start switched on, as a fresh player has them.
    CSettingWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CSettingWnd") {
        m_options[kOptionMusic].saved = m_options[kOptionMusic].current = 1;
        m_options[kOptionSound].saved = m_options[kOptionSound].current = 1;
        m_options[kOptionPersonSign].saved = m_options[kOptionPersonSign].current = 1;
    }

    static constexpr int kOptions = 40;
    static constexpr int kOptionPersonSign = 2;   // signature boxes shown ("personsign")
    static constexpr int kOptionWindowMode = 4;
    static constexpr int kOptionMusic = 22;  // off when 0 or below
    static constexpr int kOptionSound = 23;  // effects off below 1, actor sounds on above 0
    struct Option { int32_t saved = 0; int32_t current = 0; char rest[52] = {}; };
    Option m_options[kOptions];
    // Saved value of an option; 0 for an option number outside the table.
    int OptionValue(int n) const { return n >= 0 && n < kOptions ? m_options[n].saved : 0; }
    // Sets option n (current and saved value); a locked option keeps its value.
    void SetOption(int n, int value) {
        if (n < 0 || n >= kOptions || m_locked[n]) return;
        m_options[n].saved = value;
        m_options[n].current = value;
    }
    // True when every chat channel switch (options 13..20) is off.
    bool AllChannelsOff() const {
        for (int n = 13; n <= 20; ++n)
            if (m_options[n].saved != 0) return false;
        return true;
    }
    // True when the chat channel's switch is off. The channels 10, -1, 1, 4, 7, 5, 6 and 11 have
    // the switches 13 to 20; no other channel can be switched off.
    bool IsChannelBlocked(int channel) const {
        static const int kChannels[8] = {10, -1, 1, 4, 7, 5, 6, 11};
        for (int i = 0; i < 8; ++i)
            if (kChannels[i] == channel) return m_options[13 + i].saved == 0;
        return false;
    }
    uint8_t m_locked[kOptions] = {};
    // 1 full screen, 0 windowed: the option's current and saved value.
    void SetWindowModeOption(int mode) {
        m_options[kOptionWindowMode].saved = mode;
        m_options[kOptionWindowMode].current = mode;
        Call("SetWindowModeOption", {stub_log::Int(mode)});
    }
};
