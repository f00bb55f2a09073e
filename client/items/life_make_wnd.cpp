/*
 * Shows a crafting recipe, checks it against the hero's bag and sends the "vita" line that makes
 * it. SetRecipe reads the recipe from a record and looks up its materials and tool in m_products,
 * keeping indexes into that table. Each Draw first calls UpdateAvailability, which counts the bag
 * again and sets both the Make button and the tool count, so the window follows changes in the
 * bag. Equipment uses a tool whose count sets the success rate; medicines use none and cost
 * vitality instead of money.
 */
#include "client/items/life_make_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/actor/item_bag.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/items/life_cs_wnd.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"

namespace {

constexpr int kTitleLine = 356, kMaterialsLine = 357, kToolsLine = 358, kMoneyLine = 359;
constexpr int kRateLine = 152, kMakeLine = 828, kCancelLine = 18;
constexpr int kWhite = 0xFFFFFF, kRed = 0xFF0000;
constexpr const char* kFallbackIcon = "item/bag/01.tcb";
// The rows: materials above (and the medicines' lower row), the tools below.
constexpr int kColumnX = 35, kColumnStep = 41, kUpperY = 87, kLowerY = 165;
// The tool row takes drops inside this box and names the tool over the wider one.
constexpr int kToolDropLeft = 76, kToolDropRight = 218, kToolTop = 151, kToolBottom = 204, kToolHoverLeft = 35,
              kToolHoverRight = 259;
// Indexed by the number of tools laid in: one gives 5 percent, three give 30, five give 100.
constexpr int kChance[CLifeMakeWnd::kMaxTools + 1] = {0, 5, 15, 30, 45, 100};
constexpr int kMedicineIdLimit = 200;

CLifeMakeWnd* Window() { return item_links::LifeMakeWindow(); }

// An id of 0 or less goes straight to the fallback icon without trying a file; callers pass 0 for
// a product that was not found. A file that fails to load or gives an invalid picture ends there
// too.
void LoadIcon(CPicture& picture, int32_t imageId) {
    picture.Free();
    char path[32];
    std::snprintf(path, sizeof path, "item/bag/%d.tcb", static_cast<int>(imageId));
    if (imageId <= 0 || picture.LoadTcb(path) != 0 || !IsPictureValid(&picture)) {
        picture.Free();
        picture.LoadTcb(kFallbackIcon);
    }
}

const char* Shown(int line) { return DisplayText(const_cast<char*>(LanguageLine(line))); }

}  // namespace

CLifeMakeWnd::CLifeMakeWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs("menu/lifemake.dat");
        LoadBackground("menu/lifemake/back.tcb");
        m_makeButton = AddButton(170, 272, "menu/share/newbutton.tca", Shown(kMakeLine), &CLifeMakeWnd::OnMake);
        m_cancelButton = AddButton(170, 297, "menu/share/newbutton.tca", Shown(kCancelLine), &CLifeMakeWnd::OnCancel);
        m_closeButton = AddButton(176, 17, "menu/share/cancel.tca", nullptr, &CLifeMakeWnd::OnClose);
    }
    m_products = LoadLifeProducts();
    Reset(0);
}

int CLifeMakeWnd::Reset(int) {
    m_open = 0;
    CentreInGameArea();
    m_toolCount = 0;
    m_recipe = Recipe{};
    // Stays disabled until a Draw has checked the bag.
    m_makeButton->SetEnabled(false);
    return 1;
}

void CLifeMakeWnd::SetRecipe(const CRecordReader& data, int materials) {
    // The choice window's mode lays the recipe out; a recipe before that window ever existed is
    // an equipment recipe.
    const CLifeCsWnd* choice = item_links::LifeChoiceWindow();
    // Copied once per recipe, so a later change of mode in the choice window does not disturb the
    // recipe on show.
    m_layoutMode = choice ? choice->m_mode : 0;
    Recipe r;
    r.id = data.I32(1);
    r.imageId = data.I32(5);
    // Read as a signed byte, so 0xFF becomes -1; Make sends the value back as it came.
    r.returned = static_cast<int8_t>(data.U8(9));
    r.vitalityCost = static_cast<int8_t>(data.U8(10));
    r.moneyCost = data.I32(11);
    if (!IsMedicine()) {
        r.toolId = data.I16(15);
        r.toolIndex = FindLifeProductById(m_products, r.toolId);
    }
    // Keeps the count within the fixed materials array whatever number the caller passes.
    r.materialCount = std::clamp(materials, 0, kMaterials);
    for (int k = 0; k < r.materialCount; ++k) {
        Material& m = r.materials[k];
        // Each material takes four bytes from byte 17, two for the id and two for the amount: the
        // third (k = 2) has its id at 25 and its amount at 27.
        m.id = data.I16(17 + 4 * k);
        m.need = data.I16(19 + 4 * k);
        m.index = FindLifeProductById(m_products, m.id);
    }
    // Replaced as a whole, so nothing of the previous recipe's materials or tool remains.
    m_recipe = r;

    LoadIcon(m_productIcon, r.imageId);
    for (int k = 0; k < kMaterials; ++k) {
        const Material& m = r.materials[k];
        if (k < r.materialCount)
            LoadIcon(m_materialIcons[k], m.index >= 0 ? m_products[size_t(m.index)].imageId : 0);
        else
            m_materialIcons[k].Free();
    }
    m_toolIcon.Free();
    // The last digit of the tool's image id is set to zero: 1234 loads picture 1230.
    if (!IsMedicine()) LoadIcon(m_toolIcon, r.toolIndex >= 0 ? m_products[size_t(r.toolIndex)].imageId / 10 * 10 : 0);
    m_dirty = 1;
}

const char* CLifeMakeWnd::NameOf(int index) const {
    return index >= 0 && size_t(index) < m_products.size() ? m_products[size_t(index)].name : nullptr;
}

// Counts by product name, not by id. A missing bag or an unknown product counts as 0.
int CLifeMakeWnd::Have(int index) const {
    const CItemBag* bag = item_links::Bag();
    const char* name = NameOf(index);
    return bag && name ? bag->GetTotalCountByName(name) : 0;
}

// A material not found in the product table is never short, so it does not block Make; Draw leaves
// it out as well.
bool CLifeMakeWnd::IsShort(const Material& m) const { return m.index >= 0 && Have(m.index) < m.need; }

// Returns true when a material or the tool is lacking, and enables Make only otherwise. With no
// tool in the bag the count drops to 0; with at least one, a count of 0 becomes 1, so the first
// tool is laid in without a drop. A higher count is left alone while one tool remains.
bool CLifeMakeWnd::UpdateAvailability() {
    bool anyShort = false;
    for (int k = 0; k < m_recipe.materialCount; ++k) anyShort = IsShort(m_recipe.materials[k]) || anyShort;
    if (!IsMedicine()) {
        if (Have(m_recipe.toolIndex) < 1) {
            m_toolCount = 0;
            anyShort = true;
        } else if (m_toolCount == 0) {
            m_toolCount = 1;
        }
    }
    m_makeButton->SetEnabled(!anyShort);
    return anyShort;
}

// Only peeks at the carried item; the caller ends the carry. The name is compared with the whole
// rest of the label, so it may contain spaces itself. The count rises only while the bag holds
// enough: with 3 owned and 3 laid in, 4 <= 3 fails and nothing is added.
void CLifeMakeWnd::DropTool() {
    CarriedItem carried;
    if (!PeekCarriedItem(&carried)) return;
    const CMouseCursor* cursor = item_links::Cursor();
    const char* name = NameOf(m_recipe.toolIndex);
    // The carried item's name: the label's text after its second space.
    const char* label = cursor ? cursor->m_label : "";
    const char* first = std::strchr(label, ' ');
    const char* second = first ? std::strchr(first + 1, ' ') : nullptr;
    if (name && second && std::strcmp(second + 1, name) == 0 && m_toolCount + 1 <= Have(m_recipe.toolIndex) &&
        m_toolCount < kMaxTools)
        ++m_toolCount;
    m_dirty = 1;
}

// Sends five numbers: hero id, recipe id, tool id, tool count and the recipe's returned byte. The
// tool count is the one the last Draw or drop left.
void CLifeMakeWnd::Make() {
    char line[96];
    std::snprintf(line, sizeof line, "vita %d %d %d %d %d\r\n", static_cast<int>(item_links::HeroId()),
                  static_cast<int>(m_recipe.id), static_cast<int>(m_recipe.toolId), static_cast<int>(m_toolCount),
                  static_cast<int>(m_recipe.returned));
    DialogSendCommand(line);
}

void CLifeMakeWnd::OnMake() {
    if (CLifeMakeWnd* w = Window()) w->Make();
}

// Takes the tools back out but leaves the window open. If the hero owns the tool, the next Draw
// sets the count to 1 again.
void CLifeMakeWnd::OnCancel() {
    if (CLifeMakeWnd* w = Window()) {
        w->m_toolCount = 0;
        w->m_dirty = 1;
    }
}

void CLifeMakeWnd::OnClose() {
    if (CLifeMakeWnd* w = Window()) w->Show(false);
}

int CLifeMakeWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (x >= kToolDropLeft && x <= kToolDropRight && y >= kToolTop && y <= kToolBottom) {
        if (!IsMedicine()) DropTool();
        // Must follow DropTool, which still needs the carried item and the cursor's label. The
        // carry ends even when the item was refused or the recipe is a medicine.
        EndCarry();
        return 1;
    }
    BeginDrag();
    return 1;
}

int CLifeMakeWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    const char* name = nullptr;
    if (!IsMedicine() && x >= kToolHoverLeft && x <= kToolHoverRight && y >= kToolTop && y <= kToolBottom)
        name = NameOf(m_recipe.toolIndex);
    // Runs only while no name is found, so the tool row wins and the loop ends at the first
    // material hit.
    for (int k = 0; k < m_recipe.materialCount && !name; ++k) {
        int cx = 0, cy = 0;
        MaterialCentre(k, &cx, &cy);
        // The box starts 20 above the row's y: 67 for the upper row, 145 for the lower.
        const int left = cx, top = cy == kUpperY ? 67 : 145;
        if (x >= left && x <= left + 40 && y >= top && y <= top + 39) name = NameOf(m_recipe.materials[k].index);
    }
    if (name && g_dialogServices.showTooltip) {
        const int my = MouseY(lParam) + 30;
        g_dialogServices.showTooltip(name, my, my, MouseX(lParam));
    }
    return CGameWindow::OnMouseMove(wParam, lParam);
}

int CLifeMakeWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

// Only colours the cost line red; it does not disable Make. A cost equal to what the hero has
// still counts as payable.
bool CLifeMakeWnd::CostTooHigh() const {
    return IsMedicine() ? m_recipe.vitalityCost > item_links::HeroVitality() : m_recipe.moneyCost > item_links::HeroMoney();
}

// Gives positions relative to the window. Medicine ids 150, 180, 420 have two leading ones, placed
// at (35, 165) and (76, 165), while 420 starts the upper row at (35, 87). Only the leading run
// counts: with 150, 420, 180 the last stays in the upper row, at (76, 87).
void CLifeMakeWnd::MaterialCentre(int k, int* x, int* y) const {
    if (!IsMedicine()) {
        *x = kColumnX + kColumnStep * k;
        *y = kUpperY;
        return;
    }
    // Medicines: the leading materials below id 200 take the lower row, the rest the upper.
    int leading = 0;
    while (leading < m_recipe.materialCount && m_recipe.materials[leading].id < kMedicineIdLimit) ++leading;
    if (k < leading) {
        *x = kColumnX + kColumnStep * k;
        *y = kLowerY;
    } else {
        *x = kColumnX + kColumnStep * (k - leading);
        *y = kUpperY;
    }
}

void CLifeMakeWnd::Draw(WCanvas& canvas) {
    // Must come first: DrawButtons needs the button's new state, and the tool row and the rate use
    // the corrected tool count.
    const bool anyShort = UpdateAvailability();
    CMainWindowText* text = MainWindowText();
    DrawButtons(canvas);
    if (text) text->DrawPlainText(m_x + 88, m_y + 14, LanguageLine(kTitleLine), kWhite);

    char counts[32];
    for (int k = 0; k < m_recipe.materialCount; ++k) {
        const Material& m = m_recipe.materials[k];
        if (m.index < 0) continue;
        int cx = 0, cy = 0;
        MaterialCentre(k, &cx, &cy);
        cx += m_x;
        cy += m_y;
        const int have = Have(m.index);
        if (have < m.need) DrawShortOverlay(canvas, cx - 15, cy - 15);
        DrawItemPicture(canvas, &m_materialIcons[k], cx, cy);
        // The owned amount is capped at the need: 12 owned of 5 needed shows "5/5", 3 owned shows
        // "3/5".
        std::snprintf(counts, sizeof counts, "%d/%d", std::min(have, int(m.need)), int(m.need));
        DrawItemText(cx - 12, cy + 20, counts, kWhite);
    }
    if (!IsMedicine()) {
        for (int j = 0; j < kMaxTools; ++j) {
            const int cx = m_x + kColumnX + kColumnStep * j;
            // Slots from m_toolCount on are marked as lacking: with two tools laid in, slots 0 and
            // 1 read "1/1" and the rest "0/1".
            if (j >= m_toolCount) DrawShortOverlay(canvas, m_x + 20 + kColumnStep * j, m_y + 150);
            DrawItemPicture(canvas, &m_toolIcon, cx, m_y + kLowerY);
            DrawItemText(m_x + 30 + kColumnStep * j, m_y + 185, j < m_toolCount ? "1/1" : "0/1", kWhite);
        }
    }
    if (text) {
        text->DrawText(m_x + 84, m_y + 53, Shown(kMaterialsLine), kWhite, 0, false);
        text->DrawText(m_x + 84, m_y + 129, Shown(kToolsLine), kWhite, 0, false);
    }
    char cost[96];
    if (IsMedicine()) {
        std::snprintf(cost, sizeof cost, "Vitality Cost:%d points", int(m_recipe.vitalityCost));
        DrawItemText(m_x + 69, m_y + 277, cost, CostTooHigh() ? kRed : kWhite);
    } else {
        std::snprintf(cost, sizeof cost, "%s:%d", Shown(kMoneyLine), int(m_recipe.moneyCost));
        DrawItemText(m_x + 65, m_y + 277, cost, CostTooHigh() ? kRed : kWhite);
    }
    // A medicine is all or nothing. For equipment only the tool count matters, so lacking
    // materials disable Make but do not lower the rate shown. The clamp keeps the index inside
    // kChance.
    const int chance = IsMedicine() ? (anyShort ? 0 : 100) : kChance[std::clamp(int(m_toolCount), 0, kMaxTools)];
    char rate[96];
    std::snprintf(rate, sizeof rate, "%s%d%%", Shown(kRateLine), chance);
    DrawItemText(m_x + 65, m_y + 300, rate, kWhite);
    DrawItemPicture(canvas, &m_productIcon, m_x + 34, m_y + 298);
    // Comes last, after the texts, icons and buttons that lie on it, as in the choice window.
    DrawBackground(canvas);
}
