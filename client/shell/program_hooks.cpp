/*
 * Connects the callback tables of the lower layers to the game's windows, hero and icon caches.
 * InstallProgramHooks fills the tables with functions and captureless lambdas that look up the
 * global objects at the moment of the call, so a hook follows whatever window or hero exists then.
 * RemoveProgramHooks takes them out again. ProgramHookSeams reports which entries are set at that
 * instant; its list also holds hooks that are installed elsewhere, so the check for missing ones
 * means something only after those owners have run as well.
 */
#include "client/shell/program_hooks.h"

#include "client/social/chat_wnd.h"

#include "client/actor/character.h"

#include "client/items/item_image_cache.h"
#include "client/items/skill_icons.h"
#include "client/items/skill_wnd.h"
#include "client/shell/damaged_files.h"
#include "client/shell/log.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "client/shell/title.h"
#include "client/game/win_game.h"
#include "client/login/sel_person_wnd.h"
#include "client/ui/button.h"
#include "client/ui/dialog_services.h"
#include "client/ui/input_focus.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/notice_popup.h"
#include "client/ui/picture.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_button.h"
#include "client/ui/ui_services.h"
#include "platform/engine/file.h"

namespace {

// The wheel receiver as the main window's wheel handler sees it.
const MainWindowHooks::WheelReceiver* CurrentWheelReceiver() {
    // The result points at this one static record, which is filled again at each call, so a caller
    // must not keep it to compare with a later one. Null means that no window takes the wheel.
    static MainWindowHooks::WheelReceiver receiver;
    if (!g_wheelReceiver) return nullptr;
    receiver.window = g_wheelReceiver;
    receiver.minimum = g_wheelMinimum;
    receiver.range = g_wheelRange;
    receiver.step = g_wheelStep;
    receiver.callback = g_wheelCallback;
    return &receiver;
}

// The focus hooks carry the edit as a bare pointer and this cast checks nothing: whatever reaches
// the multi-line hooks must really be a CMultiLineEdit.
CMultiLineEdit* MultiLine(void* edit) { return static_cast<CMultiLineEdit*>(edit); }

// AppendLog without a file: the game screen's main chat list.
void ChatOutput(const char* text) {
    if (g_winGame && g_winGame->m_chatLists[0]) g_winGame->m_chatLists[0]->AddLine(text, 0);
}

// Settings that could not be saved: the notice over whatever page is open, and once the player
// is in the game a line in the main chat list that stays (the lists start anew on entering).
// Done (true) with the chat line.
bool SettingsNotice(const char* text) {
    // A false result leaves the chat line still owed, so the function may be called again with the
    // same text; this flag keeps the popup to a single showing meanwhile.
    static bool noticed = false;
    if (!g_winGame || !g_winGame->m_noticePopup) return false;
    if (!noticed) g_winGame->m_noticePopup->Show(text);
    noticed = true;
    // The popup alone does not count as done: false is returned until the game screen is open and
    // has its main list.
    if (!g_winGame->IsOpen() || !g_winGame->m_chatLists[0]) return false;
    ChatOutput(text);
    return true;
}

const char* DisplayServerText(const char* text) {
    // The display conversion copies (System mode) or hands the text back unchanged.
    return DisplayText(const_cast<char*>(text));
}

// The sprite is a member of the picture, so the returned pointer lives no longer than the picture
// does.
WObject* SpriteOf(CPicture* picture) { return IsPictureValid(picture) ? &picture->m_sprite : nullptr; }

// A carried skill: group * 100 + index on the page the carry came from.
WObject* CarriedSkillIcon(int value) {
    CSkillWnd* skills = g_winGame ? g_winGame->m_skillWnd : nullptr;
    // For example 203 is group 2, index 3. The test for a negative value below is needed besides
    // the upper bounds: -5 would give group 0 and index -5, which they let through.
    const int group = value / 100, index = value % 100;
    if (!skills || value < 0 || group >= CSkillWnd::kGroups || index >= CSkillWnd::kSkillsPerGroup) return nullptr;
    return SpriteOf(SkillIconPicture(skills->Groups(skills->m_carryPage)[group].skills[index].icon));
}

WObject* CarriedLifeSkillIcon(int entry) {
    CSkillWnd* skills = g_winGame ? g_winGame->m_skillWnd : nullptr;
    // The entry comes from the cursor's carry state, so its range is checked here before it
    // indexes the array.
    if (!skills || entry < 0 || entry >= CSkillWnd::kLifeEntries) return nullptr;
    return SpriteOf(SkillIconPicture(skills->m_lifeSkills[entry].icon));
}

// The hot-key bar's slot being dragged.
WObject* BarItemIcon(int slot) {
    // The bar stores template ids, not pictures, so the icon is looked up by id at each call and
    // shows what the slot holds now.
    if (!g_winGame || slot < 0 || slot >= CHotKeyBar::kSlots) return nullptr;
    return SpriteOf(GetItemBagImage(g_winGame->m_hotkeyBar.m_templateIds[slot]));
}

WObject* BarSkillIcon(int slot) {
    if (!g_winGame || slot < 0 || slot >= CHotKeyBar::kSlots) return nullptr;
    return SpriteOf(SkillIconOf(g_winGame->m_hotkeyBar.m_skillIds[slot]));
}

}  // namespace

// May run before the windows exist: the hooks defined in this file that need the game screen, the
// hero or the main window test for it when they are called. Running it again just writes the same
// entries once more.
void InstallProgramHooks() {
    g_mainWindowHooks.hoverLeave = LeaveHoveredButtons;
    g_mainWindowHooks.focusedInputKeyDown = FocusedInputKeyDown;
    g_mainWindowHooks.focusedInputChar = FocusedInputChar;
    g_mainWindowHooks.wheelReceiver = CurrentWheelReceiver;

    // The full redraw goes with the cleared flag, so that the edit is painted again in its
    // unfocused state.
    g_inputFocusHooks.multiLineDropFocus = [](void* edit) {
        MultiLine(edit)->m_focused = 0;
        MultiLine(edit)->m_redrawAll = 1;
    };
    g_inputFocusHooks.multiLineKeyDown = [](void* edit, int key, LPARAM keyData) {
        return MultiLine(edit)->OnKeyDown(key, keyData);
    };
    g_inputFocusHooks.multiLineChar = [](void* edit, int character, LPARAM keyData) {
        // The edit takes the character first, because the scroll below has to work on the text as
        // it stands after the key; the edit's own result is kept and handed back.
        const int result = MultiLine(edit)->OnChar(character, keyData);
        // A private chat's input bar follows what is typed.
        ScrollChatInputToEnd(MultiLine(edit));
        return result;
    };

    g_cursorHooks.mouseButtonHeld = [] { return g_mainWindow && g_mainWindow->m_buttonDown != 0; };
    // The walk marker stands on a ground cell: placed from the hero's cell and the committed
    // view, as ground items are.
    g_cursorHooks.heroCell = [](int* x, int* y) {
        // Without a hero the two outputs stay untouched, so the caller may read them only after
        // true.
        if (!g_heroCharacter) return false;
        *x = g_heroCharacter->x;
        *y = g_heroCharacter->y;
        return true;
    };
    // Unlike heroCell this has no way to report failure: without a main window the offset is
    // simply 0, 0.
    g_cursorHooks.viewOffset = [](int* x, int* y) {
        *x = g_mainWindow ? g_mainWindow->base_canvas_x : 0;
        *y = g_mainWindow ? g_mainWindow->base_canvas_y : 0;
    };
    // A carried item shows its bag icon.
    g_cursorHooks.itemBagImage = [](int templateId) -> WObject* {
        CPicture* icon = GetItemBagImage(templateId);
        return IsPictureValid(icon) ? &icon->m_sprite : nullptr;
    };
    // Carried skills show their icons.
    g_cursorHooks.skillIcon = CarriedSkillIcon;
    g_cursorHooks.lifeSkillIcon = CarriedLifeSkillIcon;
    g_cursorHooks.hotKeyItemIcon = BarItemIcon;
    g_cursorHooks.hotKeySkillIcon = BarSkillIcon;
    // Special skills are looked up the same way as ordinary ones, through the slot's entry in
    // m_skillIds, so both hooks share one function.
    g_cursorHooks.hotKeySpecialSkillIcon = BarSkillIcon;

    SetChatOutput(ChatOutput);
    SetSettingsNotice(SettingsNotice);
    SetFileDamageHandler(&ReportDamagedFile);
    SetDisplayTextHook(DisplayServerText);
    // This sets characterSelectOpen and askDeleteCharacter in g_dialogServices, which is why
    // RemoveProgramHooks clears those two itself.
    InstallCharacterSelectHooks();
}

// g_mainWindowHooks is reset as a whole, but in the other tables only the named members are
// cleared. That leaves chatLineFocus, chatFirst and the game screen's own dialog services in place
// for their owners. A hook added to InstallProgramHooks needs its line here too, unless it belongs
// to g_mainWindowHooks.
void RemoveProgramHooks() {
    g_mainWindowHooks = MainWindowHooks{};
    g_inputFocusHooks.multiLineDropFocus = nullptr;
    g_inputFocusHooks.multiLineKeyDown = nullptr;
    g_inputFocusHooks.multiLineChar = nullptr;
    g_cursorHooks.mouseButtonHeld = nullptr;
    g_cursorHooks.heroCell = nullptr;
    g_cursorHooks.viewOffset = nullptr;
    g_cursorHooks.itemBagImage = nullptr;
    g_cursorHooks.skillIcon = nullptr;
    g_cursorHooks.lifeSkillIcon = nullptr;
    g_cursorHooks.hotKeyItemIcon = nullptr;
    g_cursorHooks.hotKeySkillIcon = nullptr;
    g_cursorHooks.hotKeySpecialSkillIcon = nullptr;
    SetChatOutput(nullptr);
    SetSettingsNotice(nullptr);
    SetFileDamageHandler(nullptr);
    SetDisplayTextHook(nullptr);
    g_dialogServices.characterSelectOpen = nullptr;
    g_dialogServices.askDeleteCharacter = nullptr;
}

// The list is kept by hand: a new hook that is not added here is never reported as missing. The
// states are copied when the list is built and do not follow later changes.
std::vector<HookSeam> ProgramHookSeams() {
// Builds the name from the two arguments themselves, so SEAM(g_cursorHooks, heroCell) is reported
// as "g_cursorHooks.heroCell". The result is a string literal, which is why HookSeam can hold a
// plain pointer without owning it.
#define SEAM(table, member) HookSeam{#table "." #member, table.member != nullptr}
    return {
        SEAM(g_mainWindowHooks, hoverLeave),
        SEAM(g_mainWindowHooks, focusedInputKeyDown),
        SEAM(g_mainWindowHooks, focusedInputChar),
        SEAM(g_mainWindowHooks, wheelReceiver),
        SEAM(g_inputFocusHooks, multiLineDropFocus),
        SEAM(g_inputFocusHooks, multiLineKeyDown),
        SEAM(g_inputFocusHooks, multiLineChar),
        SEAM(g_inputFocusHooks, chatLineFocus),
        SEAM(g_inputFocusHooks, chatFirst),
        SEAM(g_cursorHooks, mouseButtonHeld),
        SEAM(g_cursorHooks, heroCell),
        SEAM(g_cursorHooks, viewOffset),
        SEAM(g_cursorHooks, itemBagImage),
        SEAM(g_cursorHooks, skillIcon),
        SEAM(g_cursorHooks, lifeSkillIcon),
        SEAM(g_cursorHooks, hotKeyItemIcon),
        SEAM(g_cursorHooks, hotKeySkillIcon),
        SEAM(g_cursorHooks, hotKeySpecialSkillIcon),
        // Installed by the game screen when it is made (the two character-select hooks by
        // that page's code, below).
        SEAM(g_dialogServices, cancelCursorMode),
        SEAM(g_dialogServices, showNotice),
        SEAM(g_dialogServices, showTooltip),
        SEAM(g_dialogServices, maskWords),
        SEAM(g_dialogServices, advanceActionClock),
        SEAM(g_dialogServices, characterSelectOpen),
        SEAM(g_dialogServices, askDeleteCharacter),
        SEAM(g_dialogServices, sendCommand),
        SEAM(g_dialogServices, playSound),
        SEAM(g_dialogServices, convertForDisplay),
        SEAM(g_dialogServices, languageLine),
        SEAM(g_dialogServices, updateWindowStack),
        SEAM(g_dialogServices, clearRequestFlag),
        SEAM(g_dialogServices, beginDrag),
        SEAM(g_dialogServices, mousePoint),
        SEAM(g_dialogServices, hoverRows),
        HookSeam{"g_tooltipCallback", g_tooltipCallback != nullptr},
        HookSeam{"SetChatOutput", HasChatOutput()},
        HookSeam{"SetSettingsNotice", HasSettingsNotice()},
        HookSeam{"SetFileDamageHandler", HasFileDamageHandler()},
        HookSeam{"SetWindowTitleHook", HasWindowTitleHook()},
        HookSeam{"SetDisplayTextHook", HasDisplayTextHook()},
    };
#undef SEAM
}

std::vector<std::string> MissingProgramHooks() {
    std::vector<std::string> missing;
    // The loop keeps the returned list alive until it ends, and each name is copied into a string
    // of its own.
    for (const HookSeam& seam : ProgramHookSeams())
        if (!seam.installed) missing.emplace_back(seam.name);
    return missing;
}

int ReportMissingProgramHooks() {
    const std::vector<std::string> missing = MissingProgramHooks();
    for (const std::string& name : missing) AppendLog("kverror.txt", "hook %s is not installed\n", name.c_str());
    // 0 means that every listed hook is set.
    return int(missing.size());
}
