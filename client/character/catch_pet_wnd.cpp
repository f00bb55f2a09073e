#include "client/character/catch_pet_wnd.h"

#include <cstdio>

#include "client/actor/character.h"
#include "client/actor/item_bag.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

uint16_t CCatchPetWnd::s_tick = 0;
uint16_t CCatchPetWnd::s_rounds = 0;
uint16_t CCatchPetWnd::s_resultTick = 0;

namespace {

constexpr int kAnimX = 34, kAnimY = 65;

// The selected character when it is the creature the item was used on, still alive, else null:
// a throw never goes to a character selected since.
CCharacter* Target(int32_t targetId) {
    CCharacter* c = g_selectedCharacter;
    return c && c->id >= 1 && c->id == targetId && !c->if_die ? c : nullptr;
}

bool IsCaptureItem(const CItemBag& bag, int slot) {
    return bag.GetItemId(slot) > 0 && bag.GetTemplateId(slot) == CCatchPetWnd::kCaptureTemplate && bag.GetCount(slot) > 0;
}

}  // namespace

CCatchPetWnd::CCatchPetWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs("menu/catchpet.dat");
        char path[40];
        for (int i = 0; i < 4; ++i) {
            std::snprintf(path, sizeof path, "menu/catchpet/back%d.tcb", i + 1);
            m_backs[i].LoadTcb(path);
        }
        m_good.LoadTca("menu/catchpet/good.tca");
        m_bad.LoadTca("menu/catchpet/bad.tca");
    }
    m_width = m_backs[0].m_width;
    m_height = m_backs[0].m_height;
    CentreInGameArea();
    Reset(0);
}

int CCatchPetWnd::Reset(int) {
    m_open = 0;
    m_phase = 0;
    m_result = 0;
    m_itemId = 0;
    m_targetId = 0;
    return 1;
}

void CCatchPetWnd::Show(bool open) {
    if (open && m_open) return;
    m_phase = 0;
    m_result = 0;
    m_resultTime = 0;
    m_waiting = 0;
    if (open) {
        s_rounds = 0;
    } else {
        m_itemId = 0;
        m_targetId = 0;
    }
    CGameWindow::Show(open);
}

void CCatchPetWnd::SetResult(uint8_t result) {
    m_result = result;
    m_resultTime = timeGetTime();
    m_waiting = 0;
}

void CCatchPetWnd::Throw() {
    m_phase = kThrown;
    s_rounds = kRounds;
    m_waiting = 1;
    CCharacter* target = Target(m_targetId);
    CItemBag* bag = g_winGame ? g_winGame->m_itemBag : nullptr;
    // The item in hand, unless it has been used up: then the bag's first capture item.
    int32_t item = 0;
    if (target && m_itemId != 0) {
        bool held = bag == nullptr;
        for (int slot = 0; bag && slot < 96 && !held; ++slot)
            held = bag->GetItemId(slot) == m_itemId && bag->GetCount(slot) > 0;
        if (held) item = m_itemId;
    }
    for (int slot = 0; target && bag && item == 0 && slot < 96; ++slot)
        if (IsCaptureItem(*bag, slot)) item = bag->GetItemId(slot);
    if (item == 0) {
        m_resultTime = timeGetTime();
        m_waiting = 0;
        Show(false);
        // The throw goes only at the creature the item was used on: with that one gone, dead or
        // no longer selected, the notice says so, not that the player has no capture item.
        if (g_dialogServices.showNotice) g_dialogServices.showNotice(target ? LanguageLine(kNoItemLine) : kTargetGoneText);
        return;
    }
    m_itemId = item;
    char line[64];
    std::snprintf(line, sizeof line, "use %x# for %x#\r\n", static_cast<unsigned>(item), static_cast<unsigned>(target->id));
    DialogSendCommand(line);
}

void CCatchPetWnd::Draw(WCanvas& canvas) {
    canvas.m_redraw = 1;
    auto frame = [&](CAnimation& a, int n) {
        if (a.m_frames && n >= 0 && n < a.m_frameCount)
            canvas.SetPos(m_x + kAnimX, m_y + kAnimY).Draw(a.m_frames[n], kDrawBlend);
    };
    int back = 3;
    bool closing = false;
    if (m_phase != kThrown) {
        if (++s_tick >= kTicks) {
            s_tick = 0;
            ++s_rounds;
        }
        if (s_rounds >= kRounds) Throw();
    }
    if (m_phase != kThrown) {
        if (s_tick < 4)
            frame(m_good, 0);
        else if (s_tick < 8)
            frame(m_bad, 0);
        back = s_tick / 4;
    } else {
        // The answer's animation; three seconds after the answer the window goes.
        closing = !m_waiting && timeGetTime() - m_resultTime >= kCloseDelay;
        CAnimation& shown = m_result ? m_good : m_bad;
        const int ticks = 4 * (shown.m_frameCount > 0 ? shown.m_frameCount : 1);
        if (++s_resultTick >= ticks) s_resultTick = 0;
        frame(shown, s_resultTick / 4);
    }
    DrawBackground(canvas, m_backs[back]);
    // Closed through Show, so that it leaves the open-window stack too: a closed window left in
    // front there keeps the pet bar behind it from being the front window.
    if (closing) Show(false);
}

int CCatchPetWnd::OnLButtonDown(WPARAM, LPARAM lParam) {
    const int dx = LocalX(lParam), dy = LocalY(lParam);
    if (m_phase != kThrown && dx > 18 && dx < 100 && dy > 48 && dy < 112) {
        Throw();
        return 1;
    }
    BeginDrag();
    return 0;
}

int CCatchPetWnd::OnMouseMove(WPARAM, LPARAM) {
    CancelCursorModeUnlessKept();
    return 1;
}

int CCatchPetWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}
