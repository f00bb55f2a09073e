#pragma once
// The organisation (guild) window. An organisation NPC answers the player with records 149, and
// the window shows what they carry on five pages:
//   0  the member list, or for an organisation still being founded, the applicant list;
//   1  the savings: the total, the hero's cash and a ranking of the members' savings;
//   2  the research: the organisation's own skills (list 1) and the learnable ones (list 2);
//   3  the notes, which the leaders edit;
//   4  the wars and the war notice.
// Record 169 sub-types 28 and 29 open page 2 in its learn mode. Record 149 also carries data for
// the organisation state, roll and person windows; OnOrgMessage routes those sub-types on.
//
// The window's data and records are in org_wnd.cpp, its construction, pages and drawing in
// org_wnd_pages.cpp, and its mouse input, buttons, popup menus and command lines in
// org_wnd_input.cpp.
#include <cstdint>
#include <cstring>

#include "client/ui/animation.h"
#include "client/ui/game_window.h"
#include "platform/engine/bitmap.h"

class CEditBox;
class CHoverBox;
class CMainWindowText;
class CMultiLineEdit;
class CPopupMenu;
class CRecordReader;
class CScrollBar;
class CTextBox;
class CTextTarget;

class COrgWnd : public CGameWindow {
public:
    static constexpr int kPages = 5;
    static constexpr int kMembers = 200;
    static constexpr int kApplicants = 30;
    static constexpr int kRankingSlots = 50;
    static constexpr int kResearchSlots = 30;
    static constexpr int kFixedList1 = 13;   // list-1 slots that research items may fill
    static constexpr int kFixedList2 = 9;
    static constexpr int kWars = 50;
    static constexpr int kNoticeSize = 255;
    static constexpr int kRowHeight = 18;
    static constexpr int kVisibleMembers = 11;
    static constexpr int kVisibleApplicants = 7;
    static constexpr int kVisibleResearch = 4;
    static constexpr int kVisibleWars = 12;
    static constexpr int kFullRanking = 12;  // ranking lines the text box shows without scrolling
    static constexpr int kLearnTop = 150;    // the highest level learn mode teaches (list 1)
    static constexpr int kList2Top = 20;     // the highest level of a list-2 skill

    enum Page { kMembersPage = 0, kSavingsPage = 1, kResearchPage = 2, kNotesPage = 3, kWarPage = 4 };
    // The fifteen buttons; LayoutPage picks the active ones.
    enum Button {
        kClose, kExit, kFindPlayer, kMembersButton, kApplicantsButton, kDonate, kList1, kList2, kLearn,
        kNote1, kNote2, kEditNotes, kSubmitNotes, kWar0, kWar1, kButtonCount
    };
    // The seven scroll bars (UpdateScrollRange kinds name some of them).
    enum Bar { kMemberBar, kApplicantBar, kList1Bar, kList2Bar, kWarBar, kRankingBar, kNotesBar, kBarCount };

    struct Member {
        int32_t id = 0;             // 0 = free; a free record ends the list
        int32_t joinTime = 0;       // seconds since 1970-01-01 UTC
        uint8_t online = 0;
        int32_t savings = 0;
        int32_t contribution = 0;
        uint8_t level = 0;
        char name[20] = {};
        char title[20] = {};        // the post title; "－－" is no post
        int32_t postRank = 0;       // from the title (PostRank)
        uint8_t ranked = 0;         // work flag of BuildRanking
    };
    struct MemberDetails {
        int32_t id = 0;
        int8_t flag = 0;            // 1 shows line 503, others 504
        char text[12] = {};
        int32_t joinTime = 0;
        uint8_t level = 0;
        int32_t secondDate = 0;     // 0 = none
        int32_t kept = 0;
    };
    struct Applicant {
        int32_t id = 0;
        int16_t level = 0;
        char name[20] = {};
    };
    struct ApplicantDetails {
        int32_t id = 0;
        int8_t flag = 0;
        char text[12] = {};
        int32_t applyTime = 0;
        int32_t kept = 0;
    };
    // A research slot. List 2 keeps no level or points of its own.
    struct ResearchItem {
        int32_t id = 0;             // 0 = free; a free slot ends the list
        char name[200] = {};
        char desc[200] = {};        // "X<time>" while asked for, else the text
        int16_t level = 0;
        int32_t points = 0;
    };
    struct CurrentResearch {
        int32_t id = 0;             // 0 = none
        int16_t level = 0;
        char text[200] = {};
    };
    struct War {
        int32_t id = 0;             // 0 = free
        int32_t value = 0;
        char first[14] = {};
        char second[14] = {};
    };

    COrgWnd(void* instance, int x, int y, int width, int height);
    ~COrgWnd() override;

    // ---- widget operations ----
    int Reset(int value) override;
    void Show(bool open) override;
    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    // Member, applicant and research menus by own rank; elsewhere the window closes.
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // The mouse rests (screen point): the member and applicant details on page 0.
    int OnHover(int x, int y) override;

    // ---- records ----
    // One record 149 from its sub-type byte (record byte 2 short, 5 long).
    void OnOrgMessage(const CRecordReader& data);
    // A skill description (record 53, the recipe handler): stored in both research lists.
    void SetSkillText(int32_t id, const char* text);
    // The count of one scroll bar from the data: 1 members, 2 research, 3 notes, 4 wars.
    void UpdateScrollRange(int kind);
    // The savings ranking and its text.
    void BuildRanking();
    void FillRanking();
    // Fills the active buttons and entry and enables the page's scroll bar.
    void LayoutPage();

    // ---- input: menus, sorting and commands ----
    // What a popup menu item does (the item's argument).
    enum MenuAction {
        kAppoint1 = 1, kAppoint2, kAppoint3, kAppoint4, kDismiss, kBanish, kDemise, kAccept, kRefuse,
        kResearch0, kResearch1, kResearch2, kResearch3, kAbandon
    };
    // Sorts the members before the first free record: kind 1 by post, kind 2 by contribution
    // (ascending, then descending on the next call, and so on).
    void SortMembers(int kind);
    void SwapMembers(int a, int b);
    // The member menu and the appoint submenu of an own rank of 9 for the selected member.
    void BuildMemberMenu();
    void BuildAppointMenu();
    // The member menus of the own rank for the selected member; false when that rank gets none.
    bool BuildMemberMenus();
    // A button's press (Button) and a menu item's action (MenuAction).
    void PressAction(int button);
    void RunMenuAction(int action);
    // The notes line: "talk <npc># note.<kind + 1>." and the text with "^N" for each line feed,
    // cut at a character so that the line with its CR LF fits what one command line may carry.
    static size_t BuildNotesLine(char* out, size_t size, int32_t npcId, int kind, const char* text);
    // Fills and opens the details box for the member or applicant details block at a point.
    void ShowMemberDetails(int x, int y);
    void ShowApplicantDetails(int x, int y);

    // ---- the rules, for the input code and the tests ----
    // The post rank of a title: 99, 80, 70, 60, 50, 1 by the language lines it begins with, else 0.
    static int PostRank(const char* title);
    // Number of members before the first free record.
    int MemberCount() const;
    int ApplicantCount() const;
    int WarCount() const;
    // The list shown on page 2 (learn list 0: list 1).
    ResearchItem* ShownList() { return m_learnList == 0 ? m_list1 : m_list2; }
    // Whether a research row carries the current research's bar: a research is set (any id but
    // 0) and the row has its name.
    bool IsCurrentResearch(const ResearchItem& item) const {
        return m_currentResearch.id != 0 && std::strcmp(item.name, m_currentResearch.text) == 0;
    }
    // The player's level of the skill that has this name in the skill window; -1 when he has none.
    static int HeroSkillLevel(const char* name);
    // The two costs of the next level of a skill at level L, as the cost block shows them.
    int64_t ExperienceCost(int level) const;
    int64_t CashCost(int level) const;
    // Re-evaluates the Learn button for the selected list-1 item (left as it is when the skill
    // window has no skill of that name).
    void UpdateLearnButton();
    // x of the organisation name for a name of `length` characters, relative to the window.
    static int NameX(int length);
    // The hover box row of this window (research page): true when the row applied.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    // ---- header ----
    int32_t m_npcId = 0;
    int32_t m_ownRank = 1;          // 1..9
    char m_orgName[20] = {};
    uint8_t m_membersView = 1;      // page 0: 1 members, 0 applicants
    int32_t m_page = 0;
    int32_t m_learnMode = 0;
    int32_t m_learnList = 0;        // 0 research list 1, 1 research list 2
    int32_t m_tabsEnabled = -1;
    uint8_t m_tabRequest[kPages] = {1, 1, 1, 1, 1};
    int32_t m_savingsTotal = 0;
    int32_t m_demise = 0;

    // ---- members and applicants ----
    Member m_members[kMembers];
    int32_t m_selectedMember = -1;
    int32_t m_memberTop = 0;
    int32_t m_sortDirection = 0;
    MemberDetails m_memberDetails;
    Applicant m_applicants[kApplicants];
    int32_t m_selectedApplicant = -1;
    int32_t m_applicantTop = 0;
    ApplicantDetails m_applicantDetails;
    // The detail ids last asked for and last shown, -1 from each opening and closing.
    int32_t m_memberRequestId = -1;
    int32_t m_applicantRequestId = -1;
    int32_t m_shownDetailsId = -1;
    int32_t m_shownApplicantId = -1;

    // ---- savings ----
    int32_t m_ranking[kRankingSlots] = {};
    int32_t m_rankingCount = 0;

    // ---- research ----
    ResearchItem m_list1[kResearchSlots];
    ResearchItem m_list2[kResearchSlots];
    int32_t m_selected1 = -1, m_top1 = 0;
    int32_t m_selected2 = -1, m_top2 = 0;
    int16_t m_researchValue = 0;
    int16_t m_researchKept = 0;
    CurrentResearch m_currentResearch;

    // ---- notes and wars ----
    int32_t m_notesKind = 0;
    int32_t m_notesLines = -1;      // the editor's line count at the last draw
    int32_t m_warKind = 0;
    int32_t m_warCount = 0;
    War m_wars[kWars];
    int32_t m_selectedWar = -1;
    int32_t m_warTop = 0;
    char m_warNotice[kNoticeSize] = {};

    // ---- controls ----
    CPicture m_backs[6];            // back1..back6
    CPicture m_progressBack;        // jnback.tcb
    CImageButton* m_buttonList[kButtonCount] = {};
    CImageButton* m_activeButtons[5] = {};
    int32_t m_activeButtonCount = 0;
    CEditBox* m_donationBox = nullptr;
    CEditBox* m_researchBox = nullptr;
    CEditBox* m_warBox = nullptr;
    CMultiLineEdit* m_notesEdit = nullptr;
    CEditBox* m_activeEntry = nullptr;
    int32_t m_activeEntryCount = 0;
    CTextBox* m_noticeBox = nullptr;
    CTextBox* m_rankingBox = nullptr;
    CScrollBar* m_bars[kBarCount] = {};
    CAnimation m_progress[2];       // bar 1 (SkLine1) and bar 2 (SkLine2)
    WBitmap m_selectionBar;
    CPopupMenu* m_memberMenu = nullptr;
    CPopupMenu* m_appointMenu = nullptr;
    CPopupMenu* m_detailsBox = nullptr;
    CPopupMenu* m_applicantMenu = nullptr;
    CPopupMenu* m_researchMenu = nullptr;
    CPopupMenu* m_researchSubmenu = nullptr;

private:
    void ResetData();
    void OpenHeader(const CRecordReader& data, int nameOffset);
    void OnMember(const CRecordReader& data);
    void OnMemberDetails(const CRecordReader& data);
    void OnMemberRemoved(int32_t id);
    void OnApplicant(const CRecordReader& data);
    void OnApplicantDetails(const CRecordReader& data);
    void OnApplicantRemoved(int32_t id);
    void OnResearchPage(const CRecordReader& data);
    void OnResearchItem(const CRecordReader& data);
    void OnCurrentResearch(const CRecordReader& data);
    void OnNotesPage(const CRecordReader& data, int kind);
    void OnWarEntry(const CRecordReader& data);
    void SetWarNotice(const CRecordReader& data);
    void OnOwnSavings(int32_t savings);
    void Route(const CRecordReader& data);
    void Open();

    void DrawMembers(CMainWindowText* text, WCanvas& canvas);
    void DrawApplicants(CMainWindowText* text, WCanvas& canvas);
    void DrawSavings(CMainWindowText* text, WCanvas& canvas);
    void DrawResearch(CMainWindowText* text, WCanvas& canvas);
    void DrawCostBlock(CMainWindowText* text, const ResearchItem& item, bool list1);
    void DrawNotes(WCanvas& canvas);
    void DrawWars(CMainWindowText* text, WCanvas& canvas);
    void DrawSelection(WCanvas& canvas, int row);
    void DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y);

    // Input helpers (org_wnd_input.cpp).
    void WireButtons();
    int ClickTabs(int x);
    int ClickPage(WPARAM wParam, LPARAM lParam, int x, int y);
    bool ClickEntry(WPARAM wParam, int x, int y);
    void TrackSubmenu(CPopupMenu* menu, CPopupMenu* submenu);
    void Ask(const char* okLine, const char* question);
    void Learn();
    void SubmitNotes();
    const Member* SelectedMember() const;
    const Applicant* SelectedApplicant() const;
    const ResearchItem* SelectedResearch() const;
    uint8_t m_notesWereEditing = 0;
    uint8_t m_inMenuMove = 0;
};
