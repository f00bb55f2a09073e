#pragma once
// The point-card consignment window: players put up blocks of points (50, 100 or 200) for 8,
// 12 or 24 hours at a price in money, browse what others have put up and buy it, and look after
// their own consignments (cancel a running one, take out what a finished one left). The server
// keeps the market; record 146 opens a page and fills the two lists, and the window answers with
// "consign" lines.
//
// It lives in the game screen's slot m_dianCardWnd, made by the dispatcher on the first record
// 146. Record 69 sub-type 2 sets the point balance while it is open.
#include <cstdint>
#include <vector>

#include "client/ui/game_window.h"

class CEditBox;
class CRecordReader;

class CDianCardWnd : public CGameWindow {
public:
    enum Page : int { kSalePage = 0, kMarketPage = 1, kOwnPage = 2, kPages = 3 };
    static constexpr int kRows = 7;            // rows of a list page
    static constexpr int kRowTop = 107, kRowStep = 45;
    static constexpr int kMinPrice = 10000, kPriceStep = 1000;
    static constexpr int kPriceMax = 100000000;
    static constexpr int kStateLines = 129;    // 129..131: an own entry's state
    static constexpr int kPriceTooLowLine = 132, kPriceStepLine = 133, kNotCancellableLine = 134;

    struct Entry {
        int32_t id = 0;
        int32_t value1 = 0;
        int32_t value2 = 0;
        int32_t time = 0;    // seconds since 1970
        uint8_t state = 0;   // own entries: 0, 1 running, 2 finished
    };

    CDianCardWnd(void* instance, int x, int y, int width, int height);
    ~CDianCardWnd() override;

    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM, LPARAM) override { return 1; }
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int virtualKey, LPARAM lParam) override;
    int OnChar(int character, LPARAM lParam);

    // Record 146 from its sub-type byte: 0 and 1 choose a page and close or open, 2 a market
    // entry, 3 an own entry.
    void OnData(const CRecordReader& data);

    // The buttons' actions.
    void PutUp();
    void PageUp();
    void PageDown();
    void BuySelected();
    void TakeOutSelected();
    void CancelSelected();

    // Makes the live button list of the current page and the window's size and place.
    void LayOut();

    int32_t m_page = kSalePage;
    int32_t m_listPage = 0;
    int32_t m_selectedRow = -1;
    int32_t m_value = 0;        // the point balance
    int32_t m_price = 0;
    int32_t m_amount = 0;       // 0, 50, 100 or 200
    int32_t m_duration = 0;     // seconds: 0, 28800, 43200 or 86400
    std::vector<Entry> m_market, m_own;
    CEditBox* m_priceBox = nullptr;
    CPicture m_pictures[kPages];

    // Every button, owned here; m_buttons holds the live ones of the page.
    enum ButtonIndex : int { k50, k100, k200, k8Hours, k12Hours, k24Hours, kConfirm, kCancel, kPageUp, kPageDown, kFixedButtons };
    CImageButton* m_fixed[kFixedButtons] = {};
    CImageButton* m_buy[kRows] = {};
    CImageButton* m_takeOut[kRows] = {};
    CImageButton* m_annul[kRows] = {};

private:
    // The entry of the selected row of a list, or null.
    Entry* SelectedEntry(std::vector<Entry>& list);
    void CommitPrice();
};
