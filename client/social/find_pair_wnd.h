#pragma once
// The find pair window: the server asks the player to name another player by id or by name, for
// "friend luck" (mode 0, record 70/13) or "friend marry" (mode 1, record 169/35). It has the
// find-player window's look.
#include <cstdint>

#include "client/social/find_wnd.h"

class CFindPairWnd : public CFindBoxesWnd {
public:
    static constexpr int kModeLuck = 0, kModeMarry = 1;
    // The longest id and name the marry mode takes; the luck mode sends at most the same name.
    static constexpr size_t kMaxIdBytes = 10, kMaxNameBytes = 24;

    CFindPairWnd(void* instance, int x, int y, int width, int height);

    // Closed, home position, both boxes empty; the mode stays.
    int Reset(int value) override;

    // The OK button: the id, else the name, as the mode's command.
    void Confirm();

    int32_t m_mode = kModeLuck;

protected:
    // The id box is the one that counts: choosing it empties the name.
    void OnBoxChosen(CEditBox* box) override;
    void DrawTexts(WCanvas& canvas) override;
    void OnShow(bool open) override;
};
