#pragma once
// The player's own character window. Three pages share one frame: page 0 the status page
// (attributes and their points, equipment, signature, titles, combat values), page 1 the pet
// page and page 2 the organisation page. The window also holds every pet record of the client:
// the player's pets (0..9), an exchange partner's offered pets (10..19), a shop's pets
// (20..29) and one pet card; the pet windows and the trade windows read them.
//
// It lives in the game screen's slot m_personWnd, made on first need (HUD buttons, hot keys,
// the pet, signature, look and organisation records) and deleted with the game screen. Every
// button action reaches the window through that slot.
//
// The status page's attribute counters are process-wide (they need no window): a counter that
// differs from the hero's value is a point added but not applied yet.
#include <cstdint>

#include "client/character/org_member.h"
#include "client/character/pet_record.h"
#include "client/ui/game_window.h"
#include "platform/engine/bitmap.h"

class CCharacter;
class CEditBox;
class CHoverBox;
class CListBox;
class CMultiLineEdit;
class CPetQualityWnd;
class CPopupMenu;
class CRecordReader;
class CScrollBar;
class CTextTarget;

// The five base attributes being edited (the hero's order: record 61 sub-types 10..14) and the
// free points being edited.
extern int32_t g_attrEdit[5];
extern int32_t g_freePointsEdit;
// The selected pet's five attributes being edited (attribute order) and its free points.
extern int32_t g_petAttrEdit[5];
extern int32_t g_petFreePointsEdit;

class CPersonWnd : public CGameWindow {
public:
    static constexpr int kPets = 30;
    static constexpr int kOwnPets = 10;
    static constexpr int kAttributes = 5;
    static constexpr int kEquipCells = 12;
    static constexpr int kActiveButtons = 27;
    static constexpr int kCellSize = 40;
    static constexpr int kTitleShown = 11;        // bytes of a title shown before "..."
    static constexpr int kSignatureMax = 28;      // bytes a signature may have
    static constexpr int kPreviewWidth = 68, kPreviewHeight = 103;

    CPersonWnd(void* instance, int x, int y, int width, int height);
    ~CPersonWnd() override;

    // ---- widget operations ----
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }
    // Back to the state of a fresh login: closed, at the right edge, status page, no pets.
    int Reset(int value) override;

    // ---- the frame ----
    // Pages outside 0..2 are ignored; page 2 asks the server for the organisation's state.
    void SelectPage(int page);
    // Rebuilds the page's active buttons (and text boxes).
    void RefreshPage(int page);
    // The close button: Show(0) through the game screen's slot.
    static void OnClose();
    // The pet compound window: made on first use, then opened or closed. No control calls it yet.
    static void TogglePetCompound();

    // ---- the status page ----
    // Loads the counters from the hero; updates the buttons when the window exists.
    static void ResetAttributePoints();
    void UpdateAttributeButtons();
    void UpdateUpgradeButton();
    static void OnAttributePlus(int attribute);
    static void OnAttributeMinus(int attribute);
    static void OnApplyPoints();
    static void OnResetPoints();
    static void OnUpgrade();
    static void OnTurnHeroLeft();
    static void OnTurnHeroRight();
    static void OnSaveSignature();
    static void OnClearSignature();
    static void OnTitleButton();
    // Record 168 sub-types 0 and 1 for the hero: the signature is set (with its text) or cleared.
    void SetSignature(bool set, const char* text);
    // The title as the status page shows it: at most 11 bytes of whole characters, then "...".
    static void ShortTitle(const char* title, char* out, size_t size);
    // The hover box's row for this window: an equipment cell's item (index = bag slot + 1).
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    // ---- the pet records and the pet page ----
    static constexpr int kExchangeBank = 10;      // an exchange partner's pets: records 10..19
    static constexpr int kShopBank = 20;          // a shop's pets: records 20..29
    // Record 161 (the whole record), by its sub-type.
    void OnPetData(const CRecordReader& rec);
    // After every record 161: while a linked pet was asked for and the quality window is open,
    // the quality window and the card show the linked pet.
    void ShowLinkedPetCard();
    // Fills the quality window from a pet record: the eight shown values, the portraits of the
    // slots holding a skill and the record itself.
    static void FillQualityWindow(CPetQualityWnd& quality, CPetRecord& pet);
    // Shows a pet of another owner: the quality window (when open) takes the record, the card
    // opens with the card figure dressed as the pet. False when the quality window is closed.
    bool ShowForeignPet(CPetRecord& pet);
    // An index outside the own pets selects none.
    void SelectPet(int index);
    // The pet list's owner action: a click or right click on a row selects its pet.
    int OnPetListEvent(int code, int row);
    int OnScroll(int position, int);
    void ResetPetPoints();
    void UpdatePetAttributeButtons();
    void ClearExpiredPetStates();
    // The running state countdown of the first own pet that has one.
    bool GetPetStateTime(int* minutes, int* seconds);
    // The own pet with this id, or -1.
    int FindOwnPet(int32_t id) const;
    // The selected own pet, or null.
    CPetRecord* SelectedPet();
    // Puts the selected pet's link into the chat line (a Shift click on its row, menu item 1).
    void InsertSelectedPetLink();
    // The loaded picture of a pet skill (the fallback icon when it has none).
    static CPicture* LoadPetSkillPicture(int32_t skillId);
    // Loads the skill's picture from `format` (a path with the skill id), or the stand-in
    // "menu/pic/01.tcb" when that fails.
    static void LoadPetSkillPicture(CPicture& picture, const char* format, int32_t skillId);
    static void OnPetAttributePlus(int attribute);
    static void OnPetAttributeMinus(int attribute);
    static void OnApplyPetPoints();
    static void OnResetPetPoints();
    static void OnShowPet();
    static void OnHidePet();
    static void OnPetItems();
    static void OnFreePet();
    static void OnPetQuality();
    static void OnRenamePet();
    static void OnTurnPetLeft();
    static void OnTurnPetRight();
    void OnPetMenuItem(int item);

    // ---- the organisation page ----
    static constexpr int kMaxMembers = 200;
    static constexpr int kMaxJoinRequests = 30;
    static constexpr int kOrgRows = 6;            // rows a list shows
    // Record 149 from its sub-type on (the organisation window hands sub-types 80, 81, 91..96
    // and 255 here).
    void SetOrgMembers(const CRecordReader& data);
    // 1 the member list, 2 the join list: the list's scroll bar follows its used records.
    void UpdateOrgScrollRange(int list);
    // 2 by post, 3 by class, 4 by level (each level sort turns the order round); 1 nothing.
    void SortMembers(int column);
    void SwapMembers(int row);
    // 1 accepts, 2 refuses the selected join request.
    void AnswerJoin(int answer);
    void BuildMemberMenu(int32_t memberId);
    void BuildAppointMenu(const char* postText);
    // 1 banish, 2 hand over the lead, 3 private chat with the selected member.
    void OnMemberMenuItem(int item);
    // 1..4 appoint to a post, 5..8 remove from the member's post.
    void OnAppointItem(int item);
    void OnJoinMenuItem(int item);
    static void OnAddMemberFriend();
    static void OnLeaveTribe();
    static void OnAcceptJoin();
    static void OnRefuseJoin();
    // The member list's order: higher ranks first. 99 the leader, 90 a deputy, 80 a warden,
    // 70 a captain, 60 an elder, 50 a member, 0 anything else.
    static int PostRank(const char* postText);
    // The member and join list bars: their position is the list's top row.
    int OnMemberScroll(int position, int);
    int OnJoinScroll(int position, int);
    int CountMembers() const;
    int CountJoinRequests() const;

    // ---- data ----
    uint8_t m_signatureSet = 0;
    CPicture m_petBack;
    CPicture m_orgBack[3];
    CPicture m_petSign;              // menu/newplayer/baobao_sign.tcb
    int32_t m_page = 0;
    int32_t m_orgSubPage = 0;        // organisation sub-page 0 members, 1 join list, 2 note
    char m_orgName[40] = {};
    int32_t m_orgPost = 0;           // the player's post 5..9 (9 the leader)
    char m_orgPostText[20] = {};
    int32_t m_orgValues[10] = {};    // header values A..J
    int32_t m_orgValue609 = 0;       // nothing fills it: the row shows 0
    COrgMember m_members[kMaxMembers] = {};
    COrgJoinRequest m_joinRequests[kMaxJoinRequests] = {};
    int32_t m_memberTop = 0, m_joinTop = 0;
    int32_t m_selectedMember = 0, m_selectedJoin = 0;
    int32_t m_infoMemberId = -1;     // the member last asked about with "org info"
    int32_t m_infoJoinId = -1;       // the join request last right-clicked
    int32_t m_levelSortDescending = 0;
    CMultiLineEdit* m_noteView = nullptr;
    CScrollBar* m_memberScroll = nullptr;
    CScrollBar* m_joinScroll = nullptr;
    CScrollBar* m_noteScroll = nullptr;
    CPopupMenu* m_memberMenu = nullptr;
    CPopupMenu* m_appointMenu = nullptr;
    CPopupMenu* m_joinMenu = nullptr;
    uint8_t m_inMenuMove = 0;
    int32_t m_mouseOnPreview = 0;
    WBitmap m_frameBitmap;
    WBitmap m_previewBitmap;

    CImageButton* m_closeButton = nullptr;
    CImageButton* m_plusButtons[kAttributes] = {};
    CImageButton* m_minusButtons[kAttributes] = {};
    CImageButton* m_turnHeroLeft = nullptr;
    CImageButton* m_turnHeroRight = nullptr;
    CImageButton* m_applyPointsButton = nullptr;
    CImageButton* m_resetPointsButton = nullptr;
    CImageButton* m_upgradeButton = nullptr;
    CImageButton* m_saveSignatureButton = nullptr;
    CImageButton* m_clearSignatureButton = nullptr;
    CImageButton* m_titleButton = nullptr;
    CImageButton* m_petPlusButtons[kAttributes] = {};
    CImageButton* m_petMinusButtons[kAttributes] = {};
    CImageButton* m_renameButton = nullptr;
    CImageButton* m_turnPetLeft = nullptr;
    CImageButton* m_turnPetRight = nullptr;
    CImageButton* m_applyPetPointsButton = nullptr;
    CImageButton* m_resetPetPointsButton = nullptr;
    CImageButton* m_showPetButton = nullptr;
    CImageButton* m_hidePetButton = nullptr;
    CImageButton* m_petItemsButton = nullptr;
    CImageButton* m_freePetButton = nullptr;
    CImageButton* m_petQualityButton = nullptr;
    CImageButton* m_addFriendButton = nullptr;
    CImageButton* m_leaveButton = nullptr;
    CImageButton* m_acceptJoinButton = nullptr;
    CImageButton* m_refuseJoinButton = nullptr;
    CImageButton* m_activeButtons[kActiveButtons] = {};
    int32_t m_activeButtonCount = 0;

    // Equipment cells: bag slot and top-left corner of each.
    static const int32_t m_equipSlots[kEquipCells];
    static const int32_t m_equipSlotX[kEquipCells];
    static const int32_t m_equipSlotY[kEquipCells];
    int32_t m_hoveredEquipSlot = 0;  // bag slot of the cell under the mouse; 0 none
    // Attribute hint areas.
    int32_t m_attrLabelX[kAttributes] = {};
    int32_t m_attrLabelY[kAttributes] = {};
    char m_attrHints[kAttributes][50] = {};
    int32_t m_attrHintCount = 0;

    int32_t m_petStateTime[kOwnPets] = {};
    CPetRecord m_pets[kPets];
    CPetRecord* m_petCard = nullptr;
    int32_t m_petCount = 0, m_exchangePetCount = 0, m_shopPetCount = 0;
    CListBox* m_petList = nullptr;
    CScrollBar* m_petListScroll = nullptr;
    CEditBox* m_renameBox = nullptr;
    int32_t m_selectedPet = -1;
    int32_t m_summonedPet = -1;
    CPopupMenu* m_petMenu = nullptr;
    CEditBox* m_textBoxes[1] = {};
    int32_t m_textBoxCount = 0;
    CPicture* m_frame[9] = {};       // the game screen's framed-box pieces (not owned)
    uint8_t m_titleListOpen = 0;
    CListBox* m_titleList = nullptr;
    // The title keys of the list's rows 1.. as the list was opened: a click sends the title of the
    // row the player chose, whatever the hero's titles became since.
    static constexpr int kTitleRows = 20, kTitleKeySize = 6;
    char m_titleKeys[kTitleRows][kTitleKeySize] = {};
    int32_t m_titleKeyCount = 0;
    CMultiLineEdit* m_signatureEdit = nullptr;
    WBitmap m_selectionBar;          // 253 x 16, under the organisation page's selected row
    CCharacter* m_heroPreview = nullptr;
    CCharacter* m_petPreview = nullptr;
    CCharacter* m_cardPreview = nullptr;

    // The last "use" drop (ms), shared by every person window.
    static uint32_t s_lastUse;

protected:
    void OnShow(bool open) override;

private:
    void MakeButtons();
    // Puts the hero's look on the hero figure and reloads its animation.
    void DressHeroPreview();
    void DropTextFocus();
    // Status page parts of the widget operations; the input ones return -1 when not taken.
    void DrawStatusPage(WCanvas& canvas);
    void DrawTabsAndTitle(WCanvas& canvas);
    void DrawHeroFigure(WCanvas& canvas);
    void DrawEquipment(WCanvas& canvas);
    void DrawValues(WCanvas& canvas);
    int StatusLButtonDown(WPARAM wParam, LPARAM lParam, int x, int y);
    int StatusMouseMove(WPARAM wParam, LPARAM lParam, int x, int y);
    int StatusRButtonDown(int x, int y);
    int DropItem();
    // Pet page parts of the widget operations; the input ones return -1 when not taken.
    // The flashing highlight over an apply button whose points wait; `frame` is the game
    // screen's frame of that button.
    void DrawApplyFlash(WCanvas& canvas, const CImageButton* apply, int32_t& frame);
    void DrawPetPage(WCanvas& canvas);
    void DrawPetValues(WCanvas& canvas);
    void DrawPetStateCountdown();
    int PetLButtonDown(WPARAM wParam, LPARAM lParam, int x, int y);
    int PetMouseMove(WPARAM wParam, LPARAM lParam, int x, int y);
    int PetRButtonDown(WPARAM wParam, LPARAM lParam);
    // Record 161 parts.
    void AddOrUpdatePet(const CRecordReader& rec, int index, int32_t id);
    void RemovePet(int index);
    void SetPetSkill(CPetRecord& pet, const CRecordReader& rec);
    void TakeSkillIds(CPetRecord& pet, const CRecordReader& rec);
    void ForeignPetValues(const CRecordReader& rec, int32_t id);
    void ForeignPetAptitudes(const CRecordReader& rec, int32_t id);
    void ForeignPetSkills(const CRecordReader& rec, int32_t id);
    void AddExperienceChange(int32_t id, int32_t change);
    void RefreshPetRow(int index);
    void UpdatePetScroll();
    void RefillOpenQualityWindow();
    // The own pet the quality window shows, by id (0 when it shows none, or a record of another
    // bank); after the own records moved, FollowQualityPet points the window at that pet's
    // record again, or closes it when the pet is gone.
    int32_t QualityOwnPetId() const;
    void FollowQualityPet(int32_t id);
    // The equipment cell under a window point (edges included), or -1.
    static int EquipCellAt(int x, int y);
    // Organisation page parts of the widget operations; the input ones return -1 when not taken.
    void MakeOrgPage();
    void DrawOrgPage(WCanvas& canvas);
    void DrawOrgHeader();
    void DrawOrgLists(WCanvas& canvas);
    int OrgLButtonDown(WPARAM wParam, LPARAM lParam, int x, int y);
    int OrgMouseMove(WPARAM wParam, LPARAM lParam, int x, int y);
    int OrgRButtonDown(LPARAM lParam, int x, int y);
    int OrgButtonUp(WPARAM wParam, LPARAM lParam);
    // Members, header and note emptied; the join requests only with `joinsToo`.
    void ClearOrgData(bool joinsToo);
    void OnOrgNote(const CRecordReader& data);
    void OnOrgHeader(const CRecordReader& data);
    void OnOrgMember(const CRecordReader& data);
    void OnJoinRequest(const CRecordReader& data);
    void OnJoinRequestDetails(const CRecordReader& data);
    const COrgMember* SelectedMember() const;
    // The member and join request with these ids become the chosen ones again after their rows
    // moved (0: the choice is left as it is).
    void FollowOrgSelection(int32_t memberId, int32_t joinId);
    uint8_t m_memberPicked = 0, m_joinPicked = 0;   // the player picked the chosen row (a click)
    // One organisation record (SetOrgMembers keeps the choice around it).
    void SetOrgRecord(const CRecordReader& data);
    // The confirmation window with its OK line and question.
    static void Ask(const char* okLine, const char* question);
};
