/*
 * Keeps a table of check-box rows, lets the player tick them and carries out the changes on Apply.
 * A row holds two values: clicks and the defaults alter current, while saved is what the channel
 * queries read. Apply compares the two. Rows kept on this machine are stored and written to the
 * settings file at once; server rows only send a command and keep their old saved value until a
 * setter replaces it. Opening or resetting the window copies saved back over current. Headings are
 * locked rows, which clicks, defaults and box drawing pass over.
 */
#include "client/game/setting_wnd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/actor/character.h"
#include "client/character/person_wnd.h"
#include "client/game/command_line.h"
#include "client/game/win_game.h"
#include "client/login/quit_wnd.h"
#include "client/shell/channel_names.h"
#include "client/shell/settings.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/sound.h"
#include "client/ui/main_window_text.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/sound/sound_man.h"
#include "platform/win32/profile.h"

namespace {

constexpr const char* kSection = "syssetting";
constexpr int kWhite = 0xFFFFFF;
constexpr int kFirstLabelLine = 750;
constexpr int kTitleLine = 714;

struct RowPlace {
    int x, y;
};
// Label positions relative to the window's corner, indexed by row. Label lines, headings and the
// defaults also go by row number, so inserting a row shifts them too.
constexpr RowPlace kRows[CSettingWnd::kOptions] = {
    {28, 49},   {17, 67},   {31, 84},   {17, 106},  {31, 122},  {31, 138},  {31, 154},  {31, 170},
    {160, 122}, {160, 138}, {160, 154}, {160, 170}, {17, 189},  {31, 205},  {31, 221},  {31, 237},
    {31, 253},  {160, 205}, {160, 221}, {160, 237}, {160, 253}, {17, 272},  {31, 288},  {31, 304}};
constexpr int kHeadings[] = {0, 1, 3, 12, 21};
// Chat channel codes of rows 13 to 20, and the words the server knows them by.
constexpr int kChannelCodes[8] = {10, -1, 1, 4, 7, 5, 6, 11};
// Runs parallel to the code table above and the name table below: index i in the three of them is
// row 13 + i.
constexpr const char* kChannelWords[8] = {"sys", "fig", "chat", "ot", "tt", "ft", "say", "rumor"};
// The channels of those rows by name: their labels are the names every other window uses.
constexpr ChatChannel kChannelNames[8] = {ChatChannel::System, ChatChannel::Fight, ChatChannel::World,
                                          ChatChannel::Tribe,  ChatChannel::Team,  ChatChannel::Class,
                                          ChatChannel::Local,  ChatChannel::Rumour};

// The settings file: the current folder's kv.ini.
const char* SettingsFile() { return ".\\kv.ini"; }

// A check box's saved state: 0 or 1; anything else in the file counts as the default.
int ReadOption(const char* key, int def) { return ReadSettingValue(kSection, key, def, 0, 1, SettingsFile()); }

// Any nonzero value is written as 1, which keeps the file within the range ReadOption accepts.
void WriteOption(const char* key, int value) { SaveSetting(kSection, key, value ? "1" : "0"); }

// Button handlers find the window through the game, so a click does nothing when either is
// missing.
CSettingWnd* Self() { return g_winGame ? g_winGame->m_settingWnd : nullptr; }

}  // namespace

CSettingWnd::CSettingWnd(void*, int, int, int, int) {
    {
        // The packs object lives until the inner block ends, and the constructor's picture loads
        // stay inside that block.
        CWindowPacks packs("menu/setting.dat");
        LoadBackground("menu/setting/back.tcb");
        m_buttonsByRole[kQuitButton] =
            AddButton(25, 330, "menu/share/new_button.tca", LanguageLine(747), &CSettingWnd::OnQuitButton);
        m_buttonsByRole[kDefaultsButton] =
            AddButton(160, 330, "menu/share/newbutton.tca", LanguageLine(748), &CSettingWnd::OnDefaultsButton);
        m_buttonsByRole[kApplyButton] =
            AddButton(206, 330, "menu/share/newbutton.tca", LanguageLine(749), &CSettingWnd::OnApplyButton);
        char tooltip[256];
        std::snprintf(tooltip, sizeof tooltip, "%s", LanguageLine(19));
        m_buttonsByRole[kCloseButton] =
            AddButton(220, 16, "menu/share/close.tca", nullptr, &CSettingWnd::OnCloseButton, DisplayText(tooltip));

        for (int row = 0; row < kOptions; ++row) {
            Option& o = m_options[row];
            o = Option{};
            // Rows that ReadSavedOptions does not load keep this 1 until a setter changes them.
            o.saved = o.current = 1;
            o.x = kRows[row].x;
            o.y = kRows[row].y;
            const bool channel = row >= kFirstChannel && row <= kLastChannel;
            char line[256];
            std::snprintf(line, sizeof line, "%s",
                          channel ? ChatChannelName(kChannelNames[row - kFirstChannel]) : LanguageLine(kFirstLabelLine + row));
            std::snprintf(o.label, sizeof o.label, "%s", DisplayText(line));
        }
        // Locking has to follow the loop, which resets each option and would clear the flag.
        for (int row : kHeadings) m_options[row].locked = 1;
        m_tick.LoadTcb("menu/setting/yes.tcb");
        m_frame.LoadTcb("menu/setting/frame.tcb");
    }
    SetOptionValue(kOptionWindowMode, 0);
    Reset(0);
}

CSettingWnd::~CSettingWnd() = default;

int CSettingWnd::Reset(int) {
    m_open = 0;
    SetX((800 - m_width) / 2);
    SetY((550 - m_height) / 2);
    ReadSavedOptions();
    // The rows just read already have equal values; this drops unapplied ticks on the others, such
    // as the server's switches.
    RevertOptions();
    SetModified(false);
    return 1;
}

void CSettingWnd::ReadSavedOptions() {
    auto set = [this](int row, int value) { m_options[row].saved = m_options[row].current = value; };
    set(kOptionMusic, ReadOption("music", 1));
    // Only the off state needs action here; a saved 1 starts nothing.
    if (m_options[kOptionMusic].saved == 0) PlayMapMusic(0);
    set(kOptionSound, ReadOption("sound", 1));
    set(kOptionFriendChat, ReadOption("chat_with_friend", 0));
    set(kOptionStrangerChat, ReadOption("chat_with_stranger", 0));
    set(kOptionPersonSign, ReadOption("personsign", 1));
}

// Writes both values, so Apply sees no difference and does not send the row again. Headings and
// rows out of range are ignored.
void CSettingWnd::SetOptionValue(int row, int value) {
    if (row < 0 || row >= kOptions || m_options[row].locked) return;
    m_options[row].current = m_options[row].saved = value;
}

void CSettingWnd::SetWindowModeOption(int value) {
    m_options[kOptionWindowMode].current = m_options[kOptionWindowMode].saved = value;
}

// Goes by saved, so an unapplied tick blocks nothing. Code 4 sits at index 3 and is answered by
// row 16; a code not in the table is never blocked. Passing -1 matches the second entry and does
// not mean "no channel".
bool CSettingWnd::IsChannelBlocked(int channel) const {
    for (int i = 0; i < 8; ++i)
        if (kChannelCodes[i] == channel) return m_options[kFirstChannel + i].saved == 0;
    return false;
}

bool CSettingWnd::AllChannelsOff() const {
    for (int row = kFirstChannel; row <= kLastChannel; ++row)
        if (m_options[row].saved == 1) return false;
    return true;
}

// Changes current only; the caller has to mark the window modified and dirty.
void CSettingWnd::ToggleOption(int row) {
    if (row < 0 || row >= kOptions || m_options[row].locked) return;
    m_options[row].current = !m_options[row].current;
}

void CSettingWnd::SetModified(bool modified) {
    m_modified = modified ? 1 : 0;
    if (CImageButton* apply = m_buttonsByRole[kApplyButton]) {
        apply->SetEnabled(modified);
        apply->m_redrawAll = 1;
    }
}

void CSettingWnd::RevertOptions() {
    for (Option& o : m_options)
        if (!o.locked) o.current = o.saved;
}

void CSettingWnd::SetDefaults() {
    // Rows 4 to 11 go off and the other unlocked rows on. Only current changes, so nothing takes
    // effect before Apply, and reopening the window undoes it.
    for (int row = 0; row < kOptions; ++row)
        if (!m_options[row].locked) m_options[row].current = row >= 4 && row <= 11 ? 0 : 1;
    SetModified(true);
}

void CSettingWnd::Apply() {
    Option* o = m_options;
    // The signature row: the person window's field shows the hero's signature again, or none.
    if (o[kOptionPersonSign].current != o[kOptionPersonSign].saved) {
        o[kOptionPersonSign].saved = o[kOptionPersonSign].current;
        CWinGame* game = g_winGame;
        // The person window is created on demand so that its signature field can be updated even
        // if it was never opened.
        if (game && !game->m_personWnd) game->m_personWnd = new CPersonWnd(g_hInstance, 0, 0, 0, 0);
        WriteOption("personsign", o[kOptionPersonSign].saved);
        if (game && game->m_personWnd && game->m_personWnd->m_signatureEdit) {
            const bool on = o[kOptionPersonSign].saved != 0;
            // The field is emptied when the option is off, and also when there is no hero to take
            // a signature from.
            game->m_personWnd->m_signatureEdit->SetText(on && g_heroCharacter ? g_heroCharacter->m_signature : "");
        }
    }
    // The server's switches: asked for, saved when the server answers.
    static const struct {
        int row;
        const char* format;
    } kSwitches[] = {{kOptionFly, "set fly %d%c%c"},
                     {kOptionGive, "set give %d%c%c"},
                     {kOptionTrade, "set trade %d%c%c"},
                     {kOptionTeam, "set team %d%c%c"},
                     {kOptionFriend, "set friend %d%c%c"}};
    // Saved is left alone here, so a second Apply before it is updated sends the same command
    // again.
    for (const auto& s : kSwitches)
        if (o[s.row].current != o[s.row].saved) SendGameLine(s.format, o[s.row].current);
    if (o[kOptionStrangerChat].current != o[kOptionStrangerChat].saved) {
        o[kOptionStrangerChat].saved = o[kOptionStrangerChat].current;
        WriteOption("chat_with_stranger", o[kOptionStrangerChat].saved);
    }
    if (o[kOptionFriendChat].current != o[kOptionFriendChat].saved) {
        o[kOptionFriendChat].saved = o[kOptionFriendChat].current;
        WriteOption("chat_with_friend", o[kOptionFriendChat].saved);
    }
    if (o[kOptionMusic].current != o[kOptionMusic].saved) {
        o[kOptionMusic].saved = o[kOptionMusic].current;
        PlayMapMusic(o[kOptionMusic].saved ? 1 : 0);
        WriteOption("music", o[kOptionMusic].saved);
    }
    if (o[kOptionSound].current != o[kOptionSound].saved) {
        o[kOptionSound].saved = o[kOptionSound].current;
        WriteOption("sound", o[kOptionSound].saved);
        // The choice is already in the file by now, so it is kept even when there is no sound
        // manager.
        if (SoundMan* sound = GetSoundMan()) {
            if (o[kOptionSound].saved && !sound->IsEnabled()) sound->SetEnabled(true);
            if (!o[kOptionSound].saved && sound->IsEnabled()) sound->SetEnabled(false);
        }
    }
    // The display mode changes when the server's answer arrives.
    const bool windowed = !g_mainWindow || g_mainWindow->m_windowed;
    // Compared with the real window state and not with saved: 0 asks for windowed, 1 for full
    // screen, and nothing is sent if the display is already that way. A missing main window counts
    // as windowed.
    if (o[kOptionWindowMode].current == 0 && !windowed) SendGameLine("set mode 0%c%c");
    if (o[kOptionWindowMode].current == 1 && windowed) SendGameLine("set mode 1%c%c");
    for (int i = 0; i < 8; ++i) {
        const Option& c = o[kFirstChannel + i];
        // Unticking row 15, index 2, sends "set chat 0".
        if (c.current != c.saved) SendGameLine("set %s %d%c%c", kChannelWords[i], c.current);
    }
    SetModified(false);
}

void CSettingWnd::Show(bool open) {
    m_open = open ? 1 : 0;
    // Closing leaves unapplied ticks in current; they are dropped at the next opening.
    if (open) {
        // Changes that were not applied are dropped.
        SetModified(false);
        RevertOptions();
    }
    UpdateWindowStack(this);
    m_dirty = 1;
    if (open) PlaySoundEffect(kWindowOpenSound);
}

void CSettingWnd::Draw(WCanvas& canvas) {
    if (CMainWindowText* text = MainWindowText()) {
        char title[30] = {};
        std::snprintf(title, sizeof title, "%s", LanguageLine(kTitleLine));
        const int length = int(std::strlen(title));
        // Centres the title in a strip 137 pixels wide, counting 7 pixels a byte: 10 bytes leave
        // 67, half is 33, so the text starts at m_x + 104.
        text->DrawPlainText(m_x + 71 + (137 - 7 * length) / 2, m_y + 18, title, kWhite);
        for (const Option& o : m_options)
            text->DrawTextWrapped(m_x + o.x, m_y + o.y, WString(o.label), kWhite, 0, false, false, false, nullptr);
    }
    const int saved = canvas.GetChange();
    // The boxes count as changed only if this window is dirty or the whole canvas is; the caller's
    // flag is put back before the buttons and background are drawn.
    canvas.SetChange(m_dirty || canvas.IsAllChanged() ? 1 : 0);
    for (const Option& o : m_options) {
        if (o.locked) continue;
        CPicture& box = o.current ? m_tick : m_frame;
        // The box stands 14 pixels left of its label, the same distance RowAt uses. A picture
        // without data is skipped.
        if (box.m_data) canvas.SetPos(m_x + o.x - 14, m_y + o.y).Draw(box.m_sprite, kDrawBlend);
    }
    canvas.SetChange(saved);
    DrawButtons(canvas);
    DrawBackground(canvas);
    m_dirty = 0;
}

int CSettingWnd::RowAt(int dx, int dy) const {
    for (int row = 0; row < kOptions; ++row) {
        const Option& o = m_options[row];
        if (o.locked) continue;
        const int length = int(std::strlen(o.label));
        // Box and label are both clickable. Row 4 at (31, 122) with an 8-byte label takes dx 17 to
        // 81 and dy 122 to 134. The lowest matching row wins, so a label of 18 bytes or more at x
        // 31 reaches into the boxes of the right column.
        if (dx >= o.x - 14 && dx < o.x + 7 * length - 5 && dy >= o.y && dy <= o.y + 12) return row;
    }
    return -1;
}

int CSettingWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int dx = LocalX(lParam), dy = LocalY(lParam);
    // Buttons are tried first, then rows; a press on neither starts dragging the window and
    // returns 0.
    if (CImageButton* b = ButtonAt(dx, dy)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    const int row = RowAt(dx, dy);
    if (row >= 0) {
        ToggleOption(row);
        // Ticking a box twice still leaves Apply enabled, which is harmless because Apply compares
        // the values itself.
        SetModified(true);
        m_dirty = 1;
        return 1;
    }
    BeginDrag();
    return 0;
}

void CSettingWnd::OnQuitButton() {
    CWinGame* game = g_winGame;
    if (!game) return;
    // The quit window is created at the first use and then reused.
    if (!game->m_quitWnd) game->m_quitWnd = new CQuitWnd(g_hInstance, 0, 0, 0, 0);
    game->m_quitWnd->Show(true);
}

void CSettingWnd::OnDefaultsButton() {
    if (CSettingWnd* w = Self()) w->SetDefaults();
}

void CSettingWnd::OnApplyButton() {
    if (CSettingWnd* w = Self()) {
        w->Apply();
        w->SetModified(false);
    }
}

void CSettingWnd::OnCloseButton() {
    if (CSettingWnd* w = Self()) w->Show(false);
}
