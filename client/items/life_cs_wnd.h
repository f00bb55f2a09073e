#pragma once
// The life-skill choice window: the server opens it (record 185/0) for weapons, armour,
// jewellery or medicines, the player picks a kind, a level and (for equipment) a quality from
// three popup menus, and OK sends "vita <level value> <quality> <variant> <kind code>".
#include <cstdint>

#include "client/ui/game_window.h"

class CPopupMenu;

class CLifeCsWnd : public CGameWindow {
public:
    static constexpr int kModes = 4;            // 0 weapons, 1 armour, 2 jewellery, 3 medicines
    static constexpr int kMedicineMode = 3;
    static constexpr int kKindNames = 5;
    static constexpr int kQualityNames = 9;
    static constexpr int kLevelNames = 23;
    static constexpr int kNameSize = 20;
    static constexpr int kMenuItemHeight = 17;
    static constexpr int kMaxQuality = 9;

    CLifeCsWnd(void* instance, int x, int y, int width, int height);
    ~CLifeCsWnd() override;

    // Closed and centred; the choices cleared, the mode kept.
    int Reset(int value) override;
    // Buttons, then the open menus, else the window is dragged.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    // A right click anywhere closes the window.
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    void Draw(WCanvas& canvas) override;

    // After each opening by the server: the choices cleared, the mode's three menus refilled
    // (the level menu by the hero's level).
    void BuildMenus();
    // The menus' items.
    void ChooseKind(int kind);
    void ChooseLevel(int level);
    void ChooseQuality(int quality);
    // The OK button's line ("vita ..." with CR LF) for the current choices.
    void CommandLine(char* out, size_t size) const;
    // The level value the line carries.
    int LevelValue() const;
    // True for the medicines "HP Aid" and "MP Aid", whose level is always 120.
    bool IsAidKind() const;

    static void OnOk();
    static void OnCancel();
    static void OnKindButton();
    static void OnLevelButton();
    static void OnQualityButton();

    int32_t m_mode = 0;
    int32_t m_kind = 0;
    int32_t m_level = 0;
    int32_t m_quality = 0;
    char m_kindNames[kKindNames][kNameSize] = {};
    char m_qualityNames[kQualityNames][kNameSize] = {};
    char m_levelNames[kLevelNames][kNameSize] = {};
    CPopupMenu* m_kindMenus[kModes] = {};
    CPopupMenu* m_levelMenu = nullptr;
    CPopupMenu* m_qualityMenu = nullptr;
    // The menus of the current mode: its kind menu, the level menu and (modes 0-2) the quality menu.
    CPopupMenu* m_activeMenus[3] = {};
    CPicture m_medicineBackground;
    CImageButton* m_okButton = nullptr;
    CImageButton* m_cancelButton = nullptr;
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_kindButton = nullptr;
    CImageButton* m_levelButton = nullptr;
    CImageButton* m_qualityButton = nullptr;

private:
    void FillLevelMenu(int count, int first, int step, const char* format);
    void OpenMenu(CPopupMenu* menu, int x, int y);
    // The quality button takes part only in modes 0-2.
    void UpdateQualityButton();
};
