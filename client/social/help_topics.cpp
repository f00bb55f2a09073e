/*
 * Opens the game's help window on a topic file; for the friend panel, a page number picks the file
 * and its title from a fixed table.
 */
#include "client/social/help_topics.h"

#include "client/game/win_game.h"
#include "client/quest/help_wnd.h"
#include <iterator>

#include "client/shell/language_text.h"

void ShowHelpTopic(const char* topic, const char* title) {
    CWinGame* game = g_winGame;
    if (!game) return;
    if (!game->m_helpWnd) game->m_helpWnd = new CHelpWnd(nullptr, 0, 0, 0, 0);
    game->m_helpWnd->ShowTopic(topic, title);
    game->m_helpWnd->Show(true);
}

void ShowFriendPanelHelp(int page) {
    static constexpr struct {
        const char* topic;
        int title;
    } kTopics[] = {{"help\\0025.dat", 222}, {"help\\0026.dat", 183}, {"help\\0027.dat", 189}};
    // Pages 0, 1 and 2 index the table; -1 or 3 returns before it is read.
    if (page < 0 || page >= int(std::size(kTopics))) return;
    ShowHelpTopic(kTopics[page].topic, LanguageLine(kTopics[page].title));
}
