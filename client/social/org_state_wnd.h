#pragma once
// The organisation state window: the standing of the player's organisation at an organisation
// NPC (record 149 sub-types 14, 70 and 71): its name and a text, a pair of values shown as a
// fraction, eight figures, and Upgrade, which asks the NPC to raise the organisation.
// Sub-type 70 opens the window; 14 and 71 only store, so figures that arrive first wait in a
// closed window.
#include <cstdint>

#include "client/ui/game_window.h"

class CRecordReader;
class CScrollBar;

class COrgStateWnd : public CGameWindow {
public:
    COrgStateWnd(void* instance, int x, int y, int width, int height);
    ~COrgStateWnd() override;

    // Record 149 from its sub-type byte.
    void OnOrgMessage(const CRecordReader& data);
    // The Upgrade button: "talk <npc># upgrade".
    void Upgrade();

    int Reset(int value) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;

    int32_t m_npcId = 0;
    int32_t m_valueA = 0;
    int32_t m_valueB = 0;
    char m_name[40] = {};
    char m_text[40] = {};
    // The figures of sub-type 71, named by their offsets in the record.
    uint8_t m_f1 = 0, m_f2 = 0, m_f3 = 0;
    int32_t m_f4 = 0, m_f8 = 0, m_f12 = 0, m_f16 = 0, m_f20 = 0;
    // Sub-type 14's two values, kept and not shown.
    int16_t m_kept[2] = {};
    CScrollBar* m_bar = nullptr;
    int32_t m_topRow = 0;
    CImageButton* m_upgradeButton = nullptr;

protected:
    void DrawTexts(WCanvas& canvas) override;
};
