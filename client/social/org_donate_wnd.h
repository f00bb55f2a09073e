#pragma once
// The organisation donation window: the organisation's name and savings (from the organisation
// window), the hero's cash and an amount box whose Donate pays the amount into the savings at
// the organisation NPC ("talk <npc># savings.<amount>"). The organisation window's savings page
// does the same job; this window has a slot of its own.
#include "client/ui/game_window.h"

class CEditBox;
class CTextBox;

class COrgDonateWnd : public CGameWindow {
public:
    COrgDonateWnd(void* instance, int x, int y, int width, int height);
    ~COrgDonateWnd() override;

    // Sends the amount when the organisation window exists; otherwise nothing changes.
    void Donate();

    int Reset(int value) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;

    CTextBox* m_textArea = nullptr;
    CEditBox* m_amountBox = nullptr;

protected:
    void DrawTexts(WCanvas& canvas) override;
    void OnShow(bool open) override;
};
