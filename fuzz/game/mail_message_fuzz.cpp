// Feeds arbitrary bytes as the payload of a stored private message to the game screen's
// handler, in a buffer of exactly their size so that the sanitizer sees any read past it. The
// first byte's bits: the system's sender name written into the name field (so that both the
// system's mail and other mail are reached), the sender already a stranger with messages of
// their own, the sender on the black list. The game screen is made once; the friend panel,
// which keeps what arrives, is emptied at the end of every input, so that an input frees what
// it allocates and the leak checker has nothing to look for.
#include <cstdint>
#include <cstring>
#include <memory>

#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/net/send_command.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/social/friend_wnd.h"
#include "client/social/mail_record.h"
#include "client/social/message_queue.h"
#include "tests/support/dispatch_world.h"
#include "fuzz/fuzz_window.h"

extern "C" __attribute__((weak)) void __lsan_disable();
extern "C" __attribute__((weak)) void __lsan_enable();

namespace {
// Language line 281: the sender name of system mail.
const char* const kSystemName = "System";
constexpr uint8_t kSystemSender = 1, kKnownStranger = 2, kBlacklisted = 4;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (__lsan_disable) __lsan_disable();
    for (const char*& line : g_languageText) line = "line %d";
    g_languageText[281] = kSystemName;
    g_mainWindow = new CMainWindow(nullptr, 0, 0, 992, 728);
    fuzz_support::SendCommandsNowhere();
    test_support::MakeDispatchWorld();
    if (__lsan_enable) __lsan_enable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const size_t n = size - 1;
    std::unique_ptr<uint8_t[]> payload(new uint8_t[n ? n : 1]);
    if (n) std::memcpy(payload.get(), data + 1, n);
    // The system's name written over the name field (bytes 24..35), when there is room.
    if ((mode & kSystemSender) && n >= 36) std::memcpy(payload.get() + 24, kSystemName, std::strlen(kSystemName));
    const CRecordReader record(payload.get(), n);
    CFriendWnd* friends = g_winGame->m_friendWnd;
    const int32_t sender = ReadMailSenderId(record);
    if (mode & kKnownStranger) {
        auto* stranger = new CStrangerEntry;
        stranger->m_contact.id = sender;
        stranger->m_contact.SetName("Known");
        stranger->PushHistory("earlier");
        stranger->PushUnread("waiting");
        friends->AddStranger(stranger);
    }
    if (mode & kBlacklisted) {
        auto* entry = new ContactRecord;
        entry->id = sender;
        entry->SetName("Blocked");
        friends->AddBlacklisted(entry);
    }
    g_winGame->OnMailMessage(record);
    friends->Reset(0);
    RefreshMailIndicator();
    return 0;
}
