#pragma once
// The chat channels by the names a player reads. Every place that names a channel (the settings
// window's switches, the channel menu, the chat tabs, the system messages' tabs and the chat
// log) takes the name from here, so that one channel is never called two things and no name
// stands for two channels.

// By chat code: System 10, Fight -1, World 1, Info 2, Trade 3, Tribe 4, Class 5, Local 6,
// Team 7, Deal 8, Rumour 11 (the channel the "rumor" word sends on, whose sender a reply
// answers).
enum class ChatChannel { System, Fight, World, Info, Trade, Tribe, Class, Local, Team, Deal, Rumour };

// The language line that holds the channel's name.
constexpr int ChatChannelLine(ChatChannel channel) {
    switch (channel) {
        case ChatChannel::System: return 703;
        case ChatChannel::Fight: return 764;
        case ChatChannel::World: return 210;
        // Line 209 names the rumour channel in the channel menu; the channel of code 2, which
        // the system messages and the log named by it too, has a line of its own.
        case ChatChannel::Info: return 826;
        case ChatChannel::Trade: return 701;
        case ChatChannel::Tribe: return 223;
        case ChatChannel::Class: return 208;
        case ChatChannel::Local: return 823;
        case ChatChannel::Team: return 211;
        case ChatChannel::Deal: return 157;
        case ChatChannel::Rumour: return 209;
    }
    return 0;
}

// The channel's name as the language table holds it (game text, not yet converted for display).
const char* ChatChannelName(ChatChannel channel);
