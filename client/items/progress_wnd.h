#pragma once
// The timed progress bar of an action the server runs (making, gathering and the like). The
// server starts it, says how long it runs and ends it with a success or a failure; the client
// only animates. The game screen draws it itself, over the other windows, while it is open: it
// is not in the stack of open windows and takes no input. The hero's follow mode reads whether
// it is open.
#include <cstdint>

#include "client/ui/animation.h"
#include "client/ui/picture.h"
#include "client/ui/widget.h"

class CRecordReader;

class CProgressWnd : public CWidget {
public:
    enum State { kIdle = 0, kRunning = 1, kSucceeded = 2, kFailed = 3 };
    static constexpr int kBarX = 15;
    static constexpr int kBarY = 1;
    static constexpr int kBarLength = 108;
    static constexpr int kCaptionSize = 21;   // 20 characters and the terminator
    // Each frame of a result animation shows for this many draws.
    static constexpr int kDrawsPerFrame = 8;

    CProgressWnd(void* instance, int x, int y, int width, int height);
    ~CProgressWnd() override = default;
    CProgressWnd(const CProgressWnd&) = delete;
    CProgressWnd& operator=(const CProgressWnd&) = delete;

    bool IsOpen() override { return m_open != 0; }
    // Sets the open flag; closing clears state, times and caption. No sound, no window stack.
    void Show(bool open) override;
    void Draw(WCanvas& canvas) override;

    // Record 90, whole: 0 starts a bar, 1 gives the result, 255 closes.
    void OnMessage(const CRecordReader& record);

    // The bar's filled length now (0..108).
    uint32_t FillNow() const;

    uint8_t m_open = 0;
    int32_t m_state = kIdle;
    uint32_t m_startTime = 0;
    uint32_t m_duration = 0;
    char m_caption[kCaptionSize] = {};
    CPicture m_back;
    CPicture m_bar;
    CAnimation m_ball;
    CAnimation m_succeed;
    CAnimation m_fail;

    // The result animations' frame counters, kept across windows for the program's life: a
    // result closed half-way starts the next one of its kind where it stopped.
    static int32_t s_succeedCounter;
    static int32_t s_failCounter;
};
