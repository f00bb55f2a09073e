// The NPC shop window: its records through the dispatcher, the goods and pet entries, the
// descriptions, the button sets, the press routing, the description requests and the web-page
// buttons.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/actor/item_bag.h"
#include "client/dispatch/dispatch.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/items/item_wnd.h"
#include "client/login/login_common.h"
#include "client/login/login_conversation.h"
#include "client/shell/language_text.h"
#include "client/shell/send_command.h"
#include "client/shell/sound.h"
#include "client/character/person_wnd.h"
#include "client/character/pet_quality_wnd.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/input_focus.h"
#include "client/ui/edit_box.h"
#include "client/ui/list_box.h"
#include "client/ui/popup_menu.h"
#include "tests/support/call_log.h"
#include "client/trade/buy_wnd.h"
#include "client/ui/hover_box.h"
#include "client/ui/mouse_cursor.h"
#include "platform/win32/clock.h"
#include "tests/client/trade/trade_records.h"
#include "tests/client/ui_text/recorded_text.h"
#include "client/ui/coloured_text.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/picture_files.h"
#include "tests/support/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

using test_support::WritePicture;
using test_support::WriteStrip;

using trade_test::Payload;

// An opening header: kind, id, 12-byte name, 19-byte owner name.
Payload Header(int kind, int32_t id, const std::string& name, const std::string& owner = "") {
    return Payload().U8(kind).I32(id).Field(name, 12).Field(owner, 19);
}
// A goods entry from its slot number on.
Payload Goods(int n, int32_t price, int32_t templateId, int stock, const std::string& name, int quality = 0) {
    return Payload().U8(n).I32(price).I32(templateId).I16(stock).U8(0).U8(quality).Field(name, 63);
}
// A pet entry from its slot number on.
Payload Pet(int n, int32_t price, int highlight, const std::string& name) {
    return Payload().U8(n).I32(price).Field("", 6).U8(highlight).U8(0).Str(name);
}

class ShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_cd = std::make_unique<test_support::ScopedCurrentDir>(m_dir.Path());
        WritePicture("menu/buy/newback.tcb", 246, 350);
        WritePicture("menu/buy/newback2.tcb", 420, 370);
        WriteStrip("menu/share/new_button.tca", 70, 22, 4);
        WriteStrip("menu/share/close.tca", 16, 16, 4);
        WriteStrip("menu/buy/button.tca", 60, 20, 4);
        WriteStrip("menu/share/newleft.tca", 16, 16, 4);
        WriteStrip("menu/share/newright.tca", 16, 16, 4);
        for (int id : {500, 501, 600}) WritePicture("item/bag/000" + std::to_string(id) + ".tcb", 32, 32, 16, 16);
        m_clock = std::make_unique<clock_facade::ManualClock>(100000, 1700000000);
        test_support::MakeDispatchWorld();
        g_sendCommandHook = [this](char* line, int length) { m_sent.emplace_back(line, static_cast<size_t>(length)); };
        s_sounds.clear();
        SetSoundRequestObserver([](const char* operation, int id, int) {
            if (std::string(operation) == "PlaySoundEffect") s_sounds.push_back(id);
        });
        for (int n : {13, 62, 63, 64, 65, 66}) {
            m_lines[n] = "line " + std::to_string(n);
            g_languageText[n] = m_lines[n].c_str();
        }
    }
    void TearDown() override {
        CBuyWnd::s_openLink = &OpenLoginLink;
        g_sendCommandHook = nullptr;
        SetSoundRequestObserver(nullptr);
        g_selectedCharacter = nullptr;
        g_selectedCharacterId = 0;
        test_support::ReleaseDispatchWorld();
        FreeItemImages();
        for (int n : {13, 62, 63, 64, 65, 66}) g_languageText[n] = "";
        m_clock.reset();
        m_cd.reset();
        call_log::Clear();
    }

    void Feed(int type, const Payload& p) { trade_test::FeedShort(type, p); }
    // Record 40, 41 or 170 with byte 2 = 0 and a header.
    void OpenShop(int type, const Payload& header) { Feed(type, Payload().U8(0).Append(header)); }

    CBuyWnd& Shop() { return *g_winGame->m_buyWnd; }
    static LPARAM At(const CWidget& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }
    Lines TakeSent() {
        Lines out;
        out.swap(m_sent);
        return out;
    }

    test_support::TempDir m_dir;
    std::unique_ptr<test_support::ScopedCurrentDir> m_cd;
    std::unique_ptr<clock_facade::ManualClock> m_clock;
    Lines m_sent;
    std::string m_lines[70];
    static inline std::vector<int> s_sounds;
};


// Record 40 opens an ordinary shop and the bag; goods fill page 0 (25 goes to page 1 and is
// never shown), slot numbers from 100 are pet entries (one per number, ten at most), and a
// kind-0 shop keeps no stock.
TEST_F(ShopTest, AnOrdinaryShopStoresGoodsPagesAndPets) {
    OpenShop(40, Header(0, 0x1a2b, "Grocer  "));
    CBuyWnd& shop = Shop();
    EXPECT_TRUE(shop.IsOpen());
    ASSERT_NE(g_winGame->m_itemWnd, nullptr);
    EXPECT_TRUE(g_winGame->m_itemWnd->IsOpen());
    EXPECT_STREQ(shop.m_shownName, "Grocer");
    EXPECT_STREQ(shop.m_unit, "line 64");
    EXPECT_EQ(shop.m_listMode, 0);
    Feed(40, Goods(1, 100, 500, 0, "Herb", 2));
    Feed(40, Goods(2, 250, 501, 7, "Rope"));
    Feed(40, Goods(25, 9, 600, 0, "Tonic"));
    EXPECT_EQ(shop.m_goods[0][0].slot, 1);
    EXPECT_STREQ(shop.m_goods[0][0].name, "Herb");
    EXPECT_EQ(shop.m_goods[0][0].quality, 2);
    EXPECT_NE(shop.m_goods[0][0].icon, nullptr);
    EXPECT_EQ(shop.m_goods[0][1].stock, 0) << "kind 0 keeps no stock";
    EXPECT_EQ(shop.m_goods[1][0].slot, 25);
    EXPECT_EQ(shop.m_page, 0);
    for (int n = 100; n <= 111; ++n) Feed(40, Pet(n, 1000 + n, n == 101, "Pet" + std::to_string(n)));
    Feed(40, Pet(100, 5, 0, "again"));
    EXPECT_EQ(shop.m_petCount, 10) << "ten pets at most";
    EXPECT_EQ(shop.m_pets[0].index, 99);
    EXPECT_STREQ(shop.m_pets[0].name, "Pet100");
    EXPECT_EQ(shop.m_pets[1].highlight, 1);
    EXPECT_EQ(shop.m_pets[9].index, 108);
    EXPECT_EQ(shop.m_goods[4][3].slot, 0) << "no goods entry for a pet number";
    // A new header empties the last shop.
    OpenShop(41, Header(0, 0x55, "Tailor"));
    EXPECT_EQ(shop.m_goods[0][0].slot, 0);
    EXPECT_EQ(shop.m_petCount, 0);
    EXPECT_STREQ(shop.m_unit, "line 63");
    EXPECT_EQ(shop.m_listMode, 1);
}

// A shop of non-zero kind: list mode 2, the owner's name cut at its first blank, stock kept
// (0 arrives as 1).
TEST_F(ShopTest, AShopOfKindOneKeepsStockAndShowsItsOwner) {
    OpenShop(40, Header(1, 7, "Stall", "Mira the trader"));
    CBuyWnd& shop = Shop();
    EXPECT_EQ(shop.m_listMode, 2);
    EXPECT_EQ(shop.m_shopId, 7);
    EXPECT_STREQ(shop.m_headerName, "Stall");
    EXPECT_STREQ(shop.m_shownName, "Mira");
    Feed(40, Goods(1, 100, 500, 0, "Herb"));
    Feed(40, Goods(2, 100, 501, 5, "Rope"));
    EXPECT_EQ(shop.m_goods[0][0].stock, 1);
    EXPECT_EQ(shop.m_goods[0][1].stock, 5);
}

// Record 170: the advanced look, slot 100 as goods (page 4, cell 3), the hot-sale entries on
// page 10; descriptions find the hot-sale entry first above 240, else the current page.
TEST_F(ShopTest, TheAdvancedShopAndWhereDescriptionsGo) {
    OpenShop(170, Header(0, 0x1a2b, "Mall"));
    CBuyWnd& shop = Shop();
    EXPECT_EQ(shop.m_advanced, 1);
    EXPECT_EQ(shop.m_width, 420);
    EXPECT_STREQ(shop.m_unit, "line 65");
    Feed(170, Goods(100, 1, 500, 0, "Dye"));
    EXPECT_EQ(shop.m_goods[4][3].slot, 100);
    EXPECT_EQ(shop.m_petCount, 0);
    Feed(170, Goods(2, 1, 501, 0, "Rope"));
    Feed(170, Goods(243, 1, 600, 0, "Hot"));
    EXPECT_EQ(shop.m_goods[10][2].slot, 243);
    Feed(51, Payload().U8(243).Str("hot text"));
    Feed(51, Payload().U8(2).Str("rope text"));
    Feed(51, Payload().U8(9).Str("nobody"));
    Feed(168, Payload().U8(4).U8(2).Str("sign text"));
    EXPECT_STREQ(shop.m_goods[10][2].desc, "hot text");
    EXPECT_STREQ(shop.m_goods[0][1].desc, "sign text");
    // The long form of record 51 and a text longer than the slot.
    std::vector<uint8_t> rec = {0xFF, 0xFF, 0, 0, 51, 2};
    rec.insert(rec.end(), 600, 'x');
    rec.push_back(0);
    const size_t length = rec.size() - 2;  // from the type byte's predecessor pair on
    rec[2] = uint8_t(length & 0xFF);
    rec[3] = uint8_t(length >> 8);
    std::vector<uint8_t> buffer = test_support::RecordBuffer(rec.data(), rec.size());
    HandleServerMessage(nullptr, buffer.data(), buffer.size());
    EXPECT_EQ(std::strlen(shop.m_goods[0][1].desc), 499u);
    // A description for a page not on show is lost.
    shop.m_page = 4;
    Feed(51, Payload().U8(2).Str("late"));
    EXPECT_EQ(shop.m_goods[0][1].desc[0], 'x');
}

// Record 40 with byte 2 = 255 closes the shop and the bag and says so; nothing is stored.
// Record 168 sub-type 2 opens the sign shop only with byte 3 = 0.
TEST_F(ShopTest, ClosingAndTheSignShop) {
    OpenShop(40, Header(0, 0x1a2b, "Grocer"));
    TakeSent();
    Feed(40, Goods(255, 1, 500, 0, "End"));
    CBuyWnd& shop = Shop();
    EXPECT_FALSE(shop.IsOpen());
    EXPECT_FALSE(g_winGame->m_itemWnd->IsOpen());
    EXPECT_EQ(TakeSent(), Lines{"buy close\r\n"});
    EXPECT_EQ(shop.m_petCount, 0);
    EXPECT_EQ(shop.m_goods[10][14].slot, 0);

    Feed(168, Payload().U8(2).U8(1).Str("ignored"));
    EXPECT_FALSE(shop.IsOpen());
    EXPECT_EQ(shop.m_shopId, 0x1a2b);
    Feed(168, Payload().U8(2).U8(0).Str("Signs"));
    EXPECT_TRUE(shop.IsOpen());
    EXPECT_EQ(shop.m_shopId, -1);
    EXPECT_EQ(shop.m_shopKind, 0);
    EXPECT_STREQ(shop.m_shownName, "line 13");
    Feed(168, Payload().U8(3).Append(Goods(3, 10, 500, 0, "Sign")));
    EXPECT_EQ(shop.m_goods[0][2].slot, 3);
    // A long title keeps its first twelve bytes; the record's text is no part of it.
    m_lines[13] = "Signature shop";
    g_languageText[13] = m_lines[13].c_str();
    Feed(168, Payload().U8(2).U8(0).Str("ABCD"));
    EXPECT_STREQ(shop.m_headerName, "Signature sh");
    EXPECT_STREQ(shop.m_shownName, "Signature sh");
}

// Moving onto a goods cell asks for its description once, and again only after more than
// 10 seconds without an answer; the line depends on the shop.
TEST_F(ShopTest, RestingOnGoodsAsksForTheirDescription) {
    struct Case {
        int type;
        int kind;
        int32_t id;
        int slot;
        bool hot;
        const char* line;
    };
    const Case cases[] = {
        {40, 0, 0x1a2b, 2, false, "desc 1a2b# 2\r\n"},
        {40, 1, 7, 2, false, "desc 7 2\r\n"},
        {170, 0, 0x1a2b, 2, false, "desc adv 1a2b# 2\r\n"},
        {170, 0, 0x1a2b, 243, true, "desc adv 1a2b# 243\r\n"},
        {170, 0, -2, 243, true, "desc adv -2 243\r\n"},
        {168, 0, -1, 3, false, "sign desc|||3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        if (c.type == 168) {
            Feed(168, Payload().U8(2).U8(0).Str("Signs"));
            Feed(168, Payload().U8(3).Append(Goods(c.slot, 10, 500, 0, "G")));
        } else {
            OpenShop(c.type, Header(c.kind, c.id, "Shop"));
            Feed(c.type, Goods(c.slot, 10, 500, 0, "G"));
        }
        CBuyWnd& shop = Shop();
        shop.m_x = 30;
        shop.m_y = 40;
        TakeSent();
        int x = 0, y = 0;
        if (c.hot) {
            x = 360;
            y = 94 + 53 * (c.slot - 241) + 20;
        } else {
            shop.CellOrigin(c.slot - 1, &x, &y);
            x += 10;
            y += 10;
        }
        shop.OnMouseMove(0, At(shop, x, y));
        shop.OnMouseMove(0, At(shop, x, y));
        m_clock->Advance(10000);
        shop.OnMouseMove(0, At(shop, x, y));
        EXPECT_EQ(TakeSent(), Lines{c.line});
        m_clock->Advance(1000);
        shop.OnMouseMove(0, At(shop, x, y));
        EXPECT_EQ(TakeSent(), Lines{c.line});
        EXPECT_EQ(g_winGame->m_hoverBox->m_owner, &shop);
        EXPECT_EQ(shop.m_hotSaleHover, c.hot ? 1 : 0);
        // An answer stops the requests.
        Feed(51, Payload().U8(c.slot).Str("known"));
        m_clock->Advance(20000);
        shop.OnMouseMove(0, At(shop, x, y));
        EXPECT_TRUE(TakeSent().empty());
        Feed(40, Goods(255, 0, 0, 0, ""));
    }
}

// Goods picked and still carried when the shop closes are put back: the pointer does not keep
// them after the window that sold them has gone.
TEST_F(ShopTest, ClosingTheShopPutsCarriedGoodsBack) {
    OpenShop(40, Header(0, 0x1a2b, "Grocer"));
    Feed(40, Goods(1, 10, 500, 0, "G"));
    CBuyWnd& shop = Shop();
    shop.OnLButtonDown(0, At(shop, 13 + 10, 74 + 10));
    CMouseCursor& cursor = *g_winGame->m_cursor;
    ASSERT_EQ(cursor.m_mode, 32);
    shop.Show(false);
    EXPECT_EQ(cursor.m_mode, 0);
    EXPECT_EQ(cursor.m_dragValue, 0);
    EXPECT_EQ(shop.m_dragIndex, 0);
}

// Presses find the column in steps of 37 pixels although cells are drawn 38 apart; a pick
// carries the entry, and the right button first drops the carry, then closes the shop.
TEST_F(ShopTest, PressesPickCellsAndTheRightButtonDropsThenCloses) {
    OpenShop(40, Header(0, 0x1a2b, "Grocer"));
    for (int n = 1; n <= 6; ++n) Feed(40, Goods(n, 10 * n, 500, 0, "G"));
    CBuyWnd& shop = Shop();
    TakeSent();
    EXPECT_EQ(shop.GridCellAt(198, 80), 5);
    EXPECT_EQ(shop.OnLButtonDown(0, At(shop, 198, 80)), 1);
    EXPECT_EQ(shop.m_selected, 5);
    EXPECT_EQ(shop.m_goods[0][5].count, 1);
    EXPECT_EQ(shop.m_total, 60);
    CMouseCursor& cursor = *g_winGame->m_cursor;
    EXPECT_EQ(cursor.m_mode, 32);
    EXPECT_EQ(cursor.m_dragValue, 500);
    EXPECT_EQ(shop.m_dragIndex, 5);
    // An empty cell takes nothing.
    EXPECT_EQ(shop.OnLButtonDown(0, At(shop, 20, 190)), 0);
    EXPECT_EQ(shop.m_selected, 5);

    EXPECT_EQ(shop.OnRButtonDown(0, At(shop, 120, 200)), 1);
    EXPECT_EQ(cursor.m_mode, 0);
    EXPECT_EQ(shop.m_dragIndex, 0);
    EXPECT_TRUE(shop.IsOpen());
    // Over a button the right press does nothing.
    EXPECT_EQ(shop.OnRButtonDown(0, At(shop, shop.m_buy->m_x + 5, shop.m_buy->m_y + 5)), 1);
    EXPECT_TRUE(shop.IsOpen());
    EXPECT_EQ(shop.OnRButtonDown(0, At(shop, 120, 200)), 0);
    EXPECT_FALSE(shop.IsOpen());
    EXPECT_EQ(TakeSent(), Lines{"buy close\r\n"});

    // A total past the 32-bit range (even one that wraps to a positive value) is refused.
    shop.m_goods[0][0].price = 0x7FFFFFFF;
    shop.m_goods[0][0].count = 3;  // wraps to 2^31 - 3 in 32 bits
    shop.RecalcTotal();
    EXPECT_EQ(shop.m_total, 0);
    ASSERT_TRUE(g_winGame->m_noticePopup->m_shown);
    EXPECT_STREQ(g_winGame->m_noticePopup->m_text, "line 66");
}

// The shop's name over its top: white from x 65 in a shop that is not advanced, gold from x 120
// in an advanced one whatever its list; centred by 7 pixels a character in 108. In an advanced
// shop of non-zero kind a press in the count box in use takes the keyboard, and the count is
// then not drawn under the box.
TEST_F(ShopTest, TheNameOverTheShopAndTheCountUnderAFocusedBox) {
    struct Case {
        const char* what;
        int record, kind;
        const char* name;
        int x, colour;
    } cases[] = {
        {"ordinary", 40, 0, "Grocer", 65, 0xFFFFFF},
        {"kind 2", 40, 2, "Owner", 65, 0xFFFFFF},
        {"advanced", 170, 0, "Mall", 120, 0xFFD700},
        {"advanced of kind 2", 170, 2, "Owner", 120, 0xFFD700},
    };
    WCanvas canvas(800, 600);
    RecordedText text;
    CBuyWnd& shop = Shop();
    auto drawn = [&](int y) {
        std::vector<DrawOp> out;
        for (const DrawOp& op : text.rec.ops)
            if ((op.kind == DrawOp::Text || op.kind == DrawOp::Glyph) && op.y == shop.m_y + y) out.push_back(op);
        return out;
    };
    for (const Case& c : cases) {
        OpenShop(c.record, Header(c.kind, 7, c.kind ? "Stall" : c.name, c.kind ? c.name : ""));
        text.rec.ops.clear();
        SetMainWindowText(&text);
        shop.Draw(canvas);
        SetMainWindowText(nullptr);
        const std::vector<DrawOp> ops = drawn(13);
        ASSERT_EQ(ops.size(), 1u) << c.what;
        EXPECT_EQ(ops[0].text, c.name) << c.what;
        EXPECT_EQ(ops[0].x, shop.m_x + c.x + (108 - 7 * int(std::strlen(c.name))) / 2) << c.what;
        EXPECT_EQ(ops[0].pixel, Rgb888ToRgb565(c.colour)) << c.what;
    }
    // The last shop: advanced, kind 2, on its goods tab. A pick, then a press in the count box.
    Feed(170, Goods(1, 10, 500, 0, "Rope"));
    shop.OnLButtonDown(0, At(shop, 20, 80));
    ASSERT_EQ(shop.m_selected, 0);
    shop.OnLButtonDown(0, At(shop, shop.m_advCountBox->m_x + 10, shop.m_advCountBox->m_y + 5));
    ASSERT_TRUE(shop.m_advCountBox->m_focused);
    text.rec.ops.clear();
    SetMainWindowText(&text);
    shop.Draw(canvas);
    SetMainWindowText(nullptr);
    for (const DrawOp& op : drawn(253)) ADD_FAILURE() << "drawn under the focused box at x " << op.x << ": " << char(op.code) << op.text;
    ClearInputFocus();
}

// The visible buttons of each variant, and the tabs that switch them.
TEST_F(ShopTest, EachVariantShowsItsButtonSet) {
    CBuyWnd& shop = Shop();
    OpenShop(40, Header(0, 1, "A"));
    EXPECT_EQ(shop.m_buttons, (std::vector<CImageButton*>{shop.m_buy, shop.m_cancel, shop.m_close, shop.m_countUp,
                                                           shop.m_countDown}));
    OpenShop(170, Header(0, 1, "A"));
    ASSERT_EQ(shop.m_buttons.size(), 12u);
    EXPECT_EQ(shop.m_buttons[2], shop.m_payPage);
    EXPECT_EQ(shop.m_buttons[4], shop.m_categories[0]);
    // A category tab changes the page and nothing else.
    CImageButton* dye = shop.m_categories[2];
    shop.OnLButtonDown(0, At(shop, dye->m_x + 5, dye->m_y + 5));
    EXPECT_EQ(shop.m_page, 2);
    OpenShop(40, Header(2, 1, "A", "Owner"));
    EXPECT_EQ(shop.m_buttons.size(), 7u);
    // The two tabs overlap: the goods tab, first in the list, takes their common part.
    shop.OnLButtonDown(0, At(shop, shop.m_petsTab->m_x + 20, shop.m_petsTab->m_y + 5));
    EXPECT_EQ(shop.m_petTab, 1);
    EXPECT_EQ(shop.m_buttons, (std::vector<CImageButton*>{shop.m_petBuy, shop.m_close, shop.m_goodsTab, shop.m_petsTab}));
}

// The pay and card buttons hand play.ini's addresses to the link opener; the opener the program
// uses refuses anything but a web address.
TEST_F(ShopTest, ThePayAndCardButtonsOpenTheirAddresses) {
    static Lines opened;
    opened.clear();
    CBuyWnd::s_openLink = [](const char* url) { opened.push_back(url); };
    std::snprintf(g_urlClientPay, sizeof g_urlClientPay, "%s", "http://127.0.0.1/pay.html");
    std::snprintf(g_urlBuyCard, sizeof g_urlBuyCard, "%s", "https://127.0.0.1/card.html");
    OpenShop(170, Header(0, 1, "Mall"));
    CBuyWnd& shop = Shop();
    for (CImageButton* b : {shop.m_payPage, shop.m_cardPage}) shop.OnLButtonDown(0, At(shop, b->m_x + 5, b->m_y + 5));
    EXPECT_EQ(opened, (Lines{"http://127.0.0.1/pay.html", "https://127.0.0.1/card.html"}));

    CBuyWnd::s_openLink = &OpenLoginLink;
    std::snprintf(g_urlClientPay, sizeof g_urlClientPay, "%s", "file:///etc/passwd");
    shop.OnLButtonDown(0, At(shop, shop.m_payPage->m_x + 5, shop.m_payPage->m_y + 5));
    ASSERT_TRUE(std::filesystem::exists("kverror.txt"));
    std::ifstream log("kverror.txt");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("link not opened: not a web address"), std::string::npos) << text;
    g_urlClientPay[0] = g_urlBuyCard[0] = '\0';
}

// ---- buying, selling and the pets tab --------------------------------------------------------

class ShopTradeTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        g_hero->m_money = 1000000;
    }
    // Presses, window-relative: a cell of the ordinary grid, the count box, a button.
    void PickCell(int cell) { Shop().OnLButtonDown(0, At(Shop(), 13 + 37 * (cell % 6) + 5, 74 + 37 * (cell / 6) + 5)); }
    void PressCountBox() { Shop().OnLButtonDown(0, At(Shop(), 100, 258)); }
    void Press(CImageButton* b) { Shop().OnLButtonDown(0, At(Shop(), b->m_x + 5, b->m_y + 5)); }
    static void Type(const char* text) {
        for (const char* p = text; *p; ++p) FocusedInputChar(*p, 0);
    }
    const char* Notice() {
        CNoticePopup* notice = g_winGame->m_noticePopup;
        return notice && notice->m_shown ? notice->m_text : "";
    }
};

// The ordinary shop: a picked entry's typed count is bought; the money test refuses a total
// the hero cannot pay, and the arrows stop at 99 and at the money.
TEST_F(ShopTradeTest, TheOrdinaryShopBuysTheTypedCountWithinTheMoney) {
    OpenShop(40, Header(0, 0x1a2b, "Grocer"));
    Feed(40, Goods(1, 10, 500, 0, "Herb"));
    Feed(40, Goods(2, 50, 501, 0, "Rope"));
    CBuyWnd& shop = Shop();
    TakeSent();
    PickCell(1);
    EXPECT_STREQ(shop.m_countBox->m_text, "1");
    PressCountBox();
    ASSERT_EQ(g_focusedInput, shop.m_countBox);
    EXPECT_EQ(shop.m_countBox->m_numericMax, 99);
    Type("5");
    s_sounds.clear();
    Press(shop.m_buy);
    EXPECT_EQ(TakeSent(), Lines{"buy 1a2b# 2 5\r\n"});
    EXPECT_EQ(s_sounds, (std::vector<int>{2024, 2029}));
    EXPECT_EQ(shop.m_countBox->m_focused, 0);
    EXPECT_EQ(g_focusedInput, nullptr);
    EXPECT_EQ(shop.m_goods[0][1].slot, 2);  // an ordinary shop keeps its goods

    g_hero->m_money = 240;
    PressCountBox();
    Type("5");
    FocusedInputChar(13, 0);  // Enter takes the count over
    EXPECT_EQ(shop.m_goods[0][1].count, 5);
    EXPECT_EQ(shop.m_total, 250);
    Press(shop.m_buy);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_STREQ(Notice(), "line 62");

    // The arrows: down to 0 and no lower; up while the money pays, and never past 99.
    for (int i = 0; i < 8; ++i) Press(shop.m_countDown);
    EXPECT_EQ(shop.m_goods[0][1].count, 0);
    for (int i = 0; i < 8; ++i) Press(shop.m_countUp);
    EXPECT_EQ(shop.m_goods[0][1].count, 4);
    EXPECT_EQ(shop.m_total, 200);
    g_hero->m_money = 1000000;
    for (int i = 0; i < 120; ++i) Press(shop.m_countUp);
    EXPECT_EQ(shop.m_goods[0][1].count, 99);
    // A press elsewhere takes a typed count over; text that is no number leaves it.
    PressCountBox();
    Type("7");
    shop.OnLButtonDown(0, At(shop, 230, 330));
    EXPECT_EQ(shop.m_goods[0][1].count, 7);
    EXPECT_EQ(g_focusedInput, nullptr);
    EXPECT_TRUE(TakeSent().empty());
}

// Kind 1: the stock bounds the arrows and the box; buying sends the plain shop number and
// empties the goods until the server sends them again.
TEST_F(ShopTradeTest, AKindOneShopBuysWithinItsStockAndWaitsForItsGoods) {
    OpenShop(40, Header(1, 7, "Stable", "Mira"));
    Feed(40, Goods(1, 10, 500, 5, "Herb"));
    Feed(40, Goods(2, 10, 501, 3, "Charm"));
    CBuyWnd& shop = Shop();
    TakeSent();
    PickCell(1);
    for (int i = 0; i < 5; ++i) Press(shop.m_countUp);
    EXPECT_EQ(shop.m_goods[0][1].count, 3);
    EXPECT_EQ(shop.DragBuyMaximum(), 3);
    PressCountBox();
    EXPECT_EQ(shop.m_countBox->m_numericMax, 3);
    Type("9");
    EXPECT_STREQ(shop.m_countBox->m_text, "3");
    Press(shop.m_buy);
    EXPECT_EQ(TakeSent(), Lines{"buy 7 2 3\r\n"});
    for (const auto& page : shop.m_goods)
        for (const ShopGoodsEntry& e : page) EXPECT_EQ(e.slot, 0);
    EXPECT_EQ(shop.m_total, 0);
    // Nothing left to buy.
    Press(shop.m_buy);
    EXPECT_TRUE(TakeSent().empty());
}

// The advanced shop reads its own box and makes no money test; the sign shop's box takes no
// keyboard, and it too buys without one.
TEST_F(ShopTradeTest, AdvancedAndSignShopsBuyWithoutAMoneyTest) {
    g_hero->m_money = 0;
    for (int32_t id : {0x1a2b, -2}) {
        OpenShop(170, Header(0, id, "Mall"));
        Feed(170, Goods(243, 500, 600, 0, "Gem"));
        CBuyWnd& shop = Shop();
        TakeSent();
        shop.OnLButtonDown(0, At(shop, 360, 94 + 2 * 53 + 10));
        ASSERT_EQ(shop.PickedEntry(), shop.HotSaleEntry(2));
        EXPECT_STREQ(shop.m_advCountBox->m_text, "1");
        shop.OnLButtonDown(0, At(shop, 110, 265));
        ASSERT_EQ(g_focusedInput, shop.m_advCountBox);
        Type("2");
        Press(shop.m_advBuy);
        EXPECT_EQ(TakeSent(), Lines{id == -2 ? "buy_adv -2 243 2\r\n" : "buy_adv 1a2b# 243 2\r\n"});
    }
    Feed(168, Payload().U8(2).U8(0).Str("Signs"));
    Feed(168, Payload().U8(3).Append(Goods(3, 700, 501, 0, "Signature charm")));
    CBuyWnd& shop = Shop();
    ASSERT_EQ(shop.m_shopId, -1);
    TakeSent();
    PickCell(2);
    PressCountBox();
    EXPECT_EQ(g_focusedInput, nullptr);
    EXPECT_EQ(shop.m_countBox->m_focused, 0);
    EXPECT_EQ(shop.DragBuyMaximum(), 1);
    // The arrows do nothing in the sign shop.
    Press(shop.m_countUp);
    EXPECT_EQ(shop.m_goods[0][2].count, 1);
    Press(shop.m_buy);
    EXPECT_EQ(TakeSent(), Lines{"sign buy|||3\r\n"});
}

// A count whose total passes the 32-bit range is refused: the total becomes 0 and Buy sends
// nothing.
TEST_F(ShopTradeTest, ATotalPastTheRangeIsRefusedAndBuysNothing) {
    OpenShop(40, Header(0, 0x1a2b, "Grocer"));
    Feed(40, Goods(1, 2000000000, 500, 0, "Crown"));
    g_hero->m_money = INT32_MAX;
    CBuyWnd& shop = Shop();
    TakeSent();
    PickCell(0);
    PressCountBox();
    Type("2");
    FocusedInputChar(13, 0);
    EXPECT_EQ(shop.m_total, 0);
    EXPECT_STREQ(Notice(), "line 66");
    Press(shop.m_buy);
    EXPECT_TRUE(TakeSent().empty());
    // The arrow's money test does not wrap either.
    shop.m_goods[0][0].count = 1;
    shop.RecalcTotal();
    Press(shop.m_countUp);
    EXPECT_EQ(shop.m_goods[0][0].count, 1);
}

// A bag item dropped on the shop: a stack through the count window, a single item at once (the
// kind-1 shop by number); nothing for an equipped item, the sign shop or shop -2. The carry ends
// every time.
TEST_F(ShopTradeTest, DroppedBagItemsAreSoldAtOnceOrThroughTheCountWindow) {
    CItemBag& bag = *g_winGame->m_itemBag;
    auto put = [&bag](int slot, int32_t id, int count) {
        bag.m_ids[slot] = id;
        bag.m_counts[slot] = count;
        bag.m_kinds[slot] = 2;
    };
    put(3, 0x3003, 20);
    put(4, 0x3004, 1);
    put(100, 0x3100, 1);
    CMouseCursor& cursor = *g_winGame->m_cursor;
    auto drop = [&](int slot) {
        bag.m_windowSlot1 = slot;
        cursor.m_mode = 16;
        EXPECT_EQ(Shop().OnLButtonDown(0, At(Shop(), 120, 200)), 0);
        EXPECT_EQ(cursor.m_mode, 0);
    };
    OpenShop(40, Header(0, 0x1a2b, "Grocer"));
    TakeSent();
    drop(3);
    CInputCountWnd* dialog = g_winGame->m_inputCountWnd;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_EQ(dialog->FieldValue(-1), 20);
    EXPECT_TRUE(TakeSent().empty());
    dialog->SetValue(7);
    dialog->Ok();
    EXPECT_EQ(TakeSent(), Lines{"sell 1a2b# 3003# 7\r\n"});
    drop(4);
    EXPECT_EQ(TakeSent(), Lines{"sell 1a2b# 3004# 1\r\n"});
    drop(100);
    EXPECT_TRUE(TakeSent().empty());
    OpenShop(40, Header(1, 7, "Stable", "Mira"));
    TakeSent();
    drop(4);
    EXPECT_EQ(TakeSent(), Lines{"sell 7 3004# 1\r\n"});
    for (int32_t id : {-1, -2}) {
        OpenShop(40, Header(0, id, "Odd"));
        TakeSent();
        drop(4);
        drop(3);
        EXPECT_TRUE(TakeSent().empty());
    }
}

// Goods carried onto the bag window: the bag's callback buys them as the Buy button would.
TEST_F(ShopTradeTest, GoodsDraggedOntoTheBagAreBoughtThroughItsCallback) {
    OpenShop(40, Header(0, 0x1a2b, "Grocer"));
    Feed(40, Goods(2, 50, 501, 0, "Rope"));
    CBuyWnd& shop = Shop();
    TakeSent();
    PickCell(1);
    EXPECT_EQ(shop.DragBuyMaximum(), 30);
    CItemWnd::OnBuyCount(4);
    EXPECT_EQ(TakeSent(), Lines{"buy 1a2b# 2 4\r\n"});
}

// The count asked for goods dropped on the bag is answered after the shop closed and opened
// again: the goods carried are gone, and nothing is bought (no goods number 0 goes out).
TEST_F(ShopTradeTest, ACountForGoodsNoLongerCarriedBuysNothing) {
    for (int type : {40, 170}) {
        SCOPED_TRACE(type);
        OpenShop(type, Header(0, 0x1a2b, "Grocer"));
        Feed(type, Goods(2, 50, 501, 0, "Rope"));
        Shop().PickCell(1, false);
        ASSERT_EQ(Shop().DraggedEntry()->slot, 2);
        Shop().Show(false);
        OpenShop(type, Header(0, 0x1a2b, "Grocer"));
        TakeSent();
        CItemWnd::OnBuyCount(4);
        EXPECT_TRUE(TakeSent().empty());
        // Reopened with goods that nobody picked: still nothing.
        Feed(type, Goods(2, 50, 501, 0, "Rope"));
        CItemWnd::OnBuyCount(4);
        EXPECT_TRUE(TakeSent().empty());
        Shop().Show(false);
    }
}

// "How many?" asked for a buy from the shop or a sell to it closes with the shop, and a count
// that comes after all trades nothing with the closed shop; a count asked for something else
// stays.
TEST_F(ShopTradeTest, ACountForTheShopClosesWithItAndAClosedShopTradesNothing) {
    CItemBag& bag = *g_winGame->m_itemBag;
    bag.m_ids[3] = 0x3003;
    bag.m_counts[3] = 20;
    bag.m_kinds[3] = 2;
    CMouseCursor& cursor = *g_winGame->m_cursor;
    OpenShop(40, Header(0, 0x1a2b, "Grocer"));
    Feed(40, Goods(2, 50, 501, 0, "Rope"));
    CBuyWnd& shop = Shop();
    PickCell(1);
    cursor.m_mode = 0;  // as the release over the bag leaves it, before it asks how many
    CInputCountWnd* dialog = g_winGame->m_inputCountWnd ? g_winGame->m_inputCountWnd
                                                        : (g_winGame->m_inputCountWnd = new CInputCountWnd(nullptr, 0, 0, 0, 0));
    dialog->m_onResult = &CItemWnd::OnBuyCount;
    dialog->Show(true);
    TakeSent();
    shop.Show(false);
    EXPECT_FALSE(dialog->IsOpen());
    CItemWnd::OnBuyCount(4);
    EXPECT_EQ(TakeSent(), Lines{"buy close\r\n"});
    // The stack dropped on the shop asks how many to sell; the shop closes.
    OpenShop(40, Header(0, 0x1a2b, "Grocer"));
    bag.m_windowSlot1 = 3;
    cursor.m_mode = 16;
    shop.OnLButtonDown(0, At(shop, 120, 200));
    ASSERT_TRUE(dialog->IsOpen());
    TakeSent();
    shop.Show(false);
    EXPECT_FALSE(dialog->IsOpen());
    CBuyWnd::OnSellCount(7);
    EXPECT_EQ(TakeSent(), Lines{"buy close\r\n"});
    // A count for a split is none of the shop's.
    OpenShop(40, Header(0, 0x1a2b, "Grocer"));
    dialog->m_onResult = &CItemWnd::OnSplitCount;
    dialog->Show(true);
    shop.Show(false);
    EXPECT_TRUE(dialog->IsOpen());
    dialog->Show(false);
}

// "How many?" belongs to the shop and the goods it was asked for. A count asked for goods of
// one shop, or for a stack sold to it, then any other shop opened in the same window (or the
// same shop afresh), with goods in the same places: Enter trades nothing. A sell count never
// sells to the sign shop or the mall, and a count of 0 buys and sells nothing.
TEST_F(ShopTradeTest, ACountTradesOnlyWithTheShopAndGoodsItWasAskedFor) {
    CItemBag& bag = *g_winGame->m_itemBag;
    bag.m_ids[3] = 0x3003;
    bag.m_counts[3] = 20;
    bag.m_kinds[3] = 2;
    CMouseCursor& cursor = *g_winGame->m_cursor;
    if (!g_winGame->m_inputCountWnd) g_winGame->m_inputCountWnd = new CInputCountWnd(nullptr, 0, 0, 0, 0);
    CInputCountWnd& dialog = *g_winGame->m_inputCountWnd;
    // Each shop with a Herb in its first cell.
    struct Opening {
        const char* name;
        int type;
        Payload header;
        bool buysFromPlayer;
    };
    const Opening shops[] = {
        {"Mira", 40, Header(0, 0x2f1, "Mira"), true},
        {"stable", 40, Header(1, 7, "Stable", "Owner"), true},
        {"mall", 170, Header(0, -2, "Mall"), false},
        {"signs", 168, Payload(), false},
    };
    const auto open = [this](const Opening& shop) {
        if (shop.type == 168) {
            Feed(168, Payload().U8(2).U8(0).Str("Signs"));
            Feed(168, Payload().U8(3).Append(Goods(1, 10, 500, 0, "Sign")));
            return;
        }
        OpenShop(shop.type, shop.header);
        Feed(shop.type, Goods(1, 10, 500, 9, "Herb"));
    };
    const auto traded = [](const Lines& sent) {
        Lines out;
        for (const std::string& l : sent)
            if (l != "buy close\r\n") out.push_back(l);
        return out;
    };
    for (const Opening& first : shops)
        for (const Opening& next : shops) {
            SCOPED_TRACE(std::string(first.name) + " then " + next.name);
            // Goods dragged onto the bag: the release ends the carry and asks how many.
            open(first);
            Shop().PickCell(0, false);
            cursor.m_mode = 0;
            dialog.SetMax(30);
            dialog.SetValue(1);
            dialog.m_onResult = &CItemWnd::OnBuyCount;
            dialog.Show(true);
            open(next);
            TakeSent();
            // Closed with the shop it was asked in; its OK, pressed all the same, buys nothing.
            EXPECT_FALSE(dialog.IsOpen());
            dialog.Ok();
            EXPECT_EQ(traded(TakeSent()), Lines{});
            if (first.buysFromPlayer) {
                open(first);
                bag.m_windowSlot1 = 3;
                cursor.m_mode = kCarryItemMode;
                Shop().OnLButtonDown(0, At(Shop(), 120, 200));
                ASSERT_TRUE(dialog.IsOpen());
                open(next);
                TakeSent();
                EXPECT_FALSE(dialog.IsOpen());
                dialog.Ok();
                EXPECT_EQ(traded(TakeSent()), Lines{});
            }
            dialog.Show(false);
            Shop().Show(false);
        }
    for (const Opening& shop : shops) {
        SCOPED_TRACE(shop.name);
        open(shop);
        bag.m_windowSlot2 = 3;
        Shop().PickCell(0, false);
        TakeSent();
        // The sign shop and the mall take no sell, however the count came.
        CBuyWnd::OnSellCount(shop.buysFromPlayer ? 0 : 5);
        CItemWnd::OnBuyCount(0);
        EXPECT_EQ(traded(TakeSent()), Lines{});
        Shop().Show(false);
    }
}

// With a bag item on the pointer the X closes the shop, pressed inside or on its rim, and the
// item goes back to its cell (the pointer carries nothing); no sell and no count. A press on
// the shop's body still sells.
TEST_F(ShopTradeTest, TheXWithABagItemHeldClosesTheShopAndPutsTheItemBack) {
    CItemBag& bag = *g_winGame->m_itemBag;
    bag.m_ids[3] = 0x3003;
    bag.m_counts[3] = 20;
    bag.m_kinds[3] = 2;
    CMouseCursor& cursor = *g_winGame->m_cursor;
    for (int dx : {0, 5, 15}) {
        SCOPED_TRACE(dx);
        OpenShop(40, Header(0, 0x1a2b, "Grocer"));
        CBuyWnd& shop = Shop();
        ASSERT_TRUE(StartItemCarry(3));
        TakeSent();
        shop.OnLButtonDown(0, At(shop, shop.m_close->m_x + dx, shop.m_close->m_y + 8));
        EXPECT_FALSE(shop.IsOpen());
        EXPECT_EQ(cursor.m_mode, 0);
        EXPECT_TRUE(g_winGame->m_inputCountWnd == nullptr || !g_winGame->m_inputCountWnd->IsOpen());
        EXPECT_EQ(TakeSent(), Lines{"buy close\r\n"});
    }
    OpenShop(40, Header(0, 0x1a2b, "Grocer"));
    ASSERT_TRUE(StartItemCarry(3));
    Shop().OnLButtonDown(0, At(Shop(), 120, 200));
    ASSERT_NE(g_winGame->m_inputCountWnd, nullptr);
    EXPECT_TRUE(g_winGame->m_inputCountWnd->IsOpen());
    g_winGame->m_inputCountWnd->Show(false);
}

// A bag item on the pointer goes back when the bag closes; an item carried from the person
// window's equipment (slot 96 and above) is none of the bag's and stays on the pointer.
TEST_F(ShopTest, ClosingTheBagPutsItsCarriedItemBack) {
    CItemBag& bag = *g_winGame->m_itemBag;
    bag.m_ids[3] = 0x3003;
    bag.m_counts[3] = 1;
    CItemWnd* window = item_links::ItemWindow(true);
    CMouseCursor& cursor = *g_winGame->m_cursor;
    window->Show(true);
    ASSERT_TRUE(StartItemCarry(3));
    window->Show(false);
    EXPECT_EQ(cursor.m_mode, 0);
    window->Show(true);
    bag.m_ids[100] = 0x3064;
    bag.m_counts[100] = 1;
    ASSERT_TRUE(StartItemCarry(100));
    window->Show(false);
    EXPECT_EQ(cursor.m_mode, kCarryItemMode);
    cursor.m_mode = 0;
}

// A hot-sale entry carried onto the bag buys that entry, not the page entry at the same index;
// a page entry picked afterwards is bought from the page again.
TEST_F(ShopTradeTest, AHotSaleEntryDraggedOntoTheBagBuysThatEntry) {
    OpenShop(170, Header(0, 0x1a2b, "Mall"));
    Feed(170, Goods(3, 40, 501, 0, "Rope"));     // page cell 2
    Feed(170, Goods(243, 500, 600, 0, "Gem"));   // hot-sale entry 2
    CBuyWnd& shop = Shop();
    TakeSent();
    shop.OnLButtonDown(0, At(shop, 360, 94 + 2 * 53 + 10));
    ASSERT_EQ(shop.DraggedEntry(), shop.HotSaleEntry(2));
    CItemWnd::OnBuyCount(3);
    EXPECT_EQ(TakeSent(), Lines{"buy_adv 1a2b# 243 3\r\n"});
    shop.PickCell(2, false);
    CItemWnd::OnBuyCount(2);
    EXPECT_EQ(TakeSent(), Lines{"buy_adv 1a2b# 3 2\r\n"});
}

// Goods carried from one category page are bought from that page after another category's
// tab was pressed: the drag keeps its page, not the one on show.
TEST_F(ShopTradeTest, GoodsCarriedFromAPageAreBoughtFromItWhateverPageShows) {
    OpenShop(170, Header(0, 0x1a2b, "Mall"));
    Feed(170, Goods(2, 40, 501, 0, "Rope"));   // page 0, cell 1
    Feed(170, Goods(26, 90, 600, 0, "Gem"));   // page 1, cell 1
    CBuyWnd& shop = Shop();
    Press(shop.m_categories[1]);
    ASSERT_EQ(shop.m_page, 1);
    shop.PickCell(1, false);
    Press(shop.m_categories[0]);
    ASSERT_EQ(shop.m_page, 0);
    EXPECT_EQ(shop.DraggedEntry(), &shop.m_goods[1][1]);
    TakeSent();
    CItemWnd::OnBuyCount(2);
    EXPECT_EQ(TakeSent(), Lines{"buy_adv 1a2b# 26 2\r\n"});
}

// Other goods picked while "How many?" asks about goods dropped on the bag close it: its count
// was not asked for them. A count asked for a stack sold to the shop stays.
TEST_F(ShopTradeTest, PickingOtherGoodsClosesTheBuyCountOnly) {
    OpenShop(40, Header(0, 0x1a2b, "Grocer"));
    Feed(40, Goods(1, 10, 500, 0, "Herb"));
    Feed(40, Goods(2, 50, 501, 0, "Rope"));
    if (!g_winGame->m_inputCountWnd) g_winGame->m_inputCountWnd = new CInputCountWnd(nullptr, 0, 0, 0, 0);
    CInputCountWnd& dialog = *g_winGame->m_inputCountWnd;
    for (auto asked : {&CItemWnd::OnBuyCount, &CBuyWnd::OnSellCount}) {
        SCOPED_TRACE(asked == &CItemWnd::OnBuyCount ? "buy" : "sell");
        PickCell(0);
        dialog.m_onResult = asked;
        dialog.Show(true);
        PickCell(1);
        EXPECT_EQ(dialog.IsOpen(), asked == &CBuyWnd::OnSellCount);
        dialog.Show(false);
    }
}

// The pets tab: a click shows the pet's quality and card only while the quality window is
// open; the pet buy and the stable query (for a living selected player only).
TEST_F(ShopTradeTest, ThePetsTabShowsBuysAndAsksAboutPets) {
    OpenShop(40, Header(1, 7, "Stable", "Mira"));
    Feed(40, Pet(100, 1000, 0, "Pony"));
    Feed(40, Pet(101, 2000, 1, "Mule"));
    CBuyWnd& shop = Shop();
    shop.OnLButtonDown(0, At(shop, shop.m_petsTab->m_x + 20, shop.m_petsTab->m_y + 5));  // past the goods tab
    ASSERT_EQ(shop.m_petTab, 1);
    CPersonWnd* person = g_winGame->m_personWnd ? g_winGame->m_personWnd : (g_winGame->m_personWnd = new CPersonWnd(nullptr, 0, 0, 0, 0));
    person->m_pets[CPersonWnd::kShopBank + 1].id = 0x4401;
    TakeSent();
    // The second cell of the first row.
    const int cellX = 29 + shop.m_petList->m_columnWidth[0] + shop.m_petList->m_cellGap + 5;
    shop.OnLButtonDown(0, At(shop, cellX, 84 + 4));
    EXPECT_EQ(shop.m_selectedPet, 1);
    EXPECT_EQ(g_winGame->m_petExchangeWnd, nullptr);  // the quality window is closed
    ASSERT_NE(g_winGame->m_petQualityWnd, nullptr);
    g_winGame->m_petQualityWnd->Show(true);
    shop.OnLButtonDown(0, At(shop, cellX, 84 + 4));
    ASSERT_NE(g_winGame->m_petExchangeWnd, nullptr);
    EXPECT_TRUE(g_winGame->m_petExchangeWnd->IsOpen());
    s_sounds.clear();
    Press(shop.m_petBuy);
    EXPECT_EQ(TakeSent(), Lines{"buy 7 2 1\r\n"});
    EXPECT_EQ(s_sounds, (std::vector<int>{2024, 2029}));

    shop.OnRButtonDown(0, At(shop, cellX, 84 + 4));
    EXPECT_TRUE(shop.m_petMenu->IsOpen());
    EXPECT_TRUE(shop.IsOpen());
    CCharacter player;
    player.id = 88;
    player.real_id = 555;
    g_selectedCharacter = &player;
    g_selectedCharacterId = 88;
    shop.OnStoreQuery(0);
    EXPECT_EQ(TakeSent(), Lines{"store ? 555 2\r\n"});
    player.if_die = 1;
    shop.OnStoreQuery(0);
    player.if_die = 0;
    g_selectedCharacterId = 87;  // a stale selection
    shop.OnStoreQuery(0);
    EXPECT_TRUE(TakeSent().empty());

    // A second shop opens in the window: the pet chosen in the first is not chosen in it, and
    // the pet buy and the query act on none of its pets until one of them is clicked.
    g_selectedCharacterId = 88;
    OpenShop(40, Header(1, 8, "Barn", "Olaf"));
    Feed(40, Pet(100, 500, 0, "Goat"));
    Feed(40, Pet(101, 600, 0, "Ox"));
    if (!shop.m_petTab) shop.OnLButtonDown(0, At(shop, shop.m_petsTab->m_x + 20, shop.m_petsTab->m_y + 5));
    ASSERT_EQ(shop.m_petTab, 1);
    TakeSent();
    Press(shop.m_petBuy);
    shop.OnStoreQuery(0);
    EXPECT_TRUE(TakeSent().empty()) << "a pet of the second shop bought or asked for unchosen";
    shop.OnLButtonDown(0, At(shop, cellX, 84 + 4));
    Press(shop.m_petBuy);
    EXPECT_EQ(TakeSent(), Lines{"buy 8 2 1\r\n"});
}

// Goods a record puts into a cell the player picked, in place of other goods or at another
// price (a stall's owner changing them): a count asked for the old goods closes with nothing
// bought, and the count picked for the Buy button is not theirs. The same goods sent again
// change nothing. The drag goes from the shop's cell onto the bag through the game screen.
TEST_F(ShopTradeTest, GoodsReplacingPickedGoodsTakeNoCountAskedForThem) {
    WritePicture("menu/items/back.tcb", 260, 300);
    const struct {
        const char* name;
        Payload header;
        Payload replacement;
        const char* bought;  // on OK of the count, null: nothing
    } cases[] = {
        {"other goods", Header(0, 0x2f1, "Mira"), Goods(1, 50, 501, 0, "Rope"), nullptr},
        {"the same goods again", Header(0, 0x2f1, "Mira"), Goods(1, 10, 500, 0, "Herb"), "buy 2f1# 1 3\r\n"},
        {"a stall's new price", Header(1, 7, "Stall", "Owner"), Goods(1, 900, 500, 9, "Herb"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenShop(40, c.header);
        Feed(40, Goods(1, 10, 500, 9, "Herb"));
        CBuyWnd& shop = Shop();
        CItemWnd& bag = *g_winGame->m_itemWnd;
        const LPARAM cell = At(shop, 13 + 5, 74 + 5), onBag = At(bag, bag.m_width / 2, bag.m_height / 2);
        g_winGame->OnLButtonDown(0, cell);
        g_winGame->OnLButtonUp(0, onBag);
        CInputCountWnd* dialog = g_winGame->m_inputCountWnd;
        ASSERT_TRUE(dialog && dialog->IsOpen() && dialog->m_onResult == &CItemWnd::OnBuyCount);
        Feed(40, c.replacement);
        TakeSent();
        EXPECT_EQ(dialog->IsOpen(), c.bought != nullptr);
        dialog->SetValue(3);
        dialog->Ok();
        EXPECT_EQ(TakeSent(), c.bought ? Lines{c.bought} : Lines{});
        // The Buy button: 2 Herbs picked by the arrow, then the record.
        Feed(40, Goods(1, 10, 500, 9, "Herb"));
        PickCell(0);
        Press(shop.m_countUp);
        ASSERT_EQ(shop.m_goods[0][0].count, 2);
        Feed(40, c.replacement);
        EXPECT_EQ(shop.m_goods[0][0].count, c.bought ? 2 : 0);
        EXPECT_EQ(shop.m_total, c.bought ? 20 : 0);
        shop.Show(false);
        TakeSent();
    }
}

}  // namespace
