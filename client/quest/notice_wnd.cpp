#include "client/quest/notice_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/ui/button.h"
#include "client/ui/dialog_services.h"
#include "client/ui/main_window_text.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

CNoticeWnd* CNoticeWnd::s_window = nullptr;

namespace {
constexpr int kCloseX = 350, kCloseY = 4;
constexpr int kTextX = 30, kTextY = 10;
constexpr int kTextColour = 0xFFFFFF;

bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Where the character holding byte `at` of the text starts (double-byte characters are walked
// from the text's start, as they cannot be told apart from the middle).
int CharacterStart(const char* text, int at) {
    int i = 0;
    while (i < at) {
        const int n = IsLeadByte(text[i]) && text[i + 1] ? 2 : 1;
        if (i + n > at) return i;
        i += n;
    }
    return i;
}

// Cuts the text at byte `end` (moved back one byte when it would split a double-byte
// character) and marks the cut with dots over its last two bytes; a double-byte character that
// the dots would split becomes dots whole.
void CutWithDots(char* text, int end) {
    if (end <= 0) return;
    if (CharacterStart(text, end) != end) end = CharacterStart(text, end);
    text[end] = 0;
    if (end < 2) return;
    const int first = CharacterStart(text, end - 2);
    for (int i = first; i < end; ++i) text[i] = '.';
}
}  // namespace

CNoticeWnd::CNoticeWnd(void*, int, int, int, int) {
    CWindowPacks packs("menu/notice.dat");
    if (m_back.LoadTcb("menu/notice/back.tcb") == 0) {
        m_width = m_back.m_width;
        m_height = m_back.m_height;
    }
    SetX(760 - m_width);
    SetY(540 - m_height);
    m_closeButton = AddButton(kCloseX, kCloseY, "menu/share/close.tca", nullptr, &OnCloseClick);
    char path[32];
    for (int i = 0; i < 9; ++i) {
        std::snprintf(path, sizeof path, "menu/notice/%d.tcb", i + 1);
        m_frame[i].LoadTcb(path);
    }
    m_timer = 0;
    s_window = this;
}

void CNoticeWnd::OnCloseClick() {
    if (s_window) s_window->Show(false);
}

void CNoticeWnd::Show(bool open) {
    if (!open) m_timer = 0;
    if (g_dialogServices.updateWindowStack) g_dialogServices.updateWindowStack(this);
    m_dirty = 1;
}

void CNoticeWnd::SetContent(const char*, int32_t, const char* text) {
    std::memset(m_text, 0, sizeof m_text);
    if (text) {
        const size_t n = strnlen(text, kTextSize);
        std::memcpy(m_text, text, n);
    }
    Layout();
    m_timer = kShowFrames;
    Show(true);
}

void CNoticeWnd::Layout() {
    int i = 0, column = 0, widest = 0, breaks = 0;
    while (breaks < kMaxLines && m_text[i] && i < kLayoutBytes) {
        if (m_text[i] == '\n') {
            if (column > widest) widest = column;
            ++breaks;
            column = 1;  // the line feed is the first column of the next line
            ++i;
            continue;
        }
        const bool wide = IsLeadByte(m_text[i]) && m_text[i + 1];
        column += wide ? 2 : 1;
        i += wide ? 2 : 1;
        if (column >= kMaxColumns) {
            if (column > widest) widest = column;
            ++breaks;
            column = 0;
        }
    }
    if (column > widest) widest = column;
    m_lines = breaks < kMaxLines ? breaks : kMaxLines;
    m_columns = widest < kMaxColumns ? widest : kMaxColumns;
    if (i >= kLayoutBytes && m_text[i]) {
        CutWithDots(m_text, kLayoutBytes);
    } else if (breaks >= kMaxLines && m_text[i]) {
        // Three lines are full: the rest goes, cut where the walk stopped (after the line feed
        // that ended the third line, when one did), and the end is marked with dots.
        CutWithDots(m_text, i);
    }
    if (m_closeButton) m_closeButton->SetPosition(kPieceStep * m_columns + 39, kCloseY);
}

int CNoticeWnd::FrameAlpha() const {
    if (m_timer > kFadeFrames) return kFramePercent * 255 / 100;
    return m_timer * kFramePercent / kFadeFrames * 255 / 100;
}

void CNoticeWnd::DrawFrame(WCanvas& canvas, int alpha) {
    // One row: the left piece, columns + 6 middle pieces every 7 pixels, the right piece.
    auto row = [&](int y, CPicture& left, CPicture& middle, CPicture& right) {
        auto put = [&](CPicture& piece, int x) {
            if (!piece.m_data) return;
            piece.m_sprite.SetUserData(alpha);
            canvas.SetPos(x, y).Draw(piece.m_sprite, kDrawBlend);
        };
        put(left, m_x);
        const int copies = m_columns + 6;
        for (int k = 0; k < copies; ++k) put(middle, m_x + kCornerWidth + kPieceStep * k);
        put(right, m_x + kCornerWidth + kPieceStep * copies);
    };
    row(m_y, m_frame[0], m_frame[1], m_frame[2]);
    for (int r = 1; r <= m_lines + 1; ++r) row(m_y + kRowHeight * r, m_frame[7], m_frame[8], m_frame[3]);
    row(m_y + kRowHeight * (m_lines + 2), m_frame[6], m_frame[5], m_frame[4]);
}

void CNoticeWnd::Draw(WCanvas& canvas) {
    DrawButtons(canvas);
    if (CMainWindowText* text = MainWindowText())
        text->DrawText(m_x + kTextX, m_y + kTextY, m_text, kTextColour, m_width - 60, false);
    DrawFrame(canvas, FrameAlpha());
    m_dirty = 0;
    if (--m_timer <= 0) {
        m_timer = 0;
        Show(false);
    }
}

int CNoticeWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) PressButton(b, wParam, lParam);
    return 1;
}

int CNoticeWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CancelCursorModeUnlessKept();
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) b->OnMouseOver(wParam, lParam);
    return 1;
}
