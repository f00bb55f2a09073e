#pragma once
// The gourd channels: the channels a gourd can be drawn from, with their occupancy. Record 164
// sub-type 2 adds or updates a channel and opens the window; the player selects a channel and
// Draw takes a gourd from it ("hulu 4 <id>") and asks for the list again ("hulu 8").
#include <cstdint>
#include <vector>

#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CRecordReader;
class CScrollBar;

class CGourdChannelWnd : public CGameWindow {
public:
    static constexpr int kNameBytes = 20;
    static constexpr int kVisibleRows = 6;
    static constexpr int kRowHeight = 25;
    // The server can name new channels without end: past this many the oldest goes.
    static constexpr int kMaxChannels = 300;

    struct Channel {
        int32_t id = 0;
        int32_t capacity = 0;
        int32_t occupancy = 0;
        char name[kNameBytes] = {};
    };

    CGourdChannelWnd(void* instance, int x, int y, int width, int height);
    ~CGourdChannelWnd() override;

    // Record 164 sub-type 2 from byte 3: id, capacity, occupancy, name. An id whose low byte is
    // 0 is ignored; a listed id is updated in place, another appended (the oldest dropped when
    // the list is full).
    void OnMessage(const CRecordReader& data);
    // The draw button: takes a gourd from the selected channel (only one that exists).
    void OnDrawButton();
    void ClearChannels();
    int OnScroll(int position, int);
    const Channel* SelectedChannel() const;

    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int key, LPARAM keyData) override;
    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;

    std::vector<Channel> m_channels;
    int32_t m_selected = -1;
    int32_t m_topRow = 0;
    CPicture m_selectionBar;
    CImageButton* m_drawButton = nullptr;
    CScrollBar* m_scrollBar = nullptr;

protected:
    void OnShow(bool open) override;
};
