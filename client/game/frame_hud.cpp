// The HUD's places in the frame. The frame drawing calls these in its fixed order with the
// change marking it sets; the HUD code fills them in (the status panels are drawn by
// status_panels.cpp and minimap.cpp, the blackout by overlays.cpp):
//   the notice texts, the banner, the HUD tooltip ............ issue 68 (K4) / D7
//   the slides, the open-book icon, the button blinks, the chat side panel, the emote picker,
//   the HUD groups, the chat area, the hot-key row ........... D7
// Until the chat area is drawn in full, the chat list of the chosen tab is shown, so that the
// chat that arrives can be read.
#include "client/game/win_game.h"
#include "client/shell/main_window.h"

void CWinGame::DrawNoticeTexts(WCanvas&) {}
void CWinGame::StepHudSlides() {}
void CWinGame::DrawOpenBookIcon(WCanvas&) {}
void CWinGame::DrawButtonBlinks(WCanvas&) {}
void CWinGame::DrawBanner(WCanvas&, int, int) {}
void CWinGame::PlaceChatSidePanel() {}
void CWinGame::DrawEmotePicker(WCanvas&) {}
void CWinGame::UpdateHudTooltip() {}
void CWinGame::DrawHudGroups(WCanvas&) {}
void CWinGame::DrawHotKeyRow(WCanvas&) {}
void CWinGame::RestoreBlinkingButtons() {}

void CWinGame::DrawChatArea(WCanvas& canvas) {
    CChatList* list = m_chatTab >= 0 && m_chatTab < kChatLists ? m_chatLists[m_chatTab] : nullptr;
    if (list) list->DrawAt(&canvas, g_mainWindow ? g_mainWindow->m_viewX : 0, g_mainWindow ? g_mainWindow->m_viewY : 0);
}
