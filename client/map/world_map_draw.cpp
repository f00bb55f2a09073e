// The world map's drawing (overview, region view, map view, the labels and the tips panel) and
// its mouse and key input.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/perform_cache.h"
#include "client/actor/task_marks.h"
#include "client/game/walk.h"
#include "client/game/win_game.h"
#include "client/map/world_map_wnd.h"
#include "client/shell/main_window.h"
#include "client/shell/language_text.h"
#include "client/social/team_roster.h"
#include "client/ui/button.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/game_area.h"
#include "client/ui/game_window.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/nine_slice.h"
#include "client/ui/notice_popup.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/shapes.h"
#include "platform/win32/clock.h"
#include "platform/win32/key_state.h"

using world_map::CharAt;
using world_map::CopyText;
using world_map::Loaded;

namespace {

constexpr int kWhite = 0xFFFFFF, kRed = 0xFF0000, kOrange = 0xFF8040, kBlack = 0x000000;
// DrawInfoText steps to the next colour every two bytes and starts over after the sixth.
constexpr int kInfoColours[6] = {0xFF3F00, 0xFFA000, 0xF8FF00, 0x00FF06, 0x00FCFF, 0x00FFFB};
constexpr int kNameBoxAlpha = 170, kSubMapMarkerAlpha = 200, kButtonAlpha = 140;
constexpr int kPlaceReach = 3;   // cells in x and y within which a place or a mate answers the mouse
constexpr int kLineRegionNames = 800, kLineHintPlace = 813, kLineHintWalk = 814, kLineHintRegion = 815,
              kLinePlanningCancelled = 816, kLineBadCoordinate = 820, kLineWalking = 43;
// Indexes of the game screen's map marks.
constexpr int kMateMark = 4, kNpcPositionMark = 7, kPlaceMark1 = 8, kExitMark = 24, kPetMark = 25;

// Where the game area lies on the canvas this frame: the main window's view origin, which the
// hero's steps and the screen shake move (the canvas is shown from it, so the map stays put on
// the screen, under the mouse). Every position drawn is relative to it.
int g_ox = kGameAreaOriginX, g_oy = kGameAreaOriginY;

// The 16-bit half is sign-extended, so a pointer left of or above the origin stays negative:
// 0xFFFF reads as -1, not 65535.
int MouseX(LPARAM p) { return int(int16_t(uint16_t(p & 0xFFFF))); }
int MouseY(LPARAM p) { return int(int16_t(uint16_t((p >> 16) & 0xFFFF))); }


// The alpha is stored in the sprite itself, so it is set again before each draw; a value left by
// an earlier caller would otherwise carry over.
void DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y, int alpha = 255) {
    if (!Loaded(picture)) return;
    picture.m_sprite.SetUserData(alpha);
    canvas.SetPos(g_ox + x, g_oy + y).Draw(picture.m_sprite, kDrawBlend);
}

// A picture centred on a point.
void DrawCentred(WCanvas& canvas, CPicture& picture, int x, int y) {
    DrawPicture(canvas, picture, x - picture.m_width / 2, y - picture.m_height / 2);
}

// Draws the frame an animation's counter shows (counter / rate) and advances the counter.
void DrawAnimation(WCanvas& canvas, CAnimation& anim, int32_t& counter, int rate, int x, int y, int alpha = 255) {
    if (!Loaded(anim)) return;
    const int32_t wrap = int32_t(anim.m_frameCount) * rate;
    // The counter is brought into range before it indexes a frame. With 5 frames at rate 3 it runs
    // from 0 to 14, and 7 shows frame 2. Each call advances it by one, so the speed follows the
    // number of draws.
    if (counter < 0 || counter >= wrap) counter = 0;
    CPooledSprite& frame = anim.m_frames[counter / rate];
    if (++counter >= wrap) counter = 0;
    frame.SetUserData(alpha);
    canvas.SetPos(g_ox + x, g_oy + y).Draw(frame, kDrawBlend);
}

// Null while there is no main window text; the code that measures then falls back to fixed sizes,
// 7 pixels a byte and 12 a line.
WFont* NormalFont() {
    CMainWindowText* t = MainWindowText();
    return t ? t->m_fonts.arial12 : nullptr;
}
WFont* HighlightFont() {
    CMainWindowText* t = MainWindowText();
    return t ? t->m_fonts.arial13Bold : nullptr;
}
WFont* LabelFont() {
    CMainWindowText* t = MainWindowText();
    return t ? t->m_fonts.arial16Bold : nullptr;
}

// CharAt sets `step` to the bytes its character took, so a character of several bytes is measured
// once. Without a font each byte counts 7 pixels.
int TextWidth(CTextTarget& t, WFont* font, const char* text, size_t length) {
    if (!font) return int(length) * 7;
    int w = 0;
    for (size_t i = 0, step = 1; i < length; i += step) w += t.GlyphAdvance(font, CharAt(text, length, i, &step));
    return w;
}

void PlainText(int x, int y, const char* text, int colour) {
    if (CMainWindowText* t = MainWindowText()) t->DrawPlainText(g_ox + x, g_oy + y, text, colour);
}

// A hint line: centred, in bold orange over a black copy one pixel lower and to the right.
void HintLine(const char* text, int y) {
    // Centred on the 800-pixel width at 7 pixels a byte: 40 bytes make 280 pixels and start at
    // 260. The orange copy goes first because what is drawn earlier stays on top.
    const int x = (800 - 7 * int(std::strlen(text))) / 2;
    PlainText(x, y, text, kOrange);
    PlainText(x + 1, y + 1, text, kBlack);
}

void ShowNotice(int line) {
    if (g_winGame && g_winGame->m_noticePopup) g_winGame->m_noticePopup->Show(LanguageLine(line));
}

int HeroMap() { return g_hero ? g_hero->m_mapId : -1; }

bool Near(int ax, int ay, int bx, int by) { return std::abs(ax - bx) <= kPlaceReach && std::abs(ay - by) <= kPlaceReach; }

// The game screen's map mark `index`, or null.
CPicture* Mark(int index) {
    // An unloaded picture counts as missing, so callers test one pointer and can skip a whole list
    // of marks.
    if (!g_winGame || index < 0 || index >= CWinGame::kMapMarkerPictures) return nullptr;
    CPicture& p = g_winGame->m_mapMarkerImages[index];
    return Loaded(p) ? &p : nullptr;
}

// The hero's task target (record 84 sub-type 40) on map `mapId`: it counts only while its cell
// and its shown value are all set.
bool TaskTargetOn(int mapId) {
    const CHero* hero = g_hero;
    if (!hero) return false;
    const HeroWorldTarget& t = hero->m_worldTarget;
    return t.x != 0 && t.y != 0 && t.shown != 0 && t.mapId == mapId;
}

// The task mark: the NPC task mark's animation of the perform cache, one frame every four of the
// game screen's frames. Its frames are anchored for a figure's head (drawn that far up and left
// of the point), so the anchor is added back: the picture's top left goes to (x, y), or its
// middle when `centred`.
constexpr int kTaskMarkRate = 4;
void DrawTaskMark(WCanvas& canvas, int x, int y, bool centred) {
    CAnimation* a = PerformAnimation(GetPerformAnimation(kOwnTaskMark));
    if (!a || !Loaded(*a) || a->m_frameCount <= 0) return;
    // The frame comes from the game screen's counter, so task marks drawn in the same frame show
    // the same picture. Unsigned arithmetic keeps the index from going negative. With 5 frames,
    // tick 27 gives 27 / 4 = 6 and so frame 1.
    const uint32_t tick = g_winGame ? uint32_t(g_winGame->m_frameCount) : 0;
    CPooledSprite& frame = a->m_frames[(tick / kTaskMarkRate) % uint32_t(a->m_frameCount)];
    if (centred) {
        x -= a->m_width / 2;
        y -= a->m_height / 2;
    }
    frame.SetUserData(255);
    canvas.SetPos(g_ox + x + a->m_offsetX, g_oy + y + a->m_offsetY).Draw(frame, kDrawBlend);
}

// The developer's grid lines (the scene's cell grid, every 48 x 32 pixels) over the whole world
// map while the game screen's grid-line switch is on.
void DrawCellGrid(WCanvas& canvas) {
    if (!g_winGame || !g_winGame->m_testMapSwitch3) return;
    const WPixel green = Rgb888ToRgb565(0x00FF00);
    WLine across(800, 0, green), down(0, 600, green);
    // Draw calls this ahead of the views, which leaves the opaque lines above the map.
    for (int y = 0; y < 600; y += 32) canvas.SetPos(g_ox, g_oy + y).Draw(across, kDrawOpaque);
    for (int x = 0; x < 800; x += 48) canvas.SetPos(g_ox + x, g_oy).Draw(down, kDrawOpaque);
}

// The label of a tracked marker's icon; null when it has none.
const char* MarkerLabel(int iconId) {
    // An icon without a label here gets no hover text: ComputeHoverLabels passes over its marker.
    switch (iconId) {
    case 100: return "Treasure Monster";
    case 101: return "Elite Monster";
    case 102: return "Monster Pioneer";
    case 110: return "Giant Buddha";
    default: return nullptr;
    }
}

}  // namespace

// ---- drawing ----

void CWorldMapWnd::Tick(uint32_t now) {
    // Unsigned subtraction gives the right elapsed time even when the millisecond clock wraps past
    // zero. Draw polls this timer, so a waiting walk starts with the first draw after the delay.
    if (m_walkTimerOn && now - m_walkTimerStart >= kWalkDelay) WalkTimerProc();
}

// The picture is laid down front first: buttons and labels come before the pictures they cover,
// and the opaque background comes last. Moving a draw earlier puts it on top. A waiting walk that
// has come due is handled before any drawing.
void CWorldMapWnd::Draw(WCanvas& canvas) {
    Tick(timeGetTime());
    const int ox = g_mainWindow ? g_mainWindow->m_viewX : kGameAreaOriginX;
    const int oy = g_mainWindow ? g_mainWindow->m_viewY : kGameAreaOriginY;
    // A shifted view origin moves every position drawn here, so it marks the canvas as changed
    // even when the map itself asked for no redraw. The comparison has to come before g_ox and
    // g_oy are updated.
    if (m_redraw || ox != g_ox || oy != g_oy) canvas.SetChange(1);
    g_ox = ox;
    g_oy = oy;
    if (m_buttons[kClose]) m_buttons[kClose]->Draw(canvas, g_ox, g_oy, kButtonAlpha);
    DrawCellGrid(canvas);
    const bool overview = m_selectedRegion < 0 && !m_mapViewOpen;
    if (overview && m_heroRegion >= 0 && m_heroRegion < kRegions)
        DrawAnimation(canvas, m_heroMarker, m_heroMarkerTick, 3, m_regions[m_heroRegion].labelX,
                      m_regions[m_heroRegion].labelY);
    // ShownRecord is tested here because DrawMapView dereferences it unchecked. An open map view
    // without a record falls through to the region view or the overview.
    if (m_mapViewOpen && ShownRecord())
        DrawMapView(canvas);
    else if (m_selectedRegion >= 0)
        DrawRegionView(canvas);
    else
        DrawOverview(canvas);
    WAlphaBitmap& back = m_overviewBackground ? m_overviewBack : m_regionBack;
    if (back.IsValid()) canvas.SetPos(g_ox, g_oy).Draw(back, kDrawOpaque);
    m_redraw = 0;
}

// Centres the text in 20 columns of 8 pixels: 10 bytes start 40 pixels right of x0, while more
// than 21 bytes start left of it.
void CWorldMapWnd::DrawInfoText(WCanvas& canvas, int x0, int y) {
    const int length = int(strnlen(g_regionInfoText, sizeof g_regionInfoText));
    WFont* font = NormalFont();
    if (!font || length == 0) return;
    CEngineTextTarget t(&canvas);
    int x = x0 + (20 - length) / 2 * 8;
    for (size_t i = 0, step = 1; i < size_t(length); i += step) {
        const unsigned code = CharAt(g_regionInfoText, size_t(length), i, &step);
        t.DrawGlyph(font, code, Rgb888ToRgb565(kInfoColours[(i / 2) % 6]), g_ox + x, g_oy + y, kDrawGlyph);
        x += 8 * int(step);
    }
}

void CWorldMapWnd::DrawLabel(WCanvas& canvas, const char* text, int x, int y) {
    if (!text || !*text) return;
    char shown[100];
    CopyText(shown, sizeof shown, text);
    // The text is written before its frame so that it stays on top. The offsets 6 and 4 are half
    // of the 12 and 8 added to the measured size below, so change them together. Without a game
    // screen the text appears unframed.
    PlainText(x + 6, y + 4, shown, kWhite);
    if (!g_winGame) return;
    CEngineTextTarget t(&canvas);
    WFont* font = LabelFont();
    int w = TextWidth(t, font, shown, std::strlen(shown)) + 12, h = (font ? t.FontHeight(font) : 12) + 8;
    CPicture* f = g_winGame->m_balloonFrame;
    DrawNineSlice(&canvas, g_ox + x, g_oy + y, &w, &h, f[1], f[5], f[2], f[7], f[0], f[8], f[4], f[6], f[3]);
}

void CWorldMapWnd::DrawAreaName(WCanvas& canvas) {
    // Areas count from 1, so area 1 reads names[0], and 0 or less means no area. With a negative
    // cache slot there are no names to read and nothing is drawn.
    const int n = AreaOfCell(m_hoverCellX, m_hoverCellY);
    const int s = CacheSlotOf(m_shownRegion, m_shownSubMap);
    if (n <= 0 || n > kAreaNames || s < 0) return;
    DrawLabel(canvas, m_areaCache[s].names[n - 1], 660, 34);
}

void CWorldMapWnd::MeasureTips(const char* text) {
    m_tipsWidth = 0;
    // No canvas is given, as the target serves here to measure glyphs and draws nothing.
    CEngineTextTarget t(nullptr);
    std::vector<int> widths;
    for (const TipsRun& run : world_map::ParseTips(text, kWhite)) {
        if (size_t(run.line) >= widths.size()) widths.resize(size_t(run.line) + 1, 0);
        widths[size_t(run.line)] += TextWidth(t, run.highlight ? HighlightFont() : NormalFont(), run.text.data(), run.text.size());
    }
    for (int w : widths) m_tipsWidth = std::max(m_tipsWidth, w);
}

// The number of lines of the tips text.
static int TipsLineCount(const char* text) {
    if (!text || !*text) return 0;
    // A newline at the very end opens no further line: two lines that both end in a newline count
    // as 2.
    int lines = 1;
    for (const char* p = text; *p; ++p)
        if (*p == '\n' && p[1]) ++lines;
    return lines;
}

void CWorldMapWnd::DrawTips(WCanvas& canvas, const char* text, int x, int y, int32_t colour) {
    WFont* normal = NormalFont();
    CEngineTextTarget t(&canvas);
    const int lineHeight = (normal ? t.FontHeight(normal) : 12) + 2;
    int penLine = -1, penX = 0;
    for (const TipsRun& run : world_map::ParseTips(text, colour)) {
        // Lines not yet rolled out are left off. Leaving the loop here relies on the runs coming
        // in line order.
        if (run.line >= m_tipsLines) break;
        // Runs of the same line continue at the pen; a new line sends it back to the left margin.
        if (run.line != penLine) {
            penLine = run.line;
            penX = x + 10;
        }
        WFont* font = run.highlight ? HighlightFont() : normal;
        const WPixel pixel = Rgb888ToRgb565(uint32_t(run.colour));
        const int py = y + 5 + run.line * lineHeight;
        for (size_t i = 0, step = 1; i < run.text.size(); i += step) {
            const unsigned code = CharAt(run.text.data(), run.text.size(), i, &step);
            if (!font) {
                penX += 7;
                continue;
            }
            // Each glyph is drawn twice in the same colour, one pixel apart diagonally, which
            // makes it heavier. The pen moves by the first advance alone.
            const int advance = t.DrawGlyph(font, code, pixel, g_ox + penX, g_oy + py, kDrawGlyph);
            t.DrawGlyph(font, code, pixel, g_ox + penX + 1, g_oy + py + 1, kDrawGlyph);
            penX += advance;
        }
    }
    if (!g_winGame || m_tipsLines <= 0) return;
    // The height follows the lines rolled out, not the whole text: 3 lines of 16 pixels give 58.
    // The width stays that of the widest line, so the panel grows downwards and not sideways.
    int w = m_tipsWidth + 20, h = m_tipsLines * lineHeight + 10;
    CPicture* f = g_winGame->m_balloonFrame;
    DrawNineSlice(&canvas, g_ox + x, g_oy + y, &w, &h, f[1], f[5], f[2], f[7], f[0], f[8], f[4], f[6], f[3]);
}

void CWorldMapWnd::DrawHints(WCanvas&) {
    // The hint about an exit quotes the first label, so it depends on ComputeHoverLabels having
    // set both. A map shown outside a region has the walking hint alone.
    if (m_shownRegion >= 0) {
        if (m_secondLabelOn) {
            char hint[256];
            std::snprintf(hint, sizeof hint, "%s\"%s\"", LanguageLine(kLineHintPlace), m_firstLabel);
            HintLine(hint, 520);
        } else {
            HintLine(LanguageLine(kLineHintWalk), 510);
            HintLine(LanguageLine(kLineHintRegion), 530);
        }
    } else {
        HintLine(LanguageLine(kLineHintWalk), 510);
    }
}

void CWorldMapWnd::DrawMapView(WCanvas& canvas) {
    // The caller has checked that a record is shown. The numbered steps run from the front to the
    // back, with the map picture last, and `at` turns cells into pixels by the record's width and
    // height.
    const SubMapRecord& record = *ShownRecord();
    const int a = record.width, b = record.height;
    auto at = [&](int cx, int cy, int* px, int* py) { world_map::CellToPoint(a, b, cx, cy, px, py); };
    // The high bit of GetKeyState tells that the key is down; the low bit is its toggle state.
    const bool altDown = (GetKeyState(VK_MENU) & 0x8000) != 0;
    // 1: the server's text over the one map of region 3 that has it.
    if (m_shownSubMap == 12 && (m_selectedRegion == 3 || m_shownRegion == 3) && g_regionInfoText[0]) {
        DrawInfoText(canvas, 230, 40);
        DrawPicture(canvas, m_overlord, 180, 30);
    }
    // 2-3: the way back and the typed cell.
    if (m_shownRegion >= 0 && m_buttons[kBackToRegion]) m_buttons[kBackToRegion]->Draw(canvas, g_ox, g_oy, kButtonAlpha);
    // The marker is held in pixels, worked out by PlaceTypedMarker for the map shown at that
    // moment. A negative value hides it.
    if (m_markerX >= 0 && m_markerY >= 0) DrawAnimation(canvas, m_typedMarker, m_typedMarkerTick, 3, m_markerX, m_markerY);
    // 4: the hover labels.
    if (!altDown) {
        // At an exit the first label moves into the hint line, leaving the second one beside the
        // mouse.
        if (m_firstLabel[0] && !m_secondLabelOn) DrawLabel(canvas, m_firstLabel, m_labelX, m_labelY);
        if (m_secondLabel[0]) DrawLabel(canvas, m_secondLabel, m_labelX, m_labelY);
    }
    // 5: the hints.
    DrawHints(canvas);
    // 6: the tips panel rolls out (or up) one line a frame.
    if (m_tips[0]) {
        const int lines = TipsLineCount(m_tips);
        // A collapsing panel stops at one line. With 4 lines, opening from 1 takes three frames,
        // and the count then stands still.
        if (m_tipsExpanded && m_tipsLines < lines) ++m_tipsLines;
        if (!m_tipsExpanded && m_tipsLines > 1) --m_tipsLines;
        // Both toggle buttons share one spot, and m_tipsExpanded decides which is drawn. The mouse
        // handlers choose by the same flag, so the button on the screen is the one that answers.
        CImageButton* toggle = m_buttons[m_tipsExpanded ? kTipsCollapse : kTipsExpand];
        if (toggle) {
            toggle->SetPosition(15, 14);
            toggle->Draw(canvas, g_ox, g_oy, kButtonAlpha);
        }
        DrawTips(canvas, m_tips, 12, 10, kWhite);
    }
    // 7: the hovered cell.
    if (m_hoverCellX >= 0 && m_hoverCellY >= 0) {
        DrawLabel(canvas, record.name, 600, 7);
        DrawAreaName(canvas);
        char cell[32];
        std::snprintf(cell, sizeof cell, "%03d, %03d", m_hoverCellX, m_hoverCellY);
        PlainText(660, 61, cell, kWhite);
    }
    CHero* hero = g_hero;
    int px = 0, py = 0;
    // 8: the hero and the pets on the hero's map.
    if (hero && hero->m_mapId == record.mapId && g_heroCharacter) {
        at(g_heroCharacter->cur_x, g_heroCharacter->cur_y, &px, &py);
        DrawAnimation(canvas, m_heroMarker, m_heroMarkerTick, 3, px, py);
        if (CPicture* icon = Mark(kPetMark))
            for (const HeroPetRecord& pet : hero->m_pets) {
                // A pet slot with id 0 is empty, and a pet on another map than the hero's has no
                // point on this one.
                if (pet.id() == 0 || pet.values[HeroPetRecord::kMapId] != hero->m_mapId) continue;
                at(pet.values[HeroPetRecord::kCellX], pet.values[HeroPetRecord::kCellY], &px, &py);
                DrawCentred(canvas, *icon, px, py);
            }
    }
    if (hero) {
        // 9: the NPC positions.
        if (CPicture* icon = Mark(kNpcPositionMark))
            for (const HeroPositionMark& p : hero->m_teamPositions) {
                if (p.id == 0) continue;
                at(p.x, p.y, &px, &py);
                DrawCentred(canvas, *icon, px, py);
            }
        // 10: the team.
        if (g_winGame && g_winGame->m_teamRoster) {
            const CTeamRoster& roster = *g_winGame->m_teamRoster;
            // When the hero has a team map id, mates reporting that id belong on the hero's own
            // map. With the hero on map 200 and a team map id of 900, a mate reporting 900 is
            // drawn on map 200.
            const int instance = hero->m_teamMapId != 0 ? hero->m_teamMapId : hero->m_mapId;
            if (CPicture* icon = Mark(kMateMark))
                for (int i = 0; i < CTeamRoster::kMembers; ++i) {
                    // Empty slots are passed over, and so is a mate whose position is still (0,
                    // 0).
                    if (roster.m_memberId[i] == 0 || (roster.m_posX[i] == 0 && roster.m_posY[i] == 0)) continue;
                    const bool here = roster.m_mapId[i] == record.mapId ||
                                      (record.mapId == hero->m_mapId && roster.m_mapId[i] == instance);
                    if (!here) continue;
                    at(roster.m_posX[i], roster.m_posY[i], &px, &py);
                    DrawCentred(canvas, *icon, px, py);
                }
        }
        // 11: the tracked markers.
        const int markers = std::clamp(hero->m_mapMarkerCount, 0, int(CHero::kMapMarkers));
        // The count was clamped to the size of the array, so a value out of range cannot lead the
        // loop past its end.
        for (int i = 0; i < markers; ++i) {
            const HeroMapMarker& m = hero->m_mapMarkers[i];
            if (m.mapId != record.mapId || m.cellX <= 0 || m.cellY <= 0 || m.secondsLeft <= 0 || !m.icon) continue;
            at(m.cellX, m.cellY, &px, &py);
            DrawCentred(canvas, *m.icon, px, py);
        }
    }
    // 12: the route's target.
    if (m_targetMap == record.mapId && m_targetX >= 0) {
        // The target cell has a meaning on its own map alone, and m_targetX is -1 after a plan is
        // cancelled.
        at(m_targetX, m_targetY, &px, &py);
        DrawCentred(canvas, m_routeMarker, px, py);
    }
    // 13: the hero's task target.
    if (TaskTargetOn(record.mapId) && g_hero) {
        at(g_hero->m_worldTarget.x, g_hero->m_worldTarget.y, &px, &py);
        DrawTaskMark(canvas, px, py, true);
    }
    // 14: the places.
    for (int i = 0; i < m_placeCount; ++i) {
        const WorldMapPlace& place = m_places[i];
        at(place.x, place.y, &px, &py);
        // Exits show their names at all times, kinds 1 to 10 while Alt is held, and kinds 11 to 16
        // have an icon but no name.
        if (place.kind == 0 || (altDown && place.kind >= 1 && place.kind <= 10)) DrawLabel(canvas, place.name, px, py);
        if (place.kind == 0) {
            if (CPicture* icon = Mark(kExitMark)) DrawCentred(canvas, *icon, px, py);
        } else if (place.kind == 1) {
            // Kind 1 has its top left corner at the point, while the other kinds are centred on
            // it.
            if (CPicture* icon = Mark(kPlaceMark1)) DrawPicture(canvas, *icon, px, py);
        } else if (place.kind >= 2 && place.kind <= 16) {
            // The marks lie in the order of the kinds: kind 2 uses mark 9 and kind 16 uses mark
            // 23, just below the exit's 24.
            if (CPicture* icon = Mark(kPlaceMark1 + place.kind - 1)) DrawCentred(canvas, *icon, px, py);
        }
    }
    // 15: the coordinate entry and the map.
    if (m_buttons[kGo]) m_buttons[kGo]->Draw(canvas, g_ox, g_oy, kButtonAlpha);
    if (m_xBox) m_xBox->DrawAt(canvas, g_ox, g_oy, 0);
    if (m_yBox) m_yBox->DrawAt(canvas, g_ox, g_oy, 0);
    // The backing comes after the boxes and the map picture after everything else, since later
    // draws go underneath.
    DrawPicture(canvas, m_xyBack, 15, 496);
    DrawPicture(canvas, m_mapPicture, 0, 0);
}

void CWorldMapWnd::DrawRegionView(WCanvas& canvas) {
    const int r = m_selectedRegion;
    if (r == 3 && g_regionInfoText[0]) {
        DrawInfoText(canvas, 500, 60);
        DrawPicture(canvas, m_overlord, 450, 50);
    }
    if (m_buttons[kBackToOverview]) m_buttons[kBackToOverview]->Draw(canvas, g_ox, g_oy, kButtonAlpha);
    static constexpr int kArrows[4] = {kUp, kDown, kLeft, kRight};
    // An arrow is drawn just where Neighbour finds a region. OnLButtonDown makes the same test, so
    // an arrow that is not drawn cannot be pressed.
    for (int d = 0; d < 4; ++d)
        if (Neighbour(r, d) >= 0 && m_buttons[kArrows[d]]) m_buttons[kArrows[d]]->Draw(canvas, g_ox, g_oy, kButtonAlpha);
    CPicture& picture = m_regionPictures[r];
    // Until the region's picture is loaded, the way back and the arrows above are still drawn,
    // while names and markers wait.
    if (!Loaded(picture)) return;
    if (m_buttons[kSmallClose]) m_buttons[kSmallClose]->Draw(canvas, g_ox, g_oy, kButtonAlpha);
    PlainText(136, 86, LanguageLine(kLineRegionNames + r), kRed);
    std::vector<SubMapRecord>& list = m_subMaps[r];
    // The index was taken from the list at an earlier mouse move, so it is checked against the
    // list as it is now.
    if (m_hoveredSubMap >= 0 && size_t(m_hoveredSubMap) < list.size()) {
        const WorldMapRect& h = list[size_t(m_hoveredSubMap)].rect;
        DrawAnimation(canvas, m_subMapMarker, m_subMapMarkerTick, 4, h.x + h.w / 2, h.y + h.h / 2, kSubMapMarkerAlpha);
    }
    const int heroMap = HeroMap();
    for (SubMapRecord& record : list) {
        const WorldMapRect& rc = record.rect;
        // Marks hang from the bottom edge of the sub-map's rectangle: one at (100, 80), sized 60 x
        // 40, puts the hero marker at (130, 120).
        if (record.mapId == heroMap) DrawAnimation(canvas, m_heroMarker, m_heroMarkerTick, 3, rc.x + rc.w / 2, rc.y + rc.h);
        if (TaskTargetOn(record.mapId)) DrawTaskMark(canvas, rc.x + rc.w / 2 - 20, rc.y + rc.h + 2, false);
        if (record.mapId == m_targetMap) DrawPicture(canvas, m_routeMarker, rc.x + rc.w / 2, rc.y + rc.h);
        DrawLabel(canvas, record.name, rc.x, rc.y + rc.h);
    }
    // A second pass keeps the city pictures under the names and marks of all the maps. In a single
    // loop a city would cover the name of a neighbour later in the list.
    for (SubMapRecord& record : list)
        if (record.city) DrawAnimation(canvas, *record.city, record.frameCounter, 4, record.rect.x, record.rect.y);
    DrawPicture(canvas, picture, (800 - picture.m_width) / 2, (600 - picture.m_height) / 2);
}

void CWorldMapWnd::DrawOverview(WCanvas& canvas) {
    // Without a hovered region nothing is added to the background.
    const int r = m_hoveredRegion;
    if (r < 0 || r >= kRegions) return;
    const WorldMapRegion& region = m_regions[r];
    const char* name = LanguageLine(kLineRegionNames + r);
    // The box is sized at 7 pixels a character, or wider where the name as drawn is wider.
    int width = 7 * int(std::strlen(name));
    if (CMainWindowText* t = MainWindowText()) width = std::max(width, t->PlainTextWidth(name));
    const int left = region.labelX - width / 2, y = region.labelY;
    PlainText(left + 12, y + 3, name, kWhite);
    DrawPicture(canvas, m_nameBox[0], left, y, kNameBoxAlpha);
    // Rounds up to whole middle pieces of 12 pixels: a width of 50 gives 5 pieces, 60 pixels,
    // between the two end pieces.
    const int pieces = (width + 11) / 12;
    for (int i = 0; i < pieces; ++i) DrawPicture(canvas, m_nameBox[1], left + 12 + 12 * i, y, kNameBoxAlpha);
    DrawPicture(canvas, m_nameBox[2], left + 12 + 12 * pieces, y, kNameBoxAlpha);
    DrawPicture(canvas, m_highlights[r], region.highlightX, region.highlightY);
}

// ---- input ----

bool CWorldMapWnd::HitButton(int button, int x, int y) const {
    return m_buttons[button] && m_buttons[button]->Contains(x, y);
}

// Returns true when the click is used up. RunButton may switch the view or close the window, so a
// caller has to return at once and not go on with what it read before.
bool CWorldMapWnd::PressButton(int button, int x, int y) {
    if (!HitButton(button, x, y)) return false;
    DialogPlaySound(2024);
    m_buttons[button]->OnPress(0, 0);
    RunButton(button);
    return true;
}

void CWorldMapWnd::RunButton(int button) {
    switch (button) {
    case kClose: Close(); break;
    case kSmallClose:
    case kBackToOverview: BackToOverview(); break;
    // The numbers 0 to 3 stand for up, down, left and right, the order of the kArrows tables and
    // of Neighbour's second argument.
    case kUp: ArrowTo(0); break;
    case kDown: ArrowTo(1); break;
    case kLeft: ArrowTo(2); break;
    case kRight: ArrowTo(3); break;
    case kBackToRegion: BackToRegionView(); break;
    case kGo: PlaceTypedMarker(); break;
    case kTipsCollapse: m_tipsExpanded = 0; break;
    case kTipsExpand: m_tipsExpanded = 1; break;
    default: break;
    }
    m_redraw = 1;
}

void CWorldMapWnd::HoverButtons(const int* buttons, int count, int x, int y) {
    int hovered = -1;
    // The first hit in the list wins where buttons overlap. Callers pass the buttons of the
    // current view, so a button still hovered from another view gets its leave call below.
    for (int i = 0; i < count && hovered < 0; ++i)
        if (HitButton(buttons[i], x, y)) hovered = buttons[i];
    // Enter and leave calls go out on a change alone, not on every move.
    if (hovered == m_hoverButton) return;
    if (m_hoverButton >= 0 && m_buttons[m_hoverButton]) m_buttons[m_hoverButton]->OnMouseLeave(0, 0);
    m_hoverButton = hovered;
    if (hovered >= 0) m_buttons[hovered]->OnMouseOver(0, 0);
    m_redraw = 1;
}

int CWorldMapWnd::OnMouseMove(WPARAM, LPARAM lParam) {
    const int x = MouseX(lParam), y = MouseY(lParam);
    // 1: the overview.
    if (m_selectedRegion < 0 && !m_mapViewOpen) {
        const int close[] = {kClose};
        HoverButtons(close, 1, x, y);
        if (m_hoverButton >= 0) return 1;
        int hovered = -1;
        // The outer condition ends the search once a rectangle has matched, since the break leaves
        // just the inner loop.
        for (int r = 0; r < kRegions && hovered < 0; ++r)
            for (const WorldMapRect& rc : m_regions[r].rects)
                if (rc.Contains(x, y)) {
                    hovered = r;
                    break;
                }
        if (hovered != m_hoveredRegion) m_redraw = 1;
        m_hoveredRegion = hovered;
        return 1;
    }
    // 2: the region view.
    if (!m_mapViewOpen) {
        int buttons[6] = {kClose, kSmallClose, kBackToOverview};
        int count = 3;
        static constexpr int kArrows[4] = {kUp, kDown, kLeft, kRight};
        for (int d = 0; d < 4; ++d)
            if (Neighbour(m_selectedRegion, d) >= 0) buttons[count++] = kArrows[d];
        HoverButtons(buttons, count, x, y);
        if (m_hoverButton >= 0) {
            // An empty tooltip leaves the hover box's text as it was.
            const char* tip = m_buttons[m_hoverButton]->m_tooltip;
            if (tip[0] && g_winGame && g_winGame->m_hoverBox) {
                CHoverBox& box = *g_winGame->m_hoverBox;
                std::snprintf(box.m_text, sizeof box.m_text, "%s", tip);
            }
            return 1;
        }
        int hovered = -1;
        const std::vector<SubMapRecord>& list = m_subMaps[m_selectedRegion];
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].rect.Contains(x, y)) {
                hovered = int(i);
                break;
            }
        if (hovered != m_hoveredSubMap) m_redraw = 1;
        m_hoveredSubMap = hovered;
        // With no map hovered, the region view runs on into the resets below and leaves at the
        // record test, as no map view is open.
        if (hovered >= 0) return 1;
    }
    // 3: the map view.
    m_hoveredRegion = -1;
    m_hoveredSubMap = -1;
    m_labelX = x + 20;
    m_labelY = y + 20;
    const SubMapRecord* record = ShownRecord();
    if (!m_mapViewOpen || !record) return 1;
    int buttons[3] = {kClose, m_tipsExpanded ? kTipsCollapse : kTipsExpand};
    // Without tips the count is 1, so the back button overwrites the second slot and the tips
    // button is not tested. With tips it takes the third slot, the last one there is.
    int count = m_tips[0] ? 2 : 1;
    if (m_shownRegion >= 0) buttons[count++] = kBackToRegion;
    HoverButtons(buttons, count, x, y);
    // A point off the map sets both cells to -1, the value that the drawing and the labels take
    // for no cell.
    if (!world_map::PointToCell(record->width, record->height, x, y, &m_hoverCellX, &m_hoverCellY))
        m_hoverCellX = m_hoverCellY = -1;
    ComputeHoverLabels();
    m_redraw = 1;
    return 1;
}

// Chooses by rank: a team mate first, then a tracked marker, then a place, each within kPlaceReach
// of the hovered cell. Both labels are cleared beforehand, so an early return leaves nothing from
// the last cell.
void CWorldMapWnd::ComputeHoverLabels() {
    m_firstLabel[0] = m_secondLabel[0] = 0;
    m_secondLabelOn = 0;
    const SubMapRecord* record = ShownRecord();
    if (!record || m_hoverCellX < 0) return;
    const int cx = m_hoverCellX, cy = m_hoverCellY;
    auto setFirst = [&](const char* text) {
        // DisplayText gets a local copy, so the text in the roster and in the places stays as it
        // is.
        char shown[100];
        CopyText(shown, sizeof shown, text);
        DisplayText(shown);
        CopyText(m_firstLabel, sizeof m_firstLabel, shown);
    };
    if (g_winGame && g_winGame->m_teamRoster) {
        const CTeamRoster& roster = *g_winGame->m_teamRoster;
        for (int i = 0; i < CTeamRoster::kMembers; ++i)
            if (roster.m_memberId[i] != 0 && roster.m_posX[i] > 0 && roster.m_posY[i] > 0 &&
                Near(roster.m_posX[i], roster.m_posY[i], cx, cy)) {
                setFirst(roster.m_name[i]);
                return;
            }
    }
    if (CHero* hero = g_hero) {
        const int markers = std::clamp(hero->m_mapMarkerCount, 0, int(CHero::kMapMarkers));
        for (int i = 0; i < markers; ++i) {
            const HeroMapMarker& m = hero->m_mapMarkers[i];
            const char* label = MarkerLabel(m.iconId);
            if (m.mapId == record->mapId && m.secondsLeft > 0 && label && Near(m.cellX, m.cellY, cx, cy)) {
                setFirst(label);
                return;
            }
        }
    }
    for (int i = 0; i < m_placeCount; ++i) {
        const WorldMapPlace& place = m_places[i];
        if (!Near(place.x, place.y, cx, cy)) continue;
        setFirst(place.name);
        // An exit ends the search and brings its second label. After any other place the loop goes
        // on, so a later one within reach replaces the name.
        if (place.kind == 0) {
            CopyText(m_secondLabel, sizeof m_secondLabel, place.second);
            m_secondLabelOn = 1;
            return;
        }
    }
}

bool CWorldMapWnd::TakeBoxNumber(CEditBox* box, int32_t* out) {
    if (!box) return false;
    // An empty box leaves the earlier number alone, while text without leading digits reads as 0
    // through atoi. Moving or clearing the input focus itself is left to the callers.
    if (box->m_text[0]) *out = std::atoi(box->m_text);
    box->m_focused = 0;
    return true;
}

void CWorldMapWnd::EndCoordinateInput() {
    TakeBoxNumber(m_xBox, &m_typedX);
    TakeBoxNumber(m_yBox, &m_typedY);
    ClearInputFocus();
}

void CWorldMapWnd::PlaceTypedMarker() {
    const SubMapRecord* record = ShownRecord();
    if (!m_mapViewOpen || !record) return;
    // This reads the boxes first, as the range test below works on the numbers it stores.
    EndCoordinateInput();
    // Both limits are included. A number outside them brings the notice and leaves an earlier
    // marker standing.
    if (m_typedX >= 0 && m_typedX <= 999 && m_typedY >= 0 && m_typedY <= 999) {
        world_map::CellToPoint(record->width, record->height, m_typedX, m_typedY, &m_markerX, &m_markerY);
    } else {
        ShowNotice(kLineBadCoordinate);
    }
    m_redraw = 1;
}

// A click on a coordinate box focuses it, its number kept; a click beside an active box's rows leaves it.
bool CWorldMapWnd::BoxClick(int x, int y) {
    for (CEditBox* box : {m_xBox, m_yBox}) {
        if (!box) continue;
        // The borders do not count as inside: a box at x 100 and 40 wide takes 101 to 139.
        if (x > box->m_x && x < box->m_x + box->m_width && y > box->m_y && y < box->m_y + box->m_height) {
            // The other box has its number stored and its focus flag cleared, so that the two are
            // not active at once.
            for (CEditBox* other : {m_xBox, m_yBox})
                if (other && other != box && other->m_focused) TakeBoxNumber(other, other == m_xBox ? &m_typedX : &m_typedY);
            // The number stays in the box to be edited: an emptied box would show nothing while
            // go still takes the number typed before.
            SetInputFocus(box, 0);
            // Packs the point back into the lParam form, x in the low half and y in the high one.
            // The casts to 16 bits keep the sign bits of a negative x out of y's half.
            box->OnLButtonDown(0, LPARAM(uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16));
            m_redraw = 1;
            return true;
        }
    }
    // Reached when no box was hit. Just the rows are compared, so a click left or right of a box
    // at its height keeps it active. The result stays false, and the click goes on to the map.
    for (CEditBox* box : {m_xBox, m_yBox})
        if (box && box->m_focused && (y < box->m_y || y > box->m_y + box->m_height)) {
            TakeBoxNumber(box, box == m_xBox ? &m_typedX : &m_typedY);
            ClearInputFocus();
        }
    return false;
}

int CWorldMapWnd::OnLButtonDown(WPARAM, LPARAM lParam) {
    const int x = MouseX(lParam), y = MouseY(lParam);
    // Close is tested first because it works in all three views.
    if (PressButton(kClose, x, y)) return 1;
    // 2: the overview.
    if (m_selectedRegion < 0 && !m_mapViewOpen) {
        for (int r = 0; r < kRegions; ++r)
            for (const WorldMapRect& rc : m_regions[r].rects)
                if (rc.Contains(x, y)) {
                    SelectRegion(r);
                    return 1;
                }
        return 1;
    }
    // 3: the region view.
    if (!m_mapViewOpen) {
        if (PressButton(kSmallClose, x, y) || PressButton(kBackToOverview, x, y)) return 1;
        static constexpr int kArrows[4] = {kUp, kDown, kLeft, kRight};
        for (int d = 0; d < 4; ++d)
            if (Neighbour(m_selectedRegion, d) >= 0 && PressButton(kArrows[d], x, y)) return 1;
        const std::vector<SubMapRecord>& list = m_subMaps[m_selectedRegion];
        for (const SubMapRecord& record : list)
            if (record.rect.Contains(x, y)) {
                // The map view opens when ShowMap succeeds and a record is there for the drawing
                // to read. Otherwise the region view stays.
                if (ShowMap(record.mapId) && ShownRecord()) {
                    m_mapViewOpen = 1;
                    m_overviewBackground = 0;
                }
                m_redraw = 1;
                return 1;
            }
        return 1;
    }
    // 4: the map view.
    const SubMapRecord* record = ShownRecord();
    if (!record) return 1;
    // The buttons of the map view come before the cell test, so a press on one does not also start
    // a walk to the cell beneath it.
    if (m_shownRegion >= 0 && PressButton(kBackToRegion, x, y)) return 1;
    if (m_tips[0] && PressButton(m_tipsExpanded ? kTipsCollapse : kTipsExpand, x, y)) return 1;
    if (PressButton(kGo, x, y)) return 1;
    if (BoxClick(x, y)) return 1;
    // 5: the clicked cell.
    int cx = -1, cy = -1;
    // A click off the map ends here, before any held-button or walking state is touched.
    if (!world_map::PointToCell(record->width, record->height, x, y, &cx, &cy)) return 1;
    // WalkTimerProc walks to the hover cell, so it is set to the clicked one even if no mouse move
    // came before.
    m_hoverCellX = cx;
    m_hoverCellY = cy;
    const uint32_t now = timeGetTime();
    // 6: next to an exit of a region's map: one click walks after a pause, two open its map.
    if (m_shownRegion >= 0)
        for (int i = 0; i < m_placeCount; ++i) {
            const WorldMapPlace& place = m_places[i];
            if (place.kind != 0 || !Near(place.x, place.y, cx, cy)) continue;
            const uint32_t since = now - m_lastClickTime;
            // Two clicks closer than the minimum or further apart than the maximum count as single
            // ones, and m_clickSeen stops a first click from pairing with an old time. The
            // unsigned difference survives a wrap of the clock.
            const bool doubleClick = m_clickSeen && since >= kDoubleClickMin && since <= kDoubleClickMax;
            m_lastClickTime = now;
            m_clickSeen = 1;
            if (!doubleClick) {
                // The walk waits for kWalkDelay, which Tick checks, and so leaves time for a
                // second click. Another single click starts the wait again.
                m_walkTimerOn = 1;
                m_walkTimerStart = now;
                m_doubleClicked = 0;
            } else {
                m_walkTimerOn = 0;
                m_doubleClicked = 1;
                // The name is copied out first, as `place` refers into m_places, which may be
                // refilled when another map is chosen.
                char name[sizeof place.name];
                std::memcpy(name, place.name, sizeof name);
                SelectSubMapByName(name);
                std::memset(m_coarseRoute, 0, sizeof m_coarseRoute);
                // The release store comes after the route is emptied, so a thread that reads the
                // cleared flag with acquire also sees the empty route.
                m_planningPending.store(0, std::memory_order_release);
                ClearRoute();
                ClearPlanningResult();
                // A third quick click starts a new count instead of pairing with the second.
                m_clickSeen = 0;
            }
            return 1;
        }
    // 7: the game screen's held button, and the world map's held walk (its cell is the one the
    // walk below leads to).
    g_leftButtonHeld = 1;
    g_leftButtonDownTime = now;
    m_heldWalk = 1;
    // With the map at -1, HeldWalkCell reports no cell until one is filled in.
    m_heldWalkMap = m_heldWalkX = m_heldWalkY = -1;
    // 8: a click while a plan is made cancels it.
    if (m_planningPending.load(std::memory_order_acquire)) {
        // This click does nothing but cancel: it drops the target and the coarse route, starts no
        // walk, and returns 0 where the other paths return 1.
        ShowNotice(kLinePlanningCancelled);
        m_targetMap = m_targetX = m_targetY = -1;
        m_planningPending.store(0, std::memory_order_release);
        std::memset(m_coarseRoute, 0, sizeof m_coarseRoute);
        return 0;
    }
    // 9: the walk.
    StartWalk(cx, cy);
    return 1;
}

void CWorldMapWnd::StartWalk(int x, int y) {
    const SubMapRecord* record = ShownRecord();
    const int heroMap = HeroMap();
    // A hero on a map numbered 100 or above may walk to any map shown within a region, while on a
    // lower number the shown map must be the hero's own. From map 150 a click on map 120 is
    // accepted if a region is shown; from map 40 it is refused.
    const bool allowed = record && ((heroMap >= 100 && m_shownRegion >= 0) || (heroMap < 100 && record->mapId == heroMap));
    if (allowed) {
        GoToMapPos(record->mapId, x, y);
        char text[256];
        // The 27 passed for %c is the ASCII escape character, placed in front of the G.
        FormatLanguageLine(text, sizeof text, kLineWalking, "%cGWalking to the marked place.", 27);
        AddToMainChat(text);
    }
    // Cleared whether or not the walk was allowed.
    if (g_hero) g_hero->m_heldButtonWalk = 0;
}

void CWorldMapWnd::WalkTimerProc() {
    // The timer fires once per click: its flag falls before anything else, so Tick does not come
    // here again on the next draw. If a double click was noted meanwhile, the walk is dropped.
    m_walkTimerOn = 0;
    if (m_doubleClicked) {
        m_doubleClicked = 0;
        return;
    }
    const SubMapRecord* record = ShownRecord();
    // A map shown meanwhile has no clicked cell any more.
    if (m_shownRegion < 0 || !record || m_hoverCellX < 0) return;
    // Uses the hover cell of this moment, which OnMouseMove may have changed since the click.
    GoToMapPos(record->mapId, m_hoverCellX, m_hoverCellY);
    if (g_hero) g_hero->m_heldButtonWalk = 0;
}

bool CWorldMapWnd::HeldWalkCell(int map, int* x, int* y) const {
    // On false, x and y are left untouched. A negative stored coordinate comes back as 0, so a
    // caller told true gets no negative cell.
    if (!m_heldWalk || m_heldWalkMap < 0 || m_heldWalkMap != map) return false;
    *x = m_heldWalkX < 0 ? 0 : m_heldWalkX;
    *y = m_heldWalkY < 0 ? 0 : m_heldWalkY;
    return true;
}

// Undoes what OnLButtonDown set, both in this window and in the game screen's globals, so that
// neither still takes the button as held.
void CWorldMapWnd::EndHeldWalk() {
    m_heldWalk = 0;
    m_heldWalkMap = m_heldWalkX = m_heldWalkY = -1;
    g_leftButtonHeld = 0;
    g_leftButtonDownTime = 0;
    if (g_hero) g_hero->m_heldButtonWalk = 0;
}

int CWorldMapWnd::OnLButtonUp(WPARAM, LPARAM) {
    EndHeldWalk();
    // The release goes to a pressed button even when the mouse has moved off it or the press has
    // switched the view.
    for (CImageButton* b : m_buttons)
        if (b && b->m_state == kButtonPressed) b->OnRelease(0, 0);
    return 1;
}

// Goes back one step: from the map to its region, from the region to the overview, and from the
// overview out. A selected region that differs from the shown one closes the window as well, for
// example 4 selected while 2 is shown.
int CWorldMapWnd::OnRButtonDown(WPARAM, LPARAM) {
    if (m_mapViewOpen) {
        BackToRegionView();
    } else if (m_selectedRegion == -1 || m_selectedRegion != m_shownRegion) {
        Close();
    } else {
        BackToOverview();
    }
    m_redraw = 1;
    return 1;
}

// Escape leaves an open map for the region view, but from the region view it closes the window,
// where the right button can lead back to the overview.
int CWorldMapWnd::OnKeyDown(int key, LPARAM) {
    if (key == VK_ESCAPE) {
        if (m_mapViewOpen)
            BackToRegionView();
        else
            Close();
    }
    return 0;
}

int CWorldMapWnd::OnKeyUp(int, LPARAM) { return 1; }

int CWorldMapWnd::OnChar(int character, LPARAM) {
    // Both cases are listed because a character message carries the letter as typed, with Shift
    // and Caps Lock applied.
    if (character == 'D' || character == 'd' || character == 'M' || character == 'm') Close();
    return 1;
}
