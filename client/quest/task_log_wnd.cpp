/*
 * Keeps the list of tasks the server sends and shows it as a sortable, scrolling table. OnMessage
 * branches on the first payload byte: one value empties the list, another opens the window, and
 * the rest go through ParseTaskRecord into m_tasks. Draw, LinkAt and the scroll callback view that
 * vector through m_topRow, so code that empties it must also put m_topRow and the scroll bar back
 * to zero. Sort reorders the vector itself, so a row number holds only until the next sort or
 * message.
 */
#include "client/quest/task_log_wnd.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "client/game/map_walk.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/ui/button.h"
#include "client/ui/dialog_services.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

CTaskLogWnd* CTaskLogWnd::s_window = nullptr;

namespace {

constexpr const char* kPack = "menu/TaskLog.dat";
constexpr int kWhite = 0xFFFFFF, kHeaderColour = 0xFFFF00, kHeaderHoverColour = 0xFFB63C, kLinkColour = 0x00F5FF;
// Indexed by TaskRecord::kind. Entry 0 only fills the place below 1, since KindColour turns kinds
// outside 1..4 to white before it looks here.
constexpr int kKindColour[5] = {0xFFFFFF, 0xFFFFFF, 0xFFFF00, 0x00FF00, 0xFF0000};
// Language lines: title, the six headers, "no count", the four footer texts.
constexpr int kLineTitle = 923, kLineFirstHeader = 924, kLineNoCount = 930, kLineFirstFooter = 931;
constexpr int kHeaderX[6] = {27, 109, 189, 275, 352, 430};
constexpr int kFooterX[4] = {95, 190, 290, 390};
// Columns of a row.
constexpr int kName1X = 27, kName2X = 109, kLevelX = 204, kPlaceX = 275, kInfoX = 352, kProgressX = 436;
// The place column as a link, for clicks and for the cursor.
constexpr int kLinkLeft = 275, kLinkRight = 355, kLinkTop = 83, kLinkBottom = 291;
// The longest word each field takes: name1, name2, info, place, map id, x, y.
constexpr size_t kWordLimit[7] = {19, 19, 27, 19, 11, 11, 11};

// The void pointer is taken as a CWidget and cast down from there; a direct cast to CTaskLogWnd
// would be right only if both types began at the same address.
int ScrollBarMoved(void* window, int position, int) {
    auto* self = static_cast<CTaskLogWnd*>(static_cast<CWidget*>(window));
    if (self) self->OnScroll(position);
    return 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A word that does not start with a number gives 0, so a map id of letters leaves the task without
// a link. Eleven characters can still exceed an int32: 99999999999 becomes 2147483647.
int32_t DecimalWord(const std::string& word) {
    const long long v = std::strtoll(word.c_str(), nullptr, 10);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int32_t(v);
}

int KindColour(int kind) { return kind >= 1 && kind <= 4 ? kKindColour[kind] : kWhite; }

// The first byte of a column's text, compared as an unsigned value.
unsigned char FirstByte(const TaskRecord& t, int column) {
    const char* text = column == CTaskLogWnd::kSortName1 ? t.name1 : column == CTaskLogWnd::kSortName2 ? t.name2 : t.place;
    // Where char is signed, a byte such as 0xC4 would otherwise be negative and sort before the
    // ASCII letters.
    return static_cast<unsigned char>(text[0]);
}

}  // namespace

// The fixed fields fill bytes 0 to 7 and the text starts at byte 8. Clearing the task first leaves
// mapId at 0 when the text has only four words. On false the numeric fields are already
// overwritten, so the caller must discard the task.
bool ParseTaskRecord(const CRecordReader& payload, TaskRecord* task) {
    *task = TaskRecord{};
    task->kind = payload.I8(0);
    task->id = payload.I32(1);
    task->level = payload.I8(5);
    task->progressDone = payload.I8(6);
    task->progressTotal = payload.I8(7);
    // Words separated by blanks and line ends; words after the seventh are not read.
    const std::string_view text = payload.Text(8);
    std::string words[7];
    int count = 0;
    // The bound on count also keeps kWordLimit[count] and words[count] inside their arrays.
    for (size_t i = 0; i < text.size() && count < 7;) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        // For the four text fields the limit is one less than the array, 19 for 20 bytes and 27
        // for 28, so the copies below never cut a word.
        if (end - i > kWordLimit[count]) return false;   // longer than its field
        words[count++] = std::string(text.substr(i, end - i));
        i = end;
    }
    // The map id, x and y come together or not at all: five or six words reject the record.
    if (count != 4 && count != 7) return false;
    std::snprintf(task->name1, sizeof task->name1, "%s", words[0].c_str());
    std::snprintf(task->name2, sizeof task->name2, "%s", words[1].c_str());
    // The third word is info and the fourth is place, the reverse of their order on screen.
    std::snprintf(task->info, sizeof task->info, "%s", words[2].c_str());
    std::snprintf(task->place, sizeof task->place, "%s", words[3].c_str());
    if (count == 7) {
        task->mapId = DecimalWord(words[4]);
        task->x = DecimalWord(words[5]);
        task->y = DecimalWord(words[6]);
    }
    return true;
}

CTaskLogWnd::CTaskLogWnd(void*, int, int, int, int) {
    CWindowPacks packs(kPack);
    LoadBackground("menu/TaskLog/back.tcb");
    CentreInGameArea();
    m_closeButton = AddButton(470, 15, "menu/share/close.tca", nullptr, &OnCloseClick);
    m_scrollBar = new CScrollBar(this, 490, 83, 9, 216, "menu/share/scroll.tca", kScrollVertical, nullptr);
    m_scrollBar->SetChangeCallback(ScrollBarMoved, 0);
    m_scrollBar->SetCount(0);
    m_scrollBar->SetPosition(0);
    s_window = this;
    // Reset uses m_scrollBar without a check, so the bar has to exist by now.
    Reset(0);
}

CTaskLogWnd::~CTaskLogWnd() {
    // A window built later has taken the pointer over, and destroying this one must not clear it.
    if (s_window == this) s_window = nullptr;
    delete m_scrollBar;
}

int CTaskLogWnd::Reset(int) {
    // The game screen resets its windows when it goes back to the server list: the tasks were
    // that session's hero's, and the next hero's come from its own server.
    m_tasks.clear();
    m_scrollBar->SetCount(0);
    m_open = 0;
    m_hoverColumn = 0;
    m_topRow = 0;
    // The thumb stands where the rows start again.
    m_scrollBar->SetPosition(0);
    // The next press on the level header sorts ascending again.
    m_levelDescending = 0;
    return 1;
}

// The flag is ignored: a call with two or more tasks puts the rows in order of kind again,
// replacing the order a header gave them.
void CTaskLogWnd::OnShow(bool) {
    if (m_tasks.size() > 1) Sort(kSortKind);
}

void CTaskLogWnd::OnCloseClick() {
    if (s_window) s_window->Show(false);
}

void CTaskLogWnd::OnMessage(const CRecordReader& payload) {
    const int value = payload.U8(0);
    if (value == kValueClear) {
        // The tasks that come next are read from their first: a view left further down would
        // hide the first rows, and with fewer than a page of tasks nothing scrolls back to them.
        m_tasks.clear();
        m_topRow = 0;
        m_scrollBar->SetCount(0);
        m_scrollBar->SetPosition(0);
        m_dirty = 1;
        return;
    }
    if (value == kValueShow) {
        Show(true);
        return;
    }
    TaskRecord task;
    // The record is parsed into a local, so a bad one leaves the list as it was.
    if (!ParseTaskRecord(payload, &task)) return;
    m_dirty = 1;
    // A known id keeps its row and a new one goes to the end. Neither sorts again, so the last
    // chosen order may no longer hold afterwards.
    for (TaskRecord& t : m_tasks)
        if (t.id == task.id) {
            t = task;
            return;
        }
    m_tasks.push_back(task);
    const int count = int(m_tasks.size());
    // The bar counts positions of the top row, not tasks: 15 tasks give 15 - 12 = 3 positions, and
    // the last, 2, shows rows 2 to 14. Each added task beyond the first page also returns the view
    // to the top.
    if (count > kPageRows) {
        m_scrollBar->SetCount(count - (kPageRows - 1));
        m_scrollBar->SetPosition(0);
        m_topRow = 0;
    }
}

void CTaskLogWnd::OnScroll(int position) {
    const int count = int(m_tasks.size());
    // Refuses a position that would leave the page partly empty: with 15 tasks, 2 passes because
    // 15 >= 2 + 13, and 3 does not.
    if (count > kPageRows && position >= 0 && count >= position + kPageRows) m_topRow = position;
    m_dirty = 1;
}

void CTaskLogWnd::Sort(int column) {
    bool descending = false;
    if (column == kSortLevel) {
        // The flag holds the direction for this press and is then flipped for the next.
        descending = m_levelDescending != 0;
        m_levelDescending = descending ? 0 : 1;
    }
    // Whether a row must come after the one below it.
    auto after = [&](const TaskRecord& a, const TaskRecord& b) {
        // The comparisons must stay strict. With >= two equal rows would be exchanged on each pass
        // and the loop below would not end.
        switch (column) {
        case kSortLevel: return descending ? a.level < b.level : a.level > b.level;
        case kSortKind: return a.kind > b.kind;
        // Only the first byte counts, so "Apple" and "Arrow" keep the order they had.
        default: return FirstByte(a, column) > FirstByte(b, column);
        }
    };
    // A bubble sort keeps rows that compare equal in their order.
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        // Written as i + 1 < size because size() - 1 would wrap to a huge value on an empty list.
        for (size_t i = 0; i + 1 < m_tasks.size(); ++i)
            if (after(m_tasks[i], m_tasks[i + 1])) {
                std::swap(m_tasks[i], m_tasks[i + 1]);
                exchanged = true;
            }
    }
    m_dirty = 1;
}

// Gaps between headers, such as x 100 to 107, give 0. Column 5 is reported too, although it has no
// sort and Draw does not highlight it.
int CTaskLogWnd::HeaderAt(int x, int y) {
    if (y < kHeaderTop || y > kHeaderBottom) return 0;
    if (x >= 26 && x < 100) return 1;
    if (x >= 108 && x <= 181) return 2;
    if (x >= 189 && x <= 262) return 3;
    if (x >= 273 && x <= 346) return 4;
    if (x >= 350 && x <= 423) return 5;
    if (x >= 424 && x <= 494) return 6;
    return 0;
}

// The strict bounds leave y 84 to 290, which maps to the 13 rows of a page: (290 - 83) / 16 = 12
// is the last. With m_topRow at 2, y 120 gives row 2 + 37 / 16 = 4. The pointer leads into m_tasks
// and must not be kept across a change of the list.
const TaskRecord* CTaskLogWnd::LinkAt(int x, int y) const {
    if (!(x > kLinkLeft && x < kLinkRight && y > kLinkTop && y < kLinkBottom)) return nullptr;
    const int row = m_topRow + (y - kRowsY) / kRowHeight;
    if (row < 0 || row >= int(m_tasks.size()) || m_tasks[size_t(row)].mapId == 0) return nullptr;
    return &m_tasks[size_t(row)];
}

void CTaskLogWnd::Draw(WCanvas& canvas) {
    if (CMainWindowText* text = MainWindowText()) {
        text->DrawPlainText(m_x + 205, m_y + 15, DialogLanguageLine(kLineTitle), kWhite);
        char line[128];
        for (int h = 0; h < 6; ++h) {
            std::snprintf(line, sizeof line, h == 0 ? "%s" : "   %s", DialogLanguageLine(kLineFirstHeader + h));
            const bool hovered = m_hoverColumn == h + 1 && h != 4;
            text->DrawPlainText(m_x + kHeaderX[h], m_y + 63, line, hovered ? kHeaderHoverColour : kHeaderColour);
        }
        // The end is held to the list size, so a list shorter than a page draws only its own rows.
        const int last = std::min(int(m_tasks.size()), m_topRow + kPageRows);
        for (int r = m_topRow; r < last; ++r) {
            const TaskRecord& t = m_tasks[size_t(r)];
            const int y = m_y + kRowsY + kRowHeight * (r - m_topRow);
            const int colour = KindColour(t.kind);
            auto cell = [&](int x, const char* s, int c) { text->DrawTextWrapped(m_x + x, y, s, c, 0, false, false, false, nullptr); };
            cell(kName1X, t.name1, colour);
            cell(kName2X, t.name2, colour);
            std::snprintf(line, sizeof line, "%d", t.level);
            cell(kLevelX, line, colour);
            // The underscores share the place name's position and underline it, marking the rows
            // LinkAt accepts.
            if (t.mapId != 0) cell(kPlaceX, "__________", kLinkColour);
            cell(kPlaceX, t.place, colour);
            cell(kInfoX, t.info, colour);
            if (t.progressTotal == -1)
                std::snprintf(line, sizeof line, "%s", DialogLanguageLine(kLineNoCount));
            else
                std::snprintf(line, sizeof line, "%d/%d", t.progressDone, t.progressTotal);
            cell(kProgressX, line, colour);
        }
        for (int f = 0; f < 4; ++f)
            text->DrawPlainText(m_x + kFooterX[f], m_y + 312, DialogLanguageLine(kLineFirstFooter + f), kWhite);
    }
    DrawButtons(canvas);
    m_scrollBar->Render(canvas);
    DrawBackground(canvas);
}

// Buttons come first, then the scroll bar, the headers and the links. The header band (y 62 to 80)
// and the link band (84 to 290) do not overlap, so one press cannot both sort and walk.
int CTaskLogWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (m_scrollBar->OnLButtonDown(wParam, lParam)) return 1;
    if (y >= kHeaderTop && y <= kHeaderBottom) {
        // The last header, above the progress column, sorts by kind; the fifth sorts nothing.
        if (x > 25 && x < 100) Sort(kSortName1);
        else if (x >= 108 && x <= 181) Sort(kSortName2);
        else if (x >= 189 && x <= 262) Sort(kSortLevel);
        else if (x > 272 && x <= 346) Sort(kSortPlace);
        else if (x > 420 && x < 495) Sort(kSortKind);
    }
    if (x > kLinkLeft && x < kLinkRight && y > kLinkTop && y < kLinkBottom) {
        // The place column: a listed task with a map walks there; an empty row or a task
        // without a map takes the press no further (the window is not dragged from there).
        const TaskRecord* task = LinkAt(x, y);
        if (!task) return 0;
        StartMapWalk(task->mapId, task->x, task->y);
    }
    BeginDrag();
    return 1;
}

int CTaskLogWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam)))
        b->OnRelease(wParam, lParam);
    else
        m_scrollBar->OnLButtonUp(wParam, lParam);
    return 1;
}

int CTaskLogWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        b->OnMouseOver(wParam, lParam);
        g_hoveredImageButton = b;
        return 1;
    }
    if (m_scrollBar->OnMouseMove(wParam, lParam)) return 1;
    // This has to come before the link test: the link cursor is set again below while the pointer
    // is on a link, and the reverse order could cancel it at once.
    CancelCursorModeUnlessKept();
    const int column = HeaderAt(x, y);
    if (column != m_hoverColumn) m_dirty = 1;
    m_hoverColumn = column;
    if (x >= 276 && x <= 354 && y >= 84 && y <= 290 && LinkAt(x, y))
        if (g_winGame && g_winGame->m_cursor) g_winGame->m_cursor->SetMode(kCursorOverLink, nullptr);
    return 1;
}

int CTaskLogWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}
