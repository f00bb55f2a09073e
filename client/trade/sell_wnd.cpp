/*
 * Runs the player's own stall: a page of bag items and a page of pets that can be priced, put up
 * for sale and taken down. Clicks reach the window through plain functions that look it up in
 * g_winGame; the actions send "store" text commands, and OnStoreMessage applies the records that
 * come back. The item records mirror the bag slots and are brought up to date by RefreshItemSlot.
 * Both pages share one price box and the same two sale buttons, so a change of page or selection
 * has to reload the price and lay the buttons out again.
 */
#include "client/trade/sell_wnd.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/item_bag.h"
#include "client/character/person_wnd.h"
#include "client/game/win_game.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/items/item_wnd.h"
#include "client/items/met_comp_wnd.h"
#include "client/net/record_reader.h"
#include "client/quest/sys_msn_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/wrapping_int.h"
#include "client/trade/trade_lines.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/text_helpers.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_element.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

constexpr const char* kPack = "menu/sell.dat";
constexpr int kWhite = 0xFFFFFF, kYellow = 0xF2F200, kOnSaleColour = 0x59EC59;
constexpr int kItemsTabLine = 51, kPetsTabLine = 52, kMessagesLine = 720, kCloseStallLine = 722, kPutUpLine = 723,
              kTakeDownLine = 724, kCloseLine = 19;
constexpr int kNameTooLongLine = 725, kNewStallNameLine = 728, kItemPriceLine = 729, kFourthPetLine = 730,
              kPetPriceLine = 731, kNegativePriceLine = 732;
constexpr int kClearedStatusLine = 64, kResetStatusLine = 65;
constexpr int kPriceLabelLines[4] = {55, 56, 726, 727};
constexpr int kMessagePage = 3;
constexpr int kStallMessageType = 8;
constexpr int kEscape = 27;
constexpr int kOnSaleAlpha = 100;
constexpr int kPetListFirst = 100;  // listing positions of pets start here

// Button and edit callbacks carry no object, so they find the window here; null means there is no
// game or no window, and the callers then do nothing.
CSellWnd* Self() { return g_winGame ? g_winGame->m_sellWnd : nullptr; }

// Turns a member function without arguments into the plain function pointer a button needs, with
// one instance per method.
template <void (CSellWnd::*Method)()>
void Click() {
    if (CSellWnd* w = Self()) (w->*Method)();
}
void ItemsTabClick() {
    if (CSellWnd* w = Self()) w->ShowPage(0);
}
void PetsTabClick() {
    if (CSellWnd* w = Self()) w->ShowPage(1);
}
void CloseClick() {
    if (CSellWnd* w = Self()) w->Show(false);
}

void ShowNotice(int line) {
    const char* text = LanguageLine(line);
    // A notice is skipped when no dialog service is installed or the language line is empty.
    if (g_dialogServices.showNotice && *text) g_dialogServices.showNotice(text);
}

int QualityColour(int quality) {
    switch (quality) {
    case 1: return 0x00FFFF;
    case 2: return 0xFFFF00;
    case 3: return 0xF076FC;
    case 4: return 0x00FF00;
    default: return kWhite;
    }
}

bool InBox(const CEditBox& box, int x, int y) {
    // Left and top edges belong to the box, right and bottom do not: a box at x = 75 with width
    // 130 covers 75 to 204.
    return x >= box.m_x && x < box.m_x + box.m_width && y >= box.m_y && y < box.m_y + box.m_height;
}

void DrawLabel(CMainWindowText* text, int x, int y, const char* label, int colour, bool bold = false) {
    if (text && label && *label) text->DrawText(x, y, label, colour, 0, bold);
}

// Centres by assuming 7 pixels a character: "1,234" in a width of 130 starts at x + (130 - 35) / 2
// = x + 47. Text wider than the space starts left of x. The label must not be null, as its length
// is taken unchecked.
void DrawCentred(CMainWindowText* text, int x, int width, int y, const char* label, int colour) {
    if (text) text->DrawText(x + (width - 7 * static_cast<int>(std::strlen(label))) / 2, y, label, colour, 0, false);
}

CPersonWnd* Person() { return g_winGame ? g_winGame->m_personWnd : nullptr; }

}  // namespace

CSellWnd::CSellWnd(void*, int, int, int, int) {
    {
        // The packs object lives just for this block, so whatever is loaded from the window's pack
        // has to be loaded inside it.
        CWindowPacks packs(kPack);
        m_itemBack.LoadTcb("menu/sell/tradeitems.tcb");
        m_petBack.LoadTcb("menu/sell/tradepet.tcb");
        m_selectBox.LoadTcb("menu/share/selbox.tcb");
        // The window takes its size from the item background; when that picture did not load, the
        // size is left alone.
        if (m_itemBack.m_data) {
            m_width = m_itemBack.m_width;
            m_height = m_itemBack.m_height;
        }
        // Records each button in m_allButtons as well, because m_buttons is replaced with a
        // different set whenever the page or sale state changes. Caption 0 means a button without
        // text.
        auto make = [this](int x, int y, const char* image, int caption, ButtonCallback click, const char* tooltip = nullptr) {
            CImageButton* b = AddButton(x, y, image, caption ? LanguageLine(caption) : nullptr, click, tooltip);
            m_allButtons.push_back(b);
            return b;
        };
        m_itemsTab = make(103, 44, "menu/share/new_button.tca", kItemsTabLine, &ItemsTabClick);
        m_petsTab = make(163, 44, "menu/share/new_button.tca", kPetsTabLine, &PetsTabClick);
        m_messages = make(163, 315, "menu/share/new_button.tca", kMessagesLine, &Click<&CSellWnd::OpenMessages>);
        m_closeStall = make(32, 315, "menu/share/newbutton.tca", kCloseStallLine, &Click<&CSellWnd::CloseStall>);
        m_close = make(193, 16, "menu/share/close.tca", 0, &CloseClick, LanguageLine(kCloseLine));
        // Put up and take down start at the same place; on the item page just one of them is in
        // m_buttons at a time.
        m_putUp = make(161, 250, "menu/share/newbutton.tca", kPutUpLine, &Click<&CSellWnd::PutUp>);
        m_takeDown = make(161, 250, "menu/share/newbutton.tca", kTakeDownLine, &Click<&CSellWnd::TakeDown>);
        m_plus = make(71, 252, "menu/sell/add.tca", 0, &Click<&CSellWnd::CountUp>);
        m_minus = make(140, 252, "menu/sell/sub.tca", 0, &Click<&CSellWnd::CountDown>);
    }
    m_petGrid = new CGridList(this, 29, 84, 194, 130, 2, 40, 12);
    m_petGrid->m_textColour = kWhite;
    m_petGrid->SetRowHeight(16);
    m_petGrid->SetColumnAlign(kAlignCentre, 0);
    m_petGrid->SetColumnAlign(kAlignCentre, 1);
    // Clicks in the grid come back to OnPetCell, with the cell number serving as an index into
    // m_pets.
    m_petGrid->CMemberCallback::Set(HostMethod<CSellWnd, &CSellWnd::OnPetCell>, 0);
    m_nameBox = std::make_unique<CEditBox>(this, 75, 15, 130, 18, 0);
    m_nameBox->m_textColour = kWhite;
    m_nameBox->m_onEnter = &OnNameEnter;
    // Prices are numbers; the box takes a minus sign too, so that a negative price is refused
    // with its own notice rather than lost in the typing.
    m_priceBox = std::make_unique<CEditBox>(this, 80, 273, 144, 18, 11);
    m_priceBox->m_textColour = kWhite;
    m_priceBox->m_onEnter = &OnPriceEnter;
    // Reset uses the edit boxes, the grid and the buttons, so it has to stay after their creation.
    Reset(0);
}

CSellWnd::~CSellWnd() {
    // Focus is released while the boxes still exist, so that input is not left pointing at a
    // deleted box.
    DropBoxFocus();
    // The base deletes m_buttons: hand it every button once.
    m_buttons = m_allButtons;
    m_allButtons.clear();
    delete m_petGrid;
}

// Brings the window back to an empty first page with nothing chosen or on sale. The selection and
// the page are set before LayOutButtons, which reads both.
int CSellWnd::Reset(int) {
    m_open = 0;
    SetX(100);
    // Centres the window in a height of 600: a background 400 high is placed at y = 100.
    SetY((600 - m_height) / 2);
    m_takings = 0;
    DropBoxFocus();
    m_nameBox->ClearText();
    m_priceBox->ClearText();
    m_statusLine = kResetStatusLine;
    m_page = 0;
    m_petGrid->Clear();
    for (ItemSlot& s : m_items) s = ItemSlot{};
    for (PetRow& p : m_pets) p = PetRow{};
    m_selected = m_selectedPet = m_gridRow = m_gridColumn = -1;
    m_petsOnSale = 0;
    std::memset(m_petIdsOnSale, 0, sizeof m_petIdsOnSale);
    LayOutButtons();
    BuildPetList();
    // BuildPetList has just run, but the flag is cleared all the same, so the next ClearSale reads
    // the pets again.
    m_petListFresh = 0;
    return 0;
}

void CSellWnd::DropBoxFocus() {
    UnfocusEditBox(m_nameBox.get());
    UnfocusEditBox(m_priceBox.get());
}

// Rebuilds m_buttons, the set that is drawn and hit, for the current page, and moves the controls
// both pages share. Call it after m_page, m_selected or the chosen item's onSale changes.
void CSellWnd::LayOutButtons() {
    // A hovered button may be about to leave m_buttons or move, so it goes back to its normal
    // state and the global pointer is dropped.
    if (g_hoveredImageButton)
        for (CImageButton* b : m_allButtons)
            if (b == g_hoveredImageButton) {
                b->m_state = kButtonNormal;
                g_hoveredImageButton = nullptr;
            }
    if (m_page == 0) {
        m_putUp->SetPosition(161, 250);
        m_takeDown->SetPosition(161, 250);
        m_priceBox->SetPosition(80, 273);
        // m_selected indexes m_items directly, so it must be -1 or a valid slot before this runs.
        const bool onSale = m_selected >= 0 && m_items[m_selected].onSale;
        CImageButton* sale = onSale ? m_takeDown : m_putUp;
        (onSale ? m_putUp : m_takeDown)->SetEnabled(false);
        // Just the sale button that fits the chosen item is listed, since both share one place;
        // the other was disabled above.
        m_buttons = {m_close, m_messages, m_plus, m_minus, sale, m_closeStall, m_itemsTab, m_petsTab};
    } else {
        m_putUp->SetPosition(75, 268);
        m_takeDown->SetPosition(189, 268);
        m_priceBox->SetPosition(81, 247);
        // The pet page has room for both sale buttons side by side, and leaves out plus and minus
        // because pets have no count.
        m_buttons = {m_close, m_messages, m_putUp, m_takeDown, m_itemsTab, m_petsTab, m_closeStall};
    }
    m_dirty = 1;
}

void CSellWnd::ShowPrice(int32_t price) {
    // Zero stands for "no price yet" and is shown as an empty box, so the player can type without
    // deleting a 0.
    if (price == 0) {
        m_priceBox->ClearText();
        return;
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(price));
    m_priceBox->SetText(digits);
}

// Enables exactly one of the two sale buttons. On the item page the layout is redone too, and that
// picks the button from the item's own onSale, not from this argument.
void CSellWnd::SetSaleButtons(bool onSale) {
    m_putUp->SetEnabled(!onSale);
    m_takeDown->SetEnabled(onSale);
    if (m_page == 0) LayOutButtons();
}

void CSellWnd::ShowPage(int page) {
    // The price box is shared, so focus is dropped and the text replaced with the price of the new
    // page's selection; otherwise a price typed for an item would be applied to a pet.
    UnfocusEditBox(m_priceBox.get());
    // A page number other than 1 means the item page.
    m_page = page == 1 ? 1 : 0;
    if (m_page == 0)
        ShowPrice(m_selected >= 0 ? m_items[m_selected].price : 0);
    else
        ShowPrice(m_selectedPet >= 0 && m_selectedPet < kPets ? m_pets[m_selectedPet].price : 0);
    LayOutButtons();
}

int CSellWnd::HeroPetCount() const {
    CPersonWnd* person = Person();
    if (!person) return 0;
    const int count = person->m_petCount;
    // The count is clamped to 0..kPets, so loops that use it can index m_pets without a check of
    // their own.
    return count < 0 ? 0 : count > kPets ? kPets : count;
}

// Copies the hero's pets from the person window; row i, grid cell i and person->m_pets[i] then
// describe the same pet. Rows are wiped first, so prices and sale marks held in them are lost.
void CSellWnd::BuildPetList() {
    m_petGrid->Clear();
    for (PetRow& p : m_pets) p = PetRow{};
    CPersonWnd* person = Person();
    const int count = HeroPetCount();
    for (int i = 0; i < count && person; ++i) {
        const CPetRecord& pet = person->m_pets[i];
        m_pets[i].id = pet.id;
        // The precision stops the copy at the size of the row's name less one, so a longer name is
        // cut and still terminated.
        std::snprintf(m_pets[i].name, sizeof m_pets[i].name, "%.*s", static_cast<int>(sizeof m_pets[i].name - 1), pet.name);
        m_petGrid->AddRow(m_pets[i].name);
        if (pet.special == 1) ColourPetCell(i, kYellow);
    }
    m_petGrid->SetColumnAlign(kAlignCentre, 0);
}

void CSellWnd::ColourPetCell(int index, int colour) {
    // Cells are numbered along the rows: with two per row, index 5 is row 2, column 1. The
    // fallback of 2 avoids a division by zero.
    const int perRow = m_petGrid->m_cellsPerRow > 0 ? m_petGrid->m_cellsPerRow : 2;
    m_petGrid->SetCellColor(index / perRow, index % perRow, colour);
}

void CSellWnd::RefreshSlots() {
    for (int slot = 0; slot < kSlots; ++slot) RefreshItemSlot(slot);
}

// Matches one item record to the bag. The item id decides: if it is unchanged, price, count and
// sale mark are kept; if it differs, the record is cleared and filled anew.
void CSellWnd::RefreshItemSlot(int slot) {
    CItemBag* bag = item_links::Bag();
    if (slot < 0 || slot >= kSlots || !bag) return;
    ItemSlot& s = m_items[slot];
    if (bag->GetItemId(slot) == s.itemId) return;
    s = ItemSlot{};
    // The chosen slot's item went (sold, or another came in its place): nothing is chosen, so
    // that put up and take down act on no item the player did not choose.
    if (slot == m_selected) {
        m_selected = -1;
        if (m_page == 0) {
            ShowPrice(0);
            LayOutButtons();
        }
    }
    // An emptied slot stops here with its cleared record, whose itemId of 0 the drawing code takes
    // as "nothing here".
    if (!bag->HasItem(slot)) return;
    s.itemId = bag->GetItemId(slot);
    // A count of zero or less from the bag is taken as one item.
    s.count = static_cast<int16_t>(bag->GetCount(slot) > 0 ? bag->GetCount(slot) : 1);
    s.quality = static_cast<uint8_t>(bag->GetQuality(slot));
    s.templateId = bag->GetTemplateId(slot);
    std::snprintf(s.name, sizeof s.name, "%.*s", static_cast<int>(CItemBag::kNameSize), bag->GetName(slot));
    // Mark 1 goes with an item that is not offered; PutUp sets 0 and TakeDown sets 1 again.
    bag->SetStallMark(slot, 1);
    m_dirty = 1;
}

// Called with two bag positions that changed places. The bag must already hold the new order,
// since RefreshItemSlot compares against it.
void CSellWnd::FollowSwap(int a, int b) {
    const bool onPageA = a >= 0 && a < kSlots, onPageB = b >= 0 && b < kSlots;
    if (onPageA && onPageB) {
        // With both slots on this page the whole records are exchanged, so price and sale mark
        // travel with the item. A refresh would see new ids and erase them. The selection follows
        // too: with slot 3 chosen, swapping 3 and 7 leaves 7 chosen.
        std::swap(m_items[a], m_items[b]);
        if (m_selected == a)
            m_selected = b;
        else if (m_selected == b)
            m_selected = a;
        m_dirty = 1;
        return;
    }
    // When one position lies outside the page there is no record to exchange, so the slot on the
    // page is read again from the bag.
    if (onPageA) RefreshItemSlot(a);
    if (onPageB) RefreshItemSlot(b);
}

void CSellWnd::ClearSale() {
    // Records are emptied first so that RefreshSlots below finds differing ids and reads the bag's
    // items afresh, without old prices or sale marks.
    for (ItemSlot& s : m_items) s = ItemSlot{};
    m_selected = -1;
    std::memset(m_petIdsOnSale, 0, sizeof m_petIdsOnSale);
    m_statusLine = kClearedStatusLine;
    LayOutButtons();
    RefreshSlots();
    m_nameBox->SetText(LanguageLine(kNewStallNameLine));
    // The pet list is rebuilt once per opened stall: the flag holds until the server reports the
    // stall closed or Reset runs.
    if (!m_petListFresh) {
        BuildPetList();
        m_petListFresh = 1;
    }
}

// Opens or closes the window together with the item window, which the player needs beside it. The
// item records are refreshed in both cases before the base class changes the state.
void CSellWnd::Show(bool open) {
    if (!open) {
        DropBoxFocus();
        if (CItemWnd* bag = item_links::ItemWindow(false); bag && bag->IsOpen()) bag->Show(false);
        // Closing sets the mark to 1 over the whole bag, not just the slots shown on this page.
        if (CItemBag* bag = item_links::Bag())
            for (int slot = 0; slot < CItemBag::kSlots; ++slot) bag->SetStallMark(slot, 1);
    } else if (!m_open) {
        if (CItemWnd* bag = item_links::ItemWindow(true); bag && !bag->IsOpen()) bag->Show(true);
    }
    RefreshSlots();
    CGameWindow::Show(open);
}

// ---- records -------------------------------------------------------------------------------------

void CSellWnd::OnStoreMessage(const CRecordReader& data) {
    // The first byte, read as signed, selects the record: 0 opens or closes the stall, -1 carries
    // its name, -2 a message line, -3 an amount taken, and 1 to kSlots the price of one bag slot.
    const int sub = data.I8(0);
    CCharacter* hero = g_heroCharacter;
    switch (sub) {
    case 0: {
        // The old sale is cleared before the window is shown, so that it opens on the new
        // contents.
        if (data.U8(2) == 1) ClearSale();
        if (data.U8(1) != 0) {
            m_stallOpen = 1;
            m_closeStall->SetEnabled(true);
            if (g_hero) g_hero->m_stallOpen = 1;
            if (hero) hero->shopflag = 1;
            Show(true);
        } else {
            // Closing also forgets the takings and the number of pets on sale, and clears
            // m_petListFresh so the next sale reads the hero's pets again.
            Show(false);
            m_stallOpen = 0;
            if (g_hero) g_hero->m_stallOpen = 0;
            if (hero) hero->shopflag = 0;
            m_takings = 0;
            m_petListFresh = 0;
            m_petsOnSale = 0;
        }
        break;
    }
    case -1: {
        // sizeof does not evaluate its operand, so this is valid even when hero is null. The
        // buffer is zeroed and one byte is held back, which keeps the name terminated.
        char name[sizeof hero->shopname] = {};
        data.CopyBytes(1, name, sizeof name - 1);
        ConvertTextInPlace(name);
        // Both arrays have the same size, so the whole buffer is copied, including the zeros after
        // the name.
        if (hero) std::memcpy(hero->shopname, name, sizeof hero->shopname);
        m_nameBox->SetText(name);
        break;
    }
    case -2: {
        char text[512] = {};
        data.CopyText(1, text, sizeof text);
        ConvertTextInPlace(text);
        if (!g_winGame) break;
        // The message window is created on first need, so lines that arrive before the player
        // opens it are kept in it.
        if (!g_winGame->m_sysMsnWnd) g_winGame->m_sysMsnWnd = new CSysMsnWnd(nullptr, 0, 0, 0, 0);
        g_winGame->m_sysMsnWnd->AddTypedLine(kStallMessageType, text);
        break;
    }
    case -3:
        // The server's amounts add up as 32-bit arithmetic does: a sum past the limit wraps
        // instead of overflowing.
        m_takings = WrappingAdd(m_takings, data.I32(1));
        break;
    default: {
        // Slots are sent counting from 1: a value of 5 means slot 4.
        if (sub < 1 || sub > kSlots) break;
        const int32_t price = data.I32(1);
        CItemBag* bag = item_links::Bag();
        const int slot = sub - 1;
        // A price of -1 means there is nothing to record for the slot.
        if (price == -1 || !bag || !bag->HasItem(slot)) break;
        // The record is found by item id rather than by slot number. This is where an item becomes
        // onSale; PutUp merely sends the request.
        for (ItemSlot& s : m_items)
            if (s.itemId == bag->GetItemId(slot)) {
                s.templateId = bag->GetTemplateId(slot);
                s.price = price;
                s.count = static_cast<int16_t>(bag->GetCount(slot) > 0 ? bag->GetCount(slot) : 1);
                s.onSale = 1;
            }
        break;
    }
    }
    m_dirty = 1;
}

// A null name empties the box.
void CSellWnd::SetStallName(const char* text) { m_nameBox->SetText(text ? text : ""); }

// Takes one pet out of the rows, the sale list and the grid, closing the gap in each so that row
// and cell numbers still agree.
void CSellWnd::RemovePet(int index) {
    if (index < 0 || index >= kPets) return;
    m_petGrid->Clear();
    // The id is read before the rows move up, as it is needed to find the pet in the sale list.
    const int32_t id = m_pets[index].id;
    // Only a pet on sale leaves the count of pets on sale.
    for (int k = 0; k < kPets && id != 0; ++k)
        if (m_petIdsOnSale[k] == id) {
            // Later ids move down one place: 11, 12, 13 without 12 becomes 11, 13, 0. PutUp relies
            // on there being no gap.
            for (int j = k; j + 1 < kPets; ++j) m_petIdsOnSale[j] = m_petIdsOnSale[j + 1];
            m_petIdsOnSale[kPets - 1] = 0;
            if (m_petsOnSale > 0) --m_petsOnSale;
            break;
        }
    for (int i = index; i + 1 < kPets; ++i) m_pets[i] = m_pets[i + 1];
    m_pets[kPets - 1] = PetRow{};
    // The chosen pet stays chosen when a pet above it leaves (its row moves up with it).
    if (m_selectedPet == index)
        m_selectedPet = -1;
    else if (m_selectedPet > index)
        --m_selectedPet;
    CPersonWnd* person = Person();
    // The grid was cleared above and is refilled from the shifted rows, up to the first row
    // without an id. The sale colour takes precedence over yellow, and yellow needs the person
    // window to hold the same pet at that index, as its list may not have shifted yet.
    for (int i = 0; i < kPets && m_pets[i].id != 0; ++i) {
        m_petGrid->AddRow(m_pets[i].name);
        if (m_pets[i].onSale)
            ColourPetCell(i, kOnSaleColour);
        else if (person && person->m_pets[i].id == m_pets[i].id && person->m_pets[i].special == 1)
            ColourPetCell(i, kYellow);
    }
    m_petGrid->SetColumnAlign(kAlignCentre, 0);
    const int perRow = m_petGrid->m_cellsPerRow > 0 ? m_petGrid->m_cellsPerRow : 2;
    // The grid's own selection is worked out again: with pet 4 chosen and pet 1 removed, the
    // choice becomes 3, which is row 1, column 1 at two per row.
    m_gridRow = m_selectedPet >= 0 ? m_selectedPet / perRow : -1;
    m_gridColumn = m_selectedPet >= 0 ? m_selectedPet % perRow : -1;
    m_petGrid->m_selected = m_gridRow;
    m_petGrid->m_selectedCell = m_gridColumn;
    m_dirty = 1;
}

// ---- buttons --------------------------------------------------------------------------------------

void CSellWnd::PutUp() {
    // The price is taken from the box as it stands, so the player need not press Enter first.
    const int32_t price = TypedCountOrZero(m_priceBox->m_text);
    if (m_page == 0) {
        CItemBag* bag = item_links::Bag();
        if (m_selected < 0 || m_selected >= kSlots || !bag) return;
        // Accepted prices run from 1 to kPriceLimit; an empty box ends up refused here.
        if (price <= 0 || price > kPriceLimit) {
            ShowNotice(kItemPriceLine);
            return;
        }
        ItemSlot& s = m_items[m_selected];
        s.price = price;
        DropBoxFocus();
        // The id goes out in hexadecimal and the price in decimal: id 255 at price 500 is sent as
        // "store + ff# 500".
        SendTradeLine("store + %x# %d \r\n", static_cast<unsigned>(s.itemId), static_cast<int>(price));
        bag->SetStallMark(m_selected, 0);
        m_putUp->SetEnabled(false);
        m_takeDown->SetEnabled(true);
        // The button list is set by hand because the item's onSale is still 0 until the server
        // answers; LayOutButtons would show put up again.
        m_buttons = {m_close, m_messages, m_plus, m_minus, m_takeDown, m_closeStall, m_itemsTab, m_petsTab};
        m_dirty = 1;
        return;
    }
    if (m_selectedPet < 0 || m_selectedPet >= kPets || m_pets[m_selectedPet].id == 0) return;
    // The limit on pets is checked before the price, so a player at the limit gets that notice
    // whatever was typed.
    if (m_petsOnSale >= kPetsOnSale) {
        ShowNotice(kFourthPetLine);
        return;
    }
    if (price <= 0 || price > kPriceLimit) {
        ShowNotice(kPetPriceLine);
        return;
    }
    PetRow& pet = m_pets[m_selectedPet];
    pet.price = price;
    DropBoxFocus();
    const int limit = HeroPetCount();
    int entry = -1;
    // Finds the first free entry in the sale list. The list has no gaps, so reaching a 0 also
    // proves the pet is not listed further on. The search covers as many entries as the hero has
    // pets.
    for (int k = 0; k < limit; ++k) {
        if (m_petIdsOnSale[k] == pet.id) return;  // already on sale
        if (m_petIdsOnSale[k] == 0) {
            entry = k;
            break;
        }
    }
    if (entry < 0) return;
    m_petIdsOnSale[entry] = pet.id;
    // Pets are numbered from kPetListFirst upwards: entry 1 gets position 101.
    pet.position = entry + kPetListFirst;
    SendTradeLine("store + %x# %d \r\n", static_cast<unsigned>(pet.id), static_cast<int>(price));
    // Unlike an item, a pet is marked as on sale at once, without waiting for a record from the
    // server.
    pet.onSale = 1;
    ColourPetCell(m_selectedPet, kOnSaleColour);
    m_putUp->SetEnabled(false);
    m_takeDown->SetEnabled(true);
    ++m_petsOnSale;
    m_dirty = 1;
}

void CSellWnd::TakeDown() {
    if (m_page == 0) {
        CItemBag* bag = item_links::Bag();
        if (m_selected < 0 || m_selected >= kSlots || !bag) return;
        ItemSlot& s = m_items[m_selected];
        bag->SetStallMark(m_selected, 1);
        // The local record changes at once. Resetting the count to the bag's also undoes what plus
        // and minus did to it.
        s.onSale = 0;
        s.price = 0;
        s.count = static_cast<int16_t>(bag->GetCount(m_selected));
        SendTradeLine("store - %x#\r\n", static_cast<unsigned>(bag->GetItemId(m_selected)));
        m_putUp->SetEnabled(true);
        m_takeDown->SetEnabled(false);
        // Put up takes the place of take down in the button list, the reverse of PutUp.
        m_buttons = {m_close, m_messages, m_plus, m_minus, m_putUp, m_closeStall, m_itemsTab, m_petsTab};
        m_dirty = 1;
        return;
    }
    if (m_selectedPet < 0 || m_selectedPet >= kPets || m_pets[m_selectedPet].id == 0) return;
    PetRow& pet = m_pets[m_selectedPet];
    SendTradeLine("store - %x#\r\n", static_cast<unsigned>(pet.id));
    pet.onSale = 0;
    m_putUp->SetEnabled(true);
    m_takeDown->SetEnabled(false);
    for (int k = 0; k < kPets; ++k)
        if (m_petIdsOnSale[k] == pet.id) {
            // Closes the gap in the sale list, which PutUp needs in order to stop at the first 0.
            for (int j = k; j + 1 < kPets; ++j) m_petIdsOnSale[j] = m_petIdsOnSale[j + 1];
            m_petIdsOnSale[kPets - 1] = 0;
            break;
        }
    // The cell is first made white, then the loop gives yellow back to special pets that are not
    // on sale, which may include this one.
    ColourPetCell(m_selectedPet, kWhite);
    CPersonWnd* person = Person();
    for (int i = 0; i < HeroPetCount() && person; ++i)
        if (person->m_pets[i].special == 1 && !m_pets[i].onSale) ColourPetCell(i, kYellow);
    if (m_petsOnSale > 0) --m_petsOnSale;
    m_dirty = 1;
}

void CSellWnd::CountUp() {
    CItemBag* bag = item_links::Bag();
    if (m_selected < 0 || m_selected >= kSlots || !bag) return;
    ItemSlot& s = m_items[m_selected];
    // The count cannot rise above what the bag holds in the slot.
    if (s.count < bag->GetCount(m_selected)) ++s.count;
    m_dirty = 1;
}

void CSellWnd::CountDown() {
    if (m_selected < 0 || m_selected >= kSlots) return;
    ItemSlot& s = m_items[m_selected];
    // The count stops at 0, not at 1.
    if (s.count > 0) --s.count;
    m_dirty = 1;
}

void CSellWnd::CloseStall() {
    // The command is sent and the window hidden at once; the hero's own stall flags are cleared
    // when the server's closing record arrives.
    SendTradeLine("store close\r\n");
    Show(false);
    m_stallOpen = 0;
}

void CSellWnd::OpenMessages() {
    if (!g_winGame) return;
    if (!g_winGame->m_sysMsnWnd) g_winGame->m_sysMsnWnd = new CSysMsnWnd(nullptr, 0, 0, 0, 0);
    // The page is chosen before the window is shown, so it opens on the stall messages.
    g_winGame->m_sysMsnWnd->m_page = kMessagePage;
    g_winGame->m_sysMsnWnd->Show(true);
}

void CSellWnd::SendStallName(const char* name) {
    char text[CEditBox::kTextSize] = {};
    std::snprintf(text, sizeof text, "%s", name ? name : "");
    // A name over the limit is refused with a notice rather than shortened, and nothing is sent.
    if (std::strlen(text) > static_cast<size_t>(kStallNameLimit)) {
        ShowNotice(kNameTooLongLine);
        return;
    }
    // A pasted line break must not start a second command line.
    for (char* p = text; *p; ++p)
        if (*p == '\r' || *p == '\n') *p = ' ';
    SendTradeLine("store name %s\r\n", text);
}

void CSellWnd::OnNameEnter(const char* line) {
    CSellWnd* w = Self();
    if (!w) return;
    // Works on a copy, because the word mask changes the text in place and the line passed in is
    // const.
    char text[CEditBox::kTextSize] = {};
    std::snprintf(text, sizeof text, "%s", line ? line : "");
    if (g_dialogServices.maskWords) g_dialogServices.maskWords(text);
    w->SendStallName(text);
}

// Enter just stores the price in the record of the chosen item or pet; nothing is sent until
// PutUp. Text that does not parse leaves the old price, and 0 is accepted here though PutUp
// refuses it.
void CSellWnd::OnPriceEnter(const char* line) {
    CSellWnd* w = Self();
    int32_t price = 0;
    if (!w || !ParseTypedCount(line ? line : "", &price)) return;
    if (price < 0) {
        ShowNotice(kNegativePriceLine);
        return;
    }
    if (w->m_page == 1) {
        if (w->m_selectedPet >= 0 && w->m_selectedPet < kPets) w->m_pets[w->m_selectedPet].price = price;
    } else if (w->m_selected >= 0 && w->m_selected < kSlots) {
        w->m_items[w->m_selected].price = price;
    }
}

// ---- input -----------------------------------------------------------------------------------------

int CSellWnd::SlotAt(int x, int y) {
    // Points outside the grid give -1; otherwise slots count along rows of six, so the third
    // column of the second row is 2 + 6 * 1 = slot 8.
    if (x < kGridX || x > kGridRight || y < kGridY || y > kGridBottom) return -1;
    const int slot = (x - kGridX) / kCell + 6 * ((y - kGridY) / kCell);
    return slot >= 0 && slot < kSlots ? slot : -1;
}

// Tells whether the compound window is using the item, in which case it must not be put up. The
// slot must be in range, as it is not checked here; an empty record is never held.
bool CSellWnd::HeldByCompound(int slot) const {
    CMetCompWnd* met = item_links::MaterialCompound();
    return met && m_items[slot].itemId != 0 && met->HoldsItem(m_items[slot].itemId);
}

int CSellWnd::OnPetCell(int code, int cell) {
    // A right click is reported as handled, which keeps OnRButtonDown from closing the window.
    if (code == kListRightClick) return 1;
    if (code != kListClick || cell < 0 || cell >= kPets) return 0;
    m_selectedPet = cell;
    const int perRow = m_petGrid->m_cellsPerRow > 0 ? m_petGrid->m_cellsPerRow : 2;
    m_gridRow = cell / perRow;
    m_gridColumn = cell % perRow;
    const PetRow& pet = m_pets[cell];
    if (pet.onSale) {
        ShowPrice(pet.price);
        SetSaleButtons(true);
    } else {
        // A pet not on sale starts with an empty price box, so the price of the previously chosen
        // pet is not offered for it.
        m_priceBox->ClearText();
        SetSaleButtons(false);
    }
    m_dirty = 1;
    return 1;
}

// Tries the targets in order: buttons, then the item or pet grid, then leaving the name box, then
// the edit boxes; a click that hits none of them drags the window.
int CSellWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    const bool inGrid = m_page == 0 && x >= kGridX && x <= kGridRight && y >= kGridY && y <= kGridBottom;
    if (inGrid) {
        CItemBag* bag = item_links::Bag();
        const int slot = SlotAt(x, y);
        if (slot < 0 || !bag || !bag->HasItem(slot)) return 0;
        m_selected = slot;
        m_dirty = 1;
        // An item in use by the compound window can be chosen, but put up is disabled and the
        // click ends before the price is shown.
        if (HeldByCompound(slot)) {
            m_putUp->SetEnabled(false);
            return 0;
        }
        const bool onSale = m_items[slot].onSale != 0;
        m_putUp->SetEnabled(!onSale);
        m_takeDown->SetEnabled(onSale);
        // Has to come after m_selected is set, as the layout picks the sale button from the chosen
        // item.
        LayOutButtons();
        ShowPrice(m_items[slot].price);
    } else if (m_page == 1 && m_petGrid->ClickRow(wParam, lParam)) {
        return 1;
    }
    // Clicking elsewhere while the name box has focus sends the name, as Enter does. A click on an
    // item reaches this too, which is why the grid's return comes after it.
    if (m_nameBox->m_focused && !InBox(*m_nameBox, x, y)) {
        SendStallName(m_nameBox->m_text);
        UnfocusEditBox(m_nameBox.get());
        return 1;
    }
    if (inGrid) return 1;
    for (CEditBox* box : {m_priceBox.get(), m_nameBox.get()})
        if (InBox(*box, x, y)) {
            FocusEditBox(box);
            // The box gets window coordinates, the same ones its own position is given in.
            box->OnLButtonDown(wParam, MAKELPARAM(x, y));
            return 1;
        }
    BeginDrag();
    return 1;
}

int CSellWnd::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    // A right click closes the window unless it lands on a button, the name box or a pet cell.
    if (ButtonAt(x, y) || InBox(*m_nameBox, x, y)) return 1;
    if (m_page == 1 && m_petGrid->RightClickRow(wParam, lParam)) return 1;
    Show(false);
    return 0;
}

int CSellWnd::OnKeyDown(int key, LPARAM) {
    if (key != kEscape) return 1;
    // Escape empties the box that has focus but does not take the focus away.
    for (CEditBox* box : {m_nameBox.get(), m_priceBox.get()})
        if (box->m_focused) box->ClearText();
    return 0;
}

int CSellWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (HoverButtonUnderMouse(wParam, lParam)) return 1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    // The hover box is taken before the page is checked, so moving over the pet page also goes
    // through it.
    CHoverBox* box = TakeHoverBox(this, lParam);
    if (m_page == 1) {
        m_petGrid->HoverRow(wParam, lParam);
        return 1;
    }
    const int slot = SlotAt(x, y);
    CItemBag* bag = item_links::Bag();
    if (slot < 0 || !bag || !bag->HasItem(slot)) return 1;
    const int column = slot % 6, row = slot / 6;
    if (box) {
        // The index is stored one higher than the slot, since DrawHoverRow accepts 1 to kSlots and
        // so treats 0 as no item.
        box->m_index = slot + 1;
        // Slot 8 is column 2, row 1, which gives the anchors m_y + 142, m_y + 141 and m_x + 117.
        box->SetAnchor(m_y + 104 + 38 * row, m_y + 104 + 37 * row, m_x + 43 + 37 * column, 1);
    }
    char command[32];
    // The text is at most 5 + 8 + 3 characters, well within the buffer. It is passed along with
    // the bag's description buffer for the slot.
    std::snprintf(command, sizeof command, "desc %x#\r\n", static_cast<unsigned>(bag->GetItemId(slot)));
    RequestDescription(bag->GetDescription(slot), CItemBag::kDescriptionSize, command);
    return 1;
}

bool CSellWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    CSellWnd* w = Self();
    CItemBag* bag = item_links::Bag();
    // False means the hover box is not for this window or slot range; true means it was dealt
    // with, even if nothing was drawn because the slot is empty or its description is not known
    // yet.
    if (!w || box.m_owner != w || !bag) return false;
    if (box.m_index < 1 || box.m_index > kSlots) return false;
    const int slot = box.m_index - 1;
    if (!bag->HasItem(slot)) return true;
    const char* desc = bag->GetDescription(slot);
    if (DescriptionStateOf(desc) != DescriptionState::Known) return true;
    box.DrawItemBox(target, GetItemBigImage(bag->GetTemplateId(slot)), desc, 2);
    // As in the bag: the item equipped in the same position is described beside it.
    CItemWnd::DrawCurrentEquip(box, target, *bag, slot);
    return true;
}

// ---- drawing -----------------------------------------------------------------------------------------

void CSellWnd::Draw(WCanvas& canvas) {
    // Draws the shared controls first, then the parts of the current page; on both pages the
    // background is the last call.
    CMainWindowText* text = MainWindowText();
    DrawButtons(canvas);
    m_priceBox->DrawAt(canvas, m_x, m_y, 0);
    char takings[100];
    // Digits are grouped in threes: 1234567 is shown as 1,234,567.
    FormatThousands(m_takings, takings, sizeof takings, 3, ',');
    const char* status = LanguageLine(m_statusLine);
    if (m_page == 0) {
        for (int k = 0; k < 4; ++k)
            if (text)
                text->DrawTextWrapped(m_x + 15, m_y + (k == 0 ? 232 : k == 1 ? 253 : k == 2 ? 273 : 294),
                                      LanguageLine(kPriceLabelLines[k]), kWhite, 0, true, false, false, nullptr);
        CItemBag* bag = item_links::Bag();
        for (int slot = 0; slot < kSlots && bag; ++slot) {
            if (!bag->HasItem(slot)) continue;
            const int column = slot % 6, row = slot / 6;
            // The stack size shown in the grid comes from the bag, while the number between plus
            // and minus further down comes from the item record.
            const int count = bag->GetCount(slot) > 0 ? bag->GetCount(slot) : 1;
            if (count > 1) {
                char digits[16];
                std::snprintf(digits, sizeof digits, "%d", count);
                DrawLabel(text, m_x + 33 + 38 * column, m_y + 98 + 38 * row, digits, kWhite);
            }
            const ItemSlot& s = m_items[slot];
            // A slot whose record has not been filled yet shows its count but no icon.
            if (s.itemId == 0) continue;
            if (slot == m_selected && m_selectBox.m_data)
                DrawTradePicture(canvas, m_selectBox, m_x + 12 + 38 * column, m_y + 74 + 37 * row);
            CPicture* icon = GetItemBagImage(s.templateId);
            if (!IsPictureValid(icon)) continue;
            // Items on sale and items in use by the compound window are drawn faded, so the player
            // sees they cannot be put up.
            const bool faded = s.onSale || HeldByCompound(slot);
            icon->m_sprite.SetUserData(faded ? kOnSaleAlpha : 255);
            canvas.SetPos(m_x + 28 + 38 * column, m_y + 89 + 38 * row).Draw(icon->m_sprite, faded ? kDrawBlend : kDrawOpaque);
            // The picture belongs to the image lookup, not to this window, so full opacity is
            // restored for whoever draws it next.
            icon->m_sprite.SetUserData(255);
        }
        DrawCentred(text, m_x + 80, 130, m_y + 294, takings, kWhite);
        DrawLabel(text, m_x + 200, m_y + 295, status, kWhite);
        DrawLabel(text, m_x + 200, m_y + 274, status, kWhite);
        // With no item chosen the counter reads 0.
        char shown[16] = "0";
        if (m_selected >= 0 && m_selected < kSlots) {
            const ItemSlot& s = m_items[m_selected];
            DrawLabel(text, m_x + 80, m_y + 232, s.name, QualityColour(s.quality));
            std::snprintf(shown, sizeof shown, "%d", static_cast<int>(s.count));
        }
        DrawCentred(text, m_x + 89, 50, m_y + 253, shown, kWhite);
        m_nameBox->DrawAt(canvas, m_x, m_y, 0);
        DrawBackground(canvas, m_itemBack);
        return;
    }
    m_petGrid->Draw(canvas, 0, 255);
    DrawLabel(text, m_x + 15, m_y + 227, "Name", kWhite, true);
    DrawLabel(text, m_x + 15, m_y + 248, LanguageLine(726), kWhite, true);
    DrawLabel(text, m_x + 15, m_y + 290, LanguageLine(727), kWhite, true);
    DrawLabel(text, m_x + 81, m_y + 289, takings, kWhite);
    DrawLabel(text, m_x + 200, m_y + 290, status, kWhite);
    DrawLabel(text, m_x + 200, m_y + 248, status, kWhite);
    // The name is drawn just for a valid choice; m_selectedPet is -1 when no pet is chosen.
    if (m_selectedPet >= 0 && m_selectedPet < kPets) DrawLabel(text, m_x + 81, m_y + 227, m_pets[m_selectedPet].name, kWhite);
    DrawBackground(canvas, m_petBack);
}
