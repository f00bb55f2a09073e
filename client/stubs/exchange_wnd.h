#pragma once
// Stand-in: The exchange window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include <memory>

#include "client/stubs/stub_wnd.h"
#include "client/ui/edit_box.h"

class CExchangeWnd : public CStubWnd {
public:
    CExchangeWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CExchangeWnd") {}

    static constexpr int kItems = 10;
    static constexpr int kPets = 10;
    // The partner's offered pets: their count and ids (index = the partner list's row).
    int32_t m_offeredPetCount = 0;
    int32_t m_offeredPetIds[kPets] = {};
    // The partner pet whose quality was shown last (-1 none).
    int32_t m_lastPartnerPet = -1;
    // The index of an offered pet, or -1.
    int FindPet(int32_t id) const {
        for (int i = 0; i < m_offeredPetCount && i < kPets; ++i)
            if (m_offeredPetIds[i] == id) return i;
        return -1;
    }
    // A pet record changed: 1 added or updated, 9 renamed, 10 removed (the player's pets), 23
    // a special partner pet's row.
    void UpdatePetEntry(int operation, int index) {
        Call("UpdatePetEntry", {stub_log::Int(operation), stub_log::Int(index)});
    }
    void ShowPetQuality(int index) { Call("ShowPetQuality", {stub_log::Int(index)}); }
    int32_t m_itemIds[kItems] = {};
    char m_itemDescs[kItems][500] = {};

    // The player's six offered places: an item id (0 none) and the typed count.
    static constexpr int kPlaces = 6;
    int32_t m_offerIds[kPlaces] = {};
    std::unique_ptr<CEditBox> m_countBoxes[kPlaces] = {
        std::make_unique<CEditBox>(nullptr, 21, 87, 34, 15, 0), std::make_unique<CEditBox>(nullptr, 59, 87, 34, 15, 0),
        std::make_unique<CEditBox>(nullptr, 97, 87, 34, 15, 0), std::make_unique<CEditBox>(nullptr, 21, 125, 34, 15, 0),
        std::make_unique<CEditBox>(nullptr, 59, 125, 34, 15, 0), std::make_unique<CEditBox>(nullptr, 97, 125, 34, 15, 0)};
};
