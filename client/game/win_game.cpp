#include "client/actor/effects.h"
#include "client/game/win_game.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "client/actor/skill_cost.h"
#include "client/character/ark_wnd.h"
#include "client/character/pet_compound_wnd.h"
#include "client/quest/book_wnd.h"
#include "client/quest/ernie_wnd.h"
#include "client/quest/gm_help_wnd.h"
#include "client/quest/mystery_chest_wnd.h"
#include "client/quest/npc_find_wnd.h"
#include "client/quest/quest_wnd.h"
#include "client/quest/toff_hall_wnd.h"
#include "client/quest/tutorial_guide.h"
#include "client/quest/tutorial_history_wnd.h"
#include "client/game/hover_rows.h"
#include "client/game/input_state.h"
#include "client/shell/channel_names.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/random_table.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/deer_car_overlay.h"
#include "client/actor/particle_emitter.h"
#include "client/actor/screen_effect_list.h"
#include "client/map/tile_cursor.h"
#include "client/items/life_cs_wnd.h"
#include "client/items/life_make_wnd.h"
#include "client/items/met_comp_wnd.h"
#include "client/social/social_windows.h"
#include "client/character/catch_pet_wnd.h"
#include "client/character/pet_cmd_wnd.h"
#include "client/trade/dian_card_wnd.h"
#include "client/trade/shop_wnd.h"
#include "client/items/make_wnd.h"
#include "client/trade/exchange_wnd.h"
#include "client/trade/give_wnd.h"
#include "client/trade/mobile_bank_safe_wnd.h"
#include "client/trade/pawn_wnd.h"
#include "client/trade/sell_wnd.h"
#include "client/actor/item_bag.h"
#include "client/actor/char_order_table.h"
#include "client/actor/task_marks.h"
#include "client/ui/coloured_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/emote_icons.h"
#include "client/ui/game_area.h"
#include "client/ui/input_focus.h"
#include "client/ui/image_file.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_button.h"
#include "client/ui/ui_compound.h"
#include "client/ui/ui_services.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "client/map/world_map_wnd.h"
#include "client/map/dak_wnd.h"

CWinGame* g_winGame = nullptr;
CRandomTable* g_randomTable = nullptr;
const char* g_popupTexts[4] = {};
CAnimation* g_mouseTrack = nullptr;
int g_mouseTrackFrames = 0;
uint8_t g_showOtherPlayers = 1;
uint8_t g_showTeamBars = 1;
uint8_t g_mouseDown = 0;

namespace {

// The change callback of chat list I: the chat side panel follows the list.
template <int I>
void ChatListChanged() {
    CWinGame* game = g_winGame;
    if (game && game->m_othersWnd) game->m_othersWnd->OnChatLineAdded(I);
}
template <int... I>
constexpr std::array<void (*)(), sizeof...(I)> ChatCallbacks(std::integer_sequence<int, I...>) {
    return {&ChatListChanged<I>...};
}

// Loads a TGA file into every bitmap given; a missing or bad file leaves them empty.
void LoadTga(const char* path, std::initializer_list<WAlphaBitmap*> bitmaps) {
    ReadImageFile(path, 0, 0, [&](const uint8_t* bytes, size_t size) {
        bool ok = true;
        for (WAlphaBitmap* b : bitmaps) ok = b->LoadTGA(bytes, size) && ok;
        return ok ? 0 : kImageLoadError;
    });
}

// A TGA file, or a bitmap of the fallback size filled with the colour when it cannot be read.
void LoadTgaOrFill(WAlphaBitmap& bitmap, const char* path, int width, int height, int rgb) {
    bool loaded = false;
    ReadImageFile(path, 0, 0, [&](const uint8_t* bytes, size_t size) {
        loaded = bitmap.LoadTGA(bytes, size);
        return loaded ? 0 : kImageLoadError;
    });
    if (loaded) return;
    bitmap.Create(width, height);
    bitmap.Clear(Rgb888ToRgb565(rgb));
    for (int y = 0; y < height; ++y) std::memset(bitmap.ChannelLine(y), 255, size_t(width));
}

// A newly made bitmap is black and uncovered already.
void MakeBlack(WBitmap& bitmap, int width, int height) { bitmap.Create(width, height); }

bool PictureHasImage(const CPicture& p) { return p.m_data && p.m_width > 0 && p.m_height > 0 && p.m_sprite.IsValid(); }

// What the toolkit's dialogs, menus, input lines and hover box need of the shell and of this
// screen. The character-select page installs its own two hooks.
void InstallToolkitHooks() {
    DialogServices& s = g_dialogServices;
    s.cancelCursorMode = [] {
        CMouseCursor* cursor = g_winGame ? g_winGame->m_cursor : nullptr;
        if (cursor && !CMouseCursor::IsStickyMode(cursor->m_mode)) cursor->CancelMode();
    };
    s.showNotice = [](const char* text) {
        if (g_winGame && g_winGame->m_noticePopup) g_winGame->m_noticePopup->Show(text);
    };
    s.showTooltip = ShowHoverText;
    s.maskWords = [](char* text) {
        if (g_winGame && g_winGame->m_wordFilter) g_winGame->m_wordFilter->Mask(text);
    };
    s.advanceActionClock = []() -> int32_t {
        if (!g_winGame) return 0;
        g_winGame->UpdateActionClock();
        return g_winGame->m_actionClock;
    };
    s.sendCommand = [](const char* line) {
        std::string copy(line);
        SendCommand(copy.data(), static_cast<int>(copy.size()));
    };
    s.playSound = PlaySoundEffect;
    s.convertForDisplay = ConvertTextInPlace;
    s.languageLine = LanguageLine;
    s.updateWindowStack = UpdateWindowStack;
    s.clearRequestFlag = [] {
        if (g_winGame) g_winGame->m_requestFlag = 0;
    };
    s.beginDrag = [](CWidget* window) { g_dragWindow = window; };
    s.isFrontWindow = [](const CWidget* window) {
        return g_winGame && g_winGame->m_openWindowCount > 0 && g_winGame->m_openWindows[0] == window;
    };
    s.mousePoint = [](int* x, int* y) {
        const CMouseCursor* cursor = g_winGame ? g_winGame->m_cursor : nullptr;
        *x = cursor ? cursor->m_mouseX : 0;
        *y = cursor ? cursor->m_mouseY : 0;
    };
    s.hoverRows = DrawHoverOwnerRows;

    g_inputFocusHooks.chatLineFocus = []() -> uint8_t* {
        return g_winGame && g_winGame->m_chatEdit ? &g_winGame->m_chatEdit->m_focused : nullptr;
    };
    g_inputFocusHooks.chatFirst = [] { return g_winGame && g_winGame->m_chatKeepsFocus != 0; };
}

void ClearToolkitHooks() {
    DialogServices& s = g_dialogServices;
    s.cancelCursorMode = nullptr;
    s.showNotice = nullptr;
    s.showTooltip = nullptr;
    s.maskWords = nullptr;
    s.advanceActionClock = nullptr;
    s.sendCommand = nullptr;
    s.playSound = nullptr;
    s.convertForDisplay = nullptr;
    s.languageLine = nullptr;
    s.updateWindowStack = nullptr;
    s.clearRequestFlag = nullptr;
    s.beginDrag = nullptr;
    s.isFrontWindow = nullptr;
    s.mousePoint = nullptr;
    s.hoverRows = nullptr;
    g_inputFocusHooks.chatLineFocus = nullptr;
    g_inputFocusHooks.chatFirst = nullptr;
}

}  // namespace

namespace {
void* g_spareScreen = nullptr;   // the last game screen's memory, kept for the next
}  // namespace

void* CWinGame::operator new(size_t size) {
    if (void* memory = g_spareScreen; memory && size == sizeof(CWinGame)) {
        g_spareScreen = nullptr;
        return memory;
    }
    return ::operator new(size);
}

void CWinGame::operator delete(void* memory, size_t size) {
    if (!memory) return;
    if (!g_spareScreen && size == sizeof(CWinGame)) {
        g_spareScreen = memory;
        return;
    }
    ::operator delete(memory);
}

CWinGame* CWinGame::Create(void* instance, int x, int y, int width, int height) {
    return new CWinGame(instance, x, y, width, height);
}

CWinGame* CWinGame::Create() { return Create(g_hInstance, 0, 0, 800, 600); }

CWinGame::CWinGame(void* instance, int x, int y, int width, int height)
    : WApplication(instance), CWidget(x, y, width, height) {
    // The map data and the hot-key bar are members. The area target's picture comes first.
    m_areaTarget.Clear();
    WFile::OpenDataFile("share.dat");
    m_areaTarget.m_picture.LoadTcb("menu/share/block.tcb");

    // Scalar state and the popup texts.
    for (int i = 0; i < 4; ++i) g_popupTexts[i] = LanguageLine(194 + i);
    delete g_randomTable;
    g_randomTable = new CRandomTable();
    g_randomTable->SetRange(-32768, 32767);

    ReadSettings();

    // The chat line.
    m_chatEdit = new CChatEdit(static_cast<CWidget*>(this), 99, 570, 254, 16);
    m_chatEdit->m_onSubmit = OnChatInputLine;
    m_chatEdit->m_focused = 0;
    m_chatEdit->SetMaxLength(200);
    m_chatHomeY[0] = 570;

    m_visible = 0;
    WFile::OpenDataFile("menu/share.dat");
    WFile::OpenDataFile("menu/main.dat");
    LoadSkillCostTable();

    m_noticePopup = new CNoticePopup(static_cast<CWidget*>(this), 0, 0, 0, 0);
    LoadImages();
    // The chat lists and the text box keep the emote icons they are made with: the icons must
    // exist first, or no line would ever show its channel icon.
    EnsureEmoteIcons();
    CreateChatLists();

    // The floating text box: 98 pixels wide whatever the chat width is.
    m_textBox = new CTextBox(static_cast<CWidget*>(this), 24, 64, kTextBoxWidth, 80, g_emoteIcons, nullptr);
    m_textBox->SetCapacity(4, 300);
    m_textBox->m_expire = 1;

    SetX(0);
    SetY(0);

    m_othersWnd = new COthersWnd(instance, 0, 0, 0, 0);
    m_chatHomeY[2] = m_othersWnd->m_y;
    m_cursorDrawState = -1;
    m_hotkeyDragState = 0;

    for (int i = 0; i < kChannelNames; ++i) {
        m_channelNames[i] = new char[30]();
        char line[256];
        std::snprintf(line, sizeof line, "%s", LanguageLine(198 + i));
        std::snprintf(m_channelNames[i], 30, "%.29s", DisplayText(line));
    }

    m_privateTargetEdit = new CEditBox(nullptr, 30, 570, 45, 18, 0);
    m_privateTargetEdit->SetNumeric(1);
    m_privateTargetEdit->m_onEnter = [](const char*) { OnPrivateTargetEnter(); };

    static const char* const kVerbs[kChannels] = {"say", "ft", "ot", "rumor", "chat", "tt"};
    for (int i = 0; i < kChannels; ++i) m_chatVerbs[i] = kVerbs[i];
    static void (*const kSelectors[kChannels])() = {SelectChannelSay,   SelectChannelFt,   SelectChannelOt,
                                                    SelectChannelRumor, SelectChannelChat, SelectChannelTt};
    for (int i = 0; i < kChannels; ++i) m_channelCallbacks[i] = kSelectors[i];
    static const ChatChannel kCaptions[kChannels] = {ChatChannel::Local, ChatChannel::Class, ChatChannel::Tribe,
                                                     ChatChannel::Rumour, ChatChannel::World, ChatChannel::Team};
    for (int i = 0; i < kChannels; ++i)
        std::snprintf(m_channelCaptions[i], sizeof m_channelCaptions[i], "%s", ChatChannelName(kCaptions[i]));
    m_channelCount = kChannels;
    SwapChannelEntry(m_channelSetting);
    m_channelSelect.LoadTcb("menu/main/channel_sel.tcb");
    g_showOtherPlayers = 1;

    for (RecentTell& t : m_recentTells) t.id = 0;
    m_recentTellEnd = m_recentTellPos = 1;

    // The windows that exist from the start.
    m_itemBag = new CItemBag();
    m_hoverBox = new CHoverBox(static_cast<CWidget*>(this), 0, 0, 0, 0);
    m_cursor = new CMouseCursor();
    m_groundTiles.LoadSurfaceIndex();
    m_pathFinder = nullptr;
    m_worldMapWnd = nullptr;
    m_teamRoster = new CTeamRoster();
    m_friendWnd = new CFriendWnd(instance, 0, 0, 0, 0);
    m_buyWnd = new CBuyWnd(instance, 0, 0, 0, 0);
    m_settingWnd = new CSettingWnd(instance, 0, 0, 0, 0);

    m_hotkeyBar.m_letterKeys = 0;
    m_hotkeyBar.m_digitKeys = 0;
    m_chatKeepsFocus = CSettingWnd::ChatKeepsFocusDefault() ? 1 : 0;
    m_hudSkin = CSettingWnd::HudSkinDefault();
    ClearMenuSlide();

    WFile::CloseDataFile("menu/share.dat");
    WFile::CloseDataFile("menu/main.dat");
    CreateHud();
    WFile::OpenDataFile("menu/share.dat");
    WFile::OpenDataFile("menu/main.dat");

    for (TaskTableEntry& entry : g_taskTable) entry = TaskTableEntry{};
    // No tutorial guide is ever made, so the tutorial switch has nothing to activate.

    for (CWidget*& w : m_openWindows) w = nullptr;
    m_openWindowCount = 0;
    m_frameCount = 4;

    // The item pictures, each with a filled fallback.
    LoadTgaOrFill(m_blockImage, "item/block.tga", 48, 32, 0x7F0000);
    LoadTgaOrFill(m_blockImage2, "item/block2.tga", 48, 32, 0xFF0000);
    LoadTgaOrFill(m_itemImage, "item/item.tga", 64, 32, 0xFF0000);
    m_marker132Icon.LoadTcb("menu/share/mark132.tcb");
    WFile::OpenDataFile("item/bag.dat");
    WFile::OpenDataFile("item/big.dat");
    m_magicPictures[0].LoadTcb("menu/share/magic.tcb");
    m_magicPictures[1].LoadTcb("menu/share/magic2.tcb");

    // The ground canvases.
    m_savedKeyboardLayout = 0;
    m_groundMargin[0] = 768;
    m_groundMargin[1] = 384;
    m_groundCanvasWidth = 992 + m_groundMargin[0];
    m_groundCanvasHeight = 728 + m_groundMargin[1];
    for (CPooledCanvas*& canvas : m_groundCanvases) canvas = new CPooledCanvas(m_groundCanvasWidth, m_groundCanvasHeight);
    m_groundCanvas.store(m_groundCanvases[0], std::memory_order_release);
    m_groundFlip.store(0, std::memory_order_release);
    m_groundRequest.store(0, std::memory_order_release);
    m_map.AttachGame(this);

    MakeBlack(m_workBitmap160, 160, 160);
    MakeBlack(m_workBitmap500, 500, 300);

    // Map marks, blood, the second magic pair, perform and digit animations, the first effects.
    static const char* const kMarkers[] = {
        "menu/main/map/left.tcb", "menu/main/map/right.tcb", "menu/main/map/yellow.tcb", "menu/main/map/pink.tcb",
        "menu/main/map/matepos.tcb", "menu/main/map/matepos2.tcb", "menu/main/map/matepetpos.tcb",
        "menu/main/map/npcpos.tcb"};
    int m = 0;
    for (const char* path : kMarkers) m_mapMarkerImages[m++].LoadTcb(path);
    for (int i = 1; i <= 16; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "menu/main/map/npcpos_%d.tcb", i);
        m_mapMarkerImages[m++].LoadTcb(path);
    }
    m_mapMarkerImages[m++].LoadTcb("menu/main/map/jmppos.tcb");
    m_heroPosAnim.LoadTca("menu/main/map/heropos.tca");
    static const char* const kMarkers2[] = {"menu/main/map/mypetpos.tcb", "menu/main/map/rosecolour.tcb",
                                            "menu/main/map/orgpos1.tcb", "menu/main/map/orgpos2.tcb"};
    for (const char* path : kMarkers2) m_mapMarkerImages[m++].LoadTcb(path);
    m_escortNpcAnim.LoadTca("menu/main/map/yunbiaonpc.tca");
    m_mapMarkerImages[m++].LoadTcb("menu/main/leadermark.tcb");
    for (int i = 0; i <= 4; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "menu/main/occupation/big/%d.tcb", i);
        m_mapMarkerImages[m++].LoadTcb(path);
    }
    m += 5;   // five empty pictures
    static const char* const kCorners[] = {"menu/main/map/b_l_t.tcb", "menu/main/map/b_r_t.tcb",
                                           "menu/main/map/b_l_b.tcb", "menu/main/map/b_r_b.tcb"};
    for (const char* path : kCorners) m_mapMarkerImages[m++].LoadTcb(path);
    // two empty pictures follow
    for (int i = 0; i < 4; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "menu/share/blood%d.tcb", i + 1);
        m_bloodImages[i].LoadTcb(path);
    }
    m_magicPictures2[0].LoadTcb("menu/share/magic.tcb");
    m_magicPictures2[1].LoadTcb("menu/share/magic2.tcb");
    m_performAnims[0].LoadTca("perform/829046.tca");
    m_performAnims[1].LoadTca("perform/829047.tca");
    for (int i = 0; i <= 10; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "perform/%d.tca", 820007 + i);
        m_performAnims[2 + i].LoadTca(path);
    }
    static const char kDigitStyles[7] = {'d', 'a', 'd', 'd', 'b', 'c', 'b'};
    static const int kDigitSizes[4] = {18, 20, 22, 24};
    for (int s = 0; s < 7; ++s)
        for (int k = 0; k < 4; ++k) {
            char path[64];
            std::snprintf(path, sizeof path, "menu/share/num%d%c.tca", kDigitSizes[k], kDigitStyles[s]);
            m_digitSets[s][k].LoadTca(path);
        }
    m_effectAnims[0].LoadTca("menu/share/expadd.tca");
    m_effectAnims[1].LoadTca("menu/share/lvup.tca");
    m_effectAnims[2].LoadTca("menu/share/dodge.tca");

    MakeBlack(m_workBitmap48, 48, 32);
    MakeBlack(m_workBitmap96, 96, 16);
    MakeBlack(m_workBitmap16, 16, 16);
    MakeBlack(m_workBitmap7, 7, 20);
    MakeBlack(m_letterBackdrop, 8, 16);
    static const char* const kBalloon[9] = {
        "menu/main/wordback.tcb", "menu/main/wordcor1.tcb", "menu/main/wordcor2.tcb",
        "menu/main/wordcor3.tcb", "menu/main/wordcor4.tcb", "menu/main/wordtop.tcb",
        "menu/main/wordbottom.tcb", "menu/main/wordleft.tcb", "menu/main/wordright.tcb"};
    for (int i = 0; i < 9; ++i) m_balloonFrame[i].LoadTcb(kBalloon[i]);
    // The hover box frames its texts with the same nine pictures, in the same order.
    static_assert(kFramePieces == 9, "the hover box's frame pieces are the balloon pictures");
    for (int i = 0; i < kFramePieces; ++i) m_hoverBox->m_frame[i] = &m_balloonFrame[i];
    for (int i = 0; i < kSkins; ++i) m_skins[i].Load(i);
    m_forbidMark.LoadTcb("menu/main/forbit.tcb");
    m_criticalMark.LoadTcb("menu/main/critical.tcb");

    std::memset(m_textBlock39, 0, sizeof m_textBlock39);
    std::memset(m_textBlock34, 0, sizeof m_textBlock34);
    m_redrawAll = 1;

    m_freezeAnim.LoadTca("menu/main/freeze.tca");
    m_magicSelAnim.LoadTca("menu/share/magicsel.tca");
    m_useActiveAnim.LoadTca("menu/share/useactive.tca");
    static const char* const kRounds[4] = {"menu/share/goldround.tca.tca", "menu/share/blueround.tca",
                                           "menu/share/greenround.tca", "menu/share/purpleround.tca"};
    for (int i = 0; i < 4; ++i) m_roundAnims[i].LoadTca(kRounds[i]);

    m_nextMoveTime = timeGetTime() - 250;

    std::snprintf(m_defaultTexts[0], 29, "%s", LanguageLine(212));
    std::snprintf(m_defaultTexts[1], 29, "%s", LanguageLine(213));
    for (CPopupMenu*& menu : m_popupMenus) menu = nullptr;
    m_menuTarget = nullptr;
    std::memset(m_pinnedTipText, 0, sizeof m_pinnedTipText);

    MakeBlack(m_bannerBitmap, 420, 28);
    m_bannerBitmap.Clear(RgbTo565(0xFF00FF));
    g_showTeamBars = 1;

    m_wordFilter = new CWordFilter("menu/chatwnd/banstr.dat");
    g_tooltipCallback = ShowHoverTooltip;
    g_elementFont = m_textBox->m_font;
    InstallToolkitHooks();

    WFile::CloseDataFile("menu/main.dat");
}

void CWinGame::ReadSettings() {
    ReadSettingInt("LOGIN", "NoDraw", "0", &m_noDraw);
    ReadSettingInt("LOGIN", "cmd", "0", &m_cmd);
    // One of the selector's channels; any other number (-1 too, which no entry of the selector
    // sets) keeps the default and is named in kverror.txt.
    ReadSettingInt("channelsetting", "channelsetting", "0", &m_channelSetting, 0, kChannels - 1);
    ReadSettingInt("LOGIN", "useuimaker", "0", &m_useUiMaker);
    ReadSettingInt("LOGIN", "UseChatFirst", "0", &m_useChatFirst);
    ReadSettingInt("TUTORIAL", "Show", "0", &m_tutorialShow);
    ReadSettingInt("TUTORIAL", "FirstMove", "0", &m_tutorialFirstMove);
    ReadSettingInt("TUTORIAL", "FirstLock", "0", &m_tutorialFirstLock);
    ReadSettingInt("TUTORIAL", "FirstClickPlayer", "0", &m_tutorialFirstClickPlayer);
    ReadSettingInt("TUTORIAL", "FirstSeeBugbear", "0", &m_tutorialFirstSeeBugbear);
    ReadSettingInt("TUTORIAL", "PersonWindow", "0", &m_tutorialPersonWindow);
    ReadSettingInt("TUTORIAL", "SkillWindow", "0", &m_tutorialSkillWindow);
}

void CWinGame::LoadImages() {
    m_blindArea.LoadTcb("menu/main/blindarea.tcb");
    m_blindMask.LoadTcb("menu/main/tcbLMapBlind.tcb");
    m_blindMap = 0;
    for (auto*& b : m_hudImageButtons) b = nullptr;
    for (auto*& b : m_teamStatusHideButtons) b = nullptr;
    for (auto*& b : m_teamStatusShowButtons) b = nullptr;

    MakeBlack(m_overlayBitmap, 992, 728);

    m_selectImages[0].LoadTcb("menu/share/select2.tcb");
    m_selectImages[1].LoadTcb("menu/share/select.tcb");
    m_selectImages[2].LoadTcb("menu/share/shadow.tcb");
    if (!PictureHasImage(m_selectImages[2])) m_selectImages[2].LoadTcb("menu/share/select2.tcb");
    m_effectAnims[3].LoadTca("menu/share/sel_blue.tca");
    m_effectAnims[4].LoadTca("menu/share/sel_red.tca");
    if (!g_mouseTrack) g_mouseTrack = new CAnimation();
    g_mouseTrack->LoadTca("menu/share/mousetrack.tca");
    g_mouseTrackFrames = g_mouseTrack->m_frameCount;
    m_attackRegion.LoadTcb("menu/share/attreg.tcb");

    LoadTga("menu/main/hero_hp.tga", {&m_heroHpSource, &m_heroHpShown});
    LoadTga("menu/main/hero_mp.tga", {&m_heroMpSource, &m_heroMpShown});
    LoadTga("menu/main/hero_exp.tga", {&m_heroExpSource, &m_heroExpShown});
    LoadTga("menu/main/team_hp.tga", {&m_teamHpSource, &m_teamHpShown});
    LoadTga("menu/main/team_mp.tga", {&m_teamMpSource, &m_teamMpShown});
    LoadTga("menu/main/lock_person_hp.tga", {&m_lockHpSource, &m_lockHpShown});
    LoadTga("menu/main/maskround.tga", {&m_roundMask});
    LoadTga("menu/main/yuanqiback.tga", {&m_spiritBack[0], &m_spiritBack[1]});
    ReadImageFile("menu/main/team_r_hp.TGA", 0, 0, [&](const uint8_t* bytes, size_t size) {
        if (!m_teamMemberHpSource.LoadTGA(bytes, size)) return kImageLoadError;
        for (WAlphaBitmap& b : m_teamMemberHp) b.LoadTGA(bytes, size);
        return 0;
    });
    LoadTga("menu/main/mp.tga", {&m_mpOrb[0], &m_mpOrb[1]});
    LoadTga("menu/main/pet_hp.TGA", {&m_petHpSource, &m_petHpShown});
    LoadTga("menu/main/my_pet_r_hp.TGA", {&m_ownPetHpSource, &m_ownPetHpShown});
    LoadTga("menu/main/my_pet__r_mp.TGA", {&m_ownPetMpSource, &m_ownPetMpShown});
    LoadTga("menu/main/my_pet_exp.TGA", {&m_ownPetExpSource, &m_ownPetExpShown});
    LoadTga("menu/main/my_pet_zc.TGA", {&m_ownPetLoyaltySource, &m_ownPetLoyaltyShown});

    static const char* const kLevels[4] = {"menu/main/level01.tcb", "menu/main/level03.tcb", "menu/main/level09.tcb",
                                           "menu/main/level27.tcb"};
    for (int i = 0; i < 4; ++i) m_levelIcons[i].LoadTcb(kLevels[i]);

    WFile::OpenDataFile("menu/zhuangbeinaijiu.dat");
    static const char* const kDurability[8] = {"huangyi", "hongyi", "huangjie", "hongjie",
                                               "huangfu", "hongfu", "huangjian", "hongjian"};
    for (int i = 0; i < 8; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "menu/zhuangbeinaijiu/%s.tcb", kDurability[i]);
        m_durabilityIcons[i].LoadTcb(path);
    }
    WFile::CloseDataFile("menu/zhuangbeinaijiu.dat");
}

void CWinGame::CreateChatLists() {
    int maxChar = 23;
    // The lists stand at x 35 and must end inside the 800-pixel game area.
    ReadSettingInt("LOGIN", "maxchar", "23", &maxChar, INT_MIN, (800 - 35) / 14);
    const int width = (maxChar > 10 ? maxChar : 10) * 14;
    m_chatVisibleLines = 8;
    static constexpr auto kCallbacks = ChatCallbacks(std::make_integer_sequence<int, kChatLists>());
    for (int i = 0; i < kChatLists; ++i) {
        CChatList* list = m_chatLists[i] = new CChatList(static_cast<CWidget*>(this), 35, 414, width, 144, g_emoteIcons);
        list->m_onAdd = kCallbacks[size_t(i)];
        list->SetCapacity(300, 300);
        list->SetVisibleLines(8);
    }
    m_chatHomeY[1] = 414;
}

void CWinGame::ClearMenuSlide() {
    m_menuSlideOffset = 0;
    m_menuSlideOut = m_menuSlideIn = m_menuHidden = 0;
}

void CWinGame::Show(bool show) {
    // The keep-alive's wait starts when the screen is shown, not at the clock's zero.
    if (show && !m_visible) m_actionCommandTime = timeGetTime();
    m_visible = show ? 1 : 0;
    m_dirty = 1;
    if (!m_chatKeepsFocus && m_chatEdit) m_chatEdit->m_focused = 0;
    if (show) return;
    if (m_chatEdit) m_chatEdit->m_focused = 0;
    ClearMenuSlide();
    for (int i = 0; i < m_lowerBarCount && i < kLowerBarButtons && i < kLowerBarCount; ++i) {
        if (CImageButton* b = m_lowerBar[i]) {
            b->m_redrawAll = 1;
            b->m_y = m_lowerBarHomeY[i];
        }
    }
}

namespace {
template <int Reset, class T>
void ResetSlot(T* window) {
    if constexpr (Reset != 0) {
        if (window) window->Reset(0);
    }
}
}  // namespace

void CWinGame::EndWalk() {
    ClearPendingSteps();
    if (m_worldMapWnd) m_worldMapWnd->ResetAutoWalk();
    CCharacter* hc = g_heroCharacter;
    if (!hc) return;
    // The step under way ends on its cell; the steps queued after it go.
    hc->ClearSteps();
    hc->end_x = hc->x;
    hc->end_y = hc->y;
    if (hc->CountDir >= 0 && hc->CountDir < 8) {
        static constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, kDy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
        hc->end_x += kDx[hc->CountDir];
        hc->end_y += kDy[hc->CountDir];
    }
    hc->m_autoAttackPending = 0;
}

void CWinGame::EndServerEvent() {
    // What the event's end record would undo: its darkening, its music in place of every map's,
    // its shake and its screen effects. The session's end is the event's: no end record comes.
    g_eventDimLevel = -1;
    g_eventDimAlpha = 0;
    SetMusicOverride(-1, -1);
    m_screenShake.m_framesLeft = 0;
    if (m_screenEffects) m_screenEffects->m_effectEntries.clear();
}

void CWinGame::ResetScreen() {
    if (m_textBox) m_textBox->Clear();
    for (CChatList* list : m_chatLists)
        if (list) list->Clear();
    std::memset(m_textBlock39, 0, sizeof m_textBlock39);
    // An item link's description pinned in this session goes with the chat line it came from;
    // the next pin of any link asks for its description afresh.
    m_pinnedTipShown = 0;
    m_pinnedTipItemId = 0;
    std::memset(m_pinnedTipText, 0, sizeof m_pinnedTipText);

    if (m_cursor) {
        m_cursor->CancelMode();
        m_cursor->m_dragValue = 0;
    }
    // The pet panel keeps the place the player dragged it to: its two slots stand on it there.
    m_hotkeyBar.Reset(g_petPanelX, g_petPanelY);

    for (RecentTell& t : m_recentTells) t.id = 0;
    for (CItemExtBagWnd* bag : m_itemExtBagWnds)
        if (bag) bag->Reset(0);
    m_recentTellEnd = 0;
    // The server may hold mail for the next player: the mail button asks first.
    m_mailOnServer = 1;

    m_blinded = 0;
    m_showFloatingNumbers = 1;
    // The announcements go with their ages (kept, the next session would show them again from
    // their start), and the banner with the texts it scrolls and holds back.
    m_announceLineAge = m_announcePairAge = 0;
    m_announceLine = m_announceTitle = m_announceText = WString();
    for (char* text : m_bannerQueue) delete[] text;
    m_bannerQueue.clear();
    m_bannerShowing = 0;
    // A hot-key swap's "next click uses nothing" was for this session's row.
    m_hotkeySwapped = 0;
    m_autoSkillOn = 0;
    m_autoSkillSlot = -1;
    m_autoSkillMark = 0;

    // The bag empties for the next session; item updates the lottery wheel still holds belong to
    // this one and go with it (its reset below would hand them to the empty bag).
    if (m_ernieWnd) m_ernieWnd->DropQueuedMessages();
    if (m_itemBag) m_itemBag->Clear();
    m_noticeLines.clear();
    // The walk under way ends with the session: the steps a click left for later and the world
    // map's auto-walk would otherwise walk the next session's hero from wherever it enters.
    EndWalk();
    // So do the skill uses waiting for a target or an approach: the next session's skills fill
    // the same entries, and its first attack would cast one the player never chose there.
    EndWaitingSkill();
    m_groundSkillId = 0;
    m_pendingHotkey = m_clickSkill = PendingHotkey{};
    // The area marker of a skill aimed in this session goes with its aim: kept, the next
    // session's screen would show it under the pointer.
    m_areaTarget.SetActive(0);
    // The selection, the target, the character last clicked and the Tab cycle name this
    // session's figures. The next session's take the same records, often with the same ids (the
    // same world entered again), and would come up selected, or be cast and pressed at.
    g_selectedCharacter = g_targetCharacter = nullptr;
    g_selectedCharacterId = g_targetCharacterId = 0;
    m_clickedCharacter = nullptr;
    m_targetLock = 0;
    g_tabCount = g_tabIndex = 0;
    g_tabFacing = -1;
    if (m_worldMapWnd) m_worldMapWnd->Reset(0);
    // The travel map the server opened belongs to this session: the next one starts without it
    // (its command text was the last server's).
    if (m_dakWnd) m_dakWnd->SetActive(false);

    m_chatTab = 0;

    if (m_menuAttention) std::memset(m_menuAttention, 0, kMenuButtons);
    // So do the HUD's other calls for attention, which name this session's hero: the guide
    // book's notice, the dictionary's level and the worn equipment's warnings.
    m_openBookShown = 0;
    m_dictionaryAttention = 0;
    std::memset(m_durabilityGroupLevel, 0, sizeof m_durabilityGroupLevel);
    std::memset(m_warningLevel, 0, sizeof m_warningLevel);
    m_durabilityChanged = 1;
    g_hoverCharacter = nullptr;
    g_dragWindow = nullptr;
    g_mouseDown = 0;
    if (m_tipsWnd) m_tipsWnd->Show(0);

    EndServerEvent();
    PlayBackgroundMusic(-1);
    PlayMapMusic(1);

    if (m_teamRoster)
        for (int slot = 0; slot < CTeamRoster::kMembers; ++slot) m_teamRoster->ClearMember(slot);

#define WIN_GAME_SLOT_RESET(type, member, reset) ResetSlot<reset>(member);
    WIN_GAME_WINDOWS(WIN_GAME_SLOT_RESET)
#undef WIN_GAME_SLOT_RESET
    if (m_skillOfferBar) m_skillOfferBar->Clear();
    // The social panel holds no message now: the mail button, and the keys that stand for it
    // while mail waits (F, Ctrl+Z), stop standing for this session's mail.
    RefreshMailIndicator();
    // The private-chat target box names someone of this session: the next one's first chat line
    // would go to them.
    if (m_privateTargetEdit) m_privateTargetEdit->Clear();

    // The tutorial guide comes back on when the player keeps it (nothing makes one yet).
    if (m_tutorialGuide && m_tutorialShow == 1) m_tutorialGuide->SetActive(true);

    for (int i = 0; i < m_menuColumnCount && i < kMenuButtons; ++i) {
        if (CButtonBase* b = m_menuColumn[i]) {
            b->m_x = 759;
            b->m_redrawAll = 1;
        }
        m_menuHomeX[i] = 759;
    }

    m_inTeam = 0;
    m_quickBarPage = 0;
    m_channelListOpen = 0;
    m_redrawAll = 1;
    g_showOtherPlayers = 1;
    m_lowerBarCount = kLowerBarCount;

    // Every open window closes, the hair change window too: what it would save was offered by
    // this session's server.
    CloseOpenWindows();

    // Whatever the flips of this session left, the lists show again for the next player.
    ShowChatSidePanel();

    ClearMenuSlide();
    m_petPanelState[0] = m_petPanelState[1] = 0;
    m_lowerBar[0] = m_lowerBarButtons[0];
    m_lowerBar[4] = m_lowerBarButtons[3];
    // That slide button is the one of a bar in view: the quick-slot bar comes back in view with
    // its page buttons, or a bar slid away would show the button that slides it away again.
    m_barShown = 1;
    m_barSlideIn = m_barSlideOut = 0;
    m_barOffset = 0;
    for (int i = 2; i <= 3; ++i)
        if (CImageButton* b = m_lowerBar[i]) {
            b->m_y = m_lowerBarHomeY[i];
            b->m_redrawAll = 1;
        }

    for (CPopupMenu*& menu : m_popupMenus) {
        delete menu;
        menu = nullptr;
    }
    delete m_menuTarget;
    m_menuTarget = nullptr;
    // The minimap comes back shown in its first mode; the tips and the channel list close.
    m_minimapShown = 1;
    m_minimapMode = 0;
    m_expTipShown = m_pointTipShown = 0;
    for (uint8_t& shown : m_hintShown) shown = 0;

    std::snprintf(m_defaultTexts[0], 29, "%s", LanguageLine(212));

    static const int kHome[5][2] = {{751, 134}, {771, 114}, {662, 114}, {662, 114}, {724, 144}};
    for (int i = 0; i < 5; ++i) {
        if (CImageButton* b = m_hudImageButtons[i]) {
            b->SetPosition(kHome[i][0], kHome[i][1]);
            b->m_redrawAll = 1;
        }
    }
}

void CWinGame::CloseOpenWindows() {
    // Closing a window takes it off the stack and moves the ones behind it up (and may close or
    // open others): the top is taken afresh each time. An entry that stays on top (a window
    // closed already, or one whose Show keeps no stack) is dropped here.
    int& count = m_openWindowCount;
    for (int guard = 0; guard < 4 * kOpenWindows; ++guard) {
        count = std::clamp(count, 0, kOpenWindows);
        if (count == 0) break;
        CWidget* top = m_openWindows[0];
        if (top && top->IsOpen()) top->Show(false);
        count = std::clamp(count, 0, kOpenWindows);
        if (count > 0 && m_openWindows[0] == top) {
            std::copy(m_openWindows + 1, m_openWindows + count, m_openWindows);
            m_openWindows[--count] = nullptr;
        }
    }
    for (CWidget*& w : m_openWindows) w = nullptr;
    count = 0;
}

void CWinGame::ShowChatSidePanel() {
    // Each show of the panel flips the lists; from hidden they come back shown and at their
    // newest lines, whatever the panel's shows before left.
    if (m_othersWnd) {
        m_chatPanelShown = 0;
        m_othersWnd->Show(true);
    }
    m_chatPanelShown = 1;
}

CWinGame::~CWinGame() {
    // The worker stops first; the canvases go back only once no render is in flight.
    delete g_randomTable;
    g_randomTable = nullptr;
    m_map.Stop();

    delete m_privateTargetEdit;
    m_privateTargetEdit = nullptr;
    delete m_chatEdit;
    m_chatEdit = nullptr;
    for (CChatList*& list : m_chatLists) {
        delete list;
        list = nullptr;
    }
    delete m_textBox;
    m_textBox = nullptr;
    delete m_wordFilter;
    m_wordFilter = nullptr;
    delete m_noticePopup;
    m_noticePopup = nullptr;
    delete m_itemBag;
    m_itemBag = nullptr;
    delete m_hoverBox;
    m_hoverBox = nullptr;

    m_map.WaitForRenderIdle();
    m_groundCanvas.store(nullptr, std::memory_order_release);
    for (CPooledCanvas*& canvas : m_groundCanvases) {
        delete canvas;
        canvas = nullptr;
    }
    delete m_openBookIcon.anim;
    m_openBookIcon.anim = nullptr;

    m_mapMarkerImages[0].Free();
    m_mapMarkerImages[1].Free();
    for (int i = 0; i < 4; ++i) m_mapMarkerImages[kMapMarkerPictures - 6 + i].Free();
    for (CPicture& p : m_bloodImages) p.Free();
    m_marker132Icon.Free();

    delete m_worldMapWnd;
    m_worldMapWnd = nullptr;

    for (CItemExtBagWnd*& bag : m_itemExtBagWnds) {
        delete bag;
        bag = nullptr;
    }
    delete m_teamRoster;
    m_teamRoster = nullptr;
    delete[] m_particleEmitters;
    m_particleEmitters = nullptr;
    DestroyAllChats(m_privateChats);
#define WIN_GAME_SLOT_DELETE(type, member, reset) \
    delete member;                                 \
    member = nullptr;
    WIN_GAME_WINDOWS(WIN_GAME_SLOT_DELETE)
#undef WIN_GAME_SLOT_DELETE
    for (auto* b : m_hudImageButtons) delete b;
    for (auto* b : m_teamStatusHideButtons) delete b;
    for (auto* b : m_teamStatusShowButtons) delete b;
    for (auto* b : m_menuButtons) delete b;
    delete m_hintCloseButton;
    for (auto* b : m_lowerBarButtons) delete b;
    delete m_mailButton;
    delete[] m_menuAttention;
    delete m_pathFinder;
    m_pathFinder = nullptr;
    for (CPopupMenu*& menu : m_popupMenus) {
        delete menu;
        menu = nullptr;
    }
    delete m_menuTarget;
    m_menuTarget = nullptr;
    delete m_expTipButton;
    delete m_pointTipButton;
    m_expTipButton = m_pointTipButton = nullptr;
    for (char*& name : m_channelNames) {
        delete[] name;
        name = nullptr;
    }
    for (char* text : m_bannerQueue) delete[] text;
    m_bannerQueue.clear();

    delete g_mouseTrack;
    g_mouseTrack = nullptr;
    g_mouseTrackFrames = 0;

    // What this screen installed in the toolkit goes with it.
    if (g_tooltipCallback == ShowHoverTooltip) g_tooltipCallback = nullptr;
    g_elementFont = nullptr;
    ClearToolkitHooks();
    // The members follow in reverse order, the map grid (which ends the map worker) last.
}

void ShowHoverText(const char* text, int top, int bottom, int centreX) {
    CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr;
    if (!box) return;
    box->SetAnchor(bottom, top, centreX, 1);
    std::memset(box->m_text, 0, sizeof box->m_text);
    std::snprintf(box->m_text, sizeof box->m_text, "%s", text ? text : "");
}

void ShowHoverTooltip(const char* text, unsigned packedPoint) {
    const int y = int(packedPoint >> 16) + 25;
    ShowHoverText(text, y, y, int(packedPoint & 0xFFFF));
}

void CWinGame::ToggleHelpWnd() {
    if (!m_helpWnd) m_helpWnd = new CHelpWnd(g_hInstance, 0, 0, 0, 0);
    m_helpWnd->Show(!m_helpWnd->IsOpen());
}

void CWinGame::ToggleMasterSysFriendWnd() {
    if (!m_masterSysFriendWnd) m_masterSysFriendWnd = new CMasterSysFriendWnd(g_hInstance, 0, 0, 0, 0);
    CMasterSysFriendWnd* w = m_masterSysFriendWnd;
    if (w->IsOpen()) {
        w->Show(false);
        return;
    }
    w->SelectPage(CMasterSysFriendWnd::kFriendsPage);
    w->Show(true);
}

void CWinGame::TogglePersonWnd(int page, bool anyPage) {
    if (!m_personWnd) m_personWnd = new CPersonWnd(g_hInstance, 0, 0, 0, 0);
    CPersonWnd* w = m_personWnd;
    if (w->IsOpen() && (anyPage || w->m_page == page)) {
        w->Show(false);
        return;
    }
    w->SelectPage(page);
    w->Show(true);
}
