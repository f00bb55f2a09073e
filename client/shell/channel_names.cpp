/*
 * Finds a channel's name by way of its language line number.
 */
#include "client/shell/channel_names.h"

#include "client/shell/language_text.h"

const char* ChatChannelName(ChatChannel channel) { return LanguageLine(ChatChannelLine(channel)); }
