// Small helpers of the game screen's view: the visible length of a coloured text line and the
// per-frame check of the counts typed into the give and trade windows.
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "client/items/life_cs_wnd.h"
#include "client/items/life_make_wnd.h"
#include "client/items/met_comp_wnd.h"
#include "client/trade/exchange_wnd.h"
#include "client/trade/give_wnd.h"
#include "client/game/win_game.h"

namespace {
// True when `code` (with '?' standing for any byte) lies wholly within text[i..n) and matches.
bool CodeAt(const char* text, int i, int n, const char* code) {
    const int length = int(std::strlen(code));
    if (i + length > n) return false;
    for (int k = 0; k < length; ++k)
        if (code[k] != '?' && text[i + k] != code[k]) return false;
    return true;
}

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The typed count of a box as a decimal number: an empty box is 0, a number too long for an
// int counts as INT_MAX (more than any limit), anything after the digits is ignored. The boxes
// are numeric, so a sign never reaches here; text without leading digits counts 0.
int TypedCount(const CEditBox* box) {
    if (!box) return 0;
    const char* text = box->m_text;
    long long value = 0;
    for (size_t i = 0; i < sizeof box->m_text && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) return INT_MAX;
    }
    return int(value);
}
}  // namespace

int CWinGame::CountVisibleChars(const char* text) {
    if (!text) return 0;
    const int n = int(std::strlen(text));
    int count = 0;
    for (int i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') break;
        if (c != 27) {
            ++count;
            ++i;
            continue;
        }
        // A colour code is skipped whole when it lies within the text; else only its ESC.
        if (CodeAt(text, i, n, "\x1b[1;3?m"))
            i += 7;
        else if (CodeAt(text, i, n, "\x1b[2;37;0m"))
            i += 9;
        else if (CodeAt(text, i, n, "\x1b[3?m"))
            i += 5;
        else if (i + 1 < n && (IsLetter(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '[' || text[i + 1] == ']'))
            i += 2;
        else
            i += 1;
    }
    return count;
}

void CWinGame::ClampOfferedCounts() {
    if (!m_itemBag) return;
    CItemBag& bag = *m_itemBag;
    constexpr int kBagSlots = 96;
    for (int j = 0; j < kBagSlots; ++j) bag.m_availableCounts[j] = bag.m_counts[j];

    // From the bottom window up: a trade window below the give window takes its share first.
    const int top = m_openWindowCount < kOpenWindows ? m_openWindowCount : kOpenWindows;
    for (int w = top - 1; w >= 0; --w) {
        CWidget* window = m_openWindows[w];
        if (!window) continue;
        const int32_t* ids = nullptr;
        std::unique_ptr<CEditBox>* boxes = nullptr;
        const bool give = m_giveWnd && window == static_cast<CWidget*>(m_giveWnd);
        if (give) {
            ids = m_giveWnd->m_itemIds;
            boxes = m_giveWnd->m_countBoxes;
        } else if (m_exchangeWnd && window == static_cast<CWidget*>(m_exchangeWnd)) {
            ids = m_exchangeWnd->m_itemIds;  // the first six are the player's
            boxes = m_exchangeWnd->m_countBoxes;
        } else {
            continue;
        }
        for (int place = 0; place < CGiveWnd::kPlaces; ++place) {
            if (ids[place] <= 0) continue;
            int j = 0;
            while (j < kBagSlots && bag.m_ids[j] != ids[place]) ++j;
            // Only stacks are checked.
            if (j == kBagSlots || bag.m_counts[j] <= 1) continue;
            CEditBox* box = boxes[place].get();
            int k = TypedCount(box);
            const int limit = give ? bag.GetTotalCount(j) : bag.m_availableCounts[j];
            if (k > limit) {
                k = limit;
                char text[16];
                std::snprintf(text, sizeof text, "%d", k);
                if (box) box->SetText(text);
            }
            bag.m_availableCounts[j] -= k;
        }
    }
}
