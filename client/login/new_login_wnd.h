#pragma once
// The character creation page: name, sex, head, hair style, hair colour and class for a free
// slot of the select page, with a male and a female preview. The create button opens a request
// of the login conversation; on the server's login key the page sends a "version" line and a
// LOGIN creation line (SendCreate).
#include <cstdint>

#include "client/actor/character.h"
#include "client/ui/edit_box.h"
#include "client/ui/widget.h"

class CImageButton;
class CWordFilter;
class WCanvas;

// True when the text holds one of the forbidden double-byte symbol pairs; with `replace` the
// pair found is overwritten with "--".
bool CheckNameSymbols(char* text, bool replace);

class CNewLoginWnd : public CWidget {
public:
    static constexpr int kMaxName = 12;
    static constexpr int kHairColours[5] = {32999, 14823, 23177, 27183, 31235};  // RGB565

    CNewLoginWnd(void* instance, int x, int y, int width, int height);
    ~CNewLoginWnd() override;
    CNewLoginWnd(const CNewLoginWnd&) = delete;
    CNewLoginWnd& operator=(const CNewLoginWnd&) = delete;

    bool IsOpen() override { return m_open != 0; }
    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    // Typed characters go to the name field through the input focus; the page itself takes none.
    virtual int OnChar(int, LPARAM = 0) { return 0; }

    static void OnCreateButton();
    static void OnPrevStep();
    static void OnHairStyle();
    static void OnHairColour();
    static void OnTurnLeft();
    static void OnTurnRight();
    static void OnRotateLeft();
    static void OnRotateRight();
    // The creation lines, on the server's login key.
    void SendCreate();
    // Button states as seen by the dispatcher's connection handling.
    void SetCreateButtonState(int state);

    void ChooseSex(int sex);
    void ChooseClass(int index);

    uint8_t m_open = 0;
    uint8_t m_busy = 0;
    CEditBox m_nameEdit;
    CImageButton* m_buttons[8] = {};  // previous step, create, hair style, hair colour, turn l/r, rotate l/r
    CImageButton*& m_createButton = m_buttons[1];
    CCharacter m_previews[2];  // male, female
    int32_t m_sex = 2;
    int32_t m_head = 0;
    int32_t m_hair = 0;
    int32_t m_hairCount = 0;
    int32_t m_headCount = 0;
    int32_t m_colourIndex = 0;
    int32_t m_classIndex = 0;
    int32_t m_slot = -1;  // 1-based, set by the select page
    char m_classText[500] = {};
    CWordFilter* m_filter = nullptr;

    struct Art;
    Art* m_art = nullptr;

    // The figure of the chosen sex.
    CCharacter& ChosenPreview();

private:
    void ApplyHair();
};

extern CNewLoginWnd* g_newLoginWnd;
