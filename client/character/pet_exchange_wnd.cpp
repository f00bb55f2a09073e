/*
 * Draws a card for one pet from a figure and a record that it only points to, and lets the player
 * drag or close it. SetPet stores both pointers; Draw then reads the values straight out of the
 * record by byte offset, so both objects must outlive their use here. Without a record Draw paints
 * just the buttons and the background. RequestLinkedPet sends the server request for a linked pet
 * and sets the pending flag in g_winGame, which OnCloseClick clears again.
 */
#include "client/character/pet_exchange_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/character/pet_record.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/main_window_text.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/file.h"

namespace {

void DrawWhite(int x, int y, const char* text) {
    if (CMainWindowText* t = MainWindowText()) t->DrawTextWrapped(x, y, text, 0xFFFFFF, 0, false, false, false, nullptr);
}

// A label line through the display conversion.
void DrawLabel(int x, int y, int line) {
    // The line is copied first because the conversion rewrites its buffer, and the language table
    // must stay as it is.
    char text[128];
    std::snprintf(text, sizeof text, "%s", LanguageLine(line));
    ConvertTextInPlace(text);
    DrawWhite(x, y, text);
}

// The value rows: label line and place, the format and the byte offsets of its values in the
// pet record, and the value's place.
struct CardRow {
    int line, lx, ly;
    const char* format;
    int first, second;
    int vx, vy;
};
// A null format sends the value through FormatPetPercent, and a second offset of -1 means the row
// has one value. The first row prints the integers at offsets 16 and 20 as "%d / %d". The offsets
// follow the layout of CPetRecord, so a change there must be carried over here.
constexpr CardRow kRows[] = {
    {583, 22, 62, "%d / %d", 16, 20, 82, 62},  {584, 22, 81, "%d / %d", 24, 28, 82, 81},
    {654, 22, 100, "%d - %d", 32, 36, 82, 100}, {655, 22, 119, "%d - %d", 40, 44, 82, 119},
    {656, 22, 138, "%d - %d", 48, 52, 82, 138}, {657, 22, 157, "%d - %d", 56, 60, 82, 157},
    {658, 22, 176, "%d", 80, -1, 82, 176},      {591, 22, 195, nullptr, 88, -1, 82, 195},
    {174, 26, 223, "%d", 12, -1, 86, 223},      {578, 26, 247, "%d", 96, -1, 86, 247},
    {581, 26, 271, "%d", 104, -1, 86, 271},     {659, 26, 295, "%d", 112, -1, 86, 295},
    {577, 136, 223, "%d", 92, -1, 196, 223},    {580, 136, 247, "%d", 100, -1, 196, 247},
    {579, 136, 271, "%d", 108, -1, 196, 271},   {597, 136, 295, "%d", 116, -1, 196, 295},
};

}  // namespace

CPetExchangeWnd::CPetExchangeWnd(int, int, int, int) {
    {
        CWindowPacks packs("menu/exchange.dat");
        LoadBackground("menu/exchange/petexchangeback.tcb");
        m_closeButton = AddButton(190, 15, "menu/share/close.tca", nullptr, OnCloseClick);
        // The pack may already be open for someone else, so it is closed below only if this
        // constructor opened it.
        const bool opened = !WFile::IsDataFileOpen("menu/newplayer.dat") && WFile::OpenDataFile("menu/newplayer.dat") == 0;
        m_sign.LoadTcb("menu/newplayer/baobao_sign.tcb");
        if (opened) WFile::CloseDataFile("menu/newplayer.dat");
    }
    Reset(0);
}

int CPetExchangeWnd::Reset(int) {
    m_open = 0;
    m_redraw = 0;
    m_figure = nullptr;
    m_pet = nullptr;
    SetX(330);
    SetY(100);
    return 1;
}

void CPetExchangeWnd::OnShow(bool open) {
    m_redraw = 1;
    // m_figure may stay set, since Draw looks at it only when there is a record.
    if (!open) m_pet = nullptr;
}

void CPetExchangeWnd::OnCloseClick() {
    if (!g_winGame) return;
    if (CPetExchangeWnd* w = g_winGame->m_petExchangeWnd) w->Show(false);
    g_winGame->m_petLinkPending = 0;
}

void CPetExchangeWnd::RequestLinkedPet(int32_t petId) {
    if (!g_winGame) return;
    char line[48];
    // The id goes out in hexadecimal: 255 gives "show_pet_hyperlink ff#".
    std::snprintf(line, sizeof line, "show_pet_hyperlink %x#\r\n", static_cast<unsigned>(petId));
    DialogSendCommand(line);
    g_winGame->m_petLinkPending = 1;
}

// Only swaps the pointers and asks for a redraw; opening the window is left to Show.
void CPetExchangeWnd::SetPet(CCharacter* figure, CPetRecord* pet) {
    m_figure = figure;
    m_pet = pet;
    m_redraw = 1;
}

int CPetExchangeWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (m_closeButton->Contains(LocalX(lParam), LocalY(lParam))) {
        PressButton(m_closeButton, wParam, lParam);
        return 1;
    }
    BeginDrag();
    return 0;
}

int CPetExchangeWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (!m_closeButton->Contains(LocalX(lParam), LocalY(lParam))) Show(false);
    return 1;
}

void CPetExchangeWnd::Draw(WCanvas& canvas) {
    DrawButtons(canvas);
    if (const CPetRecord* pet = m_pet) {
        char text[160];
        std::snprintf(text, sizeof text, "%s", pet->name);
        // Centres the name in a field 112 wide, counting 7 per byte: 6 bytes give (112 - 42) / 2 =
        // 35, so it starts at m_x + 104. More than 16 bytes make the offset negative, and the name
        // then starts left of the field.
        DrawWhite(m_x + 69 + (112 - 7 * static_cast<int>(std::strlen(text))) / 2, m_y + 18, text);
        for (const CardRow& row : kRows) {
            DrawLabel(m_x + row.lx, m_y + row.ly, row.line);
            const int32_t a = PetRecordInt(*pet, row.first);
            if (!row.format)
                FormatPetPercent(text, sizeof text, a);
            else if (row.second >= 0)
                std::snprintf(text, sizeof text, row.format, static_cast<int>(a), static_cast<int>(PetRecordInt(*pet, row.second)));
            else
                std::snprintf(text, sizeof text, row.format, static_cast<int>(a));
            DrawWhite(m_x + row.vx, m_y + row.vy, text);
        }
        char label[128];
        std::snprintf(label, sizeof label, "%s", LanguageLine(595));
        std::snprintf(text, sizeof text, "%s%d / %d", label, static_cast<int>(PetRecordInt(*pet, 120)),
                      static_cast<int>(PetRecordInt(*pet, 124)));
        ConvertTextInPlace(text);
        DrawWhite(m_x + 21, m_y + 319, text);
        if (pet->special != 0 && m_sign.m_data) {
            m_sign.m_sprite.SetUserData(255);
            canvas.SetPos(m_x + 210, m_y + 77).Draw(m_sign.m_sprite);
        }
        if (m_figure) m_figure->DrawAt(canvas, m_x + 193, m_y + 155, nullptr);
    }
    DrawBackground(canvas);
    m_redraw = 0;
}
