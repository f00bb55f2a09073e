#pragma once
// Stand-in: the pet exchange card.
#include "client/actor/character.h"
#include "client/character/pet_record.h"
#include "client/stubs/stub_wnd.h"

class CPetExchangeWnd : public CStubWnd {
public:
    CPetExchangeWnd(int x, int y, int w, int h) : CStubWnd("CPetExchangeWnd") {}
    // Takes a copy of the pet record and the preview character to show.
    void SetPet(const CPetRecord& pet, CCharacter* preview) {
        m_pet = pet;
        m_preview = preview;
        Call("SetPet", {stub_log::Int(pet.id)});
    }
    CPetRecord m_pet;
    CCharacter* m_preview = nullptr;
};
