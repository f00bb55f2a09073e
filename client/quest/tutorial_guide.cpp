/*
 * Runs the tutorial figure: it queues tips, announces them by blinking, shows them in a paged
 * balloon and files the read ones in a history. Tips come from a file at start and from records
 * through AddTip; Update picks the first unread one, TakeTip splits it into pages, and
 * CloseBalloon marks it read and frees the guide for the next. Draw calls Update, so the guide's
 * clock runs only while it is drawn. The mouse handlers, Update and the menu items share m_state,
 * m_balloonOpen and m_current, where -1 means no tip is being shown.
 */
#include "client/quest/tutorial_guide.h"

#include <cstdio>
#include <cstring>

#include "client/game/win_game.h"
#include "client/quest/first_tips.h"
#include "client/quest/tutorial_history_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/sound.h"
#include "client/ui/coloured_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/game_area.h"
#include "client/ui/main_window_text.h"
#include "client/ui/popup_menu.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "platform/win32/path.h"

namespace {

// Nine digits keep the id within 32 bits (at most 999999999). A tenth digit is then found where
// the "$" should be, and the line is rejected.
constexpr int kMaxIdDigits = 9;
constexpr int kItemLine = 790;  // 790..793
constexpr int kPopupItemHeight = 17;
constexpr int kBalloonW = 190, kBalloonH = 120;
// The figure's animation per state, and how long each animation shows a frame.
constexpr int kStateAnim[4] = {1, 2, 3, 10};

// Animations 1, 2 and 3 of the state table run at 200 ms a frame, animation 10 at 50 ms.
uint32_t FrameMs(int anim) {
    if (anim == 7 || anim == 8) return 20;
    if (anim == 10) return 50;
    return 200;
}

// The popup menu's target: a plain widget whose items run on the guide.
class GuidePanel : public CWidget {
public:
    explicit GuidePanel(CTutorialGuide* guide) : CWidget(0, 0, 800, 600), m_guide(guide) {}
    void OnItem(int item) { m_guide->RunItem(item); }
    // Not owned: the guide creates the panel and deletes it in its own destructor.
    CTutorialGuide* m_guide;
};

// A field of a tip line: the bytes up to the next "$" within the line, at most `most` of them.
bool TakeField(const char*& p, const char* end, char* out, size_t most) {
    // A field that is too long is refused, not cut. The cursor has moved even then, so after a
    // false the caller has to give up the line.
    const char* start = p;
    while (p < end && *p != '$' && *p != '\n') ++p;
    if (p >= end || *p != '$' || size_t(p - start) > most) return false;
    std::memcpy(out, start, size_t(p - start));
    out[p - start] = 0;
    ++p;
    return true;
}

// Reads one line as id, "$", title, "$", text, "$": 12$Hi$Go$ gives id 12, title Hi and text Go.
// The end pointer is at the LF, so anything after the third "$", even a CR, rejects the line. The
// tip may be partly filled when the result is false.
bool ParseLine(const char* p, const char* end, TutorialTip* tip) {
    const char* digits = p;
    int32_t id = 0;
    while (p < end && *p >= '0' && *p <= '9' && p - digits < kMaxIdDigits) id = id * 10 + (*p++ - '0');
    if (p == digits || p >= end || *p != '$') return false;
    ++p;
    *tip = TutorialTip{};
    tip->id = id;
    if (!TakeField(p, end, tip->title, TutorialTip::kTitleSize - 1)) return false;
    if (!TakeField(p, end, tip->text, TutorialTip::kTextSize - 1)) return false;
    return p == end;  // the LF follows the third "$"
}

// Turns the bytes that structure a tip line into spaces; left in, they would end a field or the
// line early when the file is read again.
void Blank(std::string& s) {
    for (char& c : s)
        if (c == '$' || c == '\r' || c == '\n') c = ' ';
}

void Send(const char* line) { DialogSendCommand(line); }

}  // namespace

// ---- tip files ------------------------------------------------------------------------------

std::vector<TutorialTip> ParseTutorialTips(const char* data, size_t size) {
    // A malformed line is skipped and reading goes on after its LF. Null data gives an empty list.
    std::vector<TutorialTip> tips;
    const char* p = data;
    const char* end = data + size;
    while (data && p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lf) break;  // a last line without its LF does not count
        TutorialTip tip;
        if (ParseLine(p, lf, &tip)) tips.push_back(tip);
        p = lf + 1;
    }
    return tips;
}

std::vector<TutorialTip> ReadTutorialTips(const char* path) {
    FILE* f = OpenResolvedFile(path, "rb");
    if (!f) return {};
    // The whole file is gathered before parsing, so a line that crosses a 4096-byte read stays in
    // one piece.
    std::string bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    return ParseTutorialTips(bytes.data(), bytes.size());
}

// Writes the form ParseLine reads: id 7, title A$B and text Go become 7$A B$Go$ and an LF. strnlen
// keeps the copy inside the arrays even if one has no ending zero.
std::string FormatTutorialTip(const TutorialTip& tip) {
    std::string title(tip.title, strnlen(tip.title, sizeof tip.title));
    std::string text(tip.text, strnlen(tip.text, sizeof tip.text));
    Blank(title);
    Blank(text);
    return std::to_string(tip.id) + "$" + title + "$" + text + "$\n";
}

// The mode decides what happens to the old content: "wb" replaces it, so an empty list empties the
// file, and "ab" adds to it. False means the file could not be opened.
bool WriteTutorialTips(const char* path, const std::vector<TutorialTip>& tips, const char* mode) {
    FILE* f = OpenResolvedFile(path, mode);
    if (!f) return false;
    for (const TutorialTip& tip : tips) {
        const std::string line = FormatTutorialTip(tip);
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
    return true;
}

// ---- the guide ------------------------------------------------------------------------------

CTutorialGuide::CTutorialGuide(int count) {
    WFile::OpenDataFile("menu/tutorial.dat");
    // With a count of 0 or less the guide has no art, menu or tips, which is why other methods
    // test m_popup and m_animCount.
    if (count > 0) {
        m_animCount = count;
        m_anims = std::make_unique<CAnimation[]>(size_t(count));
        char path[48];
        for (int i = 0; i < count; ++i) {
            std::snprintf(path, sizeof path, "menu/tutorial/sprite/%02d.tca", i);
            // A missing or empty animation is replaced by a stock one, so that its index still has
            // something to play.
            if (m_anims[i].LoadTca(path) != 0 || m_anims[i].m_frameCount <= 0) m_anims[i].LoadTca("perform/1.tca");
        }
        m_balloonBack.LoadTcb("menu/tutorial/say/back.tcb");
        m_balloonLeft.LoadTcb("menu/tutorial/say/left.tcb");
        m_balloonRight.LoadTcb("menu/tutorial/say/right.tcb");
        const char* buttons[kButtons] = {"menu/tutorial/say/leftbtn.tca", "menu/tutorial/say/rightbtn.tca",
                                         "menu/tutorial/say/closebtn.tca"};
        for (int b = 0; b < kButtons; ++b) m_buttonArt[b].LoadTca(buttons[b]);
        m_panel = new GuidePanel(this);
        m_popup = new CPopupMenu(m_panel, 1);
        m_popup->m_itemHeight = kPopupItemHeight;
        for (int i = 0; i < 4; ++i) {
            // Callback and argument go into slot m_count before AddItem is called, which relies on
            // AddItem to move the count on. The arguments count up from kAskTip, so the item
            // constants in RunItem must stay in the order of the language lines.
            m_popup->m_callbacks[m_popup->m_count] = PopupMethod<GuidePanel, &GuidePanel::OnItem>();
            m_popup->m_args[m_popup->m_count] = kAskTip + i;
            m_popup->AddItem(LanguageLine(kItemLine + i), 0);
        }
        // Parents come before children, as each folder is made inside the one before it.
        for (const char* folder : {"menu", "menu\\tutorial", "menu\\tutorial\\history"}) MakeResolvedFolder(folder);
        m_tips = ReadTutorialTips(kTutorialInfoPath);
    }
    WFile::CloseDataFile("menu/tutorial.dat");
    m_activeSince = m_stateTime = timeGetTime();
}

// Saves the tips not yet read so that the next start queues them again. A tip counts as read once
// CloseBalloon has marked it; one that was merely announced is kept. The size test stops a guide
// built without art, which never loaded the file, from overwriting it.
CTutorialGuide::~CTutorialGuide() {
    if (m_animCount > 0) {
        std::vector<TutorialTip> unread;
        for (const TutorialTip& tip : m_tips)
            if (!tip.shown) unread.push_back(tip);
        WriteTutorialTips(kTutorialInfoPath, unread, "wb");
    }
    // The menu goes before the panel it was built on.
    delete m_popup;
    delete m_panel;
}

// Decodes a record: id in bytes 0..1, title from byte 2, text from byte 22 up to a zero byte, the
// record's end or a full buffer. Line breaks are dropped because the tip files hold one tip per
// line.
void CTutorialGuide::AddTip(const CRecordReader& record) {
    TutorialTip tip;
    tip.id = record.U16(0);
    record.CopyBytes(2, tip.title, TutorialTip::kTitleSize - 1);
    tip.title[TutorialTip::kTitleSize - 1] = 0;
    size_t n = 0;
    for (size_t at = 22; at < record.Size() && n < size_t(TutorialTip::kTextSize - 1); ++at) {
        const char c = char(record.U8(at));
        if (c == 0) break;
        if (c == '\r' || c == '\n') continue;
        tip.text[n++] = c;
    }
    for (TutorialTip& old : m_tips)
        if (old.id == tip.id) {
            // A repeated id replaces the old tip in place. Nothing here removes tips from the list
            // either, so an index such as m_current stays valid.
            old = tip;
            return;
        }
    m_tips.push_back(tip);
}

// Switching off only hides the guide. Switching on resets place, balloon and current tip, and
// restarts the quiet time that Update waits for before the first tip.
void CTutorialGuide::SetActive(bool on) {
    if (!on) {
        m_active = 0;
        return;
    }
    m_active = 1;
    m_x = 792;
    m_y = 142;
    m_alpha = 255;
    m_dragging = 0;
    m_balloonOpen = 0;
    m_current = -1;
    const uint32_t now = timeGetTime();
    m_activeSince = now;
    SetState(kIdle, now);
}

// Changes state and starts its animation from frame 0. A state outside 0..3 falls back to
// animation 0.
void CTutorialGuide::SetState(int state, uint32_t now) {
    m_state = state;
    m_stateTime = now;
    m_anim = state >= 0 && state < 4 ? kStateAnim[state] : 0;
    m_frame = 0;
    m_frameTime = now;
}

void CTutorialGuide::SplitPages(const char* text) {
    std::memset(m_pages, 0, sizeof m_pages);
    m_pageCount = 0;
    m_page = 0;
    const char* rest = text;
    // Each call takes one page and returns the remaining text. Text beyond kPages pages is
    // dropped.
    while (rest && *rest && m_pageCount < kPages) {
        rest = WrapTextLines(m_pages[m_pageCount], kPageSize, rest, kLineBytes, kPageLines);
        ++m_pageCount;
    }
    // An empty text still counts as one blank page, so page 0 exists for Draw.
    if (m_pageCount == 0) m_pageCount = 1;
}

// Starts announcing a tip; the index must be valid. Setting m_current keeps Update from taking
// another one until CloseBalloon puts it back to -1.
void CTutorialGuide::TakeTip(int index) {
    const uint32_t now = timeGetTime();
    m_current = index;
    SplitPages(m_tips[size_t(index)].text);
    SetState(kTalking, now);
    PlaySoundEffect(kTalkSound);
    const int32_t id = m_tips[size_t(index)].id;
    m_balloonOpen = id == 1000 || id == 1001;  // others wait for a click on the blinking figure
}

void CTutorialGuide::Update(uint32_t now) {
    if (!m_active) return;
    if (m_state == kIdle || m_state == kWaiting) {
        // The unsigned difference stays right when the millisecond clock wraps. m_activeSince is
        // not renewed after a tip, so once the quiet time is over the next unread tip starts on
        // the first update after a close.
        if (now - m_activeSince >= kQuietMs && m_current < 0)
            for (size_t i = 0; i < m_tips.size(); ++i)
                if (!m_tips[i].shown) {
                    TakeTip(int(i));
                    break;
                }
    }
    // Blinks in steps of 300 ms from the start of the state: visible for 0..299, hidden for
    // 300..599, and so on until the balloon opens.
    if (m_state == kTalking && !m_balloonOpen) m_alpha = ((now - m_stateTime) / 300) % 2 ? 0 : 255;
    else m_alpha = 255;
    // The figure's animation; the leaving one ends the guide when it has played.
    if (m_anim >= 0 && m_anim < m_animCount && now - m_frameTime >= FrameMs(m_anim)) {
        // Set to now, not moved on by one frame time, so a late call advances a single frame and
        // does not catch up.
        m_frameTime = now;
        const int frames = m_anims[m_anim].m_frameCount;
        if (++m_frame >= frames) {
            m_frame = 0;
            if (m_state == kLeaving) SetActive(false);
        }
    } else if (m_state == kLeaving && (m_anim >= m_animCount || m_anims[m_anim].m_frameCount <= 0)) {
        // With no animation to play there is no last frame to wait for, so leaving ends at once.
        SetActive(false);
    }
}

// The balloon sits above and to the left of the figure and follows it when dragged. At the
// starting place of 792, 142 its corner is at 612, 18.
int CTutorialGuide::BalloonX() const { return m_x - kBalloonW + 10; }
int CTutorialGuide::BalloonY() const { return m_y - kBalloonH - 4; }

// Gives a button's place in game area coordinates, shared by drawing and hit testing. Missing art
// counts as 16 by 16, so the button can still be clicked. For a balloon at 612, 18 the buttons
// start at x = 624, 742 and 778.
void CTutorialGuide::ButtonRect(int button, int* x, int* y, int* w, int* h) const {
    const CAnimation& art = m_buttonArt[button];
    *w = art.m_frameCount > 0 ? art.m_width : 16;
    *h = art.m_frameCount > 0 ? art.m_height : 16;
    const int bx = BalloonX(), by = BalloonY();
    const int place[kButtons] = {bx + 12, bx + kBalloonW - 60, bx + kBalloonW - 24};
    *x = place[button];
    *y = button == kClose ? by + 4 : by + kBalloonH - *h - 6;
}

int CTutorialGuide::ButtonAt(int x, int y) const {
    if (!m_balloonOpen) return -1;
    for (int b = 0; b < kButtons; ++b) {
        if (m_pageCount <= 1 && b != kClose) continue;  // a one-page tip has only its close button
        int bx, by, bw, bh;
        ButtonRect(b, &bx, &by, &bw, &bh);
        if (x >= bx && x <= bx + bw && y >= by && y <= by + bh) return b;
    }
    return -1;
}

bool CTutorialGuide::OnFigure(int x, int y) const {
    return x >= m_x && x <= m_x + kFigureW && y >= m_y && y <= m_y + kFigureH;
}

// Buttons are tested before the figure. The first click on a blinking figure opens the balloon;
// otherwise a click on it starts a drag. 0 means the click hit no part of the guide.
int CTutorialGuide::OnLButtonDown(WPARAM, LPARAM lParam) {
    const int x = CWidget::MouseX(lParam), y = CWidget::MouseY(lParam);
    switch (ButtonAt(x, y)) {
        case kPrevious: PreviousPage(); return 1;
        case kNext: NextPage(); return 1;
        case kClose: CloseBalloon(); return 1;
        default: break;
    }
    if (!OnFigure(x, y)) return 0;
    if (m_state == kTalking && !m_balloonOpen) {
        m_balloonOpen = 1;
        m_alpha = 255;
        return 1;
    }
    m_dragging = 1;
    // Where the figure was gripped; OnMouseMove subtracts it so that the figure does not jump to
    // the pointer.
    m_dragX = x - m_x;
    m_dragY = y - m_y;
    return 1;
}

// Returns 1 only when this release ended a drag.
int CTutorialGuide::OnLButtonUp(WPARAM, LPARAM) {
    const int was = m_dragging;
    m_dragging = 0;
    return was;
}

int CTutorialGuide::OnMouseMove(WPARAM, LPARAM lParam) {
    const int x = CWidget::MouseX(lParam), y = CWidget::MouseY(lParam);
    if (m_dragging) {
        m_x = x - m_dragX;
        m_y = y - m_dragY;
        return 1;
    }
    for (int b = 0; b < kButtons; ++b) m_buttonFrame[b] = ButtonAt(x, y) == b ? 1 : 0;
    const bool over = OnFigure(x, y);
    const uint32_t now = timeGetTime();
    // Hovering switches between idle and waiting alone, so a talking or leaving figure is not
    // interrupted. Waiting is also one of the two states in which the right button opens the menu.
    if (over && m_state == kIdle) SetState(kWaiting, now);
    if (!over && m_state == kWaiting) SetState(kIdle, now);
    return over ? 1 : 0;
}

int CTutorialGuide::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int x = CWidget::MouseX(lParam), y = CWidget::MouseY(lParam);
    if (!m_popup || !OnFigure(x, y) || (m_state != kWaiting && m_state != kTalking)) return 0;
    // Moved left and up so that the menu stays inside the game area.
    const int w = m_popup->m_width, h = m_popup->m_height;
    m_popup->OpenAt(x + w > kGameAreaWidth ? kGameAreaWidth - w : x, y + h > kGameAreaHeight ? kGameAreaHeight - h : y);
    return 1;
}

void CTutorialGuide::PreviousPage() {
    PlaySoundEffect(2024);
    if (m_page > 0) --m_page;
}

void CTutorialGuide::NextPage() {
    PlaySoundEffect(2024);
    if (m_page + 1 < m_pageCount) ++m_page;
}

// Ends the current tip: marks it read, files it in the history and returns to idle. Without
// g_winGame only the balloon closes, and the tip stays current and unread.
void CTutorialGuide::CloseBalloon() {
    PlaySoundEffect(2024);
    m_balloonOpen = 0;
    if (!g_winGame) return;
    // A reference to the game's own pointer, so a window created here is stored there and RunItem
    // finds it again.
    CTutorialHistoryWnd*& history = g_winGame->m_tutorialHistoryWnd;
    if (!history) history = new CTutorialHistoryWnd(nullptr, 0, 0, 0, 0);
    if (m_current >= 0 && size_t(m_current) < m_tips.size()) {
        TutorialTip& tip = m_tips[size_t(m_current)];
        tip.shown = 1;
        // Tips 1000 and 1001, which open without a click, are marked read but stay out of the
        // history.
        if (tip.id != 1000 && tip.id != 1001) {
            WriteTutorialTips(kTutorialHistoryPath, {tip}, "ab");
            history->AddEntry(tip);
        }
    }
    m_current = -1;
    SetState(kIdle, timeGetTime());
}

void CTutorialGuide::RunItem(int item) {
    switch (item) {
        case kAskTip: Send("tip ?\r\n"); break;
        case kResetTutorial: {
            ResetFirstTips();
            Send("tip reset\r\n");
            // Writing an empty list with "wb" empties the history file; the window's own entries
            // are cleared separately below.
            WriteTutorialTips(kTutorialHistoryPath, {}, "wb");
            if (g_winGame && g_winGame->m_tutorialHistoryWnd) g_winGame->m_tutorialHistoryWnd->Clear();
            break;
        }
        case kOpenHistory: {
            if (!g_winGame) break;
            CTutorialHistoryWnd*& history = g_winGame->m_tutorialHistoryWnd;
            if (!history) history = new CTutorialHistoryWnd(nullptr, 0, 0, 0, 0);
            history->Show(true);
            break;
        }
        case kSendAway:
            // The guide is not switched off here: Update does that after the leaving animation. A
            // tip still in progress is not marked read, so it comes up again when the guide is
            // next active.
            SetState(kLeaving, timeGetTime());
            m_balloonOpen = 0;
            SetTutorialShow(0);
            break;
        default: break;
    }
}

void CTutorialGuide::Draw(WCanvas& canvas) {
    Update(timeGetTime());
    // Tested after Update, which may just have ended the guide.
    if (!m_active) return;
    // Drawn where the game area lies on the canvas, which the ground view's slide moves.
    const int ox = canvas.GetOriginX(), oy = canvas.GetOriginY();
    if (m_popup) m_popup->Draw(canvas);
    if (m_balloonOpen) {
        const int bx = BalloonX(), by = BalloonY();
        // The balloon's parts go front to back: buttons, then text, then the pictures behind them.
        for (int b = 0; b < kButtons; ++b) {
            if (m_pageCount <= 1 && b != kClose) continue;
            const CAnimation& art = m_buttonArt[b];
            if (art.m_frameCount <= 0) continue;
            int x, y, w, h;
            ButtonRect(b, &x, &y, &w, &h);
            // Frame 1 is the hovered look; art with a single frame stays on frame 0.
            const int frame = m_buttonFrame[b] < art.m_frameCount ? m_buttonFrame[b] : 0;
            canvas.SetPos(ox + x, oy + y).Draw(art.m_frames[frame]);
        }
        if (CMainWindowText* t = MainWindowText()) {
            if (m_current >= 0 && size_t(m_current) < m_tips.size())
                t->DrawText(ox + bx + 12, oy + by + 8, m_tips[size_t(m_current)].title, 0xFFFF00, 0, true);
            t->DrawTextWrapped(ox + bx + 12, oy + by + 28, Page(m_page), 0x000000, 0, false, false, false, nullptr);
        }
        for (CPicture* p : {&m_balloonLeft, &m_balloonBack})
            if (p->m_data) canvas.SetPos(ox + bx, oy + by).Draw(p->m_sprite);
    }
    // Here m_alpha only decides whether the figure is drawn: 0 skips it, which makes the blink.
    if (m_anim >= 0 && m_anim < m_animCount && m_anims[m_anim].m_frameCount > 0 && m_alpha > 0) {
        const CAnimation& a = m_anims[m_anim];
        WObject& f = a.m_frames[m_frame < a.m_frameCount ? m_frame : 0];
        canvas.SetPos(ox + m_x, oy + m_y).Draw(f);
    }
}
