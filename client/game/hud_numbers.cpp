// The attack test of a scene character and the rising sprite and number pop-ups drawn over
// characters.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/character_draw.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "platform/engine/canvas.h"

// Decides whom the hero may attack, and draws sprites and signed numbers that climb and fade. The
// age passed in drives a pop-up's animation frame, height and opacity together. A number pop-up
// draws its digits first, then a companion sprite through the rising-sprite routine.
bool CWinGame::IsAttackable(const CCharacter& c) const {
    if (c.cType == 128) return false;
    const int side = c.is_player;
    if (side < 1) return true;
    // Without a hero the mode counts as 0, which refuses everyone whose is_player is 1 or more.
    switch (g_hero ? g_hero->m_attackMode : 0) {
    case 0: return false;
    case 1: return side != 2;
    case 2: return !c.IsSameGroup();
    default: return true;
    }
}

int RisingSpriteAlpha(int age, int frames) {
    const int half = frames / 2;
    int alpha;
    // With 10 frames, alpha climbs from 100 to 134 by age 34, holds 255 for ages 35 to 97, drops
    // to 59 at 98 and reaches 0 at 128.
    if (age < 7 * half)
        alpha = age + 100;
    else if (age >= 7 * (half + frames) - 7)
        alpha = 255 - 2 * age;
    else
        alpha = 255;
    return std::clamp(alpha, 0, 255);
}

int NumberPopupAlpha(int age) { return std::clamp(age < 14 ? age + 100 : age < 28 ? 255 : 255 - 2 * age, 0, 255); }

void CWinGame::DrawRisingSprite(WCanvas& canvas, int x, int y, int age, const CAnimation& anim, int divisor) {
    const int n = anim.m_frameCount;
    if (!anim.m_frames || n <= 0) return;
    // Each frame lasts 7 age steps; the last one then stays.
    CPooledSprite& sprite = anim.m_frames[std::clamp(age / 7, 0, n - 1)];
    sprite.SetUserData(RisingSpriteAlpha(age, n));
    const int rise = divisor != 0 ? age / divisor : 0;
    canvas.SetPos(x - sprite.GetW() / 2, y - rise).Draw(sprite, kDrawBlend);
}

void CWinGame::DrawNumberPopup(WCanvas& canvas, int x, int y, int age, int value) {
    const CAnimation& digits = m_digitSets[kDigitSetPopup][std::clamp(age / 7, 0, 3)];
    if (digits.m_frames && digits.m_frameCount >= 12) {
        const int alpha = NumberPopupAlpha(age);
        for (int f = 0; f < 12; ++f) digits.m_frames[f].SetUserData(alpha);
        char text[16];
        std::snprintf(text, sizeof text, value >= 0 ? "+%d" : "%d", value);
        const int w = digits.m_frames[0].GetW();
        for (int i = 0; text[i]; ++i) {
            const char ch = text[i];
            // Frames 2 to 11 hold the digits 0 to 9, so -35 draws frames 1, 5, 7.
            const int frame = ch == '+' ? 0 : ch == '-' ? 1 : 2 + (ch - '0');
            canvas.SetPos(x + i * w, y - age).Draw(digits.m_frames[frame], kDrawBlend);
        }
    }
    // Drawn even when the digit set is incomplete; divisor 1 keeps it rising level with the
    // digits.
    DrawRisingSprite(canvas, x - 30, y, age, m_effectAnims[0], 1);
}
