#pragma once
// The life-skill make window: record 185/1 brings a recipe (a product, up to six materials with
// the counts needed, a vitality or money cost and, for equipment, a tool of which up to five may
// be put in to raise the chance). The window compares the recipe with the bag, marks what is
// short, enables Make only when nothing is, and Make sends
// "vita <hero id> <recipe id> <tool id> <tool count> <returned byte>".
#include <cstdint>
#include <vector>

#include "client/items/life_product.h"
#include "client/ui/game_window.h"

class CRecordReader;

class CLifeMakeWnd : public CGameWindow {
public:
    static constexpr int kMaterials = 6;
    static constexpr int kMaxTools = 5;

    struct Material {
        int32_t id = 0;
        int32_t need = 0;
        int32_t index = -1;  // product-table entry, -1 when the table lacks it
    };
    struct Recipe {
        int32_t id = 0;
        int32_t imageId = 0;
        int8_t returned = 0;       // sent back with the make command
        int8_t vitalityCost = 0;
        int32_t moneyCost = 0;
        int32_t toolId = 0;
        int32_t toolIndex = -1;
        int32_t materialCount = 0;
        Material materials[kMaterials];
    };

    CLifeMakeWnd(void* instance, int x, int y, int width, int height);

    // Closed and centred; the recipe and the tool count cleared.
    int Reset(int value) override;
    // Buttons; tools dropped on the tool row; else the window is dragged.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    // The hover box names the tool or material under the mouse.
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    void Draw(WCanvas& canvas) override;

    // Record 185/1 from its sub-type byte on; `materials` is how many material pairs it holds.
    // The layout follows the choice window's mode (0 when that window was never made).
    void SetRecipe(const CRecordReader& data, int materials);
    // The bag's count of a product-table entry's name (0 for -1).
    int Have(int index) const;
    // True when the material lies outside the table (never drawn, never short) or the bag holds enough.
    bool IsShort(const Material& m) const;
    // Brings the tool count in line with the bag and enables Make when nothing is short; true
    // when something is short.
    bool UpdateAvailability();
    // The item-drag drop on the tool row: one more tool when the carried item is the tool.
    void DropTool();
    // The make line.
    void Make();
    bool IsMedicine() const { return m_layoutMode == 3; }
    // The cost beyond the hero's vitality (medicines) or money (equipment): drawn red.
    bool CostTooHigh() const;
    // Window-relative icon centre of material k: equipment in the upper row; medicines put
    // their leading materials with ids below 200 in the lower row and the rest above.
    void MaterialCentre(int k, int* x, int* y) const;

    static void OnMake();
    static void OnCancel();
    static void OnClose();

    std::vector<LifeProduct> m_products;
    Recipe m_recipe;
    int32_t m_toolCount = 0;
    int32_t m_layoutMode = 0;   // the choice window's mode when the recipe arrived
    // The pictures: the product, one per material, the tool.
    CPicture m_productIcon;
    CPicture m_materialIcons[kMaterials];
    CPicture m_toolIcon;
    CImageButton* m_makeButton = nullptr;
    CImageButton* m_cancelButton = nullptr;
    CImageButton* m_closeButton = nullptr;

private:
    const char* NameOf(int index) const;
};
