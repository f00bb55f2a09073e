// The status panels of the frame: the pet panel with the hot-key bar; the hero's state icons,
// the target panel, the clock, the team bars, the area name and the cell coordinates (the
// minimap is drawn by minimap.cpp between them and the map markers' count-down); and the hero
// panel. Within each panel what is drawn first lies in front.
#include "client/game/status_panels.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/hero_target.h"
#include "client/actor/state_icons.h"
#include "client/character/person_wnd.h"
#include "client/game/hud_gauges.h"
#include "client/game/win_game.h"
#include "client/shell/main_window.h"
#include "client/ui/main_window_text.h"
#include "client/ui/ui_services.h"
#include "client/social/team_roster.h"
#include "client/ui/draw_guard.h"
#include "platform/win32/clock.h"

// Draws the pet panel, the hero's states, the target, clock, team and area displays and the hero
// panel onto a canvas, at positions relative to the main window's view. The canvas carries a
// marking that Change and UnChange switch; the methods set it part by part, so that slower panels
// are marked once in several frames while still being drawn. Ring gauges keep their shown angle
// between frames and step toward a target worked out from the current value. Since what is drawn
// first lies in front, texts and bars come before their frames, and that order must be kept.
int g_stateBlinkTick = 0;
int g_targetPanelTick = 0;
int g_heroPanelTick = 0;
int g_heroDotTick = 0;
int g_heroDotFrameShown = 0;
// Kept between frames, because DrawHeroPanel moves the hero's ring one step a call toward its
// target.
int32_t g_heroRingShown = 0;
int g_minimapLoadCount = 0;
// Nonzero asks for one marked drawing of the pet panel. DrawPetPanel clears it at its end, so with
// no pets, where it returns early, the request stays pending.
int g_petPanelMoved = 0;

namespace {

constexpr int kWhite = 0xFFFFFF, kGreen = 0x00FF00, kRed = 0xFF0000, kBlack = 0x000000;
constexpr int kTitleBytes = 14;
constexpr int kClassPictures = 30;   // m_mapMarkerImages: the five class pictures
constexpr int kLeaderMark = 29;

int ViewX() { return g_mainWindow ? g_mainWindow->m_viewX : 0; }
int ViewY() { return g_mainWindow ? g_mainWindow->m_viewY : 0; }

void Text(int x, int y, const char* text, int colour) {
    if (CMainWindowText* t = MainWindowText()) t->DrawText(ViewX() + x, ViewY() + y, WString(text), colour, 0, false);
}
// The text with its black shadow behind it.
void ShadowText(int x, int y, const char* text, int colour) {
    // The text goes first because the first drawn lies in front; swapped, the shadow would cover
    // it.
    Text(x, y, text, colour);
    Text(x + 1, y + 1, text, kBlack);
}
void WrappedText(int x, int y, const char* text, int colour, int width) {
    if (CMainWindowText* t = MainWindowText())
        t->DrawTextWrapped(ViewX() + x, ViewY() + y, WString(text), colour, width, false, false, false, nullptr);
}

void DrawPicture(WCanvas& canvas, CPicture& p, int x, int y) {
    if (p.m_data) canvas.SetPos(ViewX() + x, ViewY() + y).Draw(p.m_sprite, kDrawOpaque);
}
void DrawBitmap(WCanvas& canvas, WObject& b, int x, int y, int alpha, int mode) {
    if (!b.IsValid()) return;
    // The alpha travels in the bitmap's user data, so it has to be set before the draw.
    b.SetUserData(alpha);
    canvas.SetPos(ViewX() + x, ViewY() + y).Draw(b, mode);
}
// A bar: the left `width` pixels of the source, at full height, drawn at (x, y).
void DrawBar(WCanvas& canvas, WAlphaBitmap& shown, const WAlphaBitmap& source, int width, int x, int y) {
    // The source stays whole; the visible part is cut into the shown bitmap on each call. A width
    // beyond the source is clamped, so a value above its maximum gives a full bar.
    if (!source.IsValid() || width <= 0) return;
    if (!shown.Create(source, 0, 0, std::min(width, source.GetW()), source.GetH())) return;
    DrawBitmap(canvas, shown, x, y, 255, kDrawOpaque);
}
int ScaledWidth(const WAlphaBitmap& source, int32_t value, int32_t maximum) {
    if (maximum <= 0) return 0;
    // The product needs 64 bits: a 100-pixel bar with a value of 30,000,000 gives 3,000,000,000,
    // past the 32-bit range. At 30 of 120 the same bar gets 25 pixels.
    return int(int64_t(source.GetW()) * value / maximum);
}

// A ring: its target from the value, its shown angle one step toward it, and the gauge shaded
// again while they differ (with the marking on).
void StepRing(WCanvas& canvas, WAlphaBitmap& shown, const WAlphaBitmap& source, int32_t* shownAngle, int32_t target) {
    // After a step the marking stays on, so the bitmap the caller draws next is marked too; the
    // caller has to put the marking back.
    if (StepRingAngle(shownAngle, target)) {
        ShadeRoundGauge(&shown, &source, *shownAngle + 1);
        canvas.Change();
    }
}

// Looks up real_id, not id, with the hero tried before the list. Null means that no listed
// character bears it, and DrawTeamBars then leaves out that member's state icons.
CCharacter* CharacterByRealId(int32_t id) {
    if (id <= 0) return nullptr;
    if (g_heroCharacter && g_heroCharacter->real_id == id) return g_heroCharacter;
    for (CCharacter* c : g_characters)
        if (c && c->id != -1 && c->real_id == id) return c;
    return nullptr;
}

}  // namespace

// Gates all that DrawPetPanel draws: a pet must be selected, but not all of them at once.
bool PetPanelButtonsShown() {
    const CHero* hero = g_hero;
    return hero && hero->m_petCount != 0 && hero->HasSelectedPet() && !hero->AllPetsSelected();
}

// Picks the name, or the character's title when the name is empty or starts with a space, or a
// fixed placeholder when there is no title either. A name over 14 bytes is cut to 14 plus three
// dots, so 20 bytes become 17; a title is limited by the buffer alone.
void TargetPanelTitle(const CCharacter& t, char* out, size_t size) {
    if (!out || size == 0) return;
    const char* name = t.charname;
    if (name[0] != 0 && name[0] != ' ') {
        // The length is bounded by the array, so a name that fills it without a terminator is not
        // read past its end.
        int n = int(strnlen(name, sizeof t.charname));
        if (t.iFlag == 2 && t.is_player == 0 && t.cType > 128) {
            // An NPC figure's name ends before its last '(' (a name without one stays whole).
            for (int i = n - 1; i >= 1; --i)
                if (name[i] == '(') {
                    n = i;
                    break;
                }
        }
        if (n <= kTitleBytes)
            std::snprintf(out, size, "%.*s", n, name);
        else
            std::snprintf(out, size, "%.*s...", kTitleBytes, name);
        return;
    }
    const char* title = t.GetTitle();
    std::snprintf(out, size, "%s", title && title[0] ? title : "\xa1\xaa\xa1\xaa");
}

void CWinGame::DrawPetPanel(WCanvas& canvas) {
    CHero* hero = g_hero;
    if (!hero || hero->m_petCount == 0) return;
    // Saved here and put back at the end, since the rings and the move test both switch the
    // marking.
    const int saved = canvas.GetChange();
    const int px = g_petPanelX, py = g_petPanelY;
    auto markingByMove = [&] {
        if (g_petPanelMoved || m_redrawAll)
            canvas.Change();
        else
            canvas.UnChange();
    };
    markingByMove();
    if (PetPanelButtonsShown()) {
        const bool open = m_petPanelState[0] != 0;
        if (CImageButton* b = m_hudImageButtons[open ? kHidePetPanelButton : kShowPetPanelButton])
            b->Draw(canvas, ViewX() + px, ViewY() + py, 140);
        if (open) {
            // The hot-key bar has a redraw flag of its own, which is raised here for a full or
            // dirty redraw.
            if (m_redrawAll || m_dirty == 1) m_hotkeyBar.m_redraw = 1;
            m_hotkeyBar.Draw(canvas);
        }
        // Sets the marking afresh, so that nothing left by the button or the hot-key bar carries
        // over to the pets.
        markingByMove();
        // Clamped to the table, so a larger pet count cannot index past m_pets.
        const int count = std::min<int>(hero->m_petCount, CHero::kPets);
        for (int i = 0; i < count; ++i) {
            HeroPetRecord& pet = hero->m_pets[i];
            if (!pet.known() || !m_personWnd) continue;
            int j = -1;
            // The hero's record holds the id and the ring angles; level, HP, MP and experience
            // come from the person window's record with the same id. A pet without one is skipped,
            // and so is id 0, even if it matched.
            for (int k = 0; k < CPersonWnd::kOwnPets; ++k)
                if (m_personWnd->m_pets[k].id == pet.id()) {
                    j = k;
                    break;
                }
            if (j < 0 || pet.id() == 0) continue;
            const CPetRecord& record = m_personWnd->m_pets[j];
            char level[16];
            std::snprintf(level, sizeof level, "%d", record.level);
            Text(px + 33, py + 4, level, kGreen);
            // The HP and MP rings start at their target the first time.
            auto ring = [&](int32_t value, int32_t maximum, int which, int element, WAlphaBitmap& shown,
                            const WAlphaBitmap& source, int x, int y) {
                // A value outside 0 to its maximum has no angle, so the ring is left out for that
                // frame.
                if (maximum <= 0 || value < 0 || value > maximum) return;
                int32_t& target = m_petRingTargets[j][which];
                target = RingTargetAngle(value, maximum);
                int32_t& angle = pet.values[element];
                // An angle of -1 means not shown yet. It starts one past the target rather than on
                // it, so the next frame still finds a difference and shades the gauge; from then
                // on StepRing follows the value.
                if (angle == -1)
                    angle = target + 1;
                else
                    StepRing(canvas, shown, source, &angle, target);
                DrawBitmap(canvas, shown, px + x, py + y, 255, kDrawBlend);
            };
            ring(record.value583, record.value583Max, 0, HeroPetRecord::kHpRingAngle, m_ownPetHpShown, m_ownPetHpSource,
                 0, 9);
            ring(record.value584, record.value584Max, 1, HeroPetRecord::kMpRingAngle, m_ownPetMpShown, m_ownPetMpSource,
                 4, 12);
            const int32_t c = record.experience, m = record.nextExperience;
            // 50 of 200 takes a quarter of the width. With no next level (m is 0), or c at or
            // above m, the bar is full.
            const int expWidth = m > 0 && c < m ? int(m_ownPetExpSource.GetW() * (double(c) / m)) : m_ownPetExpSource.GetW();
            DrawBar(canvas, m_ownPetExpShown, m_ownPetExpSource, expWidth, px + 50, py + 12);
            const int32_t loyalty = record.value597;
            const int loyaltyWidth = loyalty > 0 && loyalty < 100 ? int(m_ownPetLoyaltySource.GetW() * (loyalty * 0.01))
                                                                  : m_ownPetLoyaltySource.GetW();
            DrawBar(canvas, m_ownPetLoyaltyShown, m_ownPetLoyaltySource, loyaltyWidth, px + 50, py + 3);
            // The frame comes last, so it lies behind the level, rings and bars.
            DrawPicture(canvas, m_hudPictures[m_petPanelState[0] ? kHudPetPanelOpen : kHudPetPanelClosed], px, py);
        }
    }
    g_petPanelMoved = 0;
    canvas.SetChange(saved);
}

namespace {

// The hero's state icons: the countdowns start when first seen, ended states go, and the last
// ten seconds are red and blink.
void DrawHeroStates(WCanvas& canvas) {
    CCharacter* hero = g_heroCharacter;
    if (!hero) return;
    const int special = g_hero ? g_hero->m_specialStateIndex : -1;
    int placed[2] = {0, 0};
    // The header does not advance i: after RemoveState the same slot is looked at again, so the
    // state that follows a removed one is not skipped.
    for (int i = 0; i < hero->m_stateCount && i < CCharacter::kStates;) {
        StateEntry& s = hero->m_states[i];
        const bool isSpecial = s.index == special;
        const uint32_t now = timeGetTime();
        // A timer of 0 means not started. It becomes the end time in milliseconds: a value of 30
        // first seen at 5000 gives 35000. The special state is not timed.
        if (s.timer == 0 && !isSpecial) s.timer = int32_t(now + 1000u * uint32_t(s.value));
        // The difference is taken unsigned and then read as signed, so the test still holds when
        // the millisecond clock wraps past 32 bits.
        if (!isSpecial && int32_t(now - uint32_t(s.timer)) > 0) {
            hero->RemoveState(i);
            continue;
        }
        // The special state ends when its value reaches 0, and the hero's index for it is cleared
        // along with it.
        if (isSpecial && s.value == 0) {
            if (g_hero) g_hero->m_specialStateIndex = -1;
            hero->RemoveState(i);
            continue;
        }
        ++i;
        CPicture* icon = s.index >= 0 && s.index < kStateIcons ? g_stateIcons[s.index].big : nullptr;
        if (!icon || !icon->m_data) continue;
        const int row = s.rowFlag ? 0 : 1;
        // The two rows count separately, 24 pixels to an icon: 145, 169, 193. States without a
        // loaded picture were skipped above and leave no gap.
        const int x = 145 + 24 * placed[row]++, y = row == 0 ? 2 : 27;
        char text[16];
        if (g_hero && g_hero->m_colourChat != 0 && g_hero->m_stateCounter > 0 && isSpecial) {
            std::snprintf(text, sizeof text, "%d", g_hero->m_stateCounter);
            Text(x + 15, y + 10, text, kGreen);
            Text(x + 16, y + 11, text, kBlack);
        }
        // Rounds up to whole seconds, so 9500 ms shows 10 and the last 400 ms show 1, not 0. The
        // special state's timer may be unset, so the result is used for the others alone.
        const uint32_t left = (uint32_t(s.timer) - now) / 1000 + 1;
        bool drawIcon = true;
        if (left < 999 && !isSpecial) {
            std::snprintf(text, sizeof text, "%u", left);
            ShadowText(x, y, text, left >= 10 ? kGreen : kRed);
            if (left < 10) drawIcon = g_stateBlinkTick < 12;
        }
        if (drawIcon) DrawPicture(canvas, *icon, x, y);
        // One counter serves all icons and moves once per icon placed, not once per frame. In the
        // last nine seconds an icon shows for 12 of its 24 counts.
        if (++g_stateBlinkTick >= 24) g_stateBlinkTick = 0;
    }
}

}  // namespace

// Each part sets the marking it needs before drawing, and the caller's marking is not put back at
// the end.
void CWinGame::DrawStatusPanels(WCanvas& canvas) {
    canvas.Change();
    DrawHeroStates(canvas);

    // The target panel, refreshed every tenth frame.
    if (IsTargetValid() && g_targetCharacter) {
        CCharacter& t = *g_targetCharacter;
        const int wasOn = canvas.GetChange();
        // The count moves before m_redrawAll is tested, and a full redraw restarts it, so the next
        // refresh comes ten frames later.
        if (++g_targetPanelTick > 9 || m_redrawAll) {
            canvas.Change();
            g_targetPanelTick = 0;
        } else {
            canvas.UnChange();
        }
        char title[64];
        TargetPanelTitle(t, title, sizeof title);
        const int len = int(std::strlen(title));
        // Centred over 102 pixels at 7 per byte: a 10-byte title starts at 369 + 16 = 385.
        WrappedText(369 + (102 - 7 * len) / 2, 3, title, kWhite, 0);
        const bool npcFrame = t.cloth == 99 && t.cType == 128;
        // m_lifeBar is out of 50, so 25 fills half the bar. The NPC frame has no life bar.
        if (!npcFrame) DrawBar(canvas, m_lockHpShown, m_lockHpSource, int(int64_t(m_lockHpSource.GetW()) * t.m_lifeBar / 50), 366, 20);
        CPicture& frame = m_hudPictures[npcFrame ? kHudLockNpcStatus : kHudLockStatus];
        DrawPicture(canvas, frame, 357, 0);
        // Placed by the width of the ordinary frame even when the NPC one is shown, so the icons
        // do not shift between targets.
        t.DrawStateIcons(canvas, ViewX() + 357 + m_hudPictures[kHudLockStatus].m_width, ViewY(), 18, 19);
        DrawRankMarks(canvas, &t, 357, 30);
        canvas.UnChange();
        if (wasOn) canvas.Change();
    } else if (CPopupMenu* menu = m_popupMenus[kPlayerMenu]) {
        // With no valid target the player menu is closed again on each frame.
        menu->m_open = menu->m_hot = 0;
    }

    // The clock, in local time.
    canvas.Change();
    {
        // Its text changes once a second: it is only worked out again when the second does.
        static int64_t shownSecond = INT64_MIN;
        // Static, like the second it belongs to, so the text lasts between frames. The starting
        // second matches no real time, which forces the first call to format it.
        static char text[40];
        const int64_t second = WallTime();
        if (second != shownSecond) {
            const std::tm now = LocalTime(second);
            std::snprintf(text, sizeof text, "%02d-%02d-%02d %02d:%02d:%02d ", now.tm_year + 1900, now.tm_mon + 1,
                          now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
            shownSecond = second;
        }
        ShadowText(468, 0, text, kWhite);
    }
    canvas.Change();

    DrawTeamBars(canvas);

    // The area name and the cell coordinates.
    if (m_redrawAll || m_dirty == 1 || m_menuSlideOut || m_menuSlideIn)
        canvas.Change();
    else
        canvas.UnChange();
    if (g_hero && g_heroCharacter) {
        const int a = m_map.GetArea(g_heroCharacter->x, g_heroCharacter->y);
        // Areas 1 to 20 use names 0 to 19; any other number, 0 included, falls back to the last
        // name and keeps the index inside the table.
        const int name = a >= 1 && a <= 20 ? a - 1 : 19;
        char text[128];
        std::snprintf(text, sizeof text, "%.18s:%s", g_hero->m_mapName, m_map.m_areaNames[name]);
        WrappedText(678, 5, text, kWhite, 0);
        WrappedText(679, 6, text, kBlack, 0);
    }
    if (m_minimapShown && !m_blinded && g_heroCharacter) {
        char text[32];
        std::snprintf(text, sizeof text, "X:%3d Y:%3d", g_heroCharacter->end_x, g_heroCharacter->end_y);
        // Two black copies, one below and one below to the right, come after the coloured text and
        // so lie behind it.
        Text(700, 58, text, 0x58FDFF);
        Text(701, 59, text, kBlack);
        Text(700, 59, text, kBlack);
    }
    DrawMinimap(canvas);
    TickMapMarkers();
}

void CWinGame::DrawTeamBars(WCanvas& canvas) {
    if (!m_teamRoster || !m_inTeam || !g_showTeamBars) return;
    CTeamRoster& r = *m_teamRoster;
    const int32_t heroId = g_heroCharacter ? g_heroCharacter->real_id : 0;
    int y = 85;
    // The roster ends at its first empty id. The hero's own slot is passed over before y moves, so
    // the others close up without a gap.
    for (int i = 0; i < CTeamRoster::kMembers && r.m_memberId[i] != 0; ++i) {
        if (r.m_memberId[i] == heroId) continue;
        // The first roster slot gets the leader mark; when that is the hero, DrawHeroPanel shows
        // the mark by m_teamLeader instead.
        if (i == 0) DrawPicture(canvas, m_mapMarkerImages[kLeaderMark], 14, y + 4);
        // Only the five classes have a picture.
        const int c = r.m_class[i];
        if (c >= 1 && c <= 5) DrawPicture(canvas, m_mapMarkerImages[kClassPictures + c - 1], 22, y - 9);
        if (CCharacter* member = CharacterByRealId(r.m_memberId[i]))
            member->DrawStateIcons(canvas, ViewX() + 37, ViewY() + y + 33, 18, 19);
        // Body ids below 10000 are moved up into the portrait numbers: 123 becomes 10123.
        const int32_t portrait = r.m_bodyId[i] < 10000 ? r.m_bodyId[i] + 10000 : r.m_bodyId[i];
        if (CPicture* p = GetSmallPortrait(portrait, 0)) DrawPicture(canvas, *p, 5, y + 5);
        // 1 draws the wide form with name, HP bar and pet; 0 draws the small form with a ring. The
        // button in each form is the one for the other.
        if (r.m_expanded[i] == 1) {
            const char* name = r.m_name[i];
            const int len = int(strnlen(name, CTeamRoster::kNameBytes));
            char shown[CTeamRoster::kNameBytes + 1];
            std::snprintf(shown, sizeof shown, "%.*s", len, name);
            // Centred as for ten letters of 7 pixels: six letters start at 46 + 14 = 60, ten at
            // 46.
            WrappedText(46 + 7 * (10 - len) / 2, y + 15, shown, kWhite, 66);
            if (r.m_hpMax[i] > 0) DrawBar(canvas, m_teamHpShown, m_teamHpSource, ScaledWidth(m_teamHpSource, r.m_hp[i], r.m_hpMax[i]), 35, y + 5);
            DrawPicture(canvas, m_hudPictures[kHudTeamStatus2], 0, y);
            if (r.m_petId[i] > 0) {
                if (r.m_petHpMax[i] > 0)
                    DrawBar(canvas, m_petHpShown, m_petHpSource, ScaledWidth(m_petHpSource, r.m_petHp[i], r.m_petHpMax[i]), 112, y + 26);
                DrawPicture(canvas, m_hudPictures[kHudTeamPetStatus], 108, y + 1);
            }
            if (CImageButton* b = m_teamStatusHideButtons[i]) {
                // The button moves right from 110 to 134 when the pet's frame, which starts at
                // 108, is there.
                b->SetPosition(r.m_petId[i] > 0 ? 134 : 110, y + 10);
                b->Draw(canvas, ViewX(), ViewY(), 255);
            }
        } else if (r.m_expanded[i] == 0) {
            if (CImageButton* b = m_teamStatusShowButtons[i]) {
                b->SetPosition(m_hudPictures[kHudTeamStatus].m_width, y + 10);
                b->Draw(canvas, ViewX(), ViewY(), 255);
            }
            const int32_t hp = r.m_hp[i], max = r.m_hpMax[i];
            if (max > 0 && hp >= 0 && hp <= max) {
                r.m_gaugeTarget[i] = RingTargetAngle(hp, max);
                // The shown angle is kept per roster slot, so each member's ring moves on its own.
                StepRing(canvas, m_teamMemberHp[i], m_teamMemberHpSource, &r.m_gaugeShown[i], r.m_gaugeTarget[i]);
                DrawBitmap(canvas, m_teamMemberHp[i], 2, y + 2, 255, kDrawBlend);
            }
            DrawPicture(canvas, m_hudPictures[kHudTeamStatus], 0, y);
        }
        // Rows are 67 pixels apart: 85, 152, 219.
        y += 67;
    }
}

void CWinGame::DrawHeroPanel(WCanvas& canvas) {
    const CHero* hero = g_hero;
    CCharacter* hc = g_heroCharacter;
    if (!hero) return;
    const int wasOn = canvas.GetChange();
    // Without a full redraw the panel is marked on every sixth call; a full redraw marks it at
    // once and restarts the count.
    if (m_redrawAll || ++g_heroPanelTick > 5) {
        canvas.Change();
        g_heroPanelTick = 0;
    } else {
        canvas.UnChange();
    }
    const int o = m_heroPanelOffset;
    char text[32];
    std::snprintf(text, sizeof text, "%.19s", hero->m_name);
    // Centred over the panel's 71 pixels; a name wider than that starts left of its edge, and
    // the halving then rounds down, as it does for a narrower one.
    const int spare = 71 - 7 * int(std::strlen(text));
    // Twelve letters take 84 pixels and leave -13. Plain division would give -6; this form gives
    // -7, so the text starts at 52.
    Text(59 + (spare >= 0 ? spare / 2 : -((1 - spare) / 2)), 8 - o, text, kWhite);
    std::snprintf(text, sizeof text, "%d", hero->m_level);
    ShadowText(58 + (23 - 7 * int(std::strlen(text))) / 2, 50 - o, text, kWhite);
    if (hero->m_teamLeader) DrawPicture(canvas, m_mapMarkerImages[kLeaderMark], 1, 0);
    DrawBitmap(canvas, m_heroHpShown, 61, 26 - o, 255, kDrawOpaque);
    DrawBitmap(canvas, m_heroMpShown, 60, 40, 255, kDrawOpaque);
    // The experience bar's frame, its shining tip, then the bar behind them.
    DrawPicture(canvas, m_hudPictures[kHudHeroExpStatus], 5, 589);
    // The tip follows the bar's end: the bar runs from 5 to 5 + width, and the tip starts 7 pixels
    // before that.
    DrawPicture(canvas, m_hudPictures[kHudShinePoint], m_heroExpShown.GetW() - 2, 589);
    DrawBitmap(canvas, m_heroExpShown, 5, 589, 255, kDrawOpaque);
    if (hc) {
        // Portrait ids 1 to 1999 are moved up by 10000, so 25 becomes 10025; with any other id the
        // hero's cloth chooses the picture.
        const int32_t portrait = hc->m_portraitId > 0 && hc->m_portraitId < 2000 ? hc->m_portraitId + 10000 : hc->cloth;
        if (CPicture* p = GetBigPortrait(portrait, 0)) DrawPicture(canvas, *p, 6, 8);
    }
    if (m_ringSwitch == 1 && hero->m_ringMax > 0 && hero->m_ringValue >= 0 && hero->m_ringValue <= hero->m_ringMax) {
        m_spiritRingTarget = RingTargetAngle(hero->m_ringValue, hero->m_ringMax);
        {
            CDrawGuard guard(&canvas);
            // Unlike StepRing, this also turns the marking off when the angle has not moved, so a
            // resting ring is drawn unmarked.
            if (StepRingAngle(&g_heroRingShown, m_spiritRingTarget)) {
                // Shades the source [0] into [1], the one drawn, so the source stays whole for the
                // next step.
                ShadeRoundGauge(&m_spiritBack[1], &m_spiritBack[0], g_heroRingShown + 1);
                canvas.Change();
            } else {
                canvas.UnChange();
            }
            DrawBitmap(canvas, m_spiritBack[1], 1, 5, 255, kDrawBlend);
        }
    }
    DrawPicture(canvas, m_hudPictures[m_ringSwitch == 1 ? kHudHeroStatus2 : kHudHeroStatus], 0, -o);
    canvas.UnChange();
    if (wasOn) canvas.Change();
    // Comes after the marking is put back, so the rank marks follow the caller's marking and not
    // the panel's count of six.
    DrawRankMarks(canvas, hc, 92, 52);
}
