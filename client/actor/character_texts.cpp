// The texts over a scene character: floating numbers, the speech bubble, the stall sign, the
// name with its title, the head bars and the signature box.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/character_draw.h"
#include "client/actor/hero.h"
#include "client/actor/speech.h"
#include "client/game/win_game.h"
#include "client/shell/main_window.h"
#include "client/game/setting_wnd.h"
#include "client/ui/coloured_text.h"
#include "client/ui/emote_icons.h"
#include "client/ui/main_window_text.h"
#include "client/ui/modifier_keys.h"
#include "client/ui/picture.h"
#include "client/ui/ui_services.h"
#include "client/ui/wrap_blanks.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/shapes.h"
#include "platform/win32/clock.h"

namespace {


// Draws what stands over a scene figure, placing each piece by pixel offsets from the figure's
// screen anchor. DrawCharacterTexts is the way in: it draws the floating numbers, the bubble, the
// stall sign, then the name and head bars, and what comes first lies in front. DrawSpeechBubble
// can also be called on its own ahead of the figures, with g_bubblesDrawnAhead set so that the
// bubble is not drawn twice. AddFloatingNumber fills the slots that the number drawing reads,
// where a value of 0 means free. The gauges all go through DrawGaugeBar, and the signature box
// notes its rectangle in the character.
constexpr int kAmbientBody = 100;
constexpr int kNpcType = 128;
// The widest a signature line may get in pixels; DrawSignatureBox stops before the glyph that
// would pass it.
constexpr int kSignLineWidth = 392;
constexpr int kBubblePad = 2;               // the speech bubble's back around its lines
constexpr uint32_t kBubbleBack = 0x1C2833;
constexpr int kSignAnchorY = 174;

const MainWindowFonts* Fonts() {
    CMainWindowText* t = MainWindowText();
    return t ? &t->m_fonts : nullptr;
}

// One glyph of a GBK code in a colour; returns its advance.
int DrawGlyph(WCanvas& canvas, WFont* font, unsigned code, int colour, int x, int y) {
    if (!font) return 0;
    WChar glyph;
    if (!glyph.Create(font, static_cast<int>(code), Rgb888ToRgb565(colour))) return 0;
    canvas.SetPos(x, y).Draw(glyph, kDrawGlyph);
    return glyph.GetWidth();
}

// Measures as DrawGlyph does but draws nothing, so that a caller can test whether a glyph still
// fits. It gives 0 when there is no font or the glyph cannot be made.
int GlyphAdvance(WFont* font, unsigned code) {
    if (!font) return 0;
    WChar glyph;
    return glyph.Create(font, static_cast<int>(code), 0) ? glyph.GetWidth() : 0;
}

// Missing art is simply not drawn, so callers pass sprites on unchecked. The user value (the alpha
// when blending) stays in the shared sprite afterwards, so each blended draw has to set its own.
void DrawSpriteAt(WCanvas& canvas, WObject* sprite, int x, int y, int mode, intptr_t user) {
    if (!sprite || !sprite->IsValid()) return;
    if (mode != kDrawOpaque) sprite->SetUserData(user);
    canvas.SetPos(x, y).Draw(*sprite, mode);
}

// The result points into the picture itself and is good for as long as the picture lives.
WObject* Sprite(CPicture* p) { return p && p->m_sprite.IsValid() ? &p->m_sprite : nullptr; }
int PictureWidth(CPicture* p) { return p && p->m_sprite.IsValid() ? p->m_sprite.GetW() : 0; }

// The name colour by cType.
int TypeColour(int type) {
    // Types not listed get black, the same as an unknown value.
    switch (type) {
    case 0: case 128: return 0x96FFFF;
    case 1: return 0x00FF00;
    case 2: return 0x6DCFF6;
    case 3: return 0x0A0A0A;
    case 4: case 21: return 0xFF0000;
    case 16: return 0xFF00FF;
    case 17: return 0xF0AAAA;
    case 18: return 0xF38888;
    case 19: return 0xF75555;
    case 20: return 0xFA2222;
    case 129: return 0xFFC800;
    case 130: case 132: return 0xFFFFFF;
    case 131: return 0xFFFF7F;
    case 160: return 0xACAEF5;
    case 161: return 0x00AEEF;
    case 162: return 0x0072BC;
    case 163: return 0x0054A6;
    case 164: return 0x2E3192;
    default: return 0x000000;
    }
}

// The white names of NPCs change their tint once an hour, counted from the first such drawing.
int NpcWhiteTint() {
    static constexpr int kTints[3] = {0xF0F0F0, 0xE0EFEF, 0xF0F0F0};
    static uint32_t first = 0;
    static bool started = false;
    const uint32_t now = timeGetTime();
    if (!started) {
        started = true;
        first = now;
    }
    // The unsigned difference stays right when the millisecond clock wraps to 0. The first and
    // third entries are equal, so the tint stands out in the second of every three hours.
    return kTints[((now - first) / 3600000u) % 3];
}

// Without a valid tile the height is 0, so texts that make room for the board stay where they are.
int StallBoardHeight(const CCharacter& c) {
    const StallBoard& b = StallBoardArt(c.shoptrans ? 1 : 0);
    return b.tile && b.tile->m_sprite.IsValid() ? b.tile->m_sprite.GetH() : 0;
}

// The view origin texts over a figure are placed from: the canvas origin for the own record,
// the committed view for others.
void SignAnchor(const CCharacter& c, int addY, int* ax, int* ay, int* viewX, int* viewY) {
    const CMainWindow* mw = g_mainWindow;
    if (c.iFlag == CCharacter::kOwn) {
        *viewX = mw ? mw->m_viewX : 0;
        *viewY = mw ? mw->m_viewY : 0;
        *ax = *viewX + 430;
        *ay = *viewY + addY;
        return;
    }
    *viewX = mw ? mw->base_canvas_x : 0;
    *viewY = mw ? mw->base_canvas_y : 0;
    // A map column is 48 pixels and a row 32, with map y growing upwards. With the hero at (100,
    // 100) and no deltas, a figure at (102, 101) is anchored 96 pixels to the right and 32 higher.
    const CCharacter* own = g_heroCharacter;
    const int ox = own ? own->x : 0, oy = own ? own->y : 0;
    *ax = (c.x - ox) * 48 - c.deltax + *viewX + 430;
    *ay = (oy - c.y) * 32 - c.deltay + *viewY + addY;
}

void DrawFloatingNumbers(WCanvas& canvas, const CCharacter& c, int ax, int ay, const CharacterArt& art) {
    static constexpr int kPulse[7] = {0, 1, 2, 3, 2, 1, 0};
    for (int i = 0; i < CCharacter::kNumbers; ++i) {
        const int value = c.m_numberValue[i];
        // The sign decides the text: 25 is damage and reads "-25", while -25 is healing and reads
        // "+25". Zero marks a free slot.
        if (value == 0) continue;
        char text[16];
        std::snprintf(text, sizeof text, value > 0 ? "-%d" : "+%d", value > 0 ? value : -value);
        const int a = c.m_numberRise[i];
        // Full strength up to a rise of 28, then 4 less for each step: 60 gives 127, and from 92
        // on the number is invisible.
        int alpha = a < 14 ? 311 - 4 * a : a <= 28 ? 255 : 367 - 4 * a;
        alpha = std::clamp(alpha, 0, 255);
        // The number swells and shrinks as it rises: size 1 from rise 7, size 2 from 14, size 3
        // from 21, then 2 from 28, 1 from 35 and back to 0 from 42.
        const int step = a / 7;
        const int size = step >= 1 && step <= 6 ? kPulse[step] : 0;
        const bool heal = value < 0;
        int set;
        if (heal)
            set = c.m_numberKind[i] == 2 ? kDigitSetStyle2 : kDigitSetHeal;
        else if (c.m_numberKind[i] == 1)
            set = kDigitSetStyle1;
        else if (c.m_numberKind[i] == 2)
            set = kDigitSetStyle2;
        else
            set = c.iFlag == CCharacter::kOwn ? kDigitSetOwnDamage : kDigitSetOthersDamage;
        const CAnimation* digits = art.digits[set][size];
        // A set needs 12 frames: plus, minus and the ten digits, so '7' is frame 9. A shorter set
        // leaves the number out.
        if (!digits || !digits->m_frames || digits->m_frameCount < 12) continue;
        // Numbers share these frames while each has its own alpha, so it is set again for every
        // number before its digits are drawn.
        for (int f = 0; f < 12; ++f) digits->m_frames[f].SetUserData(alpha);
        const int len = static_cast<int>(std::strlen(text));
        const int w = digits->m_frames[0].GetW();
        // 64 steps of rise lift the number by 100 pixels. The width of frame 0 stands for every
        // character, which keeps the text centred on ax.
        const int y = ay - a * 100 / 64 - 90;
        int x = ax - w * len / 2;
        for (int k = 0; k < len; ++k, x += w) {
            const char ch = text[k];
            const int frame = ch == '+' ? 0 : ch == '-' ? 1 : 2 + (ch - '0');
            canvas.SetPos(x, y).Draw(digits->m_frames[frame], kDrawBlend);
        }
        if (c.m_numberMark[i] && art.numberMark && art.numberMark->IsValid())
            DrawSpriteAt(canvas, art.numberMark, ax - art.numberMark->GetW() / 2, y, kDrawBlend, alpha);
    }
}

void DrawBubble(WCanvas& canvas, const CCharacter& c, int ax, int ay) {
    WFont* font = SpeechBubbleFont();
    if (!font) return;
    // The bottom edge stays 107 pixels over the anchor and the bubble grows upwards: three lines
    // start at ay - 155. An open stall pushes it up by the height of its board.
    const int lines = std::clamp(c.m_speechLines, 1, 5);
    int top = ay - 107 - lines * 16;
    if (c.shopflag > 0) top -= StallBoardHeight(c);
    const int left = ax - c.m_speechWidth / 2;
    char text[sizeof c.m_speech] = {};
    // At most size - 1 bytes are copied into a zeroed buffer, so the text ends in a zero even if
    // the speech fills its field.
    std::memcpy(text, c.m_speech, strnlen(c.m_speech, sizeof c.m_speech - 1));
    // The lines as the layout planned them, in the font they were measured in.
    const SpeechBubblePlan plan = PlanSpeechBubble(text, font);
    const int n = static_cast<int>(std::strlen(text));
    const char* end = text + n;
    int colour = 0xFFFFFF;
    int y = top, rows = 0, x = left, lastTop = top, widest = left;
    bool more = plan.cut < n;
    for (int k = 0; k < plan.count; ++k) {
        const SpeechBubblePlan::Line& line = plan.lines[k];
        // A line with an emote is 32 pixels high and counts as two rows. With three rows allowed,
        // a plain line and an emote line fill the bubble and a further line is replaced by the
        // dots.
        rows += line.emote ? 2 : 1;
        if (rows > lines) {
            more = true;
            break;
        }
        // x still holds the end of the previous line here, so its width must be taken before x
        // goes back to the left edge. The last line is measured after the loop.
        if (x > widest) widest = x;
        x = left;
        lastTop = y;
        for (int i = line.start; i < line.end;) {
            const unsigned char ch = static_cast<unsigned char>(text[i]);
            if (ch == kEsc) {
                if (i + 1 < n) ColorFromLetter(text[i + 1], &colour);
                // At least one byte is taken, or an escape of length 0 would hold the loop here
                // for good. The colour it sets runs on into the following lines.
                i += std::max(EscapeLength(text + i, end), 1);
                continue;
            }
            if (const int tag = ParseColourTag(text + i, end, &colour)) {
                i += tag;
                continue;
            }
            if (ch == '#' && i + 1 < n && text[i + 1] >= '0' && text[i + 1] <= '9') {
                // Up to two digits belong to the emote: "#12" is emote 12 and takes 3 bytes, while
                // in "#123" the 3 is drawn as text.
                const bool two = i + 2 < n && text[i + 2] >= '0' && text[i + 2] <= '9';
                const int emote = two ? (text[i + 1] - '0') * 10 + (text[i + 2] - '0') : text[i + 1] - '0';
                if (g_emoteIcons) {
                    CAnimation* icon = g_emoteIcons->Icon(emote);
                    if (icon && icon->m_frames && icon->m_frameCount > 0) {
                        const int f = std::clamp(g_emoteIcons->Frame(emote), 0, icon->m_frameCount - 1);
                        canvas.SetPos(x, y).Draw(icon->m_frames[f], kDrawOpaque);
                    }
                }
                // The 70 pixels are taken even when there is no icon to draw, so the text after it
                // keeps its place.
                x += 70;
                i += two ? 3 : 2;
                continue;
            }
            const int bytes = std::max(GbkCharBytes(text + i, size_t(n - i)), 1);
            if (DroppedAtWrap(ch, line.wrapped, x > left)) {
                i += bytes;
                continue;
            }
            // A two-byte character is looked up with its lead byte high: 0xB0 followed by 0xA1
            // gives 0xB0A1.
            const unsigned code = bytes == 2 ? ch * 256u + static_cast<unsigned char>(text[i + 1]) : ch;
            x += DrawGlyph(canvas, font, code, colour, x, y);
            i += bytes;
        }
        y += line.emote ? 32 : 16;
    }
    // What did not fit ends in dots after the last line drawn.
    if (more)
        for (int d = 0; d < 3; ++d) x += DrawGlyph(canvas, font, '.', colour, x, lastTop);
    if (x > widest) widest = x;
    // The bubble's own back, behind its lines and in front of whatever stands behind them (the
    // speaker's own figure, or another's): every line reads whole wherever the speaker stands.
    if (widest > left && y > top) {
        // The padding goes on both sides: 100 by 48 pixels of text get a back of 104 by 52. It
        // must be drawn after the glyphs to lie behind them.
        WBox back(widest - left + 2 * kBubblePad, y - top + 2 * kBubblePad, RgbTo565(kBubbleBack));
        canvas.SetPos(left - kBubblePad, top - kBubblePad).Draw(back, kDrawOpaque);
    }
}

void DrawNameAndTitle(WCanvas& canvas, const CCharacter& c, int ax, int ay) {
    const bool own = c.iFlag == CCharacter::kOwn;
    int colour = c.m_nameColourSet ? c.m_nameColour : TypeColour(c.cType);
    // The attack modes recolour names of others that have no colour of their own and are not type
    // 1: mode 1 marks those with is_player 2, mode 2 the hero's group.
    if (!c.m_nameColourSet && !own && c.cType != 1 && g_hero) {
        if (c.is_player == 2 && g_hero->m_attackMode == 1) colour = 0x0000FF;
        if (g_hero->m_attackMode == 2 && c.IsSameGroup()) colour = 0x0000FF;
    }
    // This comes after the other choices because it looks at the final colour: a name that ended
    // up pure white is tinted, other colours are kept.
    if (g_npcNameTint && c.is_player == 0 && colour == 0xFFFFFF) colour = NpcWhiteTint();
    char name[sizeof c.charname];
    CopyTextCut(name, sizeof name, c.charname);
    bool marker = false;
    if (c.cType == 132) {
        // The name is cut at its last parenthesis and a star takes the place of the rest:
        // "Guard(x)" is drawn as "Guard" and a star.
        if (char* paren = std::strrchr(name, '(')) {
            *paren = 0;
            marker = true;
        }
    }
    const int len = static_cast<int>(std::strlen(name));
    const int ny = ay + (own ? 8 : 12);
    // Names are centred by counting 7 pixels a byte: 10 bytes start 35 pixels left of the anchor.
    // The title below uses the same measure.
    int nx = ax - len * 7 / 2;
    if (CMainWindowText* text = MainWindowText()) {
        text->DrawOutlinedText(&canvas, name, nx, ny, Rgb888ToRgb565(colour));
        if (marker) text->DrawOutlinedText(&canvas, "*", nx + len * 7 + 2, ny, Rgb888ToRgb565(0xFFC800));
        if (const char* title = c.GetTitle())
            text->DrawOutlinedText(&canvas, title, ax - c.GetTitleLength() * 7 / 2, ny + 14, Rgb888ToRgb565(0x39D339));
    }
}

void DrawHeadBars(WCanvas& canvas, const CCharacter& c, int ax, int ay, const CharacterArt& art) {
    const bool own = c.iFlag == CCharacter::kOwn;
    const bool pet = !own && g_hero && c.id > 0 && g_hero->FindPet(c.id) >= 0;
    // Bars are for the hero, for figures with is_player 2 and for the hero's pets. An open stall
    // hides them, as its sign stands over the figure.
    if (!(own || c.is_player == 2 || pet) || c.cType == kNpcType || c.if_die || c.shopflag > 0) return;
    const int top = ay - (c.is_player > 0 ? (c.m_mountId > 0 ? 158 : 108) : 88);
    // m_lifeBar runs from 0 to 50 and the gauge is 40 pixels wide, so 25 fills 20 columns.
    DrawGaugeBar(canvas, art.barFrame, art.barCover, ax - 19, top, std::clamp(c.m_lifeBar, 0, 50) * 40 / 50, kDrawOpaque, 0);
    if (pet) {
        // The pet's second bar: its life as the pet's own record holds it (full while unknown).
        int32_t cur = 0, max = 0;
        const bool known = g_hero->PetLife(c.id, &cur, &max) && max > 0;
        // Worked out in 64 bits, since 40 times a life above some 53 million would overflow an
        // int. 300 of 1200 fills 10 columns.
        const int filled = known ? int(std::clamp<int64_t>(int64_t(40) * cur / max, 0, 40)) : 40;
        DrawGaugeBar(canvas, art.petBarFrame, art.petBarCover, ax - 18, top + 4, filled, kDrawOpaque, 0);
    }
}

}  // namespace

void DrawGaugeBar(WCanvas& canvas, WObject* bar, WObject* cover, int x, int y, int filled, int mode, int alpha) {
    filled = std::clamp(filled, 0, 40);
    // Filled 30 puts covers on columns 30 to 39. The clamp above keeps the loop inside the 40
    // columns, so 0 covers them all and 40 none.
    for (int col = filled; col < 40; ++col) DrawSpriteAt(canvas, cover, x + col, y, mode, alpha);
    DrawSpriteAt(canvas, bar, x, y, mode, alpha);
}

void CCharacter::DrawUpdateBar(WCanvas& canvas, const CharacterArt& art) const {
    const bool own = iFlag == kOwn;
    const bool pet = !own && g_hero && id > 0 && g_hero->FindPet(id) >= 0;
    if (m_stealthed || !(own || is_player == 2 || pet) || cType == kNpcType || if_die || shopflag > 0) return;
    // Here is_player 0 is mostly a pet, whose bar goes away together with the other players; the
    // bars of players do not depend on this switch.
    if (is_player == 0 && !g_showOtherPlayers) return;
    int ax = 0, ay = 0;
    ScreenAnchor(&ax, &ay, true);
    // The hero's bar ends up 103 pixels over the anchor and others' 88, with 20 more for players.
    ay += own ? 199 - 302 : 214 - 302;
    if (is_player != 0) ay -= 20;
    // Pets' bars are less see-through than the players'; each has its own pair of sprites.
    const bool petBar = is_player == 0;
    DrawGaugeBar(canvas, petBar ? art.petBarFrame : art.barFrame, petBar ? art.petBarCover : art.barCover, ax - 19, ay,
                 std::clamp(m_lifeBar, 0, 50) * 40 / 50, kDrawBlend, petBar ? 178 : 77);
}

void CCharacter::DrawHeroBars(WCanvas& canvas, const CharacterArt& art) const {
    if (shopflag > 0) return;
    int ax = 0, ay = 0;
    ScreenAnchor(&ax, &ay, false);
    // These come to 158 pixels over the anchor when mounted and 108 on foot, the same heights
    // DrawHeadBars uses for players.
    const int x = ax - 19, y = ay - 302 + (m_mountId > 0 ? 144 : 194);
    DrawGaugeBar(canvas, art.barFrame, art.barCover, x, y, std::clamp(m_lifeBar, 0, 50) * 40 / 50, kDrawBlend, 77);
    // The life bar is already drawn by now, so hiding the ring gauge leaves it in place.
    if (!g_winGame || g_winGame->m_ringBarHidden == 1 || !g_hero) return;
    // A hero without a ring maximum yet counts against 40; the value is held inside the bar.
    const int64_t max = g_hero->m_ringMax != 0 ? g_hero->m_ringMax : 40;
    const int filled = int(std::clamp<int64_t>(int64_t(g_hero->m_ringValue) * 40 / max, 0, 40));
    DrawGaugeBar(canvas, art.ringBar, art.ringCover, x + 2, y + 3, filled, kDrawOpaque, 0);
}

void DrawCharacterTexts(WCanvas& canvas, CCharacter& c, const CharacterArt& art) {
    if (c.iFlag == CCharacter::kFlyingEffect || c.iFlag == CCharacter::kAreaEffect || c.cloth == kAmbientBody) return;
    int ax, ay;
    c.ScreenAnchor(&ax, &ay, true);
    // During a rush the texts follow the figure's shift. rush_dy counts upwards while screen y
    // grows downwards, so it is subtracted.
    if (c.rush > 0) {
        ax += c.rush_dx;
        ay -= c.rush_dy;
    }
    DrawFloatingNumbers(canvas, c, ax, ay, art);
    if (!g_bubblesDrawnAhead) c.DrawSpeechBubble(canvas);
    c.DrawStallSign(canvas);
    const bool altHeld = g_modifierKeys && g_modifierKeys->m_alt;
    // Cloth 99 with hair 2000 to 2999 shows no name or bars, yet its numbers and bubble are still
    // drawn. Holding Alt does the same for every figure.
    const bool hiddenMonster = c.cloth == 99 && c.hair >= 2000 && c.hair <= 2999;
    if (!altHeld && !hiddenMonster) {
        DrawNameAndTitle(canvas, c, ax, ay);
        DrawHeadBars(canvas, c, ax, ay, art);
    }
}

bool g_bubblesDrawnAhead = false;

void CCharacter::DrawSpeechBubble(WCanvas& canvas) {
    // The checks of DrawCharacterTexts are repeated because the scene may call this directly.
    if (m_speechAge == 0 || iFlag == kFlyingEffect || iFlag == kAreaEffect || cloth == kAmbientBody || !ShowsTexts())
        return;
    int ax, ay;
    ScreenAnchor(&ax, &ay, true);
    if (rush > 0) {
        ax += rush_dx;
        ay -= rush_dy;
    }
    // The canvas's change value is put back after the bubble, so that the caller's later drawing
    // goes on under the value it had.
    const int saved = canvas.GetChange();
    canvas.Change();
    DrawBubble(canvas, *this, ax, ay);
    canvas.SetChange(saved);
}

void CMainWindow::DrawCharacterTexts(WCanvas& canvas, CMapGrid* grid, CCharacter& character) {
    (void)grid;
    ::DrawCharacterTexts(canvas, character, CharacterArt::FromGame());
}

void CCharacter::AddFloatingNumber(int number, int kind, int mark) {
    int slot = -1;
    for (int i = 0; i < kNumbers; ++i)
        if (m_numberValue[i] == 0) {
            slot = i;
            break;
        }
    // With all slots taken the new number is dropped and the running ones are left alone.
    if (slot < 0) return;
    m_numberValue[slot] = number;
    m_numberKind[slot] = kind;
    m_numberMark[slot] = mark;
    m_numberRise[slot] = 0;
    // Numbers still at rise 0 would lie exactly under the new one. With one at 0 and one at 20,
    // they move to 8 and 28; with none at 0, each of the others just goes up by 8, which is 12
    // pixels on screen.
    int fresh = 0;
    for (int i = 0; i < kNumbers; ++i)
        if (i != slot && m_numberValue[i] != 0 && m_numberRise[i] == 0) ++fresh;
    int k = 0;
    for (int i = 0; i < kNumbers; ++i) {
        if (i == slot || m_numberValue[i] == 0) continue;
        if (fresh > 0 && m_numberRise[i] == 0)
            m_numberRise[i] = 8 * ++k;
        else
            m_numberRise[i] += fresh > 0 ? 8 * fresh : 8;
    }
}

// ---- the signature box and the stall sign ----

void CCharacter::DrawSignatureBox(WCanvas& canvas) {
    // The setting counts only once both windows exist; until then the box is drawn.
    if (g_winGame && g_winGame->m_personWnd && g_winGame->m_settingWnd &&
        g_winGame->m_settingWnd->OptionValue(CSettingWnd::kOptionPersonSign) <= 0)
        return;
    // The end is forced before strlen runs over the text. The kind is then checked because it
    // indexes the eight rows of kRows.
    m_signatureShown[sizeof m_signatureShown - 1] = 0;
    if (!m_signatureShown[0] || m_signKind < 0 || m_signKind > 7) return;
    const MainWindowFonts* fonts = Fonts();
    WFont* font = fonts ? fonts->arial12 : nullptr;
    int ax, ay, vx, vy;
    SignAnchor(*this, kSignAnchorY, &ax, &ay, &vx, &vy);
    const int f = 12;   // the small font's width value
    // The line is centred by 6 pixels a character: m_signChars 10 starts 30 pixels left of the
    // anchor.
    const int start = ax - (m_signChars * (f / 2)) / 2;
    int top = ay - 16 * m_signLines;
    if (shopflag > 0) top -= StallBoardHeight(*this);

    // The text: its first line, glyph by glyph.
    static constexpr int kBright[8] = {0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    static constexpr int kDark[8] = {0x000000, 0x7F0000, 0x007F00, 0x7F7F00, 0x00007F, 0x7F007F, 0x007F7F, 0xBFBFBF};
    const bool whiteText = m_signKind == 1 || m_signKind == 2 || m_signKind == 3 || m_signKind == 4 || m_signKind == 6;
    int colour = whiteText ? 0xFFFFFF : 0x000000;
    const char* t = m_signatureShown;
    const int n = static_cast<int>(std::strlen(t));
    const char* end = t + n;
    int x = start;
    for (int i = 0; i < n && t[i] != '\n';) {
        if (t[i] == kEsc) {
            // The length tells the forms apart: 7 bytes carry a bright colour digit at offset 5, 5
            // bytes a dark one at offset 3, and 9 bytes mean white. Anything else, including a
            // digit out of range, goes by the letter after the escape.
            const int len = std::max(EscapeLength(t + i, end), 1);
            if (len == 7 && t[i + 5] >= '1' && t[i + 5] <= '7')
                colour = kBright[t[i + 5] - '0'];
            else if (len == 9)
                colour = 0xFFFFFF;
            else if (len == 5 && t[i + 3] >= '0' && t[i + 3] <= '7')
                colour = kDark[t[i + 3] - '0'];
            else if (i + 1 < n)
                ColorFromLetter(t[i + 1], &colour);
            i += len;
            continue;
        }
        if (const int tag = ParseColourTag(t + i, end, &colour)) {
            i += tag;
            continue;
        }
        const int bytes = std::max(GbkCharBytes(t + i, size_t(n - i)), 1);
        const unsigned code = bytes == 2 ? static_cast<unsigned char>(t[i]) * 256u + static_cast<unsigned char>(t[i + 1])
                                         : static_cast<unsigned char>(t[i]);
        // Without a font nothing is drawn, but 6 pixels a byte still give the box a width.
        const int w = font ? GlyphAdvance(font, code) : 6 * bytes;
        if (x + w - start > kSignLineWidth) break;
        if (font) DrawGlyph(canvas, font, code, colour, x, top + 5);
        x += w;
        i += bytes;
    }
    // Very short or empty lines still get a box of 28 pixels, so the end pieces keep some
    // distance.
    const int w = std::max(x - start, 28);

    // The box behind it.
    const SignBoxStyle& style = SignBox(m_signKind);
    const int h = style.height;
    const int leftW = PictureWidth(style.left), rightW = PictureWidth(style.right);
    struct Rows { int ornament, tiles, left, right; };
    static constexpr Rows kRows[8] = {{7, -1, -1, -1},   {7, -1, -13, -13}, {13, -7, -10, -8}, {11, -4, -7, -8},
                                      {7, -4, -11, -11}, {7, -1, -1, -1},   {7, -4, -14, -4},  {7, -1, -1, -1}};
    const Rows& r = kRows[m_signKind];
    const int ornamentY = m_signKind == 2 ? top + h - 13 : m_signKind == 3 ? top + h - 11 : top + h - 7;
    (void)r.ornament;
    DrawSpriteAt(canvas, Sprite(style.ornament), start + (w - PictureWidth(style.ornament) + 10) / 2, ornamentY, kDrawBlend, 255);
    int rightX;
    if (m_signKind == 3 || m_signKind == 4 || m_signKind == 6) {
        // Rounded up so that the tiles reach past the text: a width of 100 takes 6 tiles, and the
        // right end piece sits at 114.
        const int tiles = (w + 18) / 19;
        for (int i = 0; i < tiles; ++i) DrawSpriteAt(canvas, Sprite(style.tile), start + 19 * i, top + r.tiles, kDrawBlend, 255);
        rightX = start + 19 * tiles;
    } else {
        // Every second 7-pixel step gets a tile: a width of 100 has 14 steps, so 7 tiles are drawn
        // 14 pixels apart and the right end piece sits at 98.
        for (int i = 0; i < w / 7; ++i)
            if (i % 2 == 0) DrawSpriteAt(canvas, Sprite(style.tile), start + 7 * i, top + r.tiles, kDrawBlend, 255);
        rightX = start + 7 * (w / 7);
    }
    if (m_signKind == 6 && style.extra && style.extra->m_frames && style.extra->m_frameCount > 0) {
        // The frame changes every 100 ms by the system clock, so all boxes of this kind move in
        // step.
        const int frame = static_cast<int>((timeGetTime() / 100) % uint32_t(style.extra->m_frameCount));
        DrawSpriteAt(canvas, &style.extra->m_frames[frame], start, top - 13, kDrawBlend, 255);
    }
    DrawSpriteAt(canvas, Sprite(style.left), start - leftW, top + r.left, kDrawBlend, 255);
    DrawSpriteAt(canvas, Sprite(style.right), rightX, top + r.right, kDrawBlend, 255);
    // Left and top are kept relative to the view origin that SignAnchor gave, followed by width
    // and height.
    m_signRect[0] = start - leftW - vx;
    m_signRect[1] = top - vy;
    m_signRect[2] = leftW + rightW + 7 * (w / 7);
    m_signRect[3] = h;
}

void CCharacter::DrawStallSign(WCanvas& canvas) {
    if (shopflag <= 0) return;
    int ax, ay, vx, vy;
    SignAnchor(*this, iFlag == kOwn ? 180 : 182, &ax, &ay, &vx, &vy);
    char name[sizeof shopname];
    CopyTextCut(name, sizeof name, shopname);
    const int len = static_cast<int>(std::strlen(name));
    // A byte counts as 8 pixels, so half the name's width is 4 for each; the board below is
    // measured the same way.
    const int x = ax - 4 * len;
    if (CMainWindowText* text = MainWindowText()) {
        const MainWindowFonts& fonts = text->m_fonts;
        if (fonts.arial14) {
            int pen = x;
            for (int i = 0; i < len;) {
                const int bytes = std::max(GbkCharBytes(name + i, size_t(len - i)), 1);
                const unsigned code = bytes == 2
                                          ? static_cast<unsigned char>(name[i]) * 256u + static_cast<unsigned char>(name[i + 1])
                                          : static_cast<unsigned char>(name[i]);
                // The name is drawn before the board so that it lies in front of it. Without the
                // font the board still appears, empty.
                pen += DrawGlyph(canvas, fonts.arial14, code, 0x00FFFF, pen, ay);
                i += bytes;
            }
        }
    }
    const StallBoard& board = StallBoardArt(shoptrans ? 1 : 0);
    const int tileW = PictureWidth(board.tile);
    const int by = ay - 5;
    DrawSpriteAt(canvas, Sprite(board.left), x - PictureWidth(board.left), by, kDrawBlend, 255);
    // Rounded down, and none when the tile is missing, which also avoids dividing by 0: 10 bytes
    // with 16-pixel tiles take 5. The right end piece follows the last whole tile.
    const int tiles = tileW > 0 ? (8 * len) / tileW : 0;
    for (int i = 0; i < tiles; ++i) DrawSpriteAt(canvas, Sprite(board.tile), x + i * tileW, by, kDrawBlend, 255);
    DrawSpriteAt(canvas, Sprite(board.right), x + tiles * tileW, by, kDrawBlend, 255);
}
