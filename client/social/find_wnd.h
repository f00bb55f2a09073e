#pragma once
// The find-player window: the player looks a player up by id or by name, and adds the player
// the server found (record 70 sub-type 2) as a friend (mode 0), to the black list (mode 1) or
// to the team (mode 2). The friend panel, the organisation window and the game screen's player
// menu open it and set its mode; the dispatcher makes it for every friend record.
#include <cstdint>

#include "client/ui/game_window.h"

class CEditBox;
class CRecordReader;

// The ground the find-player and find pair windows share: the find pack's back, a name box at
// (14, 65) and a digits-only id box at (14, 111); the keyboard leaves a box that closes; a right
// click on a button or a box does nothing, elsewhere it closes the window.
class CFindBoxesWnd : public CGameWindow {
public:
    ~CFindBoxesWnd() override;
    // A click on a box focuses it (then `OnBoxChosen`), on a button presses it, elsewhere drags.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;

    CEditBox* m_nameBox = nullptr;
    CEditBox* m_idBox = nullptr;

protected:
    // A positive `nameLimit` lets the name box take a whole line (it scrolls), so that a name too
    // long reaches the window's own check; 0 keeps it to what fits.
    CFindBoxesWnd(int boxWidth, int nameLimit);
    // Both boxes lose the keyboard and their focus flags, and are emptied.
    void ReleaseBoxes();
    CEditBox* BoxAt(int x, int y) const;
    // Focuses the box under a click and places its caret.
    void FocusBox(CEditBox* box, WPARAM wParam, int x, int y);
    // What a click into `box` does to the other box, after the click focused it.
    virtual void OnBoxChosen(CEditBox* box) = 0;
    // Both boxes, the title (none when null) and the labels of the name and id boxes.
    void DrawBoxTexts(WCanvas& canvas, const char* title, const char* nameLabel, const char* idLabel);
};

class CFindWnd : public CFindBoxesWnd {
public:
    static constexpr int kModeFriend = 0, kModeBlacklist = 1, kModeTeam = 2;
    static constexpr int kNameBytes = 20;   // the longest name a search sends
    static constexpr int kFoundNameBytes = 12;

    CFindWnd(void* instance, int x, int y, int width, int height);

    // Closed, mode 0, home position, boxes empty, Add disabled, no player found.
    int Reset(int value) override;

    // The server's answer: the player's id and the first 12 bytes of `data` as the name, cut at
    // its first blank; both boxes show them and Add is enabled.
    void ShowResult(int32_t id, const CRecordReader& data);
    void EmptyBoxes();
    // The two buttons' actions.
    void Search();
    void Add();

    int32_t m_mode = kModeFriend;
    CImageButton* m_searchButton = nullptr;
    CImageButton* m_addButton = nullptr;
    CImageButton* m_closeButton = nullptr;
    int32_t m_foundId = 0;
    char m_foundName[20] = {};

protected:
    // A click into one box empties the other: the search takes one of them.
    void OnBoxChosen(CEditBox* box) override;
    void DrawTexts(WCanvas& canvas) override;
    void OnShow(bool open) override;
};

// Toggles the find-player window, made in its slot when missing: an open one closes; a closed one
// opens in `mode` (a negative mode keeps the current one), with both boxes emptied when asked.
void ToggleFindWnd(int mode, bool emptyBoxes);
