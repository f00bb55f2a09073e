#pragma once
// The loot distribution window: the server offers an item (team record sub-type 26) to be handed
// to one of the team; the window shows the item's icon and name, its description when the mouse
// rests on the icon, and the candidates found in the team roster. Give sends the chosen
// candidate to the server and closes the window.
#include <cstdint>

#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CHoverBox;
class CListBox;
class CRecordReader;
class CTextTarget;

class CDistributeWnd : public CGameWindow {
public:
    static constexpr int kCandidates = 12;
    static constexpr int kNameBytes = 20;
    static constexpr int kDescBytes = 500;

    struct Candidate {
        int32_t id = 0;
        char name[kNameBytes] = {};
    };

    CDistributeWnd(void* instance, int x, int y, int width, int height);
    ~CDistributeWnd() override;

    // The offer, from its count (record byte 3): count, the candidates' ids, the item's object
    // id and image id, its 19-byte name. A negative count, or ids and item fields that pass the
    // record's end, leave the window as it was; of more than twelve candidates the first twelve
    // are kept. A new offer forgets the chosen row: Give waits for a row of this offer.
    void SetOffer(const CRecordReader& data);
    // The list's report: a click selects its row.
    int OnListEvent(int code, int row);
    // Sends "team give" with the selected row's candidate and the item, and closes the window.
    void OnGiveButton();
    // The candidate a list row stands for, or null.
    const Candidate* RowCandidate(int row) const;

    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int key, LPARAM keyData) override;
    // Closed, offer and selection forgotten.
    int Reset(int value) override;

    // The hover box's row of this window: its description once known, in the centred box.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    CPicture m_icon;
    CImageButton* m_giveButton = nullptr;
    CListBox* m_list = nullptr;
    int32_t m_selectedRow = -1;
    Candidate m_candidates[kCandidates];
    int32_t m_candidateCount = 0;
    // The candidate of each list row (candidates not in the roster get no row).
    int32_t m_rowCandidate[kCandidates] = {};
    int32_t m_itemId = 0;
    int32_t m_imageId = 0;
    char m_itemDesc[kDescBytes] = {};
    char m_itemName[kNameBytes] = {};

protected:
    void DrawTexts(WCanvas& canvas) override;
};
