#pragma once
// The repair and appraise window a smith NPC opens.
//
// Repair mode shows the hero's twelve equipment places around a figure of the hero, one page of
// the bag, the hero's money and a repair-all button. Clicking an item asks the server to repair
// it ("repair > npc# item#", or ">>" for the NPC's second repair kind); the server answers with
// the cost (record 82 sub-type 0), which the player confirms in the message window, and OK sends
// the same line again. Appraise mode (record 97 sub-type 1) has its own back, no equipment places
// and asks "repair < npc# item#". Only items of kind 1 are shown and can be chosen; a bag page
// can be chosen only when the player's bag sizes (player data 72) give it a bag.
#include <cstdint>

#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CCharacter;
class CHoverBox;
class CRecordReader;
class CTextTarget;

class CRepairWnd : public CGameWindow {
public:
    static constexpr int kEquipSlots = 12;
    static constexpr int kPages = 4;
    static constexpr int kColumns = 6;
    static constexpr int kRows = 4;
    static constexpr int kCells = kColumns * kRows;
    static constexpr int kCell = 38;
    // Selection values: 0..23 a cell of the bag page, 24..35 an equipment place.
    static constexpr int kFirstEquipSelection = kCells;
    // Requests of one kind closer together than this are dropped.
    static constexpr uint32_t kRequestSpacingMs = 500;

    struct EquipPlace {
        int x, y;     // top-left of its 36 x 36 cell, window-relative
        int bagSlot;  // 96..107
    };
    static const EquipPlace kEquipPlaces[kEquipSlots];

    CRepairWnd(void* instance, int x, int y, int width, int height);
    ~CRepairWnd() override;

    using CGameWindow::Show;
    void Show(bool open) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }
    int Reset(int value) override;

    // Record 82 sub-types 1 and 2, record 97 sub-type 1 (the whole record): the repair kind is
    // byte 2, the NPC's id the int32 at byte 3.
    void SetNpc(const CRecordReader& record);
    // Repair mode (false) or appraise mode (true); the window takes the size of that mode's back.
    void SetAppraise(bool appraise);
    // Player data 72: base-100 digit i non-zero makes bag page i choosable.
    void SetBagPages(int32_t packedSizes);
    // The cost confirmation's OK: the repair line that asked for the cost again (that item's, or
    // all after repair-all), sound 2028. It repairs what the cost was asked for, whatever was
    // chosen since, and nothing once the window has closed.
    void RepairSelected();
    // Record 82 sub-type 0: the cost and the value after it, for the repair asked for last.
    void SetCost(int32_t cost, int32_t value2);

    // The bag slot a selection stands for (-1 for none).
    int SelectedBagSlot() const;
    // The bag grid's origin and the page tabs' origin of the current mode.
    int GridX() const { return m_appraise ? 13 : 23; }
    int GridY() const { return m_appraise ? 72 : 254; }

    // The hover box's row: a bag or equipment slot (index = slot + 1) holding an item of kind 1
    // shows its description with its big picture; other slots show the box's own text.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    // ---- state ----
    uint8_t m_appraise = 0;
    int32_t m_page = 0;
    int32_t m_selected = -1;
    int32_t m_pageAvailable[kPages] = {};
    int32_t m_repairKind = 0;  // 1: "repair >", else "repair >>"
    int32_t m_npcId = 0;
    int32_t m_itemId = 0;
    uint8_t m_askedAll = 0;  // the last repair asked for was repair-all
    // What the cost on show was asked for: the keeper, the repair kind, the item or all.
    struct PricedRepair {
        int32_t npcId = 0;
        int32_t kind = 0;
        int32_t itemId = 0;
        uint8_t all = 0;
    };
    PricedRepair m_priced;
    int32_t m_cost = 0;
    int32_t m_value2 = 0;
    uint32_t m_lastRepairTime = 0;
    uint32_t m_lastAppraiseTime = 0;
    uint8_t m_requestedRepair = 0;  // a repair request has been sent since the window was made
    uint8_t m_requestedAppraise = 0;
    // The hero as the window shows it; the scene dispatcher changes its looks with the hero's.
    CCharacter* m_preview = nullptr;

    CPicture m_repairBack;
    CPicture m_appraiseBack;
    CPicture m_selBox;
    CImageButton* m_repairAll = nullptr;
    CImageButton* m_close = nullptr;

private:
    // Page tabs, equipment places and bag cells under a window-relative point: true when the
    // point chose something (a tab, or an item that was then repaired or appraised).
    bool ChooseAt(int x, int y);
    void RequestSelected();
    // The cost question asked for this window closes unanswered (nothing sent).
    void ClosePriceQuestion();
    void DressPreview();
    void LayOutButtons();
    // The mouse rests on a slot: hover box and description request.
    void HoverSlot(int slot, int yBelow, int yAbove, int centreX);
    void DrawIcon(WCanvas& canvas, int slot, int x, int y);
};
