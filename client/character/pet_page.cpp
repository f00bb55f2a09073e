// The person window's pet page: the list of the player's pets, the selected pet's values,
// figure and state countdown, its points, and the buttons that rename, show, hide, free it,
// open its bag and its quality window; the pet link for the chat line.
#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/item_bag.h"
#include "client/character/person_wnd.h"
#include "client/character/pet_quality_wnd.h"
#include "client/game/win_game.h"
#include "client/shell/main_window.h"
#include "client/items/item_carry.h"
#include "client/items/item_wnd.h"
#include "client/shell/language_text.h"
#include "client/social/word_filter.h"
#include "client/ui/chat_edit.h"
#include "client/ui/edit_box.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/message_wnd.h"
#include "client/ui/modifier_keys.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/popup_menu.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

// The attribute values as edited on the page, as totals and not as differences. They are indexed
// by attribute, not by row, and stay local until OnApplyPetPoints sends them.
int32_t g_petAttrEdit[5] = {};
// The points still left to spend. Plus and minus move one point between this and an attribute, so
// the sum of all six numbers stays the same during editing.
int32_t g_petFreePointsEdit = 0;

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kGreen = 0x00FF00;
constexpr int kRed = 0xFF0000;
constexpr int kSpecialColour = 0xF2F200;
// Rows of the pet attribute block, top to bottom: the attribute, its label line and y.
constexpr int kRowAttribute[CPersonWnd::kAttributes] = {0, 1, 4, 2, 3};
constexpr int kRowLabel[CPersonWnd::kAttributes] = {834, 831, 579, 835, 836};
constexpr int kRowY[CPersonWnd::kAttributes] = {283, 308, 331, 355, 379};
// Frames of the pet page between two sweeps of the expired states.
constexpr int kStateSweepFrames = 960;
// A shown second blinks after this many frames in the last 30 seconds.
constexpr int kBlinkFrames = 20;

const char* Line(int n) { return LanguageLine(n); }

// The finished line has to fit in 299 characters. A longer one is cut at its end, where the
// closing line break stands.
void Send(const char* format, auto... args) {
    char line[300];
    std::snprintf(line, sizeof line, format, args...);
    DialogSendCommand(line);
}

// The button handlers are static and have no window of their own, so they fetch it here and must
// expect null.
CPersonWnd* Window() { return g_winGame ? g_winGame->m_personWnd : nullptr; }

void DrawWhite(int x, int y, const char* text, int colour = kWhite) {
    if (CMainWindowText* t = MainWindowText()) t->DrawTextWrapped(x, y, text, colour, 0, false, false, false, nullptr);
}

// Shift counts if either the mouse message or the tracked key state reports it.
bool ShiftHeld(WPARAM wParam) { return (wParam & MK_SHIFT) != 0 || (g_modifierKeys && g_modifierKeys->m_shift); }

}  // namespace

// ---- selection and points -------------------------------------------------------------------

void CPersonWnd::SelectPet(int index) {
    // A pet record may change the selection while another page is shown: that page keeps its
    // own buttons (the pet page takes the selection's when it is chosen).
    const auto refresh = [this] {
        if (m_page == 1) RefreshPage(1);
    };
    // The index must lie within both the count and the fixed array. Any other value, such as -1,
    // clears the selection and leaves the preview and the edited points alone.
    if (index < 0 || index >= m_petCount || index >= kOwnPets) {
        m_selectedPet = -1;
        refresh();
        return;
    }
    m_selectedPet = index;
    CPetRecord& pet = m_pets[index];
    m_renameBox->SetText(pet.name);
    refresh();
    RefillOpenQualityWindow();
    m_petPreview->m_previewTinted = pet.tint != 0 ? 1 : 0;
    // All parts of the preview get the same colour, widened from the record's 16-bit tint.
    for (int32_t& c : m_petPreview->m_partColours) c = static_cast<int32_t>(Rgb565ToRgb888(static_cast<uint32_t>(pet.tint)));
    m_petPreview->hair = pet.lookId;
    m_petPreview->LoadAnimation();
    // This reads the selected pet, so it has to come after m_selectedPet is set. Points edited for
    // the previous pet but not sent are dropped.
    ResetPetPoints();
    if (CBuyWnd* shop = g_winGame ? g_winGame->m_buyWnd : nullptr) shop->m_selectedPet = -1;
    m_dirty = 1;
}

int CPersonWnd::OnPetListEvent(int code, int row) {
    // A right click selects as well, so that the popup menu acts on the pet under the pointer. Row
    // -1 is a click on no row and keeps the selection.
    if ((code == kListClick || code == kListRightClick) && row != -1) SelectPet(row);
    return 1;
}

// Both pages' scroll bars report here, so the page decides which view the position belongs to.
int CPersonWnd::OnScroll(int position, int) {
    if (m_page == 1) m_petList->SetTopRow(position);
    // The organisation note's bar: its position is the note's first shown line.
    if (m_page == 2 && m_noteView) m_noteView->m_firstVisible = position;
    return 1;
}

// Discards unsent edits by copying the record's numbers over them. With no difference left, minus,
// apply and reset go off, and plus stays on only if the pet has free points. Without a selected
// pet nothing changes.
void CPersonWnd::ResetPetPoints() {
    const CPetRecord* pet = SelectedPet();
    if (!pet) return;
    g_petFreePointsEdit = pet->freePoints;
    for (int a = 0; a < kAttributes; ++a) g_petAttrEdit[a] = pet->attributes[a];
    for (CImageButton* b : m_petMinusButtons) b->SetEnabled(false);
    m_applyPetPointsButton->SetEnabled(false);
    m_resetPetPointsButton->SetEnabled(false);
    if (g_winGame) g_winGame->m_petPointsPending = 0;
    for (CImageButton* b : m_petPlusButtons) b->SetEnabled(pet->freePoints > 0);
}

// Derives every button state from the difference between the edited numbers and the record. With 3
// free points and an attribute at 10, one plus gives 2 and 11: its minus, apply and reset go on.
// Taking the point back turns all three off again. It must run after each change to the edited
// numbers.
void CPersonWnd::UpdatePetAttributeButtons() {
    const CPetRecord* pet = SelectedPet();
    if (!pet) return;
    bool pending = g_petFreePointsEdit != pet->freePoints;
    for (int row = 0; row < kAttributes; ++row) {
        const int a = kRowAttribute[row];
        m_petPlusButtons[row]->SetEnabled(g_petFreePointsEdit >= 1);
        m_petMinusButtons[row]->SetEnabled(g_petAttrEdit[a] > pet->attributes[a]);
        pending = pending || g_petAttrEdit[a] != pet->attributes[a];
    }
    m_applyPetPointsButton->SetEnabled(pending);
    m_resetPetPointsButton->SetEnabled(pending);
    // DrawPetPage flashes the apply button while this flag is set.
    if (g_winGame) g_winGame->m_petPointsPending = pending ? 1 : 0;
}

// Takes the attribute's index, not its row. The point is moved only in the local copy, and the
// guard keeps the free points from going below zero.
void CPersonWnd::OnPetAttributePlus(int attribute) {
    CPersonWnd* w = Window();
    if (!w || !w->SelectedPet() || attribute < 0 || attribute >= kAttributes || g_petFreePointsEdit < 1) return;
    ++g_petAttrEdit[attribute];
    --g_petFreePointsEdit;
    w->UpdatePetAttributeButtons();
}

void CPersonWnd::OnPetAttributeMinus(int attribute) {
    CPersonWnd* w = Window();
    const CPetRecord* pet = w ? w->SelectedPet() : nullptr;
    // The record's value is the lower limit, so only points added since the last reset can be
    // taken back.
    if (!pet || attribute < 0 || attribute >= kAttributes || g_petAttrEdit[attribute] <= pet->attributes[attribute])
        return;
    --g_petAttrEdit[attribute];
    ++g_petFreePointsEdit;
    w->UpdatePetAttributeButtons();
}

void CPersonWnd::OnApplyPetPoints() {
    CPersonWnd* w = Window();
    const CPetRecord* pet = w ? w->SelectedPet() : nullptr;
    if (!pet) return;
    int32_t added[kAttributes];
    // The server gets the added points, not the totals, in attribute order and not in the order of
    // the rows. A record of 10 10 10 10 10 edited to 12 10 10 10 11 sends "gift 2 0 0 0 1".
    for (int a = 0; a < kAttributes; ++a) added[a] = g_petAttrEdit[a] - pet->attributes[a];
    Send("pet %x# gift %d %d %d %d %d\r\n", static_cast<unsigned>(pet->id), added[0], added[1], added[2], added[3],
         added[4]);
}

void CPersonWnd::OnResetPetPoints() {
    if (CPersonWnd* w = Window()) w->ResetPetPoints();
}

// Only sends the command, with the id in hexadecimal; the record is not changed here. OnHidePet
// works the same way.
void CPersonWnd::OnShowPet() {
    CPersonWnd* w = Window();
    if (const CPetRecord* pet = w ? w->SelectedPet() : nullptr) Send("pet %x# show\r\n", static_cast<unsigned>(pet->id));
}

void CPersonWnd::OnHidePet() {
    CPersonWnd* w = Window();
    if (const CPetRecord* pet = w ? w->SelectedPet() : nullptr) Send("pet %x# hide\r\n", static_cast<unsigned>(pet->id));
}

void CPersonWnd::OnPetItems() {
    CPersonWnd* w = Window();
    if (!w || !w->SelectedPet() || !g_winGame) return;
    // A reference to the pointer in g_winGame, so that a bag window created here is stored there
    // and used again next time.
    CItemWnd*& bag = g_winGame->m_itemWnd;
    if (!bag) bag = new CItemWnd(g_hInstance, 0, 0, 0, 0);
    bag->OpenForPet();
}

// Sends nothing itself: the command and the question go to the message window together. The id is
// written into the command now, so selecting another pet while the question is open does not
// change which pet it names.
void CPersonWnd::OnFreePet() {
    CPersonWnd* w = Window();
    const CPetRecord* pet = w ? w->SelectedPet() : nullptr;
    if (!pet || !g_winGame) return;
    CMessageWnd*& confirm = g_winGame->m_messageWnd;
    if (!confirm) confirm = new CMessageWnd(g_hInstance, 0, 0, 0, 0);
    char command[64];
    std::snprintf(command, sizeof command, "pet %x# free\r\n", static_cast<unsigned>(pet->id));
    // A copy of the name goes to OutgoingText, so the record's own name stays untouched.
    char name[CPetRecord::kNameSize];
    std::snprintf(name, sizeof name, "%s", pet->name);
    char first[256], last[256], text[600];
    std::snprintf(first, sizeof first, "%s", Line(573));
    std::snprintf(last, sizeof last, "%s", Line(574));
    std::snprintf(text, sizeof text, "%s%s?%s", first, OutgoingText(name), last);
    confirm->Ask(command, text);
}

// Works as a switch: an open window is closed, a closed one is filled from the selected pet and
// then shown. It can be closed without a selection but not opened.
void CPersonWnd::OnPetQuality() {
    CPersonWnd* w = Window();
    if (!w || !g_winGame) return;
    CPetQualityWnd*& quality = g_winGame->m_petQualityWnd;
    if (!quality) quality = new CPetQualityWnd(0, 0, 0, 0);
    if (quality->IsOpen()) {
        quality->Show(false);
        return;
    }
    if (CPetRecord* pet = w->SelectedPet()) {
        FillQualityWindow(*quality, *pet);
        quality->Show(true);
    }
}

void CPersonWnd::OnRenamePet() {
    CPersonWnd* w = Window();
    const CPetRecord* pet = w ? w->SelectedPet() : nullptr;
    if (!pet) return;
    // This is the box's own buffer, so the cleaned name also replaces what the player typed.
    char* text = w->m_renameBox->m_text;
    // Line breaks become blanks, so that a pasted name cannot start a second command line.
    for (char* p = text; *p; ++p)
        if (*p == '\r' || *p == '\n') *p = ' ';
    // Trimming comes after the line breaks were replaced, so breaks at either end go too. For "
    // Rex " start is 2 and end is 5, and three characters move to the front.
    size_t start = 0, end = std::strlen(text);
    while (start < end && text[start] == ' ') ++start;
    while (end > start && text[end - 1] == ' ') --end;
    // Source and target overlap in the same buffer, which memmove allows and memcpy does not.
    std::memmove(text, text + start, end - start);
    text[end - start] = 0;
    // The filter runs last, on exactly the text that is sent.
    if (g_winGame && g_winGame->m_wordFilter) g_winGame->m_wordFilter->Mask(text);
    Send("pet %x# rename %s\r\n", static_cast<unsigned>(pet->id), text);
    ClearInputFocus();
}

void CPersonWnd::OnTurnPetLeft() {
    CPersonWnd* w = Window();
    // The eight directions form a ring, so 7 is followed by 0.
    if (w && w->SelectedPet()) w->m_petPreview->cur_dir = (w->m_petPreview->cur_dir + 1) % 8;
}

void CPersonWnd::OnTurnPetRight() {
    CPersonWnd* w = Window();
    // Adding 7 is one step back in the ring of eight: 0 becomes 7. Subtracting 1 would give -1
    // there, as % keeps the sign.
    if (w && w->SelectedPet()) w->m_petPreview->cur_dir = (w->m_petPreview->cur_dir + 7) % 8;
}

void CPersonWnd::OnPetMenuItem(int item) {
    // The menu's other entry carries 2 and needs no action here.
    if (item == 1) InsertSelectedPetLink();
}

// Puts a link to the selected pet into the chat line, with the colour and the id in decimal,
// unlike the hexadecimal ids of the commands. An ordinary pet "Rex" with id 77 gives 16777215 as
// the colour, then [Rex]=77, between the tab marks.
void CPersonWnd::InsertSelectedPetLink() {
    const CPetRecord* pet = SelectedPet();
    CChatEdit* chat = g_winGame ? g_winGame->m_chatEdit : nullptr;
    if (!pet || !chat) return;
    char link[96];
    std::snprintf(link, sizeof link, "\t(%d,[%s]=%d\t)", pet->special ? kSpecialColour : kWhite, pet->name,
                  static_cast<int>(pet->id));
    chat->InsertText(link);
    chat->m_redrawAll = 1;
}

// ---- state countdowns -----------------------------------------------------------------------

void CPersonWnd::ClearExpiredPetStates() {
    for (int i = 0; i < m_petCount && i < kOwnPets; ++i)
        if (m_pets[i].stateSeconds == 1) {
            m_pets[i].stateSeconds = 0;
            RefreshPetRow(i);
        }
}

// Takes the time since the last call off a running countdown and returns what is left. The outputs
// hold either whole minutes or seconds, never both: 85 gives 1 minute and 0 seconds, 45 gives 0
// and 45. When it returns false they are left as they were.
bool CPersonWnd::GetPetStateTime(int* minutes, int* seconds) {
    if (!SelectedPet()) return false;
    for (int i = 0; i < m_petCount && i < kOwnPets; ++i) {
        CPetRecord& pet = m_pets[i];
        if (pet.stateSeconds == 0) continue;
        const int32_t now = static_cast<int32_t>(WallTime());
        // With 90 seconds left and a stamp 5 seconds old this gives 85. The stamp then moves to
        // now, or the same 5 seconds would be taken off again on the next call. Whoever sets
        // stateSeconds must set the stamp too.
        int32_t value = pet.stateSeconds - (now - m_petStateTime[i]);
        m_petStateTime[i] = now;
        if (value < 0) value = 0;
        pet.stateSeconds = value;
        // A countdown that ran out gives the row its colour back.
        if (value == 0) RefreshPetRow(i);
        *minutes = value >= 60 ? value / 60 : 0;
        *seconds = value >= 60 ? 0 : value;
        return true;
    }
    return false;
}

// ---- drawing --------------------------------------------------------------------------------

void CPersonWnd::DrawPetStateCountdown() {
    const CPetRecord* pet = SelectedPet();
    int minutes = 0, seconds = 0;
    if (!pet || pet->stateSeconds == 0 || !GetPetStateTime(&minutes, &seconds)) return;
    // Kept between frames to tell how long the same second has been on screen.
    static int lastSecond = -1, sameFrames = 0;
    char a[128], b[128], text[300];
    std::snprintf(a, sizeof a, "%s", Line(599));
    if (minutes > 0) {
        std::snprintf(b, sizeof b, "%s", Line(600));
        std::snprintf(text, sizeof text, "%s: %02d %s", a, minutes, b);
    } else {
        std::snprintf(b, sizeof b, "%s", Line(601));
        if (seconds != lastSecond) {
            lastSecond = seconds;
            sameFrames = 0;
        }
        // From 30 seconds down, a second is shown for its first 20 frames and then left blank
        // until the next one. The four blanks take the place of the two digits and the blanks
        // around them, so the text keeps its length in characters.
        if (seconds <= 30 && ++sameFrames > kBlinkFrames)
            std::snprintf(text, sizeof text, "%s:    %s", a, b);
        else
            std::snprintf(text, sizeof text, "%s: %02d %s", a, seconds, b);
    }
    ConvertTextInPlace(text);
    DrawWhite(m_x + 140, m_y + 85, text, kRed);
}

void CPersonWnd::DrawPetValues(WCanvas&) {
    const CPetRecord* pet = SelectedPet();
    if (!pet) return;
    char text[300], label[200];
    // Formats a label and its values, converts the whole line and draws it. The format must begin
    // with %s for the label. Both buffers are reused, so each line has to be drawn before the next
    // is built.
    auto labelled = [&](int x, int y, const char* format, int line, auto... values) {
        std::snprintf(label, sizeof label, "%s", Line(line));
        std::snprintf(text, sizeof text, format, label, values...);
        ConvertTextInPlace(text);
        DrawWhite(m_x + x, m_y + y, text);
    };
    labelled(228, 78, "%s:%d", 174, pet->level);
    labelled(51, 239, "%s:%d", 597, pet->value597);
    std::snprintf(text, sizeof text, "%d / %d", pet->value583, pet->value583Max);
    DrawWhite(m_x + 78, m_y + 275, text);
    std::snprintf(text, sizeof text, "%d / %d", pet->value584, pet->value584Max);
    DrawWhite(m_x + 78, m_y + 296, text);
    const int32_t ranges[4][2] = {{pet->range585Min, pet->range585Max},
                                  {pet->range586Min, pet->range586Max},
                                  {pet->range587Min, pet->range587Max},
                                  {pet->range588Min, pet->range588Max}};
    const int rangeY[4] = {314, 333, 352, 371};
    for (int r = 0; r < 4; ++r) {
        const int32_t max = ranges[r][1], reference = pet->rangeReference[r];
        std::snprintf(text, sizeof text, "%d - %d", ranges[r][0], max);
        // The colour compares the upper value with its reference: 120 against 100 is green, 80 is
        // red, and equal is white. The lower value has no influence.
        DrawWhite(m_x + 78, m_y + rangeY[r], text, max > reference ? kGreen : max < reference ? kRed : kWhite);
    }
    std::snprintf(text, sizeof text, "%d", pet->value589);
    DrawWhite(m_x + 78, m_y + 390, text);
    std::snprintf(text, sizeof text, "%d", pet->value590);
    DrawWhite(m_x + 78, m_y + 409, text);
    FormatPetPercent(text, sizeof text, pet->growth);
    DrawWhite(m_x + 78, m_y + 428, text);
    for (int row = 0; row < kAttributes; ++row) {
        const int a = kRowAttribute[row];
        // The edited value is shown, in green as long as it differs from the record, so the player
        // sees which points are not yet sent.
        const int colour = g_petAttrEdit[a] == pet->attributes[a] ? kWhite : kGreen;
        DrawWhite(m_x + 182, m_y + kRowY[row], Line(kRowLabel[row]), colour);
        std::snprintf(text, sizeof text, "%d", g_petAttrEdit[a]);
        DrawWhite(m_x + 223, m_y + kRowY[row], text, colour);
    }
    labelled(183, 405, "%s%d", 582, g_petFreePointsEdit);
    labelled(24, 453, "%s%d / %d", 595, pet->experience, pet->nextExperience);
    if (pet->mark598) DrawWhite(m_x + 178, m_y + 207, Line(598), 0x008000);
}

void CPersonWnd::DrawPetPage(WCanvas& canvas) {
    static unsigned pageFrames = 0;
    if (m_petMenu->IsOpen()) m_petMenu->Draw(canvas);
    if (++pageFrames == kStateSweepFrames) ClearExpiredPetStates();
    m_petList->Draw(canvas, 0, 255);
    m_petListScroll->Render(canvas);
    char text[300], label[200];
    std::snprintf(label, sizeof label, "%s", Line(596));
    std::snprintf(text, sizeof text, "%s%d", label, static_cast<int>(m_petCount));
    ConvertTextInPlace(text);
    DrawWhite(m_x + 176, m_y + 239, text);
    const int labelY[8] = {275, 296, 314, 333, 352, 371, 390, 409};
    for (int k = 0; k < 8; ++k) DrawWhite(m_x + 22, m_y + labelY[k], Line(583 + k));
    DrawWhite(m_x + 22, m_y + 428, Line(832));
    const CPetRecord* pet = SelectedPet();
    if (pet) {
        m_renameBox->DrawAt(canvas, m_x, m_y, 0);
        DrawPetValues(canvas);
        DrawPetStateCountdown();
        if (pet->special && m_petSign.m_data) {
            m_petSign.m_sprite.SetUserData(255);
            canvas.SetPos(m_x + 192, m_y + 105).Draw(m_petSign.m_sprite);
        }
        // Each animation frame lasts three game frames: counts 0 to 2 give 0, count 3 gives 1.
        m_petPreview->cur_frame = g_winGame ? g_winGame->m_frameCount / 3 : 0;
        m_petPreview->DrawAt(canvas, m_x + 165, m_y + 205, nullptr);
    }
    if (g_winGame && g_winGame->m_petPointsPending)
        DrawApplyFlash(canvas, m_applyPetPointsButton, g_winGame->m_petPointsAnimFrame);
    for (int i = 0; i < m_activeButtonCount; ++i) m_activeButtons[i]->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
}

// ---- input ----------------------------------------------------------------------------------

int CPersonWnd::PetLButtonDown(WPARAM wParam, LPARAM lParam, int x, int y) {
    if (m_petList->ClickRow(wParam, lParam)) {
        // The link is built from the selection, so this has to follow ClickRow.
        if (ShiftHeld(wParam)) InsertSelectedPetLink();
        return 1;
    }
    if (m_petListScroll->OnLButtonDown(wParam, lParam)) return 1;
    for (int i = 0; i < m_textBoxCount; ++i) {
        CEditBox* box = m_textBoxes[i];
        if (x >= box->m_x && x <= box->m_x + box->m_width && y >= box->m_y && y <= box->m_y + box->m_height) {
            ClearInputFocus();
            SetInputFocus(box, 0);
            // The box gets the window's coordinates packed as in a mouse message, x in the low
            // word and y in the high one: 60 and 240 become 0x00F0003C.
            box->OnLButtonDown(wParam, static_cast<LPARAM>((x & 0xFFFF) | (y << 16)));
            return 1;
        }
    }
    // Takes clicks on the line with label 597, the same rectangle for which PetMouseMove shows a
    // hint.
    if (x > 49 && x <= 137 && y > 231 && y < 261) return 1;
    CMouseCursor* cursor = g_winGame ? g_winGame->m_cursor : nullptr;
    const CPetRecord* pet = SelectedPet();
    // Dropping a carried item on the pet's figure. The cursor exists only if g_winGame does, so
    // g_winGame needs no second check inside.
    if (pet && cursor && cursor->m_mode == kCarryItemMode && x > 117 && x <= 214 && y > 115 && y <= 219) {
        CarriedItem carried;
        CItemBag* bag = g_winGame->m_itemBag;
        if (bag && PeekCarriedItem(&carried)) {
            const int kind = bag->GetKind(carried.sourceSlot);
            // Only these item kinds are used on the pet, and sending the command ends the
            // carrying. Any other kind stays on the cursor, but the click still counts as handled.
            if (kind == 9 || kind == 10 || kind == 11 || kind == 26) {
                Send("use %x# pet %x#\r\n", static_cast<unsigned>(carried.itemId), static_cast<unsigned>(pet->id));
                EndCarry();
            }
        }
        return 1;
    }
    return -1;
}

int CPersonWnd::PetMouseMove(WPARAM wParam, LPARAM lParam, int x, int y) {
    if (m_petList->HoverRow(wParam, lParam) || m_petListScroll->OnMouseMove(wParam, lParam)) return 1;
    CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr;
    auto hint = [&](int line, int anchorY, int centreX) {
        if (!box) return;
        box->SetAnchor(m_y + anchorY, m_y + anchorY, m_x + centreX, 1);
        // The precision limits the text to 499 bytes in addition to the size of the box's buffer.
        std::snprintf(box->m_text, sizeof box->m_text, "%.499s", Line(line));
        ConvertTextInPlace(box->m_text);
    };
    if (x >= 50 && x <= 137 && y >= 232 && y <= 260) {
        hint(636, 272, 50);
        return 1;
    }
    const CPetRecord* pet = SelectedPet();
    // The hint over the experience line appears only once the pet has reached the amount needed,
    // for example 500 of 500.
    if (pet && x >= 21 && x <= 291 && y >= 452 && y <= 518 && pet->experience >= pet->nextExperience) {
        hint(637, 492, 21);
        return 1;
    }
    return -1;
}

int CPersonWnd::PetRButtonDown(WPARAM wParam, LPARAM lParam) {
    if (!m_petList->RightClickRow(wParam, lParam)) return -1;
    CPopupMenu* menu = m_petMenu;
    menu->Clear();
    if (SelectedPet()) {
        constexpr PopupItemCallback kItem = PopupMethod<CPersonWnd, &CPersonWnd::OnPetMenuItem>();
        // The callback and argument go into the slot at m_count before AddItem, which moves the
        // count on. Set afterwards, they would belong to the next entry.
        menu->m_callbacks[menu->m_count] = kItem;
        menu->m_args[menu->m_count] = 1;
        menu->AddItem(Line(900), 0);
        menu->m_callbacks[menu->m_count] = kItem;
        menu->m_args[menu->m_count] = 2;
        menu->AddItem(Line(19), 0);
    }
    menu->OpenAt(MouseX(lParam), MouseY(lParam));
    return 1;
}
