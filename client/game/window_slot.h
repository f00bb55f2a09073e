#pragma once
// A window slot of the game screen filled on first use, and the toggle the keys and the HUD's
// buttons share: made when missing, then hidden when open and shown when closed.
#include "client/shell/main_window.h"

template <class W>
W* MadeWindow(W*& slot) {
    if (!slot) slot = new W(g_hInstance, 0, 0, 0, 0);
    return slot;
}

template <class W>
void ToggleWindow(W*& slot) {
    W* w = MadeWindow(slot);
    w->Show(!w->IsOpen());
}
