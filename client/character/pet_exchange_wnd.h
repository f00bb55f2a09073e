#pragma once
// The pet card: one pet that is not (or not necessarily) the player's own, shown from an
// exchange partner's offer, a shop's pets or a chat link: its name, figure, value rows and the
// sign of a special pet. It always opens together with the pet quality window, which shows
// the same pet's aptitudes and skills. The figure and the record belong to the person window.
#include <cstdint>

#include "client/ui/game_window.h"

class CCharacter;
struct CPetRecord;

class CPetExchangeWnd : public CGameWindow {
public:
    CPetExchangeWnd(int x, int y, int width, int height);
    ~CPetExchangeWnd() override = default;

    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }
    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;

    // Closes the card and forgets the linked pet asked for.
    static void OnCloseClick();
    // Asks the server for a linked pet ("show_pet_hyperlink"): its records then fill the quality
    // window and this card. The chat link click and the player menu's action call it.
    static void RequestLinkedPet(int32_t petId);
    // Shows the card with a figure and a record (both owned by the person window).
    void SetPet(CCharacter* figure, CPetRecord* pet);

    int32_t m_redraw = 0;
    CCharacter* m_figure = nullptr;
    CPetRecord* m_pet = nullptr;
    CPicture m_sign;
    CImageButton* m_closeButton = nullptr;

protected:
    void OnShow(bool open) override;
};
