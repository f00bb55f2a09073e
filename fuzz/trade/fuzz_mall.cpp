// The point-card consignment window's outside input: record 146 of every sub-type (page bytes
// in and out of range, market and own entries with repeats and removals), with page changes,
// row presses and drawing between them. The input is a run of chunks: a length byte, an
// operation byte and that many bytes of record payload (from the sub-type on).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/trade/dian_card_wnd.h"
#include "fuzz/fuzz_window.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"
#include "tests/support/dispatch_world.h"

namespace {

using fuzz_support::Check;

CDianCardWnd* World() {
    static CDianCardWnd* w = [] {
        test_support::MakeDispatchWorld();
        std::atexit(test_support::ReleaseDispatchWorld);
        fuzz_support::QuietWorld();
        g_winGame->m_dianCardWnd = new CDianCardWnd(nullptr, 0, 0, 0, 0);
        return g_winGame->m_dianCardWnd;
    }();
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static clock_facade::ManualClock clock(1000);
    static WCanvas canvas(800, 600);
    CDianCardWnd* w = World();
    fuzz_support::ForEachChunk(data, size, [w](uint8_t op, const uint8_t* bytes, size_t n) {
        std::vector<uint8_t> record = {uint8_t(n + 2), 146};
        record.insert(record.end(), bytes, bytes + n);
        w->OnData(CRecordReader(record.data(), record.size()).From(2));
        switch (op % 6) {
        case 1: w->PageDown(); break;
        case 2: w->PageUp(); break;
        case 3:
            w->m_selectedRow = (op >> 3) % 9 - 1;
            w->BuySelected();
            w->TakeOutSelected();
            w->CancelSelected();
            break;
        case 4: w->Draw(canvas); break;
        default: break;
        }
        Check(w->m_page >= 0 && w->m_page < CDianCardWnd::kPages);
        Check(w->m_listPage >= 0);
        Check(w->m_buttons.size() <= size_t(CDianCardWnd::kRows + 8));
    });
    return 0;
}
