#pragma once
// The common ground of the game windows (bag, skills, crafting, social, character, trade,
// quests): what every one of them does the same way, so that each window's own code holds only
// its differences.
//
//   - Construction: `CWindowPacks` keeps the window's data pack and "menu/share.dat" open while
//     the constructor loads its art; `LoadBackground` takes the window's size from its back
//     picture; `CentreInGameArea` puts it in the middle of the 800 x 600 area. The constructor
//     ends with Reset(0), as every window's does.
//   - Show: stores the open byte, keeps the game screen's stack of open windows in step, marks
//     the window changed, and plays sound 2040 when it opens.
//   - Buttons: `AddButton` makes a captioned image button (Arial 700, 13/6) that the window owns
//     and hit-tests. A press plays sound 2024, drops the keyboard focus and runs the button's
//     handler at once (on the press, not on the release).
//   - Left click on no control: the window becomes the window the mouse drags.
//   - Right click outside the window's buttons (and lists, which the window checks itself):
//     the window closes.
//   - Mouse move: cancels the cursor's action mode unless it is a kept mode (item and skill
//     carries, targeting and the like); over a button, its hover look and its tooltip in the
//     hover box, anchored 22 pixels under the button and centred on it.
//   - Draw, front to back: the window's texts (`DrawTexts`), then its buttons at alpha 140, the
//     back picture last.
//
// A window overrides the widget operations it treats differently and calls the helpers for the
// rest. Everything that reaches the game screen goes through the toolkit's hooks
// (dialog_services.h, ui_services.h); a hook left unset skips its step.
#include <cstdint>
#include <vector>

#include "client/ui/button.h"
#include "client/ui/picture.h"
#include "client/ui/widget.h"

class WCanvas;

// Sounds every game window plays.
constexpr int kWindowOpenSound = 2040;
constexpr int kWindowButtonSound = 2024;
// Alpha of a window's buttons.
constexpr int kWindowButtonAlpha = 140;
// Gap between a button's bottom and its tooltip.
constexpr int kTooltipGap = 22;

// Opens a window's data pack and the shared pack for the life of a constructor (or of any
// later loading), closing both again at the end of the scope. A null pack opens only the
// shared one.
class CWindowPacks {
public:
    explicit CWindowPacks(const char* pack);
    ~CWindowPacks();
    CWindowPacks(const CWindowPacks&) = delete;
    CWindowPacks& operator=(const CWindowPacks&) = delete;

private:
    const char* m_pack;
};

class CGameWindow : public CWidget {
public:
    CGameWindow();
    ~CGameWindow() override;
    CGameWindow(const CGameWindow&) = delete;
    CGameWindow& operator=(const CGameWindow&) = delete;

    bool IsOpen() override { return m_open != 0; }
    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    // Texts, buttons (alpha 140), back picture.
    void Draw(WCanvas& canvas) override;
    // A button press, else the window is dragged. Always handled.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Releases the button under the mouse. Always handled.
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    // Cursor mode cancel and button hover. Always handled.
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    // Closes the window unless a button is under the mouse. Always handled.
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;

    // ---- helpers for the windows built on this ----
    // Loads the back picture; on success the window takes its size. 0 or the loader's error.
    int LoadBackground(const char* path);
    void CentreInGameArea();
    // A button at (x, y) in the window with the strip `image`; `caption` may be null. A non-null
    // tooltip is copied. The window owns the button, hit-tests it and draws it.
    CImageButton* AddButton(int x, int y, const char* image, const char* caption, ButtonCallback onClick,
                            const char* tooltip = nullptr);
    // The owned button under a window-relative point, or null.
    CImageButton* ButtonAt(int x, int y) const;
    // Press protocol of a button: sound 2024, keyboard focus dropped, handler run.
    static void PressButton(CImageButton* button, WPARAM wParam, LPARAM lParam);
    // Hover protocol of a button: hover look, remembered as the hovered button, tooltip anchored
    // 22 pixels under it (window at (wx, wy)).
    static void HoverButton(CImageButton* button, int wx, int wy, WPARAM wParam, LPARAM lParam);
    // The mouse now drags this window.
    void BeginDrag();
    // Releases the owned button under the mouse; true when there was one.
    bool ReleaseButtonUnderMouse(WPARAM wParam, LPARAM lParam);
    // Cancels the cursor's action mode unless it is one of the kept modes.
    static void CancelCursorModeUnlessKept();
    // The head of a mouse move: cancels the cursor's mode unless kept, then hovers the owned
    // button under the mouse; true when there was one.
    bool HoverButtonUnderMouse(WPARAM wParam, LPARAM lParam);
    // Draws the owned buttons at the window's position.
    void DrawButtons(WCanvas& canvas, int alpha = kWindowButtonAlpha);
    // Draws the back picture (or another picture in its place) at the window's position, marking
    // it changed when the window is.
    void DrawBackground(WCanvas& canvas);
    void DrawBackground(WCanvas& canvas, CPicture& picture);
    // Mouse point relative to the window.
    int LocalX(LPARAM lParam) const { return MouseX(lParam) - m_x; }
    int LocalY(LPARAM lParam) const { return MouseY(lParam) - m_y; }

    uint8_t m_open = 0;
    CPicture m_background;
    std::vector<CImageButton*> m_buttons;  // owned, in hit-test and draw order

protected:
    // The window's own texts and pictures, drawn before its buttons.
    virtual void DrawTexts(WCanvas&) {}
    // Runs after the open byte changed and before the stack and the sound.
    virtual void OnShow(bool) {}
};
