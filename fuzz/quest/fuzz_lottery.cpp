// The lottery wheel's and the guide book's records (145 and 166, as the payload from the
// sub-type byte, which the short and the long form share) with record 43 item updates
// interleaved: the input is a run of chunks whose operation picks the window (or the update),
// and the wheel is drawn after each, with the clock moved on, so that spins, stops and landings
// run through.
#include <cstdint>
#include <cstring>

#include "client/net/record_reader.h"
#include "client/quest/book_wnd.h"
#include "client/quest/ernie_wnd.h"
#include "fuzz/fuzz_window.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

using fuzz_support::Check;
using fuzz_support::Window;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::QuietWorld();
    static clock_facade::ManualClock* clock = new clock_facade::ManualClock(1000);
    static WCanvas* canvas = new WCanvas(800, 600);
    CErnieWnd* wheel = Window<CErnieWnd>();
    CBookWnd* book = Window<CBookWnd>();
    fuzz_support::ForEachChunk(data, size, [&](uint8_t op, const uint8_t* bytes, size_t n) {
        const CRecordReader payload(bytes, n);
        switch (op % 4) {
        case 0:
            wheel->OnMessage(payload);
            wheel->SetRolling(0);
            break;
        case 1: book->OnMessage(payload); break;
        case 2:
            // A record 43 (from its byte 0) while the wheel may be holding.
            if (wheel->HoldsItemUpdates()) wheel->QueueMessage(payload);
            break;
        default:
            wheel->SetRolling(op >> 7);
            break;
        }
        clock->Advance(uint32_t(op) * 37);
        wheel->Draw(*canvas);
        Check(wheel->m_held.Count() <= CHeldItemUpdates::kRecords);
        Check(wheel->m_current >= 0 && wheel->m_current < CErnieWnd::kSlots);
        for (const auto& pages : book->m_pages)
            for (const auto& page : pages) Check(page.size() < size_t(CBookWnd::kPageSize));
    });
    return 0;
}
