/*
 * Plays a prize draw in which a message fixes the result and the player's press only sets off the
 * stopping. Messages open the window, fill the slots of a ring and name the target and its digits;
 * StartSpin then sets the clocks. Draw calls Advance each frame, which moves ring and reels by
 * elapsed time and stops them in a chain: reel 1, reel 2, then the ring and reel 3 on the target.
 * One bonus command follows the end. Hovering a slot requests its description, which DrawHoverRow
 * shows in the shared hover box.
 */
#include "client/quest/mystery_chest_wnd.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/game/win_game.h"
#include "client/items/item_image_cache.h"
#include "client/net/record_reader.h"
#include "client/ui/dialog_services.h"
#include "client/ui/hover_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/modifier_keys.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

CMysteryChestWnd* CMysteryChestWnd::s_window = nullptr;

namespace {

constexpr const char* kPack = "menu/MysteryChest.dat";
// The ring: the border of an 8 x 7 grid of 42-pixel cells from (25, 58), clockwise from the top
// left.
constexpr int kGridX = 25, kGridY = 58, kCell = 42;
constexpr int kNameColours[5] = {0xFFFFFF, 0x00FFFF, 0xFFFF00, 0xF076FC, 0x00FF00};

int Random(int n) { return n > 0 ? RandNext() % n : 0; }

void DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y, int alpha = 255) {
    if (!picture.m_data) return;
    picture.m_sprite.SetUserData(alpha);
    canvas.SetPos(x, y).Draw(picture.m_sprite, alpha >= 255 ? kDrawOpaque : kDrawBlend);
}

void DrawFrame(WCanvas& canvas, CAnimation& animation, int frame, int x, int y) {
    if (!animation.m_frames || animation.m_frameCount <= 0) return;
    canvas.SetPos(x, y).Draw(animation.m_frames[frame % animation.m_frameCount], kDrawBlend);
}

bool Same(const uint8_t (&v)[3], int a) { return v[0] == a && v[1] == a && v[2] == a; }

}  // namespace

CMysteryChestWnd::CMysteryChestWnd(void*, int, int, int, int) {
    CWindowPacks packs(kPack);
    LoadBackground("menu/MysteryChest/back.tcb");
    CentreInGameArea();
    char path[64];
    for (int i = 0; i < 5; ++i) {
        std::snprintf(path, sizeof path, "menu/MysteryChest/circularity/%02d.tcb", i + 1);
        m_decoration[i].LoadTcb(path);
        std::snprintf(path, sizeof path, "menu/MysteryChest/colorbutton/%d.tcb", i + 1);
        m_colourButton[i].LoadTcb(path);
    }
    m_reelFrames[0].LoadTcb("menu/MysteryChest/buttom0.tcb");
    m_reelFrames[1].LoadTcb("menu/MysteryChest/buttom1.tcb");
    for (int d = 0; d < kDigits; ++d) {
        std::snprintf(path, sizeof path, "menu/MysteryChest/award/%02d.tcb", d + 1);
        m_digitPictures[d].LoadTcb(path);
    }
    m_frame.LoadTcb("menu/MysteryChest/frame.tcb");
    m_marks[0].LoadTca("menu/MysteryChest/green.tca");
    m_marks[1].LoadTca("menu/MysteryChest/blue.tca");
    m_marks[2].LoadTca("menu/MysteryChest/purple .tca");
    // Slot 7 is the top right corner at (319, 58), slot 8 lies below it at (319, 100), slot 14 is
    // at (277, 310) and slot 25 at (25, 100), just under slot 0.
    for (int k = 0; k < kSlots; ++k) {
        int col, row;
        if (k < 8) col = k, row = 0;                    // the top row, rightwards
        else if (k < 14) col = 7, row = k - 7;          // the right column, down
        else if (k < 21) col = 20 - k, row = 6;         // the bottom row, leftwards
        else col = 0, row = 26 - k;                     // the left column, up
        m_slotX[k] = kGridX + col * kCell;
        m_slotY[k] = kGridY + row * kCell;
    }
    s_window = this;
    Reset(0);
}

CMysteryChestWnd::~CMysteryChestWnd() {
    if (s_window == this) s_window = nullptr;
    // The hover box holds a plain pointer to its owner, so it must let go before the window is
    // gone.
    if (CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr)
        if (box->m_owner == this) box->m_owner = nullptr;
}

int CMysteryChestWnd::Reset(int) {
    m_open = 0;
    m_dirty = 0;
    m_markCounter = 0;
    for (Result& r : m_results) r = Result{};
    return 1;
}

// Empties the slots, so the items have to arrive after the window opens. The target, its digits
// and the digits on the reels are not touched and carry over.
void CMysteryChestWnd::OnShow(bool open) {
    if (!open) return;
    m_decorationStart = m_ringBase = m_pressTime = 0;
    m_rolling = m_stopPressed = 0;
    for (uint32_t& t : m_reelStep) t = 0;
    m_reel1Stopped = m_reel2Stopped = m_finished = 0;
    m_ringOffset = 0;
    for (Result& r : m_results) r = Result{};
    for (PrizeSlot& s : m_slots) s = PrizeSlot{};
    m_bonusSent = m_closable = 0;
    m_reel1StopTime = m_reel2StopTime = m_finishTime = 0;
    m_distanceKnown = 0;
    m_distance = 0;
    m_phase2Entered = m_phase3Entered = m_buttonPressed = m_extraLap = m_ringStopped = 0;
    m_reel3Final = 0;
    m_ringCounter = 0;
}

bool CMysteryChestWnd::HasItem(int k) const { return k >= 1 && k <= kSlots && m_slots[k - 1].HasDescription(); }

const char* CMysteryChestWnd::GetItemText(int k) const {
    return k >= 1 && k <= kSlots ? m_slots[k - 1].description : nullptr;
}

int32_t CMysteryChestWnd::GetItemId(int k) const { return k >= 1 && k <= kSlots ? m_slots[k - 1].itemId : 0; }

// The three values must be equal to give a mark: 8, 8, 8 is blue, and 1, 1, 1 is blue at quality 3
// and purple otherwise. A mix such as 2, 2, 1 returns the kind passed in.
int CMysteryChestWnd::MarkKind(const uint8_t (&v)[3], int quality, int kind) {
    if (Same(v, 2) || Same(v, 3) || (Same(v, 1) && quality != 3)) kind = kPurple;
    if (Same(v, 8) || (Same(v, 1) && quality == 3)) kind = kBlue;
    if (Same(v, 5) || Same(v, 4)) kind = kGreen;
    return kind;
}

void CMysteryChestWnd::StartSpin() {
    const uint32_t now = timeGetTime();
    m_decorationStart = m_ringBase = now;
    for (uint32_t& t : m_reelStep) t = now;
    m_rolling = 1;
}

void CMysteryChestWnd::OnMessage(const CRecordReader& payload) {
    switch (payload.U8(0)) {
    case kItem:
        PrizeSlot::Place(m_slots, kSlots, payload);
        // A key in the last slot is the sign that the ring is filled; the others are not checked,
        // and a further item message starts the clocks again.
        if (m_slots[kSlots - 1].key != 0) StartSpin();
        break;
    case kTarget: {
        int marker = payload.U8(1);
        if (marker < 1 || marker > kSlots) marker = 1 + Random(kSlots);
        // The marker is matched against the slots, not used as an index, so the item must be there
        // before the target. Without a match m_target keeps its value.
        for (int k = 0; k < kSlots; ++k)
            if (m_slots[k].marker == marker) {
                m_target = uint8_t(k);
                break;
            }
        for (int r = 0; r < kReels; ++r) {
            // Digits arrive counted from 1 and are stored from 0: a 3 becomes 2, the picture
            // award/03. A value out of range is replaced by a random digit.
            const int v = payload.U8(size_t(2 + r));
            m_targetDigits[r] = uint8_t(v >= 1 && v <= kDigits ? v - 1 : Random(kDigits));
        }
        break;
    }
    case kOpen: Show(true); break;
    case kClosable: m_closable = 1; break;
    case kDescription: PrizeSlot::Describe(m_slots, kSlots, payload); break;
    case kResult: {
        const int32_t key = payload.I32(1);
        for (int k = 0; k < kSlots; ++k)
            if (m_slots[k].key == key) {
                Result& r = m_results[k];
                r.key = key;
                for (int i = 0; i < 3; ++i) r.values[i] = payload.U8(size_t(5 + i));
                r.kind = MarkKind(r.values, m_slots[k].bytes[1], r.kind);
                break;
            }
        break;
    }
    default: break;
    }
    m_dirty = 1;
}

bool CMysteryChestWnd::StepReel(int reel, uint32_t now, uint32_t period) {
    // Moves at most one digit a call, however late the frame is. True means a new digit has just
    // come up, so Advance tests for a stop once per digit.
    if (now - m_reelStep[reel] < period) return false;
    m_digits[reel] = (m_digits[reel] + 1) % kDigits;
    m_reelStep[reel] = now;
    return true;
}

int CMysteryChestWnd::HighlightedSlot() const {
    if (m_rolling || m_ringStopped) {
        if (m_ringStopped) return m_target;
        return int(m_ringCounter % kSlots);
    }
    // After the spin the target stays lit, even if reel 3 finished before the ring was marked as
    // stopped. With neither a spin nor a press it is slot 0.
    return m_stopPressed ? m_target : 0;
}

void CMysteryChestWnd::Advance(uint32_t now) {
    if (m_rolling) {
        // The ring: 80 ms a slot before the press, 50 while reel 2 turns, 100 after it. The
        // counter restarts from the offset after a whole round, which leaves the slot as it is.
        auto run = [&](uint32_t step) {
            m_ringCounter = int64_t((now - m_ringBase) / step) + m_ringOffset;
            if (m_ringCounter >= m_ringOffset + kSlots) {
                m_ringBase = now;
                m_ringCounter = m_ringOffset;
            }
        };
        if (!m_stopPressed) {
            run(80);
        } else if (!m_reel2Stopped) {
            if (!m_phase2Entered) {
                m_phase2Entered = 1;
                // A new step length needs a new base, or the ring would jump: 800 ms is counter 10
                // at 80 ms a step but 16 at 50. Taking the present slot as offset and now as base
                // keeps it in place.
                m_ringOffset = int32_t(m_ringCounter % kSlots);
                m_ringBase = now;
            }
            run(50);
        } else if (!m_ringStopped) {
            if (!m_distanceKnown) {
                m_distanceKnown = 1;
                // The slots still to go. On a ring of 26 with target 3 and the light on 20 that is
                // 9; below 10 a whole lap is added, giving 35.
                m_distance = int32_t((m_target - m_ringCounter % kSlots + kSlots) % kSlots);
                if (m_distance < 10) {
                    m_distance += kSlots;
                    m_extraLap = 1;
                }
            }
            if (!m_phase3Entered) {
                m_phase3Entered = 1;
                m_ringOffset = int32_t(m_ringCounter % kSlots);
                m_ringBase = now;
            }
            run(100);
            if (m_ringCounter % kSlots == m_target) {
                // On the extra lap the first pass goes on.
                const uint32_t since = now - m_reel2StopTime;
                const int near = m_distance % kSlots;
                // For a distance of 35, near is 9, and the first arrival about 900 ms in falls
                // between 800 and 1100, so the ring passes on. The margins allow for a ring base
                // taken a frame after reel 2 stopped. Signed values are needed because near = 0
                // gives a lower bound of -100.
                const bool firstPass = m_extraLap && int64_t(since) > int64_t(near) * 100 - 100 &&
                                       int64_t(since) < int64_t(near + 2) * 100;
                if (!firstPass) m_ringStopped = 1;
            }
        }

        // The reels.
        if (!m_stopPressed) {
            for (int r = 0; r < kReels; ++r) StepReel(r, now, kFastStep);
        } else {
            // StepReel has to come before the time test because it turns the reel; placed after
            // it, the reel would stand still until the pause was over. Reel 2 below follows the
            // same rule.
            if (!m_reel1Stopped && StepReel(0, now, kSlowStep) && now - m_pressTime >= kReelPause &&
                m_digits[0] == m_targetDigits[0]) {
                m_reel1Stopped = 1;
                m_reel1StopTime = now;
            }
            if (!m_reel2Stopped &&
                StepReel(1, now, m_reel1Stopped ? kSlowStep : kFastStep) && m_reel1Stopped &&
                now - m_reel1StopTime >= kReelPause && m_digits[1] == m_targetDigits[1]) {
                m_reel2Stopped = 1;
                m_reel2StopTime = now;
            }
            if (!m_reel3Final) {
                StepReel(2, now, kFastStep);
                // The wait equals the ring's 100 ms for each remaining slot, so both arrive
                // together. In the call where reel 2 stops, the distance is not worked out yet and
                // is still 0, which m_distanceKnown guards against.
                if (m_reel2Stopped && m_distanceKnown && now - m_reel2StopTime >= uint32_t(m_distance) * 100) {
                    m_reel3Final = 1;
                    // The target digit need not follow the present one, so DrawReel scrolls from
                    // this saved digit straight to the target during one slow step.
                    m_reel3From = m_digits[2];
                    m_reelStep[2] = now;
                }
            } else if (now - m_reelStep[2] >= kSlowStep) {
                m_digits[2] = m_targetDigits[2];
                m_finished = 1;
                m_finishTime = now;
                m_rolling = 0;
            }
        }
    }
    // Stands outside the rolling block because the end of the spin clears m_rolling; m_bonusSent
    // keeps the command to one a round.
    if (m_finished && !m_bonusSent && now - m_finishTime > kBonusDelay) {
        m_bonusSent = 1;
        DialogSendCommand("boxbonus 888 \r\n");
    }
}

void CMysteryChestWnd::DrawReel(WCanvas& canvas, int reel, uint32_t now) {
    const int x = m_x + kReelX[reel], y = m_y + kReelY;
    if (!m_rolling && !m_stopPressed) {
        DrawPicture(canvas, m_digitPictures[1], x, y);
        return;
    }
    const bool moving = m_rolling && !(reel == 0 && m_reel1Stopped) && !(reel == 1 && m_reel2Stopped);
    if (!moving) {
        DrawPicture(canvas, m_digitPictures[m_digits[reel]], x, y);
        return;
    }
    const bool slow = (reel == 0) || (reel == 1 && m_reel1Stopped) || (reel == 2 && m_reel3Final);
    const uint32_t since = now - m_reelStep[reel];
    const int scroll = int(slow ? since / 4 : since / 2);
    const int height = m_digitPictures[0].m_height > 0 ? m_digitPictures[0].m_height : 1;
    const int from = reel == 2 && m_reel3Final ? m_reel3From : m_digits[reel];
    const int next = reel == 2 && m_reel3Final ? m_targetDigits[2] : (from + 1) % kDigits;
    // Both pictures move up together, one leaving and one entering. The limit holds the entering
    // one in place when a frame comes late. With height 60 and shift 50 they stand at y - 50 and y
    // + 10.
    const int shift = scroll < height ? scroll : height;
    DrawPicture(canvas, m_digitPictures[from], x, y - shift);
    DrawPicture(canvas, m_digitPictures[next], x, y - shift + height);
}

void CMysteryChestWnd::Draw(WCanvas& canvas) {
    const uint32_t now = timeGetTime();
    Advance(now);
    CMainWindowText* text = MainWindowText();
    if (text && g_modifierKeys && g_modifierKeys->m_alt)
        for (int k = 0; k < kSlots; ++k) {
            if (!m_slots[k].name[0]) continue;
            char name[PrizeSlot::kNameSize];
            std::snprintf(name, sizeof name, "%s", m_slots[k].name);
            const int quality = m_slots[k].bytes[1];
            const int colour = quality >= 1 && quality <= 4 ? kNameColours[quality] : kNameColours[0];
            const char* shown = DisplayText(name);
            text->DrawTextWrapped(m_x + m_slotX[k], m_y + m_slotY[k], shown, colour, 40, false, true, false, nullptr);
            text->DrawTextWrapped(m_x + m_slotX[k] + 1, m_y + m_slotY[k] + 1, shown, 0, 40, false, true, false, nullptr);
        }
    const int slot = HighlightedSlot();
    DrawPicture(canvas, m_frame, m_x + m_slotX[slot], m_y + m_slotY[slot]);
    if (!m_finished) {
        const int greenFrames = m_marks[0].m_frameCount > 0 ? m_marks[0].m_frameCount : 1;
        // Each animation frame lasts four draws: with 6 green frames the counter runs from 0 to 23
        // and gives 0 to 5. DrawFrame wraps that to the length of the other animations.
        m_markCounter = (m_markCounter + 1) % (4 * greenFrames);
        for (int k = 0; k < kSlots; ++k) {
            const int kind = m_results[k].kind;
            if (kind < kGreen || kind > kPurple) continue;
            DrawFrame(canvas, m_marks[kind - kGreen], m_markCounter / 4, m_x + m_slotX[k] - 2, m_y + m_slotY[k] - 4);
        }
    }
    m_buttonFrame = (m_buttonFrame + 1) % 15;
    // The five colours change every third draw; after the press the button keeps the first.
    DrawPicture(canvas, m_colourButton[m_buttonPressed ? 0 : m_buttonFrame / 3], m_x + kButtonX, m_y + kButtonY);
    // The decoration's two sparks move outwards and start again every 700 ms.
    static const struct { uint32_t until; int x1, x2, y; } kDecoration[5] = {
        {100, 135, 215, 263}, {200, 110, 248, 250}, {400, 98, 267, 232}, {600, 94, 276, 215}, {700, 92, 281, 200}};
    const uint32_t phase = (now - m_decorationStart) % 700;
    // The times in the table rise, so the first one above the phase wins: 150 picks the second
    // entry.
    for (int i = 0; i < 5; ++i)
        if (phase < kDecoration[i].until) {
            DrawPicture(canvas, m_decoration[i], m_x + kDecoration[i].x1, m_y + kDecoration[i].y);
            DrawPicture(canvas, m_decoration[i], m_x + kDecoration[i].x2, m_y + kDecoration[i].y);
            break;
        }
    for (int k = 0; k < kSlots; ++k)
        if (CPicture* icon = m_slots[k].icon)
            DrawPicture(canvas, *icon, m_x + m_slotX[k] + 20, m_y + m_slotY[k] + 20, m_finished && k != m_target ? 120 : 255);
    DrawBackground(canvas);
    for (int r = 0; r < kReels; ++r) DrawReel(canvas, r, now);
    DrawPicture(canvas, m_reelFrames[1], m_x + 75, m_y + 125);
    DrawPicture(canvas, m_reelFrames[0], m_x + 152, m_y + 124);
    DrawPicture(canvas, m_reelFrames[1], m_x + 227, m_y + 125);
}

int CMysteryChestWnd::OnLButtonDown(WPARAM, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    const CPicture& button = m_colourButton[0];
    // Accepts one press a round, since m_stopPressed stays set until the next opening. The press
    // only records the time and leaves the stopping to Advance.
    if (!m_stopPressed && x > kButtonX && x < kButtonX + button.m_width && y > kButtonY &&
        y < kButtonY + button.m_height) {
        m_stopPressed = 1;
        m_pressTime = timeGetTime();
        m_buttonPressed = 1;
    }
    return 1;
}

int CMysteryChestWnd::SlotAt(int x, int y) const {
    for (int k = 0; k < kSlots; ++k)
        if (x >= m_slotX[k] && x <= m_slotX[k] + kSlotSize && y >= m_slotY[k] && y <= m_slotY[k] + kSlotSize) return k;
    return -1;
}

int CMysteryChestWnd::OnMouseMove(WPARAM, LPARAM lParam) {
    CancelCursorModeUnlessKept();
    const int slot = SlotAt(LocalX(lParam), LocalY(lParam));
    if (slot < 0) return 1;
    if (CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr) {
        box->m_owner = this;
        box->m_index = slot + 1;
        const int below = m_y + m_slotY[slot] + 30;
        box->SetAnchor(below, below, m_x + m_slotX[slot] + 30, 1);
    }
    PrizeSlot& s = m_slots[slot];
    char command[40];
    // The request names the slot by its marker, not by its place on the ring.
    std::snprintf(command, sizeof command, "openbox ? %d \r\n", s.marker);
    RequestDescription(s.description, sizeof s.description, command);
    return 1;
}

int CMysteryChestWnd::OnRButtonDown(WPARAM, LPARAM) {
    // A right click has no effect until the kClosable message has come, and each opening clears
    // that permission.
    if (m_closable) Show(false);
    return 1;
}

bool CMysteryChestWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    CMysteryChestWnd* w = s_window;
    if (!w || box.m_owner != w) return false;
    // Off the slots the row passes, so the box's own text shows.
    if (box.m_index < 1 || box.m_index > kSlots) return false;
    // An empty slot counts as handled with nothing drawn, so the box does not fall back to its own
    // text.
    if (!w->HasItem(box.m_index)) return true;
    // Without a big picture of the item the item box is the centred box.
    box.DrawItemBox(target, GetItemBigImage(w->GetItemId(box.m_index)), w->GetItemText(box.m_index), 2);
    return true;
}
