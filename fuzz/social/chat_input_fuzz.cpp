// Feeds arbitrary lines to the chat line's Enter, as typed or pasted text reaches it, with the
// settings it reads taken from the input: byte 0 sets the channel (as a signed byte, so that
// settings out of range come too), byte 1 the switches (bit 0 command mode, bit 1 the hero's
// colour right, bit 2 the check-map mode, bit 3 chat-first, bit 4 a private target), byte 2 the
// length of a text that becomes the hero's map name and the private target box's text; the rest
// is the line. The run works in a scratch game folder: no file may appear there but below map/,
// the two the commands write (test.txt, kverror.txt) and the settings file that leaving the game
// ("/exit") saves the channel to (kv.ini). The lines sent are read to their end.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "client/social/chat_input.h"
#include "client/ui/chat_edit.h"
#include "client/ui/edit_box.h"
#include "fuzz/fuzz_window.h"
#include "platform/engine/pooled_canvas.h"
#include "tests/support/dispatch_world.h"

extern "C" __attribute__((weak)) void __lsan_disable();
extern "C" __attribute__((weak)) void __lsan_enable();

namespace {

constexpr int kInputsPerWorld = 2048;

// The world, with ground canvases of 96 x 64 in place of the screen-wide ones: the check-map
// commands ("go", "open") render the ground, and at full size that drawing took most of every
// run while the chat line is what this target fuzzes. The render's passes still run.
void MakeWorld() {
    test_support::MakeDispatchWorld();
    CWinGame* game = g_winGame;
    std::lock_guard<std::mutex> lock(game->m_groundRenderLock);
    game->m_groundCanvasWidth = 96;
    game->m_groundCanvasHeight = 64;
    for (CPooledCanvas*& canvas : game->m_groundCanvases) {
        delete canvas;
        canvas = new CPooledCanvas(game->m_groundCanvasWidth, game->m_groundCanvasHeight);
    }
    game->m_groundCanvas.store(game->m_groundCanvases[0], std::memory_order_release);
}

// Every name in the scratch folder is map/ (whatever lies below it is allowed) or one of the
// files the commands write. One listing of the folder: a run makes this check for every input.
bool OnlyAllowedFiles(const std::string& root) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        if (name != "map" && name != "test.txt" && name != "kverror.txt" && name != "kv.ini") return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (__lsan_disable) __lsan_disable();
    fuzz_support::QuietWorld();
    const std::string& folder = fuzz_support::ScratchFolder("tovarin-chat-input");
    if (folder.empty() || ::chdir(folder.c_str()) != 0) __builtin_trap();
    fuzz_support::SendCommandsNowhere();
    g_chatLocalRecordSink = [](uint8_t*, size_t) {};
    MakeWorld();
    if (__lsan_enable) __lsan_enable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int inputs = 0;
    if (++inputs % kInputsPerWorld == 0) {
        test_support::ReleaseDispatchWorld();
        MakeWorld();
        std::error_code ec;
        std::filesystem::remove_all("map", ec);
    }
    if (size < 3) return 0;
    CWinGame* game = g_winGame;
    game->m_channelSetting = int8_t(data[0]);
    const uint8_t flags = data[1];
    game->m_cmd = flags & 1;
    g_hero->m_colourChat = (flags >> 1) & 1;
    g_checkMap = (flags >> 2) & 1;
    game->m_chatKeepsFocus = (flags >> 3) & 1;
    size_t textLength = data[2];
    if (textLength > size - 3) textLength = size - 3;
    const std::string text(reinterpret_cast<const char*>(data + 3), textLength);
    std::snprintf(g_hero->m_mapName, sizeof g_hero->m_mapName, "%s", text.c_str());
    game->m_privateTargetEdit->SetText((flags >> 4) & 1 ? text.c_str() : "");
    game->m_blockMapModified = 0;

    const size_t lineLength = size - 3 - textLength;
    std::memset(g_editLineBuffer, 0, sizeof g_editLineBuffer);
    std::memcpy(g_editLineBuffer, data + 3 + textLength, lineLength < sizeof g_editLineBuffer - 1 ? lineLength : sizeof g_editLineBuffer - 1);
    game->m_chatEdit->m_focused = 1;
    OnChatInputLine(g_editLineBuffer);
    fuzz_support::Check(OnlyAllowedFiles(fuzz_support::ScratchFolder("")));
    return 0;
}
