// The game screen's handler of a stored private message.
#include <cstdio>
#include <cstring>

#include "client/game/win_game.h"
#include "client/net/send_command.h"
#include "client/shell/language_text.h"
#include "client/social/chat_wnd.h"
#include "client/social/friend_wnd.h"
#include "client/social/mail_record.h"

namespace {
constexpr int kSystemMailNameLine = 281;
constexpr size_t kNameAt = 24, kNameBytes = 12;
}  // namespace

void CWinGame::OnMailMessage(const CRecordReader& data) {
    const uint8_t more = ReadMailMoreFlag(data);
    // Each message says whether more waits on the server: the mail button fetches only then.
    m_mailOnServer = more ? 1 : 0;
    int32_t sender = ReadMailSenderId(data);
    // System mail carries the system's name; any other mail from id 0 has no sender.
    char raw[kNameBytes + 1] = {};
    data.CopyBytes(kNameAt, raw, kNameBytes);
    size_t length = std::strlen(raw);
    while (length > 0 && raw[length - 1] == ' ') raw[--length] = 0;
    const char* systemName = LanguageLine(kSystemMailNameLine);
    if (systemName && systemName[0] && std::strcmp(raw, systemName) == 0)
        sender = 0;
    else if (sender == 0)
        return;
    if (m_friendWnd && m_friendWnd->IsBlacklisted(sender)) return;

    char name[40], time[40], text[600];
    ReadMailSenderName(data, name, sizeof name);
    ReadMailTime(data, time, sizeof time);
    ReadMailText(data, text, sizeof text);
    char message[sizeof name + sizeof time + sizeof text + 4];
    std::snprintf(message, sizeof message, "%s %s\n%s", name, time, text);
    if (m_wordFilter) m_wordFilter->Mask(message);

    bool shown = false;
    if (CChatWnd* chat = FindOpenPrivateChat(sender)) shown = chat->AddIncoming(sender, name, message);
    if (m_friendWnd) m_friendWnd->QueueMessage(sender, name, message, shown);
    RefreshMailIndicator();
    RememberTellPartner(sender, name);
    if (more) {
        // More waits on the server: fetched now (and by the mail button until a message says
        // that none is left).
        char line[] = "mail\r\n";
        SendCommand(line, static_cast<int>(sizeof line - 1));
    }
}
