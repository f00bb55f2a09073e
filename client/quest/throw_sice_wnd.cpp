/*
 * Offers the player a timed bet on an item, with its icon, a short text and a bar that grows as
 * the time runs out. SetItem stores the offer and its seconds, while OnShow starts the clock, so
 * the time counts from the opening of the window. Draw advances the countdown through
 * StepCountdown, which closes the window at the end without sending anything. Bet sends the item's
 * id and closes the window at once.
 */
#include "client/quest/throw_sice_wnd.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/social/send_line.h"
#include "client/ui/coloured_text.h"
#include "client/ui/hover_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/offer_icon.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/win32/clock.h"

namespace {

constexpr const char* kPack = "menu/throwsice.dat";
constexpr int kWhite = 0xFFFFFF;
constexpr int kLineClose = 19, kLineBet = 786;
constexpr int kBarX = 15, kBarY = 55;
constexpr int kIconX = 29, kIconY = 29;
constexpr int kTextX = 56, kTextY = 14;

// The button callbacks have no object of their own, so they find the window here; null means there
// is no game or no window to act on.
CThrowSiceWnd* Self() { return g_winGame ? g_winGame->m_throwSiceWnd : nullptr; }

void OnClose() {
    if (CThrowSiceWnd* w = Self()) w->Show(false);
}

void OnBet() {
    if (CThrowSiceWnd* w = Self()) w->Bet();
}

char* Shown(int line) { return DisplayText(const_cast<char*>(LanguageLine(line))); }

void DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y) {
    // A picture without data is skipped, so a missing icon or bar piece leaves a gap and the rest
    // is still drawn.
    if (!picture.m_data) return;
    picture.m_sprite.SetUserData(255);
    canvas.SetPos(x, y).Draw(picture.m_sprite, kDrawOpaque);
}

}  // namespace

CThrowSiceWnd::CThrowSiceWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs(kPack);
        LoadBackground("menu/throwsice/back.tcb");
        m_barFrame.LoadTcb("menu/throwsice/elapsed.tcb");
        m_barLeft.LoadTcb("menu/throwsice/left.tcb");
        m_barMiddle.LoadTcb("menu/throwsice/middle.tcb");
        m_barRight.LoadTcb("menu/throwsice/right.tcb");
        m_closeButton = AddButton(155, 6, "menu/share/close.tca", nullptr, OnClose, Shown(kLineClose));
        m_betButton = AddButton(126, 48, "menu/share/newbutton.tca", LanguageLine(kLineBet), OnBet);
    }
    CentreInGameArea();
    Reset(0);
}

int CThrowSiceWnd::Reset(int) {
    m_open = 0;
    m_countdown = 0;
    m_startTick = 0;
    m_elapsed = 0;
    m_barSteps = kBarSteps;
    m_itemId = m_templateId = 0;
    m_countdownSeconds = 0;
    std::memset(m_itemDesc, 0, sizeof m_itemDesc);
    std::memset(m_itemText, 0, sizeof m_itemText);
    return 1;
}

// Closing changes nothing here. Opening clears the description, so hovering cannot show one left
// from an earlier item.
void CThrowSiceWnd::OnShow(bool open) {
    if (!open) return;
    m_startTick = timeGetTime();
    m_elapsed = 0;
    std::memset(m_itemDesc, 0, sizeof m_itemDesc);
}

// The data holds the item id at byte 0, the template id at 4, the seconds at 8 and the text from
// 12. The start tick is not touched.
void CThrowSiceWnd::SetItem(const CRecordReader& data) {
    m_itemId = data.I32(0);
    m_templateId = data.I32(4);
    m_countdownSeconds = data.U32(8);
    m_countdown = static_cast<float>(m_countdownSeconds);
    std::memset(m_itemText, 0, sizeof m_itemText);
    data.CopyText(12, m_itemText, sizeof m_itemText);
    std::memset(m_itemDesc, 0, sizeof m_itemDesc);
    LoadOfferIcon(m_icon, m_templateId);
    m_dirty = 1;
    // A bet with no time at all is over before it starts.
    StepCountdown();
}

// Turns the time since opening into bar steps and closes the window once the bar is full. A closed
// window is left alone, so an offer stored before opening is not ended early.
void CThrowSiceWnd::StepCountdown() {
    if (!m_open) return;
    if (m_countdown > 0) {
        // The unsigned subtraction stays right when the millisecond tick wraps past zero between
        // the two readings.
        const uint32_t product = (timeGetTime() - m_startTick) * uint32_t(m_barSteps);
        // With a countdown of 20 seconds, 5000 ms give 5000 * m_barSteps / 20000, a quarter of the
        // bar.
        const double steps = product / (static_cast<double>(m_countdown) * 1000.0);
        if (steps < m_barSteps) {
            m_elapsed = static_cast<int32_t>(steps);
            return;
        }
    }
    m_elapsed = m_barSteps;
    Show(false);
}

void CThrowSiceWnd::Bet() {
    // The id goes out in hexadecimal: 255 is sent as "team bet ff#".
    SendSocialLine("team bet %x#", static_cast<unsigned>(m_itemId));
    Show(false);
}

// Breaks the text into at most two lines, keeping double-byte characters whole. A null text gives
// an empty string.
void CThrowSiceWnd::LayoutText(const char* text, char* out, size_t size) {
    if (!out || size == 0) return;
    out[0] = 0;
    if (!text) return;
    std::string s;
    std::vector<size_t> starts;  // where each character of the current line begins in s
    int lines = 1;
    // The break position is an offset in the source text, not a length of the current line.
    size_t next = kLineBytes;
    const size_t n = strnlen(text, kTextBytes - 1);
    // Where a third line would begin the text ends in three dots, which take the place of
    // `drop` bytes of whole characters before the break.
    auto endWithDots = [&](size_t drop) {
        size_t removed = 0;
        // Whole characters go until at least `drop` bytes are gone: for 1, "ab" becomes "a...",
        // but a double-byte last character loses both bytes. As starts is cleared at each line
        // break, the line above is never shortened.
        while (removed < drop && !starts.empty()) {
            removed += s.size() - starts.back();
            s.resize(starts.back());
            starts.pop_back();
        }
        s += "...";
    };
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            // A line feed on the second line would open a third, so the dots are added there
            // without removing anything.
            if (lines == 2) {
                s += "...";
                break;
            }
            s += '\n';
            starts.clear();
            ++lines;
            ++i;
            continue;
        }
        // A lead byte at the very end has no second byte to take along and counts as a single
        // character.
        const size_t width = IsLeadByte(c) && i + 1 < n ? 2 : 1;
        if (i + width > next) {
            // At the break position itself, or a double-byte character straddling it.
            const bool straddles = i < next;
            if (lines == 2) {
                endWithDots(straddles ? 2 : 1);
                break;
            }
            s += '\n';
            starts.clear();
            ++lines;
            next += kLineBytes;
        }
        starts.push_back(s.size());
        s.append(text + i, width);
        i += width;
    }
    // The added line breaks and dots can make the result longer than the source, so the copy is
    // cut to the caller's buffer.
    CopyTextCut(out, size, s.c_str());
}

int CThrowSiceWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    return OfferWindowMouseMove(*this, g_winGame ? g_winGame->m_hoverBox : nullptr, wParam, lParam, m_itemDesc,
                                sizeof m_itemDesc, m_itemId);
}

int CThrowSiceWnd::OnKeyDown(int, LPARAM) { return 1; }

bool CThrowSiceWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    const CThrowSiceWnd* w = Self();
    return w && DrawOfferDescription(box, target, w, w->m_itemDesc);
}

void CThrowSiceWnd::Draw(WCanvas& canvas) {
    StepCountdown();
    // The step above may just have closed the window.
    if (!m_open) return;
    DrawPicture(canvas, m_barLeft, m_x + kBarX, m_y + kBarY);
    // The middle pieces stand one pixel apart: with m_elapsed at 10 they cover offsets 16 to 25
    // and the right end follows at 26.
    for (int i = 0; i < m_elapsed; ++i) DrawPicture(canvas, m_barMiddle, m_x + kBarX + 1 + i, m_y + kBarY);
    DrawPicture(canvas, m_barRight, m_x + kBarX + 1 + m_elapsed, m_y + kBarY);
    DrawPicture(canvas, m_barFrame, m_x + kBarX - 2, m_y + kBarY);
    if (CMainWindowText* text = MainWindowText()) {
        char lines[kTextBytes];
        // Laid out into a local buffer on each draw, so m_itemText keeps the text as it was
        // received.
        LayoutText(m_itemText, lines, sizeof lines);
        text->DrawTextWrapped(m_x + kTextX, m_y + kTextY, DisplayText(lines), kWhite, 0, false, false, false, nullptr);
    }
    DrawPicture(canvas, m_icon, m_x + kIconX, m_y + kIconY);
    DrawButtons(canvas);
    DrawBackground(canvas);
}
