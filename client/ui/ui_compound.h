#pragma once
// Compound controls of the element tree and the nodes that put plain controls into a tree:
//   CUiComboBox    a drop-down list: shown text, drop button, list and scroll bar;
//   CUiSpinner     a number with add and subtract buttons that repeat while held;
//   CUiNumberEdit  the spinner's number field: a shadowed label over an edit box;
//   CControlNode   a plain control (edit box, image button ...) placed in an element tree.
#include <cstdint>
#include <utility>

#include "client/ui/button.h"
#include "client/ui/chat_edit.h"
#include "client/ui/chat_list.h"
#include "client/ui/edit_box.h"
#include "client/ui/list_box.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "client/ui/text_painter.h"
#include "client/ui/ui_panel.h"
#include "client/ui/window_pos_keeper.h"

class CAnimation;

// The engine font of the element tree's own text (the combo box's shown text). Null until a
// client sets it; the list font stands in meanwhile.
extern WFont* g_elementFont;
WFont* GetElementFont();

// A plain control in an element tree. Its position (the control's m_x, m_y) is relative to the
// parent element, or to the host window (the control's parent) at the top.
template <class Control>
class CControlNode : public CUiNode {
public:
    template <class... Args>
    explicit CControlNode(CUiElement* parent, Args&&... args)
        : CUiNode(parent), m_control(std::forward<Args>(args)...) {}

    int GetX() override { return m_control.m_x + (m_parentElement ? m_parentElement->GetX() : 0); }
    int GetY() override { return m_control.m_y + (m_parentElement ? m_parentElement->GetY() : 0); }
    int GetScreenX() override {
        if (m_parentElement) return m_control.m_x + m_parentElement->GetScreenX();
        return m_control.m_x + (Host() ? Host()->m_x : 0);
    }
    int GetScreenY() override {
        if (m_parentElement) return m_control.m_y + m_parentElement->GetScreenY();
        return m_control.m_y + (Host() ? Host()->m_y : 0);
    }
    CWidget* Host() const { return static_cast<CWidget*>(m_control.m_parent); }

    Control m_control;
};

class CEditBoxNode : public CControlNode<CEditBox> {
public:
    using CControlNode<CEditBox>::CControlNode;
    // A point (x | y << 16) within the node's screen rectangle (edges inside) activates the edit.
    virtual int ActivateAt(LPARAM lParam);
};

using CImageButtonNode = CControlNode<CImageButton>;
using CChatEditNode = CControlNode<CChatEdit>;
using CMultiLineEditNode = CControlNode<CMultiLineEdit>;
using CTextBoxNode = CControlNode<CTextBox>;
using CChatListNode = CControlNode<CChatList>;

class CUiNumberEdit : public CShadowLabel {
public:
    static constexpr int kRawTextSize = 256;

    // A limit flag above 0 lets the edit hold 255 bytes (see CEditBox).
    CUiNumberEdit(CWidget* host, int x, int y, int width, int height, int limit, CUiElement* parent, uint32_t style);

    int OnChar(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Draw(WCanvas& canvas, int param, int alpha) override;

    const char* GetInput() const { return m_edit.m_control.m_text; }
    void SetText(const char* text) { SetTextRaw(text); }
    // At most 256 bytes into the edit; the caret goes to the end.
    void SetTextRaw(const char* text);
    void SetActive(bool active) { m_edit.m_control.m_focused = active ? 1 : 0; }
    bool IsActive() const { return m_edit.m_control.m_focused != 0; }
    void SetWidth(int width);
    void SetHeight(int height);
    CEditBox& Edit() { return m_edit.m_control; }

    CEditBoxNode m_edit;
    int32_t m_blink = 0;

private:
    void StripLeadingZeros();
};

class CUiSpinner : public CUiPanel, public CParentCallback {
public:
    static constexpr int kRepeatAfter = 32;

    // The one creator: (window, 115, 3, 62, 25, row, 1, 0, 10000, "menu/buy/ADD.TCA",
    // "menu/buy/sub.tca", null).
    CUiSpinner(CWidget* host, int x, int y, int width, int height, CUiElement* parent, uint32_t style, int minimum,
               int maximum, const char* addPath, const char* subPath, WFont* font);
    ~CUiSpinner() override;

    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnChar(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    int Render(WCanvas& canvas) override { return Draw(canvas, m_drawParam, m_alpha); }
    // Repeats a held button, then draws the children.
    int Draw(WCanvas& canvas, int param, int alpha) override;
    void SetFocused(uint8_t focused) override { m_focused = focused; }
    // With read, takes the typed number (at most the maximum); the edit then shows the value.
    void Update(int read) override { CommitText(read != 0); }
    void CommitText(bool read);

    void SetMin(int minimum) { m_min = minimum; }
    void SetMax(int maximum);
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    // No clamping.
    void SetValue(int value) { m_value = value; }
    int GetValue() const { return m_value; }
    void SetAddImage(const char* path);
    void SetSubImage(const char* path);
    // The number edit's painter and shadow font, then a new layout.
    void ApplyToEdit(WFont* font);
    void SetEditText(const char* text) { m_edit->SetTextRaw(text); }
    CUiNumberEdit* GetNumberEdit() const { return m_edit; }
    CUiFileImageButton* AddButton() const { return m_add; }
    CUiFileImageButton* SubButton() const { return m_sub; }
    void UpdateButtons();
    void Layout();

    CWindowPosKeeper m_keeper;
    int32_t m_min;
    int32_t m_max;
    int32_t m_value = 0;
    uint8_t m_held = 0;
    int32_t m_holdCount = 0;
    int32_t m_lastX = 0;
    int32_t m_lastY = 0;
    CUiNumberEdit* m_edit;      // owned
    CUiFileImageButton* m_add;  // owned
    CUiFileImageButton* m_sub;  // owned

private:
    int OnAdd(int, int);
    int OnSub(int, int);
    void Step(int delta);
};

class CUiComboBox : public CUiPanel, public CMemberCallback {
public:
    static constexpr int kTextSize = 20;

    CUiComboBox(CWidget* host, int x, int y, int width, int height, const char* buttonPath, const char* backgroundPath,
                const char* listPicturePath, const char* thumbPath, CUiElement* parent, uint32_t style);
    ~CUiComboBox() override;

    // The panel's handling, only while shown.
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Render(WCanvas& canvas) override { return Draw(canvas, m_drawParam, m_alpha); }
    int Draw(WCanvas& canvas, int mode, int alpha) override;
    void Update(int) override {}

    // At most 19 bytes.
    void SetText(const char* text);
    const char* GetText() const { return m_text; }
    void SetWidth(int width);
    void SetBackground(const char* path);
    void SetListPicture(const char* path);
    void AddItem(const char* text);
    void RemoveItem(int row);
    void SetShown(bool shown);
    void ShowList(bool shown);
    bool IsListShown() const { return m_list->IsVisible(); }
    void SetTextColor(int colour) { m_textColour = colour; }
    void Layout();
    CListBox* List() const { return m_list; }
    CUiFileImageButton* Button() const { return m_button; }
    CScrollBar* ScrollBar() const { return m_scrollBar; }

    CListBox* m_list;                // owned
    CUiFileImageButton* m_button;    // owned
    CScrollBar* m_scrollBar;         // owned
    CAnimation* m_background;        // owned
    uint8_t m_shown = 1;
    int32_t m_ticksPerFrame = 4;
    int32_t m_textColour = 0xFFFFFF;
    char m_text[kTextSize] = {};

private:
    int OnListClick(int code, int row);
    int OnButtonClick(int, int);
    int OnScroll(int position, int);
    int BackgroundHeight() const;
};

// One frame counter shared by every combo box's background.
extern int32_t g_comboFrameTick;
