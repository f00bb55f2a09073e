/*
 * Shows a short notice over a picture, with the whole fade driven by one counter, m_fadeFrame,
 * that Draw advances once per call. Show sets that counter and m_open, Draw turns the counter into
 * an opacity and closes the banner after the last frame, and SetText changes the words without
 * touching either. The timing therefore follows drawn frames, not milliseconds.
 */
#include "client/quest/tips_wnd.h"

#include "client/ui/dialog_services.h"
#include "client/ui/emote_icons.h"
#include "client/ui/text_box.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"

namespace {
constexpr char kEsc = 27;
constexpr int kTextX = 12, kTextY = 12, kTextW = 364, kTextH = 96;
}  // namespace

CTipsWnd::CTipsWnd(void*, int, int, int, int) : CWidget(0, 0, 0, 0) {
    WFile::OpenDataFile("menu/tips.dat");
    // LoadTcb gives 0 on success; without the picture the banner keeps its size of 0 by 0.
    if (m_back.LoadTcb("menu/tips/back.tcb") == 0) {
        m_width = m_back.m_width;
        m_height = m_back.m_height;
    }
    SetX(kHomeX);
    SetY(kHomeY);
    m_alpha = 0;
    m_fadeFrame = 0;
    m_textBox = new CTextBox(static_cast<CWidget*>(this), kTextX, kTextY, kTextW, kTextH, g_emoteIcons, nullptr);
    m_textBox->SetCapacity(300, 300);
    m_text[0] = 0;
    m_open = 0;
    WFile::CloseDataFile("menu/tips.dat");
}

CTipsWnd::~CTipsWnd() {
    delete m_textBox;
    m_back.Free();
}

void CTipsWnd::Show(bool open) {
    if (!open) {
        m_open = 0;
        return;
    }
    if (!m_open) {
        m_alpha = 0;
        m_fadeFrame = 0;
    } else if (m_fadeFrame > kFadeInEnd) {
        m_fadeFrame = kFadeInEnd;
    }
    m_open = 1;
}

void CTipsWnd::SetText(const char* text) {
    if (!text || !text[0]) return;
    int n = 0;
    for (; n < kTextSize && text[n]; ++n) {
        // The line break before the ESC is already stored, so A, LF, ESC, B leaves A and LF. An
        // ESC at the very start is kept.
        if (text[n] == kEsc && n > 0 && text[n - 1] == '\n') break;
        m_text[n] = text[n];
    }
    m_text[n] = 0;
    m_textBox->Clear();
    m_textBox->AddText(m_text);
    m_textBox->ScrollToTop();
}

void CTipsWnd::Draw(WCanvas& canvas) {
    const int n = ++m_fadeFrame;
    bool text = true;
    if (n <= kFadeInEnd) {
        m_alpha = n * 255 / kFadeInEnd;
    } else if (n <= kHoldEnd) {
        m_alpha = 255;
    } else if (n <= kFadeOutEnd) {
        // Frame 272 gives (288 - 272) * 255 / 32 = 127. The text goes at frame 278, where the
        // opacity is 79.
        m_alpha = (kFadeOutEnd - n) * 255 / (kFadeOutEnd - kHoldEnd);
        text = m_alpha > kTextAlphaLimit;
    } else {
        Show(false);
        m_fadeFrame = 0;
        m_alpha = 0;
        text = false;
    }
    if (text) m_textBox->DrawAt(&canvas, m_x, m_y);
    if (m_back.m_data) {
        m_back.m_sprite.SetUserData(m_alpha);
        canvas.SetPos(m_x, m_y).Draw(m_back.m_sprite, kDrawBlend);
    }
}

int CTipsWnd::OnMouseMove(WPARAM, LPARAM) {
    if (g_dialogServices.cancelCursorMode) g_dialogServices.cancelCursorMode();
    return 1;
}
