/*
 * Runs a prize wheel: server messages fill the slots, start or stop the spin and open the window,
 * while drawing both paints and moves the highlight by the clock. In the large layout the play
 * button starts the wheel locally and the spin button then sends a request; in the small one play
 * sends a request and a message starts the wheel. The stop message names the winning prize. From
 * then until the highlight lands, item updates queued here are held back, and the window refuses
 * to close.
 */
#include "client/quest/ernie_wnd.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/game/win_game.h"
#include "client/items/item_image_cache.h"
#include "client/net/record_reader.h"
#include "client/shell/main_window.h"
#include "client/ui/button.h"
#include "client/ui/dialog_services.h"
#include "client/ui/hover_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

// The button callbacks are static and get no object, so they reach the window through this pointer
// and must allow for null.
CErnieWnd* CErnieWnd::s_window = nullptr;

namespace {

constexpr const char* kPack = "menu/ernie.dat";
constexpr int kWhite = 0xFFFFFF;
// Language lines: the play tooltip, the spin and close captions, the large layout's title and
// its text.
constexpr int kLinePlayTip = 153, kLineSpin = 154, kLineClose = 18, kLineTitle = 157, kLineText = 158;

// A count of 0 or less gives 0 instead of a remainder by zero.
int Random(int n) { return n > 0 ? RandNext() % n : 0; }

void DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y, int alpha) {
    if (!picture.m_data) return;
    picture.m_sprite.SetUserData(alpha);
    canvas.SetPos(x, y).Draw(picture.m_sprite, alpha >= 255 ? kDrawOpaque : kDrawBlend);
}

}  // namespace

void PrizeSlot::SetDescription(const char* text) {
    std::snprintf(description, sizeof description, "%s", text ? text : "");
    ConvertTextInPlace(description);
}

// Probes from a random slot and wraps round: with 5 slots and start 3 the order is 3, 4, 0, 1, 2.
// Marker 0 means free. When none is free, the start slot is overwritten. The count must be at
// least 1.
int PrizeSlot::Place(PrizeSlot* slots, int count, const CRecordReader& payload) {
    const int start = Random(count);
    int slot = start;
    for (int i = 0; i < count; ++i) {
        const int k = (start + i) % count;
        if (slots[k].marker == 0) {
            slot = k;
            break;
        }
    }
    PrizeSlot& s = slots[slot];
    s.marker = payload.U8(1);
    s.key = payload.I32(2);
    s.itemId = payload.I32(6);
    s.value = payload.I16(10);
    payload.CopyBytes(12, s.bytes, sizeof s.bytes);
    std::memset(s.name, 0, sizeof s.name);
    // Clearing the field and copying one byte less than its size keeps the name terminated.
    payload.CopyBytes(16, s.name, sizeof s.name - 1);
    s.icon = GetItemBagImage(s.itemId);
    return slot;
}

// Finds the slot by key, since prizes lie in random order; a key that no slot holds is ignored.
void PrizeSlot::Describe(PrizeSlot* slots, int count, const CRecordReader& payload) {
    const int32_t key = payload.I32(1);
    const std::string text(payload.Text(5));
    for (int k = 0; k < count; ++k)
        if (slots[k].key == key) {
            slots[k].SetDescription(text.c_str());
            return;
        }
}

CErnieWnd::CErnieWnd(void*, int, int, int, int) {
    CWindowPacks packs(kPack);
    LoadBackground("menu/ernie/back.tcb");
    m_largeBack.LoadTcb("menu/ernie/back.tcb");
    m_smallBack.LoadTcb("menu/ernie/back2.tcb");
    m_highlight.LoadTca("menu/ernie/sel.tca");
    char tip[128];
    std::snprintf(tip, sizeof tip, "%c%s", 27, DialogLanguageLine(kLinePlayTip));
    m_playButton = AddButton(80, 85, "menu/ernie/play.tca", nullptr, &OnPlayClick, DisplayText(tip));
    m_spinButton = AddButton(94, 224, "menu/share/newbutton.tca", DialogLanguageLine(kLineSpin), &OnSpinClick);
    m_closeButton = AddButton(140, 224, "menu/share/newbutton.tca", DialogLanguageLine(kLineClose), &OnCloseClick);
    CentreInGameArea();
    s_window = this;
    Reset(0);
}

CErnieWnd::~CErnieWnd() {
    // Item updates held for a landing that never comes still reach the bag (if there is one).
    ReleaseQueuedMessages();
    // A newer window may have registered itself since, and its pointer must stay.
    if (s_window == this) s_window = nullptr;
    if (CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr)
        if (box->m_owner == this) box->m_owner = nullptr;
}

int CErnieWnd::Reset(int) {
    // Reset mid-stop (a lost connection, a new login): the held item updates go to the bag now
    // rather than being dropped by the next opening.
    ReleaseQueuedMessages();
    m_open = 0;
    m_dirty = 0;
    return 1;
}

// Starts a draw from a clean state; closing changes nothing. The landed flag is not touched here
// but cleared by the kOpen message.
void CErnieWnd::OnShow(bool open) {
    if (!open) return;
    m_large = 1;
    m_buttonsInUse = 3;
    m_highlightCounter = 0;
    m_spinning = m_stopping = 0;
    // A zero marker frees the slot for Place, and a null icon makes IsReady false, so the play and
    // spin buttons do nothing until prizes arrive.
    for (PrizeSlot& s : m_slots) {
        s.marker = 0;
        s.icon = nullptr;
        s.description[0] = 0;
    }
    m_held.Clear();
    m_holding = 0;
    m_lastStep = 0;
    m_spinRequested = 0;
    m_spinButton->m_state = kButtonDisabled;
}

// The window takes the size of the chosen background, or keeps its size if that picture has no
// data. OnShow returns to the large layout, so choose the small one after opening.
void CErnieWnd::SetRolling(int large) {
    m_large = large ? 1 : 0;
    CPicture& back = m_large ? m_largeBack : m_smallBack;
    if (back.m_data) {
        m_width = back.m_width;
        m_height = back.m_height;
    }
    // Counts from the front of the button list: the small layout keeps only the first one, which
    // the constructor adds as play.
    m_buttonsInUse = m_large ? 3 : 1;
    m_dirty = 1;
}

// Looks at slot 0 alone. Place fills slots in random order, so other slots may still be empty when
// this turns true.
bool CErnieWnd::IsReady() const { return m_slots[0].icon && m_slots[0].icon->m_data; }

// Closable once the stop has come and the held updates are out, or while no prizes are shown; a
// wheel still turning keeps the window open.
bool CErnieWnd::CanClose() const { return (m_stopping && !m_holding) || !IsReady(); }

// Slots count from 1 here, as in m_target and the hover box's index, but from 0 in m_slots.
bool CErnieWnd::HasPrize(int k) const { return k >= 1 && k <= kSlots && m_slots[k - 1].HasDescription(); }

const char* CErnieWnd::GetPrize(int k) const { return k >= 1 && k <= kSlots ? m_slots[k - 1].description : nullptr; }

// Meant for the time while m_holding is set: without it ReleaseQueuedMessages returns early and
// the record would stay behind.
void CErnieWnd::QueueMessage(const CRecordReader& record) { m_held.Hold(record); }

void CErnieWnd::ReleaseQueuedMessages() {
    // Draw calls this on each frame after landing, so repeated calls must do nothing.
    if (!m_holding) return;
    m_held.Release();
    m_holding = 0;
}

void CErnieWnd::StartSpin() {
    m_spinning = 1;
    m_interval = kStartInterval;
    m_current = Random(kSlots);
    // Two clocks start together: m_spinStart measures the speed-up phase, m_lastStep the time
    // since the last move.
    m_spinStart = m_lastStep = timeGetTime();
}

void CErnieWnd::OnMessage(const CRecordReader& payload) {
    switch (payload.U8(0)) {
    case kPrize:
        PrizeSlot::Place(m_slots, kSlots, payload);
        m_dirty = 1;
        break;
    case kDescription: PrizeSlot::Describe(m_slots, kSlots, payload); break;
    case kSpin:
        // In the large layout OnPlayClick has already started the wheel, and a second start would
        // make the highlight jump.
        if (!m_large) StartSpin();
        break;
    case kStop: {
        const int marker = payload.U8(1);
        m_target = kNoTarget;
        // Stores the slot counting from 1: a marker found in m_slots[4] gives target 5. The first
        // match ends the search.
        for (int k = 0; k < kSlots && m_target == kNoTarget; ++k)
            if (m_slots[k].marker == marker) m_target = k + 1;
        m_holding = 1;
        m_stopping = 1;
        // Restarts the step clock, so the next move waits a full interval after the stop.
        m_lastStep = timeGetTime();
        DialogPlaySound(kStopSound);
        // A prize no slot holds: nothing will land, so the held updates go now and the wheel
        // may close with the highlight where it stands.
        if (m_target == kNoTarget) ReleaseQueuedMessages();
        break;
    }
    case kOpen:
        Show(true);
        // Left set from the previous draw, this would make the highlight jump to its target at the
        // next stop and dim the icons meanwhile.
        m_landed = 0;
        m_playButton->m_state = kButtonNormal;
        break;
    default: break;
    }
}

void CErnieWnd::OnPlayClick() {
    CErnieWnd* w = s_window;
    // m_spinning stays set after the wheel stops and is cleared by OnShow, so there is one spin
    // for each opening.
    if (!w || w->m_spinning || !w->IsReady()) return;
    DialogPlaySound(kPlaySound);
    if (!w->m_large) {
        // One draw a press: the button takes no second press (a double click) until the server
        // opens the next draw.
        DialogSendCommand("openbox\r\n");
        w->m_playButton->m_state = kButtonDisabled;
        return;
    }
    w->StartSpin();
    w->m_playButton->m_state = kButtonDisabled;
    w->m_spinButton->m_state = kButtonNormal;
}

void CErnieWnd::OnSpinClick() {
    CErnieWnd* w = s_window;
    if (!w || !w->m_large || !w->IsReady()) return;
    DialogSendCommand("zgdict rock start\r\n");
    w->m_spinButton->m_state = kButtonDisabled;
    // Lets Draw begin slowing the wheel in the large layout, where it otherwise keeps its speed
    // until the stop.
    w->m_spinRequested = 1;
}

void CErnieWnd::OnCloseClick() {
    if (s_window && s_window->CanClose()) s_window->Show(false);
}

void CErnieWnd::DrawHighlight(WCanvas& canvas, int slot, int frame) {
    if (!m_highlight.m_frames || m_highlight.m_frameCount <= 0 || slot < 0 || slot >= kSlots) return;
    // A frame outside the animation falls back to frame 0.
    WObject& f = m_highlight.m_frames[frame >= 0 && frame < m_highlight.m_frameCount ? frame : 0];
    canvas.SetPos(m_x + kSlotX[slot] - 2, m_y + kSlotY[slot] - 2).Draw(f, kDrawBlend);
}

void CErnieWnd::Draw(WCanvas& canvas) {
    const uint32_t now = timeGetTime();
    for (int i = 0; i < m_buttonsInUse && i < int(m_buttons.size()); ++i)
        m_buttons[size_t(i)]->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
    const int frames = m_highlight.m_frameCount > 0 ? m_highlight.m_frameCount : 1;
    // Each frame is shown for three draws: with 4 frames the counter runs from 0 to 11, and 3 to 5
    // show frame 1.
    m_highlightCounter = (m_highlightCounter + 1) % (3 * frames);
    // Clamped before the conversion, as a negative interval would become a huge unsigned wait.
    const uint32_t interval = uint32_t(m_interval < 0 ? 0 : m_interval);
    if (m_spinning && !m_stopping) {
        // The unsigned difference stays right when timeGetTime wraps round to 0.
        if (now - m_lastStep >= interval) {
            if (now - m_spinStart < kSpeedUpMs) {
                m_current = (m_current + 1) % kSlots;
                m_lastStep = now;
                // Each step in the speed-up phase shortens the wait: 45 goes to 25, then 5, then
                // 0.
                m_interval = m_interval > 20 ? m_interval - 20 : 0;
            } else if (now - m_lastStep > interval) {
                m_current = (m_current + 1) % kSlots;
                m_lastStep = now;
                // After the speed-up the small layout slows by 5 ms a step. The large one runs on
                // evenly until the player asks for the stop, then slows by 3.
                if (!m_large)
                    m_interval += 5;
                else if (m_spinRequested)
                    m_interval += 3;
            }
        }
        DrawHighlight(canvas, m_current, 0);
        // The button flickers between states 1 and 2 while the wheel turns; OnPlayClick refuses
        // presses by m_spinning, not by this state.
        m_playButton->m_state = 1 + Random(2);
    } else if (m_stopping) {
        // The target counts from 1 and m_current from 0: target 5 lands on index 4. A highlight
        // already there lands at once.
        if (m_target != kNoTarget && (m_current + 1 == m_target || m_landed)) {
            m_landed = 1;
            m_current = m_target - 1;
            DrawHighlight(canvas, m_current, m_highlightCounter / 3);
            m_playButton->m_state = kButtonDisabled;
            ReleaseQueuedMessages();
        } else {
            // Goes on slot by slot to the target, each wait 5 ms longer: from 100 the next ones
            // are 105 and 110. Without a target the highlight stays put.
            if (m_target != kNoTarget && now - m_lastStep > interval) {
                m_current = (m_current + 1) % kSlots;
                m_lastStep = now;
                m_interval += 5;
            }
            DrawHighlight(canvas, m_current, 0);
        }
    }
    for (int k = 0; k < kSlots; ++k) {
        CPicture* icon = m_slots[k].icon;
        if (!icon) continue;
        // After landing, the icons other than the winner's are drawn at about half strength.
        DrawPicture(canvas, *icon, m_x + kSlotX[k] + 15, m_y + kSlotY[k] + 15, m_landed && k != m_target - 1 ? 128 : 255);
    }
    if (m_large) {
        if (CMainWindowText* text = MainWindowText()) {
            const char* title = DialogLanguageLine(kLineTitle);
            // Centres the title in 163 pixels, taking 7 for each byte: 9 characters need 63,
            // leaving 50 on the left, so the text starts at m_x + 68.
            text->DrawPlainText(m_x + 18 + (163 - 7 * int(std::strlen(title))) / 2, m_y + 13, title, kWhite);
            text->DrawTextWrapped(m_x + 16, m_y + 178, DialogLanguageLine(kLineText), kWhite, 163, false, true, true, nullptr);
        }
        DrawBackground(canvas, m_largeBack);
    } else {
        DrawBackground(canvas, m_smallBack);
    }
}

// Takes coordinates relative to the window and counts both edges as inside; where slots touch, the
// lower index wins. Returns -1 between slots.
int CErnieWnd::SlotAt(int x, int y) const {
    for (int k = 0; k < kSlots; ++k)
        if (x >= kSlotX[k] && x <= kSlotX[k] + kSlotSize && y >= kSlotY[k] && y <= kSlotY[k] + kSlotSize) return k;
    return -1;
}

int CErnieWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    // Only buttons of the current layout are tested, so those the small layout does not draw
    // cannot be pressed.
    for (int i = 0; i < m_buttonsInUse && i < int(m_buttons.size()); ++i)
        if (m_buttons[size_t(i)]->Contains(x, y)) {
            PressButton(m_buttons[size_t(i)], wParam, lParam);
            return 1;
        }
    BeginDrag();
    return 1;
}

int CErnieWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CancelCursorModeUnlessKept();
    const int x = LocalX(lParam), y = LocalY(lParam);
    const int slot = SlotAt(x, y);
    if (slot >= 0) {
        if (!IsReady()) return 1;
        if (CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr) {
            box->m_owner = this;
            // Counted from 1, as DrawHoverRow and HasPrize expect.
            box->m_index = slot + 1;
            const int below = m_y + kSlotY[slot] + 30;
            box->SetAnchor(below, below, m_x + kSlotX[slot] + 30, 1);
        }
        PrizeSlot& s = m_slots[slot];
        char command[40];
        // The key goes out in hexadecimal: 255 is sent as ff, and -1 as ffffffff through the
        // unsigned cast. Even the longest key fits the buffer. Describe later matches the answer
        // by the same key.
        std::snprintf(command, sizeof command, "zgdict rock ? %x#\r\n", unsigned(s.key));
        RequestDescription(s.description, sizeof s.description, command);
        return 1;
    }
    for (int i = 0; i < m_buttonsInUse && i < int(m_buttons.size()); ++i)
        if (m_buttons[size_t(i)]->Contains(x, y)) {
            HoverButton(m_buttons[size_t(i)], m_x, m_y, wParam, lParam);
            break;
        }
    return 1;
}

int CErnieWnd::OnRButtonDown(WPARAM, LPARAM) {
    if (CanClose()) {
        Show(false);
        m_dirty = 1;
    }
    return 1;
}

bool CErnieWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    CErnieWnd* w = s_window;
    if (!w || box.m_owner != w) return false;
    // Off the prize slots the row passes, so the box's own text (a button's tooltip) shows.
    if (box.m_index < 1 || box.m_index > kSlots) return false;
    if (w->HasPrize(box.m_index)) box.DrawCentredBox(target, w->GetPrize(box.m_index));
    // True even while the description is still missing: the slot claims the row, so the box's own
    // text does not appear for it.
    return true;
}
