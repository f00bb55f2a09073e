/*
 * Builds a number field, a spinner and a drop-down box out of simpler controls. The spinner and
 * the combo box create, place and delete their children, which report back through parent
 * callbacks bound to private methods. In the spinner a click reaches Step, which reads the typed
 * text into m_value, changes it and writes it back to the edit. In the combo box a list click sets
 * the shown text, runs the host action and closes the list. Hold-to-repeat and the background
 * animation count draw calls, so their speed follows the drawing rate.
 */
#include "client/ui/ui_compound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/ui/animation.h"
#include "client/ui/coloured_text.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/shapes.h"

WFont* g_elementFont = nullptr;
int32_t g_comboFrameTick = 0;

WFont* GetElementFont() { return g_elementFont ? g_elementFont : GetListFont(); }

int CEditBoxNode::ActivateAt(LPARAM lParam) {
    const int x = CWidget::MouseX(lParam), y = CWidget::MouseY(lParam);
    const int sx = GetScreenX(), sy = GetScreenY();
    // Both edges count as inside: with sx = 100 and a width of 40, x from 100 to 140 activates. A
    // miss leaves m_focused as it was, so clicking elsewhere does not end editing here.
    if (x < sx || x > sx + m_control.m_width || y < sy || y > sy + m_control.m_height) return 0;
    m_control.m_focused = 1;
    return 1;
}

// ---- CUiNumberEdit --------------------------------------------------------------------------

CUiNumberEdit::CUiNumberEdit(CWidget* host, int x, int y, int width, int height, int limit, CUiElement* parent,
                             uint32_t style)
    : CShadowLabel(host, nullptr, nullptr, x, y, width, height, parent, style),
      m_edit(this, host, 0, 0, width, height, limit) {
    SetTextSize(kRawTextSize + 1);
    m_edit.m_control.SetNumeric(1);
    Painter().SetColor(0xFFFFFF);
}

// Counts only zeros that have another character after them, so the last character stays: "0050"
// becomes "50" and "000" becomes "0".
void CUiNumberEdit::StripLeadingZeros() {
    char* text = m_edit.m_control.m_text;
    size_t zeros = 0;
    while (text[zeros] == '0' && text[zeros + 1] != 0) ++zeros;
    if (zeros == 0) return;
    // Source and target overlap, hence memmove; the + 1 takes the terminator along. For "0050" it
    // moves 3 bytes and the caret goes to 2.
    memmove(text, text + zeros, strlen(text + zeros) + 1);
    m_edit.m_control.m_caret = int(strlen(text));
    m_edit.m_control.m_firstVisible = 0;
}

int CUiNumberEdit::OnChar(WPARAM wParam, LPARAM lParam) {
    if (!IsActive()) return 0;
    // Enter only ends editing: the text stays, and a spinner's m_value is not touched from here.
    if (wParam == 13) {
        SetActive(false);
        return 1;
    }
    m_edit.m_control.OnChar(int(wParam), lParam);
    // Runs after the edit has taken the key, so a shown "0" followed by a typed 5 reads "5" and
    // not "05".
    StripLeadingZeros();
    return 1;
}

int CUiNumberEdit::OnLButtonDown(WPARAM, LPARAM lParam) { return m_edit.ActivateAt(lParam); }

void CUiNumberEdit::SetTextRaw(const char* text) {
    if (!text) return;
    // The detour through a local buffer lets the caller pass a pointer into the edit's own text,
    // such as GetInput(), which the memset below would otherwise wipe before it is copied.
    char buffer[kRawTextSize + 1];
    CopyTextBounded(buffer, text, kRawTextSize, kRawTextSize);
    CEditBox& edit = m_edit.m_control;
    memset(edit.m_text, 0, sizeof edit.m_text);
    CopyTextBounded(edit.m_text, buffer, CEditBox::kTextSize - 1, CEditBox::kTextSize - 1);
    edit.m_caret = int(strlen(edit.m_text));
    edit.m_firstVisible = 0;
}

void CUiNumberEdit::SetWidth(int width) {
    m_rect.m_width = width;
    m_edit.m_control.m_width = width;
    WFont* font = Painter().GetFont();
    // The digit 0 stands for every digit's width. A width of 40 with a 7 pixel cell fits 5
    // characters; a cell of 0 gives 0 instead of a division by zero.
    WChar digit(font, '0', 0);
    const int cell = digit.GetWidth();
    m_edit.m_control.m_fitCount = cell > 0 ? width / cell : 0;
}

void CUiNumberEdit::SetHeight(int height) {
    m_rect.m_height = height;
    m_edit.m_control.m_height = height;
}

int CUiNumberEdit::Draw(WCanvas& canvas, int param, int alpha) {
    CEditBox& edit = m_edit.m_control;
    const char* shown = edit.m_text;
    // Only the picture changes: the edit keeps its empty text, which CommitText also reads as 0.
    if (shown[0] == 0 && edit.m_numeric) shown = "0";
    // A scroll offset outside the text falls back to 0, so shown + first never points past the
    // terminator.
    const int first = edit.m_firstVisible >= 0 && size_t(edit.m_firstVisible) <= strlen(shown) ? edit.m_firstVisible : 0;
    CTextLabelBase::SetText(shown + first);
    const int result = CShadowLabel::Draw(canvas, param, alpha);
    ++m_blink;
    WFont* font = Painter().GetFont();
    // The remainder lies in 0 to 16 for 17 of every 32 draws; for the other 15 the underline is
    // off.
    if (IsActive() && font && (m_blink % 32) <= 16) {
        // An underline under the caret's character, with a shadow line below and to the right.
        char before[CEditBox::kTextSize] = {};
        // The caret is counted from the start of the whole text, so the scrolled-off part is taken
        // away: for "12345" with first = 2 and the caret at 4, the label shows "345" and the width
        // of "34" is measured.
        const int caret = edit.m_caret - first;
        if (caret > 0) CopyTextBounded(before, shown + first, caret, CEditBox::kTextSize - 1);
        const int x = GetScreenX() + 3 + CTextPainter::MeasureText(font, before);
        const int y = GetScreenY() + m_rect.m_height / 2 + font->GetHeight() / 2;
        const int w = font->GetHeight() / 2;
        WLine line(w, 0, RgbTo565(uint32_t(m_textColor)));
        WLine shadow(w, 0, RgbTo565(uint32_t(ShadowPainter().GetShadowColor())));
        canvas.SetPos(x, y).Draw(line);
        canvas.SetPos(x + 1, y + 1).Draw(shadow);
    }
    return result;
}

// ---- CUiSpinner -----------------------------------------------------------------------------

CUiSpinner::CUiSpinner(CWidget* host, int x, int y, int width, int height, CUiElement* parent, uint32_t style,
                       int minimum, int maximum, const char* addPath, const char* subPath, WFont* font)
    : CUiPanel(host, x, y, width, height, parent, style), m_keeper(host), m_min(minimum), m_max(maximum) {
    // The buttons start with size 0 and take their size from the loaded pictures, so they must
    // exist before ApplyToEdit runs the first Layout.
    m_add = new CUiFileImageButton(host, 0, 0, 0, 0, addPath, this, 0);
    m_sub = new CUiFileImageButton(host, 0, 0, 0, 0, subPath, this, 0);
    m_edit = new CUiNumberEdit(host, 0, 0, width, height, 1, this, kLabelLeft | kLabelVCentre);
    m_edit->Edit().SetNumericMax(maximum);
    m_add->CParentCallback::Set(ElementMethod<CUiSpinner, &CUiSpinner::OnAdd>);
    m_sub->CParentCallback::Set(ElementMethod<CUiSpinner, &CUiSpinner::OnSub>);
    AddChild(m_add);
    AddChild(m_sub);
    AddChild(m_edit);
    ApplyToEdit(font);
    // m_value is still 0, so the edit shows "0" whatever the minimum is. With limits 0 and 10000,
    // UpdateButtons then enables add and disables subtract.
    CommitText(false);
    UpdateButtons();
}

CUiSpinner::~CUiSpinner() {
    delete m_add;
    delete m_sub;
    delete m_edit;
}

// The value itself stays. One above the new maximum disables the add button and comes down when
// CommitText next reads the text.
void CUiSpinner::SetMax(int maximum) {
    m_max = maximum;
    m_edit->Edit().SetNumericMax(maximum);
    UpdateButtons();
}

void CUiSpinner::SetAddImage(const char* path) {
    m_add->SetImage(path);
    Layout();
}

void CUiSpinner::SetSubImage(const char* path) {
    m_sub->SetImage(path);
    Layout();
}

void CUiSpinner::ApplyToEdit(WFont* font) {
    m_edit->ShadowPainter().SetFont(font);
    m_edit->ShadowPainter().SetShadowFont(font);
    // Has to follow the fonts, because Layout calls SetWidth, which measures a digit in the
    // painter's font to find how many characters fit.
    Layout();
}

void CUiSpinner::UpdateButtons() {
    m_add->SetEnabled(m_value < m_max);
    m_sub->SetEnabled(m_min < m_value);
}

void CUiSpinner::CommitText(bool read) {
    if (read) {
        // strtol gives 0 for text without a leading number, so an emptied field commits as 0. With
        // a maximum of 10000, a typed 12000 becomes 10000.
        long typed = strtol(m_edit->GetInput(), nullptr, 10);
        if (typed > m_max) typed = m_max;
        if (typed < INT32_MIN) typed = INT32_MIN;
        m_value = int(typed);
    }
    char text[16];
    snprintf(text, sizeof text, "%d", m_value);
    m_edit->SetTextRaw(text);
}

void CUiSpinner::Step(int delta) {
    // Reading the edit first keeps a number typed without Enter: with m_value at 3 and "20" typed,
    // add gives 21 and not 4.
    CommitText(true);
    m_value += delta;
    UpdateButtons();
    CommitText(false);
    if (m_function && m_parentElement) m_function(m_parentElement, 0, 0);
    if (delta > 0 && m_value > m_max) m_value = m_max;
    if (delta < 0 && m_value < m_min) m_value = m_min;
}

int CUiSpinner::OnAdd(int, int) {
    Step(1);
    return 1;
}

int CUiSpinner::OnSub(int, int) {
    Step(-1);
    return 1;
}

void CUiSpinner::Layout() {
    const int w = m_rect.m_width, h = m_rect.m_height;
    const int aw = m_add->m_rect.m_width, ah = m_add->m_rect.m_height;
    const int sw = m_sub->m_rect.m_width, sh = m_sub->m_rect.m_height;
    auto place = [](CUiElement* e, int x, int y) {
        e->m_rect.m_x = x;
        e->m_rect.m_y = y;
        e->m_rect.m_redrawAll = 1;
    };
    // The branches are tested from the lowest bit upwards, so when several layout bits are set the
    // lowest one decides; with none set the last branch applies.
    const uint32_t s = m_style;
    if (s & 1) {  // sub | edit | add
        place(m_sub, 0, 0);
        place(m_add, w - aw, 0);
        place(m_edit, sw, 0);
        // The edit gets what the buttons leave: in a width of 62 with two 12 pixel buttons it
        // starts at 12 and is 38 wide.
        m_edit->SetWidth(w - sw - aw);
        m_edit->SetHeight(h);
    } else if (s & 2) {  // edit | sub add
        place(m_sub, w - aw - sw, 0);
        place(m_add, w - aw, 0);
        place(m_edit, 0, 0);
        m_edit->SetWidth(w - sw - aw);
        m_edit->SetHeight(h);
    } else if (s & 4) {  // sub add | edit
        place(m_sub, 0, 0);
        place(m_add, sw, 0);
        place(m_edit, sw + aw, 0);
        m_edit->SetWidth(w - sw - aw);
        m_edit->SetHeight(h);
    } else if (s & (8 | 0x10)) {  // add above, edit, sub below
        place(m_add, (w - aw) / 2, 0);
        place(m_edit, 0, ah);
        place(m_sub, (w - sw) / 2, h - sh);
        m_edit->SetWidth(w);
        m_edit->SetHeight(h - ah - sh);
    } else if (s & (0x20 | 0x40)) {  // edit with both buttons stacked at its right
        place(m_edit, 0, 0);
        place(m_add, w - aw, 0);
        place(m_sub, w - sw, h - sh);
        // The wider button sets the width of the column: with buttons of 14 and 12 in a width of
        // 62, the edit gets 48.
        m_edit->SetWidth(w - (aw > sw ? aw : sw));
        m_edit->SetHeight(h);
    } else {  // edit on top, both buttons below it
        place(m_edit, 0, 0);
        place(m_sub, 0, h - sh);
        place(m_add, w - aw, h - ah);
        m_edit->SetWidth(w);
        m_edit->SetHeight(h - (ah > sh ? ah : sh));
    }
}

int CUiSpinner::OnMouseMove(WPARAM wParam, LPARAM lParam) { return CUiPanel::OnMouseMove(wParam, lParam); }

int CUiSpinner::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    m_lastX = CWidget::MouseX(lParam);
    m_lastY = CWidget::MouseY(lParam);
    // The window position and the point above belong together and must come from the same press,
    // as Draw replays one against the other. Every press saves them, but only a hit on a button
    // starts the hold.
    m_keeper.Save();
    if (m_add->HitTest(wParam, lParam) || m_sub->HitTest(wParam, lParam)) {
        m_held = 1;
        m_holdCount = 0;
    }
    return CUiPanel::OnLButtonDown(wParam, lParam);
}

int CUiSpinner::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    // Tested before the panel handles the release, so that an action run by it cannot change the
    // answer.
    const bool onButton = m_add->HitTest(wParam, lParam) || m_sub->HitTest(wParam, lParam);
    const int result = CUiPanel::OnLButtonUp(wParam, lParam);
    // A plain release arrives without MK_LBUTTON and ends the hold wherever the pointer is; a call
    // that still carries the flag ends it only over a button.
    if (onButton || !(wParam & MK_LBUTTON)) {
        m_held = 0;
        m_holdCount = 0;
    }
    return result;
}

int CUiSpinner::OnChar(WPARAM wParam, LPARAM lParam) {
    // Typing changes only the edit's text. m_value takes it at the next CommitText(true), which
    // comes from Step, from Enter in OnKeyDown or from Update.
    if (!m_focused || !m_edit->IsActive()) return 0;
    const int result = m_edit->OnChar(wParam, lParam);
    UpdateButtons();
    return result;
}

int CUiSpinner::OnKeyDown(WPARAM wParam, LPARAM lParam) {
    if (wParam == 13 && m_edit->IsActive()) {
        // With the edit inactive, the character message that follows the same Enter gets 0 from
        // OnChar.
        m_edit->SetActive(false);
        CommitText(true);
        UpdateButtons();
        return 1;
    }
    return CUiPanel::OnKeyDown(wParam, lParam);
}

int CUiSpinner::Draw(WCanvas& canvas, int param, int alpha) {
    if (m_held) {
        ++m_holdCount;
        // The odd test halves the rate: the count starts at 0 on the press, so the first repeat
        // comes on draw 33, then on 35, 37 and so on.
        if (m_holdCount >= kRepeatAfter && (m_holdCount & 1)) {
            // Replays the press where it happened: the window goes back for a moment to where it
            // stood at the press, so that the remembered point still lies on the button.
            m_keeper.Swap();
            const LPARAM point = LPARAM(unsigned(m_lastX) & 0xFFFF) | LPARAM((unsigned(m_lastY) & 0xFFFF) << 16);
            for (CUiFileImageButton* b : {m_add, m_sub}) {
                // Both buttons are offered the point, and the one not under it ignores it. The
                // press and release pair runs one Step and leaves m_pressed at 0, so the real
                // release after a repeat adds no further step.
                b->OnLButtonDown(MK_LBUTTON, point);
                b->OnLButtonUp(0, point);
            }
            m_keeper.Swap();
        }
    }
    return CUiPanel::Draw(canvas, param, alpha);
}

// ---- CUiComboBox ----------------------------------------------------------------------------

CUiComboBox::CUiComboBox(CWidget* host, int x, int y, int width, int height, const char* buttonPath,
                         const char* backgroundPath, const char* listPicturePath, const char* thumbPath,
                         CUiElement* parent, uint32_t style)
    : CUiPanel(host, x, y, width, height, parent, style) {
    m_list = new CListBox(host, 0, 0, width, height, this, 0);
    m_list->SetBackPicture(listPicturePath);
    m_list->CParentCallback::Set(ElementMethod<CUiComboBox, &CUiComboBox::OnListClick>);
    m_button = new CUiFileImageButton(host, 0, 0, 0, 0, buttonPath, this, 0);
    m_button->CParentCallback::Set(ElementMethod<CUiComboBox, &CUiComboBox::OnButtonClick>);
    m_scrollBar = new CScrollBar(host, 0, 0, 8, height, thumbPath, kScrollVertical, this);
    m_scrollBar->CParentCallback::Set(ElementMethod<CUiComboBox, &CUiComboBox::OnScroll>);
    m_scrollBar->SetCount(0);
    m_scrollBar->SetPosition(0);
    m_background = new CAnimation;
    // LoadTca returns 0 on success. The picture's size then replaces the width and height passed
    // in; otherwise those stay, and BackgroundHeight falls back to the element's height.
    if (backgroundPath && m_background->LoadTca(backgroundPath, 0, 0) == 0 && m_background->m_frames) {
        m_rect.m_width = m_background->m_width;
        m_rect.m_height = m_background->m_height;
    }
    AddChild(m_button);
    AddChild(m_scrollBar);
    AddChild(m_list);
    // Layout touches the list, the button and the scroll bar, so all three must exist by now. The
    // box then starts with its list closed.
    Layout();
    ShowList(false);
}

CUiComboBox::~CUiComboBox() {
    delete m_list;
    delete m_button;
    delete m_scrollBar;
    delete m_background;
}

int CUiComboBox::BackgroundHeight() const {
    return m_background && m_background->m_frames ? m_background->m_height : m_rect.m_height;
}

void CUiComboBox::Layout() {
    const int top = BackgroundHeight();
    m_list->m_rect.m_x = 0;
    m_list->m_rect.m_y = top;
    m_list->SetSelectionIndent(10);
    m_list->SetVerticalMargin(10);
    m_list->SetSelectionWidth(112, 0);
    // The button sits at the right edge, centred in height: in a box of 130 by 24, a button of 20
    // by 16 goes to x = 110, y = 4.
    m_button->m_rect.m_x = m_rect.m_width - m_button->m_rect.m_width;
    m_button->m_rect.m_y = (m_rect.m_height - m_button->m_rect.m_height) / 2;
    m_scrollBar->m_rect.m_x = m_rect.m_width - 7;
    m_scrollBar->m_rect.m_y = top;
    m_scrollBar->m_rect.m_width = 8;
    m_scrollBar->m_rect.m_height = m_list->m_rect.m_height;
    // Comes last, once the bar has its new height from the list.
    m_scrollBar->UpdateThumb();
}

void CUiComboBox::SetText(const char* text) {
    if (!text) return;
    CopyTextCut(m_text, sizeof m_text, text);
}

void CUiComboBox::SetWidth(int width) {
    if (width <= 0) return;
    m_rect.m_width = width;
    m_list->SetWidth(width);
    Layout();
}

void CUiComboBox::SetBackground(const char* path) {
    // Loaded into a new object first, so that a failed load leaves the current background and size
    // in place.
    auto* background = new CAnimation;
    if (!path || background->LoadTca(path, 0, 0) != 0 || !background->m_frames) {
        delete background;
        return;
    }
    delete m_background;
    m_background = background;
    m_rect.m_width = background->m_width;
    m_rect.m_height = background->m_height;
    Layout();
}

void CUiComboBox::SetListPicture(const char* path) {
    m_list->SetBackPicture(path);
    Layout();
}

void CUiComboBox::AddItem(const char* text) {
    m_list->AddRow(text);
    m_scrollBar->SetCount(m_scrollBar->GetCount() + 1);
}

void CUiComboBox::RemoveItem(int row) {
    // The count drops only when RemoveRow reports a removal, which keeps the bar in step with the
    // list.
    if (m_list->RemoveRow(row)) m_scrollBar->SetCount(m_scrollBar->GetCount() - 1);
}

void CUiComboBox::ShowList(bool shown) {
    m_list->SetVisible(shown);
    m_list->m_shown = shown ? 1 : 0;
    m_scrollBar->SetVisible(shown);
}

// Switches the box and its list together: after SetShown(true) the list is open, so call
// ShowList(false) next to show the closed box.
void CUiComboBox::SetShown(bool shown) {
    m_shown = shown ? 1 : 0;
    ShowList(shown);
}

int CUiComboBox::OnListClick(int code, int row) {
    if (code != kListClick && code != kListRightClick) return 0;
    // Row -1 means no row was hit: the list closes, while the text stays and no action runs.
    if (row != -1) {
        // A missing cell text becomes "" because SetText ignores null and would leave the previous
        // choice showing. The text is set before the action, which can therefore read it with
        // GetText().
        SetText(m_list->GetCellText(row, 0) ? m_list->GetCellText(row, 0) : "");
        if (CMemberCallback::m_method && GetHost())
            CMemberCallback::m_method(HostObject(GetHost(), m_thisOffset), 0, row);
    }
    ShowList(false);
    return 1;
}

int CUiComboBox::OnButtonClick(int, int) {
    ShowList(!m_list->IsVisible());
    return 1;
}

int CUiComboBox::OnScroll(int position, int) {
    // The bar counts in rows, as AddItem raises its count by one per row, so its position serves
    // directly as the top row.
    m_list->SetTopRow(position);
    return 1;
}

// A hidden list is offered nothing (the panel would otherwise hand it the clicks).
int CUiComboBox::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (!m_shown) return 0;
    // With the list closed only the button is offered the message. The hit test then decides the
    // result, so the box still claims a point that lies on it but beside the button.
    if (!m_list->IsVisible()) return m_button->OnMouseMove(wParam, lParam) ? 1 : HitTest(wParam, lParam);
    return CUiPanel::OnMouseMove(wParam, lParam);
}

int CUiComboBox::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (!m_shown) return 0;
    if (!m_list->IsVisible()) return m_button->OnLButtonUp(wParam, lParam) ? 1 : HitTest(wParam, lParam);
    return CUiPanel::OnLButtonUp(wParam, lParam);
}

int CUiComboBox::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (!m_shown) return 0;
    if (!m_list->IsVisible()) return m_button->OnLButtonDown(wParam, lParam) ? 1 : HitTest(wParam, lParam);
    return CUiPanel::OnLButtonDown(wParam, lParam);
}

int CUiComboBox::Draw(WCanvas& canvas, int mode, int alpha) {
    if (!m_shown) return 0;
    const int sx = GetScreenX(), sy = GetScreenY();
    if (WFont* font = GetElementFont()) {
        int x = sx + 12;
        const WPixel colour = RgbTo565(uint32_t(m_textColour));
        for (size_t i = 0; m_text[i];) {
            const int n = GbkCharBytes(m_text + i, strlen(m_text + i));
            // A length of 0 has to end the loop, since i would not move on.
            if (n == 0) break;
            // A two-byte character is joined with its first byte high: 0xB0 0xA1 gives 0xB0A1. The
            // unsigned casts matter, as a negative char would fill the upper bits when widened.
            const int code = n == 2 ? (static_cast<unsigned char>(m_text[i]) << 8 |
                                       static_cast<unsigned char>(m_text[i + 1]))
                                    : static_cast<signed char>(m_text[i]);
            WChar ch(font, code, colour);
            canvas.SetPos(x, sy + 10).Draw(ch, kDrawGlyph);
            x += ch.GetWidth();
            i += size_t(n);
        }
    }
    m_button->Draw(canvas, mode, alpha);
    m_scrollBar->Render(canvas);
    if (m_list->IsVisible()) m_list->Render(canvas);
    if (m_background && m_background->m_frames && m_background->m_frameCount > 0) {
        const int frames = m_background->m_frameCount;
        // With 4 ticks per frame and 3 frames, ticks 0 to 11 make one round: tick 7 shows frame 1,
        // and on reaching 12 the counter returns to 0. A setting of 0 or less counts as 1, which
        // avoids a division by zero.
        int frame = g_comboFrameTick / (m_ticksPerFrame > 0 ? m_ticksPerFrame : 1);
        // Needed because the counter is shared: a box with more frames may have driven it past
        // this one's last frame.
        if (frame >= frames) frame = 0;
        canvas.SetPos(sx, sy).Draw(m_background->m_frames[frame], mode);
        if (++g_comboFrameTick >= frames * (m_ticksPerFrame > 0 ? m_ticksPerFrame : 1)) g_comboFrameTick = 0;
    }
    return 0;
}
