/*
 * Keeps a tree of compounding recipes sent by the server, shows the selected one with its
 * materials, and sends the commands to make it. A product table read from a text file turns ids
 * into names and icons. Each group, subgroup and recipe node holds its record in m_user, and a
 * click on a recipe node makes its record m_selected, on which drawing, hovering and quantities
 * rest. Because the selection points at a record the tree holds, records are freed through
 * DeleteSubtree or FreeAllRecords, which clear the selection when its recipe goes. Quantities are
 * worked out anew from the bag at each drawing with a recipe selected.
 */
#include "client/items/compound_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/actor/item_bag.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/items/learn_wnd.h"
#include "client/items/make_wnd.h"
#include "client/items/skill_wnd.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/social/org_wnd.h"
#include "client/ui/dialog_services.h"
#include "client/ui/hover_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "client/ui/tree_view.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"

namespace {

constexpr const char* kPack = "menu/compoundwnd.dat";
// Numbers of lines in the language text. kFirstPresetLine starts a run of kPresetGroups group
// names, and kModeLine a pair for modes 1 and 2.
constexpr int kCloseTipLine = 19, kFirstPresetLine = 119, kModeLine = 503, kNothingToMakeLine = 113;
constexpr int kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000;
constexpr int kTreeX = 20, kTreeY = 30, kTreeW = 202, kTreeH = 103;
constexpr int kHomeX = 480;
// Depths of the tree's nodes under its root.
constexpr int kGroupDepth = 1, kSubgroupDepth = 2, kRecipeDepth = 3;
// The product's icon square and the material slots (window-relative, bounds inclusive).
constexpr int kProductLeft = 14, kProductTop = 150, kProductSize = 34;
constexpr int kSlotLeft = 14, kSlotTop = 196, kSlotColumn = 100, kSlotRow = 38;

void SendRecipeLine(int32_t recipe, int32_t quantity) {
    char line[48];
    std::snprintf(line, sizeof line, "pf4 %d %d\r\n", static_cast<int>(recipe), static_cast<int>(quantity));
    DialogSendCommand(line);
}

// Takes a plain char, negative values included, which the C library's isspace must not be given.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One "%d" field: blanks, a sign, digits. False without a digit. Values past the int range
// stop at its ends.
bool ScanInt(const char* text, size_t size, size_t* pos, int32_t* out) {
    // Works on a local position, so a field that fails leaves both pos and out as they were.
    size_t p = *pos;
    while (p < size && IsSpace(text[p])) ++p;
    bool negative = false;
    if (p < size && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    if (p >= size || text[p] < '0' || text[p] > '9') return false;
    int64_t value = 0;
    while (p < size && text[p] >= '0' && text[p] <= '9') {
        // Past INT32_MAX the value stops growing while its digits are still read. It therefore
        // cannot overflow 64 bits, and the position ends up behind the whole number: 9999999999
        // comes out as INT32_MAX.
        if (value <= INT32_MAX) value = value * 10 + (text[p] - '0');
        ++p;
    }
    // The sign is applied before the limits, because INT32_MIN reaches one further from 0 than
    // INT32_MAX.
    if (negative) value = -value;
    *out = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int32_t(value);
    *pos = p;
    return true;
}

// One "%s" word into a 20-byte field: at most 19 bytes kept, the rest of the word skipped.
bool ScanWord(const char* text, size_t size, size_t* pos, char (&out)[20]) {
    size_t p = *pos;
    while (p < size && IsSpace(text[p])) ++p;
    if (p >= size || text[p] == 0) return false;
    size_t n = 0;
    while (p < size && text[p] != 0 && !IsSpace(text[p])) {
        if (n < sizeof out - 1) out[n++] = text[p];
        ++p;
    }
    out[n] = 0;
    *pos = p;
    return true;
}

// Copies a text field out of a record so that it can be used as a C string. The buffer is zeroed
// first, and its last byte is set to 0 again after the conversion, which works on the same buffer.
void CopyField(const CRecordReader& record, size_t offset, char* dst, size_t size, bool convert) {
    std::memset(dst, 0, size);
    record.CopyText(offset, dst, size);
    if (convert) ConvertInPlace(dst);
    dst[size - 1] = 0;
}

// The cast is not checked, so T has to match the node's depth: a group at 1, a subgroup at 2, a
// recipe at 3.
template <class T>
T* RecordOf(CTreeNode* node) {
    return node ? static_cast<T*>(node->m_user) : nullptr;
}

}  // namespace

// Takes an id, a name and an image number from the start of a line and skips the rest of it: "12
// ore 7 x" gives 12, ore and 7. Reading stops at the limit or at the first entry that lacks a
// field, and the entries before it are kept. The text needs no closing zero, since each step is
// bounded by size.
std::vector<CompoundProduct> ParseCompoundProducts(const char* text, size_t size, size_t limit) {
    std::vector<CompoundProduct> out;
    if (!text) return out;
    size_t line = 0;
    while (line < size && out.size() < limit) {
        CompoundProduct p;
        size_t pos = line;
        if (!ScanInt(text, size, &pos, &p.id) || !ScanWord(text, size, &pos, p.name) ||
            !ScanInt(text, size, &pos, &p.imageId))
            break;
        out.push_back(p);
        const void* feed = std::memchr(text + line, '\n', size - line);
        // A last line without a line feed has already been added, so the loop can end here.
        if (!feed) break;
        line = size_t(static_cast<const char*>(feed) - text) + 1;
    }
    return out;
}

CCompoundWnd::CCompoundWnd(int, int, int, int) {
    CWindowPacks packs(kPack);
    LoadBackground("menu/compoundwnd/back.tcb");
    m_closeButton = AddButton(210, 18, "menu/share/close.tca", nullptr, &CCompoundWnd::OnClose, LanguageLine(kCloseTipLine));
    // Made apart from AddButton, so Draw, ActiveButtonAt and the destructor each handle this
    // button separately.
    m_makeButton = new CImageButton(this, 174, 312, 0, 0, nullptr, "Arial", 700, 13, 6, 0, 0);
    m_makeButton->SetImage("menu/compoundwnd/make.tca");
    m_makeButton->m_onClick = &CCompoundWnd::OnMake;
    m_makeButton->SetEnabled(false);
    m_tree = new CTreeView(this, kTreeX, kTreeY, kTreeW, kTreeH, "menu/share/scroll.tca", nullptr, 0);
    m_tree->SetIcons("menu/share/addsub.tca");
    m_materialBar = new CScrollBar(this, 213, 185, 10, 119, "menu/share/scroll.tca", kScrollVertical, nullptr);
    m_materialBar->SetChangeCallback(&CCompoundWnd::OnMaterialScroll, 0);
    m_materialBar->SetCount(0);
    LoadProducts();
    // Comes last because it walks and clears the tree, which has to exist by then.
    Reset(0);
}

// The records go first: freeing them walks the tree, and clearing the selection resets the
// material bar, so both must still be there.
CCompoundWnd::~CCompoundWnd() {
    FreeAllRecords();
    // The global may still point at this button and would be left dangling by the delete below.
    if (g_hoveredImageButton == m_makeButton) g_hoveredImageButton = nullptr;
    delete m_makeButton;
    delete m_materialBar;
    delete m_tree;
}

void CCompoundWnd::LoadProducts() {
    WFile file;
    // Open returns 0 on success. If it fails the table stays empty, so FindProduct finds nothing
    // and the window shows no product names or icons.
    if (file.Open("menu/compoundwnd/product.txt") == 0)
        m_products = ParseCompoundProducts(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()), kProducts);
    file.Close();
    for (CompoundProduct& p : m_products) {
        ConvertInPlace(p.name);
        p.name[sizeof p.name - 1] = 0;
    }
}

int CCompoundWnd::Reset(int) {
    m_open = 0;
    SetX(kHomeX);
    SetY((kGameAreaHeight - m_height) / 2);
    // The selection is dropped before the records are freed, and the records are freed before the
    // tree is cleared, since the nodes hold the pointers to them. The product table is kept.
    SelectRecipe(nullptr);
    m_firstMaterial = 0;
    m_quantity = 0;
    m_maxQuantity = 0;
    m_mode = -1;
    FreeAllRecords();
    m_tree->Clear();
    return 1;
}

void CCompoundWnd::OnShow(bool open) {
    // Each opening starts from kOpenQuantity. The next drawing with a recipe selected lowers it to
    // what the bag allows.
    if (open) m_quantity = kOpenQuantity;
}

void CCompoundWnd::OnClose() {
    if (CCompoundWnd* w = item_links::CompoundWindow(false)) w->Show(!w->IsOpen());
}

// The make button is never enabled, so this is never reached.
void CCompoundWnd::OnMake() {
    if (CCompoundWnd* w = item_links::CompoundWindow(false)) w->MakeAction();
}

// A recipe with a second item is handed to the make window together with its materials. Other
// recipes are sent to the server directly with the chosen quantity.
void CCompoundWnd::MakeAction() {
    if (!m_selected) return;
    if (m_selected->secondItemId != 0) {
        CMakeWnd* make = item_links::MakeWindow(true);
        if (!make) return;
        make->Clear();
        // Counts only the materials found in the product table, so an unknown one leaves no gap in
        // the make window's list.
        int index = 0;
        for (int i = 0; i < m_selected->materialCount && i < kMaterials; ++i)
            if (const CompoundProduct* p = FindProduct(m_selected->materialIds[i]))
                make->SetMaterial(index++, p->id, p->name, m_selected->materialCounts[i], p->imageId, p->description);
        make->SetRecipe(m_selected->id, m_selected->secondItemId, m_selected->flag);
        if (const CompoundProduct* product = FindProduct(m_selected->productId)) make->SetTitle(product->name);
        make->Show(true);
        return;
    }
    // The bag may have changed since the last drawing, so the limit is worked out again before the
    // quantity is sent.
    UpdateQuantities();
    if (m_quantity > 0) {
        SendRecipeLine(m_selected->id, m_quantity);
    } else if (g_dialogServices.showNotice) {
        g_dialogServices.showNotice(LanguageLine(kNothingToMakeLine));
    }
}

void CCompoundWnd::QuantityDown() {
    // Going below 0 wraps to the maximum: with a maximum of 5 the steps are 1, 0, 5. QuantityUp
    // does not wrap but stays at the maximum.
    if (--m_quantity < 0) m_quantity = m_maxQuantity;
}

void CCompoundWnd::QuantityUp() {
    if (m_quantity < m_maxQuantity) ++m_quantity;
    else m_quantity = m_maxQuantity;
}

void CCompoundWnd::MakeAll() {
    // Sends the maximum that UpdateQuantities last worked out, whatever quantity is chosen.
    if (m_selected) SendRecipeLine(m_selected->id, m_maxQuantity);
}

// From the unset mode -1 the first switch leads to 1; after that 1 and 2 take turns.
void CCompoundWnd::SwitchMode() { m_mode = m_mode == 1 ? 2 : 1; }

// Grey below 0, orange for 0 to 2, yellow for 3 to 5, green for 6 to 8, and black from 9 up.
int CCompoundWnd::LevelColour(int difference) {
    if (difference < 0) return 0xA0A0A0;
    if (difference < 3) return 0xFF6600;
    if (difference < 6) return 0xE0E000;
    if (difference < 9) return 0x00E000;
    return kBlack;
}

// Positions count rows of two materials, so position 2 starts the list at material 4. The pointer
// is taken as a CWidget before it is cast to the window, because a base class need not lie at the
// same address as the whole object.
int CCompoundWnd::OnMaterialScroll(void* window, int position, int) {
    auto* self = static_cast<CCompoundWnd*>(static_cast<CWidget*>(window));
    if (self) self->m_firstMaterial = position * 2;
    return 0;
}

// ---- the tree's records ----------------------------------------------------------------------

CompoundProduct* CCompoundWnd::FindProduct(int32_t id) {
    // The pointer returned leads into m_products and stays good as long as that table is not
    // resized. It is filled once, during construction.
    for (CompoundProduct& p : m_products)
        if (p.id == id) return &p;
    return nullptr;
}

// The node is written only when the group is found, so callers set it to null beforehand.
CCompoundWnd::RecipeGroup* CCompoundWnd::FindGroup(int32_t id, CTreeNode** node) {
    CTreeNode* root = m_tree->GetRoot();
    for (int i = 0; i < root->GetChildCount(); ++i) {
        CTreeNode* n = root->GetChild(i);
        RecipeGroup* g = RecordOf<RecipeGroup>(n);
        if (g && g->id == id) {
            if (node) *node = n;
            return g;
        }
    }
    return nullptr;
}

CCompoundWnd::RecipeSubgroup* CCompoundWnd::FindSubgroup(CTreeNode* group, int32_t id, CTreeNode** node) {
    for (int i = 0; group && i < group->GetChildCount(); ++i) {
        CTreeNode* n = group->GetChild(i);
        RecipeSubgroup* s = RecordOf<RecipeSubgroup>(n);
        if (s && s->id == id) {
            if (node) *node = n;
            return s;
        }
    }
    return nullptr;
}

// A null subgroup finds nothing, so the result of a failed FindSubgroup can be passed on without a
// test.
CCompoundWnd::Recipe* CCompoundWnd::FindRecipe(CTreeNode* subgroup, int32_t id, CTreeNode** node) {
    for (int i = 0; subgroup && i < subgroup->GetChildCount(); ++i) {
        CTreeNode* n = subgroup->GetChild(i);
        Recipe* r = RecordOf<Recipe>(n);
        if (r && r->id == id) {
            if (node) *node = n;
            return r;
        }
    }
    return nullptr;
}

namespace {

// Deletes the record of one node and leaves the node itself. m_user is a void pointer, so the
// depth decides which type is deleted. The selected argument points to a copy of the selection,
// set to null when that recipe is deleted, which tells the caller to clear the real one.
bool FreeRecord(CTreeNode* node, void* selected, void*) {
    if (!node->m_user) return true;
    switch (node->m_depth) {
        case kGroupDepth: delete static_cast<CCompoundWnd::RecipeGroup*>(node->m_user); break;
        case kSubgroupDepth: delete static_cast<CCompoundWnd::RecipeSubgroup*>(node->m_user); break;
        case kRecipeDepth:
            if (*static_cast<void**>(selected) == node->m_user) *static_cast<void**>(selected) = nullptr;
            delete static_cast<CCompoundWnd::Recipe*>(node->m_user);
            break;
        default: break;
    }
    // Cleared so that a second visit to the same node does not delete its record again.
    node->m_user = nullptr;
    return true;
}

}  // namespace

// Frees the records below the node before deleting the nodes, which hold the pointers to them. A
// null node does nothing, so callers may pass the result of a failed search.
void CCompoundWnd::DeleteSubtree(CTreeNode* node) {
    if (!node) return;
    void* selected = m_selected;
    node->Visit(&FreeRecord, &selected, nullptr);
    // m_selected still holds the freed address here. SelectRecipe only compares it and then
    // overwrites it, and it also resets the mode and the material bar.
    if (!selected && m_selected) SelectRecipe(nullptr);
    m_tree->DeleteNode(node);
}

// Leaves the nodes in place with empty m_user pointers; Reset clears the tree afterwards.
void CCompoundWnd::FreeAllRecords() {
    if (!m_tree) return;
    void* selected = m_selected;
    CTreeNode* root = m_tree->GetRoot();
    for (int i = 0; i < root->GetChildCount(); ++i) root->GetChild(i)->Visit(&FreeRecord, &selected, nullptr);
    if (!selected && m_selected) SelectRecipe(nullptr);
}

// Two other windows also show the group, so its entry leaves the skill window and its level in the
// learn window becomes 0. The id is passed by value because the group's record is already gone by
// then.
void CCompoundWnd::RemoveGroup(int32_t id, CTreeNode* node) {
    DeleteSubtree(node);
    if (CSkillWnd* skills = item_links::SkillWindow(false)) skills->RemoveAssistantGroup(id);
    if (CLearnWnd* learn = item_links::LearnWindow(false)) learn->SetRowLevel(id, 0);
}

// Applies one server record. Byte 0 is its length and byte 2 its type; for tree records the ids
// follow by depth, the group's at 3, the subgroup's at 7 and the recipe's at 9. Types 1, 4, 6 and
// 7 create their own entry when it is missing, but not its parent, so a record that comes before
// its parent is dropped.
void CCompoundWnd::OnRecipeMessage(CWinGame*, const CRecordReader& record) {
    const int sub = record.U8(2);
    // Type 11 describes a product, not a tree node. Once the text is filled in, HoverDescriptions
    // shows it instead of asking for it.
    if (sub == 11) {
        if (CompoundProduct* p = FindProduct(record.U16(3)))
            CopyField(record, 5, p->description, sizeof p->description, true);
        return;
    }
    if (sub > 9) return;
    const int32_t groupId = record.I32(3);
    CTreeNode* groupNode = nullptr;
    RecipeGroup* group = FindGroup(groupId, &groupNode);
    if (sub == 1) {
        char name[32];
        // Kept unconverted, because the skill window below gets the name as it came; only the
        // group's own copy is converted.
        CopyField(record, 13, name, sizeof name, false);
        if (!group) {
            group = new RecipeGroup;
            group->id = groupId;
            groupNode = new CTreeNode();
            groupNode->m_user = group;
            m_tree->AddNode(nullptr, groupNode);
        }
        group->level = record.U16(7);
        group->value = record.I32(9);
        std::memcpy(group->name, name, sizeof name);
        ConvertInPlace(group->name);
        group->name[sizeof group->name - 1] = 0;
        groupNode->SetName(group->name);
        m_tree->Relayout();
        // The skill window's assistant page lists the group; a click on it opens this window.
        if (CSkillWnd* skills = item_links::SkillWindow(true))
            skills->AddRecipeGroup(groupId, name, nullptr, group->level, group->value, 1);
        if (CLearnWnd* learn = item_links::LearnWindow(false)) learn->SetRowLevel(groupId, group->level);
        return;
    }
    if (sub == 2) {
        char text[128];
        CopyField(record, 7, text, sizeof text, true);
        if (group) std::memcpy(group->description, text, sizeof text);
        // Passed on even when the tree has no such group.
        if (COrgWnd* org = item_links::OrgWindow()) org->SetSkillText(groupId, text);
        return;
    }
    if (!group) return;
    const int32_t subId = record.U16(7);
    CTreeNode* subNode = nullptr;
    RecipeSubgroup* subgroup = FindSubgroup(groupNode, subId, &subNode);
    CTreeNode* recipeNode = nullptr;
    switch (sub) {
        case 0: {
            // The length tells how deep the deletion goes: 7 bytes end after the group's id and 9
            // after the subgroup's. With other lengths a four-byte recipe id is read at 9.
            const int length = record.U8(0);
            if (length == 7) {
                RemoveGroup(groupId, groupNode);
            } else if (length == 9) {
                DeleteSubtree(subNode);
            } else if (FindRecipe(subNode, record.I32(9), &recipeNode)) {
                DeleteSubtree(recipeNode);
            }
            ReselectPresetGroup();
            return;
        }
        case 3:
            // This type holds the recipe's id in two bytes instead of four, so its fields start at
            // 11 and not at 13.
            if (Recipe* r = FindRecipe(subNode, record.U16(9))) {
                r->kind = record.I8(11);
                r->valueA = record.U16(12);
                r->valueB = record.U16(14);
                CopyField(record, 16, r->name, sizeof r->name, false);
            }
            return;
        case 4:
            // A subgroup that already exists is only renamed, and its recipes stay.
            if (!subgroup) {
                subgroup = new RecipeSubgroup;
                subgroup->id = subId;
                subNode = new CTreeNode();
                subNode->m_user = subgroup;
                m_tree->AddNode(groupNode, subNode);
            }
            CopyField(record, 9, subgroup->name, sizeof subgroup->name, true);
            subNode->SetName(subgroup->name);
            m_tree->Relayout();
            return;
        case 5:
            if (subgroup) CopyField(record, 9, subgroup->description, sizeof subgroup->description, true);
            return;
        default: break;
    }
    if (!subgroup) return;
    const int32_t recipeId = record.I32(9);
    Recipe* recipe = FindRecipe(subNode, recipeId, &recipeNode);
    // Types 6 and 7 can come in either order, so each can create the recipe. If 7 comes first, the
    // node keeps an empty name until 6 arrives.
    if (!recipe && (sub == 6 || sub == 7)) {
        recipe = new Recipe;
        recipe->id = recipeId;
        recipeNode = new CTreeNode("");
        recipeNode->m_user = recipe;
        m_tree->AddNode(subNode, recipeNode);
    }
    if (!recipe) return;
    switch (sub) {
        case 6:
            CopyField(record, 13, recipe->name, sizeof recipe->name, true);
            recipeNode->SetName(recipe->name);
            m_tree->Relayout();
            break;
        case 7:
            recipe->extraA = record.I16(13);
            recipe->extraB = record.I16(15);
            break;
        case 8: {
            recipe->productId = record.U16(13);
            recipe->flag = record.I8(15);
            recipe->second = record.I8(16);
            recipe->secondItemId = record.U16(17);
            const int length = record.U8(0);
            // A material takes 4 bytes from offset 19 on, first its id and then its count. A
            // length of 31 gives (31 - 19) / 4 = 3 pairs, with ids at 19, 23 and 27 and counts at
            // 21, 25 and 29.
            int pairs = length > 19 ? (length - 19) / 4 : 0;
            if (pairs > kMaterials) pairs = kMaterials;
            // Entries past the last pair are set to 0, so a shorter record leaves nothing behind
            // from an earlier one.
            for (int i = 0; i < kMaterials; ++i) {
                recipe->materialIds[i] = i < pairs ? record.U16(size_t(19 + 4 * i)) : 0;
                recipe->materialCounts[i] = i < pairs ? record.U16(size_t(21 + 4 * i)) : 0;
            }
            recipe->materialCount = pairs;
            break;
        }
        case 9:
            recipe->finalA = record.I8(13);
            recipe->finalB = record.I8(14);
            break;
        default: break;
    }
}

// ---- selection -------------------------------------------------------------------------------

void CCompoundWnd::SelectGroupByName(const char* name) {
    CTreeNode* node = m_tree->FindByName(name);
    if (!node) return;
    m_tree->SetCurrent(node);
    SelectRecipe(nullptr);
}

void CCompoundWnd::SetPresetGroup(const char* name) {
    // Stores the index of the language line that matches the name; without a match it stays -1 and
    // ReselectPresetGroup does nothing.
    m_presetIndex = -1;
    // A missing language line names no group.
    for (int i = 0; name && name[0] && i < kPresetGroups; ++i)
        if (std::strcmp(name, LanguageLine(kFirstPresetLine + i)) == 0) {
            m_presetIndex = i;
            return;
        }
}

void CCompoundWnd::ReselectPresetGroup() {
    if (m_presetIndex >= 0) SelectGroupByName(LanguageLine(kFirstPresetLine + m_presetIndex));
}

void CCompoundWnd::SelectRecipe(Recipe* recipe) {
    // Choosing the same recipe again changes nothing, so the scroll position and the mode are
    // kept.
    if (recipe == m_selected) return;
    m_selected = recipe;
    m_firstMaterial = 0;
    if (recipe) {
        // A recipe with flag 0 leaves the mode as it was. While that is -1, Draw writes no mode
        // text.
        if (recipe->flag != 0) m_mode = 1;
        // Materials stand two to a row: 8 of them give 4 - 1 = 3. With 0 or 1 the result would be
        // -1, which is raised to 0.
        const int count = recipe->materialCount / 2 - 1;
        m_materialBar->SetCount(count > 0 ? count : 0);
    } else {
        m_mode = -1;
        m_materialBar->SetCount(0);
    }
    m_materialBar->SetPosition(0);
}

// ---- quantities and drawing ------------------------------------------------------------------

int CCompoundWnd::HaveOf(int32_t materialId) {
    // The bag is asked by the product's name and not by its id. An unknown product or a missing
    // bag counts as having none.
    const CompoundProduct* p = FindProduct(materialId);
    const CItemBag* bag = item_links::Bag();
    return p && bag ? bag->GetTotalCountByName(p->name) : 0;
}

// Finds how often the scarcest material lets the recipe be made. Having 7 of one needed twice and
// 6 of another needed three times gives 3 and 2, so the maximum is 2. Materials missing from the
// product table are passed over, and if none sets a limit the maximum stays kNoLimit.
void CCompoundWnd::UpdateQuantities() {
    if (!m_selected) return;
    m_maxQuantity = kNoLimit;
    for (int i = 0; i < m_selected->materialCount && i < kMaterials; ++i) {
        if (!FindProduct(m_selected->materialIds[i])) continue;
        const int need = m_selected->materialCounts[i];
        // A material needed 0 times does not limit how many can be made.
        if (need <= 0) continue;
        const int most = HaveOf(m_selected->materialIds[i]) / need;
        if (most < m_maxQuantity) m_maxQuantity = most;
    }
    // The chosen quantity is only lowered here, so a smaller choice is left alone.
    if (m_maxQuantity < m_quantity) m_quantity = m_maxQuantity;
}

CImageButton* CCompoundWnd::ActiveButtonAt(int x, int y) const {
    if (m_closeButton->Contains(x, y)) return m_closeButton;
    // Without a selected recipe the make button is not drawn, so it must not react to the mouse
    // either.
    if (m_selected && m_makeButton->Contains(x, y)) return m_makeButton;
    return nullptr;
}

// Needs a selected recipe, which Draw has checked. It shows up to kShownMaterials from
// m_firstMaterial on, two to a row: with the first at 2, material 5 gets e = 3, which is column 1
// of row 1.
void CCompoundWnd::DrawMaterials(WCanvas& canvas) {
    for (int i = 0; i < m_selected->materialCount && i < kMaterials; ++i) {
        const CompoundProduct* p = FindProduct(m_selected->materialIds[i]);
        if (!p || i < m_firstMaterial || i >= m_firstMaterial + kShownMaterials) continue;
        const int e = i - m_firstMaterial, column = e % 2, row = e / 2;
        const int have = HaveOf(p->id), need = m_selected->materialCounts[i];
        const bool shortOf = have < need;
        char counts[40];
        std::snprintf(counts, sizeof counts, "(%d/%d)", have, need);
        DrawItemText(m_x + 54 + 100 * column, m_y + 202 + 37 * row, p->name, shortOf ? kRed : kBlack);
        DrawItemText(m_x + 54 + 100 * column, m_y + 214 + 37 * row, counts, shortOf ? kRed : kBlack);
        // Comes before the icon because earlier drawing lies in front.
        if (shortOf) DrawShortOverlay(canvas, m_x + 14 + 100 * column, m_y + 196 + 38 * row);
        DrawItemBagIcon(canvas, p->imageId, m_x + 31 + 100 * column, m_y + 213 + 38 * row);
    }
}

// Draws from front to back: texts and icons first, then the buttons, tree and scroll bar, and the
// background last.
void CCompoundWnd::Draw(WCanvas& canvas) {
    if (m_selected) {
        if (const CompoundProduct* product = FindProduct(m_selected->productId)) {
            DrawItemText(m_x + 63, m_y + 149, product->name, kWhite);
            DrawItemBagIcon(canvas, product->imageId, m_x + 31, m_y + 167);
        }
        if (const CompoundProduct* second = FindProduct(m_selected->secondItemId))
            DrawItemText(m_x + 96, m_y + 168, second->name, kWhite);
        // Has to come before the quantity is printed, so that the number shown fits what the bag
        // holds now.
        UpdateQuantities();
        DrawMaterials(canvas);
        char quantity[16];
        std::snprintf(quantity, sizeof quantity, "%d", static_cast<int>(m_quantity));
        if (CMainWindowText* text = MainWindowText()) text->DrawText(m_x + 120, m_y + 315, quantity, kWhite, 0, false);
    }
    if (m_mode == 1 || m_mode == 2) DrawItemText(m_x + 166, m_y + 194, LanguageLine(kModeLine + m_mode - 1), kBlack);
    DrawButtons(canvas);
    if (m_selected) m_makeButton->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
    m_tree->Render(canvas);
    m_materialBar->Render(canvas);
    DrawBackground(canvas);
}

// ---- mouse -----------------------------------------------------------------------------------

int CCompoundWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    // The scroll bar and the tree are offered the click before the buttons, and dragging starts
    // only when none of them took it.
    if (m_materialBar->OnLButtonDown(wParam, lParam)) return 1;
    if (m_tree->OnLButtonDown(wParam, lParam)) {
        CTreeNode* node = m_tree->GetSelected();
        // The depth is tested before the cast, since only recipe nodes hold a Recipe. A click that
        // leaves a group or subgroup selected clears the recipe.
        SelectRecipe(node && node->m_depth == kRecipeDepth ? RecordOf<Recipe>(node) : nullptr);
        return 1;
    }
    if (CImageButton* b = ActiveButtonAt(LocalX(lParam), LocalY(lParam))) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    BeginDrag();
    return 1;
}

int CCompoundWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (m_materialBar->OnLButtonUp(wParam, lParam)) return 1;
    if (m_tree->OnLButtonUp(wParam, lParam)) return 1;
    if (CImageButton* b = ActiveButtonAt(LocalX(lParam), LocalY(lParam))) b->OnRelease(wParam, lParam);
    return 1;
}

int CCompoundWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

// Called while the mouse moves, so requests are spaced: one goes out only when more than delay
// milliseconds have passed since the last, whichever product that was for. The unsigned difference
// stays right when the clock wraps to 0.
void CCompoundWnd::RequestProductDescription(int32_t id, int delay) {
    const uint32_t now = timeGetTime();
    if (now - m_lastDescRequest <= uint32_t(delay)) return;
    m_lastDescRequest = now;
    char line[48];
    std::snprintf(line, sizeof line, "desc product %d\r\n", static_cast<int>(id));
    DialogSendCommand(line);
}

void CCompoundWnd::HoverDescriptions(int x, int y) {
    if (!m_selected) return;
    // The square reaches from 14 to 48 across and from 150 to 184 down, ends included. The tooltip
    // is anchored at its lower right corner.
    if (x >= kProductLeft && x <= kProductLeft + kProductSize && y >= kProductTop && y <= kProductTop + kProductSize) {
        CompoundProduct* product = FindProduct(m_selected->productId);
        if (!product) return;
        if (!product->description[0])
            RequestProductDescription(product->id, kProductDescDelay);
        else if (g_dialogServices.showTooltip)
            g_dialogServices.showTooltip(product->description, m_y + 184, m_y + 184, m_x + 48);
        return;
    }
    for (int k = 0; k < kShownMaterials; ++k) {
        // Slot 3 is in the second column and second row, so it starts at 14 + 100 = 114 across and
        // 196 + 38 = 234 down.
        const int left = kSlotLeft + kSlotColumn * (k % 2), top = kSlotTop + kSlotRow * (k / 2);
        if (x < left || x > left + kProductSize || y < top || y > top + kProductSize) continue;
        // The slot under the mouse is turned into a material by adding the scroll offset: slot 3
        // with the first material at 2 is material 5.
        const int i = m_firstMaterial + k;
        if (i >= m_selected->materialCount || i >= kMaterials) return;
        CompoundProduct* material = FindProduct(m_selected->materialIds[i]);
        if (!material) return;
        if (!material->description[0] && timeGetTime() - m_lastDescRequest > uint32_t(kMaterialDescDelay)) {
            RequestProductDescription(material->id, kMaterialDescDelay);
        } else if (g_dialogServices.showTooltip) {
            const int anchor = m_y + top + kProductSize;
            g_dialogServices.showTooltip(material->description, anchor, anchor, m_x + left + kProductSize);
        }
        return;
    }
}

int CCompoundWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    // While the scroll bar or the tree takes the movement, neither button hovering nor
    // descriptions are handled.
    if (m_materialBar->OnMouseMove(wParam, lParam)) return 1;
    if (m_tree->OnMouseMove(wParam, lParam)) return 1;
    CancelCursorModeUnlessKept();
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ActiveButtonAt(x, y)) HoverButton(b, m_x, m_y, wParam, lParam);
    HoverDescriptions(x, y);
    return 1;
}
