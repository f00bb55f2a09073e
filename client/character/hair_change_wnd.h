#pragma once
// The hair change window: the player picks a new head and hair for his character and asks the
// server for them. A figure of the hero wears the chosen hair (turnable), a picture shows the
// chosen head; one pair of arrows for each. Save sends "sculpt 1 <head> <hair>" when something
// changed; nothing changes on the client until the server sends the new looks.
//
// A choice is shown and sent as a code: index + 1, or index + 1001 for a hero of sex 2. The
// game screen's reset on a map change leaves this window (and its choices) alone.
#include <cstdint>

#include "client/character/figure_wnd.h"

class CHairChangeWnd : public CFigureWnd {
public:
    static constexpr int kHeads = 5;
    static constexpr int kHairs = 8;
    // Bodies below this are not a player's own (a transformed hero): nothing to change.
    static constexpr int kFirstPlayerBody = 10000;
    static constexpr int kTransformedLine = 85, kNoChangeLine = 86;

    CHairChangeWnd(void* instance, int x, int y, int width, int height);

    // Opening dresses the figure as the hero and takes his head and hair as the choices.
    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;
    // Closes the window wherever the click is; no button is pressed.
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }

    // The save button: a notice when the hero cannot change or nothing changed, else the
    // request is sent and the window closes.
    void OnSave();
    // A choice's code for this hero.
    int Code(int index) const { return index + (m_sex == 2 ? 1001 : 1); }
    // The arrows: `step` is −1 or +1; nothing while the count is 0 or below.
    void StepHead(int step);
    void StepHair(int step);

    static void OnCancelClick();
    static void OnSaveClick();
    static void OnHeadLeftClick();
    static void OnHeadRightClick();
    static void OnHairLeftClick();
    static void OnHairRightClick();

    int32_t m_headIndex = 0;
    int32_t m_hairIndex = 0;
    int32_t m_hairCount = kHairs;
    int32_t m_headCount = kHeads;
    int32_t m_openHairIndex = 0;
    int32_t m_openHeadIndex = 0;
    CPicture m_heads[2][kHeads];  // [0] the first set of looks, [1] the second (sex 2)
    CImageButton* m_cancelButton = nullptr;
    CImageButton* m_saveButton = nullptr;
    CImageButton* m_headLeftButton = nullptr;
    CImageButton* m_headRightButton = nullptr;
    CImageButton* m_hairLeftButton = nullptr;
    CImageButton* m_hairRightButton = nullptr;
    CImageButton* m_turnLeftButton = nullptr;
    CImageButton* m_turnRightButton = nullptr;
    CImageButton* m_closeButton = nullptr;
    int32_t m_sex = 0;
};
