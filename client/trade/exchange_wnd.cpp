/*
 * Runs the window in which two players trade items, money and pets. Records from the server enter
 * through OnExchangeMessage, which creates the window when needed, and OnMessage turns each
 * sub-type into slot, pet and lock state. The player's clicks change the own half of that state,
 * and the answers go back as "exchange" text lines. A trade moves in steps: the player fills the
 * offer, locks it with the tick (which sends it), and can confirm once the partner's offer has
 * arrived too. Own slots come first in the item arrays and the partner's follow from kOwnSlots on,
 * so one index serves drawing, hovering and descriptions.
 */
#include "client/trade/exchange_wnd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/character/person_wnd.h"
#include "client/character/pet_exchange_wnd.h"
#include "client/character/pet_quality_wnd.h"
#include "client/game/win_game.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/items/item_wnd.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/shell/sound.h"
#include "client/trade/trade_lines.h"
#include "client/ui/coloured_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/popup_menu.h"
#include "client/ui/ui_services.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_element.h"
#include "platform/engine/canvas.h"

namespace {

constexpr const char* kPack = "menu/exchange.dat";
constexpr int kWhite = 0xFFFFFF;
constexpr int kRed = 0xFF0000;
constexpr int kTickColour = 0xFFB63C;
constexpr int kHighlightColour = 0xF2F200;
constexpr int kOfferedColour = 0x59EC59;
// Some lines serve twice: kTitleLine is both the title and the confirm button's label, kCancelLine
// labels both the cancel and the remove-pet button, and kTickLine stands beside both players'
// ticks. A changed number shows in both places.
constexpr int kTitleLine = 157, kCancelLine = 18, kAddPetLine = 158, kTickLine = 17, kPetMenuLine = 54;
constexpr int kCloseSound = 2038;
constexpr int kEscape = 27;
// Distance from one slot to the next, across and down. Slots, count boxes, icons and hit tests are
// all placed by it, so they stay aligned only while they share it.
constexpr int kCell = 38;
// The slot areas: x 18..131; own rows from y 65, partner rows from y 220.
constexpr int kSlotLeft = 18, kSlotRight = 131, kOwnTop = 65, kOwnBottom = 140, kPartnerTop = 220, kAreaBottom = 295;
constexpr int kTickLeft = 143, kTickRight = 200, kTickTop = 179, kTickBottom = 197;
constexpr int kListX = 138, kOwnListY = 62, kPartnerListY = 215, kListWidth = 72, kListHeight = 83;
constexpr int kPetMenuX = 30;
constexpr int kPartnerNameMax = 20;
constexpr int kPartnerItemSize = 11;
// Offsets that follow from the item block: six items of 11 bytes starting at byte 3 end at 3 + 6 *
// 11 = 69, where the money stands, and its four bytes put the pet text at 73. A change to the item
// size moves both.
constexpr size_t kPartnerMoneyAt = 69, kPartnerPetsAt = 73;

// The button callbacks are plain functions without a window argument, so they find the window
// through the game. The result is null when there is no game or no exchange window yet, and each
// caller tests for that.
CExchangeWnd* Self() { return g_winGame ? g_winGame->m_exchangeWnd : nullptr; }

void ConfirmClicked() {
    if (CExchangeWnd* w = Self()) w->Confirm();
}
void AddPetClicked() {
    if (CExchangeWnd* w = Self()) w->AddPet();
}
void RemovePetClicked() {
    if (CExchangeWnd* w = Self()) w->RemovePet();
}
void OwnUpClicked() {
    if (CExchangeWnd* w = Self()) w->ScrollOwn(-1);
}
void OwnDownClicked() {
    if (CExchangeWnd* w = Self()) w->ScrollOwn(1);
}
void PartnerUpClicked() {
    if (CExchangeWnd* w = Self()) w->ScrollPartner(-1);
}
void PartnerDownClicked() {
    if (CExchangeWnd* w = Self()) w->ScrollPartner(1);
}

// A point inside a window-relative rectangle, edges included.
bool Inside(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

// The own or partner slot whose icon row lies under a window-relative point, or -1.
int HoverSlotAt(int x, int y) {
    // Takes the column from x and the row from the table, whose bands leave out the gaps between
    // icon rows. For the point (60, 225) the column is (60 - 18) / 38 = 1 and the band starting at
    // 220 gives first = 6, so the slot is 7, the partner's second. A y of 100 lies between two
    // bands and gives -1.
    if (x < kSlotLeft || x > kSlotRight) return -1;
    const int column = (x - kSlotLeft) / kCell;
    if (column > 2) return -1;
    struct Row {
        int top, bottom, first;
    };
    static constexpr Row kRows[] = {{65, 98, 0}, {103, 136, 3}, {220, 253, 6}, {258, 291, 9}};
    for (const Row& r : kRows)
        if (y >= r.top && y <= r.bottom) return r.first + column;
    return -1;
}

}  // namespace

// ---- construction ----------------------------------------------------------------------------

CExchangeWnd::CExchangeWnd(void*, int, int, int, int) {
    {
        // The pack object lives until the end of this block, so pictures and buttons that take
        // their art from the pack are made inside it.
        CWindowPacks packs(kPack);
        LoadBackground("menu/exchange/exchangeback.tcb");
        m_petBack.LoadTcb("menu/exchange/petexchangeback.tcb");
        m_tickOn.LoadTcb("menu/exchange/tick2.tcb");
        m_tickOff.LoadTcb("menu/exchange/tick.tcb");
        m_confirm = AddButton(20, 179, "menu/share/new_button.tca", LanguageLine(kTitleLine), &ConfirmClicked);
        m_cancel = AddButton(84, 179, "menu/share/newbutton.tca", LanguageLine(kCancelLine), &OnExchangeCancel);
        m_addPet = AddButton(153, 156, "menu/share/newbutton.tca", LanguageLine(kAddPetLine), &AddPetClicked);
        // Takes the same place as the add button. LayOutButtons puts just one of the two in the
        // live list, depending on whether the selected pet is offered.
        m_removePet = AddButton(153, 156, "menu/share/newbutton.tca", LanguageLine(kCancelLine), &RemovePetClicked);
        m_ownUp = AddButton(222, 112, "menu/share/newup.tca", nullptr, &OwnUpClicked);
        m_ownDown = AddButton(222, 136, "menu/share/newdown.tca", nullptr, &OwnDownClicked);
        m_partnerUp = AddButton(222, 266, "menu/share/newup.tca", nullptr, &PartnerUpClicked);
        m_partnerDown = AddButton(222, 289, "menu/share/newdown.tca", nullptr, &PartnerDownClicked);
        m_petMenu = new CPopupMenu(this, 1);
        m_petMenu->m_itemHeight = 17;
        m_petMenu->m_callbacks[m_petMenu->m_count] = PopupMethod<CExchangeWnd, &CExchangeWnd::AskPartnerPet>();
        m_petMenu->AddItem(LanguageLine(kPetMenuLine), 0);
    }
    m_moneyBox = std::make_unique<CEditBox>(this, 22, 150, 99, 18, 0);
    m_moneyBox->SetNumeric(1);
    for (int k = 0; k < kOwnSlots; ++k) {
        auto& box = m_countBoxes[k];
        // Each count box sits in the lower part of its slot: slot 4 is column 1, row 1, so its box
        // starts at x 21 + 38 = 59 and y 87 + 38 = 125.
        box = std::make_unique<CEditBox>(this, 21 + kCell * (k % 3), 87 + kCell * (k / 3), 34, 15, 0);
        box->SetNumeric(1);
        box->m_textColour = kRed;
    }
    for (CListBox** list : {&m_ownList, &m_partnerList}) {
        const bool own = list == &m_ownList;
        *list = new CListBox(this, kListX, own ? kOwnListY : kPartnerListY, kListWidth, kListHeight, nullptr, 0);
        (*list)->m_textColour = kWhite;
        (*list)->SetRowHeight(16);
        if (own)
            (*list)->CMemberCallback::Set(HostMethod<CExchangeWnd, &CExchangeWnd::OnOwnListRow>, 0);
        else
            (*list)->CMemberCallback::Set(HostMethod<CExchangeWnd, &CExchangeWnd::OnPartnerListRow>, 0);
    }
    // Has to come last, because Reset works on the buttons, boxes and lists made above without
    // testing them for null.
    Reset(0);
}

CExchangeWnd::~CExchangeWnd() {
    // The edit boxes are destroyed with the window, so none of them may still hold the input focus
    // by then.
    DropBoxFocus();
    // The base deletes the buttons it holds: hand it all of them.
    m_buttons = {m_confirm, m_cancel, m_addPet, m_removePet, m_ownUp, m_ownDown, m_partnerUp, m_partnerDown};
    delete m_ownList;
    delete m_partnerList;
    delete m_petMenu;
}

// Brings the window to its closed starting state: both offers, the pet lists, the selections and
// the flags are emptied. LayOutButtons comes at the end because its choice of pet button depends
// on the selection and the offered pets cleared here.
int CExchangeWnd::Reset(int) {
    m_open = 0;
    SetX(50);
    SetY((550 - m_height) / 2);
    m_locked = m_partnerOffered = m_confirmed = 0;
    for (int slot = 0; slot < kSlots; ++slot) EmptySlot(slot);
    m_partnerId = m_partnerMoney = 0;
    std::memset(m_partnerName, 0, sizeof m_partnerName);
    DropBoxFocus();
    for (int k = 0; k < kBoxes; ++k) Box(k)->ClearText();
    // Index 0 of m_boxActive is the money box and 1 + slot the count box of that slot. The flag
    // decides whether a click may enter the box.
    m_boxActive[0] = 1;
    m_ownSelection = m_partnerSelection = -1;
    m_ownTop = m_partnerTop = 0;
    m_selectedOwnPetId = 0;
    std::memset(m_offeredPets, 0, sizeof m_offeredPets);
    m_partnerPetCount = 0;
    for (OwnPet& p : m_ownPets) p = OwnPet{};
    for (PartnerPet& p : m_partnerPets) p = PartnerPet{};
    m_ownList->Clear();
    m_partnerList->Clear();
    m_countSlot = -1;
    m_escCancelled = 0;
    SetConfirmEnabled(false);
    SetPetButtonsEnabled(true);
    LayOutButtons();
    return 0;
}

// Rebuilds the live button list with the pet button that fits the selected pet: remove if it is
// already offered, add otherwise, also when no pet is selected. It has to run after each change to
// m_selectedOwnPetId or m_offeredPets.
void CExchangeWnd::LayOutButtons() {
    const bool offered = m_selectedOwnPetId != 0 && IsOffered(m_selectedOwnPetId);
    CImageButton* pet = offered ? m_removePet : m_addPet;
    CImageButton* other = offered ? m_addPet : m_removePet;
    // The button being taken out may be the one under the mouse. Its look is put back and the
    // global hover pointer cleared, so that it does not return later still looking hovered and the
    // pointer does not name a button that is off the page.
    if (g_hoveredImageButton == other) {
        other->m_state = m_petButtonsEnabled ? kButtonNormal : kButtonDisabled;
        g_hoveredImageButton = nullptr;
    }
    m_buttons = {m_confirm, m_cancel, pet, m_ownUp, m_ownDown, m_partnerUp, m_partnerDown};
    m_dirty = 1;
}

void CExchangeWnd::SetConfirmEnabled(bool enabled) {
    m_confirmEnabled = enabled ? 1 : 0;
    m_confirm->SetEnabled(enabled);
}

// Both pet buttons are switched together, including the one not in the live list, so a later swap
// by LayOutButtons brings in a button with the right state.
void CExchangeWnd::SetPetButtonsEnabled(bool enabled) {
    m_petButtonsEnabled = enabled ? 1 : 0;
    m_addPet->SetEnabled(enabled);
    m_removePet->SetEnabled(enabled);
}

// ---- slots and boxes ---------------------------------------------------------------------------

void CExchangeWnd::EmptySlot(int slot) {
    m_itemIds[slot] = 0;
    m_itemKinds[slot] = 0;
    m_itemDescs[slot][0] = 0;
    m_itemCounts[slot] = 0;
    m_templateIds[slot] = 0;
}

void CExchangeWnd::DropBoxFocus() {
    for (int k = 0; k < kBoxes; ++k) UnfocusEditBox(Box(k));
}

int CExchangeWnd::BoxAt(int x, int y) const {
    CEditBox* boxes[kBoxes];
    for (int k = 0; k < kBoxes; ++k) boxes[k] = Box(k);
    return EditBoxAt(boxes, kBoxes, x, y);
}

void CExchangeWnd::SetItemDescription(int32_t id, const char* text) {
    // Empty slots hold id 0, so an id of 0 would match them and give them a text. Ids are compared
    // over both halves, as the caller does not say whose item it is.
    if (id <= 0) return;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (m_itemIds[slot] != id) continue;
        CopyTextCut(m_itemDescs[slot], sizeof m_itemDescs[slot], text);
        ConvertTextInPlace(m_itemDescs[slot]);
    }
}

// Puts the item carried from the bag into an own slot. An occupied slot or an empty hand changes
// nothing. An item already in another slot is refused with 0 and stays carried, since the same id
// must not be offered twice.
int CExchangeWnd::PutItem(int slot) {
    if (m_itemIds[slot] > 0) return 1;
    CarriedBagItem item;
    if (!FindCarriedBagItem(&item)) return 1;
    for (int k = 0; k < kOwnSlots; ++k)
        if (m_itemIds[k] == item.id) return 0;
    if (item.count > 1) {
        // The slot is remembered before the question is asked, because OnCountChosen gets just a
        // number and needs m_countSlot to know which box to fill. Until an answer comes the offer
        // stands at 1.
        m_countSlot = slot;
        AskStackCount(item.count, &CExchangeWnd::OnCountChosen);
    }
    m_itemIds[slot] = item.id;
    m_itemKinds[slot] = static_cast<uint8_t>(item.kind);
    m_templateIds[slot] = item.templateId;
    std::snprintf(m_itemDescs[slot], sizeof m_itemDescs[slot], "%s", item.description);
    m_itemCounts[slot] = 1;
    CEditBox* box = m_countBoxes[slot].get();
    // The box text is the amount that counts: BuildOfferLine reads the own counts from the boxes,
    // not from m_itemCounts.
    box->SetText("1");
    m_boxActive[1 + slot] = 0;
    FocusEditBox(box);
    EndCarry();
    m_dirty = 1;
    return 1;
}

void CExchangeWnd::OnCountChosen(int count) {
    CExchangeWnd* w = Self();
    // The answer can come after the item was taken out, the offer locked or a new trade begun.
    // Those paths set m_countSlot to -1, and the answer is then dropped.
    if (!w || w->m_countSlot < 0 || w->m_countSlot >= kOwnSlots || w->m_itemIds[w->m_countSlot] <= 0) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", count);
    w->m_countBoxes[w->m_countSlot]->SetText(digits);
    w->m_dirty = 1;
}

// Takes an item out of an own slot and undoes what PutItem set up: box text, focus and the pending
// count question. Forgetting m_countSlot keeps a late answer from writing into the emptied slot's
// box.
int CExchangeWnd::TakeItem(int slot) {
    if (m_itemIds[slot] <= 0) return 1;
    EmptySlot(slot);
    CEditBox* box = m_countBoxes[slot].get();
    UnfocusEditBox(box);
    box->ClearText();
    m_boxActive[1 + slot] = 0;
    if (m_countSlot == slot) m_countSlot = -1;
    if (CInputCountWnd* dialog = g_winGame ? g_winGame->m_inputCountWnd : nullptr) dialog->Show(false);
    m_dirty = 1;
    return 1;
}

// Writes the whole offer as one line: partner id in decimal, six "id#count" pairs with the id in
// hex, the money after '$', then three pet ids in hex. An empty slot is written as 0#0 and a free
// pet place as 0#, so the positions stay fixed. A slot holding id 26 with 3 typed in its box
// becomes 1a#3.
void CExchangeWnd::BuildOfferLine(char* out, size_t size) const {
    int32_t counts[kOwnSlots];
    for (int k = 0; k < kOwnSlots; ++k) counts[k] = m_itemIds[k] > 0 ? TypedCountOrZero(m_countBoxes[k]->m_text) : 0;
    auto id = [this](int k) { return static_cast<unsigned>(m_itemIds[k] > 0 ? m_itemIds[k] : 0); };
    auto pet = [this](int k) { return static_cast<unsigned>(m_offeredPets[k]); };
    std::snprintf(out, size, "exchange + %d %x#%d %x#%d %x#%d %x#%d %x#%d %x#%d $%d %x# %x# %x#\r\n", m_partnerId, id(0),
                  counts[0], id(1), counts[1], id(2), counts[2], id(3), counts[3], id(4), counts[4], id(5), counts[5],
                  TypedCountOrZero(m_moneyBox->m_text), pet(0), pet(1), pet(2));
}

// Locks or unlocks the player's offer. Locking sends the offer line and closes the money box and
// the pet buttons, so that what was sent can't be edited; unlocking sends "exchange #" and opens
// them again. After a confirm the tick does nothing.
void CExchangeWnd::ToggleLock() {
    if (!m_locked) {
        // The offer goes with the counts its boxes show: a count still asked would change a
        // box after the offer was sent, and the confirm would trade another count than shown.
        CloseCountAskedFor(&CExchangeWnd::OnCountChosen);
        m_countSlot = -1;
        m_locked = 1;
        m_boxActive[0] = 0;
        char line[256];
        BuildOfferLine(line, sizeof line);
        SendTradeLine("%s", line);
        SetPetButtonsEnabled(false);
        // Confirming needs both offers. Either may come last, so the same test stands here for the
        // partner's offer and in ReadPartnerItems for the lock.
        if (m_partnerOffered) SetConfirmEnabled(true);
        ClearInputFocus();
        DropBoxFocus();
    } else if (!m_confirmed) {
        m_locked = 0;
        m_boxActive[0] = 1;
        SendTradeLine("exchange # %d\r\n", m_partnerId);
        SetPetButtonsEnabled(true);
        SetConfirmEnabled(false);
    }
    m_dirty = 1;
}

// Checks no state itself: it relies on the button being enabled just when both offers are in.
// m_confirmed then keeps ToggleLock from unlocking, and the disabled button keeps the line from
// being sent twice.
void CExchangeWnd::Confirm() {
    SendTradeLine("exchange = %d\r\n", m_partnerId);
    m_confirmed = 1;
    SetConfirmEnabled(false);
}

// Tells the server and closes at once, without waiting for a record, and takes the two pet windows
// along. The Escape handlers differ: they send the same line but leave this window open.
void CExchangeWnd::Cancel() {
    SendTradeLine("exchange - %d\r\n", m_partnerId);
    Show(false);
    if (g_winGame && g_winGame->m_petQualityWnd) g_winGame->m_petQualityWnd->Show(false);
    if (g_winGame && g_winGame->m_petExchangeWnd) g_winGame->m_petExchangeWnd->Show(false);
    m_confirmed = 0;
    SetConfirmEnabled(false);
}

// ---- the server's record ------------------------------------------------------------------------

void CExchangeWnd::ClearOffer() {
    // Item descriptions are not touched here. Sub-type 1 runs EmptySlot over all slots first,
    // which clears them.
    m_partnerMoney = 0;
    m_locked = m_partnerOffered = m_confirmed = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        m_itemIds[slot] = 0;
        m_itemKinds[slot] = 0;
        m_itemCounts[slot] = 0;
        m_templateIds[slot] = 0;
    }
    DropBoxFocus();
    for (int k = 0; k < kBoxes; ++k) Box(k)->ClearText();
    // Show(false) switches every box off, so the money box would take no clicks in the next trade
    // without this.
    m_boxActive[0] = 1;
    SetPetButtonsEnabled(true);
}

// Withdraws the partner's half and leaves the player's lock as it is. Clearing m_confirmed lets
// the player unlock again, and if the offer stays locked the partner's next one enables the
// confirm button.
void CExchangeWnd::EmptyPartnerOffer() {
    for (int slot = kOwnSlots; slot < kSlots; ++slot) EmptySlot(slot);
    m_partnerOffered = 0;
    m_partnerMoney = 0;
    m_partnerList->Clear();
    m_confirmed = 0;
    SetConfirmEnabled(false);
}

// Reads six item blocks of id (4 bytes), template (4), count (2) and kind (1), then the money. The
// third item starts at 3 + 11 * 2 = 25 and goes into slot 8. An id of 0 leaves its slot empty, as
// the rest of the window takes ids above 0 for items.
void CExchangeWnd::ReadPartnerItems(const CRecordReader& rec) {
    for (int k = 0; k < kOwnSlots; ++k) {
        const size_t at = 3 + size_t(kPartnerItemSize) * size_t(k);
        const int slot = kOwnSlots + k;
        const int32_t id = rec.I32(at);
        // A new item (or none) forgets the description of the one before.
        if (id != m_itemIds[slot]) m_itemDescs[slot][0] = 0;
        m_itemIds[slot] = id;
        m_templateIds[slot] = rec.I32(at + 4);
        m_itemCounts[slot] = rec.I16(at + 8);
        m_itemKinds[slot] = rec.U8(at + 10);
    }
    m_partnerMoney = rec.I32(kPartnerMoneyAt);
    m_partnerOffered = 1;
    if (m_locked) SetConfirmEnabled(true);
}

void CExchangeWnd::ReadPartnerPets(const CRecordReader& rec) {
    const std::string_view text = rec.Text(kPartnerPetsAt);
    // Without a leading '|' there is no pet list in the record, and the entries held so far stay.
    if (text.empty() || text[0] != '|') return;
    // The partner pet last shown names the pet by its place in the list, which the new list
    // gives to another: it is found again by its id (the answer to its question shows it).
    const int32_t shown = m_lastPartnerPet >= 0 && m_lastPartnerPet < kPets ? m_partnerPets[m_lastPartnerPet].id : 0;
    for (PartnerPet& p : m_partnerPets) p = PartnerPet{};
    int count = 0;
    size_t at = 1;
    while (count < kPets && at < text.size()) {
        // "id|name", the name ending at the next '|' or at the end of the text.
        const size_t bar = text.find('|', at);
        // An id without a name field after it ends the list. For "|12|Fox|15|Owl" the first round
        // reads 12 and Fox and goes on at position 8; the second reads 15 and Owl, finds no
        // further '|' and stops with two pets.
        if (bar == std::string_view::npos) break;
        const std::string digits(text.substr(at, bar - at));
        const size_t nameEnd = text.find('|', bar + 1);
        const size_t end = nameEnd == std::string_view::npos ? text.size() : nameEnd;
        PartnerPet& pet = m_partnerPets[count++];
        pet.id = static_cast<int32_t>(std::strtol(digits.c_str(), nullptr, 10));
        const size_t length = end - (bar + 1);
        const size_t kept = length > size_t(kPartnerNameMax) ? size_t(kPartnerNameMax) : length;
        // The copy brings no terminating zero; the entry was cleared above, and at most
        // kPartnerNameMax bytes are written into it.
        std::memcpy(pet.name, text.data() + bar + 1, kept);
        ConvertTextInPlace(pet.name);
        // A name longer than its field ends the list.
        if (length > size_t(kPartnerNameMax) || nameEnd == std::string_view::npos) break;
        at = nameEnd + 1;
    }
    m_partnerPetCount = count;
    // Row numbers refer to the old list, so scrolling and selection start again. With the
    // selection at -1, AskPartnerPet sends nothing if the menu is still open from before.
    m_partnerTop = 0;
    m_partnerSelection = -1;
    m_lastPartnerPet = shown != 0 ? FindPet(shown) : -1;
    FillPartnerRows();
}

// Byte 2 is the sub-type and the fields start at byte 3. Unknown sub-types change nothing but
// still cause a redraw.
void CExchangeWnd::OnMessage(const CRecordReader& rec) {
    switch (rec.U8(2)) {
        case 0:
            DialogPlaySound(kCloseSound);
            Show(false);
            break;
        case 1: {
            m_partnerId = rec.I32(3);
            std::memset(m_partnerName, 0, sizeof m_partnerName);
            rec.CopyText(7, m_partnerName, sizeof m_partnerName);
            ConvertTextInPlace(m_partnerName);
            // A count asked for an item of the trade before goes with it.
            CloseCountAskedFor(&CExchangeWnd::OnCountChosen);
            m_countSlot = -1;
            // The order counts: slots and offer are emptied before the window opens, because Show
            // resets the pets but not the items, and ClearOffer makes the money box usable again.
            for (int slot = 0; slot < kSlots; ++slot) EmptySlot(slot);
            ClearOffer();
            // A new trade while the window is open starts with fresh pet lists too.
            if (IsOpen()) ResetPets();
            // The bag first, so that the opening window moves it aside.
            if (CItemWnd* bag = item_links::ItemWindow(true)) bag->Show(true);
            Show(true);
            break;
        }
        case 2:
            ReadPartnerItems(rec);
            break;
        case 3:
            EmptyPartnerOffer();
            break;
        case 4:
            // The player's offer is unlocked, as the tick unlocks it: nothing can be confirmed
            // until it is locked again, and pets can be offered.
            m_locked = m_confirmed = 0;
            m_boxActive[0] = 1;
            SetPetButtonsEnabled(true);
            SetConfirmEnabled(false);
            break;
        case 5:
            // Only the button is switched off; the lock and m_confirmed keep their values.
            SetConfirmEnabled(false);
            break;
        case 6: {
            char text[kDescriptionSize];
            rec.CopyText(7, text, sizeof text);
            SetItemDescription(rec.I32(3), text);
            break;
        }
        case 7:
            m_partnerList->Clear();
            ReadPartnerItems(rec);
            ReadPartnerPets(rec);
            break;
        default: break;
    }
    m_dirty = 1;
}

void OnExchangeMessage(const CRecordReader& record) {
    if (!g_winGame) return;
    // A reference to the game's own pointer, so that the new window is stored there and found by
    // Self. Any sub-type can be the one that creates it.
    CExchangeWnd*& slot = g_winGame->m_exchangeWnd;
    if (!slot) slot = new CExchangeWnd(nullptr, 0, 0, 0, 0);
    slot->OnMessage(record);
}

void OnExchangeCancel() {
    if (CExchangeWnd* w = Self()) w->Cancel();
}

// ---- opening and closing -----------------------------------------------------------------------

void CExchangeWnd::Show(bool open) {
    // Worked out before the base class runs, since it depends on the window still being closed.
    const bool opening = open && !m_open;
    if (opening) {
        MoveBagAside();
        // Only an opening resets the pets: raising or dragging the open window keeps the offer.
        ResetPets();
        m_escCancelled = 0;
    }
    if (!open) {
        DropBoxFocus();
        // With every flag at 0 a click can't enter a box. Items and pets are left alone here; the
        // next sub-type 1 clears them.
        for (uint8_t& active : m_boxActive) active = 0;
        CloseBagAndCountWindows();
    }
    CGameWindow::Show(open);
}

// ---- pets --------------------------------------------------------------------------------------

bool CExchangeWnd::IsOffered(int32_t petId) const {
    // 0 marks a free place in m_offeredPets, so without this test "no pet" would count as offered
    // while a place is free.
    if (petId == 0) return false;
    for (int32_t id : m_offeredPets)
        if (id == petId) return true;
    return false;
}

int CExchangeWnd::FindPet(int32_t id) const {
    for (int k = 0; k < m_partnerPetCount && k < kPets; ++k)
        if (m_partnerPets[k].id == id) return k;
    return -1;
}

void CExchangeWnd::ResetPets() {
    // The lists start empty for every trade; the own pets come from the person window.
    m_partnerPetCount = 0;
    m_ownList->Clear();
    m_partnerList->Clear();
    for (OwnPet& p : m_ownPets) p = OwnPet{};
    for (PartnerPet& p : m_partnerPets) p = PartnerPet{};
    m_ownSelection = m_partnerSelection = -1;
    m_ownTop = m_partnerTop = 0;
    m_selectedOwnPetId = 0;
    std::memset(m_offeredPets, 0, sizeof m_offeredPets);
    if (CPersonWnd* person = g_winGame ? g_winGame->m_personWnd : nullptr) {
        // These places of the person window are the ones ShowPetQuality names for the partner's
        // pets. They are emptied so that a pet from the previous trade is not shown for one in
        // this trade.
        for (int k = CPersonWnd::kExchangeBank; k < CPersonWnd::kExchangeBank + kPets; ++k) person->m_pets[k].Clear();
        const int count = person->m_petCount < kPets ? person->m_petCount : kPets;
        for (int k = 0; k < count; ++k) {
            const CPetRecord& pet = person->m_pets[k];
            m_ownPets[k].id = pet.id;
            m_ownPets[k].highlight = pet.special == 1 ? 1 : 0;
            std::snprintf(m_ownPets[k].name, sizeof m_ownPets[k].name, "%s", pet.name);
        }
        FillOwnRows();
    }
    SetPetButtonsEnabled(true);
    SetConfirmEnabled(false);
    m_confirmed = 0;
    // Comes after the selection and the offered pets are cleared, so the add button is the one
    // that shows.
    LayOutButtons();
}

// The person window's pet count (the own entries are its copy).
static int OwnPetCount() {
    const CPersonWnd* person = g_winGame ? g_winGame->m_personWnd : nullptr;
    if (!person) return 0;
    // Cut at kPets, the size of the own list here, so callers can use the result as a bound for
    // m_ownPets.
    return person->m_petCount < CExchangeWnd::kPets ? person->m_petCount : CExchangeWnd::kPets;
}

// Rebuilds the visible part of the list, at most kShownRows entries starting at m_ownTop. The rows
// are new, so their colours have to be set again afterwards.
void CExchangeWnd::FillOwnRows() {
    m_ownList->Clear();
    const int count = OwnPetCount();
    for (int r = 0; r < kShownRows && m_ownTop + r < count; ++r) m_ownList->AddRow(m_ownPets[m_ownTop + r].name);
    ColourOwnRows();
}

void CExchangeWnd::ColourOwnRows() {
    for (int r = 0; r < m_ownList->GetRowCount(); ++r) {
        const OwnPet& pet = m_ownPets[m_ownTop + r];
        // The first match wins: an offered pet shows the offered colour even if it is also
        // highlighted.
        const int colour = IsOffered(pet.id) ? kOfferedColour : pet.highlight == 1 ? kHighlightColour : kWhite;
        m_ownList->SetRowColor(r, colour);
    }
    m_dirty = 1;
}

void CExchangeWnd::FillPartnerRows() {
    m_partnerList->Clear();
    for (int r = 0; r < kShownRows && m_partnerTop + r < m_partnerPetCount; ++r)
        m_partnerList->AddRow(m_partnerPets[m_partnerTop + r].name);
    m_dirty = 1;
}

// Only the sign of step matters, and one call moves one row. Scrolling down stops when the last
// pet is in the last shown row, and a list that fits entirely does not move.
void CExchangeWnd::ScrollOwn(int step) {
    if (step < 0 && m_ownTop > 0)
        --m_ownTop;
    else if (step > 0 && m_ownTop + kShownRows < OwnPetCount())
        ++m_ownTop;
    FillOwnRows();
}

void CExchangeWnd::ScrollPartner(int step) {
    if (step < 0 && m_partnerTop > 0)
        --m_partnerTop;
    else if (step > 0 && m_partnerTop + kShownRows < m_partnerPetCount)
        ++m_partnerTop;
    FillPartnerRows();
}

void CExchangeWnd::AddPet() {
    if (m_selectedOwnPetId == 0 || IsOffered(m_selectedOwnPetId)) return;
    // The selected pet takes the first free place; when all places are taken nothing happens.
    // RemovePet can leave a gap in the middle, which is filled again here.
    for (int32_t& place : m_offeredPets) {
        if (place != 0) continue;
        place = m_selectedOwnPetId;
        ColourOwnRows();
        LayOutButtons();
        return;
    }
}

void CExchangeWnd::RemovePet() {
    for (int32_t& place : m_offeredPets)
        if (place == m_selectedOwnPetId) place = 0;
    ColourOwnRows();
    LayOutButtons();
}

int CExchangeWnd::OnOwnListRow(int code, int row) {
    if (code != kListClick && code != kListRightClick) return 1;
    if (row < 0) return 1;
    // The list reports the visible row, so the scroll position is added to get the pet's index.
    // Both buttons move m_ownSelection, but a left click alone changes the pet that the add and
    // remove buttons act on.
    m_ownSelection = row + m_ownTop;
    if (code == kListClick && m_ownSelection < OwnPetCount()) m_selectedOwnPetId = m_ownPets[m_ownSelection].id;
    LayOutButtons();
    return 1;
}

int CExchangeWnd::OnPartnerListRow(int code, int row) {
    if (code != kListClick && code != kListRightClick) return 1;
    if (row < 0) return 1;
    m_partnerSelection = row + m_partnerTop;
    const bool person = g_winGame && g_winGame->m_personWnd;
    // A left click shows the pet only if the person window exists and the row holds a pet. A right
    // click goes on regardless and also opens the menu, whose entry asks the server about the pet
    // selected here.
    if (code == kListRightClick || (person && m_partnerSelection < m_partnerPetCount)) {
        m_lastPartnerPet = m_partnerSelection;
        ShowPetQuality(m_partnerSelection);
    }
    if (code == kListRightClick) {
        const int rowY = m_partnerList->GetRowY(row);
        m_petMenu->OpenAt(m_x + kListX + kPetMenuX, m_y + kPartnerListY + (rowY > 0 ? rowY : 0));
    }
    m_dirty = 1;
    return 1;
}

void CExchangeWnd::AskPartnerPet(int) {
    // The selection may have been dropped while the menu was open, by a new partner list or by
    // UpdatePetEntry; it is -1 then and nothing is sent.
    if (m_partnerSelection < 0 || m_partnerSelection >= kPets) return;
    SendTradeLine("exchange ?? %x#\r\n", static_cast<unsigned>(m_partnerPets[m_partnerSelection].id));
}

void CExchangeWnd::ShowPetQuality(int index) {
    ShowKeptPetQuality(CPersonWnd::kExchangeBank, index, m_partnerPetCount);
}

// Follows a change to one pet. For operations 1, 9 and 10 the index counts in the own list, for 23
// in the partner's. The selections are dropped even when the index is out of range.
void CExchangeWnd::UpdatePetEntry(int operation, int index) {
    m_ownSelection = m_partnerSelection = -1;
    if (index < 0 || index >= kPets) return;
    const CPersonWnd* person = g_winGame ? g_winGame->m_personWnd : nullptr;
    const int row = index - m_ownTop;
    const bool shown = row >= 0 && row < kShownRows;
    switch (operation) {
        case 1:
        case 9:
            if (person) {
                const CPetRecord& pet = person->m_pets[index];
                // Operation 1 takes over the whole entry, 9 the name alone. Rows are rebuilt just
                // when the changed pet is in view.
                if (operation == 1) {
                    m_ownPets[index].id = pet.id;
                    m_ownPets[index].highlight = pet.special == 1 ? 1 : 0;
                }
                std::snprintf(m_ownPets[index].name, sizeof m_ownPets[index].name, "%s", pet.name);
            }
            if (shown) FillOwnRows();
            break;
        case 10:
            // Closes the gap left by a removed pet: with index 1, entry 2 moves to 1, entry 3 to 2
            // and so on, and the last entry is blanked.
            for (int k = index; k + 1 < kPets; ++k) m_ownPets[k] = m_ownPets[k + 1];
            m_ownPets[kPets - 1] = OwnPet{};
            FillOwnRows();
            break;
        case 23: {
            const int partnerRow = index - m_partnerTop;
            if (partnerRow >= 0 && partnerRow < m_partnerList->GetRowCount())
                m_partnerList->SetRowColor(partnerRow, kHighlightColour);
            break;
        }
        default: break;
    }
    m_dirty = 1;
}

// ---- input ---------------------------------------------------------------------------------------

int CExchangeWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (Inside(x, y, kTickLeft, kTickTop, kTickRight, kTickBottom)) {
        ToggleLock();
        return 1;
    }
    // The count boxes lie wholly inside this area, the last one ending at x 131 and y 140, so a
    // click on one is taken as a click on its slot. The point (100, 110) gives column 82 / 38 = 2
    // and row 45 / 38 = 1, slot 2 + 3 = 5. While locked, the slots take nothing.
    if (Inside(x, y, kSlotLeft, kOwnTop, kSlotRight, kOwnBottom)) {
        if (m_locked) return 0;
        return PutItem((x - kSlotLeft) / kCell + 3 * ((y - kOwnTop) / kCell));
    }
    const int k = BoxAt(x, y);
    // A locked offer has its money box inactive; the click then passes on to the lists and the
    // drag.
    if (k >= 0 && m_boxActive[k]) {
        Box(k)->OnLButtonDown(wParam, MAKELPARAM(x, y));
        FocusEditBox(Box(k));
        return 1;
    }
    for (CListBox* list : {m_ownList, m_partnerList}) {
        list->m_selected = -1;
        if (list->ClickRow(wParam, lParam)) return 1;
    }
    BeginDrag();
    return 0;
}

int CExchangeWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) {
        b->OnRelease(wParam, lParam);
        return 1;
    }
    return 0;
}

int CExchangeWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (Inside(x, y, kSlotLeft, kOwnTop, kSlotRight, kOwnBottom)) {
        if (m_locked) return 0;
        return TakeItem((x - kSlotLeft) / kCell + 3 * ((y - kOwnTop) / kCell));
    }
    // Swallows right clicks between the own slots and the end of the partner's, because a right
    // click that hits nothing below cancels the whole trade.
    if (Inside(x, y, kSlotLeft, kOwnTop, kSlotRight, kAreaBottom)) return 1;
    for (CListBox* list : {m_ownList, m_partnerList}) {
        list->m_selected = -1;
        if (list->RightClickRow(0, lParam)) return 1;
    }
    if (ButtonAt(x, y) || BoxAt(x, y) >= 0) return 1;
    Cancel();
    return 1;
}

// Escape sends the cancel line but does not hide the window; sub-type 0 from the server does that.
// The flag tells OnChar that this key press has already been reported.
int CExchangeWnd::OnKeyDown(int key, LPARAM) {
    if (key != kEscape) return 1;
    SendTradeLine("exchange - %d\r\n", m_partnerId);
    m_escCancelled = 1;
    return 0;
}

int CExchangeWnd::OnChar(int character) {
    if (character != kEscape) return 0;
    // Esc arrives as a key press and then as its character: the press has spoken already.
    if (m_escCancelled) {
        m_escCancelled = 0;
        return 0;
    }
    SendTradeLine("exchange - %d\r\n", m_partnerId);
    return 0;
}

void CExchangeWnd::HoverSlot(int hoverIndex, int yBelow, int yAbove, int x) {
    if (CHoverBox* box = item_links::HoverBox()) {
        box->m_owner = this;
        box->m_index = hoverIndex;
        box->SetAnchor(yBelow, yAbove, x, 1);
    }
    EnterItemCursor();
}

int CExchangeWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        HoverButton(b, m_x, m_y, wParam, lParam);
        return 1;
    }
    TakeHoverBox(this, lParam);
    if (x < kSlotLeft || x > kSlotRight) {
        CancelCursorModeUnlessKept();
        return 0;
    }
    const int slot = HoverSlotAt(x, y);
    if (slot < 0) {
        LeaveItemCursor();
        return 1;
    }
    if (m_itemIds[slot] <= 0) {
        CancelCursorModeUnlessKept();
        return 0;
    }
    const bool own = slot < kOwnSlots;
    const int within = own ? slot : slot - kOwnSlots;
    // The hover index is the slot plus one; DrawHoverRow takes anything below 1 as no slot and
    // subtracts the one again.
    HoverSlot(slot + 1, m_y + (own ? 105 : 260), m_y + (own ? 65 : 220), m_x + kCell * within + 47);
    return 1;
}

int CExchangeWnd::OnHover(int x, int y) {
    // The point comes in screen coordinates, while HoverSlotAt wants them relative to the window.
    const int slot = HoverSlotAt(x - m_x, y - m_y);
    if (slot < 0 || m_itemIds[slot] <= 0) return 0;
    char command[64];
    if (slot < kOwnSlots)
        std::snprintf(command, sizeof command, "desc %x#\r\n", static_cast<unsigned>(m_itemIds[slot]));
    else
        std::snprintf(command, sizeof command, "exchange ? %d %x\r\n", m_partnerId, static_cast<unsigned>(m_itemIds[slot]));
    // The two halves ask with different commands, since a partner's item has to be named together
    // with its owner. Sub-type 6 brings a text with an item id, and SetItemDescription stores it
    // by that id.
    RequestDescription(m_itemDescs[slot], sizeof m_itemDescs[slot], command);
    return 1;
}

bool CExchangeWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    CExchangeWnd* w = Self();
    if (!w || box.m_owner != w) return false;
    if (box.m_index < 1 || box.m_index > kSlots) return false;
    const int slot = box.m_index - 1;
    if (w->m_itemIds[slot] <= 0) return false;
    const char* desc = w->m_itemDescs[slot];
    // While the text is not yet known nothing is drawn, but the result is still true, because the
    // hovered slot does belong to this window.
    if (DescriptionStateOf(desc) == DescriptionState::Known)
        box.DrawItemBox(target, GetItemBigImage(w->m_templateIds[slot]), desc, 2);
    return true;
}

// ---- drawing -------------------------------------------------------------------------------------

namespace {

void DrawNumber(CMainWindowText* text, int x, int y, int32_t value, int colour) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    text->DrawText(x, y, digits, colour, 0, false);
}

}  // namespace

// The calls run from front to back, the open menu first and the background last, so a new element
// has to be placed in that order.
void CExchangeWnd::Draw(WCanvas& canvas) {
    CMainWindowText* text = MainWindowText();
    if (text) {
        const char* title = LanguageLine(kTitleLine);
        // Centres the title in a field 109 wide starting at 71, counting 7 pixels per byte: 8
        // bytes give 71 + (109 - 56) / 2 = 97.
        text->DrawPlainText(m_x + 71 + (109 - 7 * int(std::strlen(title))) / 2, m_y + 17, title, kWhite);
    }
    if (m_petMenu->IsOpen()) m_petMenu->Draw(canvas);
    const int32_t money = item_links::HeroMoney();
    // Set at every draw, so the limit of the money box follows the hero's money while the window
    // is open.
    m_moneyBox->SetNumericMax(money > 0 ? money : 1);
    if (text) {
        char label[64];
        std::snprintf(label, sizeof label, "%s(%d)", m_partnerName, m_partnerId);
        text->DrawTextWrapped(m_x + 22, m_y + 205, label, kWhite, 0, false, false, false, nullptr);
    }
    for (int k = 0; k < kBoxes; ++k) Box(k)->DrawAt(canvas, m_x, m_y, 0);
    if (m_partnerOffered) {
        if (text) text->DrawText(m_x + 151, m_y + 315, LanguageLine(kTickLine), kWhite, 0, false);
        DrawTradePicture(canvas, m_tickOn, m_x + 143, m_y + 311);
        if (text) {
            DrawNumber(text, m_x + 22, m_y + 304, m_partnerMoney, kWhite);
            for (int k = 0; k < kOwnSlots; ++k)
                if (m_itemIds[kOwnSlots + k] > 0)
                    DrawNumber(text, m_x + 21 + kCell * (k % 3), m_y + 242 + kCell * (k / 3), m_itemCounts[kOwnSlots + k], kRed);
        }
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        if (m_itemIds[slot] <= 0) continue;
        // Maps both halves onto the same grid of three columns. Slot 10 gives within = 4, so
        // column 1 and row 1, and lands at x 18 + 38 = 56 and y 220 + 38 = 258, the top of the
        // last band in HoverSlotAt.
        const int within = slot % kOwnSlots;
        const int sx = m_x + kSlotLeft + kCell * (within % 3);
        const int sy = m_y + (slot < kOwnSlots ? kOwnTop : kPartnerTop) + kCell * (within / 3);
        if (slot < kOwnSlots && m_itemCounts[slot] > 1 && text) DrawNumber(text, sx, sy + 26, m_itemCounts[slot], kRed);
        CPicture* icon = GetItemBagImage(m_templateIds[slot]);
        // An item whose picture can't be had is left out of the drawing but stays in its slot and
        // in the offer.
        if (IsPictureValid(icon)) DrawTradePicture(canvas, *icon, sx + 16, sy + 16);
    }
    if (text) {
        if (m_locked)
            text->DrawText(m_x + 151, m_y + 185, LanguageLine(kTickLine), kWhite, 0, false);
        else
            text->DrawText(m_x + 151, m_y + 183, LanguageLine(kTickLine), kTickColour, 0, false);
    }
    DrawTradePicture(canvas, m_locked ? m_tickOn : m_tickOff, m_x + 143, m_y + 179);
    m_ownList->Draw(canvas, 0, 255);
    m_partnerList->Draw(canvas, 0, 255);
    DrawButtons(canvas);
    DrawBackground(canvas);
}
