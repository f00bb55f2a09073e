#pragma once
// The common ground of the small asking dialogs the game screen keeps one of each (the answer
// prompt and the count asker): a back picture that gives the window its size, a few captioned
// buttons hit-tested in order, one edit field, and the press and hover protocols of those
// buttons. Each dialog keeps its own layout, keys, drawing and actions.
#include <cstdint>

#include "client/ui/button.h"
#include "client/ui/widget.h"

class CEditBox;
class CPicture;

class CDialogWnd : public CWidget {
public:
    CDialogWnd(int x, int y, int width, int height);
    // Deletes the hit-tested buttons, the edit field and the back picture, first dropping the
    // keyboard focus, the hovered button and the drag that point at them.
    ~CDialogWnd() override;
    CDialogWnd(const CDialogWnd&) = delete;
    CDialogWnd& operator=(const CDialogWnd&) = delete;

    bool IsOpen() override { return m_open != 0; }

    uint8_t m_open = 0;
    CPicture* m_back = nullptr;
    CImageButton* m_okButton = nullptr;
    CImageButton* m_cancelButton = nullptr;
    // The buttons hit-tested and owned, in order; the first m_buttonCount are live.
    CImageButton* m_buttons[4] = {};
    int32_t m_buttonCount = 0;
    CEditBox* m_edit = nullptr;
    CEditBox* m_inputs[1] = {};
    int32_t m_inputCount = 0;

protected:
    // Loads the back picture; the window takes its size, or the given one when it is missing.
    void LoadBack(const char* path, int missingWidth, int missingHeight);
    // A captioned button (Arial 700, 13/6) with the strip `image`; `caption` may be null.
    CImageButton* MakeButton(int x, int y, const char* caption, const char* image, ButtonCallback onClick);
    // The live button under a screen point, or null.
    CImageButton* ButtonAt(int x, int y) const;
    // Press protocol: sound 2024, keyboard focus dropped, the button pressed.
    static void PressButton(CImageButton* button, WPARAM wParam, LPARAM lParam);
    // Hover protocol: hover look, remembered as the hovered button, tooltip under it.
    void HoverButton(CImageButton* button, WPARAM wParam, LPARAM lParam);
};
