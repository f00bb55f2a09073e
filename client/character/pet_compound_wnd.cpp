/*
 * Lets the player pick one of their pets and either a fusion item or a second pet, then sends the
 * pair as a text command. The lists copy the person window's pet records, and Refill rebuilds them
 * when those records change. A row click runs from OnLButtonDown through the list to a row event
 * and Choose, which stores the pet's id, greys that pet in the other list and updates the fuse
 * button. Choices are kept by id, with 0 for none, because row numbers shift as pets come and go.
 */
#include "client/character/pet_compound_wnd.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "client/actor/item_bag.h"
#include "client/character/person_wnd.h"
#include "client/game/win_game.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/shell/language_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/list_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

constexpr int kFirstListX = 22, kSecondListX = 105, kListY = 66, kListW = 60, kListH = 45, kRowHeight = 15;
constexpr int kIconX = 145, kIconY = 87;
constexpr int kEquipmentSlots = 96;  // bag slots from here on are the equipment rows
constexpr int kRefusedLine = 650, kFirstItemLine = 651;
constexpr int kTabHintLine[2] = {645, 646};
constexpr int kItemTextLine = 647;
constexpr int kTextColour = 0xFFFFFF;

CPetCompoundWnd* Window() { return g_winGame ? g_winGame->m_petCompoundWnd : nullptr; }
CPersonWnd* Person() { return g_winGame ? g_winGame->m_personWnd : nullptr; }

void Notice(int line) {
    if (g_dialogServices.showNotice) g_dialogServices.showNotice(LanguageLine(line));
}

void DrawWrapped(int x, int y, const char* text) {
    if (CMainWindowText* t = MainWindowText()) t->DrawTextWrapped(x, y, text, kTextColour, 150, false, true, false, nullptr);
}

// The list row under a point, or -1.
int RowAt(const CListBox* list, LPARAM lParam) {
    auto* l = const_cast<CListBox*>(list);
    const int x = CWidget::MouseX(lParam) - l->GetScreenX(), y = CWidget::MouseY(lParam) - l->GetScreenY();
    if (x < 0 || x > l->m_rect.m_width || y < 0 || y > l->m_rect.m_height) return -1;
    // The scrolled-off rows are added back: 20 pixels down with top row 2 gives 20 / 15 + 2 = row
    // 3. Negative offsets have to be gone by now, since -5 / 15 would truncate to 0 and count as a
    // row.
    const int row = y / l->GetRowHeight() + l->GetTopRow();
    return row < l->GetRowCount() ? row : -1;
}

}  // namespace

CPetCompoundWnd::CPetCompoundWnd(int, int, int, int) {
    {
        CWindowPacks packs("menu/petcompound.dat");
        LoadBackground("menu/petcompound/proficiencyback.tcb");
        m_pairBackground.LoadTcb("menu/petcompound/compoundback.tcb");
        CentreInGameArea();
        m_fuseButton = AddButton(31, 115, "menu/petcompound/compound.tca", nullptr, OnFuseClick);
        // The cancel button's place depends on the fuse button's width, so fuse is created first
        // and the two are swapped afterwards.
        m_cancelButton = AddButton(m_fuseButton->m_width + 78, 115, "menu/petcompound/cancel.tca", nullptr, OnCancelClick);
        // The button list's order: cancel, fuse, then the lists' arrows.
        std::swap(m_buttons[0], m_buttons[1]);
        static const ButtonCallback kScroll[4] = {OnFirstUp, OnFirstDown, OnSecondUp, OnSecondDown};
        const int arrowX[4] = {84, 84, 167, 167}, arrowY[4] = {65, 89, 65, 89};
        // Odd k is a down arrow. The arrows follow cancel and fuse in m_buttons, so they take
        // places 2 to 5, which Draw relies on to leave out the second list's pair.
        for (int k = 0; k < 4; ++k)
            m_scrollButtons[k] = AddButton(arrowX[k], arrowY[k],
                                           k % 2 ? "menu/petcompound/downbutton.tca" : "menu/petcompound/upbutton.tca",
                                           nullptr, kScroll[k]);
    }
    for (CListBox** list : {&m_firstList, &m_secondList}) {
        *list = new CListBox(this, list == &m_firstList ? kFirstListX : kSecondListX, kListY, kListW, kListH, nullptr, 0);
        (*list)->SetRowHeight(kRowHeight);
        (*list)->m_visibleRows = kVisibleRows;
    }
    m_firstList->CMemberCallback::Set(HostMethod<CPetCompoundWnd, &CPetCompoundWnd::FirstRowEvent>, 0);
    m_secondList->CMemberCallback::Set(HostMethod<CPetCompoundWnd, &CPetCompoundWnd::SecondRowEvent>, 0);
    Reset(0);
}

CPetCompoundWnd::~CPetCompoundWnd() {
    delete m_firstList;
    delete m_secondList;
}

int CPetCompoundWnd::Reset(int) {
    m_open = 0;
    m_tab = 0;
    m_redraw = 0;
    m_firstPetId = m_secondPetId = 0;
    m_firstSelected = m_secondSelected = -1;
    m_itemId = 0;
    m_itemChosen = 0;
    m_firstTop = m_secondTop = 0;
    m_fuseButton->SetEnabled(false);
    return 1;
}

// The old choice is wiped before Refill, which would otherwise look up the old ids and select
// those pets again.
void CPetCompoundWnd::OnShow(bool open) {
    m_firstList->Clear();
    m_secondList->Clear();
    if (open) {
        m_tab = 0;
        m_itemId = 0;
        m_itemChosen = 0;
        m_itemKind = -1;
        m_firstPetId = m_secondPetId = 0;
        m_firstSelected = m_secondSelected = -1;
        m_firstTop = m_secondTop = 0;
        UpdateFuseButton();
        Refill();
    }
    m_redraw = 1;
}

// Clamps the count to 0..kNameRecords, so 12 gives 10 and -1 gives 0. A missing person window also
// gives 0, so Refill and Choose need no null check of their own.
int CPetCompoundWnd::PetCount() const {
    const CPersonWnd* person = Person();
    if (!person) return 0;
    const int n = person->m_petCount;
    return n < 0 ? 0 : n > kNameRecords ? kNameRecords : n;
}

// Both lists and the name records from the person window's own pets; chosen pets stay chosen
// while they are there.
void CPetCompoundWnd::Refill() {
    for (NameRecord& r : m_names) r = NameRecord{};
    m_firstList->Clear();
    m_secondList->Clear();
    const CPersonWnd* person = Person();
    const int count = PetCount();
    int32_t first = -1, second = -1;
    for (int i = 0; i < count; ++i) {
        const CPetRecord& pet = person->m_pets[i];
        m_names[i].petId = pet.id;
        std::snprintf(m_names[i].name, sizeof m_names[i].name, "%.*s", int(sizeof pet.name), pet.name);
        m_firstList->AddRow(m_names[i].name);
        m_secondList->AddRow(m_names[i].name);
        // A choice is found again by id: if a pet is inserted above row 1, the chosen pet there is
        // selected at row 2. Records with id 0 are passed over since 0 stands for no choice.
        if (pet.id != 0 && pet.id == m_firstPetId) first = i;
        if (pet.id != 0 && pet.id == m_secondPetId) second = i;
    }
    // A chosen pet that was not found is forgotten here, before Recolour and UpdateFuseButton read
    // the ids.
    if (first < 0) m_firstPetId = 0;
    if (second < 0) m_secondPetId = 0;
    m_firstSelected = first;
    m_secondSelected = second;
    m_firstList->m_selected = first;
    m_secondList->m_selected = second;
    auto clampTop = [&](int32_t* top, CListBox* list) {
        // With 5 pets the highest top row is 2, so a top of 4 left from a longer list comes back
        // to 2; with 3 or fewer it is 0.
        const int most = count > kVisibleRows ? count - kVisibleRows : 0;
        if (*top > most) *top = most;
        if (*top < 0) *top = 0;
        list->SetTopRow(*top);
    };
    clampTop(&m_firstTop, m_firstList);
    clampTop(&m_secondTop, m_secondList);
    Recolour(m_firstList, m_secondPetId);
    Recolour(m_secondList, m_firstPetId);
    UpdateFuseButton();
    m_redraw = 1;
}

// The three kinds lead to the same full rebuild, so the index is not needed. The caller has to
// change the person window's records and count first, because Refill reads them again.
void CPetCompoundWnd::OnPetListChanged(int kind, int) {
    if (kind == 1 || kind == 9 || kind == 10) Refill();
}

// Row i is taken to be record i, so the list must have been filled from the current records. Grey
// overrides yellow, and OnLButtonDown tests for that grey to refuse a click.
void CPetCompoundWnd::Recolour(CListBox* list, int32_t greyPetId) {
    const CPersonWnd* person = Person();
    for (int i = 0; i < list->GetRowCount() && i < kNameRecords; ++i) {
        int colour = person && person->m_pets[i].special == 1 ? kYellow : kBlack;
        if (greyPetId != 0 && m_names[i].petId == greyPetId) colour = kGrey;
        list->SetRowColor(i, colour);
    }
}

// Tab 0 needs a pet and an item, tab 1 two pets. OnFuseClick does not test the ids itself and
// leaves that to this state.
void CPetCompoundWnd::UpdateFuseButton() {
    const bool ready = m_firstPetId != 0 && (m_tab == 0 ? m_itemChosen != 0 : m_secondPetId != 0);
    m_fuseButton->SetEnabled(ready);
}

// petId and selected must be the members that belong to list. A row outside the current pets
// changes nothing.
int CPetCompoundWnd::Choose(CListBox* list, int row, int32_t* petId, int32_t* selected) {
    if (row < 0 || row >= PetCount()) return 1;
    *petId = Person()->m_pets[row].id;
    *selected = row;
    list->m_selected = row;
    Recolour(list == m_firstList ? m_secondList : m_firstList, *petId);
    UpdateFuseButton();
    m_redraw = 1;
    return 1;
}

void CPetCompoundWnd::ChooseFirst(int row) { Choose(m_firstList, row, &m_firstPetId, &m_firstSelected); }
void CPetCompoundWnd::ChooseSecond(int row) { Choose(m_secondList, row, &m_secondPetId, &m_secondSelected); }
int CPetCompoundWnd::FirstRowEvent(int code, int row) {
    if (code == kListClick) ChooseFirst(row);
    return 1;
}
int CPetCompoundWnd::SecondRowEvent(int code, int row) {
    if (code == kListClick) ChooseSecond(row);
    return 1;
}

void CPetCompoundWnd::SelectTab(int tab) {
    m_tab = tab;
    m_firstSelected = m_secondSelected = -1;
    m_firstList->m_selected = m_secondList->m_selected = -1;
    m_firstPetId = m_secondPetId = 0;
    m_itemId = 0;
    m_itemChosen = 0;
    m_itemKind = -1;
    m_itemIcon = nullptr;
    Recolour(m_firstList, 0);
    Recolour(m_secondList, 0);
    m_fuseButton->SetEnabled(false);
    m_redraw = 1;
}

// ---- input ----------------------------------------------------------------------------------

int CPetCompoundWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int dx = LocalX(lParam), dy = LocalY(lParam);
    if (CImageButton* b = ButtonAt(dx, dy)) {
        // The second list's arrows exist on tab 0 too but are not drawn there, so a click on their
        // place goes on to the later tests.
        if (m_tab == 1 || (b != m_scrollButtons[2] && b != m_scrollButtons[3])) {
            PressButton(b, wParam, lParam);
            return 1;
        }
    }
    // Swallows a click on a grey row before ClickRow can choose it, which keeps the same pet out
    // of both choices.
    if (m_tab == 1) {
        for (CListBox* list : {m_firstList, m_secondList}) {
            const int row = RowAt(list, lParam);
            if (row >= 0 && list->GetRowColor(row) == kGrey) return 1;
        }
    }
    if (m_firstList->ClickRow(wParam, lParam)) return 1;
    // The tab captions: x 51 to 101 selects tab 0, 105 to 149 tab 1, and 102 to 104 between them
    // is taken without effect.
    if (dx > 50 && dx < 150 && dy > 10 && dy <= 21) {
        if (dx < 102)
            SelectTab(0);
        else if (dx > 104)
            SelectTab(1);
        return 1;
    }
    CMouseCursor* cursor = g_winGame ? g_winGame->m_cursor : nullptr;
    // An item can be dropped anywhere the tests above did not take. TryItem reads the carried item
    // before CancelMode ends the carrying, accepted or not.
    if (m_tab == 0 && cursor && cursor->m_mode == kCarryItemMode) {
        TryItem();
        cursor->CancelMode();
        return 1;
    }
    if (m_tab == 1 && m_secondList->ClickRow(wParam, lParam)) return 1;
    BeginDrag();
    return 1;
}

// The carried bag item as the fusion item: only the three fusion items, never equipment.
bool CPetCompoundWnd::TryItem() {
    CarriedItem carried;
    CItemBag* bag = g_winGame ? g_winGame->m_itemBag : nullptr;
    if (!PeekCarriedItem(&carried) || !bag || carried.sourceSlot < 0) return false;
    if (carried.sourceSlot >= kEquipmentSlots) {
        Notice(kRefusedLine);
        return false;
    }
    const char* name = bag->GetName(carried.sourceSlot);
    for (int kind = 0; kind < 3 && name; ++kind) {
        if (std::strcmp(name, LanguageLine(kFirstItemLine + kind)) != 0) continue;
        m_itemKind = kind;
        m_itemId = carried.itemId;
        m_itemIcon = GetItemBagImage(carried.templateId);
        std::snprintf(m_itemText, sizeof m_itemText, "%s\n", LanguageLine(kItemTextLine + kind));
        m_itemChosen = 1;
        UpdateFuseButton();
        m_redraw = 1;
        return true;
    }
    Notice(kRefusedLine);
    return false;
}

int CPetCompoundWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (!ButtonAt(LocalX(lParam), LocalY(lParam))) {
        m_itemChosen = 0;
        Show(false);
    }
    return 1;
}

void CPetCompoundWnd::OnFuseClick() {
    CPetCompoundWnd* w = Window();
    if (!w) return;
    const int32_t other = w->m_tab == 0 ? w->m_itemId : w->m_secondPetId;
    char line[64];
    // The ids go out in hexadecimal: pet 255 and item 4096 give "pet ff# fuse 1000#". Two ids of 8
    // digits make 30 characters, which the buffer holds.
    std::snprintf(line, sizeof line, "pet %x# fuse %x#\r\n", unsigned(w->m_firstPetId), unsigned(other));
    DialogSendCommand(line);
    if (w->m_tab == 0) w->m_itemChosen = 0;
    w->Show(false);
}

void CPetCompoundWnd::OnCancelClick() {
    if (CPetCompoundWnd* w = Window()) {
        w->m_itemChosen = 0;
        w->Show(false);
    }
}

// top must be the stored top row of the same list, since Refill restores the list from it. With 5
// rows scrolling down stops at top row 2.
void CPetCompoundWnd::Scroll(CListBox* list, int32_t* top, int delta) {
    const int count = list->GetRowCount();
    if (delta > 0 && *top + kVisibleRows >= count) return;  // three rows below the top must remain
    if (delta < 0 && *top <= 0) return;
    *top += delta;
    list->SetTopRow(*top);
    m_redraw = 1;
}

void CPetCompoundWnd::OnFirstUp() {
    if (CPetCompoundWnd* w = Window()) w->Scroll(w->m_firstList, &w->m_firstTop, -1);
}
void CPetCompoundWnd::OnFirstDown() {
    if (CPetCompoundWnd* w = Window()) w->Scroll(w->m_firstList, &w->m_firstTop, 1);
}
void CPetCompoundWnd::OnSecondUp() {
    if (CPetCompoundWnd* w = Window()) w->Scroll(w->m_secondList, &w->m_secondTop, -1);
}
void CPetCompoundWnd::OnSecondDown() {
    if (CPetCompoundWnd* w = Window()) w->Scroll(w->m_secondList, &w->m_secondTop, 1);
}

// ---- drawing --------------------------------------------------------------------------------

void CPetCompoundWnd::Draw(WCanvas& canvas) {
    if (!m_open) return;
    // Depends on the button order set in the constructor; the second list's arrows at 4 and 5 are
    // drawn on tab 1 only.
    for (int k = 0; k < 4; ++k) {
        CImageButton* b = m_buttons[k];  // cancel, fuse and the first list's arrows
        b->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
    }
    m_firstList->Draw(canvas, 0, 255);
    if (m_tab == 1) {
        for (int k = 4; k < 6; ++k) m_buttons[k]->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
        m_secondList->Draw(canvas, 0, 255);
        DrawWrapped(m_x + 20, m_y + 30, LanguageLine(kTabHintLine[1]));
        DrawBackground(canvas, m_pairBackground);
        return;
    }
    if (m_itemChosen) {
        DrawWrapped(m_x + 20, m_y + 30, m_itemText);
        if (m_itemIcon && IsPictureValid(m_itemIcon)) {
            m_itemIcon->m_sprite.SetUserData(255);
            canvas.SetPos(m_x + kIconX, m_y + kIconY).Draw(m_itemIcon->m_sprite, kDrawOpaque);
        }
    } else {
        DrawWrapped(m_x + 20, m_y + 30, LanguageLine(kTabHintLine[0]));
    }
    DrawBackground(canvas);
}
