#pragma once
// The decompose window: the server opens it at an NPC (record 96 sub-type 10 with the NPC's
// id); the player drops one bag item anywhere on it and OK sends "pf4 <npc># 6502 <item>#".
// Only a drop from a bag slot that holds an item is taken; anything else empties the window
// and leaves OK and cancel disabled, so OK never sends an item the player did not put there.
#include <cstdint>

#include "client/ui/game_window.h"

class CRecordReader;

class CDecompoundWnd : public CGameWindow {
public:
    static constexpr int kDecomposeCode = 6502;

    CDecompoundWnd(void* instance, int x, int y, int width, int height);

    int Reset(int value) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;

    // Record 96 sub-type 10, whole: the NPC id of bytes 3..6.
    void SetNpc(const CRecordReader& record);
    // OK: the command with the stored ids, then the slot is emptied.
    void Decompose();
    // Empties the slot and disables OK and cancel.
    void EmptySlot();

    static void OnClose();
    static void OnOk();
    static void OnCancel();

    int32_t m_npcId = 0;
    int32_t m_itemId = 0;   // held by its id: shown and sent only while it is in the bag
    uint8_t m_placed = 0;
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_okButton = nullptr;
    CImageButton* m_cancelButton = nullptr;

private:
    void DrawTexts(WCanvas& canvas) override;
    void SetActionsEnabled(bool enabled);
};
