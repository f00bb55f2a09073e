/*
 * Keeps a scrollable list of gourd channels, draws it beside the selected channel's details and
 * sends the request that draws a gourd. Records enter through OnMessage, which fills m_channels;
 * m_selected and m_topRow are indexes into that list, and SelectedChannel is the checked way from
 * the first to a channel. Clicks and the scroll bar move those indexes, and Draw reads them
 * afresh. ClearChannels needs the scroll bar to exist, so the constructor creates it before
 * calling Reset.
 */
#include "client/quest/gourd_channel_wnd.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/social/send_line.h"
#include "client/ui/main_window_text.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/application.h"

namespace {

constexpr const char* kPack = "menu/gourd.dat";
constexpr int kWhite = 0xFFFFFF, kBlack = 0x000000;
// The list's area: rows of 25 pixels from y 47.
constexpr int kListLeft = 20, kListRight = 174, kListTop = 47, kListBottom = 193;
constexpr int kRowTextX = 20, kRowTextY = 51, kBarLeft = 19, kBarRight = 173, kBarY = 53;
constexpr size_t kRecordNameBytes = 19;

// The window's explanation, kept by the program, in the game's text encoding.
const char* Explanation() {
    static const std::string text = Utf8ToGbk(
        "领取经验未满的济世葫芦在身上，可以增加你打怪获得的经验的10％,每人一次只可以从济世葫芦领取频道领取一个济世葫芦。");
    return text.c_str();
}

CGourdChannelWnd* Self() { return g_winGame ? g_winGame->m_gourdChannelWnd : nullptr; }

// The button takes a plain function, so the window is found through g_winGame, and nothing happens
// when the game or the window is missing.
void OnDraw() {
    if (CGourdChannelWnd* w = Self()) w->OnDrawButton();
}

}  // namespace

CGourdChannelWnd::CGourdChannelWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs(kPack);
        LoadBackground("menu/gourd/channel_back.tcb");
        m_selectionBar.LoadTcb("menu/gourd/sel_back.tcb");
        m_drawButton = AddButton(203, 118, "menu/gourd/draw.tca", nullptr, OnDraw);
        m_scrollBar = new CScrollBar(this, 180, 47, 10, 147, "menu/share/scroll.tca", kScrollVertical, nullptr);
        m_scrollBar->SetChangeCallback(HostMethod<CGourdChannelWnd, &CGourdChannelWnd::OnScroll>, 0);
    }
    CentreInGameArea();
    Reset(0);
}

CGourdChannelWnd::~CGourdChannelWnd() { delete m_scrollBar; }

int CGourdChannelWnd::Reset(int) {
    m_selected = -1;
    m_open = 0;
    m_topRow = 0;
    // The channels were the last server's: the next session lists its own.
    ClearChannels();
    return 1;
}

void CGourdChannelWnd::OnShow(bool open) {
    if (!open) return;
    m_selected = -1;
    m_topRow = 0;
}

void CGourdChannelWnd::ClearChannels() {
    // The choice goes with the list it was made in: the list that comes next has its own rows.
    m_channels.clear();
    m_selected = -1;
    m_scrollBar->SetCount(0);
    m_scrollBar->SetPosition(0);
    m_dirty = 1;
}

void CGourdChannelWnd::OnMessage(const CRecordReader& data) {
    if (data.U8(0) == 0) return;
    Channel c;
    c.id = data.I32(0);
    c.capacity = data.I32(4);
    c.occupancy = data.I32(8);
    // One byte fewer than the zeroed name field holds is copied, so a name that fills all 19 bytes
    // still ends in a zero.
    data.CopyBytes(12, c.name, kRecordNameBytes);
    for (Channel& known : m_channels)
        if (known.id == c.id) {
            known = c;
            m_dirty = 1;
            return;
        }
    if (m_channels.size() >= size_t(kMaxChannels)) {
        m_channels.erase(m_channels.begin());
        // The selection stays on its channel; the dropped one's selection goes.
        if (m_selected >= 0) --m_selected;
    }
    m_channels.push_back(c);
    // ClearChannels leaves the bar's count at 0, and it stays there until the seventh channel
    // makes it 8: up to six channels fit without scrolling.
    if (m_channels.size() > size_t(kVisibleRows)) m_scrollBar->SetCount(int(m_channels.size()) + 1);
    m_dirty = 1;
}

const CGourdChannelWnd::Channel* CGourdChannelWnd::SelectedChannel() const {
    // m_selected can point past the end, because a click on an empty row is stored too; such a row
    // counts as no selection.
    return m_selected >= 0 && size_t(m_selected) < m_channels.size() ? &m_channels[size_t(m_selected)] : nullptr;
}

void CGourdChannelWnd::OnDrawButton() {
    const Channel* c = SelectedChannel();
    if (!c) return;
    // The id must be used before ClearChannels, since c points into the vector that call empties.
    SendSocialLine("hulu 4 %d", c->id);
    ClearChannels();
    SendSocialLine("hulu 8");
}

int CGourdChannelWnd::OnScroll(int position, int) {
    m_topRow = position;
    m_dirty = 1;
    return 1;
}

int CGourdChannelWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (m_scrollBar->OnLButtonDown(wParam, lParam)) return 1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    // Both edges count as inside: 193 - 47 = 146 and 146 / 25 = 5, so the lowest pixel still falls
    // in the sixth row. With m_topRow 3, a click at y 100 selects 3 + 53 / 25 = 5.
    if (x >= kListLeft && x <= kListRight && y >= kListTop && y <= kListBottom) {
        // The row under the mouse, whether or not a channel stands there.
        m_selected = m_topRow + (y - kListTop) / kRowHeight;
        m_dirty = 1;
        return 1;
    }
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    BeginDrag();
    return 1;
}

int CGourdChannelWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    m_scrollBar->OnLButtonUp(wParam, lParam);
    return 1;
}

int CGourdChannelWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (m_scrollBar->OnMouseMove(wParam, lParam)) return 1;
    return CGameWindow::OnMouseMove(wParam, lParam);
}

int CGourdChannelWnd::OnKeyDown(int, LPARAM) { return 1; }

void CGourdChannelWnd::Draw(WCanvas& canvas) {
    // What is drawn first lies on top: the selected name in white, then its bar, then the black
    // names of the loop below, and the background last.
    DrawButtons(canvas);
    m_scrollBar->Draw(canvas, 0, 255);
    CMainWindowText* text = MainWindowText();
    if (const Channel* c = SelectedChannel()) {
        const int row = m_selected - m_topRow;
        if (row >= 0 && row < kVisibleRows) {
            if (text) text->DrawPlainText(m_x + kRowTextX, m_y + kRowTextY + kRowHeight * row, c->name, kWhite);
            if (m_selectionBar.m_data) {
                m_selectionBar.m_sprite.SetUserData(255);
                // The picture is repeated across the row; the step of 1 for a width of 0 keeps the
                // loop from running forever.
                for (int x = kBarLeft; x <= kBarRight; x += m_selectionBar.m_width > 0 ? m_selectionBar.m_width : 1)
                    canvas.SetPos(m_x + x, m_y + kBarY + kRowHeight * row).Draw(m_selectionBar.m_sprite, kDrawOpaque);
            }
        }
        if (text) {
            text->DrawPlainText(m_x + 240, m_y + 52, c->name, kWhite);
            char counts[32];
            const int n = std::snprintf(counts, sizeof counts, "%d / %d", c->occupancy, c->capacity);
            // Centres the counts in 180 pixels, taking 7 per character: "12 / 50" has 7
            // characters, so it starts at 203 + (180 - 49) / 2 = 268.
            text->DrawPlainText(m_x + 203 + (180 - 7 * n) / 2, m_y + 96, counts, kWhite);
        }
    }
    if (text) {
        for (int row = 0; row < kVisibleRows; ++row) {
            const size_t i = size_t(m_topRow + row);
            if (m_topRow + row < 0 || i >= m_channels.size()) break;
            text->DrawPlainText(m_x + kRowTextX, m_y + kRowTextY + kRowHeight * row, m_channels[i].name, kBlack);
        }
        text->DrawTextWrapped(m_x + 204, m_y + 142, DisplayText(const_cast<char*>(Explanation())), kBlack, 178, false,
                              true, false, nullptr);
    }
    DrawBackground(canvas);
}
