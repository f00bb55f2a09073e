#pragma once
// Stand-in: the game screen, as far as the record dispatcher uses it: its pointer slots of
// game windows (empty until a record or a window creates them), its chat lists, and the
// fields that records write. The game screen's own code replaces it.
#include <cstdint>
#include <vector>

#include "client/actor/char_order_table.h"
#include "client/stubs/all_windows.h"
#include "client/stubs/chat_wnd.h"
#include "client/stubs/hot_key_bar.h"
#include "client/stubs/map_grid.h"
#include "client/stubs/item_bag.h"
#include "client/net/record_reader.h"
#include "client/stubs/stub_log.h"
#include "client/social/word_filter.h"
#include "client/ui/chat_list.h"
#include "client/ui/text_box.h"

// Every window slot: class and member name.
#define WIN_GAME_SLOTS(X)                                                                   \
    X(CAnswerWnd, m_answerWnd) X(CArkWnd, m_arkWnd) X(CAutoWnd, m_autoWnd)                  \
    X(CBookWnd, m_bookWnd) X(CBuyWnd, m_buyWnd) X(CCompeteWnd, m_competeWnd)                \
    X(CCompoundWnd, m_compoundWnd) X(CContributeListWnd, m_contributeListWnd)               \
    X(CContributeWnd, m_contributeWnd) X(CDakWnd, m_dakWnd) X(CDecompoundWnd, m_decompoundWnd) \
    X(CDianCardWnd, m_dianCardWnd) X(CDistributeWnd, m_distributeWnd)                       \
    X(CEncouragementRateWnd, m_encouragementRateWnd) X(CEncouragementWnd, m_encouragementWnd) \
    X(CEquipProficiencyWnd, m_equipProficiencyWnd) X(CErnieWnd, m_ernieWnd)                 \
    X(CErrorNoticeWnd, m_errorNoticeWnd) X(CExchangeWnd, m_exchangeWnd)                     \
    X(CFindPairWnd, m_findPairWnd) X(CFindWnd, m_findWnd) X(CFriendWnd, m_friendWnd)        \
    X(CGiveWnd, m_giveWnd) X(CGourdChannelWnd, m_gourdChannelWnd) X(CGourdWnd, m_gourdWnd)  \
    X(CGroupMenuWnd, m_groupMenuWnd) X(CHairChangeWnd, m_hairChangeWnd)                     \
    X(CHoverBox, m_hoverBox) X(CIntelligenceQuestionWnd, m_intelligenceQuestionWnd)         \
    X(CItemWnd, m_itemWnd) X(CLearnWnd, m_learnWnd) X(CLifeCsWnd, m_lifeCsWnd)              \
    X(CLifeMakeWnd, m_lifeMakeWnd) X(CLookWnd, m_lookWnd) X(CMakeWnd, m_makeWnd)            \
    X(CMarriageWnd, m_marriageWnd) X(CMasterSysFriendWnd, m_masterSysFriendWnd)             \
    X(CMasterSysInfoWnd, m_masterSysInfoWnd) X(CMasterSysPromoteWnd, m_masterSysPromoteWnd) \
    X(CMasterSysRookieWnd, m_masterSysRookieWnd) X(CMasterSysSignWnd, m_masterSysSignWnd)   \
    X(CMasterSysWnd, m_masterSysWnd) X(CMessageWnd, m_messageWnd) X(CMetCompWnd, m_metCompWnd) \
    X(CMobileBankSafeWnd, m_mobileBankSafeWnd) X(CMobileBankWnd, m_mobileBankWnd)           \
    X(CMouseCursor, m_mouseCursor) X(CMysteryChestWnd, m_mysteryChestWnd)                   \
    X(CNoticePopup, m_noticePopup) X(CNoticeWnd, m_noticeWnd) X(COnLineMsgWnd, m_onLineMsgWnd) \
    X(COrgWnd, m_orgWnd) X(CPawnWnd, m_pawnWnd) X(CPersonWnd, m_personWnd)                  \
    X(CPetCmdWnd, m_petCmdWnd) X(CPetExchangeWnd, m_petExchangeWnd)                         \
    X(CPetQualityWnd, m_petQualityWnd) X(CProgressWnd, m_progressWnd) X(CQuestWnd, m_questWnd) \
    X(CQuitWnd, m_quitWnd) X(CRepairWnd, m_repairWnd) X(CScreenEffectList, m_screenEffectList) \
    X(CSellWnd, m_sellWnd) X(CSettingWnd, m_settingWnd) X(CShopWnd, m_shopWnd)              \
    X(CSkillOfferBar, m_skillOfferBar) X(CSkillWnd, m_skillWnd) X(CSparCompoundWnd, m_sparCompoundWnd) \
    X(CStealWnd, m_stealWnd) X(CSysMsnWnd, m_sysMsnWnd) X(CTakeTaskWnd, m_takeTaskWnd)      \
    X(CTalkWnd, m_talkWnd) X(CTaskLogWnd, m_taskLogWnd) X(CTeamRoster, m_teamRoster)        \
    X(CThrowSiceWnd, m_throwSiceWnd) X(CTipsWnd, m_tipsWnd) X(CTutorialGuide, m_tutorialGuide) \
    X(CUnchainRelationWnd, m_unchainRelationWnd) X(CWorldMapWnd, m_worldMapWnd)

class COthersWnd;
class CUIMakerWnd;

class CWinGame : public CStubWnd {
public:
    static constexpr int kChatLists = 7;
    static constexpr int kOpenWindows = 50;
    static constexpr int kHudButtons = 16;
    static constexpr int kNewMessageButton = 12;   // the 13th entry of the HUD's button list

    // The drawing-order tables: read first, since they decide the character sets' layout.
    CCharOrderTable m_charOrder;

    // Made like the real game screen: the friend window, the notice pop-up, the cursor and
    // the hover box exist from the start; every other slot is empty.
    CWinGame();
    // As the start-up makes it: (instance, 0, 0, 800, 600).
    CWinGame(void* instance, int x, int y, int width, int height);
    ~CWinGame() override;
    CWinGame(const CWinGame&) = delete;
    CWinGame& operator=(const CWinGame&) = delete;

    // Input the main window passes on besides the widget operations.
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) { return Input("OnLButtonUp", wParam, lParam); }
    int OnRButtonUp(WPARAM wParam, LPARAM lParam) { return Input("OnRButtonUp", wParam, lParam); }
    int OnKeyUp(int key, LPARAM keyData) { return Input("OnKeyUp", WPARAM(key), keyData); }
    // -1 when the character was consumed.
    int OnChar(int character, LPARAM keyData) { return Input("OnChar", WPARAM(character), keyData); }
    int OnSysKeyDown(int key, LPARAM keyData) { return Input("OnSysKeyDown", WPARAM(key), keyData); }
    int OnSysChar(int character) { return Input("OnSysChar", WPARAM(character), 0); }
    // 1 wheel forward, 0 backward, 2 middle button.
    int OnChatScroll(int direction) { return Input("OnChatScroll", WPARAM(direction), 0); }
    // Advances the action clock by the whole tenths of a second since its last advance.
    void UpdateActionClock();
    void FreeMapMarkerIcons() {}
    // True while the chat input line holds the keyboard focus.
    bool ChatLineHasFocus() const { return m_chatLineFocus != 0; }

    void ResetScreen() { STUB_CALL("CWinGame::ResetScreen"); }
    void OnMailMessage(const CRecordReader& data) { STUB_CALL("CWinGame::OnMailMessage", stub_log::Ptr(data)); }
    void QueueBannerText(const char* text) { STUB_CALL("CWinGame::QueueBannerText", stub_log::Str(text)); }
    void UpdateMapMarker(const CRecordReader& record, int how) {
        STUB_CALL("CWinGame::UpdateMapMarker", stub_log::Ptr(record), stub_log::Int(how));
    }
    void WalkTowardMouse(int32_t x, int32_t y) { STUB_CALL("CWinGame::WalkTowardMouse", stub_log::Int(x), stub_log::Int(y)); }

#define WIN_GAME_SLOT_MEMBER(type, member) type* member = nullptr;
    WIN_GAME_SLOTS(WIN_GAME_SLOT_MEMBER)
#undef WIN_GAME_SLOT_MEMBER

    COthersWnd* m_othersWnd = nullptr;  // the chat side panel
    // The windows of extension bags 1..3, made by the bag window's tabs.
    CItemExtBagWnd* m_itemExtBagWnds[3] = {};
    CInputCountWnd* m_inputCountWnd = nullptr;   // the count dialog, made on first use
    CCatchPetWnd* m_catchPetWnd = nullptr;
    CChatEdit* m_chatEdit = nullptr;             // the chat input line (null in this stand-in)
    // The chat output, one list per chat tab: 300 lines of 300 bytes, 8 visible rows. Each list's
    // after-add callback records the message it took (from m_chatSeen on) for the tests.
    CChatList* m_chatLists[kChatLists] = {};
    int m_chatSeen[kChatLists] = {};
    // The floating message box: 4 lines, each vanishing 8 seconds after it arrived.
    CTextBox m_textBox{this, 24, 64, 752, 80, nullptr, nullptr};
    CHotKeyBar m_hotkeyBar;
    CItemBag* m_itemBag = nullptr;    // made with the game screen
    int m_quickBarPage = 0;           // page 0..3 of the quick-slot row
    // The HUD's HP, MP and experience gauges: the full picture's width and the shown width.
    struct Gauge { int fullWidth = 0; int shownWidth = 0; int redraws = 0; };
    Gauge m_hpGauge, m_mpGauge, m_expGauge;
    int m_ringSwitch = 0;             // 1 while the hero's ring maximum is 2 or more
    uint8_t m_expTip = 0;             // the experience tip shows
    int m_expTipDismissedLevel = 0;   // the level the tip was last dismissed at
    uint8_t m_pointTip = 0;           // the attribute-point tip shows
    uint8_t m_bookButtonBlink = 0;
    uint8_t m_bookAttention = 0;
    uint8_t m_chatPanelShown = 1;     // 0 while every chat channel is switched off
    // The automatic skill's highlighted page entry (key 100).
    uint8_t m_autoSkillOn = 0;
    int m_autoSkillSlot = -1;
    uint8_t m_autoSkillMark = 0;
    CWordFilter m_wordFilter{"menu/chatwnd/banstr.dat"};
    CWidget* m_openWindows[kOpenWindows] = {};   // front-most first (kept by UpdateWindowStack)
    int m_openWindowCount = 0;
    uint8_t m_closing = 0;            // set while the main window is destroyed
    // Frame values written by the main window's frame.
    int m_frameCounter = 0;
    int m_longestFrame = 0;
    int m_stepCount = 0;
    int m_frameTimeTotal = 0;
    uint32_t m_prevFrameTime = 0;
    int m_keyboardLayout = 0;         // stored when the main window loses the focus
    uint8_t m_chatLineFocus = 0;
    // Clocks of the login conversation and the stamped commands.
    uint32_t m_nextMoveTime = 0;      // next-walk time
    int32_t m_actionClock = 0;        // tenths of a second
    uint32_t m_actionClockTime = 0;   // when it was last advanced
    int32_t m_serverTime = 0;         // seconds, from the login records
    int64_t m_serverTimeWall = 0;     // local calendar time when it arrived
    uint32_t m_serverTimeClock = 0;   // millisecond clock when it arrived
    uint8_t m_loginKey[32] = {};
    char m_account[21] = {};
    char m_password[20] = {};
    std::vector<CChatWnd*> m_chatWnds;   // open private chat windows

    char m_sysMissionText[2048] = {};
    char m_textBlock2[2048] = {};
    char m_text57[500] = {};
    char m_signingText[40] = {};
    uint8_t m_questUpdated = 0;
    uint32_t m_questUpdateTime = 0;
    uint8_t m_noticeBytes[4] = {};   // the game screen's notice bytes 1..3
    uint8_t m_hudFlags[8] = {};      // the HUD flag block, flags 1..6
    // Give target (record 144).
    uint8_t m_giveKind = 0;
    uint8_t m_giveTargetKind = 0;
    int32_t m_giveValues[4] = {};
    // HP/MP warnings (record 127).
    uint8_t m_warningChanged = 0;
    uint8_t m_warningBlink[4] = {};
    uint8_t m_warningLevel[12] = {};
    uint8_t m_hotKeyDirty = 0;
    uint8_t m_requestFlag = 0;       // set by a type-84 record of length 2
    uint8_t m_followOption = 0;
    int m_rideCountdown = 0;
    uint8_t m_groupChanged = 0;
    char m_announcements[3][257] = {};
    int m_announcementCounters[2] = {};
    // Messages (record 77).
    uint8_t m_messageWaiting = 0;
    int m_newMessageAnswer = 0;
    uint8_t m_newMessageChanged = 0;
    uint8_t m_newMessageArmed = 0;
    uint8_t m_noticeFlag = 0;
    const void* m_hudButtons[kHudButtons] = {};
    int m_hudButtonCount = 12;
    int m_newMessageButton = 0;      // stands for the new-message button object
    uint8_t m_petCardFlag = 0;
    uint8_t m_state810002 = 0;
    uint8_t m_worldMapInput[2] = {};  // the two input-mode flags shared with the world map

    // The scene: the map grid and what the scene records keep in the game screen.
    void RenderGround(int x, int y, int a, int b) {
        STUB_CALL("CWinGame::RenderGround", stub_log::Int(x), stub_log::Int(y), stub_log::Int(a), stub_log::Int(b),
                  stub_log::Int(m_mapGrid.m_workerRequest));
    }
    void SetBlindMap(int map) { STUB_CALL("CWinGame::SetBlindMap", stub_log::Int(map)); }
    void StartSeasonalEffect() { STUB_CALL("CWinGame::StartSeasonalEffect"); }
    CMapGrid m_mapGrid;
    CUIMakerWnd* m_uiMakerWnd = nullptr;   // the layout tool, made by its first "/ui" line
    uint8_t m_createPending = 0;      // a character was just created
    uint32_t m_positionRequestTime = 0;
    int m_positionRoundTrip = 0;
    int m_sceneCounters[2] = {};      // zeroed when the hero is placed
    uint32_t m_startTime = 0;         // when the game started
    int m_carriedFrameTime = 0;
    int m_attackPairCount = 0;        // hit pairs of record 65
    uint8_t m_state840013 = 0;
    int m_shakeTicks = 0;             // screen shake still to run
    uint8_t m_keepChatFocus = 0;      // the chat line keeps its focus over a map change
};

extern CWinGame* g_winGame;
