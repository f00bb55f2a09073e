// The exchange window's outside input: record 38 of every sub-type, in the short and the long
// form, the partner's pet text included, with hovers over its slots between them. The input is
// a run of chunks: a length byte, an operation byte and that many bytes of record payload (from
// the sub-type on). Each input ends with the window closed and reset, so that it frees what it
// made (the leak check runs only where an input does not) and every input runs alone.
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "client/net/record_reader.h"
#include "client/trade/exchange_wnd.h"
#include "client/ui/dialog_services.h"
#include "client/ui/list_box.h"
#include "fuzz/fuzz_window.h"
#include "platform/win32/clock.h"
#include "tests/support/dispatch_world.h"

namespace {

using fuzz_support::Check;

CExchangeWnd* World() {
    static CExchangeWnd* w = [] {
        test_support::MakeDispatchWorld();
        std::atexit(test_support::ReleaseDispatchWorld);
        fuzz_support::QuietWorld();
        // Sounds play nowhere: looking for their files in the game folder cost much of a run.
        g_dialogServices.playSound = [](int) {};
        OnExchangeMessage(CRecordReader());
        return g_winGame->m_exchangeWnd;
    }();
    return w;
}

bool Terminated(const char* text, size_t size) { return strnlen(text, size) < size; }

void CheckWindow(const CExchangeWnd& w) {
    Check(w.m_partnerPetCount >= 0 && w.m_partnerPetCount <= CExchangeWnd::kPets);
    Check(Terminated(w.m_partnerName, sizeof w.m_partnerName));
    for (const auto& pet : w.m_partnerPets) Check(Terminated(pet.name, sizeof pet.name));
    for (const auto& desc : w.m_itemDescs) Check(Terminated(desc, sizeof desc));
    Check(w.m_partnerList->GetRowCount() <= CExchangeWnd::kShownRows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static clock_facade::ManualClock clock(1000);
    CExchangeWnd* w = World();
    fuzz_support::ForEachChunk(data, size, [w](uint8_t op, const uint8_t* bytes, size_t n) {
        std::vector<uint8_t> record;
        if (op & 1) {
            // Long form: FF FF, the length, the type, the payload; the handler gets it 3 bytes on.
            record = {0xFF, 0xFF, uint8_t((n + 3) & 0xFF), uint8_t((n + 3) >> 8), 38};
        } else {
            record = {uint8_t(n + 2), 38};
        }
        record.insert(record.end(), bytes, bytes + n);
        const CRecordReader whole(record.data(), record.size());
        OnExchangeMessage(op & 1 ? whole.From(3) : whole);
        if (op & 2) w->OnHover(w->m_x + 18 + (op >> 2) % 120, w->m_y + 65 + (op >> 4) * 15);
        CheckWindow(*w);
    });
    w->Show(false);
    w->Reset(0);
    return 0;
}
