// The item mall's and the point-card consignment window's outside input: record 69 of every
// sub-type (goods with tab bytes in and out of range, long descriptions by position, notices
// added, removed and given texts, points) and record 146 of every sub-type (page bytes in and
// out of range, market and own entries with repeats and removals), with tabs, pages, goods and
// notice clicks, the count arrows and drawing between them, so the text wrapping runs over
// whatever arrived. The input is a run of chunks: a length byte, an operation byte and that
// many bytes of record payload (from the sub-type on); an operation byte of 128 or more sends
// the bytes to the mall as record 69, a smaller one to the consignment window as record 146.
// Each input leaves both windows as made, so that it frees what it made (the leak check runs
// only where an input does not) and every input runs alone.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/trade/dian_card_wnd.h"
#include "client/trade/shop_wnd.h"
#include "client/ui/edit_box.h"
#include "client/ui/list_box.h"
#include "client/ui/dialog_services.h"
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
        // Sounds play nowhere: looking for their files in the game folder cost much of a run.
        g_dialogServices.playSound = [](int) {};
        CShopWnd::s_openLink = nullptr;
        g_winGame->m_shopWnd = new CShopWnd(nullptr, 0, 0, 0, 0);
        g_winGame->m_dianCardWnd = new CDianCardWnd(nullptr, 0, 0, 0, 0);
        return g_winGame->m_dianCardWnd;
    }();
    return w;
}

template <class T>
void Release(T& container) {
    T().swap(container);
}

// What an input may have changed, back to a new window's state.
void ResetMall(CShopWnd* m) {
    m->Show(false);
    m->Reset(0);
    m->m_tab = 0;
    m->m_count = 1;
    m->m_pointsA = m->m_pointsB = 0;
    m->m_clickArmed = 0;
    m->m_clickTime = 0;
    m->m_link[0] = '\0';
    Release(m->m_points);
    for (auto& goods : m->m_goods) Release(goods);
    Release(m->m_notices);
    for (std::string& text : m->m_helpTexts) Release(text);
    m->m_noticeList->Clear();
}

void ResetConsignment(CDianCardWnd* w) {
    w->Show(false);
    w->Reset(0);
    w->m_selectedRow = -1;
    w->m_value = 0;
    w->m_priceBox->Clear();
    Release(w->m_market);
    Release(w->m_own);
}

LPARAM Point(const CWidget& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }

void Mall(CShopWnd* m, uint8_t op, WCanvas& canvas) {
    const int arg = (op >> 3) & 15;
    switch (op % 8) {
    case 1:
        m->SelectTab(arg % CShopWnd::kTabs + 1);
        break;
    case 2:
        if (arg & 1) m->GoodsPageDown(); else m->GoodsPageUp();
        break;
    case 3:   // a goods row's icon, perhaps past the tab's goods
        m->OnLButtonDown(0, Point(*m, 30, CShopWnd::kRowTop + CShopWnd::kRowStep * (arg % 8)));
        break;
    case 4:
        if (arg & 1) m->RightArrow(); else m->LeftArrow();
        break;
    case 5:   // a notice row, twice: a double click
        m->SetView(CShopWnd::kCatalogue);
        for (int k = 0; k < 2; ++k) m->OnLButtonDown(0, Point(*m, 500, 168 + 16 * arg));
        break;
    case 6: m->SetView(arg % 5); break;
    default: m->Draw(canvas); break;
    }
    Check(m->m_view >= CShopWnd::kCatalogue && m->m_view <= CShopWnd::kHelp);
    Check(m->m_count >= 0 && m->m_goodsPage >= 0 && m->m_noticePage >= 0);
    Check(m->m_selectedRow >= -1 && m->m_selectedRow < CShopWnd::kGoodsPerPage);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static clock_facade::ManualClock clock(1000);
    static WCanvas canvas(800, 600);
    CDianCardWnd* w = World();
    CShopWnd* mall = g_winGame->m_shopWnd;
    fuzz_support::ForEachChunk(data, size, [w, mall](uint8_t op, const uint8_t* bytes, size_t n) {
        std::vector<uint8_t> record = {uint8_t(n + 2), uint8_t(op >= 128 ? 69 : 146)};
        record.insert(record.end(), bytes, bytes + n);
        if (op >= 128) {
            mall->OnShopMessage(CRecordReader(record.data(), record.size()).From(2));
            Mall(mall, op, canvas);
            return;
        }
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
    ResetMall(mall);
    ResetConsignment(w);
    return 0;
}
