/*
 * Asks the player a question in a small dialog and sends the reply as a command line. A prompt
 * record chooses numeric or text entry and brings the prompt and a reply template; Ok checks the
 * typed text, fills the template with it and sends the result. Buttons and the Enter key are plain
 * functions that reach the window through one global pointer. A client follow-up in m_onSent lasts
 * until the window closes or a server question replaces it. Values offered by sub-type 3 records
 * are kept in a ring that Up and Down step through.
 */
#include "client/ui/answer_wnd.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "client/net/record_reader.h"
#include "client/shell/checked_format.h"
#include "client/shell/language_text.h"
#include "client/shell/log.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/ui/button.h"
#include "client/ui/coloured_text.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/picture.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/engine/wstring.h"

namespace {

constexpr int kOkLine = 828;
constexpr int kCancelLine = 18;
constexpr int kCloseTipLine = 19;
constexpr int kFilteredLine = 20;
constexpr int kOpenSound = 2040;
constexpr int kButtonAlpha = 140;
constexpr int kChoiceRows = 5;

// The one window: buttons and the edit box call back through it.
CAnswerWnd* g_answerWindow = nullptr;

void OkPressed() {
    if (g_answerWindow) g_answerWindow->Ok();
}
void CancelPressed() {
    if (g_answerWindow) g_answerWindow->Cancel();
}
void EnterPressed(const char*) { OkPressed(); }

// The choice bar scrolls the choice list.
int ChoiceBarMoved(void* window, int position, int) {
    // A void pointer must be cast back to the type it was made from before going down to the
    // derived class; the callback's pointer is taken as a CWidget, so the cast goes through that.
    auto* self = static_cast<CAnswerWnd*>(static_cast<CWidget*>(window));
    if (self && self->m_choices) self->m_choices->SetTopRow(position);
    return 0;
}

// Ok compares this count before and after the word filter to see whether the filter replaced
// anything.
int CountStars(const char* text) {
    int n = 0;
    for (const char* p = text; *p; ++p) n += *p == '*';
    return n;
}

// The test against 0x80 keeps the bytes of two-byte characters out of isalnum, whose answer for
// them could depend on the locale.
bool IsWordByte(unsigned char c) { return c < 0x80 && std::isalnum(c); }

}  // namespace

CAnswerWnd::CAnswerWnd(void*, int x, int y, int width, int height) : CDialogWnd(x, y, width, height) {
    g_answerWindow = this;
    m_hfont = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
    if (m_hfont) m_font.Create(m_hfont, 0, 1024);

    // The constructor closes answer.dat again at its end; share.dat is left open here.
    WFile::OpenDataFile("menu/answer.dat");
    WFile::OpenDataFile("menu/share.dat");
    LoadBack("menu/answer/back.tcb", 200, 160);

    m_okButton = MakeButton(42, 128, LanguageLine(kOkLine), "menu/share/newbutton.tca", OkPressed);
    m_cancelButton = MakeButton(126, 128, LanguageLine(kCancelLine), "menu/share/newbutton.tca", CancelPressed);
    m_closeButton = MakeButton(174, 6, nullptr, "menu/share/close.tca", CancelPressed);
    {
        char tip[512] = {};
        CopyTextCut(tip, sizeof tip, LanguageLine(kCloseTipLine));
        // DisplayText may return null, in which case the line is shown as it was copied.
        const char* shown = DisplayText(tip);
        m_closeButton->SetTooltip(shown ? shown : tip);
    }
    m_spareButtons[0] = MakeButton(110, 6, nullptr, "menu/share/newbutton.tca", nullptr);
    m_spareButtons[1] = MakeButton(150, 85, nullptr, "menu/share/newbutton.tca", nullptr);
    m_buttons[0] = m_okButton;
    m_buttons[1] = m_cancelButton;
    m_buttons[2] = m_closeButton;
    m_buttons[3] = m_spareButtons[1];
    // The fourth entry lies beyond the count, so Draw does not reach it. m_spareButtons[0] is not
    // in the array at all, which is why the destructor deletes it by hand.
    m_buttonCount = 3;

    m_edit = new CEditBox(this, 28, 104, 133, 18, 0);
    m_edit->m_textColour = 0xFFFFFF;
    m_edit->m_onEnter = EnterPressed;
    m_inputs[0] = m_edit;
    m_inputCount = 1;

    m_choices = new CListBox(this, 14, 100, 125, 93, nullptr, 0);
    m_choices->SetSelectionIndent(10);
    m_choices->SetVerticalMargin(10);
    m_choices->SetSelectionWidth(112, 0);
    m_choices->SetVisible(false);
    m_choiceBar = new CScrollBar(this, 141, 106, 8, 93, "menu/share/scroll.tca", kScrollVertical, nullptr);
    m_choiceBar->SetChangeCallback(ChoiceBarMoved, 0);
    m_choiceBar->SetCount(0);
    m_choiceBar->SetPosition(0);
    m_choiceBar->SetVisible(false);

    // Reset clears the edit box, so it can run only once m_edit exists.
    Reset(0);
    WFile::CloseDataFile("menu/answer.dat");
}

CAnswerWnd::~CAnswerWnd() {
    // The other buttons, the edit field and the back picture go with the dialog.
    if (g_hoveredImageButton == m_spareButtons[0]) g_hoveredImageButton = nullptr;
    delete m_spareButtons[0];
    delete m_choices;
    delete m_choiceBar;
    // The drawing font was created from m_hfont and is destroyed before that handle.
    m_font.Destroy();
    DeleteObject(m_hfont);
    if (g_answerWindow == this) g_answerWindow = nullptr;
}

// Closes the window without going through Show and puts it back in place: a height of 160 gives a
// top of (450 - 160) / 2 = 145. The history ring is emptied here, whereas ForgetQuestion keeps it
// so that values carry over from one question to the next.
int CAnswerWnd::Reset(int) {
    m_open = 0;
    SetX((kGameAreaWidth - m_width) / 2);
    SetY((450 - m_height) / 2);
    std::memset(m_prompt, 0, sizeof m_prompt);
    std::memset(m_template, 0, sizeof m_template);
    std::memset(m_history, 0, sizeof m_history);
    m_historyWrite = 0;
    m_historyPos = 0;
    m_historyOn = 0;
    m_unitValue = 0;
    m_edit->ClearText();
    return 1;
}

void CAnswerWnd::Show(bool open) {
    m_open = open ? 1 : 0;
    UpdateWindowStack(this);
    m_dirty = 1;
    if (open) {
        ClearInputFocus();
        SetInputFocus(m_edit, 0);
        m_edit->m_focused = 1;
        PlaySoundEffect(kOpenSound);
    } else {
        // Another control may have taken the keyboard meanwhile, and it keeps it.
        if (g_focusedInput == m_edit) ClearInputFocus();
        m_edit->m_focused = 0;
        SetListMode(0);
        // The follow-up belongs to the question being closed; left in place, it would run on the
        // answer to the next one.
        m_onSent = nullptr;
    }
}

void CAnswerWnd::SetListMode(int flag) {
    m_listMode = uint8_t(flag);
    m_buttonCount = 3;
    m_choiceBar->SetVisible(false);
    m_choices->SetVisible(false);
}

void CAnswerWnd::AddChoice(const char* text) {
    m_choices->AddRow(text ? text : "");
    // The bar's count is the number of rows beyond the kChoiceRows that fit: 8 rows give 3.
    m_choiceBar->SetCount(m_choices->GetRowCount() - kChoiceRows);
}

void CAnswerWnd::ClearChoices() { m_choices->Clear(); }

void CAnswerWnd::ForgetQuestion() {
    m_onSent = nullptr;
    std::memset(m_prompt, 0, sizeof m_prompt);
    std::memset(m_template, 0, sizeof m_template);
    m_edit->ClearText();
    // Sub-types 1 to 3 do not set the password flag themselves, so a number asked for after a
    // password question relies on this line.
    m_edit->m_password = 0;
    m_edit->m_selectAll = 0;
    m_unitValue = 0;
    m_historyOn = 0;
}

void CAnswerWnd::OnPromptMessage(const CRecordReader& p) {
    // The server's question replaces a client one shown before: what is typed now answers the
    // server only, and no follow-up of the earlier question runs on it.
    ForgetQuestion();

    // Byte 0 is the sub-type and a 32-bit limit follows at 1. Sub-types 2 and 3 carry a second
    // 32-bit value at 5, so their prompt begins at 9 instead of 5.
    const int sub = p.U8(0);
    size_t promptAt = 0;
    switch (sub) {
        case 1:
            m_edit->SetNumeric(1);
            m_edit->SetNumericMax(p.I32(1));
            promptAt = 5;
            break;
        case 2:
            m_edit->SetNumeric(1);
            m_edit->SetNumericMax(p.I32(1));
            m_edit->SetText("1");
            // PromptLine multiplies this by the typed count; 0 means a plain prompt.
            m_unitValue = p.I32(5);
            promptAt = 9;
            break;
        case 3: {
            m_edit->SetNumeric(1);
            m_edit->SetNumericMax(p.I32(1));
            const int32_t value = p.I32(5);
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", value);
            for (const char* d = digits; *d; ++d) m_edit->InsertChar(uint8_t(*d));
            // The offered value is marked as selected once it has been inserted.
            m_edit->m_selectAll = 1;
            m_historyOn = 1;
            // Zero marks an empty slot, so only positive values are stored.
            if (value > 0) {
                // An earlier copy is blanked first, so a value stands in the ring once. With 5 and
                // 7 in slots 0 and 1 and the next write at 2, a new 5 empties slot 0, goes into
                // slot 2 and becomes the current position.
                for (int i = 0; i < kHistorySize; ++i)
                    if (m_history[i] == value) m_history[i] = 0;
                m_history[m_historyWrite] = value;
                m_historyPos = m_historyWrite;
                m_historyWrite = (m_historyWrite + 1) % kHistorySize;
            }
            promptAt = 9;
            break;
        }
        case 16:
        case 32:
        case 64:
            m_edit->SetNumeric(0);
            // For text questions the value at 1 limits the length of the entry, not its size as a
            // number.
            m_edit->m_limit = p.I32(1);
            m_edit->m_password = sub == 64 ? 1 : 0;
            promptAt = 5;
            break;
        default: break;
    }

    // The prompt runs to NUL or ESC; the template follows that byte.
    size_t at = promptAt;
    int n = 0;
    // A prompt too long for its buffer is still read to its end byte, though the excess is not
    // stored; otherwise the template would be taken from the middle of the prompt.
    for (; at < p.Size(); ++at) {
        const uint8_t b = p.U8(at);
        if (b == 0 || b == kEsc) break;
        if (n < kTextSize - 1) m_prompt[n++] = char(b);
    }
    // Stopping at the buffer's size can split a two-byte character, so a leftover first half is
    // removed.
    CutHalfCharacter(m_prompt);
    p.CopyText(at + 1, m_template);
    CutHalfCharacter(m_template);
    Show(true);
}

// Sends the answer and closes. An empty box does nothing, and on the character selection screen
// the text goes to the delete request instead, leaving the window open and the template unused.
void CAnswerWnd::Ok() {
    char* typed = m_edit->m_text;
    if (typed[0] == 0) return;
    if (g_dialogServices.characterSelectOpen && g_dialogServices.characterSelectOpen()) {
        if (g_dialogServices.askDeleteCharacter) g_dialogServices.askDeleteCharacter(typed);
        return;
    }
    // The filter works on the box's own text. More stars than before means a word was masked:
    // nothing is sent and the window stays open with the masked text. Stars the player typed do
    // not count against him, since they are in both counts.
    if (!g_systemMode && g_dialogServices.maskWords) {
        const int before = CountStars(typed);
        g_dialogServices.maskWords(typed);
        if (CountStars(typed) > before) {
            if (g_dialogServices.showNotice) g_dialogServices.showNotice(LanguageLine(kFilteredLine));
            m_dirty = 1;
            return;
        }
    }

    // The template comes from the server: it is filled only when its conversions fit.
    char line[kTextSize + 8] = {};
    static constexpr FormatArg kTextOnly[] = {FormatArg::String};
    static constexpr FormatArg kClockAndText[] = {FormatArg::Int, FormatArg::String};
    bool filled = false;
    // With a local action running, a "pf6" template must take a number and then the text. If it
    // does not, it is refused rather than tried as a text-only template.
    if (g_localAction && std::strncmp(m_template, "pf6", 3) == 0) {
        if (FormatMatches(m_template, kClockAndText, 2)) {
            // The clock advances only after the template has been accepted, so a refused one does
            // not use up a step.
            const int32_t clock = g_dialogServices.advanceActionClock ? g_dialogServices.advanceActionClock() : 0;
            FormatChecked(line, kTextSize, m_template, "", int(clock), static_cast<const char*>(typed));
            filled = true;
        }
    } else if (FormatMatches(m_template, kTextOnly, 1)) {
        FormatChecked(line, kTextSize, m_template, "", static_cast<const char*>(typed));
        filled = true;
    }
    if (filled) {
        int length = int(std::strlen(line));
        // The cut comes before CR LF is added, so a long line still ends properly. The 8 spare
        // bytes of the buffer hold CR, LF and the closing NUL.
        if (length > kMaxLine) length = kMaxLine;
        line[length++] = '\r';
        line[length++] = '\n';
        line[length] = 0;
        SendCommand(line, length);
        // This must run before Show(false), which clears m_onSent. It is skipped when the template
        // was refused, as nothing was sent.
        if (m_onSent) m_onSent(typed);
    } else {
        AppendLog("kverror.txt", "answer template refused: %.64s\n", m_template);
    }
    Show(false);
    ClearInputFocus();
}

void CAnswerWnd::Cancel() { Show(false); }

void CAnswerWnd::ShowHistoryEntry() {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", m_history[m_historyPos]);
    m_edit->SetText(digits);
}

// Returns 0 when Up (38) or Down (40) moved through the history and 1 for keys it does not use.
int CAnswerWnd::OnKeyDown(int virtualKey, LPARAM) {
    if (m_historyOn == 0) return 1;
    if (virtualKey == 38) {
        // At least one step is taken, wrapping at the ends, and empty slots are passed over.
        // Stopping at m_historyWrite ends the search even when the whole ring is empty.
        do {
            m_historyPos = m_historyPos == 0 ? kHistorySize - 1 : m_historyPos - 1;
        } while (m_history[m_historyPos] == 0 && m_historyPos != m_historyWrite);
    } else if (virtualKey == 40) {
        do {
            m_historyPos = (m_historyPos + 1) % kHistorySize;
        } while (m_history[m_historyPos] == 0 && m_historyPos != m_historyWrite);
    } else {
        return 1;
    }
    ShowHistoryEntry();
    return 0;
}

bool CAnswerWnd::OnEdit(int x, int y) const {
    // The edit box's position is relative to the window, so the point is converted first. All four
    // edges count as inside.
    const int ex = x - m_x, ey = y - m_y;
    return ex >= m_edit->m_x && ex <= m_edit->m_x + m_edit->m_width && ey >= m_edit->m_y &&
           ey <= m_edit->m_y + m_edit->m_height;
}

int CAnswerWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam), y = MouseY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (OnEdit(x, y)) {
        ClearInputFocus();
        SetInputFocus(m_edit, 0);
        // The box gets the point relative to the window, packed as in a mouse message with x in
        // the low word. With the window at 412, 145, a click at 450, 255 arrives as 38, 110.
        m_edit->OnLButtonDown(wParam, LPARAM((x - m_x) & 0xFFFF) | LPARAM(y - m_y) << 16);
        return 1;
    }
    // A press on neither a button nor the edit box makes this the window being dragged.
    g_dragWindow = this;
    return 0;
}

int CAnswerWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(MouseX(lParam), MouseY(lParam))) {
        b->OnRelease(wParam, lParam);
        return 1;
    }
    return 0;
}

int CAnswerWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (g_dialogServices.cancelCursorMode) g_dialogServices.cancelCursorMode();
    // The bar and the list are asked before the buttons, and only while visible, so a move they
    // take does not also highlight a button beneath them.
    if (m_choiceBar->IsVisible() && m_choiceBar->OnMouseMove(wParam, lParam)) return 0;
    if (m_choices->IsVisible() && m_choices->OnMouseMove(wParam, lParam)) return 0;
    CImageButton* b = ButtonAt(MouseX(lParam), MouseY(lParam));
    if (!b) return 0;
    HoverButton(b, wParam, lParam);
    return 1;
}

int CAnswerWnd::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    // A visible list gets the click first. Otherwise a right click on bare window closes it, while
    // one on a button or the edit box is swallowed.
    if (m_choices->IsVisible() && m_choices->RightClickRow(wParam, lParam)) return 0;
    const int x = MouseX(lParam), y = MouseY(lParam);
    if (ButtonAt(x, y) || OnEdit(x, y)) return 1;
    Show(false);
    return 0;
}

bool CAnswerWnd::HitTest(int x, int y) {
    // While the choice list is visible, its rectangle alone counts as the window; points elsewhere
    // on the dialog miss it.
    if (m_choices->IsVisible()) {
        const CControl& r = m_choices->m_rect;
        const int left = m_x + r.m_x, top = m_y + r.m_y;
        return x >= left && x <= left + r.m_width && y >= top && y <= top + r.m_height;
    }
    return CWidget::HitTest(x, y);
}

std::string CAnswerWnd::PromptLine() const {
    // With a unit value of 250 and 3 typed, the prompt is followed by 250, 3 and their product
    // 750. An empty or unreadable box counts as 0.
    if (m_unitValue == 0) return m_prompt;
    int n = 0;
    const int length = m_edit->Length();
    if (!ReadDecimal(m_edit->m_text, m_edit->m_text + length, &n)) n = 0;
    // The product is worked out wide, so a large count cannot overflow it.
    const long long product = static_cast<long long>(m_unitValue) * n;
    // The two numbers, the product and the signs between them need at most 51 bytes, so 64 beyond
    // the prompt's size is enough.
    char line[kTextSize + 64];
    std::snprintf(line, sizeof line, "%s %d \xA1\xC1 %d \xA3\xBD %lld", m_prompt, m_unitValue, n, product);
    return line;
}

void CAnswerWnd::DrawPrompt(WCanvas& canvas) {
    if (!m_font.IsValid()) return;
    const std::string text = PromptLine();
    const WString wtext(text.c_str());
    const int length = int(text.size());
    const int left = m_x + 20;
    // A back picture 200 wide gives lines of 178; the width is measured from the left margin, not
    // from the window's edge.
    const int limit = (m_back->m_sprite.IsValid() ? m_back->m_sprite.GetW() : m_width) - 22;
    const int lineHeight = m_font.GetHeight();
    const WPixel white = RgbTo565(0xFFFFFF);
    int penX = left, penY = m_y + 28;
    int breakAt = -1;         // a long word continues on the next line from here
    bool wordStart = true;    // the next letter or digit begins a word
    for (int pos = 0; pos < length;) {
        const unsigned char b = uint8_t(text[pos]);
        if (b == '\n') {
            penX = left;
            penY += lineHeight;
            ++pos;
            wordStart = true;
            continue;
        }
        // The rest of a split word counts as a new word, so it is measured again and can be split
        // once more.
        if (pos == breakAt) {
            penX = left;
            penY += lineHeight;
            breakAt = -1;
            wordStart = true;
        }
        if (IsWordByte(b) && wordStart) {
            int brk = -1;
            if (WordFits(wtext, &m_font, pos, penX - left, &brk, limit)) {
                // A break beyond pos splits the word there. A negative one moves the whole word
                // down, unless the pen is already at the margin, where that would only leave an
                // empty line.
                if (brk > pos) {
                    breakAt = brk;
                } else if (brk < 0 && penX > left) {
                    penX = left;
                    penY += lineHeight;
                }
            }
        }
        wordStart = !IsWordByte(b);
        const int bytes = GbkCharBytes(text.c_str() + pos, size_t(length - pos));
        // Nothing usable is left at this position; without the stop, pos would not advance and the
        // loop would not end.
        if (bytes == 0) break;
        // A two-byte character is drawn by its combined code, first byte high: B0 A1 becomes
        // 0xB0A1.
        const int code = bytes == 2 ? (b << 8 | uint8_t(text[pos + 1])) : b;
        WChar glyph(&m_font, code, white);
        canvas.SetPos(penX, penY).Draw(glyph, kDrawGlyph);
        penX += glyph.GetWidth();
        pos += bytes;
    }
}

void CAnswerWnd::Draw(WCanvas& canvas) {
    // The prompt, buttons and edit box are drawn with the redraw flag set on every call. The back
    // picture comes after them and keeps the flag only when the window is dirty or the canvas
    // holds it on.
    canvas.m_redraw = 1;
    DrawPrompt(canvas);
    for (int i = 0; i < m_buttonCount; ++i)
        if (m_buttons[i]) m_buttons[i]->Draw(canvas, m_x, m_y, kButtonAlpha);
    m_edit->DrawAt(canvas, m_x, m_y, 0);
    if (!m_dirty && !canvas.m_keepRedraw) canvas.m_redraw = 0;
    if (m_back->m_sprite.IsValid()) {
        m_back->m_sprite.SetUserData(255);
        canvas.SetPos(m_x, m_y).Draw(m_back->m_sprite, kDrawBlend);
    }
    m_dirty = 0;
    if (!canvas.m_keepRedraw) canvas.m_redraw = 0;
}
