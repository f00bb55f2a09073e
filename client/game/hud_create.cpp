// The HUD's fixed controls, built once with the game screen: the menu column at the right edge,
// the level tips, the hint panels' close mark and art, the flash overlay, the open-book icon,
// the mail button, the lower bar (chat tabs, channel button, hot-key pages, slides), the
// minimap corner, pet-panel and world-map buttons, the team bars' buttons and the HUD pictures.
// A control that exists already is not made again; its image and position are set again.
#include <cstdio>
#include <cstring>

#include "client/game/win_game.h"
#include "client/shell/channel_names.h"
#include "client/shell/language_text.h"
#include "client/ui/button.h"
#include "client/ui/text_ring.h"
#include "platform/engine/file.h"

namespace {

// The two skin folders the skin index picks from.
constexpr const char* kSkinFolders[2] = {"blue", "blue"};

// A text through the display conversion, which may convert in place and hand back its own
// argument: the copy lives until the next call (the callers copy it at once).
const char* ShownText(const char* text) {
    // All callers share this one buffer, so a result must be used before the next call, and two
    // results can't be held side by side. Null becomes an empty string, and text longer than 255
    // bytes is cut.
    static char shown[256];
    std::snprintf(shown, sizeof shown, "%s", text ? text : "");
    return DisplayText(shown);
}
// Language line n through the display conversion.
const char* Shown(int line) { return ShownText(LanguageLine(line)); }

// One row of the menu column: the picture name under the skin folder, the height on the screen,
// where the tooltip comes from, and the click callback.
struct MenuRowInfo {
    const char* name;
    int y;
    int tooltipLine;           // 0: the literal below
    const char* tooltip;
    // Matters only when tooltipLine is not 0: true sends the language line through the display
    // conversion, false uses it as it is. A literal tooltip is converted either way.
    bool converted;
    ButtonCallback callback;
};

// The index here is also the index in m_menuButtons and m_menuColumn, so the order must agree with
// the row constants such as kPropRow. It is not the order on the screen: the dictionary comes last
// but stands at the top, at y 215, and the others follow every 30 pixels from 245 to 515.
const MenuRowInfo kMenuRows[CWinGame::kMenuButtons] = {
    {"prop", 245, 214, nullptr, true, &CWinGame::OnAttributesButton},
    {"item", 275, 0, "BackPack (E)", true, &CWinGame::OnBagButton},
    {"skill", 305, 0, "Skill (V)", true, &CWinGame::OnSkillButton},
    {"pet", 335, 0, "Pet (R)", true, &CWinGame::OnPetButton},
    {"quest", 365, 0, "Quest (Q)", true, &CWinGame::OnQuestButton},
    {"friend", 395, 0, "Friend (F)", true, &CWinGame::OnFriendButton},
    {"team", 425, 0, "Team (T)", true, &CWinGame::OnTeamButton},
    {"org", 455, 0, "Tribe (B)", true, &CWinGame::OnOrgButton},
    {"shop", 485, 224, nullptr, true, &CWinGame::OnShopButton},
    {"help", 515, 225, nullptr, true, &CWinGame::OnHelpButton},
    {"dictionary", 215, 48, nullptr, false, &CWinGame::OnDictionaryButton},
};
constexpr int kMenuX = 759;

// The button starts with no size and no images, so the caller has to give it images with
// SetImages.
CMultiImageButton* MakeTwoImageButton(CWidget* parent, int x, int y) {
    return new CMultiImageButton(parent, x, y, 0, 0, 2, nullptr, nullptr, 700, 12, 6, 0, 0);
}

// An empty caption is passed on as null, so both mean a button without text. Callers that pass a
// width and height of 0 set an image afterwards.
CImageButton* MakeImageButton(CWidget* parent, int x, int y, int width, int height, const char* caption) {
    return new CImageButton(parent, x, y, width, height, caption && caption[0] ? caption : nullptr, "Arial", 700, 13,
                            6, 0, 0);
}

}  // namespace

// Can run again on a finished HUD, for instance with another m_hudSkin. Menu, lower-bar and corner
// buttons that exist keep their tooltips and callbacks and get their images again, while the two
// level tips and the hint close mark are deleted and rebuilt. Of the kept buttons only the menu
// column is put back at its table position; the others stay where they are.
void CWinGame::CreateHud() {
    CWidget* parent = static_cast<CWidget*>(this);
    // An m_hudSkin other than 1 falls back to entry 0, so the index can't leave the table.
    const char* skin = kSkinFolders[m_hudSkin == 1 ? 1 : 0];
    char path[100];
    // Fills the shared path buffer and returns it, so each call replaces the previous result. A
    // format without %s, such as "menu/main/gm.tca", comes out unchanged because the extra
    // argument is ignored.
    auto skinned = [&](const char* format) -> const char* {
        std::memset(path, 0, sizeof path);
        std::snprintf(path, sizeof path, format, skin);
        return path;
    };

    if (m_othersWnd) m_othersWnd->CreateButtons(m_hudSkin);
    // Both data files stay open across the loads below and are closed at the very end, so an early
    // return added in between would leave them open.
    WFile::OpenDataFile("menu/share.dat");
    WFile::OpenDataFile("menu/main.dat");

    // Makes a row's button only if it is missing. Images and position are left to the loop further
    // down, which handles new and old buttons alike.
    auto makeMenuButton = [&](int row) {
        if (m_menuButtons[row]) return;
        const MenuRowInfo& info = kMenuRows[row];
        CMultiImageButton* b = m_menuButtons[row] = MakeTwoImageButton(parent, kMenuX, info.y);
        const char* tip = info.tooltipLine ? (info.converted ? Shown(info.tooltipLine) : LanguageLine(info.tooltipLine))
                                           : ShownText(info.tooltip);
        b->SetTooltip(tip);
        b->m_onClick = info.callback;
    };
    makeMenuButton(kPropRow);

    // The level tips are made afresh each time; their folder is always "blue".
    delete m_expTipButton;
    m_expTipButton = MakeTwoImageButton(parent, 713, 247);
    m_expTipButton->SetImages("menu/main/blue/exp_tip");
    m_expTipButton->SetTooltip(Shown(215));
    m_expTipButton->m_onClick = &CWinGame::OnExpTipButton;
    delete m_pointTipButton;
    m_pointTipButton = MakeTwoImageButton(parent, 713, 277);
    m_pointTipButton->SetImages("menu/main/blue/point_tip");
    m_pointTipButton->SetTooltip(LanguageLine(216));
    m_pointTipButton->m_onClick = &CWinGame::OnPointTipButton;
    // A level of -1 means none has been recorded; the tip callbacks store the hero's level here
    // when pressed. With the shown flags at 0 those callbacks return without doing anything.
    m_expTipLevel = m_pointTipLevel = -1;
    m_expTipShown = m_pointTipShown = 0;

    delete m_hintCloseButton;
    // Made at 0, 0 and without a callback; neither is set in this function.
    m_hintCloseButton = MakeImageButton(parent, 0, 0, 0, 0, nullptr);
    m_hintCloseButton->SetImage("menu/share/close.tca");
    m_hintCloseButton->SetTooltip(ShownText("\xb9\xd8\xb1\xd5"));   // "close"

    WFile::OpenDataFile("menu/newplayer.dat");
    static const char* const kHints[3] = {"menu/newplayer/space.tca", "menu/newplayer/fight.tca",
                                          "menu/newplayer/catch.tca"};
    for (int i = 0; i < 3; ++i) m_hintAnims[i].LoadTca(kHints[i]);
    m_attentionAnim.LoadTca("menu/newplayer/button_special.tca");
    WFile::CloseDataFile("menu/newplayer.dat");
    // A repeated call also hides a hint panel that is showing and starts its frames and loops
    // over. The times in g_hintTime are not touched here.
    for (int i = 0; i < 3; ++i) m_hintShown[i] = 0, m_hintFrame[i] = m_hintLoops[i] = m_hintInterval[i] = 0;

    m_flashOverlayShown = 0;   // the grey picture itself is made when it is first shown

    makeMenuButton(kDictionaryRow);
    // Together with the prop and dictionary rows, this range must cover the whole table, because
    // the image loop below uses each entry of m_menuButtons without a null test.
    for (int row = kItemRow; row <= kHelpRow; ++row) makeMenuButton(row);

    // The shown flag is cleared only when the icon is first made, so a repeated call leaves a
    // visible icon visible. The click area is 80 by 80 pixels, from 720, 276 to 800, 356.
    if (!m_openBookIcon.anim) {
        m_openBookIcon.anim = new CAnimation();
        m_openBookIcon.anim->LoadTca("menu/main/openbook.tca");
        m_openBookIcon.callback = &CWinGame::OnOpenBookIcon;
        m_openBookIcon.left = 720;
        m_openBookIcon.top = 276;
        m_openBookIcon.right = 720 + 80;
        m_openBookIcon.bottom = 276 + 80;
        m_openBookShown = 0;
    }

    // As with the book icon, m_messageWaiting is cleared only at creation, so a repeated call does
    // not lose a waiting message.
    if (!m_mailButton) {
        m_mailButton = MakeImageButton(parent, 720, 176, 12, 19, nullptr);
        m_mailButton->SetImage("menu/main/mail.tca");
        m_mailButton->m_onClick = &CWinGame::OnMailButtonPressed;
        m_messageWaiting = 0;
    }

    // Table B: the lower bar's buttons (images of the slide and page buttons come below).
    struct LowerInfo {
        // The index is the place in m_lowerBarButtons; a line of 0 means no text at all.
        int index, x, y, line;
        // True puts the language line on the button as its caption, false makes it the tooltip.
        bool caption;
        ButtonCallback callback;
    };
    // Paired buttons share one spot: slide up and down at 777, 575 with the same callback, hide
    // and show column at 777, 543 with their own. The tabs stand 40 pixels apart, from 55 to 295.
    // The table is filled on the first call only, so the ChatChannelLine results stay fixed
    // afterwards.
    static const LowerInfo kLower[] = {
        {kPageUpButton, 752, 553, 39, false, &CWinGame::OnHotKeyPagePrev},
        {kPageDownButton, 752, 569, 38, false, &CWinGame::OnHotKeyPageNext},
        {kSlideUpButton, 777, 575, 226, false, &CWinGame::OnSlideBarButton},
        {kSlideDownButton, 777, 575, 227, false, &CWinGame::OnSlideBarButton},
        {kHideColumnButton, 777, 543, 228, false, &CWinGame::OnHideMenuColumnButton},
        {kShowColumnButton, 777, 543, 229, false, &CWinGame::OnShowMenuColumnButton},
        {kChannelButton, 69, 568, 0, false, &CWinGame::OnChannelButton},
        {kChatTabButton0 + 0, 55, 545, 877, true, &CWinGame::OnChatTab0},
        {kChatTabButton0 + 1, 95, 545, ChatChannelLine(ChatChannel::World), true, &CWinGame::OnChatTab1},
        {kChatTabButton0 + 2, 135, 545, ChatChannelLine(ChatChannel::Team), true, &CWinGame::OnChatTab2},
        {kChatTabButton0 + 3, 175, 545, ChatChannelLine(ChatChannel::Tribe), true, &CWinGame::OnChatTab3},
        {kChatTabButton0 + 4, 215, 545, ChatChannelLine(ChatChannel::Class), true, &CWinGame::OnChatTab4},
        {kChatTabButton0 + 5, 255, 545, 878, true, &CWinGame::OnChatTab5},
        {kChatTabButton0 + 6, 295, 545, ChatChannelLine(ChatChannel::System), true, &CWinGame::OnChatTab6},
    };
    for (const LowerInfo& info : kLower) {
        if (m_lowerBarButtons[info.index]) continue;
        CImageButton* b = m_lowerBarButtons[info.index] =
            MakeImageButton(parent, info.x, info.y, 0, 0, info.caption ? LanguageLine(info.line) : nullptr);
        if (!info.caption && info.line) b->SetTooltip(Shown(info.line));
        b->m_onClick = info.callback;
    }

    // The menu column in layout order, with its attention bytes.
    for (int row = 0; row < kMenuButtons; ++row) m_menuColumn[row] = m_menuButtons[row];
    m_menuColumnCount = kMenuButtons;
    delete[] m_menuAttention;
    // The empty parentheses set all bytes to zero, so a repeated call clears the attention marks.
    m_menuAttention = new uint8_t[kMenuButtons]();
    for (int row = 0; row < kMenuButtons; ++row) {
        CMultiImageButton* b = m_menuButtons[row];
        char images[100] = {};
        std::snprintf(images, sizeof images, "menu/main/%s/%s", skin, kMenuRows[row].name);
        b->SetImages(images);
        b->SetCaptionX(8);
        // Has to follow SetImages: the button is made with height 0, which would put the caption
        // at -10.
        b->SetCaptionY(b->m_height - 10);
        b->SetPosition(kMenuX, kMenuRows[row].y);
    }
    // Home places are recorded only while the column is neither sliding nor offset; otherwise the
    // earlier ones stay. The first call therefore needs these three fields to be zero, or the home
    // arrays are never filled here.
    const bool atRest = !m_menuSlideOut && !m_menuSlideIn && !m_menuSlideOffset;
    if (atRest)
        for (int row = 0; row < kMenuButtons; ++row) m_menuHomeX[row] = m_menuButtons[row]->m_x;

    // The click list: hide column, channel, page up, page down, slide down, the seven tabs.
    static const int kLowerOrder[kLowerBarCount] = {
        kHideColumnButton, kChannelButton, kPageUpButton, kPageDownButton, kSlideDownButton, kChatTabButton0,
        kChatTabButton0 + 1, kChatTabButton0 + 2, kChatTabButton0 + 3, kChatTabButton0 + 4, kChatTabButton0 + 5,
        kChatTabButton0 + 6};
    // Slot 0 must hold the column button, because OnHideMenuColumnButton and
    // OnShowMenuColumnButton exchange the hide and show buttons in exactly that slot.
    for (int i = 0; i < kLowerBarCount; ++i) m_lowerBar[i] = m_lowerBarButtons[kLowerOrder[i]];
    m_lowerBarCount = kLowerBarCount;
    if (atRest) {
        for (int i = 0; i < kLowerBarCount; ++i) m_lowerBarHomeY[i] = m_lowerBar[i]->m_y;
        m_mailHomeY = m_mailButton->m_y;
    }

    m_lowerBarButtons[kPageUpButton]->SetImage(skinned("menu/main/%s/up2.tca"));
    m_lowerBarButtons[kPageDownButton]->SetImage(skinned("menu/main/%s/down2.tca"));
    m_lowerBarButtons[kSlideUpButton]->SetImage(skinned("menu/main/%s/up.tca"));
    m_lowerBarButtons[kSlideDownButton]->SetImage(skinned("menu/main/%s/down.tca"));
    m_lowerBarButtons[kChannelButton]->SetImage(skinned("menu/main/%s/btnchannel.tca"));
    // Called only to fill path, which the loop below passes to every chat tab; another call to
    // skinned between the two would give the tabs the wrong image.
    skinned("menu/main/%s/btnchannelchange.tca");
    for (int tab = 0; tab < kChatLists; ++tab) m_lowerBarButtons[kChatTabButton0 + tab]->SetImage(path);

    // Table C: the HUD pictures, in load order.
    m_hudPictures[kHudBar].LoadTcb(skinned("menu/main/%s/1_0.tcb"));
    m_lowerBarButtons[kHideColumnButton]->SetImage(skinned("menu/main/%s/hide.tca"));
    m_lowerBarButtons[kShowColumnButton]->SetImage(skinned("menu/main/%s/show.tca"));
    struct PictureFile {
        int index;
        const char* format;
    };
    // The two hero status entries load the same file into separate pictures.
    static const PictureFile kPictures[] = {
        {kHudChatLine, "menu/main/%s/n_act_chat.tcb"},
        {kHudChatLineActive, "menu/main/%s/act_chat.tcb"},
        {kHudHeroStatus, "menu/main/%s/hero_status.tcb"},
        {kHudHeroStatus2, "menu/main/%s/hero_status.tcb"},
        {kHudHeroExpStatus, "menu/main/%s/hero_exp_status.tcb"},
        {kHudShinePoint, "menu/main/%s/shine_point.tcb"},
        {kHudLockStatus, "menu/main/%s/lock_status.tcb"},
        {kHudLockNpcStatus, "menu/main/%s/lock_npc_status.tcb"},
        {kHudTeamStatus, "menu/main/%s/team_status.tcb"},
        {kHudTeamStatus2, "menu/main/%s/team_status2.tcb"},
        {kHudTeamPetStatus, "menu/main/%s/team_pet_status.tcb"},
        {kHudPetPanelOpen, "menu/main/%s/my_pet_status_open.tcb"},
        {kHudPetPanelClosed, "menu/main/%s/my_pet_status_close.tcb"},
        {kHudMapCircle, "menu/main/map/%s/mapcircle.tcb"},
        {kHudMapFrame, "menu/main/map/%s/mapframe.tcb"},
    };
    for (const PictureFile& p : kPictures) m_hudPictures[p.index].LoadTcb(skinned(p.format));

    // Table D: the minimap corner, pet-panel and world-map buttons.
    struct CornerInfo {
        int index, x, y;
        const char* image;
        // With 0 no tooltip is set in the loop; the world-map button gets its own after it.
        int line;
        ButtonCallback callback;
    };
    // The positions are only starting places: StepMinimap moves the first five entries of
    // m_hudImageButtons, so their index order must match kSideLow and kSideHigh. The hide and show
    // players buttons share a spot and a callback that flips g_showOtherPlayers.
    static const CornerInfo kCorner[] = {
        {kMinimapUpButton, 662, 21, "menu/main/%s/mapbtnup.tca", 230, &CWinGame::OnMinimapUpButton},
        {kGmButton, 770, 112, "menu/main/gm.tca", 231, &CWinGame::OnGmButton},
        {kFindNpcButton, 751, 132, "menu/main/findnpc.tca", 232, &CWinGame::OnFindNpcButton},
        {kTaskLogButton, 724, 144, "menu/main/%s/task_log.tca", 923, &CWinGame::OnTaskLogButton},
        {kMinimapDownButton, 662, 21, "menu/main/%s/mapbtndown.tca", 233, &CWinGame::OnMinimapDownButton},
        {kHidePlayersButton, 662, 112, "menu/main/%s/hideplayer.tca", 234, &CWinGame::OnTogglePlayersButton},
        {kShowPlayersButton, 662, 112, "menu/main/%s/showplayer.tca", 235, &CWinGame::OnTogglePlayersButton},
        {kShowPetPanelButton, 50, 28, "menu/main/%s/showpetex.tca", 0, &CWinGame::OnShowPetPanelButton},
        {kHidePetPanelButton, 122, 28, "menu/main/%s/hidepetex.tca", 0, &CWinGame::OnHidePetPanelButton},
        {kWorldMapButton, 770, 21, "menu/main/%s/worldmap.tca", 0, &CWinGame::OnWorldMapButton},
    };
    for (const CornerInfo& info : kCorner) {
        // A reference to the array slot, so assigning b stores the new button in
        // m_hudImageButtons.
        CImageButton*& b = m_hudImageButtons[info.index];
        if (!b) {
            b = MakeImageButton(parent, info.x, info.y, 0, 0, nullptr);
            if (info.line) b->SetTooltip(Shown(info.line));
            b->m_onClick = info.callback;
        }
        b->SetImage(skinned(info.image));
    }
    char worldMapTip[100];
    // Two language lines joined by a line break, cut at 99 bytes. The array is local, so
    // SetTooltip has to keep its own copy.
    std::snprintf(worldMapTip, sizeof worldMapTip, "%s\n%s", LanguageLine(263), LanguageLine(236));
    m_hudImageButtons[kWorldMapButton]->SetTooltip(worldMapTip);

    // All bars share the same two callbacks, which act on the member in g_hoveredTeamBar and not
    // on the button pressed. The buttons are made at 0, 0 and get no position here.
    for (int bar = 0; bar < kTeamBars; ++bar) {
        if (!m_teamStatusHideButtons[bar]) {
            m_teamStatusHideButtons[bar] = MakeImageButton(parent, 0, 0, 0, 0, nullptr);
            m_teamStatusHideButtons[bar]->m_onClick = &CWinGame::OnHideMemberStatus;
        }
        m_teamStatusHideButtons[bar]->SetImage(skinned("menu/main/%s/hide_team_status.tca"));
        if (!m_teamStatusShowButtons[bar]) {
            m_teamStatusShowButtons[bar] = MakeImageButton(parent, 0, 0, 0, 0, nullptr);
            m_teamStatusShowButtons[bar]->m_onClick = &CWinGame::OnShowMemberStatus;
        }
        m_teamStatusShowButtons[bar]->SetImage(skinned("menu/main/%s/show_team_status.tca"));
    }

    m_channelPicture.LoadTcb(skinned("menu/main/%s/channelframe.tcb"));
    WFile::CloseDataFile("menu/share.dat");
    WFile::CloseDataFile("menu/main.dat");
}
