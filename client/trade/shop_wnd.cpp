/*
 * Shows goods in numbered tabs and a list of notices, both fed by server records, and turns the
 * player's clicks into "buyitem" lines for the server. OnShopMessage writes the records into
 * m_goods, m_notices and the points text. The input handlers change only the shared state: view,
 * tab, page, chosen goods and count. Draw reads that state afresh each time. A change of tab,
 * choice, count or price must be followed by RefreshTotals, which also sets whether the buy
 * buttons are enabled. SetView decides which buttons are in play.
 */
#include "client/trade/shop_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/game/win_game.h"
#include "client/items/item_image_cache.h"
#include "client/login/login_common.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/shell/wrapping_int.h"
#include "client/trade/trade_lines.h"
#include "client/ui/coloured_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/list_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/application.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"
#include "platform/win32/profile.h"

// A replaceable function pointer; OpenWebPage does nothing while it is null.
void (*CShopWnd::s_openLink)(const char* url) = &OpenLoginLink;

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kCloseTip = 19;

// The button callbacks carry no window pointer, so each one finds the window here when it fires
// and does nothing if there is none.
CShopWnd* Self() { return g_winGame ? g_winGame->m_shopWnd : nullptr; }

template <void (CShopWnd::*Action)()>
void Run() {
    if (CShopWnd* w = Self()) (w->*Action)();
}
template <int Number>
void Tab() {
    if (CShopWnd* w = Self()) w->SelectTab(Number);
}

// The window's captions, kept as written and converted once.
struct MallTexts {
    std::string catalogue = Utf8ToGbk("目录"), buy = Utf8ToGbk("购买");
    std::string help[4] = {Utf8ToGbk("什么是珍宝铺"), Utf8ToGbk("点数充值方法"), Utf8ToGbk("珍宝铺道具详细介绍"),
                           Utf8ToGbk("珍宝阁使用条例")};
};
// The function's static object is converted on the first call and then kept, so the c_str()
// pointers handed to AddButton stay valid after the constructor returns.
const MallTexts& Texts() {
    static const MallTexts texts;
    return texts;
}

void Wrapped(int x, int y, const char* text, int lineBytes, int lines, bool bold = true) {
    char out[1100];
    WrapTextLines(out, sizeof out, text, lineBytes, lines);
    if (CMainWindowText* t = MainWindowText()) t->DrawTextWrapped(x, y, out, kWhite, 0, bold, false, false, nullptr);
}
void Plain(int x, int y, const char* text) {
    if (CMainWindowText* t = MainWindowText()) t->DrawPlainText(x, y, text, kWhite);
}
// Centred in a band `width` wide from x (7 pixels a byte).
int Centred(int x, int width, const char* text) { return x + (width - 7 * int(std::strlen(text))) / 2; }

void DrawIcon(WCanvas& canvas, CPicture* icon, int x, int y) {
    if (!IsPictureValid(icon)) return;
    icon->m_sprite.SetUserData(255);
    canvas.SetPos(x, y).Draw(icon->m_sprite);
}

}  // namespace

// The position and size arguments are ignored: the window takes the size of board 0 and centres
// itself. That board must be loaded before its width and height are read.
CShopWnd::CShopWnd(void*, int, int, int, int) {
    {
        // packs lives until the end of this block, so every picture and button image below is
        // loaded within its lifetime.
        CWindowPacks packs("menu/shop.dat");
        m_boards[0].LoadTcb("menu/shop/bulletinboard.tcb");
        m_boards[1].LoadTcb("menu/shop/bulletinboardcatalog.tcb");
        m_boards[2].LoadTcb("menu/shop/trade.tcb");
        m_boards[3].LoadTcb("menu/shop/usehelp.tcb");
        m_marker.LoadTca("menu/shop/sel.tca");
        m_width = m_boards[0].m_width;
        m_height = m_boards[0].m_height;
        CentreInGameArea();
        // Each button goes into m_all under its own index, whatever the view. m_all owns the
        // buttons; SetView only copies pointers from it into m_buttons.
        auto add = [this](int i, int x, int y, const char* image, const char* caption, ButtonCallback action,
                          const char* tip = nullptr) { m_all[i] = AddButton(x, y, image, caption, action, tip); };
        add(kClose, 704, 16, "menu/share/close.tca", nullptr, [] {
            if (CShopWnd* w = Self()) w->Show(false);
        }, LanguageLine(kCloseTip));
        add(kWeb, 493, 42, "menu/shop/YuanBao.tca", nullptr, Run<&CShopWnd::OpenWebPage>);
        add(kTab1, 18, 78, "menu/shop/VIPServerBag.tca", nullptr, Tab<1>);
        // The other tabs are placed from the first one's loaded width with a gap of one pixel. A
        // width of 80 would put them at 18, 99, 180 and so on.
        const int w = m_all[kTab1]->m_width;
        add(kTab2, w + 19, 78, "menu/shop/BattleShoppe.tca", nullptr, Tab<2>);
        add(kTab3, 2 * w + 20, 78, "menu/shop/PetShoppe.tca", nullptr, Tab<3>);
        add(kTab4, 3 * w + 21, 78, "menu/shop/GroceryShoppe.tca", nullptr, Tab<4>);
        add(kTab5, 4 * w + 22, 78, "menu/shop/MysteryCar.tca", nullptr, Tab<5>);
        add(kTab6, 5 * w + 23, 78, "menu/shop/ProductBag.tca", nullptr, Tab<6>);
        add(kNotices, 582, 78, "menu/shop/BulletinBoard.tca", nullptr, Run<&CShopWnd::AskNotices>);
        add(kHelpButton, w + 583, 78, "menu/shop/UseHelp.tca", nullptr, Run<&CShopWnd::ShowHelp>);
        add(kGoodsUp, 19, 453, "menu/shop/PageUp.tca", nullptr, Run<&CShopWnd::GoodsPageUp>);
        add(kGoodsDown, 451, 453, "menu/shop/PageDown.tca", nullptr, Run<&CShopWnd::GoodsPageDown>);
        add(kCatalogueButton, 592, 455, "menu/share/newbutton.tca", Texts().catalogue.c_str(), Run<&CShopWnd::ShowCatalogue>);
        add(kBuy1, 684, 372, "menu/share/newbutton.tca", Texts().buy.c_str(), Run<&CShopWnd::Buy>);
        // The buy buttons are stacked 5 pixels apart. A height of 20 would give 372, 397 and 422,
        // the same step of 25 that Draw uses for the totals beside them.
        const int h = m_all[kBuy1]->m_height;
        add(kBuy2, 684, h + 377, "menu/share/newbutton.tca", Texts().buy.c_str(), Run<&CShopWnd::Buy>);
        add(kBuy3, 684, 2 * h + 382, "menu/share/newbutton.tca", Texts().buy.c_str(), Run<&CShopWnd::Buy>);
        add(kCountDown, 593, 349, "menu/share/newleft.tca", nullptr, Run<&CShopWnd::LeftArrow>);
        add(kCountUp, 663, 349, "menu/share/newright.tca", nullptr, Run<&CShopWnd::RightArrow>);
        add(kNoticeDown, 515, 462, "menu/share/newleft.tca", nullptr, Run<&CShopWnd::LeftArrow>);
        add(kNoticeUp, 704, 462, "menu/share/newright.tca", nullptr, Run<&CShopWnd::RightArrow>);
        add(kHelp1, 503, 205, "menu/share/new_long_button.tca", Texts().help[0].c_str(), nullptr);
        const int l = m_all[kHelp1]->m_height;
        add(kHelp2, 503, l + 219, "menu/share/new_long_button.tca", Texts().help[1].c_str(), nullptr);
        add(kHelp3, 503, 2 * l + 233, "menu/share/new_long_button.tca", Texts().help[2].c_str(), nullptr);
        add(kHelp4, 503, 3 * l + 247, "menu/share/new_long_button.tca", Texts().help[3].c_str(), Run<&CShopWnd::ClearHelpTexts>);
    }
    // A plain owning pointer, deleted in the destructor. Its rows hold one page of notice titles.
    m_noticeList = new CListBox(this, 497, 166, 238, 272, nullptr, 0);
    m_noticeList->m_textColour = kWhite;
    m_noticeList->CMemberCallback::Set([](void*, int code, int) {
        if (CShopWnd* w = Self(); w && code == kListClick) w->OnNoticeClick();
        return 1;
    }, 0);
    // If the ini file has no such entry, m_link receives the default given here, so it always
    // holds a terminated string.
    GetPrivateProfileString("URLLINK", "Shop", "http://", m_link, sizeof m_link, "./play.ini");
    // One character assigned as such: gcc 12 at -O3 misreports a literal's copy here as overlapping.
    m_points.assign(1, '0');
    // Comes last because Reset calls SetView, which reads the buttons stored in m_all.
    Reset(0);
}

CShopWnd::~CShopWnd() {
    delete m_noticeList;
    // m_buttons holds copies of pointers owned by m_all. It is emptied first so that no pointer to
    // a deleted button is left in it.
    m_buttons.clear();
    for (CImageButton* b : m_all) delete b;
}

// ---- state ----------------------------------------------------------------------------------

int CShopWnd::Reset(int) {
    // The goods, the notices and the current tab outlive a reset. The m_dirty cleared below is set
    // again by the SetView call at the end.
    m_open = 0;
    m_dirty = 0;
    m_savedView = m_selectedNotice = m_selectedRow = m_hoveredRow = -1;
    m_goodsPage = m_noticePage = m_markerTick = 0;
    for (int32_t& t : m_totals) t = 0;
    SetView(kCatalogue);
    return 1;
}

// Opening starts at the catalogue with both page numbers at 0; closing drops the chosen goods and
// sets the count to 0. The received goods and notices are kept either way, so a reopened window
// can show them at once.
void CShopWnd::Show(bool open) {
    if (open) {
        m_savedView = m_selectedNotice = m_selectedRow = m_hoveredRow = -1;
        m_goodsPage = m_noticePage = m_markerTick = 0;
        for (int32_t& t : m_totals) t = 0;
        SetView(kCatalogue);
    } else {
        m_count = 0;
        m_selectedGoods = m_selectedRow = m_hoveredRow = -1;
        m_goodsPage = 0;
    }
    CGameWindow::Show(open);
}

void CShopWnd::SetView(int view) {
    // A view number outside the range leaves the present view and its buttons as they are.
    if (view < kCatalogue || view > kHelp) return;
    m_view = view;
    m_buttons.clear();
    // The buttons from kClose to kHelpButton are common to all views, so their indices must stay
    // consecutive. A button meant for one view belongs outside that run and in the switch below.
    for (int i = kClose; i <= kHelpButton; ++i) m_buttons.push_back(m_all[i]);
    auto add = [this](std::initializer_list<int> list) {
        for (int i : list) m_buttons.push_back(m_all[i]);
    };
    switch (view) {
    case kCatalogue: add({kGoodsUp, kGoodsDown, kNoticeDown, kNoticeUp}); break;
    case kNotice: add({kGoodsUp, kGoodsDown, kCatalogueButton}); break;
    case kDetail: add({kGoodsUp, kGoodsDown, kCountDown, kCountUp, kBuy1, kBuy2, kBuy3}); break;
    default: add({kHelp1, kHelp2, kHelp3, kHelp4}); break;
    }
    m_dirty = 1;
}

// Tabs count from 1 and the lists from 0, so tab 3 gives m_goods[2]. Any tab outside 1 to kTabs
// gives null, which callers must check.
std::vector<CShopWnd::Goods>* CShopWnd::TabGoods() { return m_tab >= 1 && m_tab <= kTabs ? &m_goods[m_tab - 1] : nullptr; }

// ---- the server's records -------------------------------------------------------------------

void CShopWnd::FillGoods(Goods& g, const CRecordReader& data, bool loadIcon) {
    // Byte 0 is the sub-type and byte 1 the tab, so the goods' own fields start at 2. The three
    // prices lie at 3, 7 and 11, and the name fills bytes 21 to 40, directly before the text at
    // 41. longText is not touched here; sub-type 4 brings it.
    g.index = data.U8(2);
    for (int k = 0; k < 3; ++k) g.prices[k] = data.I32(3 + 4 * size_t(k));
    g.iconNumber = data.U16(15);
    g.value = data.I16(17);
    g.bytes[0] = data.U8(19);
    g.bytes[1] = data.U8(20);
    // One byte longer than the field and zeroed, so a name that fills all 20 bytes still ends in a
    // zero.
    char name[21] = {};
    data.CopyBytes(21, name, 20);
    // Trailing blanks go; the first character stays.
    for (size_t n = std::strlen(name); n > 1 && name[n - 1] == ' '; --n) name[n - 1] = 0;
    std::memcpy(g.name, name, sizeof g.name);
    char text[500] = {};
    data.CopyText(41, text, sizeof text);
    size_t out = 0;
    // Line breaks are dropped because Draw wraps the text itself. The bound on out keeps one byte
    // free for the closing zero, and a longer text is cut.
    for (size_t i = 0; text[i] && out + 1 < sizeof g.shortText; ++i)
        if (text[i] != '\r' && text[i] != '\n') g.shortText[out++] = text[i];
    g.shortText[out] = 0;
    if (loadIcon) g.icon = GetItemBagImage(g.iconNumber);
}

void CShopWnd::OnShopMessage(const CRecordReader& data) {
    // A case that ends in break reaches the m_dirty = 1 at the bottom; one that returns skips it.
    // Refused records therefore return, while the update of known goods sets the mark itself
    // before returning.
    const int sub = data.U8(0);
    switch (sub) {
    case 1: Show(true); break;
    case 2: {
        m_pointsA = data.I32(1);
        m_pointsB = data.I32(5);
        char text[32];
        // The second number appears only when it is at least 1: 120 and 30 give "120 / 30", 120
        // and 0 give just "120".
        if (m_pointsB >= 1)
            std::snprintf(text, sizeof text, "%d / %d", static_cast<int>(m_pointsA), static_cast<int>(m_pointsB));
        else
            std::snprintf(text, sizeof text, "%d", static_cast<int>(m_pointsA));
        m_points = text;   // the dispatcher also hands a to an open consignment window
        break;
    }
    case 3: {
        const int tab = data.U8(1);
        if (tab == 0) {
            // The entries are blanked in place, not erased, so the lists keep their lengths and a
            // chosen position stays within range.
            for (auto& list : m_goods)
                for (Goods& g : list) g = Goods{};
            // The totals and buy buttons name the chosen goods as they stand now.
            RefreshTotals();
            break;
        }
        // Six goods lists: a tab byte beyond them is refused.
        if (tab > kTabs) return;
        ShowRecordTab(tab);
        std::vector<Goods>& list = m_goods[tab - 1];
        // Known goods are found by the record's index byte, not by their place in the list. A
        // match is refilled where it stands, which keeps its position, the number that the
        // "buyitem" lines send.
        const uint8_t index = data.U8(2);
        for (Goods& g : list)
            if (g.index == index) {
                FillGoods(g, data, g.icon != nullptr);
                // New prices of the chosen goods: the totals shown are those the buy pays.
                RefreshTotals();
                m_dirty = 1;
                return;
            }
        Goods g;
        FillGoods(g, data, true);
        list.push_back(g);
        break;
    }
    case 4: {
        const int tab = data.U8(1);
        if (tab == 0 || tab > kTabs) return;
        ShowRecordTab(tab);
        // The byte is the goods' position in the tab, as "buyitem desc" sends it.
        const size_t at = data.U8(2);
        std::vector<Goods>& list = m_goods[tab - 1];
        // A position past the end is refused before anything is written.
        if (at >= list.size()) return;
        data.CopyText(3, list[at].longText, sizeof list[at].longText);
        break;
    }
    case 5: {
        // One number serves both uses: with an empty title it removes the n-th notice, counted
        // from 1, and with a title it adds a notice numbered n - 1. Removing n = 3 erases
        // m_notices[2].
        const int n = data.U8(1);
        char title[100] = {};
        data.CopyText(2, title, sizeof title);
        if (title[0] == 0) {
            if (n < 1 || n > static_cast<int>(m_notices.size())) break;
            // The notices after it move up, on the shown page too: the list is laid again (taking
            // out the one row at n would leave the removed title and drop its neighbour's).
            m_notices.erase(m_notices.begin() + (n - 1));
            RefillNoticeList();
            break;
        }
        DisplayText(title);
        // A notice whose number is already held is ignored, so a repeated record adds no second
        // row.
        for (const Notice& e : m_notices)
            if (e.number == n - 1) return;
        Notice e;
        e.number = n - 1;
        std::snprintf(e.title, sizeof e.title, "%s", title);
        // Added before the page test, so size() - 1 is the new notice's own position. If a page
        // held 10 titles, the 11th notice would give 10 / 10 = 1, the second page.
        m_notices.push_back(e);
        // Listed only when it lands on the shown page (the list holds one page of titles).
        if ((static_cast<int>(m_notices.size()) - 1) / kNoticesPerPage == m_noticePage) {
            m_noticeList->AddRow(e.title);
            m_noticeList->SetColumnAlign(kAlignCentre, 0);
        }
        break;
    }
    case 6: {
        const int n = data.U8(1);
        if (n < 1 || n > static_cast<int>(m_notices.size())) return;
        Notice& e = m_notices[size_t(n - 1)];
        // The first text received is kept; later records for the same notice change it only while
        // it is still empty.
        if (e.text[0] == 0) data.CopyText(2, e.text, sizeof e.text);
        break;
    }
    default: break;
    }
    m_dirty = 1;
}

// ---- actions --------------------------------------------------------------------------------

void CShopWnd::SelectTab(int tab) {
    // The goods already held for the tab are shown at once and the server's records update them as
    // they arrive. A view saved by ShowHelp is then restored: help opened from a notice, followed
    // by a click on tab 3, sends "buyitem 3" and returns to the notice view.
    SendTradeLine("buyitem %d\r\n", tab);
    ShowTabUnchosen(tab);
    if (m_savedView != -1) {
        SetView(m_savedView);
        m_savedView = -1;
    }
}

// The choice belongs to one tab's list, so it is dropped along with the page. RefreshTotals comes
// last because it reads the new tab and the cleared choice.
void CShopWnd::ShowTabUnchosen(int tab) {
    m_tab = tab;
    m_selectedGoods = m_selectedRow = m_hoveredRow = -1;
    m_count = 1;
    m_goodsPage = 0;
    RefreshTotals();
}

void CShopWnd::ShowRecordTab(int tab) {
    // A record for the tab already shown must leave the player's choice, count and page alone, so
    // the tab is reset only when it differs.
    if (tab != m_tab) ShowTabUnchosen(tab);
}

void CShopWnd::AskNotices() {
    SendTradeLine("buyitem notice\r\n");
    SetView(kCatalogue);
}

void CShopWnd::ShowHelp() {
    // Remembers the view for SelectTab, which goes back to it; -1 there means that none is saved.
    m_savedView = m_view;
    SetView(kHelp);
}

void CShopWnd::GoodsPageUp() {
    // Goods pages count from 0 here; Draw adds 1 for display.
    if (m_goodsPage > 0) --m_goodsPage;
}

void CShopWnd::GoodsPageDown() {
    const std::vector<Goods>* list = TabGoods();
    const int n = list ? static_cast<int>(list->size()) : 0;
    if (n > kGoodsPerPage && m_goodsPage < n / kGoodsPerPage) ++m_goodsPage;
}

void CShopWnd::ShowCatalogue() {
    RefillNoticeList();
    SetView(kCatalogue);
}

void CShopWnd::Buy() {
    // Without chosen goods (a tab changed, a click past the goods) there is nothing to buy.
    const std::vector<Goods>* list = TabGoods();
    if (!list || m_selectedGoods < 0 || m_selectedGoods >= static_cast<int>(list->size())) return;
    // The tab counts from 1 and the goods' position from 0: five of the first goods in tab 2 are
    // sent as "buyitem 2 0 5".
    SendTradeLine("buyitem %d %d %d\r\n", static_cast<int>(m_tab), static_cast<int>(m_selectedGoods), static_cast<int>(m_count));
}

// Shared by the notice page arrow and the count arrow; the view tells which one was pressed. The
// page stops at 0 and the count at 1.
void CShopWnd::LeftArrow() {
    if (m_view == kCatalogue) {
        if (m_noticePage > 0) --m_noticePage;
        RefillNoticeList();
    } else if (m_view == kDetail) {
        if (m_count > 1) --m_count;
        RefreshTotals();
    }
}

void CShopWnd::RightArrow() {
    if (m_view == kDetail) {
        ++m_count;
        RefreshTotals();
    } else if (m_view == kCatalogue) {
        if (m_noticePage < static_cast<int>(m_notices.size()) / kNoticesPerPage) ++m_noticePage;
        RefillNoticeList();
    }
}

void CShopWnd::OpenWebPage() {
    if (s_openLink) s_openLink(m_link);
}

void CShopWnd::ClearHelpTexts() {
    // As in the constructor: a one-character assign keeps gcc 12's false overlap report away.
    m_helpTexts[0].assign(1, ' ');
    m_helpTexts[1].assign(1, ' ');
}

// Each total is the count times one price, and its buy button is enabled only when the total is
// not 0. A count of 3 with prices 10, 0 and 5 gives 30, 0 and 15, so the middle button goes dark.
// Without valid chosen goods all three do. The loop needs kBuy1 to kBuy3 to be consecutive.
void CShopWnd::RefreshTotals() {
    const std::vector<Goods>* list = TabGoods();
    const Goods* g = list && m_selectedGoods >= 0 && m_selectedGoods < static_cast<int>(list->size()) ? &(*list)[size_t(m_selectedGoods)] : nullptr;
    for (int k = 0; k < 3; ++k) {
        // The total as the 32-bit product would wrap, without the undefined signed overflow.
        m_totals[k] = g ? WrappingMul(m_count, g->prices[k]) : 0;
        m_all[kBuy1 + k]->SetEnabled(m_totals[k] != 0);
    }
}

// Row r of the list is the notice at m_noticePage * kNoticesPerPage + r. OnNoticeClick turns a row
// back into a notice by the same sum, so the two must stay in step.
void CShopWnd::RefillNoticeList() {
    m_noticeList->Clear();
    for (int k = 0; k < kNoticesPerPage; ++k) {
        const size_t at = size_t(m_noticePage * kNoticesPerPage + k);
        if (at >= m_notices.size()) break;
        m_noticeList->AddRow(m_notices[at].title);
    }
    m_noticeList->SetColumnAlign(kAlignCentre, 0);
}

void CShopWnd::OnNoticeClick() {
    // Opens a notice on the second of two clicks at most 1 apart in WallTime. Clicks at 10 and 11
    // open it; clicks at 10 and 12 do not, but the one at 12 can pair with a click at 13.
    const int64_t now = WallTime();
    // A click too long after the one before starts a new count, so that it and the next quick
    // click still make a double click.
    if (!m_clickArmed || now - m_clickTime > 1) {
        m_clickArmed = 1;
        m_clickTime = now;
        return;
    }
    // Disarmed so that a third quick click starts a new pair.
    m_clickArmed = 0;
    // The row is read before the refill, which clears the list.
    const int row = m_noticeList->GetSelected();
    RefillNoticeList();
    SetView(kNotice);
    m_selectedNotice = row + m_noticePage * kNoticesPerPage;
}

// ---- input ----------------------------------------------------------------------------------

int CShopWnd::GoodsRowAt(int x, int y) const {
    // Only the strip from x 25 to 59 at the left of a row counts, so a click on the goods' name,
    // drawn at x 83, chooses nothing. Other points give -1.
    if (x < 25 || x >= 60) return -1;
    for (int r = 0; r < kGoodsPerPage; ++r)
        if (y >= kRowTop + kRowStep * r && y <= 152 + kRowStep * r) return r;
    return -1;
}

// The order matters: a button wins over what lies under it, then come the notice list and the
// goods rows, and a press that none of them takes starts dragging the window.
int CShopWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    // The list is drawn only in the catalogue view, so it must not take clicks in the others.
    if (m_view == kCatalogue && m_noticeList->OnLButtonDown(wParam, lParam)) return 1;
    const int r = m_view != kHelp ? GoodsRowAt(x, y) : -1;
    if (r >= 0 && m_tab >= 1 && m_tab <= kTabs) {
        m_selectedRow = r;
        // From the row on screen to the position in the tab's list: if a page held 6 goods, row 2
        // of the second page would be 6 + 2 = 8.
        m_selectedGoods = m_goodsPage * kGoodsPerPage + r;
        if (m_selectedGoods >= static_cast<int>(TabGoods()->size())) {
            m_selectedGoods = m_selectedRow = -1;
            RefreshTotals();   // the buy buttons go dark with the choice
            return 0;
        }
        // Asks for the long description. The server's answer, sub-type 4, names the goods by this
        // same position.
        SendTradeLine("buyitem desc %d %d\r\n", static_cast<int>(m_tab), static_cast<int>(m_selectedGoods));
        SetView(kDetail);
        // Each new choice starts again at one piece, set before the totals are worked out from it.
        m_count = 1;
        RefreshTotals();
        return 1;
    }
    BeginDrag();
    return 0;
}

// A right click closes the window, except on a button, where it is swallowed.
int CShopWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(LocalX(lParam), LocalY(lParam))) return 1;
    Show(false);
    return 1;
}

int CShopWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CancelCursorModeUnlessKept();
    if (m_view != kHelp) {
        const int r = GoodsRowAt(LocalX(lParam), LocalY(lParam));
        if (r >= 0 && m_tab >= 1 && m_tab <= kTabs) {
            // Draw uses this row to shift the icon under the cursor. Over a goods row the function
            // returns here, before any button is looked up.
            m_hoveredRow = r;
            return 1;
        }
        m_hoveredRow = -1;
    }
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) HoverButton(b, m_x, m_y, wParam, lParam);
    return 1;
}

// ---- drawing --------------------------------------------------------------------------------

void CShopWnd::Draw(WCanvas& canvas) {
    // Nothing drawn here is kept between calls. Each view draws its icons and texts first and its
    // board last.
    canvas.m_redraw = 1;
    Plain(m_x + 578, m_y + 53, m_points.c_str());
    const std::vector<Goods>* list = TabGoods();
    // The marker is drawn only while the page with the chosen goods is showing, since
    // m_selectedRow alone would mark a wrong row on another page.
    if (m_view == kDetail && list && !list->empty() && m_selectedGoods / kGoodsPerPage == m_goodsPage && m_selectedRow >= 0 &&
        m_marker.m_frames && m_marker.m_frameCount > 0) {
        // Each frame stays for three draws: with 4 frames the tick runs from 0 to 11, and ticks 3
        // to 5 show frame 1.
        if (++m_markerTick >= 3 * m_marker.m_frameCount) m_markerTick = 0;
        WSprite& f = m_marker.m_frames[m_markerTick / 3];
        f.SetUserData(255);
        canvas.SetPos(m_x + 23, m_y + 114 + kRowStep * m_selectedRow).Draw(f, kDrawBlend);
    }
    if (m_tab >= 1 && m_tab <= kTabs) {
        // The current tab gets frame 1 of its own strip, if it has one. Finding the button by
        // adding to kTab1 needs the tab indices to be consecutive.
        CImageButton* current = m_all[kTab1 + m_tab - 1];
        CAnimation& strip = current->m_strip;
        if (strip.m_frames && strip.m_frameCount > 1) canvas.SetPos(m_x + current->m_x, m_y + current->m_y).Draw(strip.m_frames[1], kDrawBlend);
    }
    DrawButtons(canvas);
    char text[64];
    // The goods column appears in every view but help, which relies on kHelp being numbered after
    // kDetail.
    if (m_view <= kDetail && list) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(m_goodsPage + 1));
        // A one-digit page number gives (150 - 7) / 2 = 71, so it starts at m_x + 247.
        Wrapped(Centred(m_x + 176, 150, text), m_y + 463, text, 64, 1);
        for (int r = 0; r < kGoodsPerPage; ++r) {
            const size_t at = size_t(m_goodsPage * kGoodsPerPage + r);
            if (at >= list->size()) break;
            const Goods& g = (*list)[at];
            const int dy = kRowStep * r;
            // The icon under the cursor is drawn 2 pixels further right and 2 higher. The chosen
            // row stays still, as the marker already shows it.
            if (r == m_hoveredRow && r != m_selectedRow)
                DrawIcon(canvas, g.icon, m_x + 44, m_y + 131 + dy);
            else
                DrawIcon(canvas, g.icon, m_x + 42, m_y + 133 + dy);
            Wrapped(m_x + 83, m_y + 122 + dy, g.name, 8, 2);
            std::snprintf(text, sizeof text, "%d", static_cast<int>(g.prices[0]));
            Wrapped(m_x + 150, m_y + 126 + dy, text, 64, 1);
            Wrapped(m_x + 190, m_y + 122 + dy, g.shortText, 40, 2);
        }
    }
    switch (m_view) {
    case kCatalogue:
        m_noticeList->Draw(canvas, 0, 255);
        std::snprintf(text, sizeof text, "%d", static_cast<int>(m_noticePage));
        Wrapped(Centred(m_x + 540, 149, text), m_y + 464, text, 64, 1);
        DrawBackground(canvas, m_boards[1]);
        break;
    case kNotice:
        // Checked on every draw because a record may have removed notices since this one was
        // opened.
        if (m_selectedNotice >= 0 && m_selectedNotice < static_cast<int>(m_notices.size())) {
            const Notice& n = m_notices[size_t(m_selectedNotice)];
            // OutgoingText works on a copy, so the stored title, which the notice list also uses,
            // stays unchanged.
            char title[100];
            std::snprintf(title, sizeof title, "%s", n.title);
            OutgoingText(title);
            Plain(Centred(m_x + 492, 244, title), m_y + 165, title);
            Wrapped(m_x + 500, m_y + 200, n.text, 30, 0, false);
        }
        DrawBackground(canvas, m_boards[0]);
        break;
    case kDetail:
        // Without valid chosen goods, as after a tab change, the details are left out, but the
        // count, totals and board are still drawn.
        if (list && m_selectedGoods >= 0 && m_selectedGoods < static_cast<int>(list->size())) {
            const Goods& g = (*list)[size_t(m_selectedGoods)];
            DrawIcon(canvas, g.icon, m_x + 519, m_y + 133);
            Wrapped(m_x + 590, m_y + 116, g.name, 64, 1);
            std::snprintf(text, sizeof text, "%d", static_cast<int>(g.prices[0]));
            Wrapped(m_x + 590, m_y + 133, text, 64, 1);
            std::snprintf(text, sizeof text, "%d", static_cast<int>(g.prices[2]));
            Wrapped(m_x + 625, m_y + 148, text, 64, 1);
            Wrapped(m_x + 500, m_y + 180, g.longText, 32, 8);
        }
        std::snprintf(text, sizeof text, "%d", static_cast<int>(m_count));
        Wrapped(Centred(m_x + 610, 53, text), m_y + 353, text, 64, 1);
        for (int k = 0; k < 3; ++k) {
            std::snprintf(text, sizeof text, "%d", static_cast<int>(m_totals[k]));
            Wrapped(Centred(m_x + 602, 72, text), m_y + 375 + 25 * k, text, 64, 1);
        }
        DrawBackground(canvas, m_boards[2]);
        break;
    default:
        Wrapped(m_x + 30, m_y + 121, m_helpTexts[0].c_str(), 64, 0);
        Wrapped(m_x + 30, m_y + 171, m_helpTexts[1].c_str(), 64, 0);
        DrawBackground(canvas, m_boards[3]);
        break;
    }
}
