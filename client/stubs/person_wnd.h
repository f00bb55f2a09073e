#pragma once
// Stand-in: the person window with its pet records and preview character.
#include "client/actor/character.h"
#include "client/stubs/stub_wnd.h"

class CPersonWnd : public CStubWnd {
public:
    static constexpr int kPets = 10;
    struct Pet { int32_t id = 0; int32_t body = 0; char rest[496] = {}; };

    CPersonWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CPersonWnd") {}
    void OnPetData(const CRecordReader& record) { Call("OnPetData", {stub_log::Ptr(record)}); }
    void RefreshPage(int page) { Call("RefreshPage", {stub_log::Int(page)}); }
    // Copies the hero's base attributes and free points into the point editor.
    void ResetAttributePoints() { Call("ResetAttributePoints", {}); }
    // Enables the upgrade button when the experience reached the next level.
    void UpdateUpgradeButton() { Call("UpdateUpgradeButton", {}); }

    uint8_t m_signatureMark = 0;
    char m_signature[50] = {};
    int m_page = 0;
    Pet m_pets[kPets];
    int m_selectedPet = -1;   // -1 = none
    // The nine equipment slots (96..107) the window shows; -1 = none listed.
    int32_t m_equipSlots[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    CCharacter m_preview;
};
