#pragma once
// The item mall: a large window in which the player browses goods sold for points in six tabs,
// reads the mall's notices and buys. The server fills it through record 69 sub-types 1 to 6;
// the window asks for goods lists, details and notices with "buyitem" lines. A button opens the
// mall's web page (play.ini [URLLINK] Shop) in the player's browser.
//
// It lives in the game screen's slot m_shopWnd, made by the dispatcher on the first record 69
// with a sub-type 1..6.
#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/animation.h"
#include "client/ui/game_window.h"

class CListBox;
class CRecordReader;

class CShopWnd : public CGameWindow {
public:
    enum View : int { kCatalogue = 0, kNotice = 1, kDetail = 2, kHelp = 3 };
    static constexpr int kTabs = 6;
    static constexpr int kGoodsPerPage = 7;
    static constexpr int kNoticesPerPage = 18;
    static constexpr int kRowTop = 116, kRowStep = 48;
    static constexpr int kLinkSize = 257;

    // Opens a web address in the browser (http and https only); tests put a recorder here.
    static void (*s_openLink)(const char* url);

    struct Goods {
        CPicture* icon = nullptr;   // from the shared item image cache
        uint8_t index = 0;
        char name[21] = {};
        int32_t prices[3] = {};
        uint16_t iconNumber = 0;
        int16_t value = 0;
        uint8_t bytes[2] = {};
        char shortText[201] = {};
        char longText[501] = {};
    };
    struct Notice {
        int32_t number = 0;   // n - 1
        char title[100] = {};
        char text[500] = {};
    };

    CShopWnd(void* instance, int x, int y, int width, int height);
    ~CShopWnd() override;

    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM, LPARAM) override { return 1; }
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }

    // Record 69 from its sub-type byte (sub-types 1..6).
    void OnShopMessage(const CRecordReader& data);

    // The buttons' actions.
    void SelectTab(int tab);
    void AskNotices();
    void ShowHelp();
    void GoodsPageUp();
    void GoodsPageDown();
    void ShowCatalogue();
    void Buy();
    void LeftArrow();
    void RightArrow();
    void OpenWebPage();
    void ClearHelpTexts();
    // A click on a notice title (the list's callback): two within a second open it.
    void OnNoticeClick();

    void SetView(int view);
    void RefillNoticeList();
    void RefreshTotals();
    // A goods record names its tab, which becomes the one shown; goods chosen in another tab go
    // with that tab, so that no buy names goods at the same place of a tab the player did not
    // choose them in.
    void ShowRecordTab(int tab);
    // Tab `tab` on show with nothing chosen in it: no goods, count 1, its first page.
    void ShowTabUnchosen(int tab);

    int32_t m_view = kCatalogue;
    int32_t m_savedView = -1;
    int32_t m_goodsPage = 0, m_noticePage = 0;
    int32_t m_selectedNotice = -1;
    int32_t m_markerTick = 0;
    int32_t m_selectedRow = -1, m_hoveredRow = -1;
    std::string m_points;
    int32_t m_pointsA = 0, m_pointsB = 0;
    int32_t m_tab = 0;            // 1..6, 0 none
    int32_t m_selectedGoods = -1;
    int32_t m_count = 1;
    int32_t m_totals[3] = {};
    std::vector<Goods> m_goods[kTabs];
    std::vector<Notice> m_notices;
    std::string m_helpTexts[2];
    uint8_t m_clickArmed = 0;
    int64_t m_clickTime = 0;      // seconds
    char m_link[kLinkSize] = {};

    CPicture m_boards[4];         // bulletinboard, catalogue, trade, usehelp
    CAnimation m_marker;
    CListBox* m_noticeList = nullptr;

    enum ButtonIndex : int {
        kClose, kWeb, kTab1, kTab2, kTab3, kTab4, kTab5, kTab6, kNotices, kHelpButton, kGoodsUp, kGoodsDown, kCatalogueButton,
        kBuy1, kBuy2, kBuy3, kCountDown, kCountUp, kNoticeDown, kNoticeUp, kHelp1, kHelp2, kHelp3, kHelp4, kButtonCount
    };
    CImageButton* m_all[kButtonCount] = {};

private:
    std::vector<Goods>* TabGoods();
    void FillGoods(Goods& g, const CRecordReader& data, bool loadIcon);
    int GoodsRowAt(int x, int y) const;
};
