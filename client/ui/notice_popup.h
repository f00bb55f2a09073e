#pragma once
// The notice pop-up: one short message on a translucent plate in the lower middle of the
// game area, shown for 128 drawn frames (about two seconds). A new message replaces the one
// on screen and restarts the time. The main window draws it right after the cursor, so it lies
// above every window and below the cursor.
#include <cstdint>

#include "client/ui/control.h"
#include "client/ui/picture.h"
#include "platform/engine/font.h"

class WCanvas;

class CNoticePopup : public CControl {
public:
    static constexpr int kTextSize = 80;
    static constexpr int kShowTime = 1275;  // minus 10 per drawn frame
    static constexpr int kCentreWidth = 309;  // narrower texts are centred on the plate
    static constexpr int kWrapRight = 340;    // words passing this offset go to the next line

    // The game screen makes it with (parent, 0, 0, 0, 0); size and place come from the plate.
    CNoticePopup(void* parent, int x, int y, int width, int height);
    ~CNoticePopup();
    CNoticePopup(const CNoticePopup&) = delete;
    CNoticePopup& operator=(const CNoticePopup&) = delete;

    // Shows the display form of the text, cut to 79 bytes (a halved character is dropped).
    void Show(const char* text);
    // Ends the message on screen at once.
    void Hide();
    // Draws the message and the plate at the game-area origin + position and counts the frame
    // down; the caller draws only while m_shown is 1. Returns 0.
    int Draw(WCanvas& canvas);
    // The same with the game area at (originX, originY) of the canvas: over the game, where the
    // picture the player sees lies while the ground view slides.
    int DrawAt(WCanvas& canvas, int originX, int originY);

    char m_text[kTextSize] = {};
    WFont m_font;
    CPicture m_back;
    CPicture m_spare1;
    CPicture m_spare2;
    int32_t m_countdown = 0;
    HFONT m_hfont = nullptr;
    uint8_t m_shown = 0;
};
