/*
 * Turns a player's choice of kind, level and quality into a "vita" command. m_mode must be set
 * before BuildMenus, which clears the choices and refills the popup menus for that mode; the menus
 * then call back the Choose methods, which change m_kind, m_level and m_quality. Those three are
 * indexes, not the values sent: Draw uses them to pick label texts, while LevelValue and
 * CommandLine turn them into numbers. The button callbacks are static and find the window through
 * item_links, so each checks it for null. Medicines have no quality, so that menu and button drop
 * out.
 */
#include "client/items/life_cs_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/shell/language_text.h"
#include "client/ui/coloured_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/main_window_text.h"
#include "client/ui/popup_menu.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"

namespace {

constexpr int kOkLine = 306, kCancelLine = 18;
constexpr int kKindLabelLine = 340, kLevelLabelLine = 174, kQualityLabelLine = 341;
constexpr int kMedicineLevelLine = 351, kFirstQualityLine = 352, kQualities = 4;
constexpr int kTitleLines[CLifeCsWnd::kModes] = {336, 119, 337, 123};
constexpr int kWhite = 0xFFFFFF, kGold = 0xFFD700;
constexpr int kAidLevel = 120;
// Offsets from the window's corner; the y values are those of the three down buttons, so each menu
// opens level with its button.
constexpr int kMenuX = 131, kKindY = 101, kLevelY = 123, kQualityY = 143;

// One kind of a mode: its menu text (a language line, or a text of its own when the line is
// 0), the code the server knows it by and its variant.
struct Kind {
    int line;
    const char* text;
    // Null in the unused slots of kKinds, which marks the end of a mode's kinds.
    const char* code;
    int variant;
};
// Rows follow the mode numbers, and a column is both the menu index and m_kind. Keep a row without
// gaps, because BuildMenus stops at the first slot without a code. Kinds that share a code are
// told apart by the variant: in row 1, kinds 0 and 1 both send HEAD_TYPE, with 1 and 2.
constexpr Kind kKinds[CLifeCsWnd::kModes][CLifeCsWnd::kKindNames] = {
    {{342, nullptr, "BLADE", 0}, {343, nullptr, "SWORD", 0}, {344, nullptr, "STICK", 0}},
    {{345, nullptr, "HEAD_TYPE", 1},
     {346, nullptr, "HEAD_TYPE", 2},
     {347, nullptr, "ARMOR_TYPE", 1},
     {348, nullptr, "ARMOR_TYPE", 2},
     {349, nullptr, "BOOTS_TYPE", 0}},
    {{634, nullptr, "RING_TYPE", 0}, {350, nullptr, "NECK_TYPE", 0}},
    {{0, "MP Recovery", "LIANDAN_MP", 0},
     {0, "HP Recovery", "LIANDAN_HP", 0},
     {0, "HP Aid", "LIANDAN_HELP_HP", 0},
     {0, "MP Aid", "LIANDAN_HELP_MP", 0}},
};

// Gives null for an index out of range and for an unused slot alike: mode 2 has two kinds, so
// KindOf(2, 2) is null. Callers need only this one check.
const Kind* KindOf(int mode, int kind) {
    if (mode < 0 || mode >= CLifeCsWnd::kModes || kind < 0 || kind >= CLifeCsWnd::kKindNames) return nullptr;
    const Kind& k = kKinds[mode][kind];
    return k.code ? &k : nullptr;
}

CLifeCsWnd* Window() { return item_links::LifeChoiceWindow(); }

// Callback and argument are stored at index m_count before AddItem adds the text, so that all
// three belong to the same entry; keep this order.
void AddMenuItem(CPopupMenu* menu, PopupItemCallback callback, int argument, const char* text) {
    menu->m_callbacks[menu->m_count] = callback;
    menu->m_args[menu->m_count] = argument;
    menu->AddItem(text, 0);
}

void DrawBold(int x, int y, const char* text, int colour) {
    if (CMainWindowText* out = MainWindowText()) out->DrawPlainText(x, y, text, colour);
}

}  // namespace

CLifeCsWnd::CLifeCsWnd(void*, int, int, int, int) {
    {
        // Lives only until the end of the inner block, so the window's picture loads belong inside
        // it.
        CWindowPacks packs("menu/lifecs.dat");
        LoadBackground("menu/lifecs/back.tcb");
        m_medicineBackground.LoadTcb("menu/lifecs/back1.tcb");
        m_okButton = AddButton(39, 169, "menu/share/newbutton.tca", DisplayText(const_cast<char*>(LanguageLine(kOkLine))),
                               &CLifeCsWnd::OnOk);
        m_cancelButton = AddButton(170, 169, "menu/share/newbutton.tca",
                                   DisplayText(const_cast<char*>(LanguageLine(kCancelLine))), &CLifeCsWnd::OnCancel);
        m_closeButton = AddButton(196, 17, "menu/share/cancel.tca", nullptr, &CLifeCsWnd::OnCancel);
        m_kindButton = AddButton(202, 101, "menu/share/down.tca", nullptr, &CLifeCsWnd::OnKindButton);
        m_levelButton = AddButton(202, 123, "menu/share/down.tca", nullptr, &CLifeCsWnd::OnLevelButton);
        m_qualityButton = AddButton(202, 143, "menu/share/down.tca", nullptr, &CLifeCsWnd::OnQualityButton);
        for (CPopupMenu*& menu : m_kindMenus) menu = new CPopupMenu(this, 1);
        m_levelMenu = new CPopupMenu(this, 1);
        m_qualityMenu = new CPopupMenu(this, 1);
    }
    for (CPopupMenu* menu : m_kindMenus) menu->m_itemHeight = kMenuItemHeight;
    m_levelMenu->m_itemHeight = m_qualityMenu->m_itemHeight = kMenuItemHeight;
    // Must stay last: Reset goes through UpdateQualityButton, which needs m_qualityButton to
    // exist.
    Reset(0);
}

CLifeCsWnd::~CLifeCsWnd() {
    // Outside the owned list in the medicines mode: deleted here then.
    if (std::find(m_buttons.begin(), m_buttons.end(), m_qualityButton) == m_buttons.end()) {
        // The global hover pointer may still point at this button and would dangle after the
        // delete.
        if (g_hoveredImageButton == m_qualityButton) g_hoveredImageButton = nullptr;
        delete m_qualityButton;
    }
    for (CPopupMenu* menu : m_kindMenus) delete menu;
    delete m_levelMenu;
    delete m_qualityMenu;
}

int CLifeCsWnd::Reset(int) {
    m_open = 0;
    CentreInGameArea();
    m_kind = m_level = m_quality = 0;
    UpdateQualityButton();
    return 1;
}

// Adds or removes the button so that it matches the mode. Searching the list first makes repeated
// calls harmless: the button is never listed twice. Removal does not delete it, so it can return
// when the mode changes; the destructor covers the case where it is still out.
void CLifeCsWnd::UpdateQualityButton() {
    auto at = std::find(m_buttons.begin(), m_buttons.end(), m_qualityButton);
    const bool wanted = m_mode != kMedicineMode;
    if (wanted && at == m_buttons.end()) m_buttons.push_back(m_qualityButton);
    if (!wanted && at != m_buttons.end()) m_buttons.erase(at);
}

// Entry i is labelled first + step * i and passes i to ChooseLevel. The numbers must agree with
// LevelValue, which works out the sent level again from the index alone. count must not exceed
// kLevelNames, and format must hold exactly one %d.
void CLifeCsWnd::FillLevelMenu(int count, int first, int step, const char* format) {
    m_levelMenu->Clear();
    for (int i = 0; i < count; ++i) {
        char label[kNameSize];
        std::snprintf(label, sizeof label, format, first + step * i);
        std::memcpy(m_levelNames[i], label, sizeof label);
        AddMenuItem(m_levelMenu, PopupMethod<CLifeCsWnd, &CLifeCsWnd::ChooseLevel>(), i, label);
    }
}

void CLifeCsWnd::BuildMenus() {
    m_kind = m_level = m_quality = 0;
    const int mode = std::clamp(int(m_mode), 0, kModes - 1);
    m_activeMenus[0] = m_kindMenus[mode];
    m_activeMenus[1] = m_levelMenu;
    // A null entry is skipped by the mouse and draw loops and ignored by OpenMenu.
    m_activeMenus[2] = mode == kMedicineMode ? nullptr : m_qualityMenu;
    std::memset(m_kindNames, 0, sizeof m_kindNames);
    std::memset(m_qualityNames, 0, sizeof m_qualityNames);
    std::memset(m_levelNames, 0, sizeof m_levelNames);

    CPopupMenu* kinds = m_kindMenus[mode];
    kinds->Clear();
    for (int i = 0; i < kKindNames; ++i) {
        const Kind* k = KindOf(mode, i);
        if (!k) break;
        const char* text = k->line ? LanguageLine(k->line) : k->text;
        CopyTextCut(m_kindNames[i], kNameSize, DisplayText(const_cast<char*>(text)));
        AddMenuItem(kinds, PopupMethod<CLifeCsWnd, &CLifeCsWnd::ChooseKind>(), i, m_kindNames[i]);
    }

    const int heroLevel = std::max(0, item_links::HeroLevel());
    if (mode == kMedicineMode) {
        // The line is the label's format: checked before use, a plain label otherwise.
        char format[kNameSize];
        CopyTextCut(format, sizeof format, LanguageLine(kMedicineLevelLine));
        // Exactly one percent sign, and that one part of %d, means snprintf reads just the one int
        // it is given. The test runs on the shortened copy, so a %d lost in the cut is noticed
        // too.
        const bool usable = std::strstr(format, "%d") && std::count(format, format + std::strlen(format), '%') == 1;
        FillLevelMenu(std::min(heroLevel / 10 + 1, 12), 10, 10, usable ? format : "%d level ");
    } else {
        // A hero of level 37 gets 37 / 5 = 7 entries, 10 to 40 in steps of 5; the limit of 23
        // entries ends at 120. Below level 5 the menu is empty. For medicines the same hero gets
        // 37 / 10 + 1 = 4 entries, 10 to 40 in tens, and 12 entries again end at 120.
        FillLevelMenu(std::min(heroLevel / 5, kLevelNames), 10, 5, "%d level  ");
        m_qualityMenu->Clear();
        for (int q = 0; q < kQualities; ++q) {
            CopyTextCut(m_qualityNames[q], kNameSize, DisplayText(const_cast<char*>(LanguageLine(kFirstQualityLine + q))));
            AddMenuItem(m_qualityMenu, PopupMethod<CLifeCsWnd, &CLifeCsWnd::ChooseQuality>(), q, m_qualityNames[q]);
        }
    }
    UpdateQualityButton();
    m_dirty = 1;
}

bool CLifeCsWnd::IsAidKind() const {
    const Kind* k = KindOf(m_mode, m_kind);
    return m_mode == kMedicineMode && k && std::strncmp(k->code, "LIANDAN_HELP_", 13) == 0;
}

// Medicines refill the level menu because aids and recoveries offer different levels. m_level
// survives the switch: with index 2 chosen, an aid sends 120, and going back to a recovery sends
// 30 again.
void CLifeCsWnd::ChooseKind(int kind) {
    if (!KindOf(m_mode, kind)) return;
    m_kind = kind;
    if (m_mode == kMedicineMode) {
        // The level chosen so far stays chosen; the aids know one level only.
        if (IsAidKind())
            FillLevelMenu(1, kAidLevel, 0, "%d level ");
        else
            FillLevelMenu(std::min(std::max(0, item_links::HeroLevel()) / 10 + 1, 12), 10, 10, "%d level ");
    }
    m_dirty = 1;
}

void CLifeCsWnd::ChooseLevel(int level) {
    // The limit is the size of m_levelNames, which Draw indexes with m_level, not the number of
    // entries now in the menu.
    if (level < 0 || level >= kLevelNames) return;
    m_level = level;
    m_dirty = 1;
}

void CLifeCsWnd::ChooseQuality(int quality) {
    if (quality < 0 || quality >= kQualityNames) return;
    m_quality = quality;
    m_dirty = 1;
}

// Mirrors the first and step values given to FillLevelMenu; change both together. Index 4 means 50
// for a recovery medicine and 30 for equipment.
int CLifeCsWnd::LevelValue() const {
    if (m_mode == kMedicineMode) return IsAidKind() ? kAidLevel : 10 * (m_level + 1);
    return 10 + 5 * m_level;
}

// Quality is sent counting from 1, with 0 for medicines. Armour kind 3 with level index 4 and
// quality index 1 gives "vita 30 2 2 ARMOR_TYPE"; the aid at kind 2 gives "vita 120 0 0
// LIANDAN_HELP_HP".
void CLifeCsWnd::CommandLine(char* out, size_t size) const {
    const Kind* k = KindOf(m_mode, m_kind);
    const int quality = m_mode == kMedicineMode ? 0 : std::min(m_quality + 1, kMaxQuality);
    std::snprintf(out, size, "vita %d %d %d %s\r\n", LevelValue(), quality, k ? k->variant : 0, k ? k->code : "");
}

// Only sends the line; the window is not closed here.
void CLifeCsWnd::OnOk() {
    if (CLifeCsWnd* w = Window()) {
        char line[80];
        w->CommandLine(line, sizeof line);
        DialogSendCommand(line);
    }
}

void CLifeCsWnd::OnCancel() {
    if (CLifeCsWnd* w = Window()) w->Show(false);
}

// x and y are relative to the window, while the menu is placed with the window's own position
// added. Before the first BuildMenus the active menus are null, so nothing opens.
void CLifeCsWnd::OpenMenu(CPopupMenu* menu, int x, int y) {
    if (!menu) return;
    menu->SetHoverArea(m_x, m_y, m_width, m_height);
    menu->OpenAt(m_x + x, m_y + y);
    m_dirty = 1;
}

void CLifeCsWnd::OnKindButton() {
    if (CLifeCsWnd* w = Window()) w->OpenMenu(w->m_activeMenus[0], kMenuX, kKindY);
}

void CLifeCsWnd::OnLevelButton() {
    if (CLifeCsWnd* w = Window()) w->OpenMenu(w->m_activeMenus[1], kMenuX, kLevelY);
}

void CLifeCsWnd::OnQualityButton() {
    if (CLifeCsWnd* w = Window()) w->OpenMenu(w->m_activeMenus[2], kMenuX, kQualityY);
}

int CLifeCsWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    for (CPopupMenu* menu : m_activeMenus) {
        if (!menu || !menu->IsOpen()) continue;
        // The open menu is given the click's position as a move first, then the click itself. A
        // click it does not take goes on to the next open menu and finally starts a drag.
        menu->OnMouseMove(this, int(lParam));
        if (menu->Click(this, int(lParam))) return 1;
    }
    BeginDrag();
    return 1;
}

int CLifeCsWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CancelCursorModeUnlessKept();
    // Menus come before buttons here: once one reports more than 0, no button gets the hover.
    for (CPopupMenu* menu : m_activeMenus)
        if (menu && menu->OnMouseMove(this, int(lParam)) > 0) return 1;
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) HoverButton(b, m_x, m_y, wParam, lParam);
    return 1;
}

int CLifeCsWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

void CLifeCsWnd::Draw(WCanvas& canvas) {
    const bool medicine = m_mode == kMedicineMode;
    const int mode = std::clamp(int(m_mode), 0, kModes - 1);
    DrawBold(m_x + 108, m_y + 14, LanguageLine(kTitleLines[mode]), kWhite);
    if (medicine) {
        DrawItemText(m_x + 30, m_y + 55, "Please choose the Kind, Level of ", kGold);
        DrawItemText(m_x + 30, m_y + 70, "your crafting. ", kGold);
    } else {
        DrawItemText(m_x + 33, m_y + 55, "Please choose the Kind, Level and ", kGold);
        DrawItemText(m_x + 33, m_y + 72, "Quality of your crafting.", kGold);
    }
    for (CPopupMenu* menu : m_activeMenus)
        if (menu) menu->Draw(canvas);
    DrawButtons(canvas);
    DrawItemText(m_x + 53, m_y + 103, DisplayText(const_cast<char*>(LanguageLine(kKindLabelLine))), kWhite);
    DrawItemText(m_x + 53, m_y + 123, DisplayText(const_cast<char*>(LanguageLine(kLevelLabelLine))), kWhite);
    DrawItemText(m_x + 53, m_y + 143, DisplayText(const_cast<char*>(LanguageLine(kQualityLabelLine))), kWhite);
    if (m_kind >= 0 && m_kind < kKindNames) DrawItemText(m_x + 131, m_y + 103, m_kindNames[m_kind], kWhite);
    // m_level may still hold an index from a recovery medicine, whose old label remains in
    // m_levelNames, so the aids' level is written out instead of looked up.
    if (medicine && IsAidKind())
        DrawItemText(m_x + 131, m_y + 123, "120 level", kWhite);
    else if (m_level >= 0 && m_level < kLevelNames)
        DrawItemText(m_x + 131, m_y + 123, m_levelNames[m_level], kWhite);
    if (!medicine && m_quality >= 0 && m_quality < kQualityNames)
        DrawItemText(m_x + 131, m_y + 143, m_qualityNames[m_quality], kWhite);
    // Without picture data for the medicines, the ordinary background is used.
    if (medicine && m_medicineBackground.m_data)
        DrawBackground(canvas, m_medicineBackground);
    else
        DrawBackground(canvas);
}
