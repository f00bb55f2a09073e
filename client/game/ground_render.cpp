// The ground layer: the prepared ground canvases that the frame drawing shows behind the scene,
// rendered around a tile origin in four passes (flat objects, surface animations, ground tiles,
// then the standing objects' images made ready for the scene drawing).
//
// Two threads render here: the map worker in the background (mode 1, into the canvas that is
// not shown) and the main thread (mode 0, into the shown canvas, after asking a running
// background render to stop). One lock keeps them apart: a background render gives it up at
// its next cell once the request flag leaves 1, so the main thread never waits longer than
// that. The lock also guards the last render origin.
#include <cstdio>
#include <memory>
#include <mutex>

#include "client/game/win_game.h"
#include "client/items/item_image_cache.h"
#include "client/shell/language_text.h"
#include "client/ui/text_ring.h"
#include "platform/engine/shapes.h"

namespace {
constexpr int kObjectMargin = 60;   // rows and columns beyond the canvas for objects
constexpr int kObjectCacheFullLine = 275;

// Row r and column c of the canvas grid around origin (a, b): the tile and the column's x.
struct Cell {
    int tileX, tileY, sx;
};
Cell CellAt(int r, int c, int a, int b) {
    const int p = r % 2, h = r / 2;   // both round toward zero: p is -1 for negative odd rows
    return Cell{p + h + c + a, c - h + b, (p + 2 * c) * 32};
}
}  // namespace

bool CWinGame::GroundRenderOvertaken(int mode, WCanvas& target) const {
    if (mode != 1 || m_groundRequest.load(std::memory_order_acquire) == 1) return false;
    if (!target.m_redraw) target.UnChange();
    return true;
}

void CWinGame::ReportObjectCacheFull(int mode) {
    // The chat lists belong to the main thread: a background render leaves the line for the
    // next frame.
    if (mode == 1) {
        m_objectCacheFullLines.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    if (!m_chatLists[0]) return;
    char line[256];
    std::snprintf(line, sizeof line, "%s", LanguageLine(kObjectCacheFullLine));
    m_chatLists[0]->AddLine(DisplayText(line), 0);
}

void CWinGame::RenderGround(int a, int b, int mode) {
    std::lock_guard<std::mutex> lock(m_groundRenderLock);
    CPooledCanvas* shown = m_groundCanvas.load(std::memory_order_acquire);
    if (!shown) return;
    WLozenge black(RgbTo565(0), 16);
    const int columns = m_groundCanvasWidth / 48 + 1;
    const int rows = m_groundCanvasHeight / 16 + 1;

    CPooledCanvas* target = shown;
    if (mode != 1) {
        target->Reset(0);
    } else {
        target = shown == m_groundCanvases[0] ? m_groundCanvases[1] : m_groundCanvases[0];
        if (!target) return;
        target->Reset(0);
        // What stays in view is copied, shifted by the change of origin; the passes below then
        // only fill what the copy left uncovered.
        const int pa = m_lastRenderOrigin[0], pb = m_lastRenderOrigin[1];
        target->SetPos(((pa - a) + (pb - b)) * 32, ((pa - a) - (pb - b)) * 16);
        target->Draw(*shown, 0);
    }
    m_lastRenderOrigin[0] = a;
    m_lastRenderOrigin[1] = b;

    const int width = m_map.m_width, height = m_map.m_height;
    const auto inside = [&](const Cell& cell) {
        return cell.tileX >= 0 && cell.tileX < width && cell.tileY >= 0 && cell.tileY < height;
    };
    const int gx = m_map.m_screenOffsetX, gy = m_map.m_screenOffsetY;
    const int stamp = m_groundStamp.load(std::memory_order_relaxed);

    // Pass 1: flat objects, front-most (lowest on the screen) first.
    for (int r = rows + kObjectMargin; r >= -kObjectMargin; --r) {
        for (int c = columns + kObjectMargin; c >= -kObjectMargin; --c) {
            if (GroundRenderOvertaken(mode, *target)) return;
            const Cell cell = CellAt(r, c, a, b);
            if (!inside(cell)) continue;
            const int32_t word = m_map.GetObject(cell.tileX, cell.tileY);
            const int group = CMapGrid::ObjectGroup(word), index = CMapGrid::ObjectImage(word);
            if (group == 0 || index == 0 || m_objectImages.IsFlat(group, index) == 0) continue;
            const int result = m_objectImages.Prepare(group, index, stamp, gx + cell.sx + 47, gy + 16 * (r + 2) + 15, 0);
            if (result == -1) ReportObjectCacheFull(mode);
            if (result == 0) continue;
            const CAnimation* picture = m_objectImages.Loaded(group, index);
            if (!picture || !picture->m_frames || picture->m_frameCount <= 0) continue;
            target->SetPos(cell.sx - 1, 16 * (r + 1));
            if (picture->m_frameCount > 1)
                target->SetChange(2);
            else if (!target->m_redraw)
                target->UnChange();
            int frame = m_objectImages.Tick(group, index) / 3;
            if (frame < 0 || frame >= picture->m_frameCount) frame = 0;
            CPooledSprite& sprite = picture->m_frames[frame];
            sprite.SetUserData(255);
            target->DrawEx(sprite, 0);
        }
    }
    target->Change();

    // Pass 2: surface animations.
    for (int r = rows + kObjectMargin; r >= -kObjectMargin; --r) {
        for (int c = columns + kObjectMargin; c >= -kObjectMargin; --c) {
            if (GroundRenderOvertaken(mode, *target)) return;
            const Cell cell = CellAt(r, c, a, b);
            if (!inside(cell)) continue;
            const int32_t word = m_map.GetTile(cell.tileX, cell.tileY);
            if (!m_groundTiles.HasAnim(word)) continue;
            target->SetPos(cell.sx - 1, 16 * r + 15);
            if (WObject* frame = m_groundTiles.GetAnimFrame(word)) target->Draw(*frame, 0);
        }
    }
    // A background render (on the map worker) goes by the screen's state at its request.
    const int32_t dirty = mode == 1 ? m_groundDirty.load(std::memory_order_acquire) : m_dirty;
    if (dirty == 1)
        target->Change();
    else if (!target->m_redraw)
        target->UnChange();

    // Pass 3: the ground tiles; outside the map a black lozenge.
    for (int r = -3; r <= rows + 2; ++r) {
        for (int c = -3; c <= columns + 2; ++c) {
            if (GroundRenderOvertaken(mode, *target)) return;
            const Cell cell = CellAt(r, c, a, b);
            target->SetPos(cell.sx - 32, 16 * r);
            if (!inside(cell)) {
                target->Draw(black, 0);
                continue;
            }
            const int32_t word = m_map.GetTile(cell.tileX, cell.tileY);
            const int surfaceA = word & 31, surfaceB = (word >> 5) & 31;
            if (m_groundTiles.HasAnim(word) || surfaceB < surfaceA) continue;
            WLozenge tile = m_groundTiles.GetTile(word);
            target->Draw(tile, 0);
        }
    }

    // Pass 4: the standing objects around the view are made ready for the scene drawing. Every
    // caller renders around the view tile less ten columns, so the view tile is (a + 10, b).
    const int vx = a + 10, vy = b;
    for (int r = rows + kObjectMargin; r >= -kObjectMargin; --r) {
        for (int c = columns + kObjectMargin; c >= -kObjectMargin; --c) {
            if (GroundRenderOvertaken(mode, *target)) return;
            const Cell cell = CellAt(r, c, vx, vy);
            if (!inside(cell)) continue;
            const int32_t word = m_map.GetObject(cell.tileX, cell.tileY);
            const int group = CMapGrid::ObjectGroup(word), index = CMapGrid::ObjectImage(word);
            if (group == 0 || index == 0 || m_objectImages.IsFlat(group, index) == 1) continue;
            const int result = m_objectImages.Prepare(group, index, stamp, 0, 0, 2);
            if (result == -1) ReportObjectCacheFull(mode);
            // An image that cannot be loaded leaves the map, so it is not tried again.
            if (result == -2) m_map.SetObject(cell.tileX, cell.tileY, word & ~0xFFFF);
        }
    }
    // The finished ground is one opaque picture: what nothing covered is black. It is drawn whole
    // until the next render, which needs no coverage of the last one.
    target->Clear(0);
    target->ReleaseCover();
}

void CWinGame::RenderGroundNow(int viewX, int viewY) {
    m_groundRequest.store(2, std::memory_order_release);
    RenderGround(viewX - 10, viewY, 0);
    m_groundRenderTile[0].store(viewX - 10, std::memory_order_release);
    m_groundRenderTile[1].store(viewY, std::memory_order_release);
    m_groundRequest.store(0, std::memory_order_release);
}

bool CWinGame::PublishGroundRender(int a, int b) {
    // Under the render lock: a main-thread render either finished before (and the flag is no
    // longer 1) or starts after the flip, into the canvas shown from then on.
    std::lock_guard<std::mutex> lock(m_groundRenderLock);
    if (m_groundRequest.load(std::memory_order_acquire) != 1) return false;
    CPooledCanvas* shown = m_groundCanvas.load(std::memory_order_acquire);
    const int flip = shown == m_groundCanvases[0] ? 1 : 0;
    m_groundRenderTile[0].store(a, std::memory_order_release);
    m_groundRenderTile[1].store(b, std::memory_order_release);
    m_groundFlip.store(flip, std::memory_order_release);
    m_groundCanvas.store(m_groundCanvases[flip], std::memory_order_release);
    // Written last: the main thread reads the flag first. A synchronous render asked for
    // meanwhile keeps its 2 and clears the flag itself.
    int expected = 1;
    m_groundRequest.compare_exchange_strong(expected, 0, std::memory_order_acq_rel);
    return true;
}

void CWinGame::SetBlindMap(int map) { m_blindMap = map >= 17 && map <= 25 ? 1 : 0; }

CPicture* CWinGame::GetItemIcon(int32_t templateId) { return GetItemBagImage(templateId); }
