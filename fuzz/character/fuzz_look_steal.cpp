// The look and steal windows' records: arbitrary record 86 and record 118 bodies straight into
// both windows' handlers. The input is a run of chunks: a byte whose low bit picks the window
// (0 look, 1 steal) and whose other bits give the body's length, then that many bytes of body
// from the sub-type byte on. Every text the windows keep must stay terminated in its field and
// the steal window's selection must stay on its grid, whatever the server sends.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "client/character/look_wnd.h"
#include "client/character/steal_wnd.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/ui/dialog_services.h"
#include "fuzz/fuzz_window.h"
#include "tests/support/dispatch_world.h"

using fuzz_support::Check;

namespace {

template <size_t N>
void CheckText(const char (&text)[N]) {
    Check(strnlen(text, N) < N);
}

void MakeWorld() {
    static const bool made = [] {
        test_support::MakeDispatchWorld();
        std::atexit(test_support::ReleaseDispatchWorld);
        // Sounds play nowhere: looking for their files in the game folder cost much of a run.
        g_dialogServices.playSound = [](int) {};
        g_winGame->m_lookWnd = new CLookWnd(nullptr, 0, 0, 0, 0);
        g_winGame->m_stealWnd = new CStealWnd(nullptr, 0, 0, 0, 0);
        return true;
    }();
    (void)made;
}

void CheckLook(const CLookWnd& w) {
    for (const CLookWnd::Slot& s : w.m_slots) {
        CheckText(s.name);
        CheckText(s.description);
    }
    CheckText(w.m_levelText);
    CheckText(w.m_title);
    CheckText(w.m_thirdLine);
    for (const auto& word : w.m_words) CheckText(word);
    CheckText(w.m_lookText);
}

void CheckSteal(const CStealWnd& w) {
    for (const CStealWnd::Slot& s : w.m_slots) {
        CheckText(s.name);
        CheckText(s.description);
    }
    for (const auto& word : w.m_words) CheckText(word);
    CheckText(w.m_lookText);
    Check(w.m_selectedCell >= 0 && w.m_selectedCell <= CStealWnd::kGridCells);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MakeWorld();
    CLookWnd& look = *g_winGame->m_lookWnd;
    CStealWnd& steal = *g_winGame->m_stealWnd;
    size_t at = 0;
    while (at < size) {
        const uint8_t head = data[at++];
        if (size - at < 2) break;
        const size_t length = data[at] | size_t(data[at + 1]) << 8;
        at += 2;
        const size_t n = length < size - at ? length : size - at;
        // The handlers get the body the dispatcher hands them: a reader over exactly n bytes.
        const CRecordReader body(data + at, n);
        if (head & 1)
            steal.OnServerData(body);
        else
            look.OnServerData(body);
        at += n;
        CheckLook(look);
        CheckSteal(steal);
    }
    return 0;
}
