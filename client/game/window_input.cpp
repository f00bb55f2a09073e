// The game screen's keyboard. A key goes to the first taker in a fixed order (the modal box, the
// maps, the windows, the test-map moves, the key table, the chat line); a typed character the
// same way down to the letter and digit hot keys, which open the game windows, use the hot-key
// page, arm cursor modes and send a few command lines. Also Tab targeting, the pick-up sweep,
// Ctrl+C's copies and the recent-partner browsing of the chat line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/actor/animation_set.h"
#include "client/actor/char_order_table.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/hero_target.h"
#include "client/actor/item_bag.h"
#include "client/character/ark_wnd.h"
#include "client/character/person_wnd.h"
#include "client/character/pet_cmd_wnd.h"
#include "client/game/command_line.h"
#include "client/game/input_state.h"
#include "client/game/setting_wnd.h"
#include "client/game/walk.h"
#include "client/game/win_game.h"
#include "client/game/window_slot.h"
#include "client/items/item_wnd.h"
#include "client/items/skill_wnd.h"
#include "client/map/world_map_wnd.h"
#include "client/login/quit_wnd.h"
#include "client/quest/ernie_wnd.h"
#include "client/quest/intelligence_question_wnd.h"
#include "client/quest/mystery_chest_wnd.h"
#include "client/quest/npc_find_wnd.h"
#include "client/quest/quest_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "client/social/chat_wnd.h"
#include "client/social/friend_wnd.h"
#include "client/social/master_sys_friend_wnd.h"
#include "client/trade/dian_card_wnd.h"
#include "client/trade/exchange_wnd.h"
#include "client/trade/give_wnd.h"
#include "client/trade/sell_wnd.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/text_ring.h"
#include "client/map/dak_wnd.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/clock.h"
#include "platform/win32/key_state.h"

int g_tabCount = 0;
int g_tabIndex = 0;
int g_tabFacing = -1;
uint32_t g_lastPickupTime = 0;
uint32_t g_lastActTime = 0;

namespace {

constexpr int kThrottleMs = 1000;
constexpr int kTabReach = 8;
constexpr int kSweepReach = 3;
constexpr int kCopyLine = 247;       // the copy lines' frame, and the chat tag copy's format
constexpr int kItemCopyLine = 246;
constexpr int kBlockModeLines = 238; // 238..240, then 241/242 and 243/244 for the switches
// Cursor modes the keys set or leave.
constexpr int kInspectMode = 29, kInspectEnter = 51, kInspectLeave = 52;
constexpr int kGiveMode = 3, kGiveEnter = 69, kGiveLeave = 70;
constexpr int kInviteMode = 4, kInviteEnter = 57, kInviteLeave = 58;
constexpr int kTradeMode = 5, kTradeEnter = 67, kTradeLeave = 68;

// A digit pressed over the skill window's grid puts the skill under the mouse on that hot key;
// the character the same press makes must not then use the hot key as well. Set by the key-down
// the skill window took, used up by its character, forgotten at the next key-down.
int g_digitTakenBySkillWindow = 0;

bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// `value` brought back into [low, high] by wrapping round from one end to the other.
int Wrap(int value, int low, int high) { return value < low ? high : value > high ? low : value; }


int CursorMode(const CWinGame& game) { return game.m_cursor ? game.m_cursor->m_mode : 0; }

void SetCursorMode(CWinGame& game, int mode, const char* label = nullptr) {
    if (game.m_cursor) game.m_cursor->SetMode(mode, label);
}

void AddMainChatLine(CWinGame& game, const char* text) {
    if (game.m_chatLists[0]) game.m_chatLists[0]->AddLine(text, 0);
}

bool TypingElsewhere(const CWinGame& game) {
    return game.m_chatKeepsFocus || game.ChatLineHasFocus() || g_focusedInput != nullptr;
}

// The window at the top of the stack, when it is the given one.
bool IsTop(const CWinGame& game, const CWidget* w) {
    return w && game.m_openWindowCount > 0 && game.m_openWindows[0] == w;
}

bool Opened(CWidget* w) { return w && w->IsOpen(); }
bool Opened(const CWorldMapWnd* w) { return w && w->IsOpen(); }
bool Opened(const CDakWnd* w) { return w && w->IsOpen(); }

void ClearAttention(CWinGame& game, int button) {
    if (game.m_menuAttention) game.m_menuAttention[button] = 0;
}

// ---- Esc ----

// What the Esc walk over the open windows did.
enum class EscWalk { kClosed, kHeld, kNothing };

// The open windows top first: the first closable one closes. The quiz and an undecided mystery
// chest hold the walk: nothing closes. The side panel, the treasure box and the pet bar are
// passed over, and so is the lottery wheel while it may not close.
EscWalk CloseTopWindow(CWinGame& game) {
    for (int i = 0; i < game.m_openWindowCount && i < CWinGame::kOpenWindows; ++i) {
        CWidget* w = game.m_openWindows[i];
        if (!w || !w->IsOpen()) continue;
        if (w == game.m_intelligenceQuestionWnd) return EscWalk::kHeld;
        if (w == game.m_mysteryChestWnd && !game.m_mysteryChestWnd->IsClosable()) return EscWalk::kHeld;
        if (w == game.m_othersWnd || w == game.m_arkWnd || w == game.m_petCmdWnd) continue;
        if (w == game.m_ernieWnd && !game.m_ernieWnd->CanClose()) continue;
        w->Show(false);
        return EscWalk::kClosed;
    }
    return EscWalk::kNothing;
}

// Esc: a held cursor mode, then the chat line's text, then the top window, then the selection;
// with none of them the quit window.
void EscapeKey(CWinGame& game) {
    // A mode the player holds ends first (the others only lose the area marker). The shapes the
    // pointer takes over a figure, an item or a link are no such mode: Esc goes on past them.
    const int m = CursorMode(game);
    if (m != 0 && m != 18 && !CMouseCursor::IsPointerShape(m)) {
        if (game.m_areaTarget.m_active) game.m_areaTarget.SetActive(0);
        if (CMouseCursor::IsStickyMode(m)) game.m_cursor->CancelMode();
        return;
    }
    if (game.ChatLineHasFocus() && game.m_chatEdit->Length() > 0) {
        game.m_chatEdit->Clear();
        return;
    }
    game.m_channelListOpen = 0;
    // A window that holds the walk keeps Esc from going on as well: the quit window would close
    // every window, the held one too.
    if (CloseTopWindow(game) != EscWalk::kNothing) return;
    CCharacter* s = g_selectedCharacter;
    if (s && s->id > 0 && s->id == g_selectedCharacterId && !s->if_die) {
        g_selectedCharacter = nullptr;
        g_selectedCharacterId = 0;
        game.m_clickedCharacter = nullptr;
        return;
    }
    MadeWindow(game.m_quitWnd)->Show(true);
}

// ---- Tab ----

// B comes before A in a run of equal distance around hero cell (hx, hy) facing d.
bool TabComesFirst(const CCharacter& a, const CCharacter& b, int d, int hx, int hy) {
    if (d == 1 || d == 5) {
        if (a.y < hy && b.y < hy) return b.x > a.x;
        if (a.y > hy && b.y > hy) return b.x < a.x;
        return d == 1 ? b.y > a.y : b.y < a.y;
    }
    if (d == 3 || d == 7) {
        if (a.x > hx && b.x > hx) return b.y > a.y;
        if (a.x < hx && b.x < hx) return b.y < a.y;
        return d == 3 ? b.x > a.x : b.x < a.x;
    }
    return false;
}

void SelectTabCandidate(CWinGame& game) {
    if (g_tabIndex < 0 || g_tabIndex >= g_tabCount) {
        g_tabIndex = 0;
        g_tabFacing = -1;
        return;
    }
    CCharacter* c = game.m_tabCandidates[g_tabIndex].character;
    const int32_t heroId = g_hero ? g_hero->m_id : 0;
    if (c && c->id > 0 && c->id != heroId && game.IsAttackable(*c) && c->iFlag < CCharacter::kGroundItem) {
        game.OnCharacterChosen(c);
        g_selectedCharacter = g_targetCharacter = c;
        g_selectedCharacterId = g_targetCharacterId = c->id;
    }
    if (++g_tabIndex >= g_tabCount) {
        g_tabFacing = -1;
        g_tabIndex = 0;
    }
}

void TabTarget(CWinGame& game) {
    CCharacter* hc = g_heroCharacter;
    if (!hc) return;
    if (g_tabIndex == 0 || hc->cur_dir != g_tabFacing) {
        g_tabCount = BuildTabCandidates(game, g_characters, kMaxCharacters, *hc);
        g_tabIndex = 0;
        g_tabFacing = hc->cur_dir;
    }
    if (g_tabCount > 0) SelectTabCandidate(game);
}

// ---- Space ----

void PickUpSweep(CWinGame& game) {
    if (TypingElsewhere(game)) return;
    const uint32_t now = timeGetTime();
    if (g_lastPickupTime != 0 && !ClockAfter(now, g_lastPickupTime + kThrottleMs - 1)) return;
    g_lastPickupTime = now;
    CCharacter* hc = g_heroCharacter;
    if (!hc) return;
    auto ask = [&](int x, int y) {
        if (!game.m_map.IsCellInside(x, y)) return;
        const CCharacter* c = game.m_map.CellSlot(x, y).main;
        if (c) SendGameLine("get %d %d%c%c", c->x, c->y);
    };
    ask(hc->x, hc->y);
    for (int x = hc->x - kSweepReach; x <= hc->x + kSweepReach; ++x)
        for (int y = hc->y - kSweepReach; y <= hc->y + kSweepReach; ++y) ask(x, y);
}

// ---- the test map ----

bool TestMapMove(CWinGame& game, int key) {
    int dx = 0, dy = 0;
    switch (key) {
    case VK_LEFT: case VK_NUMPAD4: dx = -5; break;
    case VK_RIGHT: case VK_NUMPAD6: dx = 5; break;
    case VK_UP: case VK_NUMPAD8: dy = 5; break;
    case VK_DOWN: case VK_NUMPAD2: dy = -5; break;
    case VK_NUMPAD1: dx = -5; dy = -5; break;
    case VK_NUMPAD3: dx = 5; dy = -5; break;
    case VK_NUMPAD7: dx = -5; dy = 5; break;
    case VK_NUMPAD9: dx = 5; dy = 5; break;
    default: return false;
    }
    CCharacter* hc = g_heroCharacter;
    if (!hc) return false;
    const int x = hc->x + dx, y = hc->y + dy;
    game.m_map.RemoveFromCell(hc->x, hc->y, hc);
    game.m_map.RemoveFromCell(hc->end_x, hc->end_y, hc);
    game.m_map.AddToCell(x, y, hc, 1);
    game.m_map.MoveToTile(x, y, hc);
    hc->x = hc->end_x = x;
    hc->y = hc->end_y = y;
    game.m_groundRenderTile[0].store(-1000);
    game.m_groundRenderTile[1].store(-1000);
    game.m_map.UpdateView(x, y);
    hc->LastDir = hc->CountDir;
    hc->CountDir = -1;
    hc->ClearSteps();
    hc->ClearEffects();
    hc->action = 1;
    hc->CountChar = 0;
    game.Show(true);
    game.m_map.m_scrollX = game.m_map.m_scrollY = 0;
    hc->LoadAnimation();
    game.RenderGroundNow(game.m_map.m_viewTileX.load(), game.m_map.m_viewTileY.load());
    g_pendingStepIndex = 0;
    game.Show(true);
    return true;
}

// ---- Ctrl+C ----

// Copies the text; the line goes to the main chat list. False when the clipboard refused.
bool CopyWithLine(CWinGame& game, const char* copied, const char* line) {
    if (!SetClipboardTextGbk(copied, std::strlen(copied))) return false;
    AddMainChatLine(game, line);
    return true;
}

// The copy rules: 1 used up (copied, or a character outside GM mode), 0 nothing applied.
int CopyKey(CWinGame& game) {
    char copied[32], line[512];
    const char* frame = LanguageLine(kCopyLine);
    CCharacter* c = g_hoverCharacter;
    if (c && c->id > 0 && c->is_trans > 0 && c->iFlag < CCharacter::kGroundItem) {
        if (!g_gmMode) return 1;
        char name[sizeof c->charname + 1] = {};
        std::memcpy(name, c->charname, sizeof c->charname);
        if (c->is_player) {
            std::snprintf(copied, sizeof copied, "%d", c->real_id);
            std::snprintf(line, sizeof line, "%s%s(%d)%s", frame, name, c->real_id, frame);
        } else {
            std::snprintf(copied, sizeof copied, "%x#", unsigned(c->id));
            std::snprintf(line, sizeof line, "%s NPC%s(%x#)%s", frame, name, unsigned(c->id), frame);
        }
        return CopyWithLine(game, copied, line) ? 1 : 0;
    }
    CItemWnd* items = game.m_itemWnd;
    const int mx = g_mouseX, my = g_mouseY;
    if (IsTop(game, items) && mx >= items->m_x && mx <= items->m_x + items->m_width && my >= items->m_y &&
        my <= items->m_y + items->m_height && game.m_itemBag && game.m_itemBag->HasItem(items->m_hoveredSlot)) {
        const int slot = items->m_hoveredSlot;
        const int32_t id = game.m_itemBag->GetItemId(slot);
        std::snprintf(copied, sizeof copied, "%x#", unsigned(id));
        std::snprintf(line, sizeof line, "%s%s(%x#)%s", LanguageLine(kItemCopyLine), game.m_itemBag->GetName(slot),
                      unsigned(id), "\xb5\xc4\xd0\xc5\xcf\xa2");
        return CopyWithLine(game, copied, line) ? 1 : 0;
    }
    CChatList* list = game.m_chatLists[0];
    int index = -1, upper = 0;
    if (list && list->LineAt(mx, my, &index, &upper) && index >= 0) {
        const int tag = list->m_lineTag[index];
        if (tag > 0 && mx - list->m_x <= list->GetHeaderWidth(index)) {
            std::snprintf(copied, sizeof copied, "%d", tag);
            FormatLanguageLine(line, sizeof line, kCopyLine, "%d", tag);
            ConvertTextInPlace(line);
            return CopyWithLine(game, copied, line) ? 1 : 0;
        }
    }
    return 0;
}

// ---- the emote picker (Alt+`, numpad 0, the character `) ----

void ToggleEmotePicker(CWinGame& game) {
    COthersWnd* panel = MadeWindow(game.m_othersWnd);
    if (panel->IsOpen() && panel->m_pickerState == COthersWnd::kIconPicker) {
        panel->m_pickerState = COthersWnd::kPickerClosed;
        panel->m_dirty = 1;
        return;
    }
    panel->m_pickerState = COthersWnd::kIconPicker;
    // Showing the panel toggles the chat lists: only a closed panel is shown.
    if (!panel->IsOpen()) panel->Show(true);
}

// ---- the key table ----

// The key table's keys that end there (true); the others go on to the chat line.
bool KeyTable(CWinGame& game, int key, LPARAM keyData) {
    const bool shift = Held(VK_SHIFT), ctrl = Held(VK_CONTROL);
    CChatList* main = game.m_chatLists[0];
    switch (key) {
    case VK_TAB: TabTarget(game); return false;
    case VK_RETURN:
        if (ctrl) {
            CChatWnd* front = CChatWnd::TopMost();
            if (front && IsTop(game, front) && front->m_input && front->m_input->m_focused)
                CChatWnd::SendPrivateChatLine();
            return true;
        }
        if (!TypingElsewhere(game) && game.m_chatEdit) {
            if (g_mainWindow) g_mainWindow->m_swallowChar = 1;
            game.m_chatEdit->m_focused = 1;
            // There is one keyboard layout here: nothing to restore.
            game.m_savedKeyboardLayout = 0;
            return true;
        }
        return false;
    case VK_CONTROL: {
        CCharacter* c = g_hoverCharacter;
        if (c && c->id > 0 && c->iFlag < CCharacter::kGroundItem) {
            const int m = CursorMode(game);
            if (m != kInspectMode && m != kInspectEnter) SetCursorMode(game, kInspectEnter);
            return true;
        }
        return false;
    }
    case VK_ESCAPE: EscapeKey(game); return false;
    case VK_SPACE: PickUpSweep(game); return true;
    case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
        if (!shift || !main) return false;
        if (key == VK_PRIOR) main->PageUp();
        else if (key == VK_NEXT) main->PageDown();
        else if (key == VK_HOME) main->ScrollToTop();
        else main->ScrollToEnd();
        return true;
    case VK_UP: case VK_DOWN:
        if (g_debugNewChar) {
            // The hero's preview: Shift steps the weapon level (1-14), else the posture (0-6).
            const int step = key == VK_UP ? -1 : 1;
            if (shift)
                g_previewWeaponLevel = Wrap(g_previewWeaponLevel + step, 1, 14);
            else
                g_previewPosture = Wrap(g_previewPosture + step, 0, 6);
            if (g_heroCharacter) g_heroCharacter->LoadAnimation();
        }
        if (shift && main) {
            if (key == VK_UP) main->BrowseUp();
            else main->BrowseDown();
            return true;
        }
        if (game.ChatLineHasFocus() && game.m_chatEdit->m_text[0] == '/') {
            game.BrowseRecentTells(key == VK_UP ? 0 : 1);
            return true;
        }
        return false;
    case VK_LEFT: case VK_RIGHT:
        if (g_debugNewChar) {
            // The hero's preview body steps through the known bodies.
            int index = 0;
            while (index < CCharOrderTable::kBodies && CCharOrderTable::KnownBody(index) != g_previewBody) ++index;
            if (index == CCharOrderTable::kBodies) index = 0;
            index = Wrap(index + (key == VK_LEFT ? -1 : 1), 0, CCharOrderTable::kBodies - 1);
            g_previewBody = CCharOrderTable::KnownBody(index);
            if (g_heroCharacter) g_heroCharacter->LoadAnimation();
        }
        return false;
    case VK_ADD: case VK_SUBTRACT:
        if (g_debugFrameCount) {
            // Shift steps the preview's frame count (at least 1), else its action folder (1-11).
            const int step = key == VK_ADD ? 1 : -1;
            if (shift)
                g_d_framecount = std::max(1, g_d_framecount + step);
            else
                g_previewActionFolder = Wrap(g_previewActionFolder + step, 1, 11);
        }
        return false;
    case 'Z':
        if (!ctrl) return false;
        if (game.m_unreadMail) game.OnMailButton();
        return true;
    case VK_F1:
    case VK_F2:
    case VK_F3:
        if (g_checkMap) {
            char text[256];
            if (key == VK_F1) {
                game.m_blockEditMode = (game.m_blockEditMode + 1) % 3;
                std::snprintf(text, sizeof text, "%s", LanguageLine(kBlockModeLines + game.m_blockEditMode));
            } else if (key == VK_F2) {
                game.m_testMapSwitch2 = (game.m_testMapSwitch2 + 1) % 2;
                std::snprintf(text, sizeof text, "%s", LanguageLine(kBlockModeLines + 3 + game.m_testMapSwitch2));
            } else {
                game.m_testMapSwitch3 = game.m_testMapSwitch3 ? 0 : 1;
                std::snprintf(text, sizeof text, "%s", LanguageLine(game.m_testMapSwitch3 ? 243 : 244));
            }
            AddMainChatLine(game, text);
        } else if (key == VK_F1) {
            if (game.m_petCmdWnd) game.m_petCmdWnd->CommandAttack();
        } else if (key == VK_F2) {
            if (game.m_petCmdWnd) game.m_petCmdWnd->CommandFollow();
        } else {
            game.m_hotkeyBar.UseSlot(8);
        }
        return true;
    case VK_F4: game.m_hotkeyBar.UseSlot(9); return true;
    case VK_F5: case VK_F6: case VK_F7: case VK_F8: {
        const uint32_t now = timeGetTime();
        if (g_lastActTime == 0 || ClockAfter(now, g_lastActTime + kThrottleMs)) {
            SendGameLine("act %d%c%c", key - VK_F5 + 1);
            g_lastActTime = now ? now : 1;
        }
        return true;
    }
    case VK_F9:
        if (shift) game.m_showFloatingNumbers = game.m_showFloatingNumbers ? 0 : 1;
        return true;
    case VK_F10: return true;
    case VK_F11: g_showOtherPlayers = g_showOtherPlayers ? 0 : 1; return true;
    case VK_F12:
        for (int i = 0; i < game.m_openWindowCount && i < CWinGame::kOpenWindows; ++i)
            if (CWidget* w = game.m_openWindows[i]) {
                w->SetX(w->m_homeX);
                w->SetY(w->m_homeY);
                w->m_dirty = 1;
            }
        return false;
    default: (void)keyData; return false;
    }
}

}  // namespace

void AddressPrivately(CWinGame& game, int32_t id) {
    game.m_replyTarget = id;
    if (CEditBox* box = game.m_privateTargetEdit) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", id);
        box->SetText(text);
    }
    if (game.m_chatEdit) game.m_chatEdit->m_focused = 1;
}

int BuildTabCandidates(CWinGame& game, CCharacter* const* characters, int count, const CCharacter& hero) {
    int n = 0;
    const int32_t heroId = g_hero ? g_hero->m_id : hero.id;
    for (int i = 0; i < count && n < CWinGame::kTabCandidates; ++i) {
        CCharacter* c = characters[i];
        if (!c || c->id <= 0 || c->id == heroId || c->m_stealthed || !game.IsAttackable(*c)) continue;
        // Ground items (and whatever else the selection never takes) are no candidates: a Tab
        // that lands on one would select nothing.
        if (c->iFlag >= CCharacter::kGroundItem) continue;
        const int dx = c->x - hero.x, dy = c->y - hero.y;
        if (std::abs(dx) > kTabReach || std::abs(dy) > kTabReach || c == g_selectedCharacter) continue;
        game.m_tabCandidates[n++] = {c, dx * dx + dy * dy};
    }
    // Nearest first, table order kept among equals (an insertion sort: stable, as few moves as
    // a bubble sort's swaps).
    CWinGame::TabCandidate* t = game.m_tabCandidates;
    for (int i = 1; i < n; ++i) {
        const CWinGame::TabCandidate v = t[i];
        int j = i;
        for (; j > 0 && t[j - 1].distance > v.distance; --j) t[j] = t[j - 1];
        t[j] = v;
    }
    // Each run of equal distance ordered by the facing.
    const int d = hero.cur_dir;
    for (int start = 0; start < n;) {
        int end = start + 1;
        while (end < n && t[end].distance == t[start].distance) ++end;
        for (int pass = start; pass < end; ++pass)
            for (int k = start; k + 1 < end; ++k)
                if (TabComesFirst(*t[k].character, *t[k + 1].character, d, hero.x, hero.y)) std::swap(t[k], t[k + 1]);
        start = end;
    }
    return n;
}

int CWinGame::OnKeyDown(int key, LPARAM keyData) {
    g_digitTakenBySkillWindow = 0;
    if (Opened(m_errorNoticeWnd)) return 1;
    if (Opened(m_worldMapWnd)) return m_worldMapWnd->OnKeyDown(key, keyData);
    if (Opened(m_dakWnd)) return m_dakWnd->OnKeyDown(key, keyData);
    if (key == VK_ESCAPE && Opened(m_quitWnd)) {
        m_quitWnd->Show(false);
        return 1;
    }
    // The stall and the trade decide what Esc does; it goes no further. A count asked in front
    // of them takes it first: Esc cancels the count alone.
    if (key == VK_ESCAPE && !IsTop(*this, m_inputCountWnd) && (Opened(m_sellWnd) || Opened(m_exchangeWnd))) {
        if (Opened(m_sellWnd)) m_sellWnd->OnKeyDown(key, keyData);
        else m_exchangeWnd->OnKeyDown(key, keyData);
        return 1;
    }
    // The open windows, top first: a window that answers 0 takes the key. Walked from a copy: a
    // window that closes itself or opens another and lets the key pass changes the stack, and
    // the next one in line would be passed over (or one asked twice).
    CWidget* open[kOpenWindows] = {};
    const int count = std::clamp(m_openWindowCount, 0, kOpenWindows);
    std::copy(m_openWindows, m_openWindows + count, open);
    for (int i = 0; i < count; ++i) {
        CWidget* w = open[i];
        if (w && w->IsOpen() && w->OnKeyDown(key, keyData) == 0) {
            if (w == m_skillWnd && key >= '0' && key <= '9' && !TypingElsewhere(*this)) g_digitTakenBySkillWindow = key;
            // The count dialog's field is not the focused input: a key it took goes no further,
            // or it would also edit the box that holds the focus behind it (a trade's count box).
            // Its Esc cancelled the count: the Esc character that follows is not the trade's.
            if (w == m_inputCountWnd) {
                if (key == VK_ESCAPE && g_mainWindow) g_mainWindow->m_swallowChar = 1;
                return -1;
            }
            return 1;
        }
    }
    if (g_checkMap && !ChatLineHasFocus() && TestMapMove(*this, key)) return 1;
    if (KeyTable(*this, key, keyData)) return 1;
    if (ChatLineHasFocus()) m_chatEdit->OnKeyDown(key, keyData);
    if (m_privateTargetEdit && m_privateTargetEdit->m_focused) {
        m_chatBarDirty = 1;
        m_privateTargetEdit->OnKeyDown(key, keyData);
    }
    if (!TypingElsewhere(*this) && key == VK_NUMPAD0) ToggleEmotePicker(*this);
    return 0;
}

int CWinGame::OnSysKeyDown(int key, LPARAM keyData) {
    if (Opened(m_errorNoticeWnd) || Opened(m_worldMapWnd) || Opened(m_dakWnd)) return 1;
    if (key >= VK_F1 && key <= VK_F10) {
        OnKeyDown(key, keyData);
        return -1;
    }
    if (key == VK_OEM_3) {
        ToggleEmotePicker(*this);
        return -1;
    }
    return 0;
}

int CWinGame::OnKeyUp(int key, LPARAM keyData) {
    if (Opened(m_worldMapWnd)) return m_worldMapWnd->OnKeyUp(key, keyData);
    if (Opened(m_dakWnd)) return m_dakWnd->OnKeyUp(key, keyData);
    const int m = CursorMode(*this);
    if (key == VK_CONTROL && (m == kInspectMode || m == kInspectEnter)) SetCursorMode(*this, kInspectLeave);
    return 0;
}

int CWinGame::OnChar(int character, LPARAM keyData) {
    if (Opened(m_errorNoticeWnd)) return 1;
    if (Opened(m_worldMapWnd)) return m_worldMapWnd->OnChar(character, keyData);
    if (Opened(m_dakWnd)) return m_dakWnd->OnChar(character, keyData);
    // The count dialog on top takes every character, and the character goes no further: its
    // field is not the focused input, which would otherwise get it a second time.
    if (IsTop(*this, m_inputCountWnd)) {
        m_inputCountWnd->OnChar(character);
        return -1;
    }
    if (IsTop(*this, m_sellWnd)) m_sellWnd->OnChar(character, keyData);
    if (IsTop(*this, m_dianCardWnd)) return m_dianCardWnd->OnChar(character, keyData);
    if (m_useUiMaker && Opened(m_uiMakerWnd)) m_uiMakerWnd->OnChar(character, keyData);
    if (Opened(m_exchangeWnd)) m_exchangeWnd->OnChar(character);
    if (character == 3 && CopyKey(*this)) return -1;
    if (!TypingElsewhere(*this)) {
        if (g_digitTakenBySkillWindow != 0 && character == g_digitTakenBySkillWindow) {
            g_digitTakenBySkillWindow = 0;
            return -1;
        }
        return OnHotkeyChar(character, keyData);
    }
    if (character == 19) {
        SendGameLine("pf 4131.@%c%c");
        return 0;
    }
    if (ChatLineHasFocus()) return m_chatEdit->OnChar(character, keyData);
    return 0;
}

int CWinGame::OnHotkeyChar(int character, LPARAM keyData) {
    (void)keyData;
    if (TypingElsewhere(*this)) return 0;
    if (character >= '0' && character <= '9') {
        OnSysChar(character);
        return 1;
    }
    const int m = CursorMode(*this);
    const int c = character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
    switch (c) {
    case 'A': OnHotKeyPagePrev(); break;
    case 'Z': OnHotKeyPageNext(); break;
    case 'B': TogglePersonWnd(2, false); break;
    case 'R':
        ClearAttention(*this, 3);
        TogglePersonWnd(1, false);
        break;
    case 'W': TogglePersonWnd(0, false); break;
    case 'C':
        if (m_menuSlideOut || m_menuSlideIn) break;
        if (m_menuHidden) OnShowMenuColumnButton();
        else OnHideMenuColumnButton();
        break;
    case 'D':
    case 'M':
        if (Opened(m_worldMapWnd)) {
            m_worldMapWnd->Close();
        } else if (c == 'D') {
            OnWorldMapButton();
        } else {
            if (!m_worldMapWnd) m_worldMapWnd = new CWorldMapWnd();
            m_worldMapWnd->Open(0);
            m_worldMapWnd->EndCoordinateInput();
        }
        SetCursorMode(*this, 0);
        break;
    case 'E':
        ClearAttention(*this, 1);
        ToggleWindow(m_itemWnd);
        break;
    case 'F': OnFriendKey(); break;
    case 'G':
        if (m == kGiveMode) SetCursorMode(*this, kGiveLeave);
        else if (Opened(m_giveWnd)) m_giveWnd->Show(false);
        else SetCursorMode(*this, kGiveEnter, "");
        break;
    case 'H': ToggleHelpWnd(); break;
    case 'K': SendGameLine("store%c%c"); break;
    case 'P':
    case 'V':
        ClearAttention(*this, 2);
        ToggleWindow(m_skillWnd);
        break;
    case 'Q':
        ClearAttention(*this, 4);
        OnQuestButton();
        break;
    case 'S':
        if (Opened(m_npcFindWnd)) m_npcFindWnd->Show(false);
        else OnFindNpcButton();
        break;
    case 'T':
        ClearAttention(*this, 6);
        SetCursorMode(*this, m == kInviteMode || m == kInviteEnter ? kInviteLeave : kInviteEnter);
        m_teamButtonFlash = 0;
        break;
    case 'U':
        if (g_hero && g_hero->m_rumorSender && m_chatEdit) AddressPrivately(*this, g_hero->m_rumorSender);
        break;
    case 'X':
        if (m == kTradeMode) SetCursorMode(*this, kTradeLeave);
        else if (Opened(m_exchangeWnd)) OnExchangeCancel();
        else SetCursorMode(*this, kTradeEnter, "exchange");
        break;
    case 'Y': ToggleWindow(m_settingWnd); break;
    case '`': ToggleEmotePicker(*this); break;
    default: break;
    }
    return 1;
}

int CWinGame::OnSysChar(int character) {
    if (character < '0' || character > '9') return 0;
    if (TypingElsewhere(*this) || g_checkMap || (g_heroCharacter && g_heroCharacter->rush) || !m_skillWnd) return 0;
    const int digit = character == '0' ? 9 : character - '1';
    const int i = digit + 10 * m_quickBarPage;
    if (i < 0 || i >= kHotKeyPageEntries) return 0;
    HotKeyPageEntry& entry = m_skillWnd->m_hotKeys[i];
    if (g_hero && g_hero->m_walkBlocked && entry.skillId != 12) return 0;
    entry.lastUse = timeGetTime();
    if (entry.templateId > 0) {
        UseBagSlot(i);
        return 1;
    }
    if (entry.skillId <= 0 || entry.position <= 0) return 0;
    m_clickSkill.on = 1;
    m_clickSkill.entry = i;
    m_clickSkill.values[0] = m_clickSkill.values[1] = -1;
    m_clickSkill.skill = entry.skillId;
    if (entry.skillId != 570140) UseSkillSlot(i);
    switch (entry.skillId) {
    case 510010: case 510020: case 510030: case 510040: case 510050: case 510060: case 570140: {
        const SkillEntry* skill = HotKeySkill(i);
        const CCharacter* hc = g_heroCharacter;
        if (skill && skill->cooldownLength == 0 && hc)
            ApproachOrAttack(i, true, hc->iBusy == 0 || hc->iBusy == 510050);
        break;
    }
    default: break;
    }
    return 1;
}

int CWinGame::BrowseRecentTells(int direction) {
    if (!m_chatEdit) return 0;
    if (direction == 1 && m_recentTellPos == m_recentTellEnd) return 0;
    // What follows the line's first blank is kept.
    char rest[256] = {};
    if (const char* blank = std::strchr(m_chatEdit->m_text, ' ')) std::snprintf(rest, sizeof rest, "%s", blank);
    int pos = m_recentTellPos;
    for (int n = 0; n < kRecentTells; ++n) {
        pos = direction == 0 ? (pos + kRecentTells - 1) % kRecentTells : (pos + 1) % kRecentTells;
        if (pos == m_recentTellEnd || m_recentTells[pos].id != 0) break;
    }
    m_recentTellPos = pos;
    if (pos == m_recentTellEnd) return 0;
    const RecentTell& tell = m_recentTells[pos];
    char name[sizeof tell.name + 1] = {};
    std::memcpy(name, tell.name, sizeof tell.name);
    // A line longer than the chat line keeps what fits.
    char line[256];
    if (std::snprintf(line, sizeof line, "/%s(%d)%s", name, tell.id, rest) < 0) return 0;
    m_chatEdit->SetText(line);
    return 0;
}

void CWinGame::RememberTellPartner(int32_t id, const char* name) {
    if (id == 0) return;
    // A partner is listed once, as the newest; a tell without a name keeps the name it had.
    char kept[sizeof m_recentTells[0].name] = {};
    if (name) std::snprintf(kept, sizeof kept, "%s", name);
    for (RecentTell& tell : m_recentTells) {
        if (tell.id != id) continue;
        if (!name) std::memcpy(kept, tell.name, sizeof kept - 1);
        tell.id = 0;
    }
    const int end = ((m_recentTellEnd % kRecentTells) + kRecentTells) % kRecentTells;
    RecentTell& newest = m_recentTells[end];
    std::memcpy(newest.name, kept, sizeof newest.name);
    newest.id = id;
    // The write position is where browsing stops: the oldest entry there gives way.
    m_recentTellEnd = (end + 1) % kRecentTells;
    m_recentTells[m_recentTellEnd].id = 0;
    m_recentTellPos = m_recentTellEnd;
}

void CWinGame::OnMailButton() {
    // Mail the server still holds is fetched first; else the indicator is brought up to date.
    // Either way the waiting chat opens.
    if (m_mailOnServer) {
        SendGameLine("mail%c%c");
        m_mailOnServer = 0;
    } else {
        RefreshMailIndicator();
    }
    if (m_friendWnd) m_friendWnd->OpenPendingChat();
}

void CWinGame::OnFriendKey() {
    // With a message waiting the key is the mail button; otherwise it toggles the social
    // panel, and a waiting message found meanwhile brings the indicator up to date.
    if (m_unreadMail == 1) {
        OnMailButton();
        return;
    }
    ToggleMasterSysFriendWnd();
    if (m_unreadMail) RefreshMailIndicator();
}
