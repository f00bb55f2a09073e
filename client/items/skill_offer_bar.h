#pragma once
#include <vector>

#include "client/items/skill_wnd.h"

class CRecordReader;
class WCanvas;

// The skill offer bar: skills the server offers for immediate use, drawn as up to five icons
// above the HUD. It keeps pointers into the skill page's entries.
class CSkillOfferBar {
public:
    static constexpr int kShown = 5;
    static constexpr int kX = 362, kY = 458, kPitch = 35, kBottom = 491;

    CSkillOfferBar() = default;
    virtual ~CSkillOfferBar() = default;
    CSkillOfferBar(const CSkillOfferBar&) = delete;
    CSkillOfferBar& operator=(const CSkillOfferBar&) = delete;

    // Record 185/2 from byte 3: flag byte, skill id.
    void OnMessage(const CRecordReader& data);
    // A left click at a game-screen point; 1 when the bar took it.
    int OnLButtonDown(int packedPoint);
    // The right button: a carried skill (mode 17) is dropped; 1 when it was.
    int CancelTargeting();
    void Draw(WCanvas& canvas);
    // Empties the list (the game screen's reset).
    void Clear() { m_entries.clear(); }

    std::vector<SkillEntry*> m_entries;
};

