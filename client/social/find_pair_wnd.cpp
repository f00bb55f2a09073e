/*
 * Turns what the player typed into one "friend luck" or "friend marry" line for the server. The
 * base class takes the clicks and reports a chosen box through OnBoxChosen; Confirm then reads the
 * boxes, the id before the name, and m_mode picks the command. Sending does not close the window,
 * and Reset leaves m_mode alone, so the mode has to be set before Confirm runs.
 */
#include "client/social/find_pair_wnd.h"

#include <cstdlib>
#include <cstring>

#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/social/master_sys_draw.h"
#include "client/social/send_line.h"
#include "client/ui/coloured_text.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/ui_services.h"

namespace {

constexpr const char* kNewButton = "menu/share/newbutton.tca";

// The button callbacks capture nothing, so they look the window up through g_winGame at each press
// and do nothing when it is not there.
CFindPairWnd* Self() { return g_winGame ? g_winGame->m_findPairWnd : nullptr; }

}  // namespace

CFindPairWnd::CFindPairWnd(void*, int, int, int, int) : CFindBoxesWnd(150, 1) {
    {
        CWindowPacks packs("menu/find.dat");
        AddButton(35, 132, kNewButton, LanguageLine(828), [] {
            if (CFindPairWnd* w = Self()) w->Confirm();
        });
        AddButton(123, 132, kNewButton, LanguageLine(18), [] {
            if (CFindPairWnd* w = Self()) w->Show(false);
            ClearInputFocus();
        });
        AddButton(173, 13, "menu/share/close.tca", nullptr, [] {
            if (CFindPairWnd* w = Self()) w->Show(false);
        }, LanguageLine(19));
    }
    Reset(0);
}

int CFindPairWnd::Reset(int) {
    m_open = 0;
    SetX((kGameAreaWidth - m_width) / 2);
    SetY((450 - m_height) / 2);
    m_nameBox->Clear();
    m_idBox->Clear();
    return 1;
}

void CFindPairWnd::OnShow(bool open) {
    if (!open) ReleaseBoxes();
}

void CFindPairWnd::Confirm() {
    const char* id = m_idBox->m_text;
    const char* name = m_nameBox->m_text;
    if (m_mode == kModeLuck) {
        if (id[0]) {
            int number = 0;
            if (ReadPlayerId(id, &number)) SendSocialLine("friend luck %d", number);
        } else if (name[0]) {
            // At most the name the marry mode takes, cut at a character boundary.
            char cut[kMaxNameBytes + 1];
            CopyTextCut(cut, sizeof cut, name);
            SendSocialLine("friend luck %s", cut);
        }
    } else if (m_mode == kModeMarry) {
        if (id[0]) {
            // The early return skips ClearInputFocus, so the box keeps the keyboard and its text
            // can be corrected: 10 characters pass, 11 are refused.
            if (std::strlen(id) > kMaxIdBytes) return master_sys::Notice(846);
            int number = 0;
            if (ReadPlayerId(id, &number)) SendSocialLine("friend marry %d", number);
        } else if (name[0]) {
            if (std::strlen(name) > kMaxNameBytes) return master_sys::Notice(847);
            SendSocialLine("friend marry %s", name);
        }
    }
    ClearInputFocus();
}

void CFindPairWnd::OnBoxChosen(CEditBox* box) {
    if (box == m_idBox) {
        m_nameBox->Clear();
        m_nameBox->m_focused = 0;
    } else {
        // The id text stays, and Confirm looks at the id first, so a name typed here is sent only
        // while the id box is empty.
        m_idBox->m_focused = 0;
    }
}

void CFindPairWnd::DrawTexts(WCanvas& canvas) {
    DrawBoxTexts(canvas, LanguageLine(73), LanguageLine(74), LanguageLine(75));
}
