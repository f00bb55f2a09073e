#pragma once
// Shared set-up of the text view tests: a token font with fixed metrics measured and drawn
// through a recording target, emote icons loaded from generated animations, and a manual clock.
#include <string>

#include "client/ui/animation.h"
#include "client/ui/coloured_text.h"
#include "client/ui/emote_icons.h"
#include "platform/win32/clock.h"
#include "tests/client/ui_controls/art_fixture.h"
#include "tests/client/ui_text/recording_target.h"

// Icons 5, 89 and 95 exist (with the given frame size); every other icon is empty.
class TestEmotes {
public:
    explicit TestEmotes(int width = 20, int height = 10) {
        m_art.Anim("e.tca", 2, width, height);
        for (int n : {5, 89, 95}) {
            auto* a = new CAnimation;
            a->LoadTca("e.tca");
            icons.m_anims[n] = a;
        }
    }
    CEmoteIcons icons;

private:
    ArtFolder m_art;
};

inline std::string Esc(const std::string& s) { return "\x1b" + s; }
