// The minimap: loaded lazily from the map's pack (its .tcb picture, else once its .bmp or .jpg,
// else a plain fallback with a chat line), the side text beside it, and the round view centred
// on the hero with the map's named points, the marks of the team, the pets and the server's
// markers, the hero's dot and the world map's route.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/status_panels.h"
#include "client/game/win_game.h"
#include "client/shell/damaged_files.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/ui/main_window_text.h"
#include "client/ui/ui_services.h"
#include "client/shell/settings.h"
#include "client/social/team_roster.h"
#include "client/ui/draw_guard.h"
#include "client/ui/text_ring.h"
#include "platform/engine/file.h"
#include "platform/engine/shapes.h"
#include "platform/win32/clock.h"
#include "client/map/world_map_wnd.h"

namespace {

constexpr int kFallbackSize = 160;
constexpr uint32_t kFallbackColour = 0x84D7AD;
constexpr int kNoMinimapLine = 274;
constexpr int kSideTextLine = 200;   // bytes of one side-text line with its terminator
// m_mapMarkerImages: the marks the minimap draws.
enum { kYellowMark = 2, kPinkMark = 3, kMateMark = 4, kNpcMark = 8, kJumpMark = 24, kRoseMark = 26, kOrgMark1 = 27,
       kOrgMark2 = 28 };

// The map whose pack has no .tcb minimap: its pack is not opened again every frame until the
// next map change.
int g_pictureMissingMap = -1;

int ViewX() { return g_mainWindow ? g_mainWindow->m_viewX : 0; }
int ViewY() { return g_mainWindow ? g_mainWindow->m_viewY : 0; }

bool PictureLoaded(const CPicture& p) { return p.m_data && p.m_width > 0 && p.m_height > 0 && p.m_sprite.IsValid(); }

// Reads a whole file (of the open packs or the folder) into a bitmap; false when it is missing
// or not a picture.
bool LoadBitmapFile(WBitmap& bitmap, const char* path) {
    WFile file;
    if (file.Load(path) != 0) return false;
    const bool ok = bitmap.Load(file.GetData(), size_t(file.GetSize()));
    file.Close();
    if (!ok) ReportDamagedFile(path, "not a picture");
    return ok;
}

// "tile.txt" gets one line for each bitmap minimap loaded (kv.ini [LOGIN] WalkMessage).
void LogMinimapLoad(const char* path) {
    if (!g_walkMessage) return;
    char open[8] = "\xb4\xf2\xbf\xaa";   // "open"
    if (FILE* f = std::fopen("tile.txt", "a+")) {
        std::fprintf(f, "%d %u%s%s\n", g_minimapLoadCount, timeGetTime(), DisplayText(open), path);
        std::fclose(f);
    }
}

}  // namespace

const char* SideTextLine(const char* text, char* out, size_t size) {
    if (!text || !out || size == 0) return nullptr;
    const char* end = std::strchr(text, '\n');
    const size_t length = end ? size_t(end - text) : std::strlen(text);
    size_t n = std::min(length, size - 1);
    if (n < length) {
        // A cut must not leave the first byte of a double-byte character at the end.
        size_t lead = 0;
        for (size_t i = 0; i < n;) {
            const bool wide = static_cast<unsigned char>(text[i]) >= 0x80;
            if (wide && i + 1 >= n) {
                lead = 1;
                break;
            }
            i += wide ? 2 : 1;
        }
        n -= lead;
    }
    std::memcpy(out, text, n);
    out[n] = 0;
    return end ? end + 1 : nullptr;
}

void CWinGame::ReleaseMinimap() {
    m_mapPicture.Free();
    m_workBitmap160.Destroy();
    g_pictureMissingMap = -1;
}

void CWinGame::LoadMinimap() {
    if (PictureLoaded(m_mapPicture) || !g_hero) return;
    const int map = g_hero->m_mapId;
    if (map == g_pictureMissingMap && m_workBitmap160.IsValid()) return;
    char pack[32], path[64];
    std::snprintf(pack, sizeof pack, "map/%04d.dat", map);
    const bool wasOpen = WFile::IsDataFileOpen(pack);
    WFile::OpenDataFile(pack);
    std::snprintf(path, sizeof path, "map/%04d/%04d.tcb", map, map);
    m_mapPicture.LoadTcb(path);
    if (!PictureLoaded(m_mapPicture)) g_pictureMissingMap = map;
    if (!PictureLoaded(m_mapPicture) && !m_workBitmap160.IsValid()) {
        bool loaded = false;
        for (const char* kind : {"bmp", "jpg"}) {
            std::snprintf(path, sizeof path, "map/%04d/%04d.%s", map, map, kind);
            if (!LoadBitmapFile(m_workBitmap160, path)) continue;
            LogMinimapLoad(path);
            ++g_minimapLoadCount;
            loaded = true;
            break;
        }
        if (!loaded) {
            m_workBitmap160.Create(kFallbackSize, kFallbackSize);
            m_workBitmap160.Clear(RgbTo565(kFallbackColour));
            char line[512];
            FormatLanguageLine(line, sizeof line, kNoMinimapLine, "No minimap of map %d (%d)", map, map);
            ConvertTextInPlace(line);
            if (m_chatLists[0]) m_chatLists[0]->AddLine(line, 0);
        }
    }
    // The picture is held in memory: the pack is not needed any longer (unless it was open).
    if (!wasOpen) WFile::CloseDataFile(pack);
}

int CWinGame::MinimapWidth() const {
    if (m_minimapShown != 1) return kFallbackSize;
    const int w = PictureLoaded(m_mapPicture) ? m_mapPicture.m_width : m_workBitmap160.GetW();
    return std::max(w, kFallbackSize);
}

int CWinGame::MinimapViewLeft() const { return 807 - m_hudPictures[kHudMapCircle].m_width; }

void CWinGame::DrawMinimap(WCanvas& canvas) {
    if (m_minimapShown == 1) LoadMinimap();
    const int left = 770 - MinimapWidth();

    // The side text: one line per line feed, right-aligned against the minimap over a row of
    // translucent black tiles.
    int y = 20;
    char line[kSideTextLine];
    for (const char* at = m_textBlock39; at && (at - m_textBlock39) < int(sizeof m_textBlock39); y += 16) {
        const char* next = SideTextLine(at, line, sizeof line);
        if (!next && !line[0]) break;
        const int n = CountVisibleChars(line);
        if (CMainWindowText* t = MainWindowText())
            t->DrawText(ViewX() + left - 7 * n - 35, ViewY() + y, WString(line), 0xFFFFFF, 0, false);
        m_workBitmap16.SetUserData(100);
        for (int j = 0; j < (n + 1) / 2; ++j) canvas.SetPos(ViewX() + left - 16 * j - 51, ViewY() + y).Draw(m_workBitmap16, kDrawBlend);
        at = next;
    }
    CPicture& frame = m_hudPictures[kHudMapFrame];
    {
        CDrawGuard guard(&canvas);
        if (PictureLoaded(frame)) canvas.SetPos(ViewX() + 800 - frame.m_width, ViewY()).Draw(frame.m_sprite, kDrawOpaque);
    }
    if (m_minimapShown != 1) return;

    const int saved = canvas.GetChange();
    if (g_heroDotTick / 4 != g_heroDotFrameShown || m_redrawAll) {
        g_heroDotFrameShown = g_heroDotTick / 4;
        canvas.Change();
    } else {
        canvas.UnChange();
    }
    CPicture& circle = m_hudPictures[kHudMapCircle];
    if (PictureLoaded(circle)) {
        circle.m_sprite.SetUserData(255);
        canvas.SetPos(ViewX() + 793 - frame.m_width, ViewY() + 16).Draw(circle.m_sprite, kDrawOpaque);
    }
    if (m_blindMap && PictureLoaded(m_blindMask)) {
        m_blindMask.m_sprite.SetUserData(240);
        canvas.SetPos(ViewX() + 797 - m_blindMask.m_width, ViewY() + 23).Draw(m_blindMask.m_sprite, kDrawBlend);
    }
    if (m_blinded) return;

    const bool picture = PictureLoaded(m_mapPicture);
    const int W = picture ? m_mapPicture.m_width : m_workBitmap160.GetW();
    const int H = picture ? m_mapPicture.m_height : m_workBitmap160.GetH();
    const int gw = m_map.m_cellWidth > 0 ? m_map.m_cellWidth : 1, gh = m_map.m_cellHeight > 0 ? m_map.m_cellHeight : 1;
    const double sx = double(W - 100) / gw, sy = double(H - 100) / gh;
    struct Point { int x, y; };
    auto at = [&](int cx, int cy) { return Point{50 + int(cx * sx), 50 + int((H - 100) - cy * sy)}; };

    const CCharacter* hc = g_heroCharacter;
    const Point dot = hc ? at(hc->cur_x, hc->cur_y) : Point{50, H - 50};

    // The minimap image is a canvas of the work image's size that keeps what it gets first: the
    // marks go on from the top one down, and the map last. Only the part under the round view
    // is ever shown, so they are drawn straight into the view, moved by its corner; where the
    // view reaches past the work image, the view is marked covered first and stays black, as
    // the part of an image that is not there.
    const int imageW = m_workBitmap500.GetW(), imageH = m_workBitmap500.GetH();
    const int viewW = m_roundMask.GetW(), viewH = m_roundMask.GetH();
    const Point corner{dot.x - viewW / 2, dot.y - viewH / 2};
    WBitmap& view = m_roundMask;
    view.Clear(0);
    view.SetPos(0, 0).SetOvlRect(viewW, -corner.y);
    view.SetPos(0, imageH - corner.y).SetOvlRect(viewW, viewH - (imageH - corner.y));
    view.SetPos(0, 0).SetOvlRect(-corner.x, viewH);
    view.SetPos(imageW - corner.x, 0).SetOvlRect(viewW - (imageW - corner.x), viewH);
    auto mark = [&](WObject& sprite, Point p) { view.SetPos(p.x - corner.x, p.y - corner.y).Draw(sprite, kDrawOpaque); };
    auto markPicture = [&](int index, Point p) {
        CPicture& pic = m_mapMarkerImages[index];
        if (PictureLoaded(pic)) {
            pic.m_sprite.SetUserData(255);
            mark(pic.m_sprite, p);
        }
    };
    CHero* hero = g_hero;

    // The route: from the dot to the waypoint walked to, then on from waypoint to waypoint.
    if (CWorldMapWnd* world = m_worldMapWnd) {
        const int r = int(strnlen(world->m_coarseRoute, sizeof world->m_coarseRoute));
        const int s = world->m_coarseStep;
        if (r > 0 && s >= 1 && s <= r && r <= CWorldMapWnd::kWaypoints) {
            WLine segment;
            segment.Color(RgbTo565(0xFF0000));
            auto line = [&](Point a, Point b) {
                segment.Size(b.x - a.x, b.y - a.y);
                view.SetPos(a.x - corner.x, a.y - corner.y).Draw(segment, kDrawOpaque);
            };
            auto waypoint = [&](int k) { return at(world->m_waypointX[k], world->m_waypointY[k]); };
            line(dot, waypoint(s - 1));
            for (int k = s - 1; k <= r - 2; ++k) line(waypoint(k), waypoint(k + 1));
        }
    }
    // The hero's dot.
    if (m_heroPosAnim.m_frames && m_heroPosAnim.m_frameCount > 0) {
        if (++g_heroDotTick >= 4 * m_heroPosAnim.m_frameCount) g_heroDotTick = 0;
        CPooledSprite& frameSprite = m_heroPosAnim.m_frames[g_heroDotTick / 4];
        frameSprite.SetUserData(255);
        mark(frameSprite, dot);
    }
    if (hero) {
        const int count = std::clamp(hero->m_mapMarkerCount, 0, int(CHero::kMapMarkers));
        for (int i = count - 1; i >= 0; --i) {
            const HeroMapMarker& m = hero->m_mapMarkers[i];
            if (m.mapId == hero->m_mapId && m.secondsLeft > 0) markPicture(kRoseMark, at(m.cellX, m.cellY));
        }
        if (m_teamRoster) {
            const CTeamRoster& roster = *m_teamRoster;
            const int teamMap = hero->m_teamMapId != 0 ? hero->m_teamMapId : hero->m_mapId;
            for (int i = CTeamRoster::kMembers - 1; i >= 0; --i)
                if (roster.m_memberId[i] != 0 && roster.m_mapId[i] == teamMap && roster.m_posX[i] + roster.m_posY[i] > 0)
                    markPicture(kMateMark, at(roster.m_posX[i], roster.m_posY[i]));
        }
        for (int i = CHero::kTeamPositions - 1; i >= 0; --i) {
            const HeroPositionMark& p = hero->m_teamPositions[i];
            if (p.id != 0) markPicture(kYellowMark, at(p.x, p.y));
        }
        for (HeroPetRecord& pet : hero->m_pets) {
            if (pet.id() == 0) continue;
            if (pet.values[HeroPetRecord::kState] == 2) pet.values[HeroPetRecord::kMapId] = hero->m_mapId;
        }
        for (int i = CHero::kPets - 1; i >= 0; --i) {
            const HeroPetRecord& pet = hero->m_pets[i];
            if (pet.id() != 0 && pet.values[HeroPetRecord::kMapId] == hero->m_mapId)
                markPicture(kPinkMark, at(pet.values[HeroPetRecord::kCellX], pet.values[HeroPetRecord::kCellY]));
        }
        if (hero->m_mapId >= 900) {
            for (int i = CHero::kPositionMarks - 1; i >= 0; --i)
                if (hero->m_positionMarksB[i].id != 0) markPicture(kOrgMark2, at(hero->m_positionMarksB[i].x, hero->m_positionMarksB[i].y));
            for (int i = CHero::kPositionMarks - 1; i >= 0; --i)
                if (hero->m_positionMarksA[i].id != 0) markPicture(kOrgMark2, at(hero->m_positionMarksA[i].x, hero->m_positionMarksA[i].y));
            if (hero->m_markedPosition.id > 0) markPicture(kOrgMark1, at(hero->m_markedPosition.x, hero->m_markedPosition.y));
        }
        if (!hero->m_hideMinimapPoints) {
            const int positions = std::clamp(m_map.m_positionCount, 0, int(CMapGrid::kMaxPositions));
            for (int i = positions - 1; i >= 0; --i) {
                const MapPosition& p = m_map.m_positions[i];
                if (p.id == 0 && !m_blindMap)
                    markPicture(kJumpMark, at(p.x, p.y));
                else if (p.id >= 1 && p.id <= 16)
                    markPicture(kNpcMark, at(p.x, p.y));
            }
        }
    }
    if (picture) {
        view.SetPos(-corner.x, -corner.y).Draw(m_mapPicture.m_sprite, kDrawOpaque);
    } else if (m_workBitmap160.IsValid()) {
        m_workBitmap160.SetUserData(255);
        view.SetPos(-corner.x, -corner.y).Draw(m_workBitmap160, kDrawOpaque);
    }

    // The round view centred on the dot; the mask's own alpha cuts it round.
    if (m_roundMask.IsValid()) {
        m_roundMask.SetUserData(m_minimapMode == 1 ? 150 : 255);
        canvas.SetPos(ViewX() + MinimapViewLeft(), ViewY() + 14).Draw(m_roundMask, kDrawBlend);
    }
    canvas.SetChange(saved);
}
