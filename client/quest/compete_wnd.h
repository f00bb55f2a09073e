#pragma once
// The competition vote window: an NPC's election. Up to twenty candidates with two numbers each,
// ranked by the second; a click on a candidate asks for the text the candidate wrote, Vote votes
// for the selected one, and a candidate on their own row may edit and send their text. Every
// request goes to the NPC as a "talk" line. Record 160 opens and fills it.
#include <cstdint>

#include "client/ui/game_window.h"

class CListBox;
class CMultiLineEdit;
class CRecordReader;
class CScrollBar;
class CWinGame;

class CCompeteWnd : public CGameWindow {
public:
    static constexpr int kCandidates = 20;
    static constexpr int kNameBytes = 40;
    // Help, close and vote are always in use; edit and confirm only on the player's own row.
    static constexpr int kCommonButtons = 3, kAllButtons = 5;

    struct Candidate {
        int32_t id = 0;
        int32_t first = 0;
        int32_t second = 0;
        char name[kNameBytes] = {};
    };

    CCompeteWnd(void* instance, int x, int y, int width, int height);
    ~CCompeteWnd() override;

    // Record 160, whole: sub-type 1 adds or updates a candidate and opens the window, sub-type 2
    // is the selected candidate's text.
    void OnMessage(CWinGame* game, const CRecordReader& record);

    // The buttons' actions.
    void Vote();
    void Edit();
    void Confirm();
    int OnScroll(int position, int);

    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int key, LPARAM keyData) override;
    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;

    int32_t m_npcId = 0;
    Candidate m_candidates[kCandidates];
    int32_t m_count = 0;
    int32_t m_buttonsInUse = kCommonButtons;
    CImageButton* m_helpButton = nullptr;
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_voteButton = nullptr;
    CImageButton* m_editButton = nullptr;
    CImageButton* m_confirmButton = nullptr;
    CListBox* m_list = nullptr;
    CMultiLineEdit* m_textBox = nullptr;
    CScrollBar* m_scrollBar = nullptr;

protected:
    void OnShow(bool open) override;

private:
    void AddCandidate(const CRecordReader& record);
    void SortAndRefill();
    void ClearCandidates();
    void StopEditing();
    // The button in use under a window point, or null.
    CImageButton* ButtonInUseAt(int x, int y) const;
    const Candidate* Selected() const;
};
