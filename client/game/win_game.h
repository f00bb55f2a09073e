#pragma once
// The game screen: the one object that owns the current map, every game window (one pointer
// slot each, made on first use and kept until the screen goes), the HUD's pictures and state,
// the chat lines and the input state of the world view. The shell makes exactly one at start-up
// and deletes it at shutdown; everything else reaches it through g_winGame.
//
// The embedded map grid makes the object about 16 MB: it is only ever made on the heap, through
// Create, and cannot be declared as a local.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "client/game/screen_shake.h"
#include "client/map/map_grid.h"
#include "client/map/path_finder.h"
#include "client/net/record_reader.h"
#include "client/actor/char_order_table.h"
#include "client/actor/character_ref.h"
#include "client/actor/hot_key_bar.h"
#include "client/actor/item_bag.h"
#include "client/login/quit_wnd.h"
#include "client/login/staff_wnd.h"
#include "client/shell/ui_maker.h"
#include "client/social/word_filter.h"
#include "client/game/all_windows.h"
#include "client/social/find_friend_wnd.h"
#include "client/map/ground_tiles.h"
#include "client/quest/help_wnd.h"
#include "client/map/map_object_images.h"
#include "client/social/others_wnd.h"
#include "client/ui/animation.h"
#include "client/ui/answer_wnd.h"
#include "client/ui/button.h"
#include "client/ui/chat_edit.h"
#include "client/ui/chat_list.h"
#include "client/ui/edit_box.h"
#include "client/ui/eight_value_wnd.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/message_wnd.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/notice_popup.h"
#include "client/ui/picture.h"
#include "client/ui/popup_menu.h"
#include "client/ui/text_box.h"
#include "client/ui/widget.h"
#include "platform/engine/application.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/pooled_canvas.h"
#include "platform/engine/wstring.h"

class CCharacter;
struct SkillEntry;
// The scene's screen effects, particles and crossing overlay: only their users include them.
class CDeerCarOverlay;
class CParticleEmitter;
class CScreenEffectList;
class CTileCursor;
// The object the character menus aim at: the party member or player an entry acts on.
class CMenuTarget : public CWidget {
public:
    CMenuTarget() : CWidget(0, 0, 0, 0) {}
    bool IsOpen() override { return true; }
    int32_t m_id = 0;
    char m_name[20] = {};
};
class WFont;
// Windows that nothing in the client creates yet: their slots stay empty, and the few callers
// include the window's own header.
class CArkWnd;
class CCheckOrgStateWnd;
class CGMHelpWnd;
class CGroupMenuWnd;
class COrgDonateWnd;
class CPetCompoundWnd;
class CToffHallWnd;
class CTutorialGuide;
class CTutorialHistoryWnd;

// The window table, in slot order: class, member, and whether ResetScreen closes the window
// with Reset(0) (1) or leaves it alone (0). The four extension bags and the particle emitters
// sit between the three parts.
#define WIN_GAME_WINDOWS_A(X)                                                                               \
    X(CTalkWnd, m_talkWnd, 1) X(CItemBag, m_itemBag, 0) X(CExchangeWnd, m_exchangeWnd, 1)                   \
    X(CBuyWnd, m_buyWnd, 1) X(CSellWnd, m_sellWnd, 1) X(CPawnWnd, m_pawnWnd, 1)                             \
    X(CAnswerWnd, m_answerWnd, 1) X(CGiveWnd, m_giveWnd, 1) X(CRepairWnd, m_repairWnd, 1)                   \
    X(CFriendWnd, m_friendWnd, 1) X(CFindWnd, m_findWnd, 1) X(CSettingWnd, m_settingWnd, 1)                 \
    X(CTeamRoster, m_teamRoster, 0) X(CMouseCursor, m_cursor, 0) X(CQuestWnd, m_questWnd, 1)                \
    X(COthersWnd, m_othersWnd, 1) X(CLookWnd, m_lookWnd, 1) X(CMakeWnd, m_makeWnd, 1)                       \
    X(CStealWnd, m_stealWnd, 1) X(COrgWnd, m_orgWnd, 1) X(CQuitWnd, m_quitWnd, 1)                           \
    X(CNoticeWnd, m_noticeWnd, 1) X(CLearnWnd, m_learnWnd, 1) X(CEightValueWnd, m_eightValueWnd, 1)         \
    X(CAutoWnd, m_autoWnd, 0) X(CSysMsnWnd, m_sysMsnWnd, 1) X(CPersonWnd, m_personWnd, 1)                   \
    X(CEncouragementWnd, m_encouragementWnd, 1) X(CEncouragementRateWnd, m_encouragementRateWnd, 1)         \
    X(CContributeWnd, m_contributeWnd, 1) X(CContributeListWnd, m_contributeListWnd, 1)                     \
    X(CUnchainRelationWnd, m_unchainRelationWnd, 1)                                                         \
    X(CIntelligenceQuestionWnd, m_intelligenceQuestionWnd, 1) X(CTaskLogWnd, m_taskLogWnd, 1)               \
    X(CMarriageWnd, m_marriageWnd, 1) X(CMysteryChestWnd, m_mysteryChestWnd, 1)                             \
    X(CMobileBankWnd, m_mobileBankWnd, 1) X(CMobileBankSafeWnd, m_mobileBankSafeWnd, 1)                     \
    X(CErrorNoticeWnd, m_errorNoticeWnd, 1) X(COrgDonateWnd, m_orgDonateWnd, 1)                             \
    X(CPetCmdWnd, m_petCmdWnd, 0) X(CProgressWnd, m_progressWnd, 1) X(CWorldMapWnd, m_worldMapWnd, 0)       \
    X(CWordFilter, m_wordFilter, 0) X(CTipsWnd, m_tipsWnd, 1) X(CInputCountWnd, m_inputCountWnd, 1)         \
    X(CFindFriendWnd, m_findFriendWnd, 1) X(CItemWnd, m_itemWnd, 1) X(CMessageWnd, m_messageWnd, 1)         \
    X(CSkillWnd, m_skillWnd, 1) X(CTakeTaskWnd, m_takeTaskWnd, 1) X(CCompoundWnd, m_compoundWnd, 1)         \
    X(CCompeteWnd, m_competeWnd, 1) X(CDecompoundWnd, m_decompoundWnd, 1) X(COrgStateWnd, m_orgStateWnd, 1) \
    X(CLookOrgListWnd, m_lookOrgListWnd, 1) X(CLookOrgWnd, m_lookOrgWnd, 1)                                 \
    X(CPetQualityWnd, m_petQualityWnd, 1) X(CPetCompoundWnd, m_petCompoundWnd, 1) X(CShopWnd, m_shopWnd, 1) \
    X(CEquipProficiencyWnd, m_equipProficiencyWnd, 1) X(CSparCompoundWnd, m_sparCompoundWnd, 1)             \
    X(CPetExchangeWnd, m_petExchangeWnd, 1) X(CHelpWnd, m_helpWnd, 1) X(CDistributeWnd, m_distributeWnd, 1) \
    X(CThrowSiceWnd, m_throwSiceWnd, 1) X(CArkWnd, m_arkWnd, 1)                                             \
    X(CTutorialHistoryWnd, m_tutorialHistoryWnd, 1) X(CGourdWnd, m_gourdWnd, 1)                             \
    X(CGourdChannelWnd, m_gourdChannelWnd, 1) X(CGourdQuestWnd, m_gourdQuestWnd, 1)                         \
    X(CCheckOrgStateWnd, m_checkOrgStateWnd, 1) X(CDianCardWnd, m_dianCardWnd, 1)                           \
    X(CGroupMenuWnd, m_groupMenuWnd, 1) X(CBookWnd, m_bookWnd, 1) X(CErnieWnd, m_ernieWnd, 1)               \
    X(CToffHallWnd, m_toffHallWnd, 1) X(CMasterSysWnd, m_masterSysWnd, 1)                                   \
    X(CMasterSysRookieWnd, m_masterSysRookieWnd, 1) X(CMasterSysInfoWnd, m_masterSysInfoWnd, 1)             \
    X(CMasterSysSignWnd, m_masterSysSignWnd, 1) X(CMasterSysPromoteWnd, m_masterSysPromoteWnd, 1)           \
    X(CMasterSysFriendWnd, m_masterSysFriendWnd, 1) X(CCatchPetWnd, m_catchPetWnd, 1)                       \
    X(CFindPairWnd, m_findPairWnd, 1) X(CSkillOfferBar, m_skillOfferBar, 0)                                 \
    X(CScreenEffectList, m_screenEffects, 0)
#define WIN_GAME_WINDOWS_B(X) X(CTileCursor, m_tileCursor, 0) X(CTutorialGuide, m_tutorialGuide, 0)
#define WIN_GAME_WINDOWS_C(X)                                                                               \
    X(CDeerCarOverlay, m_deerCarOverlay, 0) X(CDakWnd, m_dakWnd, 0) X(CHairChangeWnd, m_hairChangeWnd, 0)   \
    X(CUIMakerWnd, m_uiMakerWnd, 0) X(CGMHelpWnd, m_gmHelpWnd, 1) X(CNpcFindWnd, m_npcFindWnd, 1)           \
    X(COnLineMsgWnd, m_onLineMsgWnd, 1) X(CLifeCsWnd, m_lifeCsWnd, 1) X(CLifeMakeWnd, m_lifeMakeWnd, 1)     \
    X(CMetCompWnd, m_metCompWnd, 1)
// Every single-pointer slot, in slot order.
#define WIN_GAME_WINDOWS(X) WIN_GAME_WINDOWS_A(X) WIN_GAME_WINDOWS_B(X) WIN_GAME_WINDOWS_C(X)

class CWinGame : public WApplication, public CWidget {
public:
    static constexpr int kChatLists = 7;
    static constexpr int kOpenWindows = 50;
    static constexpr int kExtBags = 4;
    static constexpr int kRecentTells = 20;
    static constexpr int kLowerBarButtons = 15;
    static constexpr int kLowerBarCount = 12;     // lower-bar entries without the mail button
    static constexpr int kMailSlot = 12;          // the lower bar's entry of the mail button
    static constexpr int kMenuButtons = 11;
    static constexpr int kHudImageButtons = 10;
    static constexpr int kTeamBars = 12;
    static constexpr int kSkins = 8;
    static constexpr int kChannelNames = 9;
    static constexpr int kChannels = 6;
    static constexpr int kPopupMenus = 8;
    static constexpr int kTabCandidates = 400;
    static constexpr int kGroundCanvasWidth = 1760;
    static constexpr int kGroundCanvasHeight = 1112;
    static constexpr int kTextBoxWidth = 98;      // 7 characters of 14 pixels, whatever maxchar says

    // The only way to make a game screen: on the heap, as the shell does with (instance, 0, 0,
    // 800, 600). The caller owns it and deletes it.
    static CWinGame* Create(void* instance, int x, int y, int width, int height);
    static CWinGame* Create();   // (g_hInstance, 0, 0, 800, 600)
    ~CWinGame() override;
    CWinGame(const CWinGame&) = delete;
    CWinGame& operator=(const CWinGame&) = delete;
    // The screen is about 16 MB and is made again at every entry into the game: the memory of
    // the last one is kept for the next, which then needs no fresh pages mapped and faulted in.
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size);

    // ---- the widget operations ----
    bool IsOpen() override { return m_visible != 0; }
    // Shows or hides the screen; hiding also takes the focus from the chat line, stops the
    // main-menu slide and puts the lower-bar buttons back to their home y.
    void Show(bool show) override;
    void Show(int show) { Show(show != 0); }
    // One frame of the game area, front to back: the modal boxes, the world and travel maps,
    // the texts over the world, the windows, the HUD, the scene and last the ground canvas; with
    // the per-frame chores (the shake, the keep-alive, ambient creatures, the HUD timers).
    void Draw(WCanvas& canvas) override;
    // A left press goes to the first receiver that takes it, in a fixed order: the modal boxes,
    // the world and travel maps, the popup menus, the emote panel, the fixed panels and the chat
    // line, the open windows front to back, the chat links and the HUD, and last the scene,
    // where it walks. 1 when a receiver took it.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    // The open window under the mouse (front-most first) takes moves; a window being dragged
    // follows the mouse; while a held button walks, the walk follows the mouse.
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    // A right press: the modal boxes, the maps, cancelling a cursor mode, the open windows, the
    // chat's player links and last the scene.
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // A key goes to the first taker: the modal box, the world and travel maps, the quit, stall
    // and trade windows for Esc, the open windows top first (a window that answers 0 takes it),
    // the test-map moves, the key table (Tab, Space, Esc, F-keys, chat paging), and last the
    // chat line and the private-target box. Result unused.
    int OnKeyDown(int key, LPARAM keyData) override;
    // The releases end the held button, a drag and the press state, then go to the lower bar,
    // the count dialog or the open window under the mouse (DispatchMouseUp).
    int OnLButtonUp(WPARAM wParam, LPARAM lParam);
    int OnRButtonUp(WPARAM wParam, LPARAM lParam);
    int DispatchMouseUp(WPARAM wParam, LPARAM lParam);
    // The maps' key releases; Ctrl released leaves the inspect cursor.
    int OnKeyUp(int key, LPARAM keyData);
    // A typed character: the modal box, the maps, the count dialog, the stall, point-card,
    // layout-tool and trade windows, Ctrl+C, the hot keys and last the chat line. -1 when the
    // character is used up; another value lets the main window hand it to the focused field.
    int OnChar(int character, LPARAM keyData);
    // The letter and digit hot keys (upper and lower case alike): 0 while the keyboard types
    // (chat-first mode, the chat line or a field focused), else 1.
    int OnHotkeyChar(int character, LPARAM keyData);
    // Alt with a key: swallowed (1) under the modal box and the maps; F1..F10 as plain keys and
    // the emote picker's key (-1); others 0.
    int OnSysKeyDown(int key, LPARAM keyData);
    // A digit (plain or with Alt) uses the hot key of that digit on the shown page.
    int OnSysChar(int character);
    // Up (0, older) and Down (1, newer) through the recent private partners in a chat line that
    // begins with "/". Always 0.
    int BrowseRecentTells(int direction);
    // The partner of a private message sent or received becomes the newest entry of the
    // recent-partner ring (its older entry is dropped); a null name keeps the name listed.
    void RememberTellPartner(int32_t id, const char* name);
    // The minimap's markers under the point: 1 when the minimap takes the point (with a tooltip
    // when a marker is hit), 0 when it does not.
    int MinimapHover(int x, int y);
    // The mouse wheel and middle button over the game: 1 wheel forward (scrolls the chat of the
    // current tab up and closes the first popup menu), 0 backward, 2 middle button (to the
    // newest line). Nothing while the world or travel map is open. Always 1.
    int OnChatScroll(int direction);

    // Back to the state of a fresh login: empties the chat, closes every window, resets the HUD.
    void ResetScreen();
    // The walk under way stops: the steps left for later, the world map's auto-walk, the hero's
    // queued steps (the step it takes ends on its cell) and its approach to a target.
    void EndWalk();
    // A server event under way (a ride: the darkened world, its music, its shake and its screen
    // effects) ends at once.
    void EndServerEvent();
    // Shows the chat side panel with the chat lists shown and following their newest lines, as
    // every session starts (each show of the panel flips the lists).
    void ShowChatSidePanel();
    // Closes every window of the open-window stack (Show(false) on each that is open) and
    // empties the stack.
    void CloseOpenWindows();

    // Advances the action clock by the whole tenths of a second since its last advance.
    void UpdateActionClock();
    // ---- walking (walk.cpp) ----
    // Walks the hero toward the cell under a point of the game area: a path for a click, one or
    // two steps by direction while a button is held (or a turn when the way is shut).
    void ClickToWalk(int screenX, int screenY);
    // Walks the hero along the path to a cell (the auto-pilot, the world map's near target): the
    // hero's steps per command now, the rest (or all of it, when it is too early to walk) left
    // for the auto-pilot. True when a walk was sent or left waiting.
    bool WalkToCell(int cellX, int cellY);
    // One or two steps toward a point relative to the screen centre (following a team leader
    // that is out of view).
    void WalkTowardMouse(int screenX, int screenY);
    // ---- scene clicks (scene_click.cpp) ----
    // The character under a point of the game area: with Alt the hero's head and the three
    // cells above the point first, then the 9 x 9 cells around it row by row (ground items
    // last in each cell). Null when the point is on a signature or on nothing.
    CCharacter* PickActor(int screenX, int screenY);
    // A scene click by the cursor's mode and what lies under the point: a command line, the
    // talk window, a pick-up, an attack or a turn. False when the caller should walk.
    bool SceneClick(int screenX, int screenY);
    // The attack of a scene click (attack mode, or Shift on a non-NPC): the attack loop of the
    // local-action form, a "kill" line, or a walk toward the character.
    void AttackClick(CCharacter* character, bool shift);
    // The left button's actor modes (give, invite, label commands) on the character under the
    // point. True when the click was taken.
    bool ActorModeClick(int screenX, int screenY);
    // A bag item dragged onto the scene is dropped (a stack asks how many). True when taken.
    bool DropBagItemOnScene();
    // The character under the mouse becomes the locked selection (the picking button). True
    // when there was one.
    bool LockHoveredCharacter();
    // The ground-target commands of the right-button convention's left button. True when sent.
    bool GroundTargetClick(int screenX, int screenY);
    // The count dialog's answer for a dropped stack: "drop <handle>#<count>".
    static void OnDropCountEntered(int count);
    int32_t m_dropHandle = 0;

    // ---- skill and item commands (skill_commands.cpp) ----
    // The perform command of a skill by its target kind, or the cursor armed for a target.
    void SendPerform(int32_t skillId, int32_t targetKind);
    // The cursor waits for a ground cell for skill s (label `form` with s, target shape).
    void AimAtGround(int32_t s, const char* form, int shape);
    // The signed "pf6" line: no target, a player by its player id, another by its id; or a cell.
    enum { kSignNoTarget = 0, kSignPlayer = 1, kSignOther = 2 };
    void SendSignedPerform(int32_t skillId, int targetForm, int32_t target);
    void SendSignedPerformAt(int32_t skillId, const CCharacter* target);
    void SendCellPerform(int32_t skillId, int cellX, int cellY);
    // The answer window asks which player a skill goes to.
    void AskForPlayerId(int32_t skillId);
    // A skill of the hot-key page entry 0..39: checks, local effects, then SendPerform.
    void UseSkillSlot(int slot);
    static bool IsSelfCastSkill(int32_t skillId);
    // The "use" command of a bag item by name and kind (or the cursor armed for a target).
    void UseItem(const char* name);
    // UseItem with the item of hot-key page entry 0..39.
    void UseBagSlot(int slot);
    // The skill record a hot-key page entry names (null when none).
    SkillEntry* HotKeySkill(int slot);
    // The waiting skills' entries, found again by id on the skill window's pages (null when
    // none waits or the skill is gone).
    SkillEntry* PendingSkill();
    SkillEntry* GroundSkill();
    // The skill waits for the auto-pilot to use it, bound to the character it was pressed on
    // (none for a skill aimed at no character, or at a cell).
    void WaitWithSkill(const SkillEntry& skill, const CCharacter* target);
    void EndWaitingSkill();
    // The player chose a character (selected or attacked it): a skill waiting for another ends.
    void OnCharacterChosen(const CCharacter* c);

    // ---- the hot-key row (hot_key_row.cpp) ----
    // A press on the quick-slot row at the bottom of the screen: drops, Shift-drags and use.
    bool IsOnHotKeyRow(int screenX, int screenY) const;
    int HotKeyRowLButtonDown(int screenX, int screenY);
    int HotKeyRowRButtonDown(int screenX, int screenY);
    // The automatic skill on the scene (the picking button). True when it acted.
    bool AutoSkillClick(int screenX, int screenY, bool leftButton);
    // Hot keys dragged off the row or the bar and dropped on the scene. True when taken.
    bool DropHotKeyOnScene();
    // A close-combat skill: attack the target in reach or walk toward it (only when mayWalk:
    // a digit key walks no busy hero, though it strikes beside the target).
    void ApproachOrAttack(int slot, bool leftButton, bool mayWalk = true);
    // The hero's approach has come next to its target: the skill use that waited for it goes
    // out first, once: a perform the hot key handed over, else the melee skill of the hot key
    // pressed, else the skill of the digit key pressed.
    void UseSkillOnArrival();
    // Frees the marker pictures of the hero's map-marker table (at shutdown).
    void FreeMapMarkerIcons();
    // True while the chat input line holds the keyboard focus.
    bool ChatLineHasFocus() const { return m_chatEdit && m_chatEdit->m_focused != 0; }

    // Opens the help window (made on first use) when it is closed, else closes it: the HUD help
    // button and the H key call this.
    void ToggleHelpWnd();
    // The person window on page 0, 1 or 2 (made on first use): the W, R and B keys close it when
    // it shows that page (`anyPage` false), the HUD's status, pet and organisation buttons when
    // it is open at all (`anyPage` true); otherwise it opens on the page.
    void TogglePersonWnd(int page, bool anyPage);
    // The friend key and the HUD's friend button: the social panel closes when open, else opens
    // on its friends page.
    void ToggleMasterSysFriendWnd();
    // The mail button's action (also Ctrl+Z): the mail indicator brought up to date and the
    // waiting chat opened.
    void OnMailButton();
    // The F key.
    void OnFriendKey();
    // The hero joins (1) or leaves (0) a team: joining plays sound 1102, leaving ends
    // follow-the-leader mode; a change redraws the team bars.
    void SetInTeam(int inTeam);

    // A stored private message (record 77 payload): shown in an open chat window with its
    // sender, queued with the friend panel, the mail indicator set, and the next message asked
    // for while the more flag is set. System mail is named by language line 281; mail from id 0
    // otherwise and from a black-listed sender is dropped.
    void OnMailMessage(const CRecordReader& data);

    // The attack test of a scene character: NPCs never, figures without a side always, players
    // by the hero's attack mode.
    bool IsAttackable(const CCharacter& character) const;
    // A frame of `anim` rising and fading with its age (frames) over (x, y).
    void DrawRisingSprite(WCanvas& canvas, int x, int y, int age, const CAnimation& anim, int divisor);
    // The hero's gain number growing, rising and fading with its age, with the gain sprite.
    void DrawNumberPopup(WCanvas& canvas, int x, int y, int age, int value);

    // ---- the banner, the notice lines and the HUD tooltips (hud_texts.cpp) ----
    // Queues a text of record 163 for the scrolling top banner (at most 100 wait; more are
    // dropped); the first enters at the banner's right edge.
    void QueueBannerText(const char* text);
    // The head text one pixel further left, with its colour escapes and emotes; a text that has
    // left the banner gives way to the next. (x, y) is a game-area point.
    void DrawBanner(WCanvas& canvas, int x, int y);
    // The first two notice lines (chat channel 17) under the banner, fading out after 10 s; the
    // second one's clock starts only once it is the first.
    void DrawNoticeLines(WCanvas& canvas);
    // The hover box's text and anchor for the hero's own HUD parts at a game-area point: 1 when
    // one took it (the experience strip, a durability group, the HP and MP bars, the rank marks,
    // in that precedence). The pet panel's parts set their text but answer 0; so does anything
    // while the world map is open.
    int UpdateHudTooltip(int x, int y);
    // What lies over the HUD and the scene at a game-area point and takes the pointer there: an
    // open modal box or map, a popup menu's rows or the front-most open window; null for the HUD.
    const void* LayerAt(int x, int y) const;
    // Once a frame, before the hover box draws: the box speaks only for what lies under the
    // pointer. When another layer lies there now than at the move that filled it (a window or a
    // box opened, closed or moved over it), its contents go; a HUD button's tooltip is taken
    // again from the button that stands under the pointer now, with its present text, and goes
    // when none does.
    void KeepHoverBoxToPointer();
    // Takes every private chat window with the partner out of m_privateChats (in order); the
    // windows themselves stay.
    void RemovePrivateChat(int32_t partnerId);

    // ---- the HUD's frame steps (hud_anim.cpp, chat_area.cpp, hot_key_draw.cpp) ----
    // The slides of the lower bar, the pet command bar and the menu column, one step each.
    void StepHudSlides();
    void DrawOpenBookIcon(WCanvas& canvas);
    // The mail, team and dictionary buttons' blinking and the three new-player hint panels.
    void DrawButtonBlinks(WCanvas& canvas);
    // The team and dictionary buttons back in place at the end of the frame.
    void RestoreBlinkingButtons();
    // Hides hint panel 0..2 and clears its counters (until the server shows it again).
    void CloseHintPanel(int hint);
    // A press on the close mark of a shown hint panel hides that panel: true when one was hit.
    bool HintCloseMarkAt(int x, int y);
    // The menu column (with its attention animation) and the lower bar's own buttons.
    void DrawHudGroups(WCanvas& canvas);
    // The level tips and the minimap corner buttons (after the durability warnings).
    void DrawLevelTipsAndCorner(WCanvas& canvas);
    void PlaceChatSidePanel();
    // The chat side panel's emote page (icons) or phrase page (names and colour swatches).
    void DrawEmotePicker(WCanvas& canvas);
    // The channel list, chat tabs, chat list, chat line, private-target box, chat line frame, text
    // box and the back panel behind the chat lines.
    void DrawChatArea(WCanvas& canvas);
    // The hot-key page buttons, the ten entries of the page (labels, counts, cooldowns, item in
    // use, the automatic skill, the selection frame) and the bottom bar picture.
    void DrawHotKeyRow(WCanvas& canvas);
    // The pet command bar: one frame of its hide or show slide, then the bar where it now is.
    void DrawPetCmdBar(WCanvas& canvas);
    // One hot-key entry of the row at (x, y): `i` the entry 0..39, `k` its place 0..9.
    void DrawHotKeyEntry(WCanvas& canvas, int i, int k, int x, int y);
    // The text of hot-key label k (0..9): "1".."9", then "0".
    static const char* HotKeyLabel(int k);

    // The banner: the head text is scrolling, and the x where it starts inside the bitmap.
    uint8_t m_bannerShowing = 0;
    int32_t m_bannerScrollX = 0;
    // The chat area's vertical offset, the channel list entry under the mouse (-1 none) and the
    // private-target box's hint while it is empty.
    int32_t m_chatAreaOffset = 0;
    int32_t m_channelHover = -1;
    char m_privateTargetHint[8] = "ID";
    // The end of the hero's public cooldown after a skill used locally (millisecond clock).
    uint32_t m_publicCooldownEnd = 0;
    // The row's animations: the automatic skill and the item in use advance every third frame.
    int32_t m_autoSkillTick = 0, m_autoSkillFrame = 0, m_useActiveTick = 0, m_useActiveFrame = 0;

    // ---- overlays, map markers and the seasonal scene (overlays.cpp) ----
    // A map marker of record 84 sub-type 50 (the whole record): the same marker id refreshes
    // its entry, a new one takes the write position (the oldest once the table is full) with
    // its picture "menu/share/npcinmap/<icon>.tcb" (or def.tcb) when `kind` is 0.
    void UpdateMapMarker(const CRecordReader& record, int kind);
    // Once a frame: each shown marker counts down one second when a second has passed.
    void TickMapMarkers();
    // On a map change: on map 104 from 24 December on, the crossing overlay and six particle
    // emitters are made (once).
    void StartSeasonalEffect();
    // The hero, then black cells over the 21 x 31 cells around it (the hero is blinded).
    void DrawBlackout(WCanvas& canvas);
    // A character's rank marks (weights 27, 9, 3, 1) from (x, y), 15 pixels apart.
    void DrawRankMarks(WCanvas& canvas, const CCharacter* character, int x, int y);
    // The character's rank value (0 for none); `width` gets 15 per mark when there is one.
    static int GetRankMarksWidth(const CCharacter* character, int* width);
    // The four equipment groups' durability pictures; the two extra values are not used.
    void DrawDurabilityWarnings(WCanvas& canvas, int x, int y);
    // Appends the durability line of equipment slot 0..11 to the text (of `size` bytes); a
    // line that does not fit whole is left out. The slot's level picks its colour.
    void AppendDurabilityLine(char* text, size_t size, int slot) const;

    // ---- HUD gauges and portraits (hud_gauges.cpp) ----
    // The party member (0..11) whose bar, or whose pet's bar, holds the point; -1 for none.
    int TeamBarAt(int x, int y) const;
    int TeamPetBarAt(int x, int y) const;
    // A portrait picture from its cache of ten (the oldest goes first): body 99 an NPC's by its
    // image number (none when it has no picture), any other body the body's, or the default.
    CPicture* GetBigPortrait(int32_t bodyId, int32_t imageNumber);
    CPicture* GetSmallPortrait(int32_t bodyId, int32_t imageNumber);
    struct PortraitCacheEntry {
        int32_t bodyId = 0;
        int32_t imageNumber = 0;
        std::unique_ptr<CPicture> picture;
    };
    std::deque<PortraitCacheEntry> m_bigPortraits, m_smallPortraits;

    // ---- the status panels and the minimap (status_panels.cpp, minimap.cpp) ----
    // Empties the minimap picture and its fallback, so that the next frame loads the current
    // map's minimap (the map loader calls it on a map change).
    void ReleaseMinimap();
    // The minimap of the hero's map when its picture is not loaded: the map pack's .tcb, else
    // once its .bmp or .jpg, else a plain fallback with a chat line.
    void LoadMinimap();
    // The width the minimap and its side text take (at least 160).
    int MinimapWidth() const;
    // The left edge of the round minimap view in the game area, where it is drawn and where
    // the pointer finds its markers.
    int MinimapViewLeft() const;
    // The frame's status panels, front to back as the frame calls them: the pet panel with the
    // hot-key bar; the hero's state icons, the target panel, the clock, the team bars, the area
    // name, the cell coordinates and the minimap; the hero panel.
    void DrawPetPanel(WCanvas& canvas);
    void DrawStatusPanels(WCanvas& canvas);
    void DrawTeamBars(WCanvas& canvas);
    void DrawMinimap(WCanvas& canvas);
    void DrawHeroPanel(WCanvas& canvas);

    // ---- the HUD (hud_create.cpp, hud_callbacks.cpp) ----
    // Builds every fixed control of the HUD once: the menu column, the level tips, the lower
    // bar, the mail button, the open-book icon, the minimap corner, pet-panel and world-map
    // buttons, the team bars' buttons, the hint panels and the HUD pictures.
    void CreateHud();
    // Moves channel list entry `index` (0..4) to the current place (entry 5), with its caption.
    void SwapChannelEntry(int index);
    // The current channel as the position the constructor's swap expects (say 0, ft 1, ot 2,
    // rumor 3, chat 4, tt 5): what the quit window saves.
    int GetChannelSelectorIndex() const;
    // True when the word filter masks more of the text than it already held as '*'. False in
    // System mode and for no text.
    bool ContainsBannedWord(const char* text) const;
    // A filled box of colour 0xRRGGBB, drawn as `height` lines of `width` pixels.
    static void DrawColourBox(WCanvas& canvas, int x, int y, int width, int height, int colour);
    // The HUD's click callbacks (each reaches the screen through g_winGame).
    static void OnAttributesButton();
    static void OnPetButton();
    static void OnOrgButton();
    static void OnBagButton();
    static void OnSkillButton();
    static void OnQuestButton();
    static void OnTeamButton();
    static void OnFriendButton();
    static void OnShopButton();
    static void OnHelpButton();
    static void OnDictionaryButton();
    static void OnOpenBookIcon();
    static void OnWorldMapButton();
    static void OnFindNpcButton();
    static void OnTaskLogButton();
    static void OnGmButton();
    static void OnMailButtonPressed();
    static void OnHotKeyPagePrev();
    static void OnHotKeyPageNext();
    static void OnSlideBarButton();
    static void OnHideMenuColumnButton();
    static void OnShowMenuColumnButton();
    static void OnShowPetPanelButton();
    static void OnHidePetPanelButton();
    static void OnMinimapDownButton();
    static void OnMinimapUpButton();
    static void OnTogglePlayersButton();
    static void OnExpTipButton();
    static void OnPointTipButton();
    static void OnHideMemberStatus();
    static void OnShowMemberStatus();
    static void OnChatTab0();
    static void OnChatTab1();
    static void OnChatTab2();
    static void OnChatTab3();
    static void OnChatTab4();
    static void OnChatTab5();
    static void OnChatTab6();
    static void OnChannelButton();
    static void SelectChannelSay();
    static void SelectChannelFt();
    static void SelectChannelOt();
    static void SelectChannelRumor();
    static void SelectChannelChat();
    static void SelectChannelTt();
    static void SelectChannelSlot2();
    static void SelectChannelSlot3();
    static void SelectChannelSlot8();
    // The quit window's settings button: the settings window (made on first use) closes when
    // open, else the quit window closes and the settings window opens.
    static void OnSettingsButton();
    static void OnChatPanelLayoutOn();
    static void OnChatPanelLayoutOff();
    static void OnPrivateTargetEnter();
    // The minimap step shared by both minimap buttons (`up` lifts the side buttons on hiding).
    void StepMinimap(bool up);
    // The minimap's size button that shows, takes clicks and names itself: "-" (the up button)
    // while the minimap shows, in either mode, and "+" (the down button) while it is hidden.
    int MinimapSizeButton() const { return m_minimapShown ? kMinimapUpButton : kMinimapDownButton; }
    // The HUD controls under a left press (menu column, lower bar, corner buttons, tips, the pet
    // panel's buttons). 1 when one took it.
    int HudLButtonDown(int x, int y, WPARAM wParam, LPARAM lParam);
    // The team bars' hide and show buttons. 1 when one took the press.
    int TeamStatusLButtonDown(int x, int y, WPARAM wParam, LPARAM lParam);
    // A press on a team bar (`member`: the member's player number) or on a pet's bar or portrait
    // (the pet's id): the character becomes the target, and a skill waiting for a target goes to
    // it; out of view, the chat says so (with the bar's `name`, null for the pet portrait).
    void TargetFromBar(int32_t id, bool member, const char* name);

    // ---- the character popup menus (popup_menus.cpp) ----
    void BuildPlayerMenu(int32_t playerNumber);
    void BuildPetMenu(int32_t petId);
    void BuildMemberMenu(int32_t memberId);
    void BuildPortraitMenu();
    void BuildAttackModeMenu();
    void BuildGainModeMenu();
    void BuildGainTypeMenu();
    // The menu of a chat player link: it keeps the link's id and name for its entries.
    void BuildChatLinkMenu(int32_t playerId, const char* name);
    // The operation of every entry of the eight menus.
    void OnMenuCommand(int code);
    // Opens popup menu `index` at (x, y) when it holds entries; true when it opened.
    bool OpenPopupMenu(int index, int x, int y);
    // The portrait menu's hover: row 1 opens the attack-mode submenu; rows 2 and 3 the gain
    // submenus while the hero leads its party.
    void OnPortraitMenuHover(int row);

    // ---- the ground layer and the view helpers ----
    // Renders the ground around tile origin (a, b) (the view tile less ten columns). Mode 1 is
    // the map worker's background render into the canvas that is not shown: it starts from the
    // shown canvas shifted by the change of origin and stops at its next cell once the request
    // flag is no longer 1. Any other mode renders into the shown canvas on the main thread.
    void RenderGround(int a, int b, int mode);
    // The main thread's render around view tile (viewX, viewY): a background render is asked
    // to stop (request 2), the shown canvas is rendered, its tile stored and the request
    // cleared.
    void RenderGroundNow(int viewX, int viewY);
    // After a background render of origin (a, b): when the request is still 1 the rendered
    // canvas becomes the shown one with its tile, and the request is cleared. False when the
    // render was overtaken (it is then never shown).
    bool PublishGroundRender(int a, int b);
    // The minimap is blind on maps 17 to 25.
    void SetBlindMap(int map);
    // The number of bytes of the text's first line that show: colour codes are not counted.
    static int CountVisibleChars(const char* text);
    // Once a frame: the counts typed into the give and trade windows' places are cut to what
    // the bag holds, the windows lower in the stack taking their share first.
    void ClampOfferedCounts();
    // The bag-size picture of an item template.
    CPicture* GetItemIcon(int32_t templateId);
    // Characters, names and scene overlays, drawn from the per-tile draw lists.
    void DrawScene(WCanvas& canvas);
    // The ground as plain lozenges (kv.ini [LOGIN] NoDraw).
    void DrawLozenges(WCanvas& canvas);

    // ---- map data ----
    CGroundTiles m_groundTiles;
    CMapObjectImages m_objectImages;
    CMapGrid m_map;

    // ---- text, chat and screen state ----
    uint8_t m_loginKey[32] = {};
    uint8_t m_chatPanelShown = 1;     // 0 while every chat channel is switched off
    uint8_t m_inputState = 0;
    char m_accountName[41] = {};
    char m_textBlock39[2048] = {};
    char m_textBlock34[2048] = {};   // record 34's text, from its second byte, for the main chat list
    char m_signText[40] = {};
    struct RecentTell { char name[20]; int32_t id; };
    RecentTell m_recentTells[kRecentTells] = {};
    int32_t m_recentTellEnd = 1;
    int32_t m_recentTellPos = 1;
    uint8_t m_mailOnServer = 1;
    uint8_t m_walkNoticeState = 0;
    uint8_t m_testMapSwitch3 = 0;     // test map: the scene's green grid lines
    uint8_t m_createPending = 0;      // a character was just created
    uint8_t m_chatKeepsFocus = 0;     // the chat line keeps its focus (over hiding and map changes)
    uint8_t m_sidePanelState = 0;
    int32_t m_hudSkin = 0;
    uint32_t m_nextMoveTime = 0;      // next-walk time
    int32_t m_skillSelection[2] = {0, 2};
    uint32_t m_lastWalkTime = 0;
    int32_t m_sceneDispatchValue = 300;
    int32_t m_selectedHotKey = 0;
    int32_t m_frameCount = 4;
    CWidget* m_openWindows[kOpenWindows] = {};   // front-most first (kept by UpdateWindowStack)
    int32_t m_openWindowCount = 0;
    uint8_t m_unreadMail = 0;
    uint8_t m_teamButtonFlash = 0;
    uint8_t m_showFloatingNumbers = 1;
    uint8_t m_mailIconDirty = 0;
    uint8_t m_dictionaryAttention = 0;
    uint8_t m_openBookShown = 0;

    // ---- windows and chat lines ----
    CChatEdit* m_chatEdit = nullptr;
    CChatList* m_chatLists[kChatLists] = {};
    int32_t m_chatTab = 0;
    int32_t m_chatVisibleLines = 8;
    CTextBox* m_textBox = nullptr;
    CNoticePopup* m_noticePopup = nullptr;
    std::vector<CChatWnd*> m_privateChats;   // the private chat windows, in creation order (owned)
#define WIN_GAME_SLOT_MEMBER(type, member, reset) type* member = nullptr;
    WIN_GAME_WINDOWS_A(WIN_GAME_SLOT_MEMBER)
    CItemExtBagWnd* m_itemExtBagWnds[kExtBags] = {};
    WIN_GAME_WINDOWS_B(WIN_GAME_SLOT_MEMBER)
    CParticleEmitter* m_particleEmitters = nullptr;   // an array, freed as one
    WIN_GAME_WINDOWS_C(WIN_GAME_SLOT_MEMBER)
#undef WIN_GAME_SLOT_MEMBER

    // ---- embedded parts, HUD images and their state ----
    CHotKeyBar m_hotkeyBar;
    CAreaTarget m_areaTarget;
    CScreenShake m_screenShake;
    CHoverBox* m_hoverBox = nullptr;
    CPathFinder* m_pathFinder = nullptr;
    // Gauges: source and shown bitmaps (the HUD redraws the shown one from the source).
    WAlphaBitmap m_heroHpSource, m_heroMpSource, m_teamHpSource, m_teamMpSource, m_lockHpSource, m_heroExpSource;
    WAlphaBitmap m_heroHpShown, m_teamHpShown, m_lockHpShown, m_heroMpShown, m_teamMpShown, m_heroExpShown;
    WAlphaBitmap m_petHpSource, m_petHpShown;
    WAlphaBitmap m_ownPetHpSource, m_ownPetMpSource, m_ownPetHpShown, m_ownPetMpShown;
    WAlphaBitmap m_ownPetExpSource, m_ownPetExpShown;
    WAlphaBitmap m_ownPetLoyaltySource, m_ownPetLoyaltyShown;
    WAlphaBitmap m_roundMask;
    WBitmap m_workBitmap500;           // 500 x 300
    WBitmap m_workBitmap160;           // 160 x 160
    CPicture m_mapPicture;
    int32_t m_mapPictureX = 0, m_mapPictureY = 0;
    CPicture m_blindMask;
    int32_t m_blindMap = 0;
    WString m_announceLine, m_announceTitle, m_announceText;
    int32_t m_announceLineAge = 0, m_announcePairAge = 0;
    // Tab's list, kept between presses: a candidate's record that the next arrival took since
    // the list was made is no candidate any more.
    struct TabCandidate { CCharacterRef character; int32_t distance; };
    TabCandidate m_tabCandidates[kTabCandidates] = {};
    // The automatic skill a hot key arms: on flag, its hot-key entry (-1 none), display byte.
    uint8_t m_autoSkillOn = 0;
    int32_t m_autoSkillSlot = -1;
    uint8_t m_autoSkillMark = 0;
    CCharacter* m_clickedCharacter = nullptr;
    uint8_t m_targetLock = 0;          // the picking button locked m_clickedCharacter
    uint8_t m_hotkeySwapped = 0;       // a hot-key swap: the next plain row click uses no item
    // The skill the auto-pilot casts once the hero is in reach, with the id of the character it
    // was pressed on (0 for none), and the skill waiting for a ground click. Both are kept by
    // id: a record 80 that removes another skill moves the entries of the skill window's page.
    int32_t m_pendingSkillId = 0;
    int32_t m_pendingSkillTarget = 0;
    int32_t m_groundSkillId = 0;
    SkillEntry* m_lastSkill = nullptr;   // the last skill a hot-key bar slot performed
    // The action-ready time (ms clock): back to 0 whenever the server restarts a skill's cooldown.
    uint32_t m_actionReadyTime = 0;
    uint8_t m_blockMapModified = 0;    // the test map's block bits were edited
    uint8_t m_quickBarRedraw = 0;      // the hot keys changed: the row is drawn again
    int32_t m_particleEmitterCount = 0;
    WAlphaBitmap m_mpOrb[2];
    CPicture m_magicPictures[2];
    // The minimap corner, pet-panel and world-map buttons, by these indices (the first five are
    // the minimap-side buttons the minimap steps move).
    enum HudImageButton {
        kFindNpcButton, kGmButton, kHidePlayersButton, kShowPlayersButton, kTaskLogButton, kMinimapUpButton,
        kMinimapDownButton, kShowPetPanelButton, kHidePetPanelButton, kWorldMapButton
    };
    CImageButton* m_hudImageButtons[kHudImageButtons] = {};
    CImageButton* m_teamStatusHideButtons[kTeamBars] = {};
    CImageButton* m_teamStatusShowButtons[kTeamBars] = {};
    WAlphaBitmap m_spiritBack[2];
    WAlphaBitmap m_teamMemberHpSource;
    WAlphaBitmap m_teamMemberHp[kTeamBars];
    CPicture m_blindArea;
    WBitmap m_workBitmap48;            // 48 x 32
    uint8_t m_blinded = 0;             // the hero is blinded: the view darkens
    WBitmap m_workBitmap96, m_workBitmap16, m_workBitmap7;   // 96 x 16, 16 x 16, 7 x 20
    WBitmap m_letterBackdrop;          // 8 x 16, black: under each letter of a hovered ground item's name
    CPicture m_balloonFrame[9];
    CSkinPictures m_skins[kSkins];
    CPicture m_channelPicture, m_channelSelect, m_forbidMark, m_criticalMark;
    // The right edge of the open channel list's entries: the frame picture's, at least x 96.
    // The top of a chat list as it is drawn: where the chat area's height puts it, or higher, so
    // that its bottom row (the newest line) ends above the chat tabs.
    int ChatListY(const CChatList& list) const;
    int ChannelListRight() const;
    CPicture m_levelIcons[4];
    int32_t m_hoverState = -1;
    int32_t m_minimapState = 1;
    uint32_t m_actionCommandTime = 0;
    int32_t m_quickBarPage = 0;        // page 0..3 of the quick-slot row
    // kv.ini values.
    int32_t m_channelSetting = 0;
    int32_t m_cmd = 0;
    int32_t m_tutorialShow = 0;
    int32_t m_tutorialFirstMove = 0;
    int32_t m_tutorialFirstLock = 0;
    int32_t m_tutorialFirstClickPlayer = 0;
    int32_t m_tutorialFirstSeeBugbear = 0;
    int32_t m_tutorialSkillWindow = 0;
    int32_t m_tutorialPersonWindow = 0;
    int32_t m_useUiMaker = 0;
    int32_t m_useChatFirst = 0;
    int32_t m_drawSettings[3] = {};
    int32_t m_noDraw = 0;
    int32_t m_mouseX = 0, m_mouseY = 0;
    uint8_t m_hotkeyDragState = 0;
    WAlphaBitmap m_itemImage, m_blockImage, m_blockImage2;
    int32_t m_savedKeyboardLayout = 0;   // kept while a text field has the focus
    int32_t m_blockEditMode = 0;       // test map: 1 blocked cells marked row by row, 2 all at once
    int32_t m_testMapSwitch2 = 0;      // test map: the tiles' animation and object numbers
    uint8_t m_showAnimAreas = 0;       // the ambient areas' outlines are drawn ("showanimarea")
    // Developer switches of the chat line that nothing draws by: the blocked-cell view ("block"),
    // the translucency 0..255 ("trans") and the test colour ("color").
    uint8_t m_showBlockedCells = 0;
    int32_t m_transAlpha = 0;
    uint32_t m_testColour = 0;
    CPicture m_marker132Icon;          // follows the shortened names of marker-132 characters
    // The ground: two pooled canvases that the map worker renders into in turn. The worker
    // writes the request and flip flags and publishes the shown canvas and its tile with release
    // stores; the main thread reads them with acquire loads.
    std::atomic<CPooledCanvas*> m_groundCanvas{nullptr};
    CPooledCanvas* m_groundCanvases[2] = {};
    std::atomic<int32_t> m_groundRenderTile[2] = {-1000, -1000};
    int32_t m_groundCanvasWidth = kGroundCanvasWidth, m_groundCanvasHeight = kGroundCanvasHeight;
    int32_t m_groundMargin[2] = {768, 384};
    std::atomic<int32_t> m_groundFlip{0};
    std::atomic<int32_t> m_groundRequest{0};
    // Whether the screen was to be drawn whole when the background render was asked for: the
    // worker reads this, never the screen's own m_dirty, which the main thread keeps.
    std::atomic<int32_t> m_groundDirty{0};
    std::mutex m_groundRenderLock;       // one render at a time; guards the last render origin
    int32_t m_lastRenderOrigin[2] = {};  // the origin of the last render, whole or abandoned
    std::atomic<int32_t> m_groundStamp{0};           // the frame counter as the renders read it
    std::atomic<int32_t> m_objectCacheFullLines{0};  // notices a background render left
    // Map and travel-map marks (see the constructor for the files, in order).
    static constexpr int kMapMarkerPictures = 46;
    CPicture m_mapMarkerImages[kMapMarkerPictures];
    CAnimation m_heroPosAnim, m_escortNpcAnim;
    CPicture m_selectImages[3];        // select2, select, shadow
    int32_t m_selectState = 0;
    CPicture m_attackRegion;
    CPicture m_bloodImages[4];
    CPicture m_magicPictures2[2];
    CAnimation m_performAnims[13];
    CAnimation m_digitSets[7][4];
    CAnimation m_effectAnims[5];
    struct BookIcon { int32_t left = 0, top = 0, right = 0, bottom = 0; CAnimation* anim = nullptr; void (*callback)() = nullptr; };
    BookIcon m_openBookIcon;
    int32_t m_menuSlideOffset = 0;     // 0..56: how far the menu column slid right
    uint8_t m_menuSlideOut = 0, m_menuSlideIn = 0, m_menuHidden = 0;
    int32_t m_chatHomeY[3] = {};       // chat line, chat list 0, chat side panel
    const char* m_chatVerbs[kChannels] = {};
    char* m_channelNames[kChannelNames] = {};
    CAnimation m_freezeAnim, m_magicSelAnim, m_useActiveAnim;
    CAnimation m_roundAnims[4];
    CCharOrderTable m_charOrder;       // the drawing-order tables, read from the game folder
    uint8_t m_sceneBytes[4] = {};
    // A skill use handed to the hero's approach: its flag, the hot-key entry and a perform's
    // skill id and target kind (-1: none), the character whose approach it waits for (its
    // id; 0 while no approach was started for it) and the skill the entry held when it was
    // pressed (the arrival uses the entry only while it still holds that skill). The hot-key
    // row sets m_pendingHotkey, the digit keys m_clickSkill.
    struct PendingHotkey {
        uint8_t on = 0;
        int32_t entry = -1;
        int32_t values[2] = {-1, -1};
        int32_t target = 0;
        int32_t skill = 0;
    };
    PendingHotkey m_pendingHotkey;
    PendingHotkey m_clickSkill;
    // The HUD pictures CreateHud loads, in load order (the menu column's hide and show images,
    // loaded between the first two, belong to their buttons).
    enum HudPicture {
        kHudBar, kHudChatLine, kHudChatLineActive, kHudHeroStatus, kHudHeroStatus2,
        kHudHeroExpStatus, kHudShinePoint, kHudLockStatus, kHudLockNpcStatus, kHudTeamStatus, kHudTeamStatus2,
        kHudTeamPetStatus, kHudPetPanelOpen, kHudPetPanelClosed, kHudMapCircle, kHudMapFrame, kHudPictures
    };
    CPicture m_hudPictures[kHudPictures];
    CPicture m_durabilityIcons[8];
    WBitmap m_overlayBitmap;           // 992 x 728
    CEditBox* m_privateTargetEdit = nullptr;
    // The menu column's rows, top of the column's layout order to bottom (the dictionary stands
    // above the first row).
    enum MenuRow { kPropRow, kItemRow, kSkillRow, kPetRow, kQuestRow, kFriendRow, kTeamRow, kOrgRow, kShopRow, kHelpRow, kDictionaryRow };
    CMultiImageButton* m_menuButtons[kMenuButtons] = {};
    CButtonBase* m_menuColumn[kMenuButtons] = {};
    CImageButton* m_hintCloseButton = nullptr;
    CMultiImageButton* m_expTipButton = nullptr;
    CMultiImageButton* m_pointTipButton = nullptr;
    // The new-player hint panels (space, fight, catch): shown bytes (record 177), animations
    // and their timing; and the attention animation drawn over a menu button asking for it.
    uint8_t m_hintShown[3] = {};
    CAnimation m_hintAnims[3];
    int32_t m_hintFrame[3] = {}, m_hintLoops[3] = {}, m_hintInterval[3] = {};
    CAnimation m_attentionAnim;
    uint8_t* m_menuAttention = nullptr;
    WBitmap m_flashOverlay;
    uint8_t m_flashOverlayShown = 0;
    int32_t m_menuColumnCount = 0;
    int32_t m_cursorDrawState = -1;
    int32_t m_menuHomeX[kMenuButtons] = {};
    // [0]: the pet status panel is shown (its show and hide buttons; the hot-key bar takes
    // presses only while it is); [1]: the pet command bar's own state.
    int32_t m_petPanelState[2] = {1, 1};
    // The lower-bar buttons the HUD owns, by these indices; m_lowerBar is the click list.
    enum LowerBarButton {
        kHideColumnButton, kShowColumnButton, kSlideUpButton, kSlideDownButton, kPageUpButton, kPageDownButton,
        kChannelButton, kChatTabButton0
    };
    CImageButton* m_lowerBarButtons[kLowerBarButtons] = {};
    int32_t m_lowerBarHomeY[kLowerBarCount] = {};
    int32_t m_mailHomeY = 0;
    CImageButton* m_lowerBar[kLowerBarButtons] = {};
    int32_t m_lowerBarCount = kLowerBarCount;
    CImageButton* m_mailButton = nullptr;   // made with the HUD
    std::deque<char*> m_bannerQueue;
    WBitmap m_bannerBitmap;            // 420 x 28, magenta
    void (*m_channelCallbacks[kChannels])() = {};
    char m_channelCaptions[kChannels][10] = {};
    // The lines of chat channel 17, shown as two fading notice lines under the banner.
    struct NoticeLine {
        int32_t kind;        // the chat receiver writes 1
        int32_t alpha;       // 255 when added
        uint32_t startTime;  // millisecond clock when added
        char text[212];      // at most 209 bytes, NUL-terminated
    };
    std::vector<NoticeLine> m_noticeLines;
    // Each line stays ten seconds and more: a flood from the server waits at most this many
    // lines (as the banner's queue does); later ones are dropped.
    static constexpr size_t kNoticeLinesMax = 100;
    int32_t m_channelCount = kChannels;
    uint8_t m_visible = 0;
    uint8_t m_minimapShown = 1;
    int32_t m_minimapMode = 0;         // the minimap's second drawing mode
    uint8_t m_minimapDirty = 0;
    // The lower quick-slot bar's slide: in view, sliding in, sliding out, and its offset (60 out).
    uint8_t m_barShown = 1, m_barSlideIn = 0, m_barSlideOut = 0;
    int32_t m_barOffset = 0;
    uint8_t m_inTeam = 0;
    // The team menu's entries for the team's gain mode and gain type (team records 23 and 24).
    char m_gainModeCaption[30] = {};
    char m_gainTypeCaption[30] = {};
    uint8_t m_channelListOpen = 0;
    uint32_t m_lastMouseMoveTime = 0;
    int32_t m_actionClock = 0;         // tenths of a second
    uint32_t m_actionClockTime = 0;    // when it was last advanced
    char m_defaultTexts[2][30] = {};
    // The eight character menus: 0 member, 1 portrait, 2 player, 3 pet, 4 attack mode, 5 gain
    // mode, 6 gain type, 7 chat link; all aim at one target object, made with the first menu.
    enum { kMemberMenu, kPortraitMenu, kPlayerMenu, kPetMenu, kAttackModeMenu, kGainModeMenu, kGainTypeMenu, kChatLinkMenu };
    CPopupMenu* m_popupMenus[kPopupMenus] = {};
    CMenuTarget* m_menuTarget = nullptr;
    int32_t m_petMenuId = 0;
    int32_t m_playerMenuId = 0;        // the player number the player menu was built for
    int32_t m_replyTarget = 0;
    char m_replyName[20] = {};
    // The player link the chat-link menu was opened on: its entries act on it alone, whatever the
    // hover and the reply key write into the reply target and name meanwhile.
    int32_t m_linkMenuId = 0;
    char m_linkMenuName[20] = {};
    int32_t m_petLinkId = 0;           // the pet of the chat pet link under the mouse
    char m_pinnedTipText[500] = {};
    uint8_t m_pinnedTipShown = 0;
    int32_t m_pinnedTipX = 0, m_pinnedTipY = 0, m_pinnedTipCloseX = 0, m_pinnedTipCloseY = 0;
    int32_t m_pinnedTipItemId = 0;     // the chat item link last described
    int32_t m_menuDragIndex = -1;      // a menu-column button drawn at the cursor; -1 none
    uint8_t m_chatBarDirty = 0;        // the chat bar is drawn again
    uint8_t m_petBarPass = 0;          // the frame lets clicks pass the pet command bar
    uint8_t m_progressBlocksWalk = 0;  // with the progress window open the hero does not approach
    uint8_t m_ringBarHidden = 0;       // the ring gauge under the hero's life bar is not drawn
    char m_chatColour = 0;             // the colour letter of the phrase page's marks
    int32_t m_mouseOverWindow = 0;
    // The point of the last mouse move, the layer that lay under it then (LayerAt), and the HUD
    // button whose tooltip that move put into the hover box (null for none).
    int32_t m_pointerX = 0, m_pointerY = 0;
    const void* m_pointerLayer = nullptr;
    const CButtonBase* m_hoverTipButton = nullptr;
    // The hero's pixel offset inside its running step, and the name of the area it walked into.
    int32_t m_heroOffsetX = 0, m_heroOffsetY = 0;
    char m_areaText[100] = {};

    // ---- state the shell, the login pages and the dispatcher keep here ----
    uint8_t m_closing = 0;            // set while the main window is destroyed
    int32_t m_longestFrame = 0;
    int32_t m_stepCount = 0;
    int32_t m_frameTimeTotal = 0;
    uint32_t m_prevFrameTime = 0;
    int32_t m_serverTime = 0;         // seconds, from the login records
    int64_t m_serverTimeWall = 0;     // local calendar time when it arrived
    uint32_t m_serverTimeClock = 0;   // millisecond clock when it arrived
    char m_password[20] = {};
    char m_text57[500] = {};
    uint8_t m_questUpdated = 0;
    uint32_t m_questUpdateTime = 0;
    uint8_t m_giveKind = 0;           // give target (record 144)
    uint8_t m_giveTargetKind = 0;
    int32_t m_giveValues[4] = {};
    // Equipment durability (record 127): the group levels and the slots' warning levels are
    // redrawn when the changed byte is set.
    uint8_t m_durabilityChanged = 0;
    uint8_t m_durabilityGroupLevel[4] = {};   // groups w, s, n, d
    uint8_t m_warningLevel[12] = {};
    uint8_t m_rankMarksChanged = 0;   // a character's rank marks changed (record 162)
    // The status panels: the hero panel's vertical offset, the spirit ring's target angle, and
    // the HP and MP ring targets of the person window's ten own pets.
    int32_t m_heroPanelOffset = 0;
    int32_t m_spiritRingTarget = 0;
    int32_t m_petRingTargets[10][2] = {};
    uint8_t m_hotKeyDirty = 0;
    uint8_t m_requestFlag = 0;        // set by a type-84 record of length 2
    uint8_t m_followOption = 0;
    uint8_t m_groupChanged = 0;
    uint8_t m_messageWaiting = 0;     // record 77
    uint8_t m_mailIconLit = 0;
    uint8_t m_noticeFlag = 0;
    // A linked pet was asked for ("show_pet_hyperlink"): its records fill the pet quality window
    // and the pet card until either is closed.
    uint8_t m_petLinkPending = 0;
    uint8_t m_worldMapInput[2] = {};  // the two input-mode flags shared with the world map
    uint32_t m_positionRequestTime = 0;
    int32_t m_positionRoundTrip = 0;
    int32_t m_sceneCounters[2] = {};  // zeroed when the hero is placed
    uint32_t m_startTime = 0;         // when the game started
    int32_t m_carriedFrameTime = 0;
    int32_t m_attackPairCount = 0;    // hit pairs of record 65
    uint8_t m_state840013 = 0;
    // The HUD's gauges as the records write them and the HUD draws them.
    struct Gauge { int fullWidth = 0; int shownWidth = 0; int redraws = 0; };
    Gauge m_hpGauge, m_mpGauge, m_expGauge;
    int32_t m_ringSwitch = 0;          // 1 while the hero's ring maximum is 2 or more
    // The level tips: shown, and the hero's level when each was last used (-1 never).
    uint8_t m_expTipShown = 0;
    int32_t m_expTipLevel = -1;
    uint8_t m_pointTipShown = 0;
    int32_t m_pointTipLevel = -1;
    // The flashing highlight over the person window's apply buttons: the attribute points and
    // the pet points wait to be applied, the frame each shows, and the animation
    // (menu/newplayer/button_special.tca, loaded by the first person window).
    uint8_t m_pointsPending = 0, m_petPointsPending = 0;
    int32_t m_pointsAnimFrame = 0, m_petPointsAnimFrame = 0;
    CAnimation m_specialButtonAnim;

    // The fade of an announcement of `age` frames: rising for 32 frames, full for 128, falling
    // for 32.
    static int AnnouncementAlpha(int age);
    // The diagnostic line, cut at `size` bytes; the frame formats it into kDiagnosticSize.
    static constexpr size_t kDiagnosticSize = 200;
    void FormatDiagnostics(char* out, size_t size) const;

    // How often Draw was asked (for tests).
    int m_drawCount = 0;

private:
    CWinGame(void* instance, int x, int y, int width, int height);
    // The front-most open window whose rectangle holds the mouse point, or null.
    CWidget* OpenWindowAt(LPARAM lParam) const;
    // The emote panel's pages take a click (true) or let it pass.
    bool OnEmotePanelClick(int x, int y);
    // An emote code goes to the active chat line, else a private chat, the focused field or the
    // chat line.
    void InsertChatText(const char* text);
    // ---- the frame's steps ----
    void DrawWindowOf(CWidget* window, WCanvas& canvas);
    void StepScreenShake();
    void ForgetStaleCharacters();
    void StepHoldToWalk();
    void StepAmbientCreatures();
    void StepKeepAlive();
    void DrawHoverBoxStep(WCanvas& canvas);
    void DrawOpenWindows(WCanvas& canvas);
    void DrawPinnedTip(WCanvas& canvas);
    void StepWindowHover();
    void DrawDarkening(WCanvas& canvas);
    void StepWalkTrail(WCanvas& canvas);
    void DrawGround(WCanvas& canvas);
    void PostObjectCacheNotices();
    void DrawAnnouncement(WCanvas& canvas);
    void DrawAnnouncementText(WCanvas& canvas, const WString& text, WFont* font, WFont* work, int x, int y, int shadow,
                              int alpha, bool colourCodes);
    void DrawDiagnostics(WCanvas& canvas);
    // The scene's effects (ground-effect nodes, after-images, the perform effects of a layer,
    // the dying hero in front of the dimming, the ambient creatures).
    void DrawGroundEffects(WCanvas& canvas, bool upperLayers);
    void DrawAfterImages(WCanvas& canvas);
    void DrawSceneEffects(WCanvas& canvas, int layer);
    void DrawHeroInFront(WCanvas& canvas);
    bool SpawnAmbient(int kind);
    // In a background render: true (the target's marking off) once the request left 1.
    bool GroundRenderOvertaken(int mode, WCanvas& target) const;
    // The object image cache had no free slot: language line 275 in the main chat list.
    void ReportObjectCacheFull(int mode);
    // Construction steps that load pictures and bitmaps.
    void LoadImages();
    void ReadSettings();
    void CreateChatLists();
    void ClearMenuSlide();
};

extern CWinGame* g_winGame;

// Globals the game screen sets up.
class CRandomTable;
extern CRandomTable* g_randomTable;
extern const char* g_popupTexts[4];
extern CAnimation* g_mouseTrack;
extern int g_mouseTrackFrames;
extern uint8_t g_showOtherPlayers;
// The chat side panel shows its second layout.
extern uint8_t g_chatPanelLayout;
// The party member (0..11) whose bar button was pressed, for the bar buttons' callbacks.
extern int g_hoveredTeamBar;
extern uint8_t g_showTeamBars;
extern uint8_t g_mouseDown;

// The alphas of the rising sprite (n frames) and of the number pop-up at an age in frames.
int RisingSpriteAlpha(int age, int frames);
int NumberPopupAlpha(int age);

// The darkening a server screen event asks for (above 0 while it lasts) and how far it has
// faded in (0 to 154).
extern int g_eventDimLevel;
extern int g_eventDimAlpha;
// Ambient creatures: the spawn tick (a try every 33rd frame).
extern int g_ambientSpawnTick;
// The walk trail: where the mouse was while a held button walked, in world pixels, with age.
struct MouseTrackPoint {
    int32_t x, y, age;
};
extern std::vector<MouseTrackPoint> g_mouseTrackPoints;
// The mouse buttons held down on the scene and when they went down (the mouse routing sets
// them); a button held for more than half a second walks.
extern uint8_t g_leftButtonHeld, g_rightButtonHeld;
extern uint32_t g_leftButtonDownTime, g_rightButtonDownTime;
// Where the left button went down on the routing (-1 after a release); the right button went
// down on the scene (block painting in the test map).
extern int32_t g_mouseDownX, g_mouseDownY;
extern int32_t g_rightButtonDownOnScene;
// The pet status panel's origin and a drag of it: grabbed at this offset from the origin.
extern int32_t g_petPanelX, g_petPanelY;
extern uint8_t g_petPanelDrag;
extern int32_t g_petPanelGrabX, g_petPanelGrabY;
// The debug frame count the frame-count debug line shows.
extern int g_d_framecount;

// Anchors the hover box under a control (top and bottom of the anchor, centre x) with a text.
void ShowHoverText(const char* text, int top, int bottom, int centreX);
// The tooltip of the toolkit's element buttons: anchors the hover box 25 pixels below the point,
// centred on x, and sets its text. packedPoint: x | y << 16.
void ShowHoverTooltip(const char* text, unsigned packedPoint);
// The chat line's Enter callback.
void OnChatInputLine(const char* line);
