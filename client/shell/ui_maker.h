#pragma once
// The layout tool for developers: shows a window design picture over the game area, lets the
// developer mark rectangles on it with the mouse, move them with the arrow keys, align them by
// typed commands and save their coordinates (with a screenshot) under UIMaker\ in the current
// folder. Typed as chat lines "/ui ..." while kv.ini [LOGIN] useuimaker is on.
#include <cstdint>
#include <vector>

#include "client/ui/edit_box.h"
#include "client/ui/picture.h"
#include "client/ui/widget.h"
#include "platform/engine/bitmap.h"

class CUIMakerWnd : public CWidget {
public:
    // One marked rectangle (24 bytes): its 1-based place in the list, position and size
    // relative to the picture, and one spare value.
    struct Rect {
        int32_t number = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t spare = 0;
    };
    static_assert(sizeof(Rect) == 24, "layout records are 24 bytes");
    static constexpr int kPathSize = 96;

    // The tool always covers (0, 0, 1024, 600); the arguments follow the window convention.
    CUIMakerWnd(void* instance, int x, int y, int width, int height);
    ~CUIMakerWnd() override;
    CUIMakerWnd(const CUIMakerWnd&) = delete;
    CUIMakerWnd& operator=(const CUIMakerWnd&) = delete;

    bool IsOpen() override { return m_open != 0; }
    void Show(bool on) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int key, LPARAM keyData) override;
    int OnChar(int character, LPARAM keyData);

    // Runs one chat line; false when it is no command of the tool.
    bool RunCommand(const char* line);
    void LoadTcb(const char* path);
    void LoadImage(const char* path);
    // Appends the rectangles to UIMaker\ui_data.txt and saves a screenshot of the same name.
    void SaveLayout();
    // Against the first rectangle of the multi-selection.
    void AlignTop();
    void AlignBottom();
    void AlignLeft();
    void AlignRight();
    void MatchSize();
    void SetSelectedRect(int x, int y, int width, int height);

    // The rectangle with that number, or null.
    Rect* FindRect(int number);

    std::vector<Rect> m_rects;
    std::vector<Rect> m_multi;    // copies of the multi-selected rectangles
    Rect m_edit;                  // the rectangle being drawn, or the copy buffer
    int m_selected = 0;           // number of the selected rectangle, 0 none
    int m_mouseX = 0;
    int m_mouseY = 0;
    uint8_t m_dragging = 0;
    int m_grabX = 0;
    int m_grabY = 0;
    uint8_t m_drawing = 0;
    int m_pictureX = 0;           // the picture's offset in the tool
    int m_pictureY = 0;
    int m_blink = 0;              // 0..50
    int m_blinkStep = 10;
    int32_t m_alpha = 0;          // the picture's blend value
    uint8_t m_useAlpha = 0;
    uint8_t m_open = 0;
    char m_path[kPathSize] = {};
    uint8_t m_editActive = 0;
    CEditBox m_editBox;

    WBitmap m_background;         // 1024 x 600
    CPicture m_tcb;               // a .tcb picture
    WBitmap m_bitmap;             // a .jpg or .bmp picture
    uint8_t m_pictureKind = 0;    // 0 none or blank, 1 .tcb, 2 bitmap
    WAlphaBitmap m_mask;          // UIMakerMask.tga
    WBitmap m_work;

private:
    void PointOf(LPARAM lParam, int* x, int* y) const;
    void DropPicture();
    void LoadFailed(const char* path);
    void MoveSelection(int dx, int dy);
    template <class F>
    void AlignEach(F change);
    // Same-second counter of the saved layouts.
    int m_saveTime[6] = {-1, -1, -1, -1, -1, -1};
    int m_saveCounter = 0;
};

// The chat command handler's entry: for a "/ui" line, creates the tool into `slot` on first use
// (as (instance, 0, 0, 0, 0)), runs the command and shows the tool. False for other lines.
bool RunUIMakerCommand(CUIMakerWnd*& slot, const char* line);
