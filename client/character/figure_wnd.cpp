/*
 * Turns a window's figure through directions 0 to 7 and ties the figure's life to the window that
 * shows it.
 */
#include "client/character/figure_wnd.h"

#include "client/actor/character.h"

void TurnFigure(CCharacter* figure, int step) {
    if (!figure) return;
    figure->cur_dir += step;
    if (figure->cur_dir > 7) figure->cur_dir = 0;
    if (figure->cur_dir < 0) figure->cur_dir = 7;
}

CFigureWnd::CFigureWnd() : m_figure(new CCharacter()) {}

CFigureWnd::~CFigureWnd() {
    if (m_figure) m_figure->ReleaseResources();
    delete m_figure;
}
