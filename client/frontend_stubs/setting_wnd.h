#pragma once
// Stand-in: the settings window, as far as the shell reads its options (22 music, 23 sound)
// and sets the window-mode option.
#include <cstdint>

#include "client/frontend_stubs/stand_in_screen.h"

class CSettingWnd : public CStandInScreen {
public:
    static constexpr int kOptionCount = 64;
    static constexpr int kOptionMusic = 22;
    static constexpr int kOptionSound = 23;
    static constexpr int kOptionWindowMode = 4;

    // One option: its first int is the saved value.
    struct Option {
        int32_t saved = 1;
        int32_t current = 1;
        uint8_t rest[52] = {};
    };

    CSettingWnd(void* instance, int x, int y, int width, int height)
        : CStandInScreen("CSettingWnd", x, y, width, height) {}

    // The saved value of option i; 0 for an index outside the table.
    int OptionValue(int i) const { return i >= 0 && i < kOptionCount ? m_options[i].saved : 0; }
    void SetWindowModeOption(int mode) {
        m_options[kOptionWindowMode].saved = mode;
        m_options[kOptionWindowMode].current = mode;
    }

    Option m_options[kOptionCount];
};
static_assert(sizeof(CSettingWnd::Option) == 60, "settings options are 60-byte records");
