#pragma once
// The chat channels by the names a player reads. Every place that names a channel (the settings
// window's switches, the channel menu, the chat tabs, the system messages' tabs and the chat
// log) takes the name from here, so that one channel is never called two things.

enum class ChatChannel { System, Fight, World, Tribe, Team, Class, Local, Buzz, Trade, Deal };

// The language line that holds the channel's name.
constexpr int ChatChannelLine(ChatChannel channel) {
    switch (channel) {
        case ChatChannel::System: return 703;
        case ChatChannel::Fight: return 764;
        case ChatChannel::World: return 210;
        case ChatChannel::Tribe: return 223;
        case ChatChannel::Team: return 211;
        case ChatChannel::Class: return 208;
        case ChatChannel::Local: return 823;
        case ChatChannel::Buzz: return 209;
        case ChatChannel::Trade: return 701;
        case ChatChannel::Deal: return 157;
    }
    return 0;
}

// The channel's name as the language table holds it (game text, not yet converted for display).
const char* ChatChannelName(ChatChannel channel);
