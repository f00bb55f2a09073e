#pragma once
// What the item windows reach outside themselves: the game screen's parts (cursor, hover box,
// item bag, count dialog, chat line, the pictures of cooldowns, locks and forbidden cells), the
// windows of other subsystems they consult, the hero's state and the clocks. One place, so that
// the game screen and the other windows can change shape without touching the windows' logic.
#include <cstdint>

class CAnimation;
class CBuyWnd;
class CCharacter;
class CCompoundWnd;
class CDecompoundWnd;
class CEquipProficiencyWnd;
class CSparCompoundWnd;
class COrgWnd;
class CLearnWnd;
class CLifeCsWnd;
class CLifeMakeWnd;
class CSkillOfferBar;
class CSkillWnd;
class CHoverBox;
class CInputCountWnd;
class CItemBag;
class CItemExtBagWnd;
class CItemWnd;
class CMakeWnd;
class CMetCompWnd;
class CMouseCursor;
class CPawnWnd;
class CPersonWnd;
class CPicture;
class CTipsWnd;

namespace item_links {

CItemBag* Bag();
CMouseCursor* Cursor();
CHoverBox* HoverBox();
// The bag window, made (with Reset) when `create` and missing.
CItemWnd* ItemWindow(bool create);
// The slot of extension bag 1..3 (null outside).
CItemExtBagWnd** ExtBagSlot(int bag);
// The count dialog, made on first use.
CInputCountWnd* CountDialog();
CBuyWnd* Shop();
CPawnWnd* Warehouse();
CPersonWnd* PersonWindow();
CMetCompWnd* MaterialCompound();
// The life-skill choice and make windows when they exist (the server's records make them).
CLifeCsWnd* LifeChoiceWindow();
CLifeMakeWnd* LifeMakeWindow();
CTipsWnd* TipsBanner();

// The hero is in the middle of an action: items cannot be picked up, dropped or used.
bool HeroBusy();
int HeroLevel();
int HeroMapId();
int32_t HeroRealId();
// The player's own id (the player data's).
int32_t HeroId();
int32_t HeroMoney();
// The hero's vitality (the stamina of the player data), which medicines cost.
int32_t HeroVitality();
int32_t HeroBankBalance();

// Inserts a text into the chat line and gives the chat line the keyboard focus.
void InsertIntoChatLine(const char* text);
// Drops the game screen's pending skill use.
void DropPendingSkill();
// Opens the world map on a map item.
void OpenWorldMapAt(int32_t itemId);
// Gives the pet capture window the item and shows it.
void OpenPetCapture(int32_t itemId);
// The hot-key bar slot 0..19 is emptied (and the server told).
void ClearHotKeyBarSlot(int slot);

// ---- the skill windows ----
// The skill and learn windows and the offer bar, made (with Reset) when `create` and missing.
CSkillWnd* SkillWindow(bool create);
CLearnWnd* LearnWindow(bool create);
CSkillOfferBar* OfferBar(bool create);
CCompoundWnd* CompoundWindow(bool create);
// The make window, made (with Reset) when `create` and missing.
CMakeWnd* MakeWindow(bool create);
// The crafting windows' slots (no creation: the server's records make them).
CDecompoundWnd* DecomposeWindow();
CEquipProficiencyWnd* ProficiencyWindow();
CSparCompoundWnd* SparWindow();
// The organisation window when it exists (it takes the crafting groups' descriptions).
COrgWnd* OrgWindow();
// Follow-the-leader mode is on; the hero's follow target is dropped.
bool FollowingLeader();
void ClearFollowTarget();
// The hot-key page the HUD shows (0..3).
int HotKeyPage();
// Keys go to the chat line first, or a text field has the keyboard.
bool ChatFirst();
bool TypingFocus();
// The game screen's last mouse point.
void MousePoint(int* x, int* y);
// The walking cell of the hero's scene character; false without one.
bool HeroCell(int* x, int* y);
void SendPerform(int32_t skillId, int32_t targetKind);
void SetPendingSkill(int32_t skillId);
// The game screen's action-ready time goes back to 0 (a skill's cooldown restarted).
void ResetActionReadyTime();
void ShowSkillWindowTip();
// The figure takes life skills of target kind 19.
bool IsLifeSkillTarget(const CCharacter* character);
// The hero's experience, group flags and the skill window's proficiency value.
int64_t HeroExperience();
int32_t* HeroGroupBits();
int32_t HeroLifeValue();

// Pictures the bag cells draw over their icons: the game screen's, loaded with it (all null
// while there is no game screen).
struct Art {
    CAnimation* cooldown = nullptr;   // shading frames of a running cooldown
    CAnimation* lock = nullptr;       // the locked item's animation
    CPicture* forbidden = nullptr;    // a cell the bag does not have
};
Art ItemArt();

}  // namespace item_links
