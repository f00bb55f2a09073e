// The shop window's look and mouse handling: its art and controls, the visible button set of
// each shop variant, drawing front to back (with the advanced shop's keeper and arrow), the
// press, release, move and right-press routing, and the description requests while the mouse
// rests on goods.
#include <cstdio>
#include <cstring>

#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/items/item_wnd.h"
#include "client/login/login_common.h"
#include "client/login/login_conversation.h"
#include "client/shell/language_text.h"
#include "client/trade/buy_wnd.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/modifier_keys.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/popup_menu.h"
#include "client/ui/text_helpers.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

// The default opener is the login screen's. OnPayPage and OnCardPage test the pointer, so setting
// it to null turns both buttons off.
void (*CBuyWnd::s_openLink)(const char* url) = &OpenLoginLink;

namespace {

constexpr const char* kPack = "menu/buy.dat";
constexpr int kWhite = 0xFFFFFF;
constexpr int kAdvancedNameColour = 0xFFD700;
// About half of the 255 that the other pictures are drawn with, so the button shows through the
// arrow.
constexpr int kArrowAlpha = 128;
// Relative to the window; the negative y puts the keeper's picture 120 pixels above the window's
// top edge.
constexpr int kKeeperX = 230, kKeeperY = -120;

// Language lines of the captions and labels.
constexpr int kCancelLine = 18, kCloseLine = 19;
constexpr int kGoodsTabLine = 51, kPetsTabLine = 52, kPetBuyLine = 53;
// From top to bottom the labels for name, count, price and total; both goods drawing functions
// pair them with their own four y values. The last one is the same line as kTotalLine, used on the
// pets tab.
constexpr int kLabelLines[4] = {55, 56, 57, 58};
constexpr int kMoneyLine = 59, kPetNameLine = 60, kPetPriceLine = 61, kTotalLine = 58;
constexpr int kBuyLine = 828, kPayLine = 879, kCardLine = 880, kStoreQueryLine = 54;

// The captions of the advanced shop's category tabs.
constexpr const char* kCategoryNames[CBuyWnd::kCategories] = {"Training", "Amenity", "Dye",     "PvP",
                                                              "Decor.",   "Costume", "Wedding", "On Sale"};

// The grid as presses and hover find it: columns 37 wide from the origin.
constexpr int kPressColumn = 37;
// The advanced rows are 42 high against 37 in the other layouts. GridCellAt and OnMouseMove share
// these values, so a press and a hover choose rows alike.
constexpr int kAdvGridX = 98, kAdvGridY = 58, kAdvRow = 42;
constexpr int kGridX = 13, kGridY = 74, kRow = 37;
// The hot-sale column.
constexpr int kHotLeft = 347, kHotRight = 387, kHotTop = 94, kHotBottom = 359, kHotPitch = 53;

// Name colours by quality.
int QualityColour(int quality) {
    // Colours are 0xRRGGBB. Any quality outside 1..4, 0 included, is drawn white.
    switch (quality) {
        case 1: return 0x00FFFF;
        case 2: return 0xFFFF00;
        case 3: return 0xF076FC;
        case 4: return 0x00FF00;
        default: return kWhite;
    }
}

// The x at which a text of `length` characters is centred in `width` pixels from x.
int CentredX(int x, int width, const char* text) { return x + (width - 7 * int(std::strlen(text))) / 2; }

// Centring counts 7 pixels per character, so it suits only a font of that width. "1,234" in 130
// pixels from x 80 starts at 80 + (130 - 35) / 2 = 127. Text wider than the space starts left of
// x.
void DrawCentredNumber(CMainWindowText& text, int ox, int oy, int x, int y, int width, int value, bool groups) {
    char digits[32];
    if (groups)
        FormatThousands(value, digits, sizeof digits, 3, ',');
    else
        std::snprintf(digits, sizeof digits, "%d", value);
    text.DrawText(ox + CentredX(x, width, digits), oy + y, digits, kWhite, 0, false);
}

// The button whose picture holds the point, its rim included.
CImageButton* ButtonPictureAt(const std::vector<CImageButton*>& buttons, int x, int y) {
    // The left and top edges count as inside, the right and bottom ones do not. Where two pictures
    // overlap, the earlier button in the list wins.
    for (CImageButton* b : buttons)
        if (x >= b->m_x && x < b->m_x + b->m_width && y >= b->m_y && y < b->m_y + b->m_height) return b;
    return nullptr;
}

// Points on the border are outside, and a null box holds no point, so callers may pass
// CountBoxInUse() unchecked.
bool InsideBox(const CEditBox* box, int x, int y) {
    return box && x > box->m_x && x < box->m_x + box->m_width && y > box->m_y && y < box->m_y + box->m_height;
}

// The button callbacks are plain functions without a window argument, so each goes through
// s_window and does nothing once the destructor has cleared it.
void OnBuyButton() {
    if (CBuyWnd::s_window) CBuyWnd::s_window->OnBuy();
}
void OnCancelButton() {
    if (CBuyWnd::s_window) CBuyWnd::s_window->Show(false);
}
// Unlike Cancel, the X closes the bag window together with the shop.
void OnCloseButton() {
    if (!CBuyWnd::s_window) return;
    CBuyWnd::s_window->Show(false);
    if (CItemWnd* bag = item_links::ItemWindow(false)) bag->Show(false);
}
void OnCountUpButton() {
    if (CBuyWnd::s_window) CBuyWnd::s_window->OnCountUp();
}
void OnCountDownButton() {
    if (CBuyWnd::s_window) CBuyWnd::s_window->OnCountDown();
}
void OnPetBuyButton() {
    if (CBuyWnd::s_window) CBuyWnd::s_window->OnPetBuy();
}
void OnCountEnter(const char*) {
    if (CBuyWnd::s_window) CBuyWnd::s_window->OnCountEntered();
}
// The tab flag alone changes what is drawn; UpdateButtons must follow, or the other tab's buttons
// would stay visible and pressable.
void OnGoodsTab() {
    if (!CBuyWnd::s_window) return;
    CBuyWnd::s_window->m_petTab = 0;
    CBuyWnd::s_window->UpdateButtons();
}
void OnPetsTab() {
    if (!CBuyWnd::s_window) return;
    CBuyWnd::s_window->m_petTab = 1;
    CBuyWnd::s_window->UpdateButtons();
}
template <int K>
void OnCategory() {
    // The page number is built into each instance because the callback gets no argument telling
    // which tab was pressed. Only pages 0..7 are reachable this way; the hot-sale page 10 is never
    // the current one.
    if (CBuyWnd::s_window) CBuyWnd::s_window->m_page = K;
}
// Same order as kCategoryNames: entry k opens page k, so a tab moved in one table must move in the
// other.
constexpr ButtonCallback kCategoryClicks[CBuyWnd::kCategories] = {
    &OnCategory<0>, &OnCategory<1>, &OnCategory<2>, &OnCategory<3>,
    &OnCategory<4>, &OnCategory<5>, &OnCategory<6>, &OnCategory<7>};
void OnPayPage() {
    if (CBuyWnd::s_openLink) CBuyWnd::s_openLink(g_urlClientPay);
}
void OnCardPage() {
    if (CBuyWnd::s_openLink) CBuyWnd::s_openLink(g_urlBuyCard);
}

}  // namespace

// ---- construction ------------------------------------------------------------------------------

CBuyWnd::CBuyWnd(void*, int, int, int, int) {
    // The newest window becomes the one the callbacks reach.
    s_window = this;
    {
        // The pack object lives for this block only, so whatever loads a picture, the buttons'
        // images included, has to run inside it.
        CWindowPacks packs(kPack);
        LoadArt();
        MakeControls();
    }
    // The constructor's position and size arguments are ignored; the window takes the size of the
    // ordinary back, and keeps the base's size if that picture did not load.
    if (m_back.m_data) {
        m_width = m_back.m_width;
        m_height = m_back.m_height;
    }
    Reset(0);
}

CBuyWnd::~CBuyWnd() {
    // Cleared only when it still points here, so destroying an old window does not cut off a newer
    // one.
    if (s_window == this) s_window = nullptr;
    // The base deletes m_buttons: hand it every button once.
    m_buttons = m_allButtons;
    // Drops the pointers without deleting them, as the base now has the only list that frees the
    // buttons.
    m_allButtons.clear();
    // The boxes, the pet list and the menu are in no button list, so they are freed here.
    delete m_countBox;
    delete m_advCountBox;
    delete m_petList;
    delete m_petMenu;
}

// Nothing here tests whether a load worked. The drawing code copes instead: DrawPicture skips a
// picture without data, and Draw skips an arrow without frames.
void CBuyWnd::LoadArt() {
    m_back.LoadTcb("menu/buy/newback.tcb");
    m_back2.LoadTcb("menu/buy/newback2.tcb");
    m_selBox.LoadTcb("menu/share/selbox.tcb");
    m_itemsBack.LoadTcb("menu/buy/buyitems.tcb");
    m_petBack.LoadTcb("menu/buy/buypet.tcb");
    m_hotSaleBack.LoadTcb("menu/buy/rexiao.tcb");
    m_keeper.LoadTcb("menu/buy/cow/cow.tcb");
    m_flower[0].LoadTcb("menu/buy/cow/flower1.tcb");
    m_flower[1].LoadTcb("menu/buy/cow/flower2.tcb");
    m_hand[0].LoadTcb("menu/buy/cow/hand1.tcb");
    m_hand[1].LoadTcb("menu/buy/cow/hand2.tcb");
    m_arrow.LoadTca("menu/buy/arrowhead.tca");
}

void CBuyWnd::MakeControls() {
    // Every button is made through this helper, since m_allButtons is what the destructor frees
    // and what UpdateButtons searches for the hovered button. One added by AddButton alone would
    // be lost when m_buttons is cleared below.
    auto make = [this](int x, int y, const char* image, const char* caption, ButtonCallback click,
                       const char* tooltip = nullptr) {
        CImageButton* b = AddButton(x, y, image, caption, click, tooltip);
        m_allButtons.push_back(b);
        return b;
    };
    // Caption colours in frame order: normal, hover, pressed, disabled.
    auto shopColours = [](CImageButton* b) { b->SetStateColors(0x9D0000, 0xFF9A37, 0xFF9A37, 0xD8C6B5); };
    // The pets tab's buy button has the same position; UpdateButtons never shows the two together.
    m_buy = make(32, 315, "menu/share/new_button.tca", LanguageLine(kBuyLine), &OnBuyButton);
    m_cancel = make(133, 315, "menu/share/new_button.tca", LanguageLine(kCancelLine), &OnCancelButton);
    m_close = make(193, 16, "menu/share/close.tca", nullptr, &OnCloseButton, LanguageLine(kCloseLine));
    m_advBuy = make(100, 327, "menu/buy/button.tca", LanguageLine(kBuyLine), &OnBuyButton);
    m_advCancel = make(200, 327, "menu/buy/button.tca", LanguageLine(kCancelLine), &OnCancelButton);
    // The arrows flank the ordinary count box, which spans x 89 to 139: the up arrow starts at 140
    // and the down arrow at 71.
    m_countUp = make(140, 252, "menu/share/newright.tca", nullptr, &OnCountUpButton);
    m_countDown = make(71, 252, "menu/share/newleft.tca", nullptr, &OnCountDownButton);
    m_petBuy = make(32, 315, "menu/share/newbutton.tca", LanguageLine(kPetBuyLine), &OnPetBuyButton);
    m_goodsTab = make(103, 44, "menu/share/new_button.tca", LanguageLine(kGoodsTabLine), &OnGoodsTab);
    m_petsTab = make(163, 44, "menu/share/new_button.tca", LanguageLine(kPetsTabLine), &OnPetsTab);
    m_left = make(32, 47, "menu/share/newleft.tca", nullptr, nullptr);
    m_right = make(200, 47, "menu/share/newright.tca", nullptr, nullptr);
    for (int k = 0; k < kCategories; ++k) {
        // Tabs are 22 pixels apart, from y 52 for the first to 206 for the eighth.
        m_categories[k] = make(15, 52 + 22 * k, "menu/buy/button.tca", kCategoryNames[k], kCategoryClicks[k]);
        shopColours(m_categories[k]);
    }
    m_payPage = make(261, 236, "menu/buy/button.tca", LanguageLine(kPayLine), &OnPayPage);
    m_cardPage = make(261, 257, "menu/buy/button.tca", LanguageLine(kCardLine), &OnCardPage);
    for (CImageButton* b : {m_advBuy, m_advCancel, m_payPage, m_cardPage}) shopColours(b);

    m_countBox = new CEditBox(this, 89, 253, 50, 12, 1);
    m_countBox->SetNumeric(1);
    m_countBox->m_onEnter = &OnCountEnter;
    // Both boxes report Enter to the same callback; OnCountEntered then reads whichever
    // CountBoxInUse names.
    m_advCountBox = new CEditBox(this, 100, 260, 100, 12, 1);
    m_advCountBox->SetNumeric(1);
    m_advCountBox->m_onEnter = &OnCountEnter;
    m_petList = new CGridList(this, 29, 84, 194, 130, 2, 40, 12);
    m_petList->m_textColour = kWhite;
    m_petList->SetRowHeight(16);
    m_petList->SetColumnAlign(2, 0);
    m_petList->SetColumnAlign(2, 1);
    // The list reports clicks straight to the member function, with the window passed as the host
    // at construction.
    m_petList->CMemberCallback::Set(HostMethod<CBuyWnd, &CBuyWnd::OnPetCell>, 0);
    m_petMenu = new CPopupMenu(this, 1);
    m_petMenu->m_itemHeight = 17;
    // Stored at m_count before AddItem runs, so that the callback takes the index of the item
    // added next.
    m_petMenu->m_callbacks[m_petMenu->m_count] = PopupMethod<CBuyWnd, &CBuyWnd::OnStoreQuery>();
    m_petMenu->AddItem(LanguageLine(kStoreQueryLine), 0);
    // Empties only the visible list; no button shows until UpdateButtons chooses a set.
    m_buttons.clear();
}

void CBuyWnd::UpdateButtons() {
    std::vector<CImageButton*> visible;
    // List mode 2 is tested before the advanced flag, so a tabbed shop gets the ordinary buttons
    // even with the advanced look.
    if (m_listMode == 2) {
        if (m_petTab)
            visible = {m_petBuy, m_close, m_goodsTab, m_petsTab};
        else
            visible = {m_buy, m_cancel, m_close, m_countUp, m_countDown, m_goodsTab, m_petsTab};
    } else if (m_advanced) {
        // The order matters: Draw finds the current page's tab at index m_page + 4, so exactly
        // four buttons must precede the categories. Adding one here means changing that offset
        // too.
        visible = {m_advBuy, m_advCancel, m_payPage, m_cardPage};
        visible.insert(visible.end(), m_categories, m_categories + kCategories);
    } else {
        visible = {m_buy, m_cancel, m_close, m_countUp, m_countDown};
    }
    // The hovered button may be about to disappear, and would then keep its hover look until it is
    // shown again, with the global still pointing at it. It is reset even if it stays visible; the
    // next mouse move can hover it again.
    if (g_hoveredImageButton)
        for (CImageButton* b : m_allButtons)
            if (b == g_hoveredImageButton) {
                b->m_state = kButtonNormal;
                g_hoveredImageButton = nullptr;
            }
    m_buttons = visible;
    m_dirty = 1;
}

// ---- geometry ----------------------------------------------------------------------------------

int CBuyWnd::GridCellAt(int x, int y) const {
    const bool adv = UsesAdvancedLayout();
    const int ox = adv ? kAdvGridX : kGridX, oy = adv ? kAdvGridY : kGridY, row = adv ? kAdvRow : kRow;
    const int right = adv ? 320 : 232, bottom = adv ? 218 : 219;
    // -2 and -1 are not interchangeable: OnLButtonDown goes on to the count box and the window
    // drag after -2, but swallows the press after -1.
    if (x < ox || x > right || y < oy || y > bottom) return -2;
    // In the ordinary layout the point (90, 115) gives column 77 / 37 = 2 and row 41 / 37 = 1, so
    // cell 2 + 6 = 8.
    const int index = (x - ox) / kPressColumn + kColumns * ((y - oy) / row);
    return index >= 0 && index < kCells ? index : -1;
}

int CBuyWnd::HotSaleAt(int x, int y) const {
    // All four edges are outside. Layouts without a hot-sale column answer -2 everywhere, so the
    // press goes on to the grid test.
    if (!UsesAdvancedLayout() || x <= kHotLeft || x >= kHotRight || y <= kHotTop || y >= kHotBottom) return -2;
    // y 200 gives 106 / 53 = 2, the third entry. The lowest y let through, 358, gives 264 / 53 =
    // 4, so the result stays within the five entries.
    const int j = (y - kHotTop) / kHotPitch;
    return j >= 0 && j < kHotSale ? j : -1;
}

void CBuyWnd::CellOrigin(int k, int* x, int* y) const {
    // The middle case is the advanced look on a tabbed shop, whose columns are drawn 35 apart
    // instead of 38. Cell 8 (row 1, column 2) lands at (174, 100) in the full advanced layout,
    // (83, 111) in the middle one and (89, 111) in the ordinary one. DrawOrdinaryGoods repeats the
    // last formula itself, so the two must change together.
    const int r = k / kColumns, c = k % kColumns;
    if (UsesAdvancedLayout()) {
        *x = 98 + 38 * c;
        *y = 58 + 42 * r;
    } else if (m_advanced) {
        *x = 13 + 35 * c;
        *y = 74 + 37 * r;
    } else {
        *x = 13 + 38 * c;
        *y = 74 + 37 * r;
    }
}

// ---- drawing -----------------------------------------------------------------------------------

void CBuyWnd::DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y) {
    // Positions are relative to the window and may be negative, as the shop keeper's are.
    if (!picture.m_data) return;
    picture.m_sprite.SetUserData(255);
    canvas.SetPos(m_x + x, m_y + y).Draw(picture.m_sprite, kDrawOpaque);
}

void CBuyWnd::DrawBack(WCanvas& canvas, CPicture& picture) {
    // As every window's back: the whole window counts as changed when the window is.
    const int saved = canvas.GetChange();
    // The flag is read here and cleared just after, so one change of m_dirty marks one drawing of
    // the back.
    canvas.SetChange(m_dirty || canvas.IsAllChanged() ? 1 : 0);
    m_dirty = 0;
    DrawPicture(canvas, picture, 0, 0);
    // The canvas is shared, so the caller's change setting is put back for whatever is drawn next.
    canvas.SetChange(saved);
}

// What is drawn first lies on top, so the order runs from arrow and buttons through text and icons
// to the back. Anything new must be drawn before the back picture to be seen.
void CBuyWnd::Draw(WCanvas& canvas) {
    // The arrow over the two web-page buttons blinks while they are in their normal look.
    if (m_advanced && m_arrow.m_frames && m_arrow.m_frameCount > 0) {
        // Each frame lasts ten draws: with 4 frames the counter runs 0..39 and the division gives
        // frames 0..3. The wrap comes before the division, so a counter left from an earlier shop
        // cannot index past the last frame.
        if (++m_arrowCounter >= 10 * m_arrow.m_frameCount) m_arrowCounter = 0;
        CPooledSprite& frame = m_arrow.m_frames[m_arrowCounter / 10];
        frame.SetUserData(kArrowAlpha);
        // The positions repeat those given to the two buttons in MakeControls, so moving a button
        // means moving its arrow too.
        if (m_payPage->m_state == kButtonNormal) canvas.SetPos(m_x + 261, m_y + 236).Draw(frame, kDrawBlend);
        if (m_cardPage->m_state == kButtonNormal) canvas.SetPos(m_x + 261, m_y + 257).Draw(frame, kDrawBlend);
    }
    // Buttons; in the advanced layout the current page's category tab keeps its hover look.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        CImageButton* b = m_buttons[i];
        if (m_advanced && i >= 4 && int(i) == m_page + 4) {
            // The state is changed for this one draw and then restored, so hover and press
            // handling still see the real one.
            const int saved = b->m_state;
            b->m_state = kButtonHover;
            b->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
            b->m_state = saved;
        } else {
            b->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
        }
    }
    // The name: an advanced shop's in gold further right, on either of its layouts.
    if (CMainWindowText* text = MainWindowText()) {
        // Left edge of the 108 pixels the name is centred in. A name of 10 characters is taken as
        // 70 wide and starts 19 pixels further in.
        const int x = m_advanced ? 120 : 65;
        text->DrawPlainText(m_x + CentredX(x, 108, m_shownName), m_y + 13, m_shownName,
                            m_advanced ? kAdvancedNameColour : kWhite);
    }
    // The tab flag counts only in list mode 2, so a value left over from a tabbed shop has no
    // effect on the others.
    if (m_listMode == 2 && m_petTab)
        DrawPetsTab(canvas);
    else if (m_advanced)
        DrawAdvancedGoods(canvas);
    else
        DrawOrdinaryGoods(canvas);
}

void CBuyWnd::DrawPetsTab(WCanvas& canvas) {
    // Drawn ahead of the list so that the open menu covers the rows beside it.
    if (m_petMenu && m_petMenu->IsOpen()) m_petMenu->Draw(canvas);
    if (m_petList) m_petList->Draw(canvas, 0, 255);
    if (CMainWindowText* text = MainWindowText()) {
        text->DrawTextWrapped(m_x + 15, m_y + 227, LanguageLine(kPetNameLine), kWhite, 0, false, false, false, nullptr);
        text->DrawTextWrapped(m_x + 15, m_y + 248, LanguageLine(kPetPriceLine), kWhite, 0, false, false, false, nullptr);
        text->DrawTextWrapped(m_x + 15, m_y + 290, LanguageLine(kTotalLine), kWhite, 0, false, false, false, nullptr);
        char digits[32];
        FormatThousands(m_total, digits, sizeof digits, 3, ',');
        text->DrawText(m_x + 81, m_y + 290, digits, kWhite, 0, false);
        text->DrawText(m_x + 210, m_y + 290, m_unit, kWhite, 0, false);
        // A click can pick a list cell beyond the pets received, and -1 means no pick; in both
        // cases the name and price stay blank while the labels and the total are still drawn.
        if (m_selectedPet >= 0 && m_selectedPet < m_petCount) {
            const ShopPetEntry& pet = m_pets[m_selectedPet];
            text->DrawText(m_x + 81, m_y + 227, pet.name, kWhite, 0, false);
            FormatThousands(pet.price, digits, sizeof digits, 3, ',');
            text->DrawText(m_x + 81, m_y + 247, digits, kWhite, 0, false);
            text->DrawText(m_x + 210, m_y + 248, m_unit, kWhite, 0, false);
        }
    }
    // Last, so that it lies under the list and the texts.
    DrawPicture(canvas, m_petBack, 0, 0);
}

void CBuyWnd::DrawCellEntry(WCanvas& canvas, const ShopGoodsEntry& e, int x, int y, int row, bool picked) {
    // Ahead of the icon, so the selection frame lies over it. The frame uses the cell's plain
    // position, without the extra pixel per row that the icon and the number get.
    if (picked) DrawPicture(canvas, m_selBox, x - 1, y);
    // A single item shows no number, only its icon.
    if (e.stock > 1)
        if (CMainWindowText* text = MainWindowText()) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", e.stock);
            text->DrawText(m_x + x + 20, m_y + y + row + 24, digits, kWhite, 0, false);
        }
    // The picture belongs to the item image cache, so it is tested at each draw before its sprite
    // is touched.
    if (IsPictureValid(e.icon)) {
        e.icon->m_sprite.SetUserData(255);
        // The icon goes down one more pixel with each row: in the ordinary grid row 2 starts at y
        // 148 and its icon is placed at 148 + 2 + 16 = 166.
        canvas.SetPos(m_x + x + 16, m_y + y + row + 16).Draw(e.icon->m_sprite, kDrawOpaque);
    }
}

void CBuyWnd::DrawAdvancedGoods(WCanvas& canvas) {
    CMainWindowText* text = MainWindowText();
    // Splits the function in two: the full advanced layout, or the advanced look on the goods tab
    // of a tabbed shop, which has other text positions, another back and no keeper.
    const bool modes01 = m_listMode != 2;
    if (text) {
        const int ys[4] = {237, 260, 282, 305};
        for (int i = 0; i < 4; ++i) text->DrawText(m_x + 15, m_y + ys[i], LanguageLine(kLabelLines[i]), kWhite, 0, false);
    }
    for (int k = 0; k < kCells; ++k) {
        const ShopGoodsEntry& e = m_goods[m_page][k];
        if (!e.icon) continue;
        int x = 0, y = 0;
        CellOrigin(k, &x, &y);
        // m_selected serves both lists, so m_hotSalePicked has to be tested as well; otherwise
        // picking hot-sale entry 2 would also frame cell 2 of the page.
        DrawCellEntry(canvas, e, x, y, k / kColumns, !m_hotSalePicked && m_selected == k);
    }
    for (int j = 0; j < kHotSale; ++j) {
        const ShopGoodsEntry& e = m_goods[kHotSalePage][j];
        if (!e.icon) continue;
        // 94 and 53 are kHotTop and kHotPitch, so the frame falls on the area HotSaleAt gives to
        // that entry.
        if (m_hotSalePicked && m_selected == j) DrawPicture(canvas, m_selBox, 346, 94 + 53 * j);
        if (e.stock > 1 && text) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", e.stock);
            text->DrawText(m_x + 383, m_y + 110 + 53 * j, digits, kWhite, 0, false);
        }
        if (IsPictureValid(e.icon)) {
            e.icon->m_sprite.SetUserData(255);
            canvas.SetPos(m_x + 363, m_y + 110 + 53 * j).Draw(e.icon->m_sprite, kDrawOpaque);
        }
    }
    const ShopGoodsEntry* picked = PickedEntry();
    if (text) {
        // The total is shown in two parts around the label of kMoneyLine: 1234567 becomes "12,345"
        // and "67".
        DrawCentredNumber(*text, m_x, m_y, 80, 305, 61, m_total / 100, true);
        text->DrawText(m_x + 141, m_y + 305, LanguageLine(kMoneyLine), kWhite, 0, false);
        DrawCentredNumber(*text, m_x, m_y, 171, 305, 39, m_total % 100, true);
        text->DrawText(m_x + 210, m_y + 305, m_unit, kWhite, 0, false);
        if (modes01) {
            if (picked) text->DrawText(m_x + 100, m_y + 237, picked->name, QualityColour(picked->quality), 0, false);
            // The count and the box share a place, so the number is left out while either box has
            // the keyboard and is drawn further down instead.
            if (!(m_advCountBox && m_advCountBox->m_focused) && !(m_countBox && m_countBox->m_focused))
                DrawCentredNumber(*text, m_x, m_y, 89, 260, 50, picked ? picked->count : 0, false);
            // Split like the total, but without thousands separators. With nothing picked both
            // parts show 0.
            DrawCentredNumber(*text, m_x, m_y, 80, 281, 61, picked ? picked->price / 100 : 0, false);
            text->DrawText(m_x + 141, m_y + 282, LanguageLine(kMoneyLine), kWhite, 0, false);
            DrawCentredNumber(*text, m_x, m_y, 171, 281, 39, picked ? picked->price % 100 : 0, false);
            text->DrawText(m_x + 210, m_y + 282, m_unit, kWhite, 0, false);
        } else {
            if (picked) text->DrawText(m_x + 80, m_y + 232, picked->name, QualityColour(picked->quality), 0, false);
            // The box in use here is the advanced one: a count under it would show through.
            if (!(m_advCountBox && m_advCountBox->m_focused) && !(m_countBox && m_countBox->m_focused))
                DrawCentredNumber(*text, m_x, m_y, 89, 253, 50, picked ? picked->count : 0, false);
            DrawCentredNumber(*text, m_x, m_y, 80, 273, 130, picked ? picked->price : 0, true);
            text->DrawText(m_x + 210, m_y + 274, m_unit, kWhite, 0, false);
        }
    }
    // Only a box with the keyboard is drawn, and before the back pictures so that it stays
    // visible.
    if (m_advCountBox && m_advCountBox->m_focused) m_advCountBox->DrawAt(canvas, m_x, m_y, 0);
    else if (m_countBox && m_countBox->m_focused) m_countBox->DrawAt(canvas, m_x, m_y, 0);
    if (modes01) {
        // Flower and hand come before the keeper, so they lie over the figure; all three use the
        // same origin.
        DrawPicture(canvas, m_flower[m_flowerCounter < 15 ? 0 : 1], kKeeperX, kKeeperY);
        DrawPicture(canvas, m_hand[m_handCounter < 15 ? 0 : 1], kKeeperX, kKeeperY);
        // Counters run 0..29: draws 0..14 show the first picture and 15..29 the second. They
        // advance per draw, so the speed follows the drawing rate.
        if (++m_flowerCounter >= 30) m_flowerCounter = 0;
        if (++m_handCounter >= 30) m_handCounter = 0;
        DrawPicture(canvas, m_keeper, kKeeperX, kKeeperY);
        DrawPicture(canvas, m_hotSaleBack, 345, 59);
        // The back must follow the hot-sale panel, which would otherwise be hidden under it.
        DrawBack(canvas, m_back2);
    } else {
        DrawBack(canvas, m_itemsBack);
    }
}

void CBuyWnd::DrawOrdinaryGoods(WCanvas& canvas) {
    CMainWindowText* text = MainWindowText();
    if (text) {
        const int ys[4] = {232, 253, 273, 294};
        for (int i = 0; i < 4; ++i) text->DrawText(m_x + 15, m_y + ys[i], LanguageLine(kLabelLines[i]), kWhite, 0, false);
    }
    // The key state object may be absent, in which case the names are not shown.
    const bool alt = g_modifierKeys && g_modifierKeys->m_alt;
    for (int k = 0; k < kCells; ++k) {
        const ShopGoodsEntry& e = m_goods[m_page][k];
        const int r = k / kColumns, c = k % kColumns;
        const int x = 13 + 38 * c, y = 74 + 37 * r;
        // Tests the slot number and not the icon, so a filled entry without a picture still shows
        // its name. The names precede the icons in order to cover them.
        if (alt && e.slot != 0 && text) {
            // Names over the grid while Alt is held: a black copy one pixel down and right.
            text->DrawTextWrapped(m_x + x, m_y + 74 + 38 * r, e.name, QualityColour(e.quality), 40, false, true, false,
                                  nullptr);
            // Drawn second and therefore under the coloured text, where it works as a shadow.
            text->DrawTextWrapped(m_x + x + 1, m_y + 75 + 38 * r, e.name, 0, 40, false, true, false, nullptr);
        }
        // No hot-sale test is needed here, unlike in DrawAdvancedGoods: this layout has no
        // hot-sale column to pick from.
        if (e.icon) DrawCellEntry(canvas, e, x, y, r, m_selected == k);
    }
    const ShopGoodsEntry* picked = PickedEntry();
    if (text) {
        // One number with separators, not the split form of the advanced shop.
        DrawCentredNumber(*text, m_x, m_y, 80, 294, 130, m_total, true);
        text->DrawText(m_x + 210, m_y + 295, m_unit, kWhite, 0, false);
        if (picked) text->DrawText(m_x + 80, m_y + 232, picked->name, QualityColour(picked->quality), 0, false);
        if (!(m_countBox && m_countBox->m_focused))
            DrawCentredNumber(*text, m_x, m_y, 89, 253, 50, picked ? picked->count : 0, false);
        DrawCentredNumber(*text, m_x, m_y, 80, 273, 130, picked ? picked->price : 0, true);
        text->DrawText(m_x + 210, m_y + 274, m_unit, kWhite, 0, false);
    }
    if (m_countBox && m_countBox->m_focused) m_countBox->DrawAt(canvas, m_x, m_y, 0);
    // Last, under everything above; a tabbed shop has its own back with the goods tab's look.
    DrawBack(canvas, m_listMode == 2 ? m_itemsBack : m_back);
}

// ---- input -------------------------------------------------------------------------------------

int CBuyWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    // The order of the tests decides what a press means: buttons, the pet list, a dropped bag
    // item, the hot-sale column, the grid, the count box, and at last dragging the window.
    const int x = LocalX(lParam), y = LocalY(lParam);
    CMouseCursor* cursor = item_links::Cursor();
    CImageButton* b = ButtonAt(x, y);
    // With a bag item on the pointer a press on a button's rim is the button's too: a player
    // who aims at X means to close the shop, not to sell to it.
    if (!b && cursor && cursor->m_mode == kCarryItemMode) b = ButtonPictureAt(m_buttons, x, y);
    if (b) {
        // Set for the length of PressButton only, so OnBuy can tell that the ordinary box was
        // being typed in. Clearing it afterwards keeps a later purchase from reading old text.
        m_countFocusAtPress = m_countBox && m_countBox->m_focused ? 1 : 0;
        PressButton(b, wParam, lParam);
        m_countFocusAtPress = 0;
        return 1;
    }
    // The pets tab ends here in every case, so a bag item carried over it is not sold and the grid
    // beneath is not tested.
    if (m_listMode == 2 && m_petTab) {
        if (m_petList && m_petList->ClickRow(wParam, lParam)) return 1;
        BeginDrag();
        return 0;
    }
    if (cursor && cursor->m_mode == kCarryItemMode) {
        // A bag item dropped on the shop is sold; the carry ends either way.
        SellCarriedItem();
        cursor->m_mode = 0;
        return 0;
    }
    CEditBox* box = CountBoxInUse();
    // Must come before PickCell: the typed number belongs to the entry picked up to now, not to
    // the one this press is about to pick.
    if (box && box->m_focused && !InsideBox(box, x, y)) TakeOverTypedCount();
    // Goods cells: the advanced grid and hot-sale column, or the ordinary grid on the goods tab.
    const int hot = HotSaleAt(x, y);
    if (hot != -2) {
        const ShopGoodsEntry* e = hot >= 0 ? HotSaleEntry(hot) : nullptr;
        // An empty place in the column swallows the press; the window is not dragged from there.
        if (!e || !e->icon) return 0;
        PickCell(hot, true);
        return 1;
    }
    if (GoodsTabShown()) {
        const int cell = GridCellAt(x, y);
        if (cell != -2) {
            const ShopGoodsEntry* e = cell >= 0 ? PageEntry(cell) : nullptr;
            if (!e || !e->icon) return 0;
            PickCell(cell, false);
            return 1;
        }
    }
    if (InsideBox(box, x, y)) {
        // The sign shop's count cannot be typed: the press is used up and the box gets no
        // keyboard.
        if (m_shopId == kSignShopId) return 1;
        ClearInputFocus();
        // Typing starts from an empty box, not behind the old number.
        box->ClearText();
        const ShopGoodsEntry* picked = PickedEntry();
        // Kind 1 limits the number to the picked entry's stock, so 7 in stock allows at most 7.
        // With nothing picked, or in another kind of shop, the limit is 99.
        box->SetNumericMax(m_shopKind == 1 && picked ? picked->stock : 99);
        // The box's position is relative to the window, so the press is repacked in window
        // coordinates.
        box->OnLButtonDown(wParam, MAKELPARAM(x, y));
        SetInputFocus(box, 0);
        // Set together with the input focus; DropCountFocus undoes both.
        box->m_focused = 1;
        return 1;
    }
    BeginDrag();
    return 0;
}

int CBuyWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) {
        // The button under the pointer now gets the release, which need not be the one that was
        // pressed.
        b->OnRelease(wParam, lParam);
        return 1;
    }
    return 0;
}

int CBuyWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    // Buttons go first, so a button under the mouse stops goods from being hovered and described.
    if (HoverButtonUnderMouse(wParam, lParam)) return 1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (m_listMode == 2 && m_petTab) return 0;
    CHoverBox* hover = item_links::HoverBox();
    const bool adv = UsesAdvancedLayout();
    const int ox = adv ? kAdvGridX : kGridX, oy = adv ? kAdvGridY : kGridY, rowH = adv ? kAdvRow : kRow;
    // The bottom bound leaves out the last 8 pixels of the fourth row: the ordinary grid reacts
    // from y 74 to 214.
    if (x >= ox && x <= ox + 222 && y >= oy && y <= oy + 4 * rowH - 8) {
        const int c = (x - ox) / kPressColumn, r = (y - oy) / rowH;
        const int index = c + kColumns * r;
        ShopGoodsEntry* e = PageEntry(index);
        if (e && e->slot != 0) {
            if (hover) {
                hover->m_owner = this;
                // Counted from 1; DrawHoverRow takes the 1 off again and treats anything below 1
                // as no entry.
                hover->m_index = index + 1;
                const int top = m_y + oy + rowH * r + 30;
                hover->SetAnchor(top + r, top, m_x + ox + kPressColumn * c + 30, 1);
            }
            // Asked for even when there is no hover box, so the answer can already be stored when
            // one appears.
            AskDescription(*e, false);
        }
    }
    if (m_advanced) {
        if (x > kHotLeft && x < kHotRight && y > kHotTop && y < kHotBottom) {
            // Tells DrawHoverRow that the index counts in the hot-sale list. It is cleared as soon
            // as the mouse leaves the column, or page cells 0..4 would show hot-sale texts.
            m_hotSaleHover = 1;
            const int j = (y - kHotTop) / kHotPitch;
            ShopGoodsEntry* e = HotSaleEntry(j);
            if (e && e->slot != 0) {
                if (hover) {
                    hover->m_owner = this;
                    hover->m_index = j + 1;
                    hover->SetAnchor(m_y + 140 + 54 * j, m_y + 140 + 53 * j, m_x + 409, 1);
                }
                // `true` selects the advanced request forms that hot-sale entries need.
                AskDescription(*e, true);
            }
            return 1;
        }
        m_hotSaleHover = 0;
        return 0;
    }
    return 1;
}

int CBuyWnd::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    if (m_listMode == 2 && m_petTab && m_petList && m_petList->RightClickRow(wParam, lParam)) return 1;
    // A right press while goods are carried only puts them back; the shop stays open, and a second
    // press can close it.
    if (DropCarry()) return 1;
    if (ButtonAt(LocalX(lParam), LocalY(lParam))) return 1;
    // Reached with nothing carried and no button under the pointer: a right press on the rest of
    // the window closes the shop.
    Show(false);
    return 0;
}

// ---- the hover box's row -----------------------------------------------------------------------

bool CBuyWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    CBuyWnd* shop = s_window;
    // False leaves the row to others; true claims it, even where nothing is drawn.
    if (!shop || box.m_owner != shop) return false;
    const int index = box.m_index;
    // Off the shop's entries (over a button, say) the row passes, so the box's own text shows.
    if (shop->m_listMode == 2 && shop->m_petTab) {
        // Only the first five pets have hover entries. An index within five but beyond the pets
        // received claims the row and draws nothing.
        if (index < 1 || index > kHoverPets) return false;
        if (index > shop->m_petCount) return true;
        box.DrawCentredBox(target, shop->m_pets[index - 1].name);
        return true;
    }
    if (index < 1 || index > kCells) return false;
    // The same index means different goods in the two lists, so the flag set by OnMouseMove
    // chooses. An index above 5 in the hot-sale list gives null and is caught below.
    ShopGoodsEntry* e = shop->m_hotSaleHover ? shop->HotSaleEntry(index - 1) : shop->PageEntry(index - 1);
    // While the text is empty or still being asked for, the row is claimed but left blank, so the
    // "X" marker never reaches the screen.
    if (!e || e->slot == 0 || DescriptionStateOf(e->desc) != DescriptionState::Known) return true;
    box.DrawItemBox(target, GetItemBigImage(e->templateId), e->desc, 2);
    return true;
}
