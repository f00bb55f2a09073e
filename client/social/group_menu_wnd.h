#pragma once
// The group window: a union of up to eight teams of up to five members each, filled member by
// member from record 162/7 after the window asks for them ("team gInfo <own id>"). A team
// leader can leave the group from it, and the group's leader (the first member of the first
// team) can expel another member's team, with the two buttons or the right-click menu.
#include <cstdint>

#include "client/ui/game_window.h"

class CPopupMenu;
class CRecordReader;

class CGroupMenuWnd : public CGameWindow {
public:
    static constexpr int kTeams = 8;
    static constexpr int kMembers = 5;
    static constexpr int kNameSize = 20;
    // The member grid: two columns of four team bands, five 17-pixel places per band.
    static constexpr int kGridTop = 30, kGridBottom = 380, kBandHeight = 89, kPlaceHeight = 17;
    static constexpr int kColumn0Left = 38, kColumn0Right = 241, kColumn1Left = 270, kColumn1Right = 474;
    static constexpr int kColumnStep = 233;

    struct Team {
        int32_t field;   // kept, never written
        int32_t id[kMembers];
        int32_t value[kMembers];
        char name[kMembers][kNameSize];
    };

    CGroupMenuWnd(void* instance, int x, int y, int width, int height);
    ~CGroupMenuWnd() override;

    // Record 162/7 from its team byte: team 1..8, id, value, 19 bytes of name.
    void SetMember(const CRecordReader& data);
    // Record 162/8 while the window is open: forget every team and ask again.
    void RequestInfo();
    // The team and member place under a window-relative point; false outside the grid.
    static bool PlaceAt(int x, int y, int* team, int* member);
    // Selects the place under the point (clearing the old selection and both buttons first);
    // true when it holds a member.
    bool SelectAt(int x, int y);
    // What the hero may do to the selected member.
    bool MayExpel() const;
    bool MayLeave() const;
    void Leave();
    void Expel();
    void ClearTeams();

    void Draw(WCanvas& canvas) override;
    int Reset(int value) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;

    Team m_teams[kTeams] = {};
    int32_t m_selTeam = -1;
    int32_t m_selMember = -1;
    CPopupMenu* m_menu = nullptr;
    CPicture m_selBar;
    CImageButton* m_leaveButton = nullptr;
    CImageButton* m_expelButton = nullptr;

protected:
    void OnShow(bool open) override;

private:
    int32_t SelectedId() const;
    void MenuAction(int action);
};

// Opens the group window (made on first use) and asks for the group, or closes it when open.
void ToggleGroupMenuWnd();
