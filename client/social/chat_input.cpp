// The chat input line's Enter. A line is first offered to the developer and tool commands, then
// read as chat: slash shortcuts and commands, "!" lines, mail to an id or a listed partner, the
// command mode, a private "tell" and, last, a line on the current channel. Sent lines are never
// echoed here: what the player said comes back from the server.
#include "client/social/chat_input.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "client/actor/animation_set.h"
#include "client/actor/character.h"
#include "client/actor/character_draw.h"
#include "client/actor/hero.h"
#include "client/actor/player_data.h"
#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/login/quit_wnd.h"
#include "client/map/view_update.h"
#include "client/shell/language_text.h"
#include "client/shell/log.h"
#include "client/shell/main_window.h"
#include "client/shell/record_file.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/shell/ui_maker.h"
#include "client/ui/chat_edit.h"
#include "client/ui/chat_list.h"
#include "client/ui/coloured_text.h"
#include "client/ui/edit_box.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/notice_popup.h"
#include "client/ui/text_ring.h"

void (*g_chatLocalRecordSink)(uint8_t* buffer, size_t size) = DispatchServerMessage;

namespace {

constexpr int kFirstCut = 246;     // any entered line
constexpr int kSlashCut = 240;     // chat lines
constexpr int kChannelCut = 200;   // channel and private lines
constexpr int kColourTagScan = 200;
// Language lines.
constexpr int kFoundObjectLine = 98, kMapModifiedLine = 99, kFollowSelfLine = 102, kFollowClearedLine = 103,
              kFollowNotPlayerLine = 104, kFollowingLine = 105, kNotDrawnLine = 106, kHeroLine = 107,
              kHelpLine = 110, kUnknownPartnerLine = 111, kLinkTooLongLine = 112;
// The cursor's target-picking mode, its entering and its leaving animations.
constexpr int kPickMode = 28, kPickEnter = 63, kPickLeave = 64;
// "现在你周围共用%d个物体, 记录%d, 绘画了%d" (GBK): the closing line of the "user" listing.
constexpr char kUserCountFormat[] =
    "\xcf\xd6\xd4\xda\xc4\xe3\xd6\xdc\xce\xa7\xb9\xb2\xd3\xc3%d\xb8\xf6\xce\xef\xcc\xe5, "
    "\xbc\xc7\xc2\xbc%d, \xbb\xe6\xbb\xad\xc1\xcb%d";

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

void CutAt(char* line, size_t limit) {
    if (std::strlen(line) > limit) line[limit] = 0;
}

// Sends `text` followed by CR LF; a text that would not fit the 256-byte line is cut.
void SendWithLineEnd(const char* text) {
    char line[256 + 3];
    const int n = std::snprintf(line, sizeof line - 2, "%s", text);
    const int length = std::min(n, int(sizeof line) - 3);
    line[length] = '\r';
    line[length + 1] = '\n';
    line[length + 2] = 0;
    SendCommand(line, length + 2);
}

// Sends "<word> <text>" and CR LF.
void SendWordLine(const char* word, const char* text) {
    // A longer line is sent cut, as the line end's own limit cuts it anyway.
    char line[300];
    if (std::snprintf(line, sizeof line, "%s %s", word, text) < 0) return;
    SendWithLineEnd(line);
}

void AddMainLine(CWinGame& game, const char* text) {
    CChatList* main = game.m_chatLists[0];
    if (!main) return;
    char line[512];
    std::snprintf(line, sizeof line, "%s", text);
    main->AddLine(DisplayText(line), 0);
}

void AddMainLanguageLine(CWinGame& game, int n) { AddMainLine(game, LanguageLine(n)); }

void Notice(CWinGame& game, int n) {
    if (game.m_noticePopup) game.m_noticePopup->Show(LanguageLine(n));
}

// A number after a word as sscanf "%x" reads it: hexadecimal digits, 0 when none.
int LeadingHex(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    errno = 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 16);
    if (end == text || *text == '-' || *text == '+') return 0;
    return int(uint32_t(v));
}

// The game screen's hero figure moves to cell (x, y): out of its old cell and off the tile it
// is listed under, onto the new ones; facing and steps reset; the view and ground follow.
void MoveHeroTo(CWinGame& game, int x, int y) {
    CCharacter* hero = g_heroCharacter;
    if (!hero) return;
    game.m_map.RemoveFromCell(hero->x, hero->y, hero);
    game.m_map.RemoveFromCell(hero->end_x, hero->end_y, hero);
    game.m_map.AddToCell(x, y, hero, 1);
    // MoveToTile takes the figure off the tile of its draw list (cur_x2, cur_y2) first.
    game.m_map.MoveToTile(x, y, hero);
    hero->x = hero->end_x = hero->cur_x = x;
    hero->y = hero->end_y = hero->cur_y = y;
    hero->ClearSteps();
    hero->CountDir = -1;
    hero->CountChar = 0;
    hero->action = 1;
    UpdateViewAndGround(&game, x, y, true);
}

// ---- the developer and tool commands ----

void FindObjects(CWinGame& game, int group, int image) {
    // Group 0 or image 0 is a tile without an object: there is nothing to list, and listing
    // every empty tile flooded the chat with a line per tile of the map.
    if (group == 0 || image == 0) return;
    const CMapGrid& map = game.m_map;
    for (int x = 0; x < map.m_width; ++x)
        for (int y = 0; y < map.m_height; ++y) {
            const int32_t word = map.GetObject(x, y);
            if (CMapGrid::ObjectGroup(word) != group || CMapGrid::ObjectImage(word) != image) continue;
            // The cell under the tile's top corner.
            const int cellX = 2 * (x + y) / 3, cellY = (y - x + map.m_width) / 2;
            char line[256];
            FormatLanguageLine(line, sizeof line, kFoundObjectLine, "object %d/%d: tile %d,%d cell %d,%d", group,
                               image, x, y, cellX, cellY);
            AddMainLine(game, line);
        }
}

void OpenMap(CWinGame& game, const char* rest) {
    if (game.m_blockMapModified) {
        Notice(game, kMapModifiedLine);
        return;
    }
    if (!chat_input::IsSafeMapName(rest)) {
        AppendLog("kverror.txt", "open: refused the map name of a typed line\n");
        return;
    }
    char path[64];
    std::snprintf(path, sizeof path, "map/%.40s", rest);
    if (!game.m_map.Load(path)) return;
    if (g_hero) {
        g_hero->m_mapId = chat_input::LeadingNumber(rest);
        std::snprintf(g_hero->m_mapName, sizeof g_hero->m_mapName, "%.19s", rest);
    }
    MoveHeroTo(game, 0, game.m_map.m_width / 2);
    game.Show(true);
}

// A local record handed to the dispatcher as if the server had sent it.
void DispatchLocal(const uint8_t* bytes, size_t count) {
    static std::vector<uint8_t> buffer;
    buffer.assign(kRecordBufferSize, 0);
    std::memcpy(buffer.data(), bytes, count);
    if (g_chatLocalRecordSink) g_chatLocalRecordSink(buffer.data(), buffer.size());
}

void Put16(uint8_t* p, int v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Dodge() {
    if (!g_heroCharacter) return;
    uint8_t record[6] = {6, 68};
    const int32_t id = g_heroCharacter->id;
    std::memcpy(record + 2, &id, 4);
    DispatchLocal(record, sizeof record);
}

void Throw(int dx, int dy) {
    if (!g_heroCharacter) return;
    const int x = g_heroCharacter->x, y = g_heroCharacter->y;
    uint8_t record[26] = {26, 139};
    Put16(record + 10, x);
    Put16(record + 12, y);
    Put16(record + 14, x + dx);
    Put16(record + 16, y + dy);
    Put16(record + 18, 16101);
    record[20] = 0;
    record[21] = 3;
    Put16(record + 22, 0xC488);
    record[24] = 5;
    record[25] = 1;
    DispatchLocal(record, sizeof record);
}

void ListGroundItems(CWinGame& game) {
    for (CCharacter* c : g_characters)
        if (c && c->iFlag == CCharacter::kGroundItem && c->id >= 0) game.m_map.FindCharacter(c->id);
}

void ListCharacters(CWinGame& game) {
    int listed = 0;
    for (CCharacter* c : g_characters) {
        if (!c || c->id < 0 || c->iFlag >= 3) continue;
        ++listed;
        char line[300];
        const bool stale = c->if_blit != game.m_frameCount;
        std::snprintf(line, sizeof line, "%s%.39s(%x):%d,%d %d,%d(%d %d)", stale ? LanguageLine(kNotDrawnLine) : "",
                      c->charname, unsigned(c->id), c->x, c->y, c->end_x, c->end_y, c->cur_x2, c->cur_y2);
        AddMainLine(game, line);
    }
    if (const CCharacter* h = g_heroCharacter) {
        char line[300];
        std::snprintf(line, sizeof line, "%s:%d,%d[%d,%d](%d %d)", LanguageLine(kHeroLine), h->x, h->y, h->end_x,
                      h->end_y, h->cur_x2, h->cur_y2);
        AddMainLine(game, line);
    }
    char line[128];
    std::snprintf(line, sizeof line, kUserCountFormat, listed + 1, g_characterCount + 1, g_drawnCharacterCount);
    AddMainLine(game, line);
}

void Follow(CWinGame& game, int id) {
    CHero* hero = g_hero;
    if (!hero) return;
    if (id == hero->m_id) {
        Notice(game, kFollowSelfLine);
        return;
    }
    if (id <= 0) {
        Notice(game, kFollowClearedLine);
        hero->m_followTarget = nullptr;
        hero->m_followId = 0;
        return;
    }
    for (CCharacter* c : g_characters) {
        if (!c || c->id < 0 || c->iFlag >= 3 || c->iFlag == 0 || c->real_id != id) continue;
        if (c->iFlag != CCharacter::kPerson) {
            Notice(game, kFollowNotPlayerLine);
            return;
        }
        hero->m_followTarget = c;
        hero->m_followId = id;
        char line[256], text[300];
        FormatLanguageLine(line, sizeof line, kFollowingLine, "Following %d: ", id);
        std::snprintf(text, sizeof text, "%s%.39s", line, c->charname);
        AddMainLine(game, text);
        return;
    }
}

void RunLayoutTool(CWinGame& game, const char* line) {
    if (RunUIMakerCommand(game.m_uiMakerWnd, line)) return;
    // "/ui" without a command: the tool still opens.
    if (!game.m_uiMakerWnd) game.m_uiMakerWnd = new CUIMakerWnd(g_hInstance, 0, 0, 0, 0);
    game.m_uiMakerWnd->Show(true);
}

// Step 6: the developer and tool commands, in their fixed order; true when one took the line.
bool RunToolCommand(CWinGame& game, char* line) {
    char word[64] = {};
    int a = 0, b = 0;
    if (StartsWith(line, "findobj") && std::sscanf(line, "%63s %d %d", word, &a, &b) == 3 && g_checkMap) {
        FindObjects(game, a, b);
        return true;
    }
    if (StartsWith(line, "open ") && g_checkMap) {
        OpenMap(game, line + 5);
        return true;
    }
    if (std::strcmp(line, "dodge") == 0) {
        Dodge();
        return true;
    }
    if (StartsWith(line, "throw ") && std::sscanf(line, "throw %d,%d", &a, &b) == 2) {
        Throw(a, b);
        return true;
    }
    if (std::strcmp(line, "rbconvention") == 0 || std::strcmp(line, "lbconvention") == 0) {
        g_rightButtonWalks = line[0] == 'r' ? 1 : 0;
        return true;
    }
    if (std::strcmp(line, "showanimarea") == 0) {
        game.m_showAnimAreas = !game.m_showAnimAreas;
        return true;
    }
    if (StartsWith(line, "chartest ") && std::sscanf(line, "chartest %d", &a) == 1 && a >= 0 && a <= 6) {
        g_charTestMode = a;
        if (g_heroCharacter) g_heroCharacter->LoadAnimation();
        return true;
    }
    if (StartsWith(line, "music") && std::sscanf(line, "music %63s", word) == 1 && chat_input::IsSafeMapName(word)) {
        char path[96];
        std::snprintf(path, sizeof path, "music/%s.mp3", word);
        if (FILE* f = std::fopen(path, "rb")) {
            std::fclose(f);
            if (CMusicPlayer* player = GetMusicPlayer()) {
                player->Close();
                player->PlayLooped(path);
            }
            return true;
        }
    }
    unsigned colour = 0;
    if (StartsWith(line, "color ") && std::sscanf(line, "%63s\t%x", word, &colour) == 2) {
        game.m_testColour = colour;
        if (g_mainWindow) g_mainWindow->m_testColour = colour;
        game.Show(true);
        return true;
    }
    if (std::strcmp(line, "checkitem") == 0) {
        ListGroundItems(game);
        return true;
    }
    if (StartsWith(line, "findchar ")) {
        const size_t n = std::strlen(line);
        const int id = line[n - 1] == '#' ? LeadingHex(line + 9) : chat_input::LeadingNumber(line + 9);
        game.m_map.FindCharacter(id);
        return true;
    }
    if (StartsWith(line, "writecharstate ")) {
        const size_t n = std::strlen(line);
        int id;
        if (line[n - 1] == '#') {
            line[n - 1] = 0;
            id = LeadingHex(line + 15);
        } else {
            id = chat_input::LeadingNumber(line + 15);
        }
        DumpCharacterState(id);
        return true;
    }
    if (std::strcmp(line, "debug_framecount") == 0) {
        g_debugFrameCount = !g_debugFrameCount;
        return true;
    }
    if (std::strcmp(line, "debug_new_char") == 0) {
        g_debugNewChar = !g_debugNewChar;
        if (g_debugNewChar && g_heroCharacter) g_heroCharacter->LoadAnimation();
        return true;
    }
    if (StartsWith(line, "setframecount= ") && g_debugFrameCount && std::sscanf(line, "setframecount= %d", &a) == 1) {
        g_d_framecount = std::max(a, 1);
        return true;
    }
    if (StartsWith(line, "trans ") && std::sscanf(line, "%63s\t%d", word, &a) == 2) {
        a = std::clamp(a, 0, 100);
        game.m_transAlpha = a * 255 / 100;
        game.Show(true);
        return true;
    }
    if (std::strcmp(line, "cls") == 0) {
        if (game.m_chatLists[0]) game.m_chatLists[0]->NewLine();
        return true;
    }
    if (std::strcmp(line, "block") == 0) {
        game.m_showBlockedCells = !game.m_showBlockedCells;
        return true;
    }
    if (StartsWith(line, "play\t")) {
        g_playMode = chat_input::LeadingNumber(line + 5);
        g_recordReplay.Close();
        return true;
    }
    if (StartsWith(line, "font ")) return true;
    if (StartsWith(line, "go ") && g_checkMap > 0 && std::sscanf(line + 3, "%d,%d", &a, &b) == 2) {
        if (game.m_map.IsCellInside(a, b)) MoveHeroTo(game, a, b);
        return true;
    }
    if (StartsWith(line, "/follow") || StartsWith(line, "follow")) {
        Follow(game, chat_input::LeadingNumber(line + (line[0] == '/' ? 7 : 6)));
        return true;
    }
    if (std::strcmp(line, "user") == 0) {
        ListCharacters(game);
        return true;
    }
    if (StartsWith(line, "test ")) return true;
    if (std::strcmp(line, "savefile") == 0) {
        std::remove("test.txt");
        if (game.m_chatLists[0]) game.m_chatLists[0]->AppendToFile("test.txt");
        return true;
    }
    if (std::strcmp(line, "save") == 0) {
        chat_input::SaveBlockFile(game, g_hero ? g_hero->m_mapName : "");
        return true;
    }
    // The option families compare a lower-cased copy of the first 99 bytes.
    char lower[100] = {};
    for (int i = 0; i < 99 && line[i]; ++i) lower[i] = char(std::tolower(uint8_t(line[i])));
    if (StartsWith(lower, "/chatfirst") && game.m_useChatFirst) {
        game.m_chatKeepsFocus = 1;
        // Chat-first mode means the chat line has the keyboard: the line that turned it on
        // gave the focus up before the mode was on, and Enter no longer brings it back.
        if (game.m_chatEdit) game.m_chatEdit->m_focused = 1;
        return true;
    }
    if (StartsWith(lower, "/nochatfirst") && game.m_useChatFirst) {
        game.m_chatKeepsFocus = 0;
        return true;
    }
    if (StartsWith(lower, "/ui") && game.m_useUiMaker) {
        RunLayoutTool(game, line);
        return true;
    }
    return false;
}

// ---- chat lines ----

// The partner form the recent-partner ring writes into the chat line: "/<name>(<id>)<text>".
struct PartnerLine {
    bool wellFormed = false;   // a '(' with a non-zero id, and a ')' after it
    int id = 0;
    const char* text = nullptr;   // after the ')'
    bool listed = false;          // the ring holds that id under exactly that name
};

PartnerLine ReadPartnerLine(const CWinGame& game, const char* line) {
    PartnerLine p;
    const char* open = std::strchr(line + 1, '(');
    const char* close = open ? std::strchr(open, ')') : nullptr;
    p.id = open ? chat_input::LeadingNumber(open + 1) : 0;
    if (!open || !close || p.id == 0) return p;
    p.wellFormed = true;
    p.text = close + 1;
    // The ring writes the text it keeps from its first blank on: that blank only parts it from
    // the ')'.
    if (*p.text == ' ') ++p.text;
    const size_t nameLength = size_t(open - (line + 1));
    for (const CWinGame::RecentTell& partner : game.m_recentTells) {
        if (partner.id != p.id || nameLength >= sizeof partner.name) continue;
        if (std::memcmp(partner.name, line + 1, nameLength) != 0 || partner.name[nameLength] != 0) continue;
        p.listed = true;
        break;
    }
    return p;
}

void MailPartner(CWinGame& game, const PartnerLine& partner) {
    char text[300];
    std::snprintf(text, sizeof text, "mail %d %s", partner.id, partner.text);
    SendWithLineEnd(text);
    game.RememberTellPartner(partner.id, nullptr);
}

// "/<name>(<id>)<text>": mail to a listed partner.
void SendToPartner(CWinGame& game, const char* line) {
    const PartnerLine partner = ReadPartnerLine(game, line);
    if (!partner.wellFormed) {
        SendWithLineEnd(line + 1);
        return;
    }
    if (partner.listed)
        MailPartner(game, partner);
    else
        AddMainLanguageLine(game, kUnknownPartnerLine);
}

void SlashLine(CWinGame& game, const char* line) {
    const uint8_t second = uint8_t(line[1]);
    if (second >= '0' && second <= '9') {
        if (const char* blank = std::strchr(line, ' ')) {
            char text[300];
            const int id = chat_input::LeadingNumber(line + 1);
            std::snprintf(text, sizeof text, "mail %d %s", id, blank + 1);
            SendWithLineEnd(text);
            game.RememberTellPartner(id, nullptr);
        } else {
            SendWithLineEnd(line + 1);
        }
        return;
    }
    if (second != 0 && second < 0x80) {
        // A line the ring wrote for a partner whose name begins in ASCII, or for one it holds
        // without a name ("/(77) hi"), is mail to that partner, not a command.
        if (const PartnerLine partner = ReadPartnerLine(game, line); partner.listed) {
            MailPartner(game, partner);
            return;
        }
        SendWithLineEnd(line + 1);
        return;
    }
    SendToPartner(game, line);
}

bool BeginsWithDroppedMark(const char* line) {
    return StartsWith(line, "\xa1\xab") || StartsWith(line, "\xa3\xa1") || StartsWith(line, "\xa1\xf2");
}

bool HasColourTag(const char* line) {
    const char* end = line + std::strlen(line);
    for (int i = 0; i < kColourTagScan && line + i < end; ++i)
        if (IsColorTag(line + i, end)) return true;
    return false;
}

void PlainLine(CWinGame& game, char* line) {
    if (BeginsWithDroppedMark(line)) return;
    if (game.m_cmd > 0) {
        SendWithLineEnd(line);
        return;
    }
    // A channel the selector does not offer (only a hand-edited kv.ini gives one) sends on the
    // default channel: a typed line never vanishes without a word.
    const int setting = game.m_channelSetting;
    const int channel = setting >= 0 && setting < CWinGame::kChannels ? setting : 0;
    if (!(g_hero && g_hero->m_colourChat) && HasColourTag(line)) return;
    if (CEditBox* target = game.m_privateTargetEdit; target && target->m_text[0]) {
        // A box without a number at its start names nobody: nothing goes out.
        const int id = chat_input::LeadingNumber(target->m_text);
        if (id != 0) {
            char text[300];
            std::snprintf(text, sizeof text, "tell %d %s", id, line);
            CutAt(text, kChannelCut);
            SendWithLineEnd(text);
            game.RememberTellPartner(id, nullptr);
        }
        target->Clear();
        game.m_chatBarDirty = 1;
        return;
    }
    chat_input::CutAtCharacter(line, kChannelCut);
    if (line[0] == '#' && !(line[1] >= '0' && line[1] <= '8')) line[0] = ' ';
    if (chat_input::HasOverlongLink(line)) {
        Notice(game, kLinkTooLongLine);
        return;
    }
    chat_input::RemoveChannelCodes(line);
    if (!line[0] || !game.m_chatVerbs[channel]) return;
    SendWordLine(game.m_chatVerbs[channel], line);
    game.m_channelListOpen = 0;
}

void ChatLine(CWinGame& game, char* line) {
    // Step 7.1: the slash shortcuts, help and exit.
    if (line[0] == '/') {
        CutAt(line, kSlashCut);
        static const struct { char letter; const char* word; } kShortcuts[] = {
            {'b', "ot"}, {'s', "say"}, {'t', "tt"}, {'v', "ft"}, {'w', "ww"}};
        for (const auto& s : kShortcuts)
            if (line[1] == s.letter && line[2] == ' ') {
                SendWordLine(s.word, line + 3);
                return;
            }
        if (StartsWith(line, "/help")) {
            AddMainLanguageLine(game, kHelpLine);
            return;
        }
        if (StartsWith(line, "/exit")) {
            if (!game.m_quitWnd) game.m_quitWnd = new CQuitWnd(g_hInstance, 0, 0, 0, 0);
            CQuitWnd::ExitGame();
            return;
        }
    }
    // Step 7.2.
    if (std::strcmp(line, "debug") == 0) {
        g_debugEcho = g_debugEcho ? 0 : 1;
        return;
    }
    if (std::strcmp(line, "reset") == 0) {
        game.m_stepCount = game.m_frameTimeTotal = 0;
        game.m_prevFrameTime = 0;
        game.m_longestFrame = 0;
        if (g_mainWindow) g_mainWindow->m_longestPresent = 0;
        return;
    }
    // Step 7.3.
    CutAt(line, kSlashCut);
    switch (line[0]) {
    case '!':
        if (line[1] == '!' || StartsWith(line + 1, "\xa3\xa1")) return;
        SendWordLine("say", line + 1);
        return;
    case '@':
    case '~': return;
    case '/': SlashLine(game, line); return;
    default: PlainLine(game, line); return;
    }
}

}  // namespace

namespace chat_input {

int LeadingNumber(const char* text) {
    if (!text) return 0;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' || *text == '\f') ++text;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text) return 0;
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

void CutAtCharacter(char* line, int limit) {
    const int length = int(std::strlen(line));
    int i = 0;
    while (i < limit && i < length) i += uint8_t(line[i]) >= 0x80 && i + 1 < length ? 2 : 1;
    if (i < length) line[i] = 0;
}

bool HasOverlongLink(const char* line) {
    const char* p = line;
    for (;;) {
        const char* opener = std::strpbrk(p, "*+");
        if (!opener) return false;
        const char* comma = std::strchr(opener + 1, ',');
        if (!comma) return false;
        const char* equals = std::strchr(comma + 1, '=');
        if (!equals) return false;
        if (equals - comma >= 30) return true;
        p = equals + 1;
    }
}

void RemoveChannelCodes(char* line) {
    for (int code = 88; code <= 97; ++code) {
        char mark[4];
        std::snprintf(mark, sizeof mark, "#%d", code);
        for (char* at = std::strstr(line, mark); at; at = std::strstr(at, mark))
            std::memmove(at, at + 3, std::strlen(at + 3) + 1);
    }
}

bool IsSafeMapName(const char* name) {
    if (!name || !name[0] || std::strstr(name, "..")) return false;
    for (const char* p = name; *p; ++p)
        if (uint8_t(*p) < 0x20 || *p == '/' || *p == '\\' || *p == ':') return false;
    return true;
}

bool SaveBlockFile(CWinGame& game, const char* name) {
    if (!IsSafeMapName(name)) {
        AppendLog("kverror.txt", "save: the map name is no plain folder name; nothing written\n");
        return false;
    }
    char folder[64], path[128];
    std::snprintf(folder, sizeof folder, "map/%s", name);
    std::snprintf(path, sizeof path, "map/%s/%s.block", name, name);
    ::mkdir("map", 0755);
    ::mkdir(folder, 0755);
    FILE* f = std::fopen(path, "wb+");
    if (!f) {
        AppendLog("kverror.txt", "save: cannot write %s\n", path);
        return false;
    }
    const CMapGrid& map = game.m_map;
    const int32_t size[2] = {map.m_cellWidth, map.m_cellHeight};
    bool ok = std::fwrite(size, sizeof size, 1, f) == 1;
    const int wordsPerRow = (map.m_cellWidth + 14) / 15;
    std::vector<uint8_t> row(size_t(2 * wordsPerRow));
    for (int kind : {2, 1})
        for (int y = 0; y < map.m_cellHeight && ok; ++y) {
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < map.m_cellWidth; ++x)
                if (map.GetBlock(x, y) == kind) {
                    const int k = x / 15, bit = 14 - x % 15;
                    row[size_t(2 * k)] |= uint8_t(1 << bit);
                    row[size_t(2 * k + 1)] |= uint8_t((1 << bit) >> 8);
                }
            ok = std::fwrite(row.data(), row.size(), 1, f) == 1;
        }
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        AppendLog("kverror.txt", "save: writing %s failed\n", path);
        return false;
    }
    game.m_blockMapModified = 0;
    return true;
}

}  // namespace chat_input

void OnChatInputLine(const char* submitted) {
    CWinGame* game = g_winGame;
    if (!game || !submitted) return;
    // The line works in the shared submit buffer; a text from elsewhere is copied there first.
    char* line = g_editLineBuffer;
    if (submitted != line) {
        char copy[CChatEdit::kTextSize];
        std::snprintf(copy, sizeof copy, "%s", submitted);
        std::memset(g_editLineBuffer, 0, sizeof g_editLineBuffer);
        std::memcpy(g_editLineBuffer, copy, std::strlen(copy));
    }
    CChatEdit* edit = game->m_chatEdit;
    // 1. Only a focused line is taken.
    if (!edit || !edit->m_focused) return;
    // 2. Target picking ends.
    if (CMouseCursor* cursor = game->m_cursor; cursor && (cursor->m_mode == kPickMode || cursor->m_mode == kPickEnter))
        cursor->SetMode(kPickLeave, nullptr);
    // 3. Without chat-first mode the line gives up the focus. The keyboard layout would be
    // switched to US English here; this platform has a single layout, so only the saved value
    // is kept.
    if (!game->m_chatKeepsFocus) {
        edit->m_focused = 0;
        game->m_savedKeyboardLayout = 0;
    }
    // 4, 5.
    if (!line[0]) return;
    CutAt(line, kFirstCut);
    edit->SetText("");
    // 6, 7.
    if (RunToolCommand(*game, line)) return;
    ChatLine(*game, line);
}
