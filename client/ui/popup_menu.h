#pragma once
// The small context menu that windows open with the right mouse button. A window builds its
// menus in its constructor, fills one just before opening it (Clear, then for each item its
// callback and argument at index m_count followed by AddItem, then OpenAt with the click
// point), and draws its own menus. Every menu registers itself in one global list, which the
// game screen walks from the last entry to the first to offer mouse moves and clicks.
//
// An item's callback runs on the menu's target window (or on an object embedded in it at a
// byte offset) with the item's argument; a click anywhere closes the menu.
#include <cstdint>

#include "platform/engine/bitmap.h"

class CPicture;
class CWidget;
class WCanvas;

// A method of the target's class, written as a function on the object it runs on: the target
// window as its most-derived object, moved on by the offset.
struct PopupItemCallback {
    void (*method)(void* object, int argument) = nullptr;
    int32_t offset = 0;  // byte offset of the object inside the target
};

// Called with the arguments of OnMouseMove when the hovered point changes.
struct PopupHoverCallback {
    void (*method)(void* object, void* window, int point) = nullptr;
    int32_t offset = 0;
};

// Adapts a member function `void T::Fn(int)` to an item callback on a target of type T.
template <class T, void (T::*Fn)(int)>
constexpr PopupItemCallback PopupMethod() {
    return {[](void* object, int argument) { (static_cast<T*>(object)->*Fn)(argument); }, 0};
}

class CPopupMenu {
public:
    static constexpr int kMaxItems = 30;
    static constexpr int kTextSize = 100;
    static constexpr int kItemHeight = 18;
    static constexpr int kMaxRegistered = 49;

    // Loads the frame pieces of the style (1 or 2) and the submenu arrow from menu/share.dat
    // and registers the menu.
    CPopupMenu(CWidget* target, int style);
    virtual ~CPopupMenu();
    CPopupMenu(const CPopupMenu&) = delete;
    CPopupMenu& operator=(const CPopupMenu&) = delete;

    // Adds an item with the callback and argument already written at index m_count; ignored
    // when the menu holds 30 items. The menu widens to its widest text.
    void AddItem(const char* text, uint8_t arrow);
    // Forgets every item's callback and argument (arguments back to 1) and closes the menu.
    void Clear();
    // Opens the menu with its top-left corner at (x, y); -1 (and stays closed) when it holds 30
    // items, else 1.
    int OpenAt(int x, int y);
    int SetHoverArea(int x, int y, int w, int h);
    // The point is packed x | y << 16. Returns the hovered item + 1 (0 outside, -3 closed).
    int OnMouseMove(void* window, int point);
    // Closes the menu and runs the item under the last mouse point; 1 when an item ran. Both
    // arguments are ignored.
    int Click(void* window, int point);
    void Draw(WCanvas& canvas);

    bool IsOpen() const { return m_open != 0; }
    CWidget* Target() const { return m_target; }

    CPicture* m_pieces[9] = {};  // row * 3 + column
    CPicture* m_arrow = nullptr;
    char m_texts[kMaxItems][kTextSize] = {};
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_rows = 0;
    int32_t m_columns = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_textColour = 0xF8F0C7;
    int32_t m_hoverTextColour = 0xFFFFFF;
    int32_t m_barColour = 0x0000FF;
    int32_t m_count = 0;
    int32_t m_widest = 0;
    int32_t m_mouseX = 0;
    int32_t m_mouseY = 0;
    int32_t m_hovered = -1;
    int32_t m_itemHeight = kItemHeight;
    // The row height the menu lays out, hit-tests and draws with (windows may set their own).
    int ItemHeight() const { return m_itemHeight > 0 ? m_itemHeight : kItemHeight; }
    int32_t m_style = 1;
    uint8_t m_ran = 0;
    int32_t m_openX = 0;
    int32_t m_openY = 0;
    int32_t m_args[kMaxItems] = {};
    uint8_t m_hot = 0;
    uint8_t m_open = 0;
    uint8_t m_hasArrow[kMaxItems] = {};
    WBitmap m_bar;
    PopupHoverCallback m_hoverCallback;
    PopupItemCallback m_callbacks[kMaxItems];
    int32_t m_hoverArea[4] = {};  // x, y, w, h
    CWidget* m_target = nullptr;
    int32_t m_registryIndex = -1;
    void* m_lastWindow = nullptr;
    int32_t m_lastPoint = 0;

    // The point lies on one of the menu's rows.
    bool Inside(int x, int y) const;

private:
    int PieceWidth(int index) const;
    int PieceHeight(int index) const;
    // The object a callback runs on: the target's most-derived object + offset.
    void* CallbackObject(int32_t offset) const;
};

// The registry of menus, in creation order. Register returns the index, or -1 when 49 menus are
// listed; Unregister moves the later entries down.
int RegisterPopupMenu(CPopupMenu* menu);
void UnregisterPopupMenu(int index);
int PopupMenuCount();
CPopupMenu* PopupMenuAt(int index);

// The game screen's walks, from the last menu to the first, over menus whose target window is
// open and which are open themselves. Mouse move: 1 when a menu took the move. Click: 1 when an
// item ran (the walk stops there, menus earlier in the list stay as they are).
int RoutePopupMenuMove(void* window, int point);
int RoutePopupMenuClick(void* window, int point);
// The menu of that walk whose rows hold the point (the newest first), or null.
CPopupMenu* PopupMenuUnder(int x, int y);
