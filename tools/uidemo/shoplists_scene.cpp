// The shop lists scene of the UI demo: a buy list, a stock buy list and a sell list side by
// side over a generated game folder, filled with entries as an owner would give them: count
// spinners, a bought row with its undo button, a greyed name (colour kind 3), stock figures
// (one entry sold out), typed prices and the sell rows' undo buttons:
//   uidemo --scene shoplists OUT.png [--check]
// --check verifies the rows' parts drew and the budget's limits.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/items/item_image_cache.h"
#include "client/trade/buy_list.h"
#include "client/trade/sell_list.h"
#include "client/ui/widget.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/engine/shapes.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kBackground = 0x30384A;
constexpr int kBuyX = 20, kStockX = 240, kSellX = 460, kTop = 60;

BuyEntryRecord Buy(int price, int icon, const char* name, int colourKind, int cap = 10000) {
    BuyEntryRecord r;
    r.price = price;
    r.iconId = icon;
    std::snprintf(r.name, sizeof r.name, "%s", name);
    r.colourKind = colourKind;
    r.cap = cap;
    return r;
}

int DrawScene(const char* out, bool check) {
    SceneCanvas scene(kSellX + 200 + 2 * kGameAreaOriginX, 260);
    if (!scene.Ready()) return 1;
    SceneNeeds need("shop lists");
    for (const char* pack : {"menu/buy.dat", "menu/sell.dat", "item/bag.dat"}) WFile::OpenDataFile(pack);
    CWidget host(kGameAreaOriginX, kGameAreaOriginY, 800, 600);
    const MainWindowFonts& f = scene.text.m_fonts;
    CBuyList buy(&host, kBuyX, kTop, 183, 264, f.arial12, f.arial12, f.arial12, nullptr, 0);
    CStockBuyList stock(&host, kStockX, kTop, 183, 264, f.arial12, f.arial12, f.arial12, f.arial12, nullptr, 0);
    CSellList sell(&host, kSellX, kTop, 183, 264, f.arial12, f.arial12, f.arial12, nullptr, 0);

    const BuyEntryRecord goods[] = {Buy(12, 500, "Healing herb", 0), Buy(30, 501, "Rope", 2, 5),
                                    Buy(45, 1200, "Old gem", 3)};
    for (int i = 0; i < 3; ++i) {
        buy.AddItem(nullptr);
        buy.SetEntry(goods[i], i);
        stock.AddItem(nullptr);
        StockBuyEntryRecord s;
        s.buy = goods[i];
        s.stock = i == 0 ? 4 : i == 1 ? 0 : -1;
        stock.SetEntry(s, i);
    }
    buy.SetBudget(100);
    stock.SetBudget(100);
    for (CBuyList* list : {static_cast<CBuyList*>(&buy), static_cast<CBuyList*>(&stock)}) {
        list->Row(0)->m_spinner->SetValue(3);  // three herbs bought
        list->Row(0)->Refresh(1);
        list->Row(1)->Refresh(0);  // the stock list's sold-out row takes its new maximum
    }
    need(buy.Entry(1)->m_max == 2 && buy.Entry(0)->m_max == 8, "the budget's limits");
    need(stock.Entry(0)->m_max == 4 && stock.Entry(1)->m_max == 0, "the stock's limits");
    const SellEntryRecord wares[] = {{2, 40, 700, "Wolf pelt", 0, 1}, {1, 125, 701, "Charm", 1, 2}, {5, 8, 900, "Map", 3, 3}};
    for (int i = 0; i < 3; ++i) {
        sell.AddItem(nullptr);
        sell.SetEntry(wares[i], i);
    }

    WCanvas& canvas = scene.canvas;
    for (CUiRowList* list : {static_cast<CUiRowList*>(&buy), static_cast<CUiRowList*>(&stock), static_cast<CUiRowList*>(&sell)})
        list->Draw(canvas, 0, 255);
    const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
    // A shop's light paper behind each list (drawn after it: what is drawn first stays in front).
    WBox paper(190, 3 * CBuyListRow::kHeight + 6, RgbTo565(0x8A7550));
    for (int x : {kBuyX, kStockX, kSellX}) canvas.SetPos(ox + x - 4, oy + kTop - 3).Draw(paper);
    auto rowAt = [&](int x, int row) { return std::pair<int, int>{ox + x, oy + kTop + CBuyListRow::kHeight * row}; };
    for (int x : {kBuyX, kStockX}) {
        auto [rx, ry] = rowAt(x, 0);
        need(Drew(canvas, rx + 115, ry + 3, 62, 25), "a spinner");
        need(Drew(canvas, rx + 40, ry + 24, 30, 14), "an undo button");
        need(Drew(canvas, rx + 3, ry + 2, 36, 36), "an icon");
        auto [gx, gy] = rowAt(x, 2);
        need(HasColour(canvas, gx + 37, gy + 1, 138, 20, 0xC0C0C0, 24), "a grey name");
    }
    auto [sx, sy] = rowAt(kStockX, 0);
    need(HasColour(canvas, sx + 1, sy + 1, 30, 30, 0x000000, 24), "a stock figure");
    need(!HasColour(canvas, sx + 1, sy + 1 + CBuyListRow::kHeight, 30, 30, 0x000000, 24), "no stock figure when sold out");
    auto [px, py] = rowAt(kSellX, 1);
    need(Drew(canvas, px + 81, py + 14, 78, 30), "a price field");
    need(Drew(canvas, px + 40, py + 24, 30, 14), "a sell row's undo button");

    scene.text.DrawLargeText(12, 8, "Shop lists: buy (budget 100), stock buy, sell", 0xFFFFFF, 0, true);
    const int code = scene.Finish(out, kBackground, check, need.Ok(), "the shop lists scene");
    FreeItemImages();
    return code;
}

}  // namespace

int RunShopListsScene(int argc, char** argv) { return RunPlainScene(argc, argv, "shoplists", DrawScene); }
