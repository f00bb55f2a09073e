// The shop window's outside input: opening headers, goods and pet entries, descriptions and the
// advanced look in any order, with mouse moves, presses and right presses between them. The
// input is a run of chunks: a length byte, an operation byte and that many bytes of record.
// Each input ends with the window closed and reset, so that it frees what it made (the leak
// check runs only where an input does not) and every input runs alone.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/net/record_reader.h"
#include "client/trade/buy_wnd.h"
#include "fuzz/fuzz_window.h"
#include "client/ui/dialog_services.h"
#include "platform/win32/clock.h"

namespace {

CBuyWnd* Window() {
    static CBuyWnd* w = [] {
        fuzz_support::QuietWorld();
        CBuyWnd::s_openLink = [](const char*) {};
        return new CBuyWnd(nullptr, 0, 0, 0, 0);
    }();
    return w;
}

void Check(const CBuyWnd& w) {
    for (const auto& page : w.m_goods)
        for (const ShopGoodsEntry& e : page)
            if (strnlen(e.name, sizeof e.name) >= sizeof e.name || strnlen(e.desc, sizeof e.desc) >= sizeof e.desc)
                __builtin_trap();
    if (w.m_petCount < 0 || w.m_petCount > CBuyWnd::kPets) __builtin_trap();
    for (const ShopPetEntry& p : w.m_pets)
        if (strnlen(p.name, sizeof p.name) >= sizeof p.name) __builtin_trap();
    if (strnlen(w.m_shownName, sizeof w.m_shownName) >= sizeof w.m_shownName ||
        strnlen(w.m_headerName, sizeof w.m_headerName) >= sizeof w.m_headerName)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static clock_facade::ManualClock clock(1000);
    CBuyWnd* w = Window();
    fuzz_support::ForEachChunk(data, size, [w](uint8_t op, const uint8_t* bytes, size_t n) {
        const CRecordReader rec(bytes, n);
        switch (op % 6) {
            case 0: w->Open(rec, op / 6 % 3); break;
            case 1: w->AddGoods(rec); break;
            case 2: w->StoreDescription(rec.U8(0), std::string(rec.Text(1)).c_str()); break;
            case 3: w->SetMode(rec.U8(0) & 1); break;
            case 4: {
                const LPARAM point = LPARAM((w->m_x + rec.U8(0) * 2) | ((w->m_y + rec.U8(1) * 2) << 16));
                w->OnMouseMove(0, point);
                if (rec.U8(2) & 1) w->OnLButtonDown(0, point);
                if (rec.U8(2) & 2) w->OnButtonUp(0, point);
                if (rec.U8(2) & 4) w->OnRButtonDown(0, point);
                clock.Advance(uint32_t(rec.U8(3)) * 100);
                break;
            }
            default: w->Show((op & 8) != 0); break;
        }
        Check(*w);
    });
    w->Show(false);
    w->Reset(0);
    w->m_shownName[0] = '\0';
    return 0;
}
