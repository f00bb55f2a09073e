// The chat area at the bottom left of the game screen: the channel list, the chat tabs, the chat
// list of the current tab, the chat line with its frame, the private-target box, the text box
// and the translucent panel behind the chat lines; and the chat side panel's emote and phrase
// pages, which lie over the world.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/actor/character_draw.h"
#include "client/actor/hero.h"
#include "client/game/hud_anim.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/ui/emote_icons.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/shapes.h"

namespace {

constexpr int kHoverCaption = 0xEFEA67, kCaption = 0x8CA5F8, kWhite = 0xFFFFFF;
// The four corners of the back panels among the map marker pictures: left-top, right-top,
// left-bottom, right-bottom.
constexpr int kCornerPictures = 40;
enum Corner { kLeftTop, kRightTop, kLeftBottom, kRightBottom };
constexpr int kPhraseLine = 271;
constexpr int kSwatches[7] = {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

}  // namespace

// A panel of 16 x 16 cells from (x0, y0): the corner pictures at its four corners, the black
// tile in every other cell. The tiles are drawn as the boxes they form, of the same colour and
// alpha: the cells of an edge column between its corners, and every column between the edge
// columns at once. The boxes do not overlap and nothing is drawn between them, so they give the
// same pixels as the tiles one by one.
static void DrawBackPanel(CWinGame& game, WCanvas& canvas, int x0, int y0, int columns, int rows, int cornerMode,
                          int cornerAlpha, int tileAlpha) {
    if (columns <= 0 || rows <= 0) return;
    WBox tiles;
    tiles.SetUserData(tileAlpha);
    const bool haveTile = game.m_workBitmap16.IsValid();
    auto box = [&](int x, int firstRow, int width, int endRow) {
        if (!haveTile || width <= 0 || endRow <= firstRow) return;
        tiles.Size(width, 16 * (endRow - firstRow));
        canvas.SetPos(hud::ViewX() + x, hud::ViewY() + y0 + 16 * firstRow).Draw(tiles, kDrawBlend);
    };
    // An edge column: its corner at the top, the cells between, its corner at the bottom.
    auto edge = [&](int r) {
        const int x = x0 + 16 * r;
        const bool left = r == 0;
        hud::DrawPicture(canvas, game.m_mapMarkerImages[kCornerPictures + (left ? kLeftTop : kRightTop)], x, y0,
                         cornerAlpha, cornerMode);
        if (rows == 1) return;
        box(x, 1, 16, rows - 1);
        hud::DrawPicture(canvas, game.m_mapMarkerImages[kCornerPictures + (left ? kLeftBottom : kRightBottom)], x,
                         y0 + 16 * (rows - 1), cornerAlpha, cornerMode);
    };
    edge(0);
    box(x0 + 16, 0, 16 * (columns - 2), rows);
    if (columns > 1) edge(columns - 1);
}

void CWinGame::PlaceChatSidePanel() {
    if (m_othersWnd) m_othersWnd->m_y = m_chatHomeY[2] + m_chatAreaOffset;
}

void CWinGame::DrawEmotePicker(WCanvas& canvas) {
    if (!m_othersWnd || m_othersWnd->m_pickerState == COthersWnd::kPickerClosed) return;
    canvas.Change();
    if (m_othersWnd->m_pickerState == COthersWnd::kIconPicker) {
        for (int n = 0; n < COthersWnd::kPickerIcons && g_emoteIcons; ++n) {
            CAnimation* icon = g_emoteIcons->Icon(n);
            if (!icon || !icon->m_frames || icon->m_frameCount <= 0) continue;
            hud::DrawFrame(canvas, *icon, g_emoteIcons->Frame(n), 30 + 60 * (n % 10), 50 + 40 * (n / 10), 255,
                           kDrawOpaque);
        }
        DrawBackPanel(*this, canvas, 30, 50, 38, 22, kDrawBlend, 105, 100);
        return;
    }
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 10; ++column) {
            const char* name = m_othersWnd->EmoteLabel(row * 10 + column);
            if (name && name[0]) hud::Text(30 + 70 * column, 50 + 20 * row, name, kWhite);
        }
    if (g_hero && g_hero->m_colourChat) {
        char line[200];
        std::snprintf(line, sizeof line, "%s", LanguageLine(kPhraseLine));
        const char* shown = DisplayText(line);
        hud::Text(381, 388, shown, 0xF3F90F);
        const int length = int(std::strlen(shown));
        for (int i = 0; i < 7; ++i)
            DrawColourBox(canvas, hud::ViewX() + 411 + 7 * length + 23 * i, hud::ViewY() + 388, 13, 13, kSwatches[i]);
    }
    DrawBackPanel(*this, canvas, 20, 42, 44, 23, kDrawBlend, 105, 100);
}

int CWinGame::ChatListY(const CChatList& list) const {
    // A row's glyphs reach this far below its top: capitals start 3 pixels down, descenders end
    // 18 down and their shadow one more.
    constexpr int kRowInk = 20;
    const int home = m_chatHomeY[1] + m_chatAreaOffset - 2;
    if (!m_lowerBar[5]) return home;
    const int rows = std::max(list.m_visibleLines, 1);
    const int fit = m_lowerBarHomeY[5] - kRowInk - CChatList::kTextTop - (rows - 1) * list.m_lineHeight;
    return std::min(home, fit);
}

int CWinGame::ChannelListRight() const {
    constexpr int kLeft = 41, kRight = 96;
    return std::max(kRight, kLeft + m_channelPicture.m_width - 1);
}

void CWinGame::DrawChatArea(WCanvas& canvas) {
    const int vx = hud::ViewX(), vy = hud::ViewY();
    const bool fullRedraw = m_redrawAll || m_dirty || m_menuSlideOut || m_menuSlideIn;
    auto markByRedraw = [&] {
        if (fullRedraw)
            canvas.Change();
        else
            canvas.UnChange();
    };
    g_drawnCharacterCount = 0;
    markByRedraw();
    const bool layout = g_chatPanelLayout != 0;

    // The channel list shows the first five captions.
    if (m_channelListOpen && !layout) {
        if (m_chatBarDirty) canvas.Change();
        for (int i = 0; i < m_channelCount - 1 && i < kChannels; ++i) {
            char caption[sizeof m_channelCaptions[i] + 1] = {};
            std::memcpy(caption, m_channelCaptions[i], sizeof m_channelCaptions[i]);
            const bool hovered = i == m_channelHover;
            if (CMainWindowText* main = MainWindowText())
                main->DrawPlainText(vx + 52, vy + 470 + 17 * i, caption, hovered ? kHoverCaption : kCaption);
            if (hovered) hud::DrawPicture(canvas, m_channelSelect, 44, 470 + 17 * i, 255, kDrawOpaque);
        }
        hud::DrawPicture(canvas, m_channelPicture, 41, 462, 255, kDrawOpaque);
    }
    // The chat tabs: the current one pressed, with its caption over it.
    if (!layout)
        for (int k = 0; k < kChatLists; ++k) {
            CImageButton* tab = m_lowerBar[5 + k];
            if (!tab) continue;
            if (k == m_chatTab) {
                tab->m_state = kButtonPressed;
                tab->DrawCaption(canvas, vx + tab->m_x, vy + tab->m_y);
                if (tab->m_strip.m_frames && tab->m_strip.m_frameCount > 1)
                    hud::DrawFrame(canvas, tab->m_strip, 1, tab->m_x, tab->m_y, 255, kDrawOpaque);
            } else {
                tab->Draw(canvas, vx, vy, 140);
            }
        }
    markByRedraw();
    // The chat list of the current tab.
    if (m_chatPanelShown && !layout && m_chatTab >= 0 && m_chatTab < kChatLists) {
        if (CChatList* list = m_chatLists[m_chatTab]) {
            if (m_redrawAll || list->m_changed)
                canvas.Change();
            else
                canvas.UnChange();
            list->m_y = ChatListY(*list);
            list->DrawAt(&canvas, vx, vy);
            list->m_changed = 0;
        }
    }
    if (g_emoteIcons) g_emoteIcons->Tick();
    // The chat line while it is active.
    if (m_chatEdit && m_chatEdit->m_focused && !layout) {
        m_chatEdit->m_y = m_chatHomeY[0] + m_chatAreaOffset;
        m_chatEdit->DrawAt(canvas, vx, vy);
    }
    // The private-target box, or its hint while it is empty and not focused.
    if (m_chatBarDirty) canvas.Change();
    if (!layout && m_privateTargetEdit) {
        if (!m_privateTargetEdit->m_focused && !m_privateTargetEdit->m_text[0]) {
            if (CMainWindowText* main = MainWindowText()) main->DrawPlainText(vx + 31, vy + 568, m_privateTargetHint, kWhite);
        } else {
            m_privateTargetEdit->DrawAt(canvas, vx, vy, 0);
        }
    }
    if (!layout) m_chatBarDirty = 0;
    // The chat line's frame, drawn again when the line's state changed.
    markByRedraw();
    canvas.SetPos(vx + 23, vy + 563);
    const int saved = canvas.GetChange();
    const uint8_t active = m_chatEdit && m_chatEdit->m_focused ? 1 : 0;
    if (active != g_chatEditWasActive || m_redrawAll || m_dirty) {
        g_chatEditWasActive = active;
        canvas.Change();
    }
    if (!layout)
        hud::DrawPicture(canvas, m_hudPictures[active ? kHudChatLineActive : kHudChatLine], 23, 563, 255, kDrawOpaque);
    canvas.SetChange(saved);
    if (m_textBox) m_textBox->DrawAt(&canvas, vx, vy);
    // The panel behind the chat lines (drawn after them, it lies behind).
    if (m_chatPanelShown && !layout && m_chatVisibleLines > 0 && m_chatLists[0]) {
        const CChatList& main = *m_chatLists[0];
        DrawBackPanel(*this, canvas, main.m_x - 11, ChatListY(main) + 2, main.m_width / 16 + 1, main.m_visibleLines + 2,
                      kDrawOpaque, 105, 96);
    }
}
