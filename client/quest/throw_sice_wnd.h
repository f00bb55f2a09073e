#pragma once
// The dice window: a timed bet on an item the team found (team record sub-type 25). It shows
// the item's icon and text and a bar that fills while the countdown runs; Bet sends the bet and
// closes the window, and when the countdown ends the window closes itself. Resting on the icon
// asks the server for the item's description, which the hover box then shows.
#include <cstdint>

#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CHoverBox;
class CRecordReader;
class CTextTarget;

class CThrowSiceWnd : public CGameWindow {
public:
    static constexpr int kBarSteps = 105;
    static constexpr int kTextBytes = 500;
    static constexpr int kLineBytes = 14;

    CThrowSiceWnd(void* instance, int x, int y, int width, int height);
    ~CThrowSiceWnd() override = default;

    // The offer, from record byte 3: item object id, template id, countdown seconds, text.
    void SetItem(const CRecordReader& data);
    // Moves the bar on by the time since the window opened; at the end (or with no countdown
    // at all) the window closes itself.
    void StepCountdown();
    // Sends "team bet" for the item and closes the window.
    void Bet();

    // The item text as the window shows it: breaks before bytes 14, 28, ..., at most two lines,
    // a longer text ending in three dots. A double-byte character is never split.
    static void LayoutText(const char* text, char* out, size_t size);

    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int key, LPARAM keyData) override;
    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;

    // The hover box's row of this window: the description once it has arrived, centred box.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    float m_countdown = 0;
    uint32_t m_startTick = 0;
    int32_t m_barSteps = kBarSteps;
    int32_t m_elapsed = 0;
    int32_t m_itemId = 0;
    int32_t m_templateId = 0;
    uint32_t m_countdownSeconds = 0;
    char m_itemDesc[kTextBytes] = {};
    char m_itemText[kTextBytes] = {};
    CPicture m_icon;
    CPicture m_barFrame, m_barLeft, m_barMiddle, m_barRight;
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_betButton = nullptr;

protected:
    void OnShow(bool open) override;
};
