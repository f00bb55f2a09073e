// Movement: the ring of steps, turns, rushes and actions of a scene character, and the frame
// update that plays it cell by cell on the 48 x 32-pixel walking grid.
#include <algorithm>
#include <cstring>

#include "client/actor/perform_cache.h"
#include "client/actor/animation_set.h"
#include "client/actor/effects.h"
#include "client/actor/character.h"
#include "client/actor/character_draw.h"
#include "client/actor/char_order_table.h"
#include "client/actor/hero.h"
#include "client/actor/tcp_cache.h"
#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/map/map_grid.h"
#include "client/map/view_update.h"
#include "client/net/record_reader.h"
#include "client/net/send_command.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "client/ui/dir_animation.h"
#include "client/ui/notice_popup.h"
#include "client/actor/item_bag.h"
#include "platform/win32/clock.h"

namespace {

// Two limits hang on this value: figures with cType at or below it do not wander (UpdateDeferred),
// and a figure with exactly this cType takes fixed frame durations while it is not walking.
constexpr int kNpcType = 128;
constexpr int kFadeType = 64;
constexpr int kCellWidth = 48, kCellHeight = 32;
// The 800 x 600 view lies centred on the 992 x 728 canvas at this position: (992 - 800) / 2 = 96
// and (728 - 600) / 2 = 64. That leaves a margin of two cells on each side, 2 x 48 and 2 x 32
// pixels.
constexpr int kViewHomeX = 96, kViewHomeY = 64;
// Frame durations and counters are held below this, so that frames × duration stays in range.
constexpr int kMaxFrameCount = 10000;
// Caps a single counter advance, and one effect counter, at 2^28, so that the 64-bit results still
// fit when cast back to 32 bits.
constexpr int64_t kMaxCount = 1 << 28;

// Cell change of direction 0-7 (digit = direction + 1); y grows upward on the screen.
constexpr int kDirX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kDirY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// Any byte outside '1' to '8', the terminating zero included, gives -1, and callers take that as
// the end of the path.
int DirOfDigit(char digit) { return digit >= '1' && digit <= '8' ? digit - '1' : -1; }
int Next(int index) { return index + 1 == CCharacter::kSteps ? 0 : index + 1; }
// Entry codes are one unsigned byte: 0-7 steps, 10-19 turns, 20-39 rushes, 40 and above actions.
int CodeOf(const StepEntry& e) { return static_cast<uint8_t>(e.entryCode); }

// The step counter shared by every one-frame figure.
int g_oneFrameCounter = 1;

CMapGrid* Grid() { return g_winGame ? &g_winGame->m_map : nullptr; }
int AnimSpeed() { return g_mainWindow ? g_mainWindow->m_animSpeed : 1; }
// What a counter advances by in one update: 0.3 units a millisecond of the average frame time, or
// 10 when it is unknown.
int CounterStep(int speed, int frameTime) {
    // The product is formed in 64 bits and capped before the cast. At speed 1 and 33 ms the
    // counter advances 33 * 300 / 1000 = 9 units, the fraction being cut off.
    return frameTime > 0 ? static_cast<int>(std::min<int64_t>(int64_t(speed) * frameTime * 300 / 1000, kMaxCount)) : speed * 10;
}
// Pixel offset of `count` out of `total` counter units along a cell of `cell` pixels (64-bit: the
// counters of a figure with a damaged set can be large).
int Along(int cells, int cell, int64_t count, int64_t total) {
    // A zero total, which an empty animation or a zero duration produces, gives no offset instead
    // of a division by zero. Otherwise 100 of 200 units along one 48-pixel cell gives 24 pixels,
    // and negative cells give a negative offset.
    return total > 0 ? static_cast<int>(int64_t(cells) * cell * count / total) : 0;
}

// With withHero set the hero is tried before the table. The result is null when no entry carries
// the id, so callers must check it.
CCharacter* FindById(int32_t id, bool withHero) {
    if (withHero && g_heroCharacter && g_heroCharacter->id == id) return g_heroCharacter;
    for (CCharacter* c : g_characters)
        if (c && c->id == id) return c;
    return nullptr;
}

bool IsLayeredPlayerBody(const CCharacter& c) { return g_layeredCharacters && c.cloth >= 10000; }

}  // namespace

// ---- appending ----

bool CCharacter::AppendEntry(const StepEntry& entry) {
    // One slot always stays unused, because begin == end has to mean an empty ring. It therefore
    // holds at most kSteps - 1 entries, and a refused entry leaves the ring unchanged.
    if (Next(end) == begin) return false;   // full: the ring never wraps past begin
    m_steps[end] = entry;
    end = Next(end);
    return true;
}

// Queues the step without moving end_x and end_y; the caller has to do that. The result of
// AppendEntry is dropped, so callers make sure of the room first or accept the loss.
void CCharacter::AppendStep(int dir, int32_t value) {
    StepEntry e{};
    e.entryCode = static_cast<int8_t>(dir);
    e.value = value;
    AppendEntry(e);
}

// Takes one of three ways: append when the figure stands on the start cell, rebuild the ring when
// the steps would not fit, otherwise append behind the queued steps. The caller's text is cut to
// the steps kept, and their number is returned.
int CCharacter::QueueWalk(int sx, int sy, int dx, int dy, char* digits, int32_t value) {
    if (!digits) return 0;
    int n = static_cast<int>(strnlen(digits, kSteps));
    // A text of kSteps bytes or more is refused whole. Below that the terminator was found, so the
    // later writes to digits[i + 1] land on the terminator at the furthest.
    if (n >= kSteps || id < 0) return 0;
    // Only step digits walk: the text ends at the first other byte.
    for (int i = 0; i < n; ++i)
        if (DirOfDigit(digits[i]) < 0) {
            digits[i] = 0;
            n = i;
            break;
        }
    int queued = 0;
    if (x == sx && y == sy) {
        // The destination is set first and taken back to the last cell reached if the ring fills
        // up. cx and cy follow the path only to find that cell and to stop early at the
        // destination.
        end_x = dx;
        end_y = dy;
        int cx = sx, cy = sy;
        for (int i = 0; i < n; ++i) {
            const int dir = DirOfDigit(digits[i]);
            StepEntry e{};
            e.entryCode = static_cast<int8_t>(dir);
            e.value = value;
            if (!AppendEntry(e)) {
                // No room: the destination follows the steps that were queued.
                digits[i] = 0;
                end_x = cx;
                end_y = cy;
                break;
            }
            ++queued;
            cx += kDirX[dir];
            cy += kDirY[dir];
            if (cx == dx && cy == dy) {
                digits[i + 1] = 0;
                break;
            }
        }
        return queued;
    }
    if (QueuedSteps() + n >= kSteps) {
        // Restart the ring on the walk's start cell; the old entries are lost.
        if (CMapGrid* grid = Grid()) {
            // The figure is unlinked with its old coordinates before x, y, end_x and end_y change
            // below; afterwards the grid could no longer be told which cells to clear.
            grid->RemoveFromCell(x, y, this);
            grid->RemoveFromCell(end_x, end_y, this);
            grid->AddToCell(sx, sy, this, 1);
            grid->MoveToTile(sx, sy, this);
        }
        x = sx;
        y = sy;
        end_x = dx;
        end_y = dy;
        int cx = sx, cy = sy;
        // Cuts the path where it first meets the destination. From (10, 10) to (12, 10) the digits
        // "1133" reach it after two steps, so n becomes 2 and the text "11".
        for (int i = 0; i < n; ++i) {
            const int dir = DirOfDigit(digits[i]);
            cx += kDirX[dir];
            cy += kDirY[dir];
            if (cx == dx && cy == dy) {
                digits[i + 1] = 0;
                n = i + 1;
                break;
            }
        }
        // Clearing the ring also zeroes the fields a step does not set, such as params, target
        // slot and light. The n entries then start at slot 0, and end = n is a valid index because
        // n is below kSteps.
        std::memset(m_steps, 0, sizeof m_steps);
        for (int i = 0; i < n; ++i) {
            m_steps[i].entryCode = static_cast<int8_t>(DirOfDigit(digits[i]));
            m_steps[i].value = value;
        }
        begin = 0;
        end = n;
        return n;
    }
    // The figure is still under way here, so the new steps continue from its queued destination:
    // end_x and end_y are advanced step by step, and dx, dy serve only to stop the loop.
    for (int i = 0; i < n; ++i) {
        const int dir = DirOfDigit(digits[i]);
        AppendStep(dir, value);
        ++queued;
        end_x += kDirX[dir];
        end_y += kDirY[dir];
        if (end_x == dx && end_y == dy) {
            digits[i + 1] = 0;
            break;
        }
    }
    return queued;
}

// A count of zero or less, or one beyond the text, means the whole text. The first byte that is
// not a step digit ends the work, and end_x and end_y move only for entries the ring accepted.
void CCharacter::QueueSteps(const char* digits, int count) {
    if (!digits || id <= 0) return;
    const int length = static_cast<int>(strnlen(digits, kSteps * 2));
    const int n = count > 0 && count < length ? count : length;
    for (int i = 0; i < n; ++i) {
        const int dir = DirOfDigit(digits[i]);
        if (dir < 0) return;
        StepEntry e{};
        e.entryCode = static_cast<int8_t>(dir);
        if (!AppendEntry(e)) return;   // no room: the rest is dropped, the destination stays
        end_x += kDirX[dir];
        end_y += kDirY[dir];
    }
}

void CCharacter::QueueDeath(const StepEntry& entry) {
    if (end_x != x && end_y != y) {
        if (CMapGrid* grid = Grid()) grid->RemoveFromCell(end_x, end_y, this);
        end_x = cur_x = x;
        end_y = cur_y = y;
    }
    // Everything still waiting is thrown away, so this entry in slot 0 is the next one
    // StartNextEntry takes. It also cannot be refused for lack of room, as an appended entry
    // could.
    std::memset(m_steps, 0, sizeof m_steps);
    m_steps[0] = entry;
    begin = 0;
    end = 1;
}

void CCharacter::QueueAction(int code, int32_t value) {
    StepEntry e{};
    // Codes above 127 turn negative in the signed field, and CodeOf restores them through uint8_t:
    // 150 is stored as -106 and read back as 150.
    e.entryCode = static_cast<int8_t>(code);
    e.value = value;
    // Action codes are the weapon number plus a state, and StartNextEntry subtracts the weapon
    // again. With weapon 60, code 63 is state 3, which must displace the rest of the queue.
    if (code == weapon + 3)
        QueueDeath(e);
    else
        AppendEntry(e);
}

// For the hero with a target found in the table, the given code is replaced by a turn code from 10
// to 17 facing that target. In other cases the code is queued as it came.
void CCharacter::QueueAttack(int code, int32_t target, int32_t value) {
    StepEntry e{};
    e.value = value;
    if (iFlag == kOwn && target != 0) {
        for (int i = 0; i < kMaxCharacters; ++i) {
            const CCharacter* t = g_characters[i];
            if (!t || t->id != target) continue;
            // Stored one higher than the index, so that the zero of an empty entry means no
            // target. StartNextEntry subtracts the one again.
            e.targetSlot = i + 1;
            // Face the target's destination from the own destination.
            if (t->end_x > end_x)
                code = t->end_y > end_y ? 17 : t->end_y == end_y ? 10 : 11;
            else if (t->end_x < end_x)
                code = t->end_y > end_y ? 15 : t->end_y == end_y ? 14 : 13;
            else
                code = t->end_y > end_y ? 16 : t->end_y < end_y ? 12 : 10;
            break;
        }
    }
    e.entryCode = static_cast<int8_t>(code);
    if (code == weapon + 3)
        QueueDeath(e);
    else
        AppendEntry(e);
}

void CCharacter::QueueHitAction(int param1, int param2, int param3, int lightBase, int skill, int32_t value,
                                int32_t target) {
    // The weapon is added here and subtracted in StartNextEntry, so it must be the same at both
    // times for the state to come out right. With weapon 60 a skill gives 86, state 26, which is
    // then played as state 6; a plain hit gives 66, state 6 directly.
    int code;
    if (skill) {
        code = weapon + 26;
    } else {
        if (weapon < 60) return;
        code = weapon + 6;
    }
    StepEntry e{};
    e.entryCode = static_cast<int8_t>(code);
    e.param1 = static_cast<int8_t>(param1);
    e.param2 = static_cast<int8_t>(param2);
    e.param3 = static_cast<int8_t>(param3);
    e.lightBase = static_cast<int8_t>(lightBase);
    e.value = value;
    // These hits need a place to fly to. The target's cell is copied now, so later movement of the
    // target does not change it; with no target, or a coordinate of 0, nothing is queued.
    const bool thrown = (param1 >= 5 && param1 <= 7) || (cloth == 99 && hair >= 9901 && hair <= 9904);
    if (thrown) {
        const CCharacter* t = target > 0 ? FindById(target, true) : nullptr;
        if (!t || t->x == 0 || t->y == 0) return;
        e.targetX = t->x;
        e.targetY = t->y;
    }
    AppendEntry(e);
}

// Expects codes 20 to 39, the range StartNextEntry reads as a rush. end_x and end_y are left alone
// here and set to the landing cell at the end of UpdateRush.
void CCharacter::QueueRush(int code, int param1, int32_t value, int fromX, int fromY, int toX, int toY) {
    StepEntry e{};
    e.entryCode = static_cast<int8_t>(code);
    e.param1 = static_cast<int8_t>(param1);
    e.value = value;
    e.fromX = fromX;
    e.fromY = fromY;
    e.toX = toX;
    e.toY = toY;
    AppendEntry(e);
}

// ---- deferred records and the idle wander ----

bool CCharacter::DeferIfBusy(const CRecordReader& record) {
    // The byte at offset 1 selects the kind of record. The listed kinds set m_serverActive, which
    // keeps UpdateDeferred from sending the figure wandering; during a replay they clear it
    // instead.
    switch (record.U8(1)) {
        case 42: case 61: case 64: case 65: case 66: case 68: case 71: case 72: case 74: case 94: case 95:
        case 104: case 109: case 111: case 112:
            m_serverActive = m_replaying ? 0 : 1;
            break;
        default: break;
    }
    // A replayed record must be carried out now. Put back at the end of the queue, it would go
    // round and never take effect.
    if (m_replaying) return false;
    // Records are held while the figure is away from home, and also while older ones still wait,
    // so that they take effect in the order they arrived.
    if (m_wanderStep == 0 && m_deferred.empty()) return false;
    // The copy is zero-filled and filled to one byte less than its size, so its last byte stays
    // zero whatever the record holds.
    std::array<uint8_t, kDeferredBytes> copy{};
    record.CopyBytes(0, copy.data(), copy.size() - 1);
    m_deferred.push_back(copy);
    return true;
}

void CCharacter::WalkHome() {
    const int out = DirOfDigit(static_cast<char>(m_wanderStep));
    m_wanderStep = 0;
    m_lastWanderTime = timeGetTime();
    if (out < 0) return;
    // The opposite direction is four further on. A wander of '3' is direction 2, (0, -1), and the
    // way back is (2 + 4) % 8 = 6, (0, 1).
    const int back = (out + 4) % 8;
    AppendStep(back, 0);
    end_x = x + kDirX[back];
    end_y = y + kDirY[back];
}

// Called from Update while the id is not negative. Waiting records come first: the figure is
// walked home, then one record is replayed per call. Only with none waiting may a figure that is
// not selected, attacked by the hero or claimed by a server record wander one cell out and back.
void CCharacter::UpdateDeferred() {
    if (iFlag != kPerson || is_player != 0 || cType <= kNpcType || iBusy != 0 || !m_mayWander) return;
    m_replaying = 0;
    const uint32_t now = timeGetTime();
    if (!m_deferred.empty()) {
        if (m_wanderStep) {
            // m_lastWanderTime was set when the outward step began, so this gives that step 250 ms
            // before the way back is queued.
            if (now - m_lastWanderTime > 250) WalkHome();
            return;
        }
        // Not while a step is queued or still runs: records replay once the figure stands at home.
        if ((begin != end && CodeOf(m_steps[begin]) < 8) || CountDir >= 0) return;
        // Lets the dispatched record pass DeferIfBusy. The flag is cleared by the next call that
        // gets past the guard at the top.
        m_replaying = 1;
        // The record is copied out and removed before the dispatch, because erasing the front
        // element would destroy the bytes being read.
        std::array<uint8_t, kDeferredBytes> record = m_deferred.front();
        m_deferred.erase(m_deferred.begin());
        DispatchServerMessage(record.data(), record.size());
        return;
    }
    const bool selected = g_selectedCharacter == this && g_selectedCharacterId > 0 && id == g_selectedCharacterId &&
                          !if_die;
    if (selected) {
        if (m_wanderStep && now - m_lastWanderTime > 250) WalkHome();
        return;
    }
    if ((g_hero && g_hero->m_attackTargetId == id) || m_serverActive) return;
    // The wait is drawn anew on each call, between 4000 and 6999 ms, so the figures do not all
    // move together. The same wait applies to the step out and the step home.
    if (now - m_lastWanderTime <= static_cast<uint32_t>(4000 + RandNext() % 3000)) return;
    if (m_wanderStep) {
        WalkHome();
        return;
    }
    const int dir = RandNext() % 8;
    // The time is taken before the cell is tested, so a blocked cell also costs a full wait and
    // the grid is not asked again on every frame.
    m_lastWanderTime = now;
    const int tx = x + kDirX[dir], ty = y + kDirY[dir];
    CMapGrid* grid = Grid();
    if (!grid || !grid->IsCellFree(tx, ty)) {
        m_wanderStep = 0;
        return;
    }
    // Kept as a digit character, not as an index, because direction 0 could not be told from the 0
    // that means standing at home.
    m_wanderStep = static_cast<int8_t>('1' + dir);
    AppendStep(dir, 0);
    end_x = tx;
    end_y = ty;
}

// ---- starting entries ----

void CCharacter::StartStep(int dir, bool setStatus) {
    // The run counter restarts only when the figure was not walking. Between joined steps it
    // carries on, so the stride does not jump back at each cell border; for the same reason the
    // animation is loaded only if the action was not 2 already.
    if (CountDir < 0) RunCountChar = 0;
    CountChar = 0;
    CountDir = LastDir = dir;
    const int before = action;
    action = 2;
    if (setStatus) status = 1;
    begin = Next(begin);
    if (before != 2) LoadAnimation();
}

// Takes the next entry off the ring and turns it into action, direction and animation;
// CompleteStep and Update call it. Turns are swallowed first, then one step, rush or action
// starts. SetFrameDuration comes last because it depends on the action and maxframe chosen before.
void CCharacter::StartNextEntry() {
    if (iFlag == kFlyingEffect || iFlag == kAreaEffect) return;
    const uint32_t now = timeGetTime();
    m_stepEndTime = static_cast<float>(now) + static_cast<float>(m_stepTime);
    m_stepClock = static_cast<float>(now) + 33.0f;
    if (begin == end) return;
    m_partsDirty = 1;
    weaponlight = statuslight;
    weaponlight2 = m_weaponLight3 = 0;
    const bool own = iFlag == kOwn;
    bool afterTurns = false;
    int code = CodeOf(m_steps[begin]);
    if (code >= 10 && code <= 19) {
        // Turns in a row collapse into the last one, since only LastDir is kept: codes 12 and 15
        // together leave direction 5. They take no time of their own.
        while (begin != end && CodeOf(m_steps[begin]) >= 10 && CodeOf(m_steps[begin]) <= 19) {
            LastDir = CodeOf(m_steps[begin]) - 10;
            CountDir = -2;
            begin = Next(begin);
        }
        if (begin == end) {
            // Only turns were queued. The hero with the walk button held keeps his walking action,
            // and actions 3 and 4 stay as they are; otherwise the figure returns to its standing
            // status.
            if (own && g_hero && g_hero->m_heldButtonWalk) {
                CountDir = -1;
            } else if (action != 3 && action != 4) {
                const int before = action;
                action = status;
                if (action != before) LoadAnimation();
                CountChar = 0;
            }
            SetFrameDuration();
            return;
        }
        afterTurns = true;
        code = CodeOf(m_steps[begin]);
        if (code < 8) {
            StartStep(code, false);
            // Marks the step as already started, so that none of the branches below handles it a
            // second time.
            code = -1;
        }
    }
    const StepEntry& e = m_steps[begin];
    // e stays bound to its slot after begin moves on. Taking an entry does not clear the slot, so
    // its fields remain readable until something new is queued there.
    const int32_t entryValue = e.value;
    if (code >= 0 && code < 8) {
        StartStep(code, true);
    } else if (code >= 20 && code <= 39) {
        // Codes 30 to 39 rush in action 6 with hit parameters, 20 to 29 in the walking action 2.
        // The last digit is the direction: 34 and 24 both face direction 4.
        const bool pose = code >= 30;
        action = pose ? 6 : 2;
        // The rush counts down through stages in UpdateRush: 3 travels, 2 plays the closing
        // action, 1 waits for the trail to fade, and 0 is landed.
        rush = 3;
        CountDir = -2;
        LastDir = code - (pose ? 30 : 20);
        if (pose) {
            m_hitKind = e.param1;
            m_actionParam2 = e.param2;
            m_actionParam3 = e.param3;
        } else {
            CountChar = 0;
            cur_frame = 0;
        }
        rush_bx = e.fromX;
        rush_by = e.fromY;
        rush_ex = e.toX;
        rush_ey = e.toY;
        const int toX = e.toX, toY = e.toY;
        begin = Next(begin);
        LoadAnimation();
        // The landing cell is entered as soon as the rush starts, while x and y keep the old cell
        // until the landing.
        if (CMapGrid* grid = Grid()) grid->AddToCell(toX, toY, this, 1);
    } else if (code >= 40) {
        CountChar = RunCountChar = 0;
        const int savedWeapon = weapon;
        int state = code - weapon;
        if (state > 20) {
            state = 6;
            // The weapon is swapped only while LoadAnimation runs and restored afterwards. The
            // hundreds of cloth decide: 150 / 100 = 1 is odd and gives 70, while 250 / 100 = 2
            // gives 60.
            weapon = (cloth / 100) % 2 ? 70 : 60;
        }
        action = state;
        const bool strike = state == 6 || state == 7 || state == 9;
        const int slot = e.targetSlot;
        if (strike && slot >= 1 && slot <= kMaxCharacters &&
            (!g_characters[slot - 1] || g_characters[slot - 1]->id < 1)) {
            // The target is gone: the attack is skipped.
            weapon = savedWeapon;
            begin = Next(begin);
        } else {
            m_hitKind = e.param1;
            m_actionParam2 = e.param2;
            m_actionParam3 = e.param3;
            if (state == 6 && e.param1 >= 5 && e.param1 <= 7 && (!afterTurns || is_player)) {
                dart_ex = e.targetX;
                dart_ey = e.targetY;
            }
            if (state == 6 && cloth == 99 && hair >= 9901 && hair <= 9904) {
                dart_ex = e.targetX;
                dart_ey = e.targetY;
                if (g_mainWindow)
                    g_mainWindow->LaunchFlyingEffect(id, x, y + 2, dart_ex, dart_ey, hair <= 9902 ? 9901 : 9902, 0, 0,
                                                     0, 1, 0);
            }
            if (e.lightBase) {
                // An entry with its own light replaces the default set above with three
                // consecutive numbers: a base of 4 gives 5, 6 and 7.
                weaponlight = e.lightBase + 1;
                weaponlight2 = e.lightBase + 2;
                m_weaponLight3 = e.lightBase + 3;
            }
            if (strike) {
                // A strike puts the figure in status 11, and status_time lets Update return it to
                // status 1 after 4999 ms. A further strike starts that time again.
                status = 11;
                status_time = static_cast<int32_t>(now);
            }
            CountDir = -2;
            begin = Next(begin);
            LoadAnimation();
            weapon = savedWeapon;
        }
    } else if (code >= 8 && code <= 9) {
        begin = Next(begin);   // never produced; passed over
    }
    SetFrameDuration();
    // Stretches the hero's own action by the value in its entry, where 9 is the normal length: a
    // duration of 20 with value 18 becomes 40. It must follow SetFrameDuration, which would
    // overwrite it.
    if (g_localAction && g_playMode == 0 && own && action >= 6 && action <= 9 && entryValue > 0)
        framecount = static_cast<int32_t>(std::min<int64_t>(int64_t(framecount) * entryValue / 9, kMaxFrameCount));
    if (own && action == 2 && g_hero) {
        int32_t* timing = g_hero->m_localActionState;
        // CompleteStep changes state 1 to 2. If the finished step began more than 450 ms ago, the
        // entries are cleared before this step is recorded as the running one.
        if (timing[2] == 2 && now - static_cast<uint32_t>(timing[0]) > 450) timing[0] = timing[2] = timing[3] = timing[4] = 0;
        timing[0] = static_cast<int32_t>(now);
        timing[2] = 1;
        if (timing[1] && framecount == 0) framecount = 1;
    }
}

// Works by overriding: a general duration comes first, and later lines replace it for particular
// actions, so their order matters. Cloth 99 and 100 leave early; for other figures the switch, the
// debug override and the rush follow, the later one winning.
void CCharacter::SetFrameDuration() {
    if (iFlag == kFlyingEffect || iFlag == kAreaEffect) return;
    const int t = m_framesPerStep;
    if (cType == kNpcType && action != 2) {
        CountChar = 0;
        if (action == 1) framecount = 40;
        else if (action == 5) framecount = maxframe > 25 ? 25 : 30;
        return;
    }
    framecount = CountDir < 0 ? 2 * t : t;
    if (cloth == 99) {
        // begin was already moved past the running step, so begin == end means it is the last one,
        // and it gets 3 units more per frame. A move speed of 10 with 8 frames gives 10 * 32 / 8 =
        // 40.
        if (action == 2)
            framecount = (m_moveSpeed && maxframe ? m_moveSpeed * 32 / maxframe : 20) + (begin == end ? 3 : 0);
        else if (action == 6)
            framecount = maxframe ? 224 / maxframe : 20;
        else
            framecount = maxframe < 10 ? 2 * t : 3 * t / 2;
    }
    if (action == 4) framecount = t;
    if (action == 1 || action == 3) framecount = 4 * t;
    if (action > 79 || action == weapon + 1) framecount = 3 * t;
    if (framecount == 0) framecount = t;
    if (action == 0 || action == 1 || action == 11) framecount = 6 * t;
    if (cloth == 99) return;
    if (cloth == 100) {
        if (hair == 50 || hair == 51) {
            framecount = hair == 50 ? 2 * t : t;
            CountChar = 0;
        } else if (hair == 70 || hair == 71) {
            const int frames = tcp[0] && tcp[0]->animation ? tcp[0]->animation->m_framesPerDirection : 0;
            // Plays a random length from half the frames up to just under all of them, starting at
            // a random frame. With 20 frames, half is 10 and maxframe lies between 10 and 19.
            const int half = frames / 2;
            maxframe = half + (half > 0 ? RandNext() % half : 0);
            framecount = 6 * t;
            CountChar = maxframe > 0 ? (RandNext() % maxframe) * framecount : 0;
            // Spreads a height of 600 pixels over the frames in 32-pixel cells, counted from the
            // hero's row. At frame 5 of 20 this is 5 * 600 / 20 / 32 = 4 cells, so y is the hero's
            // y + 15.
            if (frames > 0 && g_heroCharacter) y = g_heroCharacter->y + 11 + (CountChar / framecount) * 600 / frames / 32;
        }
        return;
    }
    if (g_layeredCharacters)
        ComputeLayeredPartOrder();
    else
        ComputePartOrder();
    CountChar = 0;
    // The hero's stealth counts for every figure that gets this far, not just his own, and doubles
    // the walking frame duration from 10 to 20.
    const bool stealthed = m_stealthed || (g_heroCharacter && g_heroCharacter->m_stealthed);
    const bool layeredBody = IsLayeredPlayerBody(*this);
    switch (action) {
        case 1: case 11: framecount = 30; break;
        case 2:
            framecount = stealthed ? 20 : 10;
            if (g_localAction) {
                m_stepTime = cloth == 10002 || cloth == 11002 ? 250 : 260;
                if (stealthed) m_stepTime *= 2;
            }
            // Keeps the walking cycle at a similar length for sets with different frame counts: 8
            // frames give 10 * 9 / 8 + 1 = 12 units each.
            if (layeredBody && maxframe != 1 && maxframe > 0) framecount = framecount * 9 / maxframe + 1;
            break;
        case 3: framecount = 22; break;
        case 6: case 7:
            framecount = layeredBody && !weaponlight ? 14 : weapon == 63 || weapon == 73 ? 24 : 20;
            break;
        case 8: framecount = layeredBody && !weaponlight && maxframe > 0 ? framecount * 12 / maxframe : 20; break;
        case 9: framecount = 20; break;
        default: break;
    }
    // The developer's frame-duration override ("debug_framecount", "setframecount= %d").
    if (g_debugFrameCount) framecount = g_d_framecount;
    // Comes after the debug override, so a travelling rush keeps its own duration. The clamp below
    // still allows 0, which Update replaces with 16 before dividing.
    if (rush == 3) framecount = t;
    framecount = std::clamp(framecount, 0, kMaxFrameCount);
}

// ---- the frame update ----

void CCharacter::LeaveCells() {
    // The figure may be linked in the cell it stands on, in its destination cell and in a draw
    // tile, so all three are cleared. The coordinates must still be the ones it was linked with.
    if (CMapGrid* grid = Grid()) {
        grid->RemoveFromCell(x, y, this);
        grid->RemoveFromCell(end_x, end_y, this);
        grid->RemoveFromTile(cur_x2, cur_y2, this);
    }
}

void CCharacter::UpdateDrawTile() {
    if (cloth == 100) return;
    CMapGrid* grid = Grid();
    if (!grid) return;
    const bool own = iFlag == kOwn;
    const int ox = own && g_winGame ? g_winGame->m_heroOffsetX : deltax;
    const int oy = own && g_winGame ? g_winGame->m_heroOffsetY : deltay;
    const int px = x * kCellWidth + ox, py = y * kCellHeight + oy;
    const int w = grid->m_width;
    // Turns the pixel position into the diagonal draw grid. With a map width of 100, cell (50, 50)
    // at no offset gives tile (37, 37), and (50, 51) gives (36, 38).
    int tx = (px + 2 * (16 * w - py)) / 64;
    int ty = (px + 2 * (py - 16 * w)) / 64;
    // Within the same tile the lists are left alone; a figure crosses a border far less often than
    // it moves.
    if (tx == cur_x2 && ty == cur_y2) return;
    grid->RemoveFromTile(cur_x2, cur_y2, this);
    tx = std::max(tx, 0);
    ty = std::max(ty, 0);
    cur_x2 = tx;
    cur_y2 = ty;
    grid->AppendToTile(tx, ty, this);
}

void CCharacter::UpdateFlight() {
    if (iFlag == kFlyingEffect) {
        // rush_index picks the course. Course 0 adds a constant speed; course 1 also adds
        // rush_x[2] and rush_y[2] to the speed on each update, so it accelerates.
        if (rush_index == 0) {
            rush_x[0] += rush_dx;
            rush_y[0] += rush_dy;
        } else if (rush_index == 1) {
            rush_dx += rush_x[2];
            rush_dy += rush_y[2];
            rush_x[0] += rush_x[1] + rush_dx;
            rush_y[0] += rush_y[1] + rush_dy;
        }
    }
    if (magic[0] == -2) {
        // One of the preloaded effects: its frames come from the perform cache.
        const int frames = PreloadedEffectFrames(m_effectId);
        if (frames <= 0) return;
        // A flying effect holds at the end of its frames until it arrives. An area effect does not
        // move, so the end of its frames is what finishes it.
        cur_frame = std::clamp(cur_frame + 1, 0, frames);
        if (iFlag == kAreaEffect && cur_frame < frames) return;
    } else if (iFlag == kAreaEffect) {
        return;
    }
    if (iFlag == kFlyingEffect) {
        const long flownX = std::labs(rush_x[0]), flownY = std::labs(rush_y[0]);
        // An axis without distance would count as reached at once, so it is left out of the test.
        // From (10, 10) to (13, 10) only the 144 pixels along x decide; on a slanted course either
        // axis is enough.
        const long needX = std::labs(static_cast<long>(rush_ex - rush_bx) * kCellWidth);
        const long needY = std::labs(static_cast<long>(rush_ey - rush_by) * kCellHeight);
        bool arrived;
        if (rush_ex == rush_bx)
            arrived = flownY >= needY;
        else if (rush_ey == rush_by)
            arrived = flownX >= needX;
        else
            arrived = flownX >= needX || flownY >= needY;
        if (!arrived) return;
    }
    if (CMapGrid* grid = Grid()) grid->RemoveFromTile(cur_x2, cur_y2, this);
    if (g_mainWindow) g_mainWindow->SetGroundEffect(rush_ex, rush_ey, magic[1], 1, mcount[1], mflag[1]);
    // The negative id marks the figure as finished; before that it is taken off its tile and its
    // effect handed over to the target cell.
    id = -1;
}

// Update hands over to this method while rush is above 0 and does nothing after it, so steps,
// counters and effect slots stand still until the landing.
void CCharacter::UpdateRush(int frameTime) {
    cur_dir = (LastDir + 5) % 8;
    const int T = maxframe * framecount;
    if (rush == 3) {
        if (CountChar < T) {
            rush_dx = Along(rush_ex - rush_bx, kCellWidth, CountChar, T);
            rush_dy = Along(rush_ey - rush_by, kCellHeight, CountChar, T);
            UpdateDrawTile();
            CountChar += CounterStep(1, frameTime);
            if (framecount == 0) framecount = 16;
            const int frame = std::min(CountChar / framecount, maxframe - 1);
            // Each new frame leaves a ghost at the present offset, with a life of 200. When the
            // trail is full, cur_frame stops changing too, while the movement goes on.
            if (frame != cur_frame && rush_index < kRushTrail) {
                rush_x[rush_index] = rush_dx;
                rush_y[rush_index] = rush_dy;
                rush_frame[rush_index] = frame;
                m_rushGhostLife[rush_index] = 200;
                cur_frame = frame;
                ++rush_index;
            }
            return;
        }
        // Turns queued behind the rush are swallowed for their direction, so that an action
        // following them is still found and played as the closing action.
        while (begin != end && CodeOf(m_steps[begin]) >= 10 && CodeOf(m_steps[begin]) <= 19) {
            LastDir = CodeOf(m_steps[begin]) - 10;
            begin = Next(begin);
        }
        if (begin != end && CodeOf(m_steps[begin]) >= 40) {
            // The action right after the rush is its end.
            rush = 2;
            CountChar = 0;
            maxframe = 6;
            framecount = 20;
            action = 6;
            m_hitKind = m_steps[begin].param1;
            begin = Next(begin);
            LoadAnimation();
            cur_frame = framecount >= 1 ? std::clamp(CountChar / framecount, 0, std::max(maxframe - 1, 0)) : 0;
        } else {
            rush = 1;
        }
        return;
    }
    if (rush == 2) {
        if (CountChar < T) {
            CountChar += CounterStep(1, frameTime);
            cur_frame = framecount >= 1 ? std::clamp(CountChar / framecount, 0, std::max(maxframe - 1, 0)) : 0;
        } else {
            rush = 1;
        }
        return;
    }
    // Landing, once the last ghost faded.
    const int last = rush_index > 0 ? rush_index - 1 : 0;
    if (m_rushGhostLife[last] > 0) return;
    rush = 0;
    rush_dx = rush_dy = 0;
    CMapGrid* grid = Grid();
    if (grid) {
        // Both calls need the coordinates from before the rush, so they come before x, y and the
        // draw tile change.
        grid->RemoveFromCell(x, y, this);
        grid->RemoveFromTile(cur_x2, cur_y2, this);
    }
    x = cur_x = end_x = rush_ex;
    y = cur_y = end_y = rush_ey;
    if (grid) grid->AddToCell(x, y, this, 1);
    const bool own = iFlag == kOwn;
    if (own && g_winGame) {
        // UpdateDrawTile reads these offsets for the hero, so they must be zero before it places
        // him on the landing cell.
        g_winGame->m_heroOffsetX = g_winGame->m_heroOffsetY = 0;
    }
    UpdateDrawTile();
    if (own && g_winGame) {
        UpdateViewAndGround(g_winGame, x, y);
        g_winGame->m_redrawAll = 1;
        if (g_mainWindow) {
            g_mainWindow->base_canvas_x = kViewHomeX;
            g_mainWindow->base_canvas_y = kViewHomeY;
            g_mainWindow->MoveCanvasTo(kViewHomeX, kViewHomeY);
        }
        g_winGame->Show(1);
    }
    // rush_index also counts the ghosts; setting it to zero lets the next rush begin a new trail.
    rush_bx = rush_by = rush_ex = rush_ey = rush_index = 0;
}

// Needs CountDir between 0 and 7, as it indexes the direction tables. The figure leaves its cells
// with the old coordinates, moves one cell and enters the new one; then the next entry starts in
// the same update, or the figure comes to rest.
void CCharacter::CompleteStep() {
    const bool own = iFlag == kOwn;
    CMapGrid* grid = Grid();
    if (grid) {
        grid->RemoveFromCell(x, y, this);
        grid->RemoveFromCell(end_x, end_y, this);
    }
    const int dx = kDirX[CountDir], dy = kDirY[CountDir];
    x += dx;
    y += dy;
    // Tells whether the view has used up the canvas margin. From the home position 96 two steps to
    // the right give 96 + 48 + 48 = 192, which sets it.
    bool left = false;
    CMainWindow* main = g_mainWindow;
    if (own && main) {
        main->base_canvas_x += kCellWidth * dx;
        // Cell y grows upward while canvas y grows downward, hence the minus sign.
        main->base_canvas_y -= kCellHeight * dy;
        // The 800 x 600 view slides over the 992 x 728 canvas while the next step is walked, so a
        // step that ends on the window's edge counts as leaving it too: walked from the edge,
        // the view would run a whole step past the canvas and show a black strip.
        left = main->base_canvas_x >= 192 || main->base_canvas_x <= 0 || main->base_canvas_y >= 128 ||
               main->base_canvas_y <= 0;
    }
    if (grid) grid->AddToCell(x, y, this, 1);
    CountChar = 0;
    if (own) {
        CWinGame* game = g_winGame;
        if (grid && game) {
            const int area = grid->GetArea(x, y);
            // Area 0 means the cell has none and keeps the current one, so the name shows only on
            // entering a different area. Area numbers start at 1, therefore the name is read at
            // name - 1.
            if (area != 0 && area != grid->m_currentArea) {
                grid->m_currentArea = static_cast<uint8_t>(area);
                const int name = std::min(area, CMapGrid::kAreaNames);
                std::snprintf(game->m_areaText, sizeof game->m_areaText, "%s", grid->m_areaNames[name - 1]);
                // The player is told where he has come: the name shows in the notice plate.
                if (game->m_noticePopup && game->m_areaText[0]) game->m_noticePopup->Show(game->m_areaText);
            }
            const int help = grid->GetHelp(x, y);
            if (help != 0) {
                const int flag = std::min(help, CMapGrid::kAreaNames) - 1;
                // The pending flag is cleared after sending, so crossing the same kind of cell
                // again sends nothing. The command carries the unclamped number, for example "tips
                // 3".
                if (grid->m_tipsPending[flag]) {
                    char line[32];
                    const int n = std::snprintf(line, sizeof line, "tips %d\r\n", help);
                    SendCommand(line, n);
                    grid->m_tipsPending[flag] = 0;
                }
            }
        }
        if (main) {
            // Stored before the base may be set back to its home position below, so these keep the
            // position the step ended on.
            main->m_viewX = main->base_canvas_x;
            main->m_viewY = main->base_canvas_y;
        }
        if (g_hero && g_hero->m_localActionState[2] == 1) g_hero->m_localActionState[2] = 2;
        if (game) {
            game->m_heroOffsetX = game->m_heroOffsetY = 0;
            if (left) {
                // The worker renders the ground for the new view in the background; until it
                // hands the canvas over, the shown one is placed by its own origin.
                if (grid) grid->UpdateView(x, y);
                if (main) {
                    main->base_canvas_x = kViewHomeX;
                    main->base_canvas_y = kViewHomeY;
                }
            }
            if (main) main->MoveCanvasTo(main->base_canvas_x, main->base_canvas_y);
            game->m_redrawAll = 1;
        }
    } else {
        m_moved = 1;
        deltax = deltay = 0;
    }
    UpdateDrawTile();
    // Starting the next entry here leaves no standing frame between joined steps. CountDir is
    // still the old direction, so StartStep lets the run counter continue.
    if (begin != end) {
        StartNextEntry();
        return;
    }
    RunCountChar = 0;
    LastDir = CountDir;
    CountDir = -1;
    if ((own && g_pendingStepIndex) || action == 3 || action == 4) {
        // Sets the counter on the last value at which Update still advances it, so the figure
        // holds the end of its animation instead of starting over.
        CountChar = maxframe * framecount - m_framesPerStep;
        return;
    }
    if (!(own && g_hero && g_hero->m_heldButtonWalk)) action = status;
    LoadAnimation();
}

// Returns true when the rest of Update must be skipped: the figure was freed, became a body on the
// ground, or has a starting effect still running.
bool CCharacter::UpdateEffectSlots(int speed) {
    // The overlay effects of the figure, counted in the perform cache's frames.
    for (int i = 0; i < 2; ++i) {
        PendingEffect& fx = next_magic[i];
        if (fx.slot == 0) continue;
        if (fx.slot >= 100) {
            fx.value += speed;
            // Waits until action 3 has reached its last frame. Then the body leaves the grid, the
            // hover pointer is dropped so it does not keep pointing here, and drawing passes to
            // the ground effects.
            if (i == 0 && fx.slot == 10003) {
                status = 3;
                if (action == 3 && cur_frame >= maxframe - 1) {
                    // The body stays on the ground as an effect.
                    if (g_hoverCharacter == this) {
                        g_hoverCharacter = nullptr;
                        is_trans = 255;
                    }
                    LoadAnimation();
                    for (int p = 0; p < 4; ++p) TintPart(p, 0);
                    LeaveCells();
                    cur_x2 = cur_y2 = -1;
                    AddBodyToGroundEffects(this);
                    return true;
                }
            }
            continue;
        }
        const int frames = PerformSlotFrames(fx.slot);
        // With no frame count to measure against, the effect keeps its place and does not advance.
        if (frames <= 0) continue;
        fx.value += speed * fx.mcount;
        if (fx.value >= frames * fx.mcount) {
            // The end of the first effect removes the figure itself, cells first and then the id.
            // The second one only clears its own slot.
            if (i == 0) {
                LeaveCells();
                id = -1;
                return true;
            }
            fx = PendingEffect{};
            continue;
        }
        m_alpha = 255 - (fx.value * 255 / frames) * fx.mcount;
    }
    PendingEffect& pre = pre_magic[0];
    if (pre.slot >= 100) {
        // Not an animation: its counter runs to 25.
        pre.value = static_cast<int32_t>(std::min<int64_t>(int64_t(pre.value) + int64_t(speed) * pre.mcount, kMaxCount));
        if (pre.value > 25) pre = PendingEffect{};
    } else if (pre.slot > 0) {
        const int frames = PerformSlotFrames(pre.slot);
        if (frames > 0) {
            pre.value += speed * pre.mcount;
            if (pre.value < frames * pre.mcount) return true;   // the rest waits for it
            pre = PendingEffect{};
        }
    }
    for (int s = 0; s < kEffects; ++s) {
        if (magic[s] < 0) continue;
        const int32_t perform = PerformIdOfSlot(magic[s]);
        const bool facing = (perform >= 32541 && perform <= 32548) || (perform >= 41711 && perform <= 41718);
        if (facing) {
            const int32_t first = perform >= 41711 ? 41711 : 32541;
            // Each range holds eight effects, one per direction. cur_dir is the direction plus 5,
            // so adding 3 recovers it: direction 2 is cur_dir 7, (7 + 3) % 8 = 2, effect 32543.
            // The layer is 2 for the three directions leading up the screen.
            magic[s] = GetPerformAnimation(first + (cur_dir + 3) % 8);
            m_magicLayer[s] = cur_dir >= 2 && cur_dir <= 4 ? 2 : 1;
        }
        if (magic[s] <= 0 || mflag[s] <= 0) continue;
        const int frames = PerformSlotFrames(magic[s]);
        if (frames <= 0) continue;
        m_magicTick[s] += speed;
        // Each frame lasts mcount units. At the end the counter restarts; a flag of 1 removes the
        // effect, while other positive flags let it loop.
        if (m_magicTick[s] >= frames * mcount[s]) {
            m_magicTick[s] = 0;
            if (mflag[s] == 1) ClearEffect(s);   // played once
        }
    }
    return false;
}

// Runs once per frame and figure. Effects, rushes and the fading type have their own paths and
// return early; the rest advance the counters, move along the step, derive direction and frame,
// then run the overlay effects before drawing.
void CCharacter::Update(WCanvas* canvas, int frameTime) {
    if (iFlag == kFlyingEffect || iFlag == kAreaEffect) {
        UpdateFlight();
        return;
    }
    const int speed = AnimSpeed();
    const int trim = m_framesPerStep;
    const auto T = [this] { return maxframe * framecount; };
    const bool own = iFlag == kOwn;
    const uint32_t now = timeGetTime();
    // Kept to see at the end whether action or frame changed, and to notice the one update in
    // which the dart's frame is reached.
    const int startAction = action, startFrame = cur_frame;

    if (id >= 0) UpdateDeferred();
    if (status == 11 && !if_die && cloth != 99 && now - static_cast<uint32_t>(status_time) > 4999) status = 1;
    if (if_die) {
        // Death is applied on every update, so no other code can leave a dead figure in another
        // status. Once action 3 plays, the remaining entries are dropped.
        status = 3;
        if (action == 3) begin = end;
        if (own) iBusy = 0;
    }
    if (m_speechAge > 0 && ++m_speechAge > 299) {
        m_speechAge = 0;
        std::memset(m_speech, 0, sizeof m_speech);
    }
    bool stale = false;
    // counts holds the serial noted for each part. A different serial means the cache entry was
    // given to something else, so the animation is loaded again; otherwise the entries are stamped
    // as in use.
    for (int i = 0; i < kParts; ++i)
        if (counts[i] > 0 && tcp[i] && tcp[i]->serial != counts[i]) stale = true;
    if (stale) {
        LoadAnimation();
    } else {
        for (int i = 0; i < kParts; ++i)
            if (counts[i] > 0 && tcp[i]) tcp[i]->stamp = if_blit;
    }
    if (rush > 0) {
        UpdateRush(frameTime);
        return;
    }
    if (cType == kFadeType) {
        cur_dir = (LastDir + 5) % 8;
        // The fading type plays five frames in place, slides for 16 * trim units, then plays its
        // other frames. After that it loses 12 alpha per update, 22 updates from 255, and is
        // freed.
        if (CountChar >= T() + 16 * trim) {
            m_alpha -= 12;
            if (m_alpha <= 0) {
                LeaveCells();
                id = -1;
            }
            return;
        }
        CountChar += CounterStep(1, frameTime);
        const int fc = framecount;
        if (CountChar < 5 * fc) {
            cur_frame = fc > 0 ? CountChar / fc : 0;
        } else if (CountChar < 5 * fc + 16 * trim) {
            const int s = CountChar - 5 * fc;
            deltax = Along(x - end_x, kCellWidth, s, 16 * trim);
            deltay = Along(end_y - y, kCellHeight, s, 16 * trim);
            UpdateDrawTile();
        } else {
            if (framecount == 0) framecount = 16;
            cur_frame = std::min(CountChar / framecount - 5, maxframe - 1);
        }
        return;
    }
    // Counters.
    if (CountChar <= T() - trim) {
        CountChar += CounterStep(speed, frameTime);
        if (CountChar > T()) CountChar = T();
    }
    if (CountDir >= 0) {
        // The run counter spans two animation lengths, because the walking frame below is taken at
        // half speed, and it wraps apart from CountChar.
        RunCountChar += speed * 10;
        if (RunCountChar >= 2 * T() - trim) RunCountChar = 0;
    } else if (CountChar > T() - trim) {
        if (cloth == 99 && cType == kNpcType && begin == end) {
            // A resting figure of this kind repeats action 1 and has a chance of 1 in 40 at each
            // cycle's end to play action 5 once.
            action = action == 1 ? (RandNext() % 40 == 0 ? 5 : 1) : 1;
            LoadAnimation();
            CountChar = cur_frame = 0;
            return;
        }
        CountChar = 0;
        if ((own && begin == end && g_pendingStepIndex) || action == 3) CountChar = T() - trim;
        // An id of 0 marks a figure that is to go once its present animation has run out; it is
        // kept until this point.
        if (id == 0) {
            if (CMapGrid* grid = Grid()) grid->RemoveFromCell(x, y, this);
            id = -1;
            return;
        }
        if (begin != end) {
            StartNextEntry();
        } else {
            if (!((own && g_pendingStepIndex) || action == 3 || action == 4)) {
                action = status;
                LoadAnimation();
            }
            CountDir = -1;
            // The ring is empty here, so both indices can go back to the start without losing an
            // entry.
            if (!own) begin = end = 0;
        }
    }
    // Floating numbers rise.
    for (int i = 0; i < kNumbers; ++i) {
        if (m_numberValue[i] == 0) continue;
        m_numberRise[i] += speed;
        if (m_numberRise[i] >= 70) m_numberValue[i] = m_numberRise[i] = 0;
        else m_partsDirty = 1;
    }
    // A standing figure reacts in the same update instead of finishing its idle cycle. Other
    // actions run to their end before the next entry starts.
    if ((action == 0 || action == 1 || action == 11) && begin != end) StartNextEntry();

    if (maxframe == 1 && CountDir >= 0) {
        // One-frame sets step on the shared counter.
        if (CountChar == 0 || g_oneFrameCounter > framecount) {
            g_oneFrameCounter = 1;
            CompleteStep();
        } else if (framecount > 0) {
            // The offset is a share of the cell by the shared counter: direction 0 at count 5 of
            // 10 gives -1 * 5 * 48 / 10 = -24 pixels.
            const int ox = -kDirX[CountDir] * g_oneFrameCounter * kCellWidth / framecount;
            const int oy = kDirY[CountDir] * g_oneFrameCounter * kCellHeight / framecount;
            if (own && g_winGame) {
                g_winGame->m_heroOffsetX = ox;
                g_winGame->m_heroOffsetY = oy;
            } else {
                deltax = ox;
                deltay = oy;
                m_moved = 1;
            }
            ++g_oneFrameCounter;
        }
    } else if (maxframe != 1 && CountDir >= 0) {
        const bool local = own && g_localAction;
        // With local action on, the hero's step ends by its own clock of m_stepTime milliseconds,
        // whatever the frame counter says; the other figures finish with their animation.
        const bool done = local ? m_stepClock > m_stepEndTime : CountChar > T() - trim;
        if (done) {
            CompleteStep();
        } else {
            const int dx = kDirX[CountDir], dy = kDirY[CountDir];
            int ox = 0, oy = 0;
            if (local) {
                // The part of the step already played, in milliseconds: the whole step time less
                // what the clock still has to go. The clock then advances by a fixed 33 per
                // update, not by measured time.
                const float p = static_cast<float>(m_stepTime) - (m_stepEndTime - m_stepClock);
                if (dx) ox = static_cast<int>(-dx * kCellWidth * p / static_cast<float>(m_stepTime));
                if (dy) oy = static_cast<int>(dy * kCellHeight * p / static_cast<float>(m_stepTime));
                m_stepClock += 33.0f;
            } else {
                if (dx) ox = Along(-dx, kCellWidth, CountChar, T());
                if (dy) oy = Along(dy, kCellHeight, CountChar, T());
            }
            if (own) {
                if (g_winGame) {
                    g_winGame->m_heroOffsetX = ox;
                    g_winGame->m_heroOffsetY = oy;
                    g_winGame->m_redrawAll = 1;
                }
                if (g_mainWindow)
                    g_mainWindow->MoveCanvasTo(g_mainWindow->base_canvas_x - ox, g_mainWindow->base_canvas_y - oy);
            } else {
                deltax = ox;
                deltay = oy;
                m_moved = 1;
            }
            UpdateDrawTile();
        }
    }
    // Direction and frame.
    cur_dir = ((CountDir >= 0 ? CountDir : LastDir) + 5) % 8;
    if (maxdir > 0) cur_dir = std::min(cur_dir, maxdir - 1);
    if (framecount == 0) framecount = 16;
    cur_frame = CountChar / framecount;
    // Walking frames come from the run counter at half speed: 50 units at a duration of 10 show
    // frame 2. That counter passes over cell borders, so the stride stays even.
    if (CountDir >= 0 && cloth != 99) cur_frame = RunCountChar / (2 * framecount);
    // The dart leaves the hand once, in the update that reaches frame 4: the frame lasts several
    // updates, and a dart for each of them would fly (and strike) two or three times over.
    if (action == 6 && m_hitKind == 6 && cur_frame >= 4 && startFrame < 4 && (dart_ex || dart_ey) && g_mainWindow)
        g_mainWindow->LaunchFlyingEffect(id, x, y, dart_ex, dart_ey, 16101, 0, 0, 0, 1, 0);
    // Set before the effect slots run, because a running effect may replace it with its own fading
    // value.
    m_alpha = is_trans >= 2 ? is_trans : -1;
    if (UpdateEffectSlots(speed)) return;   // freed, laid on the ground or waiting
    // Clamped again after the slots have read them, so that drawing gets a valid direction and
    // frame; an empty set gives 0 for both.
    cur_dir = std::clamp(cur_dir, 0, std::max(maxdir - 1, 0));
    cur_frame = std::clamp(cur_frame, 0, std::max(maxframe - 1, 0));
    if ((own && g_winGame && g_winGame->m_redrawAll) || action != startAction || cur_frame != startFrame)
        m_partsDirty = 1;
    if (canvas && g_winGame) DrawUpdateBar(*canvas, CharacterArt::FromGame());
}
