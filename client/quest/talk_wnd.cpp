/*
 * Shows a text with numbered answers under it and acts on the answer chosen. SetText splits the
 * incoming text into the body, the answer captions and their command lines, and sizes the window;
 * LayoutAnswers then places the buttons. A press goes through PressAnswer, which stores the index
 * in m_chosen before the button's shared callback leads to OnOptionChosen, where the command is
 * sent or handled locally. SetText leaves the window closed, so opening it is up to the caller.
 * Portraits are loaded when first asked for and kept in a small array by number.
 */
#include "client/quest/talk_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/game/map_walk.h"
#include "client/game/win_game.h"
#include "client/login/sel_person_wnd.h"
#include "client/ui/button.h"
#include "client/ui/dialog_services.h"
#include "client/ui/emote_icons.h"
#include "client/ui/input_focus.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "client/map/dak_wnd.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"

CTalkWnd* CTalkWnd::s_window = nullptr;

namespace {

constexpr char kEsc = 27;
constexpr int kScrollX = 417, kScrollY = 47, kScrollW = 10, kScrollH = 101;
constexpr int kCloseX = 382, kCloseY = 16;
// The portrait stands on the window's top edge, 40 pixels in.
constexpr int kPortraitX = 40, kPortraitBottom = 35;

int BodyBarMoved(void* window, int position, int) {
    auto* self = static_cast<CTalkWnd*>(static_cast<CWidget*>(window));
    if (self && self->m_textBox) self->m_textBox->ScrollToLine(position);
    return 0;
}

void DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y) {
    // A picture without data is skipped, so a piece that did not load leaves a gap and nothing
    // more.
    if (picture.m_data) canvas.SetPos(x, y).Draw(picture.m_sprite, kDrawBlend);
}

// Copies text[from, end) into out (size bytes with the terminator), cut at `limit` bytes.
void CopyPart(char* out, size_t size, const char* text, size_t from, size_t end, size_t limit) {
    // `from` must not exceed `end`: the difference is unsigned and would wrap to a huge count.
    // LineEnd keeps to this, and an ESC as the very last byte gives an empty part.
    size_t n = end - from;
    if (n > limit) n = limit;
    if (n > size - 1) n = size - 1;
    std::memcpy(out, text + from, n);
    out[n] = 0;
}

// Index of the first LF at or after `from` before `length`, or `length`.
size_t LineEnd(const char* text, size_t from, size_t length) {
    // The test keeps the length passed to memchr from wrapping when `from` is at or past the end.
    const void* lf = from < length ? std::memchr(text + from, '\n', length - from) : nullptr;
    return lf ? size_t(static_cast<const char*>(lf) - text) : length;
}

}  // namespace

CTalkWnd::CTalkWnd(void*, int, int, int, int) {
    CWindowPacks packs(kPack);
    LoadBackground("menu/talk/back.tcb");
    m_top.LoadTcb("menu/talk/top.tcb");
    m_bottom.LoadTcb("menu/talk/bottom.tcb");
    m_medium.LoadTcb("menu/talk/med.tcb");
    m_textBox = new CTextBox(static_cast<CWidget*>(this), kBodyX, kBodyY, kBodyW, kBodyH, g_emoteIcons, nullptr);
    m_textBox->SetCapacity(300, 300);
    m_textBox->m_colour = 0xFFFFFF;
    m_closeButton = AddButton(kCloseX, kCloseY, "menu/share/close.tca", nullptr, &OnClose);
    // The buttons start without place or size; LayoutAnswers sets both once SetText has given them
    // a caption. They share one callback, which learns from m_chosen which of them was meant.
    for (CTextButton*& b : m_optionButtons) {
        b = new CTextButton(this, 0, 0, 0, 0);
        b->m_onClick = &OnAnswer;
    }
    m_scrollBar = new CScrollBar(this, kScrollX, kScrollY, kScrollW, kScrollH, "menu/share/scroll.tca", kScrollVertical,
                                 nullptr);
    m_scrollBar->SetChangeCallback(BodyBarMoved, 0);
    m_scrollBar->SetCount(0);
    m_scrollBar->SetPosition(0);
    s_window = this;
    // Comes last because it uses the text box, the bar and the answer buttons made above.
    Reset(0);
}

CTalkWnd::~CTalkWnd() {
    if (s_window == this) s_window = nullptr;
    ClearPortraits();
    for (CTextButton* b : m_optionButtons) delete b;
    delete m_scrollBar;
    delete m_textBox;
}

// Deletes the stored pictures and resets the index with them, since it would otherwise point at an
// emptied slot.
void CTalkWnd::ClearPortraits() {
    for (Portrait& p : m_portraits) {
        delete p.picture;
        p = Portrait{};
    }
    m_currentPortrait = -1;
}

// Returns the window to its home position, closed and without text, answers or portraits. An empty
// m_text also makes Draw do nothing.
int CTalkWnd::Reset(int) {
    m_open = 0;
    SetX(kHomeX);
    SetY(kHomeY);
    std::memset(m_text, 0, sizeof m_text);
    std::memset(m_optionLines, 0, sizeof m_optionLines);
    m_scrollable = 0;
    m_textBox->Clear();
    m_rightClickKeepsOpen = 0;
    m_scrollBar->SetCount(0);
    m_scrollBar->SetPosition(0);
    m_optionCount = m_chosen = m_keepOpen = 0;
    for (CTextButton* b : m_optionButtons) {
        b->SetText(DialogLanguageLine(kLineNoAnswer));
        b->m_state = kButtonNormal;
    }
    ClearPortraits();
    return 1;
}

void CTalkWnd::OnShow(bool open) {
    if (!open) return;
    // An answer pressed the last time would otherwise still be in that state when the window opens
    // again.
    for (int i = 0; i < m_optionCount; ++i) m_optionButtons[i]->m_state = kButtonNormal;
}

// Replaces the conversation. A null or empty text drops the answers and closes the window but
// leaves the body, the height and the portrait as they were, which is how OnOptionChosen uses it.
void CTalkWnd::SetText(const char* text) {
    m_open = 0;
    m_optionCount = 0;
    m_chosen = 0;
    if (!text || !text[0]) return;
    // Body and answers together are cut at kTextSize bytes; what lies beyond is not parsed.
    const size_t length = strnlen(text, kTextSize);

    // The body: up to the first ESC that follows a LF (the LF stays with the body).
    size_t at = 0;
    while (at < length && !(text[at] == kEsc && at > 0 && text[at - 1] == '\n')) ++at;
    // In "Hi LF ESC Yes LF GO LF" the loop stops at index 3 and the body is "Hi LF". An ESC that
    // does not follow a LF stays in the body.
    std::memcpy(m_text, text, at);
    m_text[at] = 0;
    m_textBox->Clear();
    m_textBox->AddText(m_text);
    m_textBox->ScrollToTop();
    const int lines = m_textBox->GetLineCount();
    m_scrollBar->SetPosition(0);
    m_scrollBar->SetCount(lines);
    // Scroll does nothing while the whole body fits in the visible lines.
    m_scrollable = lines > m_visibleLines ? 1 : 0;

    // The answers: ESC label LF command LF, each ESC right after a LF. Other text is skipped.
    for (; at < length && m_optionCount < kAnswers; ++at) {
        if (!(text[at] == kEsc && at > 0 && text[at - 1] == '\n')) continue;
        // Continuing that example, the label "Yes" ends at 7 and the command "GO" runs from 8 to
        // 10. The index is then set to 9 and the loop's step moves it to the LF at 10, so an ESC
        // at 11 would be found as the next answer.
        const size_t labelEnd = LineEnd(text, at + 1, length);
        char label[kLabelSize + 1];
        CopyPart(label, sizeof label, text, at + 1, labelEnd, kLabelSize);
        // "n.label" cut to the caption's 255 bytes.
        char caption[kLabelSize + 16] = {};
        // The number is the answer's position, so a second answer "Yes" reads "2.Yes". A label
        // that begins with a space gets an empty caption but still takes up a number and a button.
        if (label[0] != ' ') std::snprintf(caption, sizeof caption, "%d.%s", m_optionCount + 1, label);
        caption[kCaptionSize] = 0;
        m_optionButtons[m_optionCount]->SetText(caption);
        m_layoutPending[m_optionCount] = 1;
        // A label that runs to the end of the text leaves an empty command.
        const size_t commandFrom = labelEnd < length ? labelEnd + 1 : length;
        const size_t commandEnd = LineEnd(text, commandFrom, length);
        CopyPart(m_optionLines[m_optionCount], sizeof m_optionLines[0], text, commandFrom, commandEnd, kCommandSize);
        ++m_optionCount;
        // Go on from the command's LF, which the next answer's ESC follows.
        at = commandEnd > at ? commandEnd - 1 : at;
    }

    // The height: the answer panel as it is drawn, to its bottom piece, so that the whole panel
    // takes the clicks and the moves (a row fewer would leave its bottom to the scene beneath).
    m_height = m_background.m_height;
    if (m_optionCount > 0)
        m_height += m_top.m_height + m_bottom.m_height + m_medium.m_height * std::min(m_optionCount, kFirstColumnAnswers);
    LayoutAnswers();
}

// Places the answers whose layout is pending and clears their marks, so the repeated call from
// Draw costs little. Positions are relative to the window, so moving it needs no new layout.
void CTalkWnd::LayoutAnswers() {
    const bool twoColumns = m_optionCount > kFirstColumnAnswers;
    const int rowsTop = m_background.m_height + m_top.m_height;
    for (int i = 0; i < m_optionCount; ++i) {
        if (!m_layoutPending[i]) continue;
        CTextButton* b = m_optionButtons[i];
        // The first answer past the first column starts again at row 0, half the window's width to
        // the right.
        const int row = i < kFirstColumnAnswers ? i : i - kFirstColumnAnswers;
        b->m_x = i < kFirstColumnAnswers ? kAnswerX : kAnswerX + m_width / 2;
        b->m_y = rowsTop + row * m_medium.m_height;
        b->m_height = m_medium.m_height;
        // A row piece 420 pixels wide gives a visible length of 58 in one column, or 30 for each
        // answer in two.
        b->m_visibleLength = twoColumns ? m_medium.m_width / 14 : m_medium.m_width / 7 - 2;
        b->m_width = twoColumns ? kNarrowAnswerWidth : kWideAnswerWidth;
        b->m_redrawAll = 1;
        m_layoutPending[i] = 0;
    }
}

void CTalkWnd::SetPortrait(int number) {
    // Cleared before anything else, so that number 0 or a failed load shows no portrait instead of
    // the previous one.
    m_currentPortrait = -1;
    if (number == 0) return;
    for (int i = 0; i < kPortraits; ++i)
        if (m_portraits[i].number == number && m_portraits[i].picture) {
            m_currentPortrait = i;
            return;
        }
    auto* picture = new CPicture;
    char path[64];
    std::snprintf(path, sizeof path, "menu/talk/npcpic/%d.tcb", number);
    // The constructor's packs object is gone by now, so the pack is opened for this one load and
    // closed again whatever the result.
    WFile::OpenDataFile(kPack);
    const int result = picture->LoadTcb(path);
    WFile::CloseDataFile(kPack);
    // Since a failed picture is not stored, the next request for the same number tries the load
    // again.
    if (result != 0 || !picture->m_data) {
        delete picture;   // not shown, not kept
        return;
    }
    int slot = -1;
    // Number 0 marks a free slot. Slots fill from the front, so index 0 holds the portrait stored
    // first.
    for (int i = 0; i < kPortraits && slot < 0; ++i)
        if (m_portraits[i].number == 0) slot = i;
    if (slot < 0) {
        // Full: the oldest stored portrait goes.
        delete m_portraits[0].picture;
        // The others move down one place. The last slot then still holds a copy of the pointer
        // beside it, so it must be overwritten below and not deleted.
        std::move(m_portraits + 1, m_portraits + kPortraits, m_portraits);
        slot = kPortraits - 1;
    }
    m_portraits[slot] = Portrait{number, picture};
    m_currentPortrait = slot;
}

CPicture* CTalkWnd::CurrentPortrait() const {
    if (m_currentPortrait < 0 || m_currentPortrait >= kPortraits) return nullptr;
    return m_portraits[m_currentPortrait].picture;
}

// A positive delta scrolls up, zero or a negative one down. The result is 0 when the body has
// nothing to scroll.
int CTalkWnd::Scroll(int delta) {
    if (!m_scrollable) return 0;
    if (delta <= 0)
        m_textBox->ScrollDown();
    else
        m_textBox->ScrollUp();
    // The thumb follows the body.
    m_scrollBar->SetPosition(m_textBox->GetViewLine());
    m_dirty = 1;
    return 1;
}

// With a single answer, closing the window counts as giving it; with several, nothing is chosen
// for the player.
void CTalkWnd::ChooseSingleOption() {
    if (m_optionCount == 1) PressAnswer(0, 0, 0);
}

void CTalkWnd::PressAnswer(int index, WPARAM wParam, LPARAM lParam) {
    // Set before the button is pressed, because the callback has no argument that names the
    // answer. The index must be below m_optionCount.
    m_chosen = index;
    m_optionButtons[index]->OnPress(wParam, lParam);
}

void CTalkWnd::OnAnswer() {
    if (s_window) s_window->OnOptionChosen();
}

void CTalkWnd::OnClose() {
    if (!s_window) return;
    // The answer is given before the window closes, while its command is still in place.
    s_window->ChooseSingleOption();
    s_window->Show(false);
}

void CTalkWnd::OnOptionChosen() {
    DialogPlaySound(kWindowButtonSound);
    // m_chosen can outlive the answers: after SetText("") both it and the count are 0, and 0 >= 0
    // stops here.
    if (m_chosen < 0 || m_chosen >= m_optionCount) return;
    const char* line = m_optionLines[m_chosen];
    // On the select page the command begins with an ESC, so the word is compared from its second
    // byte; line[0] is tested first so that an empty command is not read past its terminator.
    // Either answer closes the window and sends no command from here.
    if (g_selPersonWnd && g_selPersonWnd->IsOpen()) {
        // The select page's delete question: its answers are ESC "DELETE" and ESC "CLOSE".
        if (line[0] && std::strncmp(line + 1, "DELETE", 6) == 0) CSelPersonWnd::ConfirmDelete();
        SetText("");
        Show(false);
        return;
    }
    // Both words are compared as prefixes, so a command that merely begins with NONE also does
    // nothing and leaves the window open.
    if (std::strncmp(line, "NONE", 4) == 0) return;
    if (std::strncmp(line, "CLOSE", 5) == 0) {
        SetText("");
        // Taken off the open-window stack as well, so that the wheel and the clicks reach the
        // windows under it again.
        Show(false);
        // The travel map, when open, is deactivated together with the conversation.
        CDakWnd* travelMap = g_winGame ? g_winGame->m_dakWnd : nullptr;
        if (travelMap && travelMap->IsOpen()) travelMap->SetActive(false);
        return;
    }
    // Room for the longest command, CR, LF and the terminator.
    char command[kCommandSize + 3];
    std::snprintf(command, sizeof command, "%s%c%c", line, 13, 10);
    DialogSendCommand(command);
    if (!m_keepOpen) Show(false);
}

// Takes window coordinates, as the buttons' positions are relative to the window. Answers no
// longer in use are not tested.
int CTalkWnd::AnswerAt(int x, int y) const {
    for (int i = 0; i < m_optionCount; ++i)
        if (m_optionButtons[i]->Contains(x, y)) return i;
    return -1;
}

// Draws the contents first and the background and answer panel last, so that text and buttons show
// over them.
void CTalkWnd::Draw(WCanvas& canvas) {
    if (!m_text[0]) return;
    LayoutAnswers();
    m_textBox->DrawAt(&canvas, m_x, m_y);
    m_scrollBar->Render(canvas);
    for (int i = 0; i < m_optionCount; ++i) m_optionButtons[i]->DrawAt(canvas, m_x, m_y);
    DrawButtons(canvas);
    // The portrait's lower edge lies 35 pixels below the window's top, so a picture 135 high
    // starts 100 pixels above the window.
    if (CPicture* portrait = CurrentPortrait())
        DrawPicture(canvas, *portrait, m_x + kPortraitX, m_y + kPortraitBottom - portrait->m_height);
    DrawBackground(canvas);
    if (m_optionCount > 0) {
        int y = m_y + m_background.m_height;
        DrawPicture(canvas, m_top, m_x + 2, y);
        y += m_top.m_height;
        // A second column adds no rows: its answers lie on the same row pieces as the first
        // column's.
        for (int i = 0; i < std::min(m_optionCount, kFirstColumnAnswers); ++i, y += m_medium.m_height)
            DrawPicture(canvas, m_medium, m_x + 2, y);
        DrawPicture(canvas, m_bottom, m_x + 2, y);
    }
}

// Tries the close button, the scroll bar, a map link in the body and then the answers; the first
// that takes the press ends the search.
int CTalkWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (m_closeButton->Contains(x, y)) {
        PressButton(m_closeButton, wParam, lParam);
        return 1;
    }
    if (m_scrollBar->OnLButtonDown(wParam, lParam)) return 1;
    int map = 0, mapX = 0, mapY = 0;
    if (m_textBox->GetKind3LinkAt(x, y, &map, &mapX, &mapY)) {
        WalkToMapPosition(map, mapX, mapY);
        return 1;
    }
    const int answer = AnswerAt(x, y);
    if (answer >= 0) {
        PressAnswer(answer, wParam, lParam);
        return 1;
    }
    // Without answers, a press anywhere else dismisses the window.
    if (m_optionCount == 0) {
        SetText("");
        Show(false);
        return 0;
    }
    // With a single answer, a press anywhere else counts as giving it. With several, the player
    // has to hit one.
    if (m_optionCount == 1) PressAnswer(0, wParam, lParam);
    m_dirty = 1;
    return 0;
}

int CTalkWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (m_closeButton->Contains(x, y)) {
        m_closeButton->OnRelease(wParam, lParam);
        return 1;
    }
    // The release goes to the answer under the mouse now, which need not be the one that was
    // pressed.
    const int answer = AnswerAt(x, y);
    if (answer >= 0) {
        m_optionButtons[answer]->OnRelease(wParam, lParam);
        return 1;
    }
    if (m_scrollBar->OnLButtonUp(wParam, lParam)) return 1;
    m_dirty = 1;
    return 0;
}

int CTalkWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CancelCursorModeUnlessKept();
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (m_closeButton->Contains(x, y)) {
        m_closeButton->OnMouseOver(wParam, lParam);
        g_hoveredImageButton = m_closeButton;
        return 1;
    }
    if (m_scrollBar->OnMouseMove(wParam, lParam)) return 1;
    const int answer = AnswerAt(x, y);
    if (answer >= 0) {
        m_optionButtons[answer]->OnMouseOver(wParam, lParam);
        // Remembered globally, as the close button is above, so that the hover can be followed
        // outside this window.
        g_hoveredTextButton = m_optionButtons[answer];
        return 1;
    }
    // Only whether a link is there matters here, so no place is asked for; the press handler does
    // the walking.
    if (m_textBox->GetKind3LinkAt(x, y, nullptr, nullptr, nullptr)) {
        if (g_winGame && g_winGame->m_cursor) g_winGame->m_cursor->SetMode(kCursorOverLink, nullptr);
        return 1;
    }
    return 0;
}

// A right click off the close button gives a single answer, as closing does, and then closes
// unless m_rightClickKeepsOpen is set.
int CTalkWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (m_closeButton->Contains(LocalX(lParam), LocalY(lParam))) return 1;
    ChooseSingleOption();
    if (!m_rightClickKeepsOpen) Show(false);
    return 0;
}
