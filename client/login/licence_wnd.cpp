#include "client/login/licence_wnd.h"

#include <cstring>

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
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/profile.h"

CLicenceWnd* g_licenceWnd = nullptr;

struct CLicenceWnd::Art {
    CPicture background;
    CAnimation highlight;
};

namespace {

constexpr int kButtonSound = 2024;
constexpr int kCharWidth = 7;  // half-width cell of the text font
constexpr size_t kMaxFileSize = 1024 * 1024;

// Cuts a paragraph into lines of at most `columns` bytes, at a blank where there is one and
// never inside a double-byte character.
void WrapParagraph(const std::string& text, size_t columns, std::vector<std::string>& out, size_t maxLines) {
    size_t start = 0;
    if (text.empty()) {
        if (out.size() < maxLines) out.emplace_back();
        return;
    }
    while (start < text.size() && out.size() < maxLines) {
        size_t end = start;
        size_t lastBlank = std::string::npos;
        while (end < text.size() && end - start < columns) {
            const size_t step = uint8_t(text[end]) >= 0x80 && end + 1 < text.size() ? 2 : 1;
            if (end + step - start > columns) break;
            if (text[end] == ' ') lastBlank = end;
            end += step;
        }
        if (end < text.size() && lastBlank != std::string::npos && lastBlank > start) end = lastBlank + 1;
        out.push_back(text.substr(start, end - start));
        start = end;
    }
}

}  // namespace

CLicenceWnd::CLicenceWnd(void*, int, int, int, int) : CWidget(0, 0, kGameAreaWidth, kGameAreaHeight) {
    m_art = new Art;
    WFile::OpenDataFile("menu/licence.dat");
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
    m_agreeButton->m_state = kButtonDisabled;
    m_agreeButton->m_redrawAll = 1;
    m_buttons[0] = m_agreeButton;
    m_buttons[1] = m_disagreeButton;
    m_scrollBar = new CSimpleScrollBar(this, 630, 125, 22, 362, "menu/share/scroll2.tca");
    m_scrollBar->m_callback = &CLicenceWnd::OnScroll;
    m_scrollBar->m_value = 0;
    LoadText("licence.txt");
    WFile::CloseDataFile("menu/licence.dat");
}

CLicenceWnd::~CLicenceWnd() {
    for (CImageButton* b : m_buttons) {
        if (g_hoveredImageButton == b) g_hoveredImageButton = nullptr;
        delete b;
    }
    delete m_scrollBar;
    delete m_art;
    if (g_licenceWnd == this) g_licenceWnd = nullptr;
}

void CLicenceWnd::LoadText(const char* path) {
    WFile file;
    if (file.Open(path) != 0) return;
    const size_t size = std::min<size_t>(size_t(file.GetSize()), kMaxFileSize);
    std::string text(reinterpret_cast<const char*>(file.GetData()), size);
    file.Close();
    m_lines.clear();
    size_t start = 0;
    const size_t columns = kTextWidth / kCharWidth;
    while (start <= text.size() && m_lines.size() < size_t(kMaxLines)) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (paragraph.size() > size_t(kMaxLineBytes)) paragraph.resize(size_t(kMaxLineBytes));
        if (end < text.size() || !paragraph.empty()) WrapParagraph(paragraph, columns, m_lines, size_t(kMaxLines));
        start = end + 1;
    }
    m_topLine = 0;
    m_scrollBar->SetMax(int(m_lines.size()) - VisibleLines());
}

int CLicenceWnd::OnScroll(void* object, int value, int maximum) {
    auto* page = static_cast<CLicenceWnd*>(object);
    if (!page) return 0;
    page->m_topLine = value < 0 ? 0 : value;
    if (value == maximum && page->m_agreeButton->m_state == kButtonDisabled) {
        page->m_agreeButton->m_state = kButtonNormal;
        page->m_agreeButton->m_redrawAll = 1;
    }
    page->m_dirty = 1;
    return 0;
}

void CLicenceWnd::OnAgree() {
    WritePrivateProfileString("LOGIN", "FirstLogin", "0", kSettingsFile);
    ConnectToLoginServer();
    SetLoginCursorMode(kWaitCursorMode);
}

void CLicenceWnd::OnDisagree() { QuitFromLoginPage(); }

void CLicenceWnd::Draw(WCanvas& canvas) {
    const int saved = canvas.GetChange();
    canvas.SetChange(1);
    m_blink = (m_blink + 1) % 4;
    CAnimation& highlight = m_art->highlight;
    if (m_blink < 2 && m_agreeButton->m_state != kButtonDisabled && highlight.m_frames && highlight.m_frameCount > 0)
        canvas.SetPos(m_x + m_agreeButton->m_x, m_y + m_agreeButton->m_y).Draw(highlight.m_frames[0], kDrawOpaque);
    for (CImageButton* b : m_buttons) b->Draw(canvas, m_x, m_y, 140);
    m_scrollBar->Draw(canvas);
    if (g_mainWindow) {
        const int visible = VisibleLines();
        for (int i = 0; i < visible && m_topLine + i < int(m_lines.size()); ++i)
            g_mainWindow->DrawPlainText(m_x + kTextX, m_y + kTextY + i * kLineHeight, m_lines[size_t(m_topLine + i)].c_str(),
                                        0xFFFFFF);
    }
    canvas.SetChange(m_dirty || canvas.IsAllChanged() ? 1 : 0);
    m_dirty = 0;
    if (m_art->background.m_data) canvas.SetPos(m_x, m_y).Draw(m_art->background.m_sprite, kDrawOpaque);
    canvas.SetChange(saved);
}

int CLicenceWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam) - m_x, y = MouseY(lParam) - m_y;
    for (CImageButton* b : m_buttons) {
        if (!b->Contains(x, y)) continue;
        PlaySoundEffect(kButtonSound);
        ClearInputFocus();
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
