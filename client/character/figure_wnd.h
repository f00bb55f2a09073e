#pragma once
// The common ground of the windows that show a player's figure in a window of their own (the
// look, steal and hair-change windows): the figure, owned by the window and released with it,
// and the handlers of the buttons that close the window and turn the figure.
#include "client/ui/game_window.h"

class CCharacter;

// A figure's turn buttons: left turns clockwise (7 wraps to 0), right the other way.
void TurnFigure(CCharacter* figure, int step);

class CFigureWnd : public CGameWindow {
public:
    // Makes the figure; the window dresses it in its Reset.
    CFigureWnd();
    // Releases the figure's pictures and deletes it.
    ~CFigureWnd() override;

    CCharacter* m_figure = nullptr;  // owned

protected:
    // The buttons' handlers for the window `Find()` returns (the game screen's own); nothing
    // happens while there is none.
    template <auto Find>
    static void CloseClick() {
        if (auto* w = Find()) w->Show(false);
    }
    template <auto Find>
    static void TurnLeftClick() {
        if (auto* w = Find()) TurnFigure(w->m_figure, 1);
    }
    template <auto Find>
    static void TurnRightClick() {
        if (auto* w = Find()) TurnFigure(w->m_figure, -1);
    }
};
