#pragma once
// Stand-in: The give window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include <memory>

#include "client/stubs/stub_wnd.h"
#include "client/ui/edit_box.h"

class CGiveWnd : public CStubWnd {
public:
    CGiveWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CGiveWnd") {}
    void Open(CCharacter* target) { Call("Open", {"character"}); }

    // The six offered places: an item id (0 none) and the typed count.
    static constexpr int kPlaces = 6;
    int32_t m_offerIds[kPlaces] = {};
    std::unique_ptr<CEditBox> m_countBoxes[kPlaces] = {
        std::make_unique<CEditBox>(nullptr, 20, 35, 34, 34, 0), std::make_unique<CEditBox>(nullptr, 58, 35, 34, 34, 0),
        std::make_unique<CEditBox>(nullptr, 96, 35, 34, 34, 0), std::make_unique<CEditBox>(nullptr, 20, 73, 34, 34, 0),
        std::make_unique<CEditBox>(nullptr, 58, 73, 34, 34, 0), std::make_unique<CEditBox>(nullptr, 96, 73, 34, 34, 0)};
};
