// The first handler of every received record: long forms are handled here, short records go
// to the main dispatcher, and the optional debug echo shows each short record in the chat.
#include <cstdio>
#include <cstring>

#include "client/actor/perform_cache.h"
#include "client/dispatch/dispatch.h"
#include "client/dispatch/dispatch_internal.h"
#include "client/quest/book_wnd.h"
#include "client/quest/ernie_wnd.h"
#include "client/quest/quest_wnd.h"
#include "client/actor/hero.h"
#include "client/trade/exchange_wnd.h"
#include "client/ui/text_ring.h"

namespace dispatch {
namespace {

constexpr size_t kEchoSize = 2048;

// Appends len bytes of text at the end of the echo, cut at its size.
void AppendBounded(char* buf, size_t cap, size_t& used, const char* text, size_t len) {
    if (used + 1 >= cap) return;
    size_t room = cap - 1 - used;
    if (len > room) len = room;
    std::memcpy(buf + used, text, len);
    used += len;
    buf[used] = 0;
}

// A writable text of the record, or null when the record has none there.
const char* TextOrEmpty(const char* text) { return text ? text : ""; }


void HandleLongTalk(const CRecordReader& rec) {
    CTalkWnd* talk = Ensure(g_winGame->m_talkWnd);
    if (!talk) return;
    talk->Show(1);
    talk->m_keepOpen = 0;
    int sub = rec.U8(5);
    if (sub == 0) return;
    size_t textAt = 5;   // sub-types 5 and above: the whole payload is the text
    if (sub == 1 || sub == 2) textAt = 6;
    if (sub == 3 || sub == 4) {
        talk->SetPortrait(rec.U16(6));
        textAt = 8;
    }
    if (sub == 2 || sub == 4) talk->m_keepOpen = 1;
    talk->SetText(TextAt(rec, textAt).c_str());
    talk->Show(1);
}

// Long record 61 sub-type 32: record bytes 6 up to L - 1 (L the length field), at most 1,000 of
// them, go over the start of the hero's flag bit set.
void HandleLongFlagBits(const CRecordReader& rec) {
    if (!g_hero) return;
    unsigned length = rec.U16(2);   // read unsigned: a length of 0x8000 or more is no negative count
    size_t count = length > 6 ? length - 6 : 0;
    if (count > CHero::kQuestFlagBytes) count = CHero::kQuestFlagBytes;
    if (rec.Size() < 6) return;
    if (count > rec.Size() - 6) count = rec.Size() - 6;
    for (size_t i = 0; i < count; ++i) g_hero->m_questFlags[i] = rec.U8(6 + i);
}

void HandleLongRecord(uint8_t* buffer, size_t size) {
    CWinGame* game = g_winGame;
    if (!game || size < 5) return;
    size_t length = static_cast<size_t>(buffer[2]) | (static_cast<size_t>(buffer[3]) << 8);
    size_t recordSize = length + 3;
    if (recordSize > size) recordSize = size;
    CRecordReader rec(buffer, recordSize);
    CRecordWriter edit(buffer, recordSize);
    switch (rec.U8(4)) {
        case 33:
            if (game->m_noticePopup) game->m_noticePopup->Show(TextAt(rec, 5).c_str());
            break;
        case 34: {
            char* text = edit.Text(5);
            if (text) ConvertTextInPlace(text);
            std::memset(game->m_textBlock34, 0, sizeof game->m_textBlock34);
            CopyTextCut(game->m_textBlock34, sizeof game->m_textBlock34 - 1, TextOrEmpty(text));
            if (CSysMsnWnd* w = Ensure(game->m_sysMsnWnd)) w->AddLine(TextOrEmpty(text));
            break;
        }
        case 38:
            // Index 1 of the view is the type and the payload starts at index 2, as in a short record.
            OnExchangeMessage(rec.From(3));
            break;
        case 39:
            CopyTextCut(game->m_textBlock39, sizeof game->m_textBlock39, TextAt(rec, 5).c_str());
            ConvertTextInPlace(game->m_textBlock39);
            break;
        case 49: HandleItemDescription(rec, rec.I32(5), TextAt(rec, 9).c_str(), false); break;
        case 51: HandleGoodsDescription(rec.U8(5), TextAt(rec, 6).c_str()); break;
        case 52: HandleWarehouseDescription(rec.I8(5), TextAt(rec, 6).c_str()); break;
        case 53: HandleSkillDescription(rec.I32(5), TextAt(rec, 9).c_str()); break;
        case 54: HandleLearnDescription(rec.I32(5), TextAt(rec, 9).c_str()); break;
        case 55: HandleSkillOrPetDescription(rec.I32(5), TextAt(rec, 9).c_str()); break;
        case 57: {
            char* text = edit.Text(9);
            if (text) ConvertTextInPlace(text);
            CopyTextCut(game->m_text57, sizeof game->m_text57, TextOrEmpty(text));
            break;
        }
        case 58: HandleLongTalk(rec); break;
        case 59:
            if (CTipsWnd* tips = Ensure(game->m_tipsWnd)) {
                const std::string text = TextAt(rec, 5);
                tips->SetText(text.c_str());
                tips->Show(text.empty() ? 0 : 1);
            }
            break;
        case 61:
            if (rec.U8(5) == 32) HandleLongFlagBits(rec);
            break;
        case 62:
            if (CChatList* chat = MainChat()) chat->AddLine(TextAt(rec, 5).c_str(), 0);
            break;
        case 77: game->OnMailMessage(rec.From(5)); break;
        case 81:
            if (CQuestWnd* quest = Ensure(game->m_questWnd)) quest->OnQuestList(rec.From(5));
            break;
        case 86:
            if (CLookWnd* look = Ensure(game->m_lookWnd)) {
                if (char* text = edit.Text(5)) ConvertTextInPlace(text);
                look->OnServerData(rec.From(5));
            }
            break;
        case 87:
            if (CTakeTaskWnd* task = Ensure(game->m_takeTaskWnd)) task->SetTask(rec.From(5));
            break;
        case 93: {
            const std::string text = TextAt(rec, 5);
            if (game->m_textBox) game->m_textBox->AddText(text.c_str());
            if (CSysMsnWnd* sys = Ensure(game->m_sysMsnWnd)) sys->AddLine(text.c_str());
            break;
        }
        case 145: {
            int sub = rec.U8(5);
            if (sub < 2 || sub > 6) break;
            if (sub == 6) edit.SetU8(5, 7);
            if (CErnieWnd* ernie = Ensure(game->m_ernieWnd)) {
                ernie->OnMessage(rec.From(5));
                ernie->SetRolling(0);
            }
            break;
        }
        case 149:
            if (game->m_orgWnd) game->m_orgWnd->OnOrgMessage(rec.From(5));
            break;
        case 162:
            if (rec.U8(5) == 15)
                if (COnLineMsgWnd* w = Ensure(game->m_onLineMsgWnd)) {
                    w->AddText(TextAt(rec, 6).c_str());
                    w->Show(1);
                }
            break;
        case 166:
            if (CBookWnd* book = Ensure(game->m_bookWnd)) book->OnMessage(rec.From(5));
            break;
        default:
            break;   // long records of other types are dropped
    }
}

}  // namespace
}  // namespace dispatch

char g_recordEcho[kRecordEchoSize] = {};

void HandleServerMessage(CMainWindow* mainWindow, uint8_t* buffer, size_t size) {
    using namespace dispatch;
    if (!buffer || size == 0) return;
    if (size >= 2 && buffer[0] == 0xFF && buffer[1] == 0xFF) {
        HandleLongRecord(buffer, size);
        return;
    }
    // The echo: every byte of the record in hexadecimal, then the buffer as text after the
    // dispatcher ran (some status codes leave a message there).
    char echo[kEchoSize];
    size_t used = 0;
    echo[0] = 0;
    size_t bytes = static_cast<size_t>(buffer[0]) + 1;
    if (bytes > size) bytes = size;
    for (size_t i = 0; i < bytes; ++i) {
        char hex[8];
        int n = std::snprintf(hex, sizeof hex, "%x ", buffer[i]);
        AppendBounded(echo, sizeof echo, used, hex, static_cast<size_t>(n));
    }
    g_recordEcho[0] = 0;
    DispatchServerMessage(buffer, size);
    AppendBounded(echo, sizeof echo, used, reinterpret_cast<const char*>(buffer), strnlen(reinterpret_cast<const char*>(buffer), size));
    AppendBounded(echo, sizeof echo, used, g_recordEcho, strnlen(g_recordEcho, sizeof g_recordEcho));
    if (g_debugEcho > 0)
        if (CChatList* chat = MainChat()) chat->AddLine(echo, 0);
}
