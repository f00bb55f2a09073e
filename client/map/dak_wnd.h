#pragma once
// The travel map: a full-screen picture of sixteen places from which the player picks where to
// go. The server opens it with a command prefix; a click on a place sends that prefix and the
// place's name. It is no widget: the game screen keeps it in a slot, offers it the input first
// while it is open and draws it over the scene. Only the files that use it include this header.
#include <cstdint>

#include "client/map/dak_places.h"
#include "client/ui/picture.h"
#include "platform/engine/messages.h"

class CImageButton;
class CMultiImageButton;
class CRecordReader;
class WCanvas;

class CDakWnd {
public:
    static constexpr int kPlaces = kDakPlaceCount;
    static constexpr int kPrefixSize = 20;   // 19 bytes of the record and the terminator
    static constexpr int kCloseX = 763, kCloseY = 20;
    static constexpr int kButtonAlpha = 140;
    static constexpr int kTooltipDrop = 22;   // the tooltip lies this far below its button's bottom

    CDakWnd(void* instance, int x, int y, int width, int height);
    ~CDakWnd();
    CDakWnd(const CDakWnd&) = delete;
    CDakWnd& operator=(const CDakWnd&) = delete;

    static const DakPlace& Place(int index);
    // The first place (in place order) with a hot spot holding the point; -1 for none.
    static int PlaceAt(int x, int y);
    // The first place whose name begins with the first two bytes of `mapName`; -1 for none.
    static int PlaceOfMapName(const char* mapName);

    // Closed, nothing to redraw, current place 0, nothing selected, no prefix.
    void Reset();
    // The opening record from its prefix on: 19 bytes become the prefix, then the overlay opens.
    void Open(const CRecordReader& data);
    // Opens (marking the hero's place) or closes (forgetting place, selection and prefix).
    void SetActive(bool on);
    bool IsOpen() const { return m_open != 0; }

    void Draw(WCanvas& canvas);
    int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    int OnMouseMove(WPARAM wParam, LPARAM lParam);
    int OnRButtonDown(WPARAM wParam, LPARAM lParam);
    // Key-down goes on to the game screen; the rest is taken and ignored.
    int OnKeyDown(int, LPARAM) { return 0; }
    int OnKeyUp(int, LPARAM) { return 1; }
    int OnChar(int, LPARAM) { return 1; }
    int OnLButtonUp(WPARAM, LPARAM) { return 1; }

    // The place buttons' click: the prefix and the selected place's name, CR LF.
    void SendPlace();

    uint8_t m_open = 0;
    uint8_t m_redraw = 0;
    CPicture m_back;
    CPicture m_marker;
    CMultiImageButton* m_places[kPlaces] = {};
    CImageButton* m_close = nullptr;
    char m_prefix[kPrefixSize] = {};
    int32_t m_current = 0;
    int32_t m_selected = -1;
    // Set by the game screen while the progress window runs over the overlay.
    uint8_t m_progress = 0;
};
