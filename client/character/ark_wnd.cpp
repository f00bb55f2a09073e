/*
 * Runs the treasure box from locked box to prize. OnServerData turns the server's records into
 * state (which box, the prizes, the roll, the winner), while mouse clicks and hovers send
 * "openbox" text commands back. Draw advances the animations as well as painting them: DrawBox
 * steps the opening, sparks and lights, then sets m_rouletteDue, and StepStage later switches
 * m_stage to the roulette. DrawRoulette moves the highlight by the clock, and when it stops it
 * releases the item records held meanwhile. The box must be opened before prizes are filled in,
 * because opening empties the cells.
 */
#include "client/character/ark_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/actor/item_bag.h"
#include "client/game/win_game.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/shell/language_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/hover_box.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/text_ring.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

namespace {

// HitTest and OnLButtonDown share this offset, so the area that takes the mouse and the area that
// takes the key stay the same. The box pictures themselves are drawn at m_x, m_y without it.
constexpr int kBoxOffsetX = 64, kBoxOffsetY = 89;
constexpr int kWrongKeyLine = 29, kPlayTooltipLine = 28, kLockWordLine = 30;
constexpr int kSparkBaseX = 120, kSparkBaseY = 120;
constexpr int kRollStartInterval = 280;
constexpr const char* kBoxFolders[CArkWnd::kBoxKinds] = {"menu/ark/rosewood/", "menu/ark/bronze/",
                                                         "menu/ark/purplegold/"};

// The static hooks and the play button's callback have no object, so they find the window here.
// The result is null without a game or a window, and each caller tests it.
CArkWnd* Window() { return g_winGame ? g_winGame->m_arkWnd : nullptr; }

// Gives 0 for n of 0 or less, which also avoids a modulo by zero.
int Random(int n) { return n > 0 ? RandNext() % n : 0; }

}  // namespace

CArkWnd::CArkWnd(int x, int y, int width, int height) {
    {
        // The inner block bounds the life of packs: every picture, animation and button image is
        // loaded before it ends.
        CWindowPacks packs("menu/ark.dat");
        char path[64];
        for (int k = 0; k < kBoxKinds; ++k)
            for (int f = 0; f < kBoxFrames; ++f) {
                // File numbers start at 1 and array indices at 0, so m_boxes[1][0] comes from
                // menu/ark/bronze/1.tcb.
                std::snprintf(path, sizeof path, "%s%d.tcb", kBoxFolders[k], f + 1);
                m_boxes[k][f].LoadTcb(path);
            }
        m_playBack.LoadTcb("menu/ark/PlayBack.tcb");
        for (int k = 0; k < kLights; ++k) {
            std::snprintf(path, sizeof path, "menu/ark/light/%d.tcb", k + 1);
            m_lights[k].LoadTcb(path);
        }
        m_redFire.LoadTca("menu/ark/redfire.tca");
        m_blueFire.LoadTca("menu/ark/bluefire.tca");
        m_highlight.LoadTca("menu/ark/sel.tca");
        char tooltip[128];
        std::snprintf(tooltip, sizeof tooltip, "%c%s", 27, LanguageLine(kPlayTooltipLine));
        ConvertTextInPlace(tooltip);
        m_playButton = AddButton(0, 0, "menu/ark/btnPlay.tca", nullptr, OnPlayClick, tooltip);
    }
    // Four zeros mean "no place given" and select 290, 195. One non-zero argument is enough for x
    // and y to be taken as they are. Width and height count only in this test; the size is fixed.
    const bool placed = x != 0 || y != 0 || width != 0 || height != 0;
    SetX(placed ? x : 290);
    SetY(placed ? y : 195);
    m_width = kWidth;
    m_height = kHeight;
    m_stage = 0;
    m_waiting = 1;
    ReseedSparks();
}

// Goes back to a closed box of the third kind, whatever the argument. The cells and the roll flags
// are left as they are.
int CArkWnd::Reset(int) {
    m_stage = 2;
    m_waiting = 1;
    m_rouletteDue = 0;
    m_boxFrame = 1;
    m_lightIndex = 0;
    m_fadeStep = 0;
    ReseedSparks();
    return 1;
}

// Closing changes nothing here; the clearing is done on the next opening. m_stage is not touched,
// so the caller has to choose the box kind itself, as OnServerData does just before Show.
void CArkWnd::OnShow(bool open) {
    if (!open) return;
    m_rolling = m_stopping = 0;
    m_waiting = 1;
    m_rouletteDue = 0;
    m_boxFrame = 1;
    m_lightIndex = 0;
    m_fadeStep = 0;
    ReseedSparks();
    // Prizes from an earlier box go here, so new prize records have to come after the opening.
    for (Cell& c : m_cells) c = Cell{};
    m_width = kWidth;
    m_height = kHeight;
    SetX(270);
    // With a height of 210 this gives (600 - 210) / 2 - 100 = 95.
    SetY((600 - kHeight) / 2 - 100);
    m_held.Clear();
    m_playButton->m_x = 0;
    m_playButton->m_y = 0;
}

void CArkWnd::StepStage() {
    if (!m_rouletteDue) return;
    // Cleared first so that the change of size and place happens once per opening, not in each
    // frame.
    m_rouletteDue = 0;
    m_stage = kRoulette;
    // Without a loaded background the window keeps the box's size. Centring comes after this,
    // since it depends on the final size.
    if (m_playBack.m_data) {
        m_width = m_playBack.m_width;
        m_height = m_playBack.m_height;
    }
    CentreInGameArea();
    m_playButton->m_x = 58;
    m_playButton->m_y = 59;
    m_dirty = 1;
}

bool CArkWnd::HitTest(int x, int y) {
    if (m_stage == kRoulette) return CWidget::HitTest(x, y);
    const int left = m_x + kBoxOffsetX, top = m_y + kBoxOffsetY;
    return x >= left && x <= left + m_width && y >= top && y <= top + m_height;
}

// ---- server data ----------------------------------------------------------------------------

void CArkWnd::OnServerData(const CRecordReader& p) {
    switch (p.U8(0)) {
        case 0: Show(false); break;
        case 1: {
            const int kind = p.U8(1);
            if (kind < 1 || kind > kBoxKinds) break;  // no such box
            // Kinds count from 1 on the wire and stages from 0: kind 2 becomes stage 1, the bronze
            // box. The stage also indexes m_boxes and kKeyTemplates, hence the range check before
            // it.
            m_stage = kind - 1;
            m_rouletteDue = 0;
            m_boxItemId = p.I32(2);
            Show(true);
            m_stopped = 0;
            m_playButton->SetEnabled(true);
            break;
        }
        case 2: {
            const uint8_t key = p.U8(1);
            // Key 0 marks a free cell, so a prize with that key could not be told from an empty
            // one and is dropped.
            if (key == 0) break;
            // A free cell from a random start; with all eight taken the start cell is replaced.
            const int start = Random(kCells);
            int at = start;
            // The search wraps round: with start 6 and cells 6 and 7 taken, k = 2 gives (6 + 2) %
            // 8 = 0, and cell 0 is used if free.
            for (int k = 0; k < kCells; ++k)
                if (m_cells[(start + k) % kCells].key == 0) {
                    at = (start + k) % kCells;
                    break;
                }
            Cell& c = m_cells[at];
            c = Cell{};
            c.key = key;
            c.itemId = p.I32(2);
            c.templateId = p.I16(6);
            c.value10 = p.I16(10);
            p.CopyBytes(12, c.bytes12, sizeof c.bytes12);
            for (int k = 0; k < 4; ++k) c.values16[k] = p.I32(16 + 4 * size_t(k));
            c.value32 = p.I16(32);
            c.byte34 = p.U8(34);
            c.icon = GetItemBagImage(uint16_t(c.templateId));
            break;
        }
        case 3: {
            const int32_t id = p.I32(1);
            // Only the first cell with this item id gets the text. It overwrites the "X" marker
            // that a hover request left there, which makes HasDescription true.
            for (Cell& c : m_cells)
                if (c.key != 0 && c.itemId == id) {
                    p.CopyText(5, c.description, sizeof c.description);
                    ConvertTextInPlace(c.description);
                    break;
                }
            break;
        }
        case 4:
            m_rolling = 1;
            m_currentCell = Random(kCells);
            m_stepInterval = kRollStartInterval;
            // Both clocks start together: m_lastStep times the single steps, so the first move
            // comes 280 ms from now, and m_rollStart times the change from speeding up to slowing
            // down.
            m_rollStart = m_lastStep = timeGetTime();
            break;
        case 5: {
            const uint8_t key = p.U8(1);
            // The result is stored as cell index + 1. If no cell holds the key it stays 9, outside
            // 1 to 8, and DrawRoulette then stops at the current cell.
            m_resultCell = kNoResult;
            for (int k = 0; k < kCells; ++k)
                if (m_cells[k].key != 0 && m_cells[k].key == key) {
                    m_resultCell = k + 1;
                    break;
                }
            // From here HoldsItemUpdates is true and item records wait, until the highlight stops
            // and ReplayItemRecords clears the flag.
            m_resultPending = 1;
            m_stopping = 1;
            m_lastStep = timeGetTime();
            break;
        }
        default: break;
    }
    m_dirty = 1;
}

void CArkWnd::HoldItemRecord(const CRecordReader& record) {
    m_held.Hold(record);
}

// DrawRoulette calls this after setting m_stopped, so HoldsItemUpdates is already false while the
// records go out. Clearing the pending flag also lets a right click close the window again.
void CArkWnd::ReplayItemRecords() {
    m_held.Release();
    m_resultPending = 0;
}

// ---- descriptions and the item-use hook -----------------------------------------------------

bool CArkWnd::HasDescription(int index) const {
    if (index < 1 || index > kCells) return false;
    const char* d = m_cells[index - 1].description;
    // A leading X marks a request still waiting for its answer, so it does not count as a
    // description.
    return d[0] != 0 && d[0] != 'X';
}

// Never returns null, but it does hand out the "X" marker, so callers ask HasDescription first.
const char* CArkWnd::GetDescription(int index) const {
    return index >= 1 && index <= kCells ? m_cells[index - 1].description : "";
}

bool CArkWnd::IsLockedItem(const char* name) {
    if (!name) return false;
    char word[128];
    std::snprintf(word, sizeof word, "%s", LanguageLine(kLockWordLine));
    ConvertTextInPlace(word);
    // Both lengths are checked so that the comparison stays inside the two strings: four bytes of
    // the word and bytes 4 to 7 of the name. With the word "LOCK", "abcdLOCK" matches and
    // "LOCKabcd" does not.
    if (std::strlen(word) < 4 || strnlen(name, 8) < 8) return false;
    return std::memcmp(name + 4, word, 4) == 0;
}

bool CArkWnd::BlocksItemUse(const char* name) {
    CArkWnd* w = Window();
    // Locked items are blocked only after TryKey has taken a key; while the box still waits for
    // one they stay usable.
    return w && w->IsOpen() && !w->m_waiting && IsLockedItem(name);
}

bool CArkWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    CArkWnd* w = Window();
    if (!w || box.m_owner != w) return false;
    // Off the cells the row passes, so the box's own text (the play button's tooltip) shows.
    if (box.m_index < 1 || box.m_index > kCells) return false;
    // A cell without a known description draws nothing, yet the row still counts as handled, so
    // the hover box does not fall back to its own text.
    if (w->HasDescription(box.m_index)) box.DrawCentredBox(target, w->GetDescription(box.m_index));
    return true;
}

// ---- input ----------------------------------------------------------------------------------

int CArkWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int dx = LocalX(lParam), dy = LocalY(lParam);
    if (m_stage < kRoulette) {
        const int bx = dx - kBoxOffsetX, by = dy - kBoxOffsetY;
        // Once a key is taken m_waiting is 0, so further clicks during the opening are swallowed
        // without sending a second command.
        if (m_waiting && bx >= 0 && bx <= kWidth && by >= 0 && by <= kHeight) TryKey();
        return 1;
    }
    if (m_playButton->Contains(dx, dy))
        PressButton(m_playButton, wParam, lParam);
    else
        BeginDrag();
    return 1;
}

// The carried bag item as the box's key: only the key of this kind of box opens it.
void CArkWnd::TryKey() {
    CMouseCursor* cursor = g_winGame ? g_winGame->m_cursor : nullptr;
    CarriedItem carried;
    if (!cursor || cursor->m_mode != kCarryItemMode || !PeekCarriedItem(&carried)) return;
    // Carrying ends before the key is checked, so a wrong key also leaves the cursor empty-handed.
    cursor->m_mode = 0;
    // The stage is range-checked before it indexes the key table. A bronze box, stage 1, takes
    // only template 6703.
    if (m_stage < 0 || m_stage >= kBoxKinds || carried.templateId != kKeyTemplates[m_stage]) {
        if (g_dialogServices.showNotice) g_dialogServices.showNotice(LanguageLine(kWrongKeyLine));
        return;
    }
    m_waiting = 0;
    // A zero time makes the first opening step due at the next draw instead of 500 ms later.
    m_lastStep = 0;
    char line[64];
    // Ids go out in hexadecimal: a key with item id 255 for box 16 sends "openbox ff# 10#".
    std::snprintf(line, sizeof line, "openbox %x# %x#\r\n", unsigned(carried.itemId), unsigned(m_boxItemId));
    DialogSendCommand(line);
}

void CArkWnd::OnPlayClick() {
    CArkWnd* w = Window();
    if (!w || w->m_rolling || !w->m_cells[0].icon) return;
    DialogSendCommand("openbox\r\n");
}

int CArkWnd::OnRButtonDown(WPARAM, LPARAM) {
    // Closing is refused from the moment cell 0 has its picture until the highlight has stopped
    // and the held records are out. A box still waiting for its key can be closed at any time.
    const bool busy = m_cells[0].icon && (!m_stopping || m_resultPending);
    if (m_waiting || !busy) Show(false);
    return 1;
}

int CArkWnd::CellAt(int dx, int dy) const {
    // The cells form a ring numbered clockwise from the top left, so adding 1 modulo 8 moves to
    // the neighbour. Edges are inclusive: cell 1 covers x 62 to 94 and y 21 to 53, so the point
    // 70, 30 gives 1.
    for (int k = 0; k < kCells; ++k)
        if (dx >= kCellX[k] && dx <= kCellX[k] + kCellSize && dy >= kCellY[k] && dy <= kCellY[k] + kCellSize) return k;
    return -1;
}

int CArkWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CancelCursorModeUnlessKept();
    if (m_stage != kRoulette) return 1;
    const int dx = LocalX(lParam), dy = LocalY(lParam);
    const int cell = CellAt(dx, dy);
    if (cell >= 0) {
        if (!m_cells[0].icon) return 1;
        if (CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr) {
            box->m_owner = this;
            // The hover box counts cells from 1, matching the range that DrawHoverRow and
            // HasDescription accept.
            box->m_index = cell + 1;
            const int below = m_y + kCellY[cell] + 30;
            box->SetAnchor(below, below, m_x + kCellX[cell] + 30, 1);
        }
        Cell& c = m_cells[cell];
        if (c.key != 0) {
            char command[40];
            std::snprintf(command, sizeof command, "openbox ? %x#\r\n", unsigned(c.itemId));
            // Passes the cell's own buffer, which doubles as the request marker. The answer
            // arrives as sub-type 3 in OnServerData.
            RequestDescription(c.description, sizeof c.description, command);
        }
        return 1;
    }
    if (m_playButton->Contains(dx, dy)) HoverButton(m_playButton, m_x, m_y, wParam, lParam);
    return 1;
}

// ---- drawing --------------------------------------------------------------------------------

void CArkWnd::DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y, int alpha) {
    if (!picture.m_data || alpha <= 0) return;
    picture.m_sprite.SetUserData(alpha > 255 ? 255 : alpha);
    canvas.SetPos(x, y).Draw(picture.m_sprite, alpha >= 255 ? kDrawOpaque : kDrawBlend);
}

void CArkWnd::DrawFrame(WCanvas& canvas, CAnimation& frames, int frame, int x, int y, int alpha) {
    if (!frames.m_frames || frames.m_frameCount <= 0) return;
    // A frame number outside the animation falls back to frame 0, so a file with fewer frames than
    // expected still draws.
    WObject& f = frames.m_frames[frame >= 0 && frame < frames.m_frameCount ? frame : 0];
    f.SetUserData(alpha);
    canvas.SetPos(x, y).Draw(f, alpha >= 255 ? kDrawOpaque : kDrawBlend);
}

void CArkWnd::ReseedSpark(Spark& s) {
    s.x = Random(124);
    s.y = Random(54);
    s.kind = Random(2);
    s.speed = Random(2) ? -2 : -1;
    s.direction = Random(3) - 1;
    s.range = 3;
    s.sway = 0;
    // Life is 32 to 63 and must be set before the age, which is drawn from 0 to life - 1. The
    // random ages keep the sparks from all ending together.
    s.life = 32 + Random(32);
    s.age = Random(s.life);
}

void CArkWnd::ReseedSparks() {
    for (Spark& s : m_sparks) ReseedSpark(s);
    m_sparkFrame = 0;
}

void CArkWnd::StepSparks() {
    m_sparkFrame = (m_sparkFrame + 1) % 10000;
    for (Spark& s : m_sparks) {
        s.age += 2;
        // Sideways drift swings and dies out. With direction 1, sway climbs 1, 2, 3 and meets the
        // range 3; the direction flips, the range becomes 2 and sway 2. It then falls to -2, the
        // range drops to 1, and range, direction and sway all end at 0.
        if (m_sparkFrame % 5 == 0 && s.direction != 0) {
            s.sway += s.direction;
            if (s.sway >= s.range || s.sway <= -s.range) {
                s.direction = -s.direction;
                s.range -= 1;
                if (s.range <= 1) {
                    s.range = 0;
                    s.direction = 0;
                }
                // Jump to the new range on the side the spark now moves away from.
                s.sway = s.direction > 0 ? -s.range : s.range;
            }
        }
        s.x += s.sway;
        if (m_sparkFrame % 3 == 0) s.x += s.sway;
        // Speed is -1 or -2, so a spark rises 2 or 4 pixels per step. Age grows by 2, so a life of
        // 32 lasts at most 16 steps.
        s.y += 2 * s.speed;
        if (s.age >= s.life) ReseedSpark(s);
    }
}

void CArkWnd::DrawBox(WCanvas& canvas) {
    const int kind = m_stage;
    if (m_waiting) {
        DrawPicture(canvas, m_boxes[kind][0], m_x, m_y, 255);
        return;
    }
    const uint32_t now = timeGetTime();
    // The picture index stops at 5, the last one; sparks and lights begin only then.
    if (now - m_lastStep > kFrameStepMs && m_boxFrame < kBoxFrames - 1) {
        ++m_boxFrame;
        m_lastStep = now;
    }
    if (m_boxFrame >= kBoxFrames - 1) {
        StepSparks();
        for (const Spark& s : m_sparks) {
            if (s.kind == 0)
                DrawFrame(canvas, m_redFire, 1, m_x + kSparkBaseX + s.x, m_y + kSparkBaseY + s.y, 255);
            else
                DrawFrame(canvas, m_blueFire, 2, m_x + kSparkBaseX + s.x, m_y + kSparkBaseY + s.y, 255);
        }
        if (m_lightIndex < 2) {
            // One crossfade takes 52 draws, with m_fadeStep going 0, 5, up to 255. The next value,
            // 260, moves on to the following light. This pace depends on the number of draws, not
            // on the clock.
            if (m_fadeStep <= 255) {
                DrawPicture(canvas, m_lights[m_lightIndex], m_x, m_y, 255 - m_fadeStep);
                DrawPicture(canvas, m_lights[m_lightIndex + 1], m_x, m_y, m_fadeStep);
                m_fadeStep += 5;
            }
            if (m_fadeStep > 255) {
                ++m_lightIndex;
                m_fadeStep = 0;
            }
        } else {
            DrawPicture(canvas, m_lights[2], m_x, m_y, 255);
            // The roulette takes over at the next step (StepStage), outside this draw.
            m_rouletteDue = 1;
            return;
        }
    }
    DrawPicture(canvas, m_boxes[kind][m_boxFrame], m_x, m_y, 255);
}

void CArkWnd::DrawRoulette(WCanvas& canvas) {
    const uint32_t now = timeGetTime();
    DrawButtons(canvas);
    const int frames = m_highlight.m_frameCount > 0 ? m_highlight.m_frameCount : 1;
    // Each highlight frame lasts three draws: with 4 frames the counter runs 0 to 11, and counter
    // / 3 gives frames 0 to 3.
    m_highlightCounter = (m_highlightCounter + 1) % (3 * frames);
    // The unsigned difference stays right when the millisecond clock wraps round to 0.
    auto elapsed = [&] { return now - m_lastStep >= uint32_t(m_stepInterval < 0 ? 0 : m_stepInterval); };
    if (m_rolling && !m_stopping) {
        if (elapsed()) {
            m_currentCell = (m_currentCell + 1) % kCells;
            m_lastStep = now;
            // For the first 4000 ms the interval shrinks by 20 per step, from 280 to 0 after 14
            // steps, and at 0 the highlight moves on every draw. After that each step adds 5 ms
            // until the result arrives.
            if (now - m_rollStart < kSpeedUpMs)
                m_stepInterval = m_stepInterval > 20 ? m_stepInterval - 20 : 0;
            else
                m_stepInterval += 5;
        }
        DrawFrame(canvas, m_highlight, 0, m_x + kCellX[m_currentCell] - 5, m_y + kCellY[m_currentCell] - 5, 255);
        m_playButton->m_state = 1 + Random(2);
    } else if (m_stopping) {
        // A prize the cells do not hold stops the highlight where it is.
        const int result = m_resultCell >= 1 && m_resultCell <= kCells ? m_resultCell - 1 : m_currentCell;
        if (!m_stopped && elapsed()) {
            // The highlight stops one cell early and is then set onto the result, so with result 5
            // it stops when the interval runs out at cell 4. If it already stands on the result it
            // stays there.
            if ((m_currentCell + 1) % kCells == result || result == m_currentCell) {
                m_stopped = 1;
            } else {
                m_currentCell = (m_currentCell + 1) % kCells;
                m_lastStep = now;
                m_stepInterval += 5;
            }
        }
        if (m_stopped) {
            m_rolling = 0;
            m_currentCell = result;
            DrawFrame(canvas, m_highlight, m_highlightCounter / 3, m_x + kCellX[result] - 5, m_y + kCellY[result] - 5,
                      255);
            m_playButton->SetEnabled(false);
            // This branch runs on every draw after the stop; the pending flag makes the held
            // records go out just once.
            if (m_resultPending) ReplayItemRecords();
        } else {
            DrawFrame(canvas, m_highlight, 0, m_x + kCellX[m_currentCell] - 5, m_y + kCellY[m_currentCell] - 5, 255);
        }
    }
    for (int k = 0; k < kCells; ++k) {
        CPicture* icon = m_cells[k].icon;
        if (!icon) continue;
        // After the stop the cells that did not win are drawn half transparent.
        const int alpha = m_stopped && k != m_currentCell ? 128 : 255;
        DrawPicture(canvas, *icon, m_x + kCellX[k] + 15, m_y + kCellY[k] + 15, alpha);
    }
    DrawBackground(canvas, m_playBack);
}

void CArkWnd::Draw(WCanvas& canvas) {
    if (!m_open) return;
    // This range check keeps the stage valid as the box index that DrawBox uses without a test of
    // its own.
    if (m_stage >= 0 && m_stage < kRoulette)
        DrawBox(canvas);
    else
        DrawRoulette(canvas);
}
