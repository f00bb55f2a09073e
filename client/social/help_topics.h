#pragma once
// Help topics of the social windows, shown in the help window.

// Opens the help window (made on first use) on a topic file with a title.
void ShowHelpTopic(const char* topic, const char* title);
// The friend panel's help: the topic of its page (friends, strangers, black list); other pages
// show nothing.
void ShowFriendPanelHelp(int page);
