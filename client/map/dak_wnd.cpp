/*
 * Runs the travel map overlay, from the record that opens it to the command a click sends back.
 * Open stores the prefix and activates the overlay; a click is matched against the hot spots,
 * stored as the selected place and joined to the prefix by SendPlace. Closing wipes prefix and
 * selection, so sending has to happen while the overlay is open. Hit tests use picture
 * coordinates, whereas Draw adds the view offset to the same numbers.
 */
#include "client/map/dak_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/items/progress_wnd.h"
#include "client/net/record_reader.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/shell/sound.h"
#include "client/ui/button.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/text_ring.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"

namespace {

constexpr const char* kPack = "menu/dak.dat";
constexpr int kClickSound = 2024;


// The 16-bit half is read as signed, so 0xFFFF gives -1 and not 65535 for a pointer left of or
// above the origin.
int MouseX(LPARAM p) { return int(int16_t(uint16_t(p & 0xFFFF))); }
int MouseY(LPARAM p) { return int(int16_t(uint16_t((p >> 16) & 0xFFFF))); }

bool Loaded(const CPicture& p) { return p.m_data && p.m_width > 0 && p.m_height > 0 && p.m_sprite.IsValid(); }

bool ProgressRunning() {
    const CWinGame* game = g_winGame;
    return game && game->m_progressWnd && game->m_progressWnd->m_open;
}

// Puts a button's tooltip into the hover box, below the button's bottom edge, as every
// window's button tooltip lies.
void ShowTooltip(const CButtonBase& button) {
    CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr;
    if (!box || !button.m_tooltip[0]) return;
    std::snprintf(box->m_text, sizeof box->m_text, "%s", button.m_tooltip);
    const int below = button.m_y + button.m_height + CDakWnd::kTooltipDrop;
    box->SetAnchor(below, below, button.m_x + button.m_width / 2, 1);
}

}  // namespace

// An index out of range falls back to place 0, so the reference is valid for whatever number comes
// in.
const DakPlace& CDakWnd::Place(int index) { return kDakPlaces[index >= 0 && index < kPlaces ? index : 0]; }

int CDakWnd::PlaceAt(int x, int y) { return DakPlaceAt(kDakPlaces, kPlaces, x, y); }

int CDakWnd::PlaceOfMapName(const char* mapName) {
    // Both bytes must be there, since the comparison below reads two. They form one double-byte
    // character, and no two places in the table share their first, so the table's order does not
    // affect the result.
    if (!mapName || !mapName[0] || !mapName[1]) return -1;
    for (int p = 0; p < kPlaces; ++p)
        if (std::memcmp(kDakPlaces[p].name, mapName, 2) == 0) return p;
    return -1;
}

CDakWnd::CDakWnd(void*, int, int, int, int) {
    // The pack is closed at the end only if it was opened here; a caller that already had it open
    // keeps it open.
    const bool wasOpen = WFile::IsDataFileOpen(kPack);
    if (!wasOpen) WFile::OpenDataFile(kPack);
    m_back.LoadTcb("menu/dak/back.tcb");
    m_marker.LoadTcb("menu/dak/curpos.tcb");
    for (int p = 0; p < kPlaces; ++p) {
        const DakPlace& place = kDakPlaces[p];
        m_places[p] = new CMultiImageButton(nullptr, place.x, place.y, 0, 0, 2, nullptr, "Arial", 700, 12, 6, 0, 0);
        m_places[p]->SetImages(place.buttonPath);
    }
    m_close = new CImageButton(nullptr, kCloseX, kCloseY, 0, 0, nullptr, "Arial", 700, 13, 6, 0, 0);
    m_close->SetImage("menu/dak/close.tca");
    if (!wasOpen) WFile::CloseDataFile(kPack);
    Reset();
}

CDakWnd::~CDakWnd() {
    for (CMultiImageButton*& b : m_places) {
        delete b;
        b = nullptr;
    }
    delete m_close;
}

void CDakWnd::Reset() {
    m_open = 0;
    m_redraw = 0;
    m_current = 0;
    m_selected = -1;
    std::memset(m_prefix, 0, sizeof m_prefix);
}

void CDakWnd::Open(const CRecordReader& data) {
    std::memset(m_prefix, 0, sizeof m_prefix);
    // One byte less than the buffer is copied, so the zero from the memset stays as the terminator
    // that SendPlace's "%s" relies on.
    data.CopyBytes(0, m_prefix, kPrefixSize - 1);
    // Must follow the copy. With no hero, SetActive opens the overlay but clears the prefix again.
    SetActive(true);
}

void CDakWnd::SetActive(bool on) {
    m_open = on ? 1 : 0;
    m_redraw = 1;
    const CHero* hero = g_hero;
    if (!on) {
        // A reopened overlay shows no button still pressed or lit from before.
        for (CMultiImageButton* b : m_places)
            if (b) b->OnMouseLeave(0, 0);
        if (m_close) m_close->OnMouseLeave(0, 0);
    }
    if (!on || !hero) {
        m_current = 0;
        m_selected = -1;
        std::memset(m_prefix, 0, sizeof m_prefix);
    }
    if (on && hero) {
        // One byte longer than the hero's field and zero-filled, so the name ends even when the
        // field is full.
        char name[sizeof hero->m_mapName + 1] = {};
        std::memcpy(name, hero->m_mapName, sizeof hero->m_mapName);
        const int place = PlaceOfMapName(name);
        // A map that matches no place leaves m_current alone; after Reset or a close that is place
        // 0.
        if (place >= 0) m_current = place;
    }
}

void CDakWnd::Draw(WCanvas& canvas) {
    const CWinGame* game = g_winGame;
    if (m_redraw || (game && (game->m_redrawAll || game->m_dirty == 1))) canvas.SetChange(1);
    // The game area's origin on the canvas moves with the view.
    const CMainWindow* mw = g_mainWindow;
    const int ox = mw ? mw->m_viewX : 0, oy = mw ? mw->m_viewY : 0;
    // Front to back: the marker, the place buttons, the close button, the picture.
    if (m_current >= 0 && m_current < kPlaces && Loaded(m_marker)) {
        // The marker hangs on the place's first hot spot, not on its button: place 0 starts at
        // 382, 441, so with no view offset the marker is drawn at 392, 441.
        const DakSpot& spot = kDakPlaces[m_current].spots[0];
        m_marker.m_sprite.SetUserData(255);
        canvas.SetPos(ox + spot.left + 10, oy + spot.top).Draw(m_marker.m_sprite, kDrawBlend);
    }
    for (CMultiImageButton* b : m_places)
        if (b) b->Draw(canvas, ox, oy, kButtonAlpha);
    if (m_close) m_close->Draw(canvas, ox, oy, kButtonAlpha);
    if (Loaded(m_back)) {
        m_back.m_sprite.SetUserData(255);
        canvas.SetPos(ox, oy).Draw(m_back.m_sprite, kDrawBlend);
    }
    // Cleared once the frame is drawn, so a later Draw reports a change only after a new request
    // or when the game asks for a redraw.
    m_redraw = 0;
}

int CDakWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    // While the progress window is open the click is swallowed: nothing is sent and the overlay
    // stays as it is.
    if (ProgressRunning()) return 1;
    const int x = MouseX(lParam), y = MouseY(lParam);
    const int place = PlaceAt(x, y);
    if (place >= 0) {
        PlaySoundEffect(kClickSound);
        // Set before SendPlace, which takes the place from this member and not from an argument.
        m_selected = place;
        // The press shows; the buttons carry no callback of their own (a callback takes no
        // argument), so the press's action runs here.
        if (m_places[place]) m_places[place]->OnPress(wParam, lParam);
        SendPlace();
        return 1;
    }
    if (m_close && m_close->Contains(x, y)) {
        PlaySoundEffect(kClickSound);
        ClearInputFocus();
        m_close->OnPress(wParam, lParam);
        SetActive(false);
    }
    return 1;
}

int CDakWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CWinGame* game = g_winGame;
    if (game && game->m_cursor && !CMouseCursor::IsStickyMode(game->m_cursor->m_mode)) game->m_cursor->CancelMode();
    const int x = MouseX(lParam), y = MouseY(lParam);
    // All place buttons are unlit first and the one under the pointer is lit below, so at most one
    // place shows as hovered.
    for (CMultiImageButton* b : m_places)
        if (b) b->OnMouseLeave(wParam, lParam);
    m_redraw = 1;
    const int place = PlaceAt(x, y);
    if (place >= 0 && m_places[place]) {
        m_places[place]->OnMouseOver(wParam, lParam);
        ShowTooltip(*m_places[place]);
    } else if (place < 0 && m_close && m_close->Contains(x, y)) {
        m_close->OnMouseOver(wParam, lParam);
        ShowTooltip(*m_close);
    } else if (m_close) {
        m_close->OnMouseLeave(wParam, lParam);
    }
    return 1;
}

int CDakWnd::OnRButtonDown(WPARAM, LPARAM) {
    SetActive(false);
    return 1;
}

void CDakWnd::SendPlace() {
    // After Reset or a close the selection is -1, and nothing is sent.
    if (m_selected < 0 || m_selected >= kPlaces) return;
    char name[32];
    std::snprintf(name, sizeof name, "%s", kDakPlaces[m_selected].name);
    char line[96];
    const int n = std::snprintf(line, sizeof line, "%s%s%c%c", m_prefix, DisplayText(name), 13, 10);
    // snprintf returns the length the whole line needs, so 96 or more means it was cut; such a
    // line is dropped, as it would have lost its CR LF.
    if (n > 0 && size_t(n) < sizeof line) SendCommand(line, n);
}
