// The game screen's frame: everything in the game area drawn front to back (modal boxes, maps,
// texts over the world, windows, HUD, scene, and last the ground), with the small per-frame
// chores that hang on drawing (the shake, the keep-alive, ambient creatures, timers).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/actor/animation_set.h"
#include "client/actor/effects.h"
#include "client/actor/character.h"
#include "client/character/ark_wnd.h"
#include "client/character/pet_cmd_wnd.h"
#include "client/actor/deer_car_overlay.h"
#include "client/actor/particle_emitter.h"
#include "client/actor/screen_effect_list.h"
#include "client/map/tile_cursor.h"
#include "client/actor/hero.h"
#include "client/actor/player_data.h"
#include "client/game/banner_text.h"
#include "client/game/win_game.h"
#include "client/items/skill_offer_bar.h"
#include "client/items/skill_wnd.h"
#include "client/items/item_wnd.h"
#include "client/net/send_command.h"
#include "client/quest/talk_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "client/social/chat_wnd.h"
#include "client/social/friend_wnd.h"
#include "client/ui/input_focus.h"
#include "client/ui/text_target.h"
#include "platform/win32/clock.h"
#include "client/map/world_map_wnd.h"
#include "client/map/dak_wnd.h"

int g_eventDimLevel = -1;
int g_eventDimAlpha = 0;
int g_ambientSpawnTick = 0;
std::vector<MouseTrackPoint> g_mouseTrackPoints;
uint8_t g_leftButtonHeld = 0, g_rightButtonHeld = 0;
uint32_t g_leftButtonDownTime = 0, g_rightButtonDownTime = 0;
int g_d_framecount = 1;

namespace {
constexpr uint32_t kKeepAliveMs = 150000;
constexpr uint32_t kHoldToWalkMs = 500;
constexpr int kDimAlphaMax = 154;
constexpr int kBlockEditLine = 272;

int ViewX() { return g_mainWindow ? g_mainWindow->m_viewX : 0; }
int ViewY() { return g_mainWindow ? g_mainWindow->m_viewY : 0; }

// Text in one colour at a point of the game area, through the main window's drawers.
void DrawGameText(int x, int y, const char* text, int colour) {
    if (g_mainWindow) g_mainWindow->DrawText(ViewX() + x, ViewY() + y, WString(text), colour, 0, false);
}

// Switches the marking off unless the canvas redraws whole.
void MarkingOffUnlessRedraw(WCanvas& canvas) {
    if (!canvas.m_redraw) canvas.UnChange();
}
}  // namespace

void CWinGame::DrawWindowOf(CWidget* window, WCanvas& canvas) {
    if (!window || !window->IsOpen()) return;
    if (m_redrawAll || m_dirty == 1) window->m_redrawAll = 1;
    window->DrawAt(canvas, ViewX(), ViewY());
}

void CWinGame::DrawPetCmdBar(WCanvas& canvas) {
    if (!m_petCmdWnd || !m_petCmdWnd->IsOpen()) return;
    // The slide moves the bar itself, so it steps here and not in the bar's own Draw: the
    // draw below lends the bar the view's offset and puts its place back afterwards.
    m_petCmdWnd->StepSlide();
    m_petCmdWnd->DrawAt(canvas, ViewX(), ViewY());
}

int CWinGame::AnnouncementAlpha(int age) {
    if (age < 32) return (255 * age) >> 5;
    if (age < 160) return 255;
    return 255 * (192 - age) / 32;
}

void CWinGame::DrawAnnouncementText(WCanvas& canvas, const WString& text, WFont* font, WFont* work, int x, int y,
                                    int shadow, int alpha, bool colourCodes) {
    if (!font || !work) return;
    CEngineTextTarget target(&canvas);
    const char* bytes = text.c_str();
    const size_t n = std::strlen(bytes);
    int colour = 0xFFFFFF;
    int penX = ViewX() + x;
    const int penY = ViewY() + y;
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (colourCodes && c == 27 && i + 1 < n) {
            const char letter = bytes[i + 1];
            if (letter == 'R') colour = 0xFF0000;
            if (letter == 'Y') colour = 0xFFFF00;
            i += 2;
            continue;
        }
        const unsigned code = NextTextCode(bytes, n, &i);
        int width = 0;
        DrawScaledGlyph(target, penX, penY, font, work, code, RgbTo565(uint32_t(colour)), alpha, &width);
        DrawScaledGlyph(target, penX + shadow, penY + shadow, font, work, code, 0, alpha, nullptr);
        penX += width;
    }
}

void CWinGame::DrawAnnouncement(WCanvas& canvas) {
    WFont* const* fonts50 = g_mainWindow ? g_mainWindow->m_fonts.arial50 : nullptr;
    WFont* const* fonts30 = g_mainWindow ? g_mainWindow->m_fonts.arial30 : nullptr;
    canvas.Change();
    if (!m_announceTitle.IsEmpty()) {
        const int alpha = AnnouncementAlpha(m_announcePairAge);
        if (fonts50 && fonts50[0]) {
            const int w50 = fonts50[0]->GetHeight();
            const int length = int(std::strlen(m_announceTitle.c_str()));
            DrawAnnouncementText(canvas, m_announceTitle, fonts50[0], fonts50[1], 431 - (w50 * length) / 4, 84, 3,
                                 alpha, false);
        }
        if (!m_announceText.IsEmpty() && fonts30 && fonts30[0]) {
            const int w30 = fonts30[0]->GetHeight();
            const int length = int(std::strlen(m_announceText.c_str()));
            DrawAnnouncementText(canvas, m_announceText, fonts30[0], fonts30[1], 431 - (w30 * length) / 4, 84 - w30, 2,
                                 alpha, true);
        }
        if (++m_announcePairAge >= 192) {
            m_announceTitle = WString();
            m_announceText = WString();
            m_announcePairAge = 0;
        }
    } else if (!m_announceLine.IsEmpty()) {
        const int alpha = AnnouncementAlpha(m_announceLineAge);
        if (fonts50 && fonts50[0]) {
            const int w50 = fonts50[0]->GetHeight();
            const int length = int(std::strlen(m_announceLine.c_str()));
            DrawAnnouncementText(canvas, m_announceLine, fonts50[0], fonts50[1], 431 - (w50 * length) / 4, 84, 3,
                                 alpha, false);
        }
        if (++m_announceLineAge >= 192) {
            m_announceLine = WString();
            m_announceLineAge = 0;
        }
    }
    MarkingOffUnlessRedraw(canvas);
}

void CWinGame::FormatDiagnostics(char* out, size_t size) const {
    const CCharacter* hero = g_heroCharacter;
    const uint32_t now = timeGetTime();
    const int begin = hero ? hero->begin : 0, end = hero ? hero->end : 0;
    const int elapsed = int(now - m_startTime);
    if (m_stepCount == 0) {
        std::snprintf(out, size, "play=%d max =%d, time=%d, begin =%d end = %d %d %d", g_playMode, m_longestFrame,
                      elapsed, begin, end, m_frameTimeTotal, m_carriedFrameTime);
        return;
    }
    // The long form does not fit the buffer with real values: it is cut at the buffer's end.
    std::snprintf(out, size,
                  "play=%d max =%d, avg=%d time=%d, begin =%d end = %d %d %d\ncur_frame=%02d cur_fight=%02d "
                  "maxframe=%02d framecount=%02d countchar=%02d\t\t\t\t\t\t\nx=%d, y=%d,\t\t\t\t\t\t\ncanvas_x=%d, "
                  "canvas_y=%d, base_canvas_x=%d, base_canvas_y=%d",
                  g_playMode, m_longestFrame, m_frameTimeTotal / m_stepCount, elapsed, begin, end, m_frameTimeTotal,
                  m_carriedFrameTime, hero ? hero->cur_frame : 0, hero ? hero->action : 0, hero ? hero->maxframe : 0,
                  hero ? hero->framecount : 0, hero ? hero->CountChar : 0, hero ? hero->x : 0, hero ? hero->y : 0,
                  ViewX(), ViewY(), g_mainWindow ? g_mainWindow->base_canvas_x : 0,
                  g_mainWindow ? g_mainWindow->base_canvas_y : 0);
}

void CWinGame::DrawDiagnostics(WCanvas& canvas) {
    char text[kDiagnosticSize];
    canvas.Change();
    const CCharacter* hero = g_heroCharacter;
    // The figures line is only formatted for a frame that shows it (the character line, when
    // on, takes its place).
    if (g_debugText && !g_newCharMessage) FormatDiagnostics(text, sizeof text);
    if (g_newCharMessage) {
        std::snprintf(text, sizeof text, "Body =%d, Head =%d Weapon = %d Actiond =%d Dir = %d",
                      hero ? hero->m_bodySet : 0, hero ? hero->m_hairSet : 0, hero ? hero->m_weaponSet : 0,
                      hero ? hero->action : 0, hero ? hero->cur_dir : 0);
        DrawGameText(260, 40, text, 0xFFFFFF);
        DrawGameText(261, 41, text, 0x000000);
    }
    if (g_debugText) {
        DrawGameText(260, 40, text, 0xFFFFFF);
        DrawGameText(261, 41, text, 0x000000);
    }
}

void CWinGame::StepScreenShake() {
    if (!m_screenShake.Running()) return;
    if (g_mainWindow) {
        g_mainWindow->base_canvas_x += m_screenShake.GetOffsetX();
        g_mainWindow->base_canvas_y += m_screenShake.GetOffsetY();
        g_mainWindow->MoveCanvasTo(g_mainWindow->base_canvas_x, g_mainWindow->base_canvas_y);
    }
    m_map.m_scrollX = m_map.m_scrollY = 0;
    m_redrawAll = 1;
    m_screenShake.Tick();
    if (m_screenShake.m_framesLeft == 1 && g_heroCharacter) g_heroCharacter->iBusy = 0;
}

void CWinGame::ForgetStaleCharacters() {
    if (g_hoverCharacter && g_hoverCharacter->id <= 0) g_hoverCharacter = nullptr;
    if (CCharacter* c = g_selectedCharacter) {
        if (c->id <= 0 || c->id != g_selectedCharacterId || c->if_die) {
            g_selectedCharacter = nullptr;
            g_selectedCharacterId = 0;
        }
    }
}

void CWinGame::StepHoldToWalk() {
    if (m_screenShake.Running() || !g_hero) return;
    const uint32_t now = timeGetTime();
    const bool right = g_rightButtonWalks != 0;
    const uint8_t held = right ? g_rightButtonHeld : g_leftButtonHeld;
    const uint32_t since = right ? g_rightButtonDownTime : g_leftButtonDownTime;
    if (held && now - since > kHoldToWalkMs) g_hero->m_heldButtonWalk = 1;
}

void CWinGame::StepAmbientCreatures() {
    if (m_map.m_ambientKindCount <= 0) return;
    if (g_ambientSpawnTick++ != 32) return;
    g_ambientSpawnTick = 0;
    if (RandNext() % 5 != 0 || g_ambientCreatureCount >= 4) return;
    // Counted only once it is there: a kind that makes no creature (below 50, or one whose
    // pictures do not load) must not use up the four places.
    const int count = m_map.m_ambientKindCount < 10 ? m_map.m_ambientKindCount : 10;
    if (SpawnAmbient(m_map.m_ambientKinds[RandNext() % count])) ++g_ambientCreatureCount;
}

void CWinGame::StepKeepAlive() {
    const uint32_t now = timeGetTime();
    if (now - m_actionCommandTime <= kKeepAliveMs) return;
    char line[] = "\r\n";
    SendCommand(line, 2);
    m_actionCommandTime = now;
}

void CWinGame::DrawHoverBoxStep(WCanvas& canvas) {
    if (!m_hoverBox) return;
    if (m_hoverBox->m_frameCounter < 4 && !m_redrawAll) {
        ++m_hoverBox->m_frameCounter;
        canvas.UnChange();
    } else {
        m_hoverBox->m_frameCounter = 0;
        canvas.Change();
    }
    m_hoverBox->Draw(canvas);
    canvas.Change();
}

void CWinGame::DrawOpenWindows(WCanvas& canvas) {
    // Drawn from a copy: a window that closes itself while it draws leaves the stack, and the
    // one behind it moves up into its place.
    CWidget* windows[kOpenWindows] = {};
    const int count = m_openWindowCount < kOpenWindows ? (m_openWindowCount > 0 ? m_openWindowCount : 0) : kOpenWindows;
    for (int i = 0; i < count; ++i) windows[i] = m_openWindows[i];
    for (int i = 0; i < count; ++i) {
        CWidget* w = windows[i];
        if (!w || !w->IsOpen() || w == static_cast<CWidget*>(m_petCmdWnd) || w == static_cast<CWidget*>(m_progressWnd))
            continue;
        if (m_redrawAll || m_dirty == 1 || (w == static_cast<CWidget*>(m_friendWnd) && (m_menuSlideOut || m_menuSlideIn)))
            w->m_redrawAll = 1;
        // The treasure box centres its roulette here, before it is drawn where it now stands:
        // the draw puts a window's place back after it.
        if (w == static_cast<CWidget*>(m_arkWnd)) m_arkWnd->StepStage();
        w->DrawAt(canvas, ViewX(), ViewY());
    }
}

void CWinGame::DrawPinnedTip(WCanvas& canvas) {
    if (!m_pinnedTipShown || !m_hoverBox) return;
    canvas.Change();
    CEngineTextTarget target(&canvas);
    m_hoverBox->FollowCanvas(canvas);
    const CHoverBox::Rect r = m_hoverBox->DrawBoxAt(target, m_pinnedTipX, m_pinnedTipY, m_pinnedTipText, 2, 1, true);
    m_pinnedTipCloseX = r.right - 15;
    m_pinnedTipCloseY = r.top;
    canvas.UnChange();
}

void CWinGame::StepWindowHover() {
    if (timeGetTime() - m_lastMouseMoveTime <= 200) return;
    // The rest fills the box only for what the pointer lies on: the window in front there, or
    // the HUD when nothing lies over it (a modal box or a menu keeps both from the box).
    const void* layer = LayerAt(m_pointerX, m_pointerY);
    const int count = m_openWindowCount < kOpenWindows ? m_openWindowCount : kOpenWindows;
    for (int i = 0; i < count; ++i) {
        CWidget* w = m_openWindows[i];
        if (!w || !w->IsOpen()) continue;
        if (m_mouseX > w->m_x && m_mouseX < w->m_x + w->m_width && m_mouseY > w->m_y && m_mouseY < w->m_y + w->m_height) {
            if (w != layer) break;
            w->OnHover(m_mouseX, m_mouseY);
            // A window whose move named one of its own parts as the owner keeps that part.
            if (m_hoverBox && !m_hoverBox->m_owner) m_hoverBox->m_owner = w;
            break;
        }
    }
    if (m_mouseOverWindow == 0 && !layer) UpdateHudTooltip(m_mouseX, m_mouseY);
}

void CWinGame::DrawDarkening(WCanvas& canvas) {
    CCharacter* hero = g_heroCharacter;
    if (hero && hero->if_die && hero->action == 3) {
        DrawHeroInFront(canvas);
        if (hero->cur_frame < hero->maxframe - 1)
            canvas.Change();
        else
            canvas.UnChange();
        const int alpha = hero->maxframe > 0 ? kDimAlphaMax * hero->cur_frame / hero->maxframe : 0;
        m_overlayBitmap.SetUserData(alpha < 0 ? 0 : alpha);
        canvas.SetPos(0, 0);
        canvas.Draw(m_overlayBitmap, kDrawBlend);
        canvas.UnChange();
        return;
    }
    if (g_eventDimLevel > 0) {
        g_eventDimAlpha = g_eventDimAlpha + 2 < kDimAlphaMax ? g_eventDimAlpha + 2 : kDimAlphaMax;
        m_overlayBitmap.SetUserData(g_eventDimAlpha);
        canvas.SetPos(0, 0);
        canvas.Draw(m_overlayBitmap, kDrawBlend);
        canvas.UnChange();
    } else {
        g_eventDimAlpha = 0;
    }
}

void CWinGame::StepWalkTrail(WCanvas& canvas) {
    const CCharacter* hero = g_heroCharacter;
    const int heroX = hero ? hero->x : 0, heroY = hero ? hero->y : 0;
    const int scrollX = m_map.m_scrollX, scrollY = m_map.m_scrollY;
    if (g_hero && g_hero->m_heldButtonWalk == 1)
        g_mouseTrackPoints.push_back({heroX * 48 + m_mouseX - scrollX - 406, scrollY + heroY * 32 - m_mouseY + 318, 0});
    for (MouseTrackPoint& p : g_mouseTrackPoints) ++p.age;
    std::erase_if(g_mouseTrackPoints, [](const MouseTrackPoint& p) { return p.age >= g_mouseTrackFrames; });
    if (g_mouseTrackPoints.empty() || !g_mouseTrack || !g_mouseTrack->m_frames) return;
    canvas.Change();
    for (const MouseTrackPoint& p : g_mouseTrackPoints) {
        if (p.age < 0 || p.age >= g_mouseTrack->m_frameCount) continue;
        const int x = p.x - (heroX * 48 - scrollX - 406);
        const int y = (scrollY + heroY * 32 + 318) - p.y;
        canvas.SetPos(ViewX() + x, ViewY() + y);
        canvas.Draw(g_mouseTrack->m_frames[p.age], kDrawOpaque);
    }
}

void CWinGame::DrawGround(WCanvas& canvas) {
    if (m_noDraw != 0) {
        DrawLozenges(canvas);
        return;
    }
    CPooledCanvas* ground = m_groundCanvas.load(std::memory_order_acquire);
    if (!ground) return;
    const int a = m_groundRenderTile[0].load(std::memory_order_acquire);
    const int b = m_groundRenderTile[1].load(std::memory_order_acquire);
    const int t0 = m_map.m_viewTileX, t1 = m_map.m_viewTileY;
    canvas.SetPos(32 * (a + b - t0 - t1) + m_map.m_screenOffsetX + 48,
                  16 * (a - b - t0 + t1 + 2) + m_map.m_screenOffsetY);
    // Of the canvas only the game area at the view origin is ever presented: the ground goes
    // there alone.
    ground->DrawOn(canvas, 0, ViewX(), ViewY(), CMainWindow::kScreenWidth, CMainWindow::kScreenHeight);
}

void CWinGame::PostObjectCacheNotices() {
    for (int n = m_objectCacheFullLines.exchange(0, std::memory_order_relaxed); n > 0; --n) ReportObjectCacheFull(0);
}

void CWinGame::Draw(WCanvas& canvas) {
    ++m_drawCount;
    m_groundStamp.store(m_frameCount, std::memory_order_relaxed);
    // Chat windows closed while the last frame's input was handled go now.
    DestroyClosedChats();
    PostObjectCacheNotices();

    // 1-5: the shake, the keyboard layout (keys are read by code here: nothing to do), stale
    // characters, hold-to-walk and the bag's upkeep.
    StepScreenShake();
    ForgetStaleCharacters();
    StepHoldToWalk();
    if (m_itemWnd) m_itemWnd->CheckBagExpiry();
    if (m_itemBag) m_itemBag->ExpireCooldowns();

    KeepHoverBoxToPointer();
    // 6: the modal boxes lie in front of everything.
    DrawWindowOf(m_errorNoticeWnd, canvas);
    DrawWindowOf(m_quitWnd, canvas);

    // 7: the world map covers the whole canvas; everything after still runs its chores.
    if (m_worldMapWnd && m_worldMapWnd->IsOpen()) {
        if (m_hoverBox) m_hoverBox->Draw(canvas);
        m_worldMapWnd->Draw(canvas);
        canvas.SetPos(0, 0);
        canvas.SetOvlRect(CMainWindow::kCanvasWidth, CMainWindow::kCanvasHeight);
    }
    // 8: the travel map with the talk and progress windows over it. Each draw of the progress
    // window steps its result animation, so a window drawn here is not drawn again below.
    bool progressDrawn = false;
    if (m_dakWnd && m_dakWnd->IsOpen()) {
        DrawWindowOf(m_talkWnd, canvas);
        if (m_progressWnd && m_progressWnd->IsOpen()) {
            m_dakWnd->m_progress = 1;
            m_progressWnd->DrawAt(canvas, ViewX(), ViewY());
            progressDrawn = true;
        } else if (m_dakWnd->m_progress) {
            m_dakWnd->m_progress = 0;
            m_dakWnd->SetActive(false);
        }
        if (m_dakWnd->IsOpen()) m_dakWnd->Draw(canvas);
    }
    DrawNoticeLines(canvas);      // 9
    DrawAnnouncement(canvas);     // 10

    // 11: the two debug lines.
    const CCharacter* hero = g_heroCharacter;
    if (g_debugFrameCount) {
        char line[96];
        std::snprintf(line, sizeof line, "framecount=%d, fight=%d, g_d_framecount=%d", hero ? hero->framecount : 0,
                      g_previewActionFolder, g_d_framecount);
        canvas.Change();
        DrawGameText(300, 120, line, 0xFFFF00);
        MarkingOffUnlessRedraw(canvas);
    }
    if (g_debugNewChar) {
        char line[96];
        std::snprintf(line, sizeof line, "cloth=%d, weapon=%d, weaponlevel=%d, action=%d", hero ? hero->cloth : 0,
                      hero ? hero->weapon : 0, hero ? hero->weaponlevel : 0, hero ? hero->action : 0);
        canvas.Change();
        DrawGameText(300, 220, line, 0xFFFF00);
        MarkingOffUnlessRedraw(canvas);
    }
    StepAmbientCreatures();       // 12
    StepHudSlides();              // 13
    // 14: the flash overlay.
    if (m_flashOverlayShown) {
        // A screen of light grey, made on its first showing: most sessions never flash.
        if (!m_flashOverlay.IsValid() && m_flashOverlay.Create(800, 600)) m_flashOverlay.Clear(WPixel(0xBDF7));
        m_flashOverlay.SetUserData(200);
        canvas.SetPos(ViewX(), ViewY());
        canvas.Draw(m_flashOverlay, kDrawBlend);
    }
    DrawOpenBookIcon(canvas);     // 15
    DrawButtonBlinks(canvas);     // 16

    // 17: the offered counts and the keep-alive.
    canvas.Change();
    ClampOfferedCounts();
    StepKeepAlive();
    // 18: the top banner.
    canvas.UnChange();
    DrawBanner(canvas, 180, 26);
    DrawHoverBoxStep(canvas);     // 19
    // 20: the popup menus.
    static constexpr int kMenuOrder[kPopupMenus] = {0, 3, 1, 4, 5, 6, 2, 7};
    for (int i : kMenuOrder)
        if (m_popupMenus[i]) m_popupMenus[i]->Draw(canvas);
    PlaceChatSidePanel();         // 21
    if (m_tipsWnd && m_tipsWnd->IsOpen()) m_tipsWnd->DrawAt(canvas, ViewX(), ViewY());   // 22
    DrawEmotePicker(canvas);      // 23
    DrawPetPanel(canvas);         // 24
    // 26 before 25: the progress window lies in front of the open windows, so it is drawn
    // first (the canvas keeps what it gets first); the open windows then pass it over.
    if (!progressDrawn && m_progressWnd && m_progressWnd->IsOpen()) m_progressWnd->DrawAt(canvas, ViewX(), ViewY());
    DrawOpenWindows(canvas);      // 25
    DrawPinnedTip(canvas);        // 27
    StepWindowHover();            // 28
    DrawHudGroups(canvas);        // 29, with the durability warnings, the level tips and the corner
    DrawDurabilityWarnings(canvas, 660, 167);
    DrawLevelTipsAndCorner(canvas);
    DrawDiagnostics(canvas);      // 30
    // 31: the block-edit notice.
    if (m_blockMapModified) {
        DrawGameText(350, 40, LanguageLine(kBlockEditLine), 0xFF0000);
        DrawGameText(351, 41, LanguageLine(kBlockEditLine), 0x000000);
    }
    // 32: a text block of record 34 goes to the main chat list.
    if (m_textBlock34[1] != 0) {
        if (m_chatLists[0]) m_chatLists[0]->AddLine(m_textBlock34 + 1, 0);
        std::memset(m_textBlock34, 0, sizeof m_textBlock34);
    }
    canvas.Change();              // 33
    DrawStatusPanels(canvas);
    DrawChatArea(canvas);         // 34
    DrawHeroPanel(canvas);        // 35
    // 36: the skill cooldowns, the offered skills and the hot-key row.
    if (m_redrawAll || m_dirty == 1 || m_menuSlideOut || m_menuSlideIn || m_quickBarRedraw)
        canvas.Change();
    else
        canvas.UnChange();
    if (m_skillWnd) m_skillWnd->UpdateCooldowns();
    if (m_skillOfferBar && !m_skillOfferBar->m_ids.empty()) m_skillOfferBar->Draw(canvas);
    DrawHotKeyRow(canvas);
    DrawPetCmdBar(canvas);        // 37
    if (m_blinded) DrawBlackout(canvas);   // 38
    // 39: particles and the crossing overlay on map 104.
    if (m_particleEmitters && g_hero && g_hero->m_mapId == 104) {
        for (int i = 0; i < m_particleEmitterCount; ++i) m_particleEmitters[i].Draw(canvas);
        if (m_deerCarOverlay) {
            m_deerCarOverlay->Update();
            if (m_deerCarOverlay->IsCrossing()) m_deerCarOverlay->Draw(canvas);
        }
    }
    if (m_screenEffects) m_screenEffects->Draw(canvas);   // 40
    canvas.Change();              // 41
    DrawGroundEffects(canvas, true);
    canvas.Change();              // 42
    DrawSceneEffects(canvas, 0);
    DrawDarkening(canvas);        // 43
    StepWalkTrail(canvas);        // 44
    if (m_tileCursor) m_tileCursor->Draw(canvas);   // 45
    DrawSceneEffects(canvas, 1);  // 46
    DrawScene(canvas);            // 47
    canvas.Change();              // 48
    DrawAfterImages(canvas);
    DrawGroundEffects(canvas, false);
    if (m_dirty) canvas.Change(); else canvas.UnChange();   // 49
    DrawGround(canvas);           // 50
    m_dirty = 0;                  // 51
    RestoreBlinkingButtons();
}
