#pragma once
// The input count window: asks for a count when the player moves, buys, sells, gives or stores
// part of a stack. A number field, a slider from 0 to a maximum, "Min" and "Max" buttons, OK and
// cancel. The asking window sets the maximum and a starting value, installs a result function
// and shows the dialog. One instance lives in the game screen's input-count slot.
#include <cstdint>

#include "client/ui/dialog_wnd.h"

class CSlider;
class WCanvas;

class CInputCountWnd : public CDialogWnd {
public:
    using ResultCallback = void (*)(int count);
    using CloseCallback = void (*)();

    CInputCountWnd(void* instance, int x, int y, int width, int height);
    ~CInputCountWnd() override;

    void Show(bool open) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int virtualKey, LPARAM lParam) override;
    int Reset(int value) override;

    // The field's numeric maximum and the slider's maximum (a negative one counts as 0).
    void SetMax(int maximum);
    // Clamped to 0..maximum; the field shows it and the slider moves to it.
    void SetValue(int value);
    // A typed character: the field takes it, then the slider follows the field's number.
    int OnChar(int character);

    // The OK action (the OK button, or Enter): the field's number goes to the result function.
    void Ok();
    void Cancel();
    // The field's number; `empty` when it holds none.
    int FieldValue(int empty) const;

    ResultCallback m_onResult = nullptr;
    CloseCallback m_onClose = nullptr;  // runs once when the window closes
    CImageButton* m_minButton = nullptr;
    CImageButton* m_maxButton = nullptr;
    uint8_t m_holdUp = 0;
    uint8_t m_holdDown = 0;
    int32_t m_holdUpTime = 0;
    int32_t m_holdDownTime = 0;
    CSlider* m_slider = nullptr;
};
