#pragma once
// The pet compound window: fuses one of the player's pets with a fusion item dragged from the
// bag (tab 0) or with a second pet (tab 1), sending "pet <first># fuse <item or second>#".
// Two lists of the player's own pets, three rows visible each, with up and down buttons; on
// tab 1 the pet chosen in one list is greyed in the other, so a pet cannot be fused with itself.
//
// No control of the client opens it yet: the game screen's slot stays empty until one calls
// CPersonWnd::TogglePetCompound.
#include <cstdint>

#include "client/ui/game_window.h"

class CListBox;

class CPetCompoundWnd : public CGameWindow {
public:
    static constexpr int kNameRecords = 10;
    static constexpr int kVisibleRows = 3;
    static constexpr int kYellow = 0xF2F200;
    static constexpr int kBlack = 0x000000;
    static constexpr int kGrey = 0xC0C0C0;

    struct NameRecord {
        int32_t petId = 0;
        int32_t unused = 0;
        char name[100] = {};
    };

    CPetCompoundWnd(int x, int y, int width, int height);
    ~CPetCompoundWnd() override;

    int Reset(int value) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 0; }
    void Draw(WCanvas& canvas) override;

    // The person window's pet list changed: 1 a pet added or updated, 9 renamed, 10 removed.
    // Rows and name records follow the person window's records; a chosen pet that is gone is
    // forgotten.
    void OnPetListChanged(int kind, int index);
    void SelectTab(int tab);
    // Both lists' row callbacks: the pet of list row `row` becomes the first or second pet.
    void ChooseFirst(int row);
    void ChooseSecond(int row);
    // The lists' notifications (code, row): a click chooses.
    int FirstRowEvent(int code, int row);
    int SecondRowEvent(int code, int row);

    static void OnFuseClick();
    static void OnCancelClick();
    static void OnFirstUp();
    static void OnFirstDown();
    static void OnSecondUp();
    static void OnSecondDown();

    int32_t m_tab = 0;
    CPicture m_pairBackground;  // tab 1
    CPicture* m_itemIcon = nullptr;  // owned by the item image cache
    CImageButton* m_cancelButton = nullptr;
    CImageButton* m_fuseButton = nullptr;
    CImageButton* m_scrollButtons[4] = {};  // first up, first down, second up, second down
    CListBox* m_firstList = nullptr;
    CListBox* m_secondList = nullptr;
    char m_itemText[512] = {};
    uint8_t m_redraw = 0;
    int32_t m_firstPetId = 0;
    int32_t m_secondPetId = 0;
    int32_t m_firstSelected = -1;
    int32_t m_secondSelected = -1;
    int32_t m_itemId = 0;
    int32_t m_itemKind = -1;
    int32_t m_itemChosen = 0;
    NameRecord m_names[kNameRecords];
    int32_t m_firstTop = 0;
    int32_t m_secondTop = 0;

protected:
    void OnShow(bool open) override;

private:
    int Choose(CListBox* list, int row, int32_t* petId, int32_t* selected);
    void Refill();
    void Recolour(CListBox* list, int32_t greyPetId);
    void UpdateFuseButton();
    void Scroll(CListBox* list, int32_t* top, int delta);
    bool TryItem();
    int PetCount() const;
};
