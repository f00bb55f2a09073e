// The HUD's moving parts, stepped once a frame: the slides of the lower bar, the pet command bar
// and the menu column; the open-book icon; the blinking of the mail, team and dictionary
// buttons; the three new-player hint panels; and the HUD group (menu column with its attention
// animation, lower-bar buttons, level tips, minimap corner buttons).
#include "client/game/hud_anim.h"

#include <algorithm>
#include <cstdio>

#include "client/actor/hero.h"
#include "client/character/pet_cmd_wnd.h"
#include "client/game/win_game.h"
#include "client/shell/main_window.h"
#include "client/ui/draw_guard.h"
#include "client/ui/ui_services.h"
#include "platform/win32/clock.h"

int g_mailBlinkTick = 0, g_teamBlinkTick = 0, g_dictionaryBlinkTick = 0;
uint32_t g_hintTime[3] = {};
uint32_t g_attentionTime = 0;
uint8_t g_chatEditWasActive = 0;

namespace {

constexpr int kBarSlide = 60, kMenuSlide = 56, kSlideStep = 4, kPetBarShift = 3;
constexpr uint32_t kAttentionMs = 30;
constexpr int kButtonAlpha = 140;
// The corner the hint panels stand on, and where their close mark stands from its right.
constexpr int kHintRight = 749, kHintBottom = 535, kHintCloseX = 724;

// The tip attention frames and timers (the experience and the point tip).
int g_tipAttentionFrame[2] = {};
uint32_t g_tipAttentionTime[2] = {};
// The attention frame the menu buttons share, and whether the team and dictionary buttons stand
// moved by their blink.
int g_attentionFrame = 0;
bool g_teamMoved = false, g_dictionaryMoved = false;
int g_openBookTick = 0, g_openBookFrame = 0;

bool HasFrames(const CAnimation& a) { return a.m_frames && a.m_frameCount > 0; }

void MoveButton(CButtonBase* b, int dx, int dy) {
    if (!b) return;
    b->SetPosition(b->m_x + dx, b->m_y + dy);
    b->m_changed = 1;
    b->m_redrawAll = 1;
}

// The attention animation centred on a control, at its own frame.
void DrawAttention(WCanvas& canvas, CAnimation& anim, int frame, const CButtonBase& b) {
    if (!HasFrames(anim)) return;
    const int x = b.m_x - (anim.m_width - b.m_width) / 2;
    const int y = b.m_y - (anim.m_height - b.m_height) / 2;
    hud::DrawFrame(canvas, anim, frame, x, y, 255, kDrawOpaque);
}

// Advances an attention frame when more than 30 ms passed since its timer (started by its
// first use).
void StepAttention(const CAnimation& anim, int* frame, uint32_t* time) {
    const uint32_t now = timeGetTime();
    if (*time == 0) *time = now;
    if (now - *time > kAttentionMs && anim.m_frameCount > 0) {
        *frame = (*frame + 1) % anim.m_frameCount;
        *time = now;
    }
}

}  // namespace

void ResetHudAnimationCounters() {
    g_mailBlinkTick = g_teamBlinkTick = g_dictionaryBlinkTick = 0;
    for (uint32_t& t : g_hintTime) t = 0;
    g_attentionTime = 0;
    g_chatEditWasActive = 0;
    g_tipAttentionFrame[0] = g_tipAttentionFrame[1] = 0;
    g_tipAttentionTime[0] = g_tipAttentionTime[1] = 0;
    g_attentionFrame = 0;
    g_teamMoved = g_dictionaryMoved = false;
    g_openBookTick = g_openBookFrame = 0;
}

namespace hud {
int ViewX() { return g_mainWindow ? g_mainWindow->m_viewX : 0; }
int ViewY() { return g_mainWindow ? g_mainWindow->m_viewY : 0; }

void DrawPicture(WCanvas& canvas, CPicture& p, int x, int y, int alpha, int mode) {
    if (!p.m_data) return;
    p.m_sprite.SetUserData(alpha);
    canvas.SetPos(ViewX() + x, ViewY() + y).Draw(p.m_sprite, mode);
}

void DrawFrame(WCanvas& canvas, CAnimation& anim, int frame, int x, int y, int alpha, int mode) {
    if (!HasFrames(anim)) return;
    CPooledSprite& sprite = anim.m_frames[std::clamp(frame, 0, anim.m_frameCount - 1)];
    sprite.SetUserData(alpha);
    canvas.SetPos(ViewX() + x, ViewY() + y).Draw(sprite, mode);
}

void Text(int x, int y, const char* text, int colour, bool bold) {
    if (CMainWindowText* main = MainWindowText()) main->DrawText(ViewX() + x, ViewY() + y, WString(text), colour, 0, bold);
}
}  // namespace hud

// One step of a slide between 0 and `limit` pixels, 4 a step: -1 while it slides in, +1 while
// it slides out, 0 when neither byte is set. At its end the byte is cleared and *ended set.
// `outFirst`: a slide out goes before a slide in when both bytes are set.
static int StepSlide(uint8_t* slideIn, uint8_t* slideOut, int32_t* offset, int limit, bool outFirst, bool* ended) {
    *ended = false;
    const bool out = *slideOut && (outFirst || !*slideIn);
    if (!out && !*slideIn) return 0;
    if (out) {
        *offset += kSlideStep;
        if (*offset >= limit) {
            *offset = limit;
            *slideOut = 0;
            *ended = true;
        }
        return 1;
    }
    *offset -= kSlideStep;
    if (*offset <= 0) {
        *offset = 0;
        *slideIn = 0;
        *ended = true;
    }
    return -1;
}

void CWinGame::StepHudSlides() {
    // The lower bar: the page buttons and the pet command bar follow it; the slide button
    // changes only when the slide ends.
    bool ended = false;
    const int bar = StepSlide(&m_barSlideIn, &m_barSlideOut, &m_barOffset, kBarSlide, false, &ended);
    if (ended) {
        m_barShown = bar < 0 ? 1 : 0;
        m_dirty = 1;
        m_lowerBar[4] = m_lowerBarButtons[bar < 0 ? kSlideDownButton : kSlideUpButton];
    }
    if (bar != 0) {
        for (int i = 2; i <= 3; ++i)
            if (CImageButton* b = m_lowerBar[i]) {
                b->m_y = m_lowerBarHomeY[i] + m_barOffset;
                b->m_changed = 1;
                b->m_redrawAll = 1;
            }
        if (m_petCmdWnd) m_petCmdWnd->ShiftY(bar * kPetBarShift);
    }
    // (The pet command bar's own hide and show slide is the bar's: it steps it as it draws.)

    // The menu column moves 56 pixels to the right and back, 4 a frame.
    const int menu = StepSlide(&m_menuSlideIn, &m_menuSlideOut, &m_menuSlideOffset, kMenuSlide, true, &ended);
    if (ended) {
        m_menuHidden = menu > 0 ? 1 : 0;
        m_dirty = 1;
    }
    if (menu != 0)
        for (int i = 0; i < m_menuColumnCount && i < kMenuButtons; ++i)
            if (CButtonBase* b = m_menuColumn[i]) {
                b->m_x = m_menuHomeX[i] + m_menuSlideOffset;
                b->m_changed = 1;
                b->m_redrawAll = 1;
            }
}

void CWinGame::DrawOpenBookIcon(WCanvas& canvas) {
    if (!m_openBookShown || !m_openBookIcon.anim || !HasFrames(*m_openBookIcon.anim)) return;
    CAnimation& anim = *m_openBookIcon.anim;
    const int saved = canvas.GetChange();
    canvas.Change();
    if (++g_openBookTick >= 4) {
        g_openBookTick = 0;
        g_openBookFrame = (g_openBookFrame + 1) % anim.m_frameCount;
    }
    hud::DrawFrame(canvas, anim, g_openBookFrame, m_openBookIcon.left, m_openBookIcon.top, 255, kDrawOpaque);
    canvas.SetChange(saved);
}

void CWinGame::DrawButtonBlinks(WCanvas& canvas) {
    // The mail button: image 0, then from the twelfth frame image 2.
    if (m_unreadMail == 1 && m_mailButton) {
        g_mailBlinkTick = (g_mailBlinkTick + 1) % 20;
        if (g_mailBlinkTick == 0 || g_mailBlinkTick == 11) {
            m_mailButton->m_state = g_mailBlinkTick == 0 ? kButtonNormal : kButtonPressed;
            m_mailButton->m_changed = 1;
            m_mailButton->m_redrawAll = 1;
        }
    }
    // The team and dictionary buttons jump two pixels up and left for two frames of ten.
    auto blink = [](uint8_t on, int* tick, bool* moved, CButtonBase* b) {
        if (on != 1) return;
        *tick = (*tick + 1) % 10;
        if (*tick == 0 && !*moved) {
            MoveButton(b, -2, -2);
            *moved = true;
        }
    };
    blink(m_teamButtonFlash, &g_teamBlinkTick, &g_teamMoved, m_menuButtons[kTeamRow]);
    blink(m_dictionaryAttention, &g_dictionaryBlinkTick, &g_dictionaryMoved, m_menuButtons[kDictionaryRow]);

    // The new-player hint panels, bottom right above the lower bar.
    const uint32_t now = timeGetTime();
    for (int h = 0; h < 3; ++h) {
        if (!m_hintShown[h]) continue;
        CAnimation& anim = m_hintAnims[h];
        const int count = anim.m_frameCount;
        if (!HasFrames(anim)) continue;
        const int x = kHintRight - anim.m_width, y = kHintBottom - anim.m_height;
        if (m_hintCloseButton) m_hintCloseButton->SetPosition(kHintCloseX, y + 5);
        if (g_hintTime[h] == 0) g_hintTime[h] = now;
        if (h == 0) m_hintInterval[h] = 200;
        if (now - g_hintTime[h] > uint32_t(std::max(m_hintInterval[h], 0))) {
            const int frame = m_hintFrame[h];
            if (h == 1) m_hintInterval[h] = frame < 40 ? 200 : frame < 56 ? 50 : 100;
            if (h == 2) m_hintInterval[h] = frame < 42 ? 200 : frame < 60 ? 100 : 30;
            m_hintFrame[h] = (frame + 1) % count;
            if (h > 0 && m_hintFrame[h] == count - 1) m_hintInterval[h] = 3000;
            g_hintTime[h] = now;
            ++m_hintLoops[h];
        }
        if (m_hintLoops[h] >= (h == 0 ? 10 : 2) * count) {
            CloseHintPanel(h);
            continue;
        }
        if (m_hintCloseButton) m_hintCloseButton->Draw(canvas, hud::ViewX(), hud::ViewY(), kButtonAlpha);
        hud::DrawFrame(canvas, anim, m_hintFrame[h], x, y, 220, kDrawBlend);
    }
}

void CWinGame::CloseHintPanel(int hint) {
    if (hint < 0 || hint > 2) return;
    m_hintShown[hint] = 0;
    m_hintFrame[hint] = m_hintLoops[hint] = m_hintInterval[hint] = 0;
    g_hintTime[hint] = 0;
}

bool CWinGame::HintCloseMarkAt(int x, int y) {
    if (!m_hintCloseButton) return false;
    for (int h = 0; h < 3; ++h) {
        if (!m_hintShown[h] || !HasFrames(m_hintAnims[h])) continue;
        const int top = kHintBottom - m_hintAnims[h].m_height + 5;
        if (x > kHintCloseX && x < kHintCloseX + m_hintCloseButton->m_width && y > top &&
            y < top + m_hintCloseButton->m_height) {
            CloseHintPanel(h);
            m_dirty = 1;
            return true;
        }
    }
    return false;
}

void CWinGame::RestoreBlinkingButtons() {
    // Back at the end of the frame whose tick is 1, or as soon as the blinking stops.
    if (g_teamMoved && (g_teamBlinkTick == 1 || m_teamButtonFlash != 1)) {
        MoveButton(m_menuButtons[kTeamRow], 2, 2);
        g_teamMoved = false;
    }
    if (g_dictionaryMoved && (g_dictionaryBlinkTick == 1 || m_dictionaryAttention != 1)) {
        MoveButton(m_menuButtons[kDictionaryRow], 2, 2);
        g_dictionaryMoved = false;
    }
}

void CWinGame::DrawHudGroups(WCanvas& canvas) {
    const int vx = hud::ViewX(), vy = hud::ViewY();
    {
        CDrawGuard guard(&canvas);
        if (m_redrawAll || m_dirty || m_unreadMail || m_teamButtonFlash || m_mailIconDirty || m_menuSlideOut ||
            m_menuSlideIn)
            canvas.Change();
        else
            canvas.UnChange();
        // The menu column, each button asking for attention under the shared animation.
        bool attention = false;
        for (int i = 0; i < m_menuColumnCount && i < kMenuButtons; ++i) {
            CButtonBase* b = m_menuColumn[i];
            if (!b) continue;
            if (m_menuAttention && m_menuAttention[i]) {
                attention = true;
                DrawAttention(canvas, m_attentionAnim, g_attentionFrame, *b);
            }
            if (CMultiImageButton* mb = m_menuButtons[i]; mb == b) mb->Draw(canvas, vx, vy, kButtonAlpha);
        }
        if (attention) StepAttention(m_attentionAnim, &g_attentionFrame, &g_attentionTime);
        // The lower bar's own buttons (the page buttons are drawn with the hot-key row).
        if (m_lowerBar[0]) m_lowerBar[0]->Draw(canvas, vx, vy, kButtonAlpha);
        if (m_lowerBar[1] && !g_chatPanelLayout) m_lowerBar[1]->Draw(canvas, vx, vy, kButtonAlpha);
        if (m_lowerBar[4]) m_lowerBar[4]->Draw(canvas, vx, vy, kButtonAlpha);
        if (m_lowerBarCount == 13 && m_lowerBar[12]) m_lowerBar[12]->Draw(canvas, vx, vy, kButtonAlpha);
    }
    m_mailIconDirty = 0;
}

void CWinGame::DrawLevelTipsAndCorner(WCanvas& canvas) {
    const int vx = hud::ViewX(), vy = hud::ViewY();
    CHero* hero = g_hero;
    if (m_expTipShown && m_expTipButton && hero && hero->m_level >= 10) {
        DrawAttention(canvas, m_attentionAnim, g_tipAttentionFrame[0], *m_expTipButton);
        StepAttention(m_attentionAnim, &g_tipAttentionFrame[0], &g_tipAttentionTime[0]);
        m_expTipButton->Draw(canvas, vx, vy, kButtonAlpha);
    }
    if (m_pointTipShown == 1 && m_pointTipButton && hero && hero->m_attributePoints != 0) {
        DrawAttention(canvas, m_attentionAnim, g_tipAttentionFrame[1], *m_pointTipButton);
        StepAttention(m_attentionAnim, &g_tipAttentionFrame[1], &g_tipAttentionTime[1]);
        m_pointTipButton->Draw(canvas, vx, vy, kButtonAlpha);
    }
    const int corner[] = {MinimapSizeButton(), kGmButton, kFindNpcButton,
                          g_showOtherPlayers ? kHidePlayersButton : kShowPlayersButton, kWorldMapButton};
    for (int index : corner)
        if (CImageButton* b = m_hudImageButtons[index]) b->Draw(canvas, vx, vy, kButtonAlpha);
}
