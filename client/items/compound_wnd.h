#pragma once
// The crafting browser. The server describes what the player can make as a tree of recipe
// groups (one per crafting skill), sub-groups and recipes (record 96); the window keeps it in a
// tree control, shows the chosen recipe's product, its second item and every material with
// how many the bag holds against how many it needs, and works out how often the bag's
// contents allow the recipe. Product and material descriptions are asked from the server when
// the mouse rests on them. The skill window's assistant page opens it on a group.
//
// The make button is created disabled and stays so: the make action behind it (and the
// quantity, make-all and mode operations) are built and tested but no control reaches them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/ui/game_window.h"

class CRecordReader;
class CScrollBar;
class CTreeNode;
class CTreeView;
class CWinGame;

// One line of menu/compoundwnd/product.txt: an item that recipes make or use.
struct CompoundProduct {
    int32_t id = 0;
    int32_t imageId = 0;
    char name[20] = {};
    char description[200] = {};
};

// The product table's lines ("<id> <name> <image id>"), read as the window reads its file: from
// the first line while a line gives all three fields, at most `limit` entries. Names are cut
// to 19 bytes; the text is read only within `size` bytes. No text conversion.
std::vector<CompoundProduct> ParseCompoundProducts(const char* text, size_t size, size_t limit = 4000);

class CCompoundWnd : public CGameWindow {
public:
    static constexpr size_t kProducts = 4000;
    static constexpr int kMaterials = 6;
    static constexpr int kShownMaterials = 6;
    static constexpr int kNoLimit = 9999999;
    static constexpr int kOpenQuantity = 999999;
    static constexpr int kPresetGroups = 8;
    static constexpr int kProductDescDelay = 2000;
    static constexpr int kMaterialDescDelay = 1000;

    struct RecipeGroup {
        int32_t id = 0;
        int32_t level = 0;
        int32_t value = 0;
        char name[32] = {};
        char description[128] = {};
    };
    struct RecipeSubgroup {
        int32_t id = 0;
        char name[32] = {};
        char description[128] = {};
    };
    struct Recipe {
        int32_t id = 0;
        int8_t kind = 0;             // sub-type 3's three values, kept
        uint16_t valueA = 0;
        uint16_t valueB = 0;
        char name[32] = {};
        int16_t extraA = 0;          // sub-type 7's two values, kept
        int16_t extraB = 0;
        uint16_t productId = 0;
        int8_t flag = 0;             // nonzero switches the mode text on
        int8_t second = 0;
        uint16_t secondItemId = 0;
        int32_t materialIds[kMaterials] = {};
        int32_t materialCounts[kMaterials] = {};
        int32_t materialCount = 0;
        int8_t finalA = 0;           // sub-type 9's two values, kept
        int8_t finalB = 0;
    };

    CCompoundWnd(int x, int y, int width, int height);
    ~CCompoundWnd() override;

    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;

    // Every record 96, open or not.
    void OnRecipeMessage(CWinGame* game, const CRecordReader& record);
    // The first node named so becomes the tree's current node and the recipe choice is
    // cleared; an unknown name changes nothing.
    void SelectGroupByName(const char* name);
    // Which of the eight preset group names (language lines 119..126) this is, or -1.
    void SetPresetGroup(const char* name);
    void ReselectPresetGroup();
    void SelectRecipe(Recipe* recipe);

    // The first product-table entry with the id, or null.
    CompoundProduct* FindProduct(int32_t id);
    RecipeGroup* FindGroup(int32_t id, CTreeNode** node = nullptr);
    RecipeSubgroup* FindSubgroup(CTreeNode* group, int32_t id, CTreeNode** node = nullptr);
    // `shortId`: compared as the record's 16-bit id.
    Recipe* FindRecipe(CTreeNode* subgroup, int32_t id, CTreeNode** node = nullptr);
    // The bag's count of a material's name (0 when it is not in the table).
    int HaveOf(int32_t materialId);
    // The most the bag's materials allow and the shown quantity, which only falls.
    void UpdateQuantities();

    // ---- behind the disabled make button: nothing calls these ----
    // A recipe with a second item fills and opens the make window; otherwise "pf4 <recipe>
    // <quantity>", or language line 113 for a quantity of 0.
    void MakeAction();
    // The quantity one down (below 0 it wraps to the most) or up (at most the most).
    void QuantityDown();
    void QuantityUp();
    // "pf4 <recipe> <most>".
    void MakeAll();
    // The mode text between its two lines.
    void SwitchMode();
    // The colour of a level difference.
    static int LevelColour(int difference);

    std::vector<CompoundProduct> m_products;
    CTreeView* m_tree = nullptr;
    CScrollBar* m_materialBar = nullptr;
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_makeButton = nullptr;   // owned here, not in m_buttons: active with a recipe
    Recipe* m_selected = nullptr;
    int32_t m_firstMaterial = 0;
    int32_t m_quantity = 0;
    int32_t m_maxQuantity = 0;
    int32_t m_mode = -1;
    int32_t m_presetIndex = -1;
    uint32_t m_lastDescRequest = 0;

    static void OnClose();
    static void OnMake();

protected:
    void OnShow(bool open) override;

private:
    static int OnMaterialScroll(void* window, int position, int offset);
    void LoadProducts();
    // Frees the records of a node's subtree (the tree frees only names and nodes), then
    // deletes it; the selection is cleared when it lay inside.
    void DeleteSubtree(CTreeNode* node);
    void FreeAllRecords();
    void RemoveGroup(int32_t id, CTreeNode* node);
    // The active button under a window-relative point, or null.
    CImageButton* ActiveButtonAt(int x, int y) const;
    void DrawMaterials(WCanvas& canvas);
    void HoverDescriptions(int x, int y);
    // Sends "desc product <id>" when more than `delay` ms passed since the last request.
    void RequestProductDescription(int32_t id, int delay);
};
