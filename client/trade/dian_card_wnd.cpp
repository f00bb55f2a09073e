/*
 * Runs a consignment window with three pages: a form that puts up an amount at a price for 8, 12
 * or 24 hours, a market list to buy from, and an own list to cancel or take out from. Records
 * arrive in OnData, which picks the page and fills the two lists. Clicks arrive in OnLButtonDown,
 * which notes the row and runs a button callback that may send a text command. Sending changes
 * neither list; they wait for later records. Layout, drawing and row lookup share m_page and
 * m_listPage and must agree that row r shows entry r + kRows * m_listPage.
 */
#include "client/trade/dian_card_wnd.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/trade/trade_lines.h"
#include "client/ui/coloured_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/text_helpers.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/messages.h"

namespace {

constexpr int kBlack = 0x000000;
constexpr int kPriceX = 157, kPriceY = 310, kPriceW = 226, kPriceH = 18;

// Button callbacks take no arguments, so they find the window through the game object when
// clicked. A null result makes the click do nothing.
CDianCardWnd* Self() { return g_winGame ? g_winGame->m_dianCardWnd : nullptr; }

// The method is a template argument, so each instantiation is a plain function that fits a
// ButtonCallback without any captured state.
template <void (CDianCardWnd::*Action)()>
void Run() {
    if (CDianCardWnd* w = Self()) (w->*Action)();
}
// Only stores the choice. Draw marks the chosen button from it, and PutUp refuses to send while it
// is still 0.
template <int Amount>
void ChooseAmount() {
    if (CDianCardWnd* w = Self()) w->m_amount = Amount;
}
template <int Seconds>
void ChooseDuration() {
    if (CDianCardWnd* w = Self()) w->m_duration = Seconds;
}

void Notice(int line) {
    if (g_dialogServices.showNotice) g_dialogServices.showNotice(LanguageLine(line));
}

void PlainText(int x, int y, const char* text) {
    if (CMainWindowText* t = MainWindowText()) t->DrawPlainText(x, y, text, kBlack);
}
void WrappedText(int x, int y, const char* text) {
    if (CMainWindowText* t = MainWindowText()) t->DrawTextWrapped(x, y, text, kBlack, 0, false, false, false, nullptr);
}

// The longest int, -2,147,483,648, takes 14 characters with its separators, so 32 bytes are
// enough.
void DrawAmount(int x, int y, int value) {
    char text[32];
    FormatThousands(value, text, sizeof text, 3, ',');
    PlainText(x, y, text);
}

}  // namespace

// Pictures, buttons and the price box must all exist before the closing Reset, because its LayOut
// reads picture sizes and button pointers.
CDianCardWnd::CDianCardWnd(void*, int, int, int, int) {
    {
        // The inner braces end this object's life as soon as the pictures and buttons have been
        // loaded.
        CWindowPacks packs("menu/DianCard.dat");
        m_pictures[kSalePage].LoadTcb("menu/DianCard/sales.tcb");
        m_pictures[kMarketPage].LoadTcb("menu/DianCard/tradeback.tcb");
        m_pictures[kOwnPage].LoadTcb("menu/DianCard/tradequeryback.tcb");
        struct Place {
            int x, y;
            const char* image;
            ButtonCallback action;
        };
        // The order here fixes each button's index in m_fixed. LayOut shows k50 to kCancel as one
        // run, and Draw counts on 0 to 2 being the amounts and 3 to 5 the durations, so a new
        // entry must not shift them.
        const Place fixed[kFixedButtons] = {
            {37, 142, "menu/DianCard/50yb.tca", ChooseAmount<50>},
            {175, 142, "menu/DianCard/100yb.tca", ChooseAmount<100>},
            {312, 142, "menu/DianCard/200yb.tca", ChooseAmount<200>},
            {37, 247, "menu/DianCard/8hours.tca", ChooseDuration<28800>},
            {175, 247, "menu/DianCard/12hours.tca", ChooseDuration<43200>},
            {312, 247, "menu/DianCard/24hours.tca", ChooseDuration<86400>},
            {62, 348, "menu/DianCard/confirm.tca", Run<&CDianCardWnd::PutUp>},
            {289, 348, "menu/DianCard/cancel.tca", [] {
                 if (CDianCardWnd* w = Self()) w->Show(false);
             }},
            {16, 423, "menu/DianCard/pageup.tca", Run<&CDianCardWnd::PageUp>},
            {249, 423, "menu/DianCard/pagedown.tca", Run<&CDianCardWnd::PageDown>},
        };
        for (int i = 0; i < kFixedButtons; ++i) m_fixed[i] = AddButton(fixed[i].x, fixed[i].y, fixed[i].image, nullptr, fixed[i].action);
        for (int r = 0; r < kRows; ++r) {
            const int y = kRowTop + kRowStep * r;
            m_buy[r] = AddButton(259, y, "menu/DianCard/buy.tca", nullptr, Run<&CDianCardWnd::BuySelected>);
            m_takeOut[r] = AddButton(259, y, "menu/DianCard/takeout.tca", nullptr, Run<&CDianCardWnd::TakeOutSelected>);
            m_annul[r] = AddButton(259, y, "menu/DianCard/annul.tca", nullptr, Run<&CDianCardWnd::CancelSelected>);
        }
    }
    m_priceBox = new CEditBox(this, kPriceX, kPriceY, kPriceW, kPriceH, 0);
    m_priceBox->SetNumeric(1);
    m_priceBox->SetNumericMax(kPriceMax);
    m_priceBox->m_textColour = kBlack;
    Reset(0);
}

CDianCardWnd::~CDianCardWnd() {
    // Focus goes before the box is deleted, since g_focusedInput may still point to it.
    UnfocusEditBox(m_priceBox);
    delete m_priceBox;
    // Every button is owned here, whichever page's list holds it now.
    m_buttons.clear();
    for (CImageButton* b : m_fixed) delete b;
    for (int r = 0; r < kRows; ++r) {
        delete m_buy[r];
        delete m_takeOut[r];
        delete m_annul[r];
    }
}

// ---- state ----------------------------------------------------------------------------------

int CDianCardWnd::Reset(int) {
    // The page fields are set before LayOut, which reads them.
    m_open = 0;
    m_listPage = 0;
    m_page = kSalePage;
    LayOut();
    // The box shows the price the window holds: 0, an empty box.
    m_price = 0;
    if (m_priceBox) {
        UnfocusEditBox(m_priceBox);
        m_priceBox->ClearText();
    }
    m_amount = 0;
    m_duration = 0;
    return 1;
}

// Opening and closing both drop the chosen amount and duration. Opening also empties both lists,
// so a page's rows have to arrive after the record that opens it. m_price is not touched here.
void CDianCardWnd::Show(bool open) {
    m_amount = 0;
    m_duration = 0;
    m_value = 0;
    if (open) {
        m_listPage = 0;
        m_market.clear();
        m_own.clear();
        LayOut();
    } else {
        UnfocusEditBox(m_priceBox);
    }
    CGameWindow::Show(open);
}

// Rebuilds the clickable buttons, size and position for m_page. It has to run again whenever the
// page changes and, on the own page, whenever the list page or an entry's state changes, because
// those decide which row buttons exist.
void CDianCardWnd::LayOut() {
    // Every button was made by AddButton, so the list is rebuilt from the owned arrays.
    m_buttons.clear();
    const CPicture& centreOn = m_pictures[m_page];
    switch (m_page) {
    case kSalePage:
        for (int i = k50; i <= kCancel; ++i) m_buttons.push_back(m_fixed[i]);
        break;
    case kMarketPage:
        for (CImageButton* b : m_buy) m_buttons.push_back(b);
        m_buttons.push_back(m_fixed[kPageUp]);
        m_buttons.push_back(m_fixed[kPageDown]);
        // No row stays selected from an earlier page, so SelectedEntry returns null until a row is
        // clicked.
        m_selectedRow = -1;
        break;
    default:
        for (int r = 0; r < kRows; ++r) {
            // Rows past the end of the list get no button here, unlike the market page, where
            // every row keeps its buy button and SelectedEntry turns away the empty ones.
            const size_t k = size_t(r + kRows * m_listPage);
            if (k >= m_own.size()) break;
            const uint8_t state = m_own[k].state;
            CImageButton* b = state == 2 ? m_takeOut[r] : m_annul[r];
            // State 2 shows an enabled take-out button, state 1 an enabled cancel button, and
            // state 0 a disabled cancel button that OnLButtonDown still lets answer.
            b->SetEnabled(state != 0);
            m_buttons.push_back(b);
        }
        m_buttons.push_back(m_fixed[kPageUp]);
        m_buttons.push_back(m_fixed[kPageDown]);
        break;
    }
    // The own list takes the market page's size (both pictures are alike in the game's data).
    const CPicture& sized = m_page == kOwnPage ? m_pictures[kMarketPage] : centreOn;
    m_width = sized.m_width;
    m_height = sized.m_height;
    // Centres the picture on an 800 by 600 screen: one 440 wide is placed at x = (800 - 440) / 2 =
    // 180.
    SetX((800 - centreOn.m_width) / 2);
    SetY((600 - centreOn.m_height) / 2);
    m_dirty = 1;
}

// Byte 0 selects the record kind. Kinds 2 and 3 carry four 32-bit numbers at offsets 1, 5, 9 and
// 13, and kind 3 adds a state byte at 17. Unknown kinds are ignored.
void CDianCardWnd::OnData(const CRecordReader& data) {
    const int sub = data.U8(0);
    switch (sub) {
    case 0:
    case 1: {
        // The page byte chooses one of three layouts; others are refused.
        const int page = data.U8(1) - 1;
        if (page < 0 || page >= kPages) return;
        // Set before Show, whose LayOut builds the buttons for the new page.
        m_page = page;
        Show(sub == 1);
        break;
    }
    case 2: {
        Entry e{data.I32(1), data.I32(5), data.I32(9), data.I32(13), 0};
        // A zero value1 for an id already listed means the entry is gone, so it is erased and the
        // rows below move up by one.
        for (size_t k = 0; k < m_market.size(); ++k)
            if (m_market[k].id == e.id && e.value1 == 0) {
                m_market.erase(m_market.begin() + static_cast<std::ptrdiff_t>(k));
                m_dirty = 1;
                return;
            }
        m_market.push_back(e);
        m_dirty = 1;
        break;
    }
    case 3: {
        Entry e{data.I32(1), data.I32(5), data.I32(9), data.I32(13), data.U8(17)};
        for (Entry& own : m_own)
            if (own.id == e.id) {
                // Replacing in place keeps the entry on its row, so a selected row still refers to
                // the same consignment.
                own = e;
                // The row's button follows its new state, as its state text does: take out once
                // it is done, cancel while it runs.
                if (m_page == kOwnPage) LayOut();
                m_dirty = 1;
                return;
            }
        m_own.push_back(e);
        if (m_page == kOwnPage) LayOut();
        break;
    }
    default: break;
    }
}

// ---- actions --------------------------------------------------------------------------------

void CDianCardWnd::PutUp() {
    // Without both choices nothing is sent and no notice appears. The price checks below do
    // explain their refusals.
    if (m_amount == 0 || m_duration == 0) return;
    if (m_price <= kMinPrice - 1) {
        Notice(kPriceTooLowLine);
        return;
    }
    if (m_price % kPriceStep != 0) {
        Notice(kPriceStepLine);
        return;
    }
    // Duration goes out in seconds: an amount of 100 for 12 hours starts "consign sale 100 43200",
    // followed by the price.
    SendTradeLine("consign sale %d %ld %d\r\n", static_cast<int>(m_amount), static_cast<long>(m_duration), static_cast<int>(m_price));
}

void CDianCardWnd::PageUp() {
    if (m_listPage > 0) --m_listPage;
    // Own-page row buttons depend on the entries in view, so they are rebuilt. The market's
    // buttons are the same on every list page.
    if (m_page == kOwnPage) LayOut();
    m_dirty = 1;
}

void CDianCardWnd::PageDown() {
    // The sale page has no list, so n is 0 there and the list page stays put.
    const std::vector<Entry>* list = m_page == kMarketPage ? &m_market : m_page == kOwnPage ? &m_own : nullptr;
    const int n = list ? static_cast<int>(list->size()) : 0;
    if (n >= 1) {
        const int last = n < kRows + 1 ? 0 : n / kRows;
        if (m_listPage < last) ++m_listPage;
    }
    if (m_page == kOwnPage) LayOut();
    m_dirty = 1;
}

// Maps the clicked row to its entry, or null if no row is selected, the row is out of range or it
// lies past the list's end. The pointer goes into the vector, so use it before the list changes.
CDianCardWnd::Entry* CDianCardWnd::SelectedEntry(std::vector<Entry>& list) {
    if (m_selectedRow < 0 || m_selectedRow >= kRows) return nullptr;
    const size_t k = size_t(m_selectedRow + kRows * m_listPage);
    return k < list.size() ? &list[k] : nullptr;
}

void CDianCardWnd::BuySelected() {
    if (Entry* e = SelectedEntry(m_market)) SendTradeLine("consign buy %d\r\n", static_cast<int>(e->id));
}

void CDianCardWnd::TakeOutSelected() {
    if (Entry* e = SelectedEntry(m_own)) SendTradeLine("consign get %d\r\n", static_cast<int>(e->id));
}

// State 0 gets a refusal notice, state 1 sends the command, and any other state does nothing.
void CDianCardWnd::CancelSelected() {
    Entry* e = SelectedEntry(m_own);
    if (!e) return;
    if (e->state == 0)
        Notice(kNotCancellableLine);
    else if (e->state == 1)
        SendTradeLine("consign cancel %d\r\n", static_cast<int>(e->id));
}

// ---- input ----------------------------------------------------------------------------------

void CDianCardWnd::CommitPrice() {
    if (!m_priceBox->m_focused) return;
    int value = 0;
    m_price = ReadDecimal(m_priceBox->m_text, m_priceBox->m_text + std::strlen(m_priceBox->m_text), &value) ? value : 0;
    UnfocusEditBox(m_priceBox);
}

int CDianCardWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    CEditBox* const boxes[1] = {m_priceBox};
    const bool inBox = m_page == kSalePage && EditBoxAt(boxes, 1, x, y) == 0;
    // Committing comes before the button handling, so a click on confirm lets PutUp see the price
    // just typed.
    if (!inBox) CommitPrice();
    if (CImageButton* b = ButtonAt(x, y)) {
        if (b->m_onClick) {
            // All row buttons share one callback per kind, so the row is worked out from the click
            // height and must be stored before the callback runs. Heights from kRowTop to kRowTop
            // + kRowStep - 1 give row 0.
            if (m_page != kSalePage) m_selectedRow = (y - kRowTop) / kRowStep;
            if (b->m_state > kButtonDisabled) {
                PressButton(b, wParam, lParam);
            } else {
                // A disabled row button (a consignment that cannot be cancelled) still answers,
                // with its refusal.
                DialogPlaySound(kWindowButtonSound);
                b->m_onClick();
            }
        } else {
            DialogPlaySound(kWindowButtonSound);
            m_selectedRow = -1;
        }
        return 1;
    }
    if (inBox) {
        FocusEditBox(m_priceBox);
        m_priceBox->ClearText();
        m_priceBox->SetNumericMax(kPriceMax);
        // Packs the window-relative point the way a mouse message does, x in the low word and y in
        // the high word.
        m_priceBox->OnLButtonDown(0, LPARAM(x | (y << 16)));
        return 1;
    }
    BeginDrag();
    return 0;
}

int CDianCardWnd::OnKeyDown(int virtualKey, LPARAM lParam) {
    // Enter only commits the price; the offer is sent by the confirm button.
    if (virtualKey == VK_RETURN) {
        CommitPrice();
        return 0;
    }
    // The box gets keys and characters here only when it is not the focused input, which the
    // main window feeds itself.
    if (m_priceBox->m_focused && g_focusedInput != m_priceBox) m_priceBox->OnKeyDown(virtualKey, lParam);
    return 0;
}

int CDianCardWnd::OnChar(int character, LPARAM lParam) {
    if (m_priceBox->m_focused && g_focusedInput != m_priceBox) m_priceBox->OnChar(character, lParam);
    return 1;
}

// A right click closes the window unless it lands on a button, where it is swallowed.
int CDianCardWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(LocalX(lParam), LocalY(lParam))) return 1;
    Show(false);
    return 1;
}

// ---- drawing --------------------------------------------------------------------------------

void CDianCardWnd::Draw(WCanvas& canvas) {
    canvas.m_redraw = 1;
    auto highlight = [&](CImageButton* b) {
        // The second frame of a button's strip is its highlight, so a strip with fewer than two
        // frames is skipped.
        CAnimation& strip = b->m_strip;
        if (strip.m_frames && strip.m_frameCount > 1) canvas.SetPos(m_x + b->m_x, m_y + b->m_y).Draw(strip.m_frames[1], kDrawBlend);
    };
    if (m_page == kSalePage) {
        m_priceBox->DrawAt(canvas, m_x, m_y, 0);
        // Turns the stored choices back into m_fixed indexes. Amounts 50, 100 and 200 give 0, 1
        // and 2 by integer division; durations 28800, 43200 and 86400 give 0, 1 and 2, plus 3.
        const int a = m_amount / 50 / 2, d = m_duration / 43200 + 3;
        if (m_amount != 0 && a >= 0 && a <= 2) highlight(m_fixed[a]);
        if (m_duration != 0 && d >= 3 && d <= 5) highlight(m_fixed[d]);
    }
    DrawAmount(m_x + 68, m_y + 39, g_hero ? g_hero->m_money : 0);
    DrawAmount(m_x + (m_page == kSalePage ? 297 : 220), m_y + 39, m_value);
    DrawButtons(canvas);
    const std::vector<Entry>* list = m_page == kMarketPage ? &m_market : m_page == kOwnPage ? &m_own : nullptr;
    for (int r = 0; list && r < kRows; ++r) {
        const size_t k = size_t(r + kRows * m_listPage);
        if (k >= list->size()) break;
        const Entry& e = (*list)[k];
        char text[64];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(e.value1));
        PlainText(m_x + 17, m_y + 108 + 44 * r, text);
        std::snprintf(text, sizeof text, "%d", static_cast<int>(e.value2));
        WrappedText(m_x + 76, m_y + 110 + 44 * r, text);
        if (m_page == kMarketPage) {
            const time_t t = e.time;
            // The time is shown in the player's local time zone, and left blank if it cannot be
            // converted.
            struct tm local {};
            if (localtime_r(&t, &local))
                std::snprintf(text, sizeof text, "%02d-%02d-%02d %02d:%02d:%02d ", local.tm_year + 1900, local.tm_mon + 1,
                              local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
            else
                text[0] = 0;
        } else {
            // A state above 2 falls back to the text for state 0, which keeps the lookup within
            // three lines.
            std::snprintf(text, sizeof text, "%s", LanguageLine(kStateLines + (e.state <= 2 ? e.state : 0)));
        }
        WrappedText(m_x + 133, m_y + 110 + 44 * r, text);
    }
    DrawBackground(canvas, m_pictures[m_page]);
}
