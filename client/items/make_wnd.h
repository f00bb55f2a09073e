#pragma once
// The make window: one recipe whose result depends on up to three items the player adds. It
// lists the recipe's required materials with how many the bag holds, takes three bag items of
// kind 15 dropped into its slots, asks the server for the success rate of that combination
// ("pf4 ? <recipe> <item># <item># <item>#") and sends the make line ("pf4 <recipe> 1 <flag>
// <item># <item># <item>#"). The compound window's make action fills and opens it for a recipe
// with a second item; record 96 sub-types 9 (the rate) and 11 (a material's description) reach
// it after the compound window.
#include <cstdint>

#include "client/ui/game_window.h"

class CRecordReader;

class CMakeWnd : public CGameWindow {
public:
    static constexpr int kMaterials = 6;
    static constexpr int kSlots = 3;
    static constexpr int kMaterialKind = 15;
    static constexpr int kNameSize = 20;
    static constexpr int kTextSize = 500;
    static constexpr int kTitleSize = 24;
    // The drop slots (window-relative, bounds inclusive) and the required materials' squares.
    static constexpr int kSlotLeft = 20, kSlotTop = 289, kSlotStep = 82, kSquare = 34;
    static constexpr int kMaterialTop = 165, kMaterialRow = 41;
    static constexpr int kMaterialDescDelay = 2000, kSlotDescDelay = 1000;

    struct Material {
        int32_t id = 0;
        char name[kNameSize] = {};
        char description[kTextSize] = {};
        int32_t need = 0;
        int32_t imageId = 0;
    };
    struct Slot {
        int32_t itemId = 0;        // 0 = empty
        int32_t templateId = 0;
        char name[kNameSize] = {};
        char description[kTextSize] = {};
    };

    CMakeWnd(void* instance, int x, int y, int width, int height);

    // Closed at x 20, in the middle of the area above the bottom bar, everything cleared.
    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;
    // Buttons; a carried bag item dropped on a slot; else the window is dragged.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    // On a slot: it is emptied and the rate asked again; elsewhere the window closes.
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;

    // ---- filled by the compound window's make action ----
    // Materials, slots, recipe, title and rate emptied.
    void Clear();
    // Material `index` (0..5; others are ignored); texts are cut to their fields.
    void SetMaterial(int index, int32_t id, const char* name, int32_t need, int32_t imageId, const char* description);
    void SetRecipe(int32_t recipeId, int32_t secondItemId, int32_t flag);
    void SetTitle(const char* title);

    // Record 96, whole: sub-type 9 the rate, sub-type 11 a material's description.
    void OnMessage(const CRecordReader& record);
    // "pf4 ? <recipe> <slot ids>#".
    void QueryRate();
    // The make button: "pf4 <recipe> 1 <flag> <slot ids>#".
    void Make();
    // The bag no longer has the item: every slot holding it is emptied, then the rate is asked
    // once (while the window is open: a closed window holds nothing).
    void ForgetItem(int32_t itemId);
    void EmptySlot(int slot);
    // Every material has what it needs in the bag.
    bool MaterialsReady() const;
    // The slot or material square under a window-relative point, or -1.
    static int SlotAt(int x, int y);
    static int MaterialAt(int x, int y);

    static void OnMakeButton();
    static void OnCloseButton();

    char m_title[kTitleSize] = {};
    int32_t m_recipeId = 0;
    int32_t m_flag = 0;
    int32_t m_secondItemId = 0;
    Material m_materials[kMaterials];
    int32_t m_materialCount = 0;
    Slot m_slots[kSlots];
    int32_t m_rate = 0;
    int32_t m_rateExtra = 0;
    uint32_t m_lastRequest = 0;   // the window's last description request (ms)
    CImageButton* m_helpButton = nullptr;    // hit-tested, never drawn; its press only clicks
    CImageButton* m_makeButton = nullptr;
    CImageButton* m_closeButton = nullptr;

protected:
    void OnShow(bool open) override;

private:
    void ClearAll();
    void HoverSlot(int slot);
};
