#include "client/ui/coloured_text.h"
#include "client/social/chat_receive.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/channel_names.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/text_utils.h"
#include "client/ui/text_ring.h"
#include "platform/win32/clock.h"
#include "platform/win32/path.h"

int g_chatLogEnabled = 0;

namespace {

constexpr size_t kTextSize = 300;      // the working copy of the text
constexpr size_t kLineSize = 400;      // the text with its icon code, and the system window's copy
constexpr size_t kBubbleBytes = 255;
constexpr size_t kReplyNameBytes = 19;
constexpr size_t kNoticeTextBytes = 209;
constexpr char kEscape = 27;
// The full-width colon; a line ending in it gains "_" so the colon does not hang at the end.
constexpr char kWideColon[] = "\xA3\xBA";
// The log entry: the channel's name in full-width brackets, then the text.
constexpr char kLogEntryFormat[] = "\xA1\xBE%s\xA1\xBF%s\n";

template <class W>
W* EnsureWindow(W*& slot) {
    if (!slot) slot = new (std::nothrow) W(g_hInstance, 0, 0, 0, 0);
    return slot;
}

bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Copies at most `limit` bytes of text into out (cleared to `size` first), never ending on the
// first half of a double-byte character.
void CopyWholeCharacters(char* out, size_t size, const char* text, size_t length, size_t limit) {
    std::memset(out, 0, size);
    if (limit > size - 1) limit = size - 1;
    size_t n = 0;
    while (n < length && n < limit) {
        const size_t step = IsLeadByte(text[n]) && n + 1 < length ? 2 : 1;
        if (n + step > limit) break;
        n += step;
    }
    std::memcpy(out, text, n);
}

// Removes the channel-icon codes "#88".."#99" that a player typed, in the order 88 to 99.
void RemoveChannelCodes(char* text) {
    // The bytes behind the shortened text are zero, as the caller's buffer was: a "_" appended
    // after a hanging colon is then still followed by the text's end.
    char scratch[kTextSize];
    for (int code = 88; code <= 99; ++code) {
        char find[8];
        std::snprintf(find, sizeof find, "#%d", code);
        if (!std::strstr(text, find)) continue;
        std::memset(scratch, 0, sizeof scratch);
        ReplaceAll(text, find, "", scratch, sizeof scratch);
        std::memcpy(text, scratch, sizeof scratch);
    }
}

// Where the speech starts after the speaker's name: right after ESC ']' ':' (the name start),
// else 2 bytes after the first "-:", else 0.
void FindSpeechStart(const char* text, size_t* nameStart, size_t* speechStart) {
    const size_t length = std::strlen(text);
    size_t start = 0;
    for (size_t i = 1; i + 1 < length; ++i) {
        if (text[i - 1] == kEscape && text[i] == ']' && text[i + 1] == ':') {
            start = i + 2;
            break;
        }
    }
    if (start >= length) start = 0;
    *nameStart = *speechStart = start;
    if (start == 0) {
        if (const char* mark = std::strstr(text, "-:")) *speechStart = size_t(mark - text) + 2;
    }
}

// The speaker of a head bubble: the hero's character, or the first scene character in use that
// is the sender by real id (and has a kind) or by scene id. byScene tells which.
CCharacter* FindSpeaker(int32_t sender, bool* byScene) {
    *byScene = false;
    if (g_heroCharacter && g_heroCharacter->real_id == sender) return g_heroCharacter;
    for (CCharacter* c : g_characters) {
        if (!c || c->id == -1) continue;
        if (c->real_id == sender && c->iFlag != 0) return c;
        if (c->id == sender) {
            *byScene = true;
            return c;
        }
    }
    return nullptr;
}

void ShowBubble(const char* text, int32_t sender) {
    size_t nameStart = 0, speechStart = 0;
    FindSpeechStart(text, &nameStart, &speechStart);
    bool byScene = false;
    CCharacter* speaker = FindSpeaker(sender, &byScene);
    if (!speaker) return;
    const size_t from = speaker != g_heroCharacter && byScene ? nameStart : speechStart;
    const size_t length = std::strlen(text);
    std::memset(speaker->m_speech, 0, sizeof speaker->m_speech);
    if (from < length) {
        const size_t n = length - from < kBubbleBytes ? length - from : kBubbleBytes;
        std::memcpy(speaker->m_speech, text + from, n);
        // A character halved by the cut is dropped.
        CutHalfCharacter(speaker->m_speech);
    }
    if (speaker->m_speech[0] == '\0') return;
    StripLinkMarkup(speaker->m_speech);
    speaker->m_speechAge = 1;
    speaker->LayoutSpeechBubble();
    ConvertInPlace(speaker->m_speech);
}

// Channel 11: the sender becomes the quick-reply target, its display name the one of the first
// player link ('+' and a digit, then ',' name '='). Without a link the name is the text's first
// byte; without the '=' it runs to the next TAB. At most 19 bytes, whole characters only. A
// player who whispers joins the recent partners, under that name.
void RememberReplySender(CWinGame& game, const char* text, int32_t sender) {
    if (!g_hero) return;
    const char* link = text;
    while ((link = std::strchr(link, '+')) && !IsDigit(link[1])) ++link;
    const char* name = text;
    size_t length = text[0] ? 1 : 0;
    if (link) {
        if (const char* comma = std::strchr(link, ',')) {
            name = comma + 1;
            const char* end = std::strchr(name, '=');
            if (!end) end = name + std::strcspn(name, "\t");
            length = size_t(end - name);
        }
    }
    CopyWholeCharacters(g_hero->m_rumorLink, sizeof g_hero->m_rumorLink, name, length, kReplyNameBytes);
    g_hero->m_rumorSender = sender;
    if (sender > 0) game.RememberTellPartner(sender, g_hero->m_rumorLink);
}

void QueueNoticeLine(CWinGame* game, const char* text) {
    if (game->m_noticeLines.size() >= CWinGame::kNoticeLinesMax) return;
    CWinGame::NoticeLine line{};
    line.kind = 1;
    line.alpha = 255;
    line.startTime = timeGetTime();
    std::memcpy(line.text, text, strnlen(text, kNoticeTextBytes));  // the rest stays zero
    game->m_noticeLines.push_back(line);
}

void WriteToLog(int channel, const char* text) {
    const char* name = chat_receive::LogChannelName(channel);
    if (!name || !g_hero) return;
    MakeResolvedFolder("txt");
    const std::tm now = LocalTime(WallTime());
    char path[64];
    std::snprintf(path, sizeof path, "txt/%d_%d_%d.txt", g_hero->m_id, now.tm_mon + 1, now.tm_mday);
    std::FILE* file = OpenResolvedFile(path, "a+");
    if (!file) return;
    char entry[kLineSize + 64];
    const int n = std::snprintf(entry, sizeof entry, kLogEntryFormat, name, text);
    const size_t length = n < 0 ? 0 : size_t(n) < sizeof entry ? size_t(n) : sizeof entry - 1;
    chat_receive::WriteLogEntry(file, entry, length);
    std::fclose(file);
}

}  // namespace

namespace chat_receive {

int ExtraListOfChannel(int channel) {
    switch (channel) {
        case 10: case 8: return 6;
        case 1: case 2: return 1;
        case 4: return 3;
        case 7: return 2;
        case 5: return 4;
        case 11: return 5;
        default: return -1;
    }
}

const char* LogChannelName(int channel) {
    // By channel code from 1; 9 has a name of its own.
    using C = ChatChannel;
    static const C kNames[11] = {C::System, C::World, C::Info, C::Trade, C::Tribe, C::Class,
                                 C::Local,  C::Team,  C::Deal, C::System, C::System};
    if (channel < 1 || channel > 10) return nullptr;
    if (channel == 9) return "VIP";
    return ChatChannelName(kNames[channel]);
}

// Colour escapes left out of the log: ESC '[' '1' .. 'm' (7 bytes), ESC '[' '2' .. 'm' (9),
// ESC '[' '3' .. 'm' (5), ESC and a letter (2), any other ESC alone. A form counts only when all
// of it lies inside the entry.
void WriteLogEntry(std::FILE* file, const char* entry, size_t length) {
    auto is = [&](size_t at, char c) { return at < length && entry[at] == c; };
    for (size_t i = 0; i < length;) {
        if (entry[i] != kEscape) {
            std::fputc(static_cast<unsigned char>(entry[i++]), file);
            continue;
        }
        if (is(i + 1, '[') && is(i + 2, '1') && is(i + 6, 'm')) i += 7;
        else if (is(i + 1, '[') && is(i + 2, '2') && is(i + 8, 'm')) i += 9;
        else if (is(i + 1, '[') && is(i + 2, '3') && is(i + 4, 'm')) i += 5;
        else if (i + 1 < length && ((entry[i + 1] >= 'A' && entry[i + 1] <= 'Z') || (entry[i + 1] >= 'a' && entry[i + 1] <= 'z'))) i += 2;
        else i += 1;
    }
}

}  // namespace chat_receive

void StripLinkMarkup(char* text) {
    if (!text) return;
    size_t length = std::strlen(text);
    size_t i = 0;
    while (i < length) {
        const char opener = text[i + 1];
        const char closer = opener == '+' ? '-' : opener == '*' ? '/' : opener == '(' ? ')' : 0;
        if (text[i] != '\t' || !closer) {
            ++i;
            continue;
        }
        const char* comma = std::strchr(text + i, ',');
        const char* equals = std::strchr(text + i, '=');
        const char* close = std::strchr(text + i + 2, closer);
        // A link needs its ',' first, then its '=', then its closer; anything else is a link with a
        // part missing. (A closer before the '=' would make the display text longer than the
        // link it replaces.)
        if (!comma || !equals || !close || equals < comma || close < equals) {
            text[i] = '\0';
            return;
        }
        const size_t shown = size_t(equals - comma - 1);
        const size_t tail = size_t(close + 1 - text);
        std::memmove(text + i, comma + 1, shown);
        std::memmove(text + i + shown, text + tail, length - tail + 1);
        length = std::strlen(text);
        i += shown;   // the walk goes on right after the display text
    }
}

void OnChatMessage(const CRecordReader& data) {
    CWinGame* game = g_winGame;
    if (!game) return;
    int channel = data.I8(0);
    const int32_t sender = data.I32(1);

    // 1-2. Switched-off channels and black-listed senders are not heard.
    CSettingWnd* settings = EnsureWindow(game->m_settingWnd);
    if (settings && settings->IsChannelBlocked(channel)) return;
    if (sender > 0) {
        EnsureWindow(game->m_masterSysFriendWnd);
        if (game->m_friendWnd && game->m_friendWnd->IsBlacklisted(sender)) return;
    }

    // 3-5. The working copy: typed icon codes out, a hanging full-width colon, banned words.
    char text[kTextSize] = {};
    data.CopyText(5, text, sizeof text);
    RemoveChannelCodes(text);
    const size_t length = std::strlen(text);
    if (length > 2 && length <= kTextSize - 2 && std::memcmp(text + length - 2, kWideColon, 2) == 0) text[length] = '_';
    if (channel != 10 && sender != 0 && game->m_wordFilter) game->m_wordFilter->Mask(text);

    // 6. The speaker's head bubble; a bubbled channel-16 line is then a channel-6 line.
    if (sender > 0 && (channel == 6 || channel == 16 || channel == 7)) {
        ShowBubble(text, sender);
        if (channel == 16) channel = 6;
    }

    // 7-8. The line as the lists show it.
    char line[kLineSize] = {};
    if (channel == 11) {
        RememberReplySender(*game, text, sender);
        std::snprintf(line, sizeof line, "%s", text);
    } else if (channel == 17) {
        QueueNoticeLine(game, text);
        return;
    } else {
        std::snprintf(line, sizeof line, "#%d%s", chat_receive::kIconBase + channel, text);
    }
    // 9. A "#9" the sender typed draws no icon.
    for (char* p = line + 1; *p; ++p)
        if (*p == '#' && p[1] == '9') *p = '0';

    // 10. The main list, then the channel's own list.
    if (CChatList* main = game->m_chatLists[0]) main->AddLine(line, sender);
    const int extra = chat_receive::ExtraListOfChannel(channel);
    if (extra > 0 && game->m_chatLists[extra]) game->m_chatLists[extra]->AddLine(line, sender);

    // 11. The system-message window files the plain text by channel.
    if (CSysMsnWnd* sys = EnsureWindow(game->m_sysMsnWnd)) {
        char plain[kLineSize] = {};
        std::snprintf(plain, sizeof plain, "%s", text);
        StripLinkMarkup(plain);
        sys->AddTypedLine(channel, DisplayText(plain));
    }

    // 12. The chat log.
    if (g_chatLogEnabled == 1 && channel >= 1 && channel <= 10) WriteToLog(channel, text);
}
