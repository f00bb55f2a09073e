#pragma once
// The mobile bank's ingot exchange, opened by the server's rate (record 162 sub-type 24) after the
// bag's bank button asked for it ("bank rate "). The player sells ingots, which the server keeps
// in hundredths (`CHero::m_bankMoney`), for money at that rate: an ingot box and a hundredths box,
// a preview of the money the exchange brings, and "bank exchange <hundredths>".
//
// `CBankBoxesWnd` is what the exchange and the security-time window (mobile_bank_safe_wnd.h)
// share: two digit boxes with their focus rule, the opening and closing, and the click routing.
#include <cstdint>
#include <string>

#include "client/ui/game_window.h"

class CEditBox;
class CRecordReader;

class CBankBoxesWnd : public CGameWindow {
public:
    CBankBoxesWnd();
    ~CBankBoxesWnd() override;

    using CGameWindow::Show;
    // A click in a box gives it the keyboard (see FocusBox); a click elsewhere writes "0" into
    // every empty box and drops the keyboard, then presses a button or starts a drag. Always 1.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    // A button under the mouse: its hover look and tooltip, 1; otherwise 0.
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }

    // Both boxes "0".
    void ZeroBoxes();
    // A box's number as "%d" reads it (saturated); an empty or non-numeric box is 0.
    static int BoxValue(const CEditBox& box);

    // The two boxes in their focus order: the exchange's ingots and hundredths, the security
    // time's minutes and hours. Owned.
    CEditBox* m_boxA = nullptr;
    CEditBox* m_boxB = nullptr;

protected:
    // A digit box of the window, white text, drawn and hit-tested by the window.
    CEditBox* MakeBox(int x, int y, int width, int height, int maximum);
    // Opening writes "0" into both boxes; closing drops the keyboard when a box holds it.
    void OnShow(bool open) override;
    // Both boxes at the window's place.
    void DrawBoxes(WCanvas& canvas);
    // One line of the window's texts, unwrapped.
    static void DrawLine(int x, int y, const std::string& text, int colour);
    // Called before a clicked box takes the keyboard (the exchange adjusts a limit there).
    virtual void BeforeFocus(CEditBox&) {}

private:
    // The other box gets "0" when empty; this one is emptied when it reads 0, so the player types
    // afresh; then it takes the keyboard with the caret at the click.
    void FocusBox(CEditBox& box, CEditBox& other, int x, int y);
};

class CMobileBankWnd : public CBankBoxesWnd {
public:
    CMobileBankWnd(void* instance, int x, int y, int width, int height);

    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;

    // Record 162 sub-type 24 from its sub-type byte: a at 1, b at 5, c at 9. The rate is the
    // 32-bit product a x b divided by c toward zero; c = 0 gives a rate of 0 and no preview.
    void OnRate(const CRecordReader& data);
    // The boxes' limits from the hero's ingot balance: under 100,000 hundredths the ingot box
    // takes at most the whole ingots and the hundredths box 99; from there 1,000 ingots and the
    // hundredths box is unlimited until it is clicked.
    void RefreshLimits();
    // The exchange button: "bank exchange <ingots x 100 + hundredths>", both boxes back to "0".
    void Exchange();
    // The money the boxes' amount brings at the rate (64-bit); recomputed when a box changed.
    int64_t Preview();

    int32_t m_factor = 0;   // b
    int32_t m_divisor = 1;  // c
    int64_t m_rate = 0;     // money per ingot
    int32_t m_lastIngots = 0, m_lastHundredths = 0;
    int64_t m_result = 0;
    uint8_t m_previewShown = 1;  // 0 after a rate with c = 0
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_exchangeButton = nullptr;

private:
    void BeforeFocus(CEditBox& box) override;
};
