/*
 * Shows the licence text during login and lets the player agree or disagree. The constructor loads
 * the art, builds the controls and fills the text box, with the agree button disabled. Moving the
 * scroll bar calls OnScroll, which moves the text and enables that button once the last position
 * is reached. Agreeing stores a setting and connects to the login server; disagreeing quits. Mouse
 * input is offered to the two buttons first and reaches the scroll bar only when neither contains
 * the point.
 */
#include "client/login/licence_wnd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "client/login/login_common.h"
#include "client/login/login_conversation.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/ui/animation.h"
#include "client/ui/button.h"
#include "client/ui/input_focus.h"
#include "client/ui/picture.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/emote_icons.h"
#include "client/ui/text_box.h"
#include "client/ui/text_ring.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/profile.h"

CLicenceWnd* g_licenceWnd = nullptr;

// Owned through m_art: allocated first in the constructor, as the window takes its size from the
// background, and deleted in the destructor.
struct CLicenceWnd::Art {
    CPicture background;
    CAnimation highlight;
};

namespace {

constexpr int kButtonSound = 2024;
// LoadText reads no further than this; the rest of a longer file is dropped.
constexpr size_t kMaxFileSize = 1024 * 1024;

}  // namespace

CLicenceWnd::CLicenceWnd(void*, int, int, int, int) : CWidget(0, 0, kGameAreaWidth, kGameAreaHeight) {
    m_art = new Art;
    WFile::OpenDataFile("menu/licence.dat");
    // If the picture fails to load, the window keeps the game area's size given to the base class.
    if (m_art->background.LoadTcb("menu/licence/back.tcb") == 0) {
        m_width = m_art->background.m_width;
        m_height = m_art->background.m_height;
    }
    m_homeX = 0;
    m_homeY = 0;
    m_art->highlight.LoadTca("menu/licence/sel.tca");
    auto make = [this](int x, int y, const char* image, ButtonCallback callback) {
        auto* b = new CImageButton(this, x, y, 0, 0, nullptr, "Arial", 700, 13, 6, 0, 0);
        b->SetImage(image);
        b->m_onClick = callback;
        return b;
    };
    m_agreeButton = make(567, 504, "menu/licence/agree.tca", &CLicenceWnd::OnAgree);
    m_disagreeButton = make(567, 543, "menu/licence/disagree.tca", &CLicenceWnd::OnDisagree);
    // Stays disabled until OnScroll sees the scroll bar at its maximum.
    m_agreeButton->m_state = kButtonDisabled;
    m_agreeButton->m_redrawAll = 1;
    m_buttons[0] = m_agreeButton;
    m_buttons[1] = m_disagreeButton;
    m_scrollBar = new CSimpleScrollBar(this, 630, 125, 22, 362, "menu/share/scroll2.tca");
    m_scrollBar->m_callback = &CLicenceWnd::OnScroll;
    m_scrollBar->m_value = 0;
    m_textBox = new CTextBox(this, kTextX, kTextY, kTextWidth, kTextHeight, g_emoteIcons, nullptr);
    m_textBox->SetCapacity(kMaxLines, kMaxLineBytes);
    // The box is filled to its foot: a box that ends in empty rows reads as a text that ended.
    m_textBox->FillHeight();
    LoadText("licence.txt");
    WFile::CloseDataFile("menu/licence.dat");
}

CLicenceWnd::~CLicenceWnd() {
    for (CImageButton* b : m_buttons) {
        // The hover pointer is global and would dangle once the button is deleted.
        if (g_hoveredImageButton == b) g_hoveredImageButton = nullptr;
        delete b;
    }
    delete m_scrollBar;
    delete m_textBox;
    delete m_art;
    // Cleared only if it still names this page, so another page registered there is kept.
    if (g_licenceWnd == this) g_licenceWnd = nullptr;
}

void CLicenceWnd::LoadText(const char* path) {
    WFile file;
    if (file.Open(path) != 0) return;
    const size_t size = std::min<size_t>(size_t(file.GetSize()), kMaxFileSize);
    std::string text(reinterpret_cast<const char*>(file.GetData()), size);
    file.Close();
    // Lines end in LF; the CR of a CR LF pair is not drawn.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    // Cuts the text at its first NUL, so that the string's size agrees with what the C-string
    // calls below see.
    text.resize(std::strlen(text.c_str()));
    ConvertTextInPlace(text.data());
    m_textBox->AddText(text.c_str());
    m_textBox->ScrollToTop();
    // The highest top line that still fills the box: 100 lines with 20 visible give 80. A negative
    // result means the text is shorter than the box, and the bar's range is left alone.
    const int maximum = m_textBox->GetLineCount() - m_textBox->m_visibleLines;
    if (maximum >= 0) m_scrollBar->SetMax(maximum);
}

int CLicenceWnd::OnScroll(void* object, int value, int maximum) {
    auto* page = static_cast<CLicenceWnd*>(object);
    if (!page) return 0;
    page->m_textBox->ScrollToLine(value < 0 ? 0 : value);
    // With a maximum of 80, value 80 enables the button. Nothing here disables it again, so
    // scrolling back up keeps it usable.
    if (value == maximum && page->m_agreeButton->m_state == kButtonDisabled) {
        page->m_agreeButton->m_state = kButtonNormal;
        page->m_agreeButton->m_redrawAll = 1;
    }
    page->m_dirty = 1;
    return 0;
}

void CLicenceWnd::OnAgree() {
    SaveSetting("LOGIN", "FirstLogin", "0");
    ConnectToLoginServer();
    SetLoginCursorMode(kWaitCursorMode);
}

void CLicenceWnd::OnDisagree() { QuitFromLoginPage(); }

void CLicenceWnd::Draw(WCanvas& canvas) {
    const int saved = canvas.GetChange();
    // The controls are drawn as changed on every call, which the blinking highlight needs; the
    // background gets its own setting further down.
    canvas.SetChange(1);
    m_blink = (m_blink + 1) % 4;
    CAnimation& highlight = m_art->highlight;
    // m_blink runs 0, 1, 2, 3, so the highlight shows on two calls out of four, and only while
    // agreeing is possible. The frame checks cover art that did not load.
    if (m_blink < 2 && m_agreeButton->m_state != kButtonDisabled && highlight.m_frames && highlight.m_frameCount > 0)
        canvas.SetPos(m_x + m_agreeButton->m_x, m_y + m_agreeButton->m_y).Draw(highlight.m_frames[0], kDrawOpaque);
    for (CImageButton* b : m_buttons) b->Draw(canvas, m_x, m_y, 140);
    m_scrollBar->Draw(canvas);
    m_textBox->DrawAt(&canvas, m_x, m_y);
    // Drawing runs front to back, so the background comes last. It counts as changed only when the
    // page is dirty or the whole canvas is, and m_dirty may be cleared only after this test.
    canvas.SetChange(m_dirty || canvas.IsAllChanged() ? 1 : 0);
    m_dirty = 0;
    if (m_art->background.m_data) canvas.SetPos(m_x, m_y).Draw(m_art->background.m_sprite, kDrawOpaque);
    canvas.SetChange(saved);
}

int CLicenceWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    // Button positions are relative to the window: with m_x at 100, a mouse x of 667 becomes 567,
    // the buttons' left edge.
    const int x = MouseX(lParam) - m_x, y = MouseY(lParam) - m_y;
    for (CImageButton* b : m_buttons) {
        if (!b->Contains(x, y)) continue;
        PlaySoundEffect(kButtonSound);
        ClearInputFocus();
        // A disabled button still makes the sound and clears the input focus, but the press is not
        // passed on.
        if (b->m_onClick && b->m_state != kButtonDisabled) b->OnPress(wParam, lParam);
        return 1;
    }
    m_scrollBar->OnLButtonDown(wParam, lParam);
    return 1;
}

int CLicenceWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam) - m_x, y = MouseY(lParam) - m_y;
    for (CImageButton* b : m_buttons) {
        if (b->Contains(x, y)) {
            b->OnRelease(wParam, lParam);
            return 1;
        }
    }
    m_scrollBar->OnLButtonUp(wParam, lParam);
    return 1;
}

int CLicenceWnd::OnMouseWheel(int delta) {
    if (delta == 0) return 1;
    // Only the sign of delta counts: a positive one moves towards the top by kWheelLines, however
    // large it is.
    m_scrollBar->ScrollBy(delta > 0 ? -kWheelLines : kWheelLines);
    return 1;
}

int CLicenceWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam) - m_x, y = MouseY(lParam) - m_y;
    for (CImageButton* b : m_buttons) {
        if (b->Contains(x, y)) {
            b->OnMouseOver(wParam, lParam);
            g_hoveredImageButton = b;
            return 1;
        }
    }
    m_scrollBar->OnMouseMove(wParam, lParam);
    return 1;
}
