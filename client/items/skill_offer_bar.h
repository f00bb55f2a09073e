#pragma once
#include <vector>

#include "client/items/skill_wnd.h"

class CRecordReader;
class WCanvas;

// The skill offer bar: skills the server offers for immediate use, drawn as up to five icons
// above the HUD. It keeps the offered skills' ids and finds their records on the skill page
// each time it draws or takes a click: the page's records move and are emptied and refilled
// (a removed skill or group, a full resend of the groups), and an id always names the skill
// the server offered. Only an offered skill that the page holds, with an icon, takes a place on
// the bar: the places are numbered among those skills alone, so that the icon drawn at a place
// is the skill a click there takes.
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
    void Clear() { m_ids.clear(); }
    // A skill or group removed from the skill page: offered skills no longer on it leave the bar.
    void DropMissing(CSkillWnd& skills);
    // The page's record of an offered skill when it takes a place on the bar (held, with an
    // icon); its group and index on the skill page.
    static const SkillEntry* Shows(CSkillWnd& skills, int32_t id, int* group = nullptr, int* index = nullptr);

    std::vector<int32_t> m_ids;
};

