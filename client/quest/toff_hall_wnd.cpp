/*
 * Keeps five ranking lists and draws the one whose tab is selected. Records enter through
 * OnMessage, which decodes each layout and hands the common part to Append; Draw then reads the
 * list, the background and the caption that m_tab selects. OnShow empties the lists on opening, so
 * the record that opens the window has to come before the entries it should show. Entries stay in
 * order of arrival: nothing here sorts them or joins duplicates.
 */
#include "client/quest/toff_hall_wnd.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/shell/language_text.h"
#include "client/ui/main_window_text.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/application.h"
#include "platform/engine/font.h"

namespace {

// Tab hit test, both edges inclusive: tab = (x - 17) / 65. x = 81 gives 0, x = 82 gives 1, and the
// last accepted x, 340, gives 323 / 65 = 4, so the strip cannot yield a sixth tab.
constexpr int kTabLeft = 17, kTabRight = 340, kTabTop = 28, kTabBottom = 43, kTabStep = 65;
constexpr int kCaptionX = 17, kCaptionY = 234;
constexpr int kFirstRowY = 70;

// The sects' names after entry 0 (which is a language line), as the server numbers them.
constexpr const char* kSectNamesUtf8[CToffHallWnd::kSects - 1] = {
    "\xE6\xA1\x83\xE8\x8A\xB1\xE6\xBA\x90", "\xE8\x9C\x80\xE5\xB1\xB1", "\xE7\xA6\x81\xE5\x8D\xAB\xE5\x86\x9B",
    "\xE5\x94\x90\xE9\x97\xA8",             "\xE8\x8C\x85\xE5\xB1\xB1", "\xE6\x98\x86\xE4\xBB\x91\xE5\xB1\xB1",
    "\xE4\xBA\x91\xE6\xA2\xA6\xE6\xB3\xBD",
};

// Each tab's caption: the first line (before the quoted title, the title, after it) and the
// second line. Tab 2 names no title.
struct CaptionText {
    const char* before;
    // Null when the caption names no title; Caption then leaves out the quotes and the text after
    // them as well.
    const char* title;
    const char* after;
    const char* second;
};
// "...can win the title", the titles, ", and the system's extra", "2% more attack ...".
#define TH_WIN_THE "\xE6\xA6\x9C\xE9\xA6\x96\xE7\x9A\x84\xE7\x8E\xA9\xE5\xAE\xB6\xE5\x8F\xAF\xE4\xBB\xA5\xE8\x8E\xB7\xE5\xBE\x97"
#define TH_OF "\xE7\x9A\x84"
#define TH_TITLE_AND "\xE7\x9A\x84\xE7\xA7\xB0\xE8\xB0\x93\xEF\xBC\x8C\xE5\x8F\x8A\xE7\xB3\xBB\xE7\xBB\x9F\xE9\xA2\x9D\xE5\xA4\x96\xE6\xB7\xBB\xE5\x8A\xA0"
#define TH_ATTACK "\xE7\x89\xA9\xE7\x90\x86\xE6\x94\xBB\xE5\x87\xBB\xE5\x92\x8C"
// The literal is split around 2% on purpose: a hex escape takes in as many hex digits as follow,
// so a 2 directly after the last escape would become part of it.
#define TH_BONUS "\xE6\xB3\x95\xE6\x9C\xAF\xE6\x94\xBB\xE5\x87\xBB" "2%" "\xE7\x9A\x84\xE5\xA5\x96\xE5\x8A\xB1\xEF\xBC\x8C\xE5\x90\x84\xE4\xBD\x8D\xE7\x8E\xA9\xE5\xAE\xB6\xE8\xA6\x81\xE5\x8A\xAA\xE5\x8A\x9B\xE4\xBA\x89\xE5\x8F\x96\xE5\x93\xA6\xE3\x80\x82"
constexpr CaptionText kCaptions[CToffHallWnd::kTabs] = {
    {TH_WIN_THE TH_OF, "\xE5\xA4\xA9\xE4\xB8\x8B\xE7\xAC\xAC\xE4\xB8\x80", TH_TITLE_AND, TH_OF TH_ATTACK TH_BONUS},
    {TH_WIN_THE TH_OF, "\xE5\xAF\x8C\xE7\x94\xB2\xE5\xA4\xA9\xE4\xB8\x8B", TH_TITLE_AND, TH_OF TH_ATTACK TH_BONUS},
    {"\xE5\x90\x84\xE9\x97\xA8\xE6\xB4\xBE\xE7\x9A\x84\xE9\xA6\x96\xE5\xB8\xAD\xE5\xA4\xA7\xE5\xBC\x9F\xE5\xAD\x90"
     "\xE5\x9D\x87\xE5\x8F\xAF\xE4\xBB\xA5\xE8\x8E\xB7\xE5\xBE\x97\xE7\x9A\x84\xE7\xB3\xBB\xE7\xBB\x9F\xE9\xA2\x9D"
     "\xE5\xA4\x96\xE6\xB7\xBB\xE5\x8A\xA0" TH_OF TH_ATTACK,
     nullptr, nullptr, TH_BONUS},
    {TH_WIN_THE, "\xE5\x8A\x9F\xE5\xBE\xB7\xE6\x97\xA0\xE9\x87\x8F", TH_TITLE_AND TH_OF, TH_ATTACK TH_BONUS},
    {TH_WIN_THE, "\xE6\xA1\x83\xE6\x9D\x8E\xE6\xBB\xA1\xE5\xA4\xA9\xE4\xB8\x8B", TH_TITLE_AND, TH_OF TH_ATTACK TH_BONUS},
};
#undef TH_WIN_THE
#undef TH_OF
#undef TH_TITLE_AND
#undef TH_ATTACK
#undef TH_BONUS

void DrawBlack(int x, int y, const char* text) {
    if (CMainWindowText* t = MainWindowText()) t->DrawText(x, y, text, 0x000000, 0, false);
}

}  // namespace

const char* CToffHallWnd::SectName(int index) {
    // Built on first use: entry 0 from the language text, the rest converted once.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        // Entry 0 is fixed at the first call, so the language text has to be loaded by then; a
        // later change of language does not reach it.
        out.emplace_back(LanguageLine(kSectNameLine));
        for (const char* utf8 : kSectNamesUtf8) out.push_back(Utf8ToGbk(utf8));
        return out;
    }();
    return names[index >= 0 && index < kSects ? index : 0].c_str();
}

const char* CToffHallWnd::Caption(int tab) {
    static const std::vector<std::string> captions = [] {
        std::vector<std::string> out;
        for (const CaptionText& c : kCaptions) {
            std::string first = c.before;
            // The test also guards the string addition, since a null pointer must not be added to
            // a std::string.
            if (c.title) first += std::string("\"") + c.title + "\"" + c.after;
            out.push_back(Utf8ToGbk(first + "\n" + c.second));
        }
        return out;
    }();
    return tab >= 0 && tab < kTabs ? captions[size_t(tab)].c_str() : "";
}

CToffHallWnd::CToffHallWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs("menu/toffhall.dat");
        char path[40];
        for (int k = 0; k < kTabs; ++k) {
            std::snprintf(path, sizeof path, "menu/toffhall/back%d.tcb", k);
            m_backs[k].LoadTcb(path);
        }
    }
    // The first background gives the window its size, which is set before the window is centred.
    if (m_backs[0].m_data) {
        m_width = m_backs[0].m_width;
        m_height = m_backs[0].m_height;
    }
    CentreInGameArea();
    int height = 14;
    if (CMainWindowText* t = MainWindowText())
        if (t->m_fonts.arial14) height = t->m_fonts.arial14->GetHeight();
    // Row pitch is the font height plus 2. With the fallback height of 14 the rows start at 70,
    // 86, ... and the tenth at 214, which ends above the caption at 234.
    for (int k = 0; k < kRows; ++k) m_rowY[k] = kFirstRowY + k * (height + 2);
    Reset(0);
}

// Closes by clearing m_open directly, without going through Show. The lists keep their entries
// until the next opening.
int CToffHallWnd::Reset(int) {
    m_tab = 0;
    m_open = 0;
    return 1;
}

void CToffHallWnd::OnShow(bool open) {
    if (open)
        for (std::vector<Entry>& list : m_lists) list.clear();
}

bool CToffHallWnd::SetTab(int tab) {
    if (tab < 0 || tab >= kTabs) return false;
    m_tab = tab;
    m_dirty = 1;
    return true;
}

// Completes an entry whose list-specific numbers the caller has already set, and stores it. The
// name is a fixed field of 12 bytes in the record; the thirteenth byte of the local buffer ends it
// when all 12 are used. The list index is not checked, so callers must pass 0..4. A full list
// drops its front entry first, which also moves up the rows that Draw shows.
void CToffHallWnd::Append(int list, int number, int sect, const CRecordReader& p, size_t nameAt, Entry entry) {
    entry.number = number;
    std::snprintf(entry.sect, sizeof entry.sect, "%s", SectName(sect));
    char name[kNameChars + 1] = {};
    p.CopyBytes(nameAt, name, kNameChars);
    name[kNameChars] = 0;
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
    std::vector<Entry>& entries = m_lists[list];
    if (entries.size() >= size_t(kMaxEntries)) entries.erase(entries.begin());
    entries.push_back(entry);
    m_dirty = 1;
}

void CToffHallWnd::OnMessage(const CRecordReader& p) {
    // Sub-types 1, 2 and 3 share one layout (number, sect, name from byte 3) and fill lists 0, 1
    // and 3. Lists 2 and 4 carry more numbers and have their own cases.
    static constexpr int kListOf[4] = {0, 1, 3};
    switch (const int sub = p.U8(0)) {
        case 0: Show(true); break;
        case 1:
        case 2:
        case 3: Append(kListOf[sub - 1], p.U8(1), p.U8(2), p, 3, Entry{}); break;
        case 4: {
            Entry e;
            // A 32-bit value sits at bytes 3..6 here, which moves the name to byte 7.
            e.third = p.I32(3);
            Append(4, p.U8(1), p.U8(2), p, 7, e);
            break;
        }
        case 5: {
            Entry e;
            e.first = p.U8(2);
            e.second = p.I32(3);
            // This layout has no rank number: the sect takes byte 1 and a small value byte 2, so
            // number stays 0 and tab 2 does not draw it.
            Append(2, 0, p.U8(1), p, 7, e);
            break;
        }
        default: break;
    }
}

int CToffHallWnd::OnLButtonDown(WPARAM, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (x >= kTabLeft && x <= kTabRight && y >= kTabTop && y <= kTabBottom) {
        SetTab((x - kTabLeft) / kTabStep);
        return 1;
    }
    BeginDrag();
    return 1;
}

int CToffHallWnd::OnMouseMove(WPARAM, LPARAM) {
    CancelCursorModeUnlessKept();
    return 1;
}

int CToffHallWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    m_dirty = 1;
    return 1;
}

void CToffHallWnd::Draw(WCanvas& canvas) {
    if (!m_open) return;
    if (CMainWindowText* t = MainWindowText())
        t->DrawTextWrapped(m_x + kCaptionX, m_y + kCaptionY, Caption(m_tab), 0x000000, 0, false, false, false, nullptr);
    // m_tab indexes the lists and backgrounds unchecked; SetTab and Reset keep it within 0..4.
    const std::vector<Entry>& list = m_lists[m_tab];
    char number[16];
    for (size_t k = 0; k < list.size() && k < size_t(kRows); ++k) {
        const Entry& e = list[k];
        const int y = m_y + m_rowY[k];
        switch (m_tab) {
            case 2:
                std::snprintf(number, sizeof number, "%d", e.first);
                DrawBlack(m_x + 18, y, e.sect);
                DrawBlack(m_x + 100, y, e.name);
                DrawBlack(m_x + 182, y, number);
                // One buffer serves both numbers, so the first has to be drawn before the second
                // is formatted.
                std::snprintf(number, sizeof number, "%d", e.second);
                DrawBlack(m_x + 264, y, number);
                break;
            case 4:
                std::snprintf(number, sizeof number, "%d", e.number);
                DrawBlack(m_x + 18, y, number);
                DrawBlack(m_x + 100, y, e.name);
                DrawBlack(m_x + 182, y, e.sect);
                std::snprintf(number, sizeof number, "%d", e.third);
                DrawBlack(m_x + 264, y, number);
                break;
            default:
                std::snprintf(number, sizeof number, "%d", e.number);
                DrawBlack(m_x + 20, y, number);
                DrawBlack(m_x + 126, y, e.name);
                DrawBlack(m_x + 232, y, e.sect);
                break;
        }
    }
    // The background comes after the text, the same order as in CTipsWnd::Draw, where it ends up
    // below the words.
    DrawBackground(canvas, m_backs[m_tab]);
    m_dirty = 1;
}
