/*
 * Runs the character selection page: server records fill the slots, one slot is selected, and the
 * buttons start login or delete requests. A request has two steps: StartRequest connects and sets
 * a flag, then SendLogin or SendDeleteUser builds the line, and EndRequest ends the wait. A delete
 * passes from the name prompt through AskDelete to a question and ConfirmDelete, in windows
 * borrowed from the game screen. SelectSlot keeps buttons, figures and m_clickList in step with
 * the selection and its mark. Slots count from 1 in records and command lines, from 0 inside the
 * page.
 */
#include "client/login/sel_person_wnd.h"

#include "client/ui/dialog_services.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "client/login/login_common.h"
#include "client/login/login_conversation.h"
#include "client/login/login_wnd.h"
#include "client/login/new_login_wnd.h"
#include "client/login/server_wnd.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/shell/sound.h"
#include "client/shell/startup.h"
#include "client/shell/title.h"
#include "client/ui/text_ring.h"
#include "client/game/win_game.h"
#include "client/quest/talk_wnd.h"
#include "client/ui/animation.h"
#include "client/ui/button.h"
#include "client/ui/input_focus.h"
#include "client/ui/picture.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"

// The button callbacks are static and find the page through this pointer, so they do nothing
// useful while it is null; the destructor clears it.
CSelPersonWnd* g_selPersonWnd = nullptr;

// The lambdas capture nothing and read g_selPersonWnd at each call, so they can be installed
// before the page exists and stay valid after it is deleted.
void InstallCharacterSelectHooks() {
    g_dialogServices.characterSelectOpen = [] { return g_selPersonWnd && g_selPersonWnd->IsOpen(); };
    g_dialogServices.askDeleteCharacter = [](const char* answer) {
        if (g_selPersonWnd) g_selPersonWnd->AskDelete(answer);
    };
}

struct CSelPersonWnd::Art {
    WAlphaBitmap background;
    bool hasBackground = false;
    CPicture slotImages[kSlots];   // highlighted
    CPicture slotNormal[kSlots];
    CPicture framePieces[10];      // 1..9
    CAnimation sel;                // under the selected preview
    CAnimation sel2;               // over it
    // Both counters count draws, not frames: a frame is held for three draws.
    int selCounter = 0;
    int sel2Counter = 0;
};

namespace {

constexpr int kButtonSound = 2024;
constexpr int kWhite = 0xFFFFFF;

// The first four numbers are the plate that takes clicks and hovering, then come the point the
// figure is drawn at and the places of the two rotate buttons.
struct SlotGeometry {
    int x, y, w, h;
    int previewX, previewY;
    int leftX, leftY, rightX, rightY;
};
constexpr SlotGeometry kSlotGeometry[CSelPersonWnd::kSlots] = {
    {279, 347, 203, 98, 405, 419, 140, 226, 265, 226}, {493, 347, 203, 98, 619, 419, 330, 226, 455, 226},
    {565, 239, 203, 98, 691, 310, 520, 226, 645, 226}, {499, 142, 203, 98, 625, 213, 140, 429, 265, 429},
    {314, 142, 203, 98, 429, 212, 330, 429, 455, 429}, {220, 239, 203, 98, 335, 309, 520, 429, 645, 429},
};

// Where a marked character's line and its frame stand: above the figure's head, below the
// strips its picture draws across the top, and clear of the figures, plates and selection
// marks of the other slots, so that the line reads whole on every slot whichever are filled.
// The third slot's stands further right, off the fourth figure's feet; the sixth slot's further
// left, off the fifth figure's markers. Offsets from the preview point; the frame is
// kMarkColumns pieces of 7 pixels by two rows of 14.
struct MarkPlace {
    int dx, dy;
};
// An offset of -77 centres the frame on the preview point, being half of 22 * 7 = 154 pixels. For
// the first slot the frame starts at (405 - 77, 419 - 131) = (328, 288).
constexpr MarkPlace kMarkPlace[CSelPersonWnd::kSlots] = {{-77, -131}, {-77, -131}, {-51, -131},
                                                         {-77, -131}, {-77, -131}, {-127, -131}};
constexpr int kMarkColumns = 22;
// The box that says the marked character can be deleted now, with its Delete now button: in
// the left-hand column under Keep and Back, where it covers no figure.
constexpr int kReadyBoxX = 30, kReadyBoxY = 420, kReadyColumns = 27, kReadyRows = 4;
// Derived from the box so that both move together: the button stands at (91, 446) in a box of 27 *
// 7 = 189 by 4 * 14 = 56 pixels that starts at (30, 420).
constexpr int kReadyButtonX = kReadyBoxX + 61, kReadyButtonY = kReadyBoxY + 26;

// Copies `size` bytes of a record field into a zeroed buffer and removes trailing blanks.
void CopyField(const CRecordReader& record, size_t offset, size_t size, char* dst, size_t dstSize) {
    std::memset(dst, 0, dstSize);
    // One byte is kept for the terminating zero, so a field too long for the buffer is cut;
    // dstSize must be at least 1.
    const size_t n = size < dstSize - 1 ? size : dstSize - 1;
    record.CopyBytes(offset, dst, n);
    dst[n] = 0;
    ConvertTextInPlace(dst);
    // Measured after the conversion, so the trimming works on the converted text. AskDelete
    // compares the typed name with the trimmed one, which padding would make unequal.
    size_t length = std::strlen(dst);
    while (length > 0 && dst[length - 1] == ' ') dst[--length] = 0;
}

void DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y) {
    if (picture.m_data) canvas.SetPos(x, y).Draw(picture.m_sprite, kDrawOpaque);
}

// Counts 7 pixels for each byte. Eight letters in a width of 143 take 56, so they start (143 - 56)
// / 2 = 43 pixels in; text wider than the field sticks out on both sides.
void CentredText(int x, int width, int y, const char* text) {
    if (!g_mainWindow) return;
    const int textWidth = int(std::strlen(text)) * 7;
    g_mainWindow->DrawPlainText(x + (width - textWidth) / 2, y, text, kWhite);
}

// The page member that receives the button owns it, and the page's destructor deletes it.
CImageButton* MakeButton(void* parent, int x, int y, const char* image, const char* caption, ButtonCallback callback) {
    auto* button = new CImageButton(parent, x, y, 0, 0, caption, "Arial", 700, 13, 6, 0, 0);
    button->SetImage(image);
    button->m_onClick = callback;
    return button;
}

// The rotate buttons: which slot a callback stands for is fixed by the callback itself.
template <int Slot, int Step>
void RotateSlot() {
    CSelPersonWnd* page = g_selPersonWnd;
    if (!page) return;
    CCharacter& figure = page->m_previews[Slot];
    // Adding 8 keeps the sum from going negative: direction 0 with step -1 gives 7 % 8 = 7, and
    // direction 7 with step 1 gives 8 + 8 = 16, so 0.
    figure.cur_dir = (figure.cur_dir + Step + 8) % 8;
    page->SelectSlot(Slot);
}

// A callback takes no argument, so each slot needs a function of its own; the pack expands to an
// array of them in the order of the slots listed.
template <int... Slots>
constexpr ButtonCallback kRotateLeft[] = {&RotateSlot<Slots, 1>...};
template <int... Slots>
constexpr ButtonCallback kRotateRight[] = {&RotateSlot<Slots, -1>...};

}  // namespace

// The arguments are ignored, as the page covers the whole game area. Pictures that fail to load
// leave their slot in Art empty, and the drawing code tests for that.
CSelPersonWnd::CSelPersonWnd(void*, int, int, int, int) : CWidget(0, 0, kGameAreaWidth, kGameAreaHeight) {
    m_homeX = 0;
    m_homeY = 0;
    m_art = new Art;
    WFile::OpenDataFile("menu/selperson.dat");
    WFile::OpenDataFile("menu/share.dat");
    {
        WFile file;
        if (file.Load("menu/selperson/back.tga") == 0)
            m_art->hasBackground = m_art->background.LoadTGA(file.GetData(), size_t(file.GetSize()));
    }
    char path[64];
    for (int i = 0; i < kSlots; ++i) {
        std::snprintf(path, sizeof path, "menu/selperson/%d.tcb", i + 1);
        m_art->slotImages[i].LoadTcb(path);
        std::snprintf(path, sizeof path, "menu/selperson/n%d.tcb", i + 1);
        m_art->slotNormal[i].LoadTcb(path);
    }
    for (int i = 1; i <= 9; ++i) {
        std::snprintf(path, sizeof path, "menu/selperson/notice/%d.tcb", i);
        m_art->framePieces[i].LoadTcb(path);
    }
    m_art->sel.LoadTca("menu/selperson/sel.tca");
    m_art->sel2.LoadTca("menu/selperson/sel2.tca");

    // The slot numbers must be listed in ascending order without gaps, because the loop below
    // takes entry i for slot i.
    constexpr auto& left = kRotateLeft<0, 1, 2, 3, 4, 5>;
    constexpr auto& right = kRotateRight<0, 1, 2, 3, 4, 5>;
    for (int i = 0; i < kSlots; ++i) {
        const SlotGeometry& g = kSlotGeometry[i];
        m_rotateLeft[i] = MakeButton(this, g.leftX, g.leftY, "menu/newlogin/left_button.tca", nullptr, left[i]);
        m_rotateRight[i] = MakeButton(this, g.rightX, g.rightY, "menu/newlogin/right_button.tca", nullptr, right[i]);
    }
    m_enterButton = MakeButton(this, 695, 473, "menu/selperson/enter.tca", nullptr, &CSelPersonWnd::OnEnterGame);
    m_createButton = MakeButton(this, 695, 521, "menu/selperson/create.tca", nullptr, &CSelPersonWnd::OnCreate);
    m_deleteButton = MakeButton(this, 82, 344, "menu/selperson/new_button.tca", LanguageLine(733), &CSelPersonWnd::OnDeleteButton);
    // Stands at the same place as the delete button. SelectSlot puts just one of the two into
    // m_clickList, and that one is drawn and takes clicks.
    m_action3Button = MakeButton(this, 82, 344, "menu/selperson/new_button.tca", LanguageLine(734), &CSelPersonWnd::OnSlotAction3);
    m_action2Button = MakeButton(this, kReadyButtonX, kReadyButtonY, "menu/selperson/new_button.tca", LanguageLine(735), &CSelPersonWnd::OnSlotAction2);
    m_backButton = MakeButton(this, 82, 378, "menu/selperson/new_button.tca", LanguageLine(736), &CSelPersonWnd::OnBack);
    // Both stay disabled until SelectSlot meets a slot that is occupied and not marked.
    m_enterButton->SetEnabled(false);
    m_deleteButton->SetEnabled(false);
    m_clickCount = 0;
    for (int i = 0; i < kSlots; ++i) m_clickList[m_clickCount++] = m_rotateLeft[i];
    for (int i = 0; i < kSlots; ++i) m_clickList[m_clickCount++] = m_rotateRight[i];
    for (CImageButton* b : {m_createButton, m_enterButton, m_backButton, m_deleteButton, m_action2Button})
        m_clickList[m_clickCount++] = b;
    WFile::CloseDataFile("menu/selperson.dat");
}

CSelPersonWnd::~CSelPersonWnd() {
    // Deleted through the members, not through m_clickList, which leaves out the rotate buttons of
    // empty slots and holds only one of the delete and undo buttons.
    CImageButton* all[] = {m_enterButton, m_createButton, m_deleteButton, m_action3Button, m_action2Button, m_backButton};
    for (CImageButton* b : all) {
        if (g_hoveredImageButton == b) g_hoveredImageButton = nullptr;
        delete b;
    }
    for (int i = 0; i < kSlots; ++i) {
        for (CImageButton* b : {m_rotateLeft[i], m_rotateRight[i]}) {
            if (g_hoveredImageButton == b) g_hoveredImageButton = nullptr;
            delete b;
        }
        m_previews[i].ReleaseResources();
    }
    delete m_art;
    if (g_selPersonWnd == this) g_selPersonWnd = nullptr;
}

int CSelPersonWnd::OccupiedCount() const {
    int n = 0;
    for (int i = 0; i < kSlots; ++i)
        if (SlotOccupied(i)) ++n;
    return n;
}

// Closing the page forgets a pending created slot, and both opening and closing stop the login
// time-out.
void CSelPersonWnd::Show(bool open) {
    m_dirty = 1;
    const bool wasOpen = m_open != 0;
    m_open = open ? 1 : 0;
    if (open) {
        // A page that comes up selects the first slot, or the character just made once its
        // record is in (the records of the slots before it may come first). The server's answer
        // to a delete shows the page again while it is up: the character the player acted on
        // stays selected (the delete line took the selection away), else the selection stays
        // as it was.
        int slot = 0;
        // m_createdSlot is -1 when no creation is awaited, so SlotOccupied has to answer false for
        // that. If the new character's record is not in yet, the index is kept for a later Show.
        if (SlotOccupied(m_createdSlot)) {
            slot = m_createdSlot;
            m_createdSlot = -1;
        } else if (wasOpen && m_selected >= 0)
            slot = m_selected;
        else if (wasOpen && m_requestSlot >= 0 && SlotOccupied(m_requestSlot))
            slot = m_requestSlot;
        SelectSlot(slot);
    } else {
        m_createdSlot = -1;
    }
    g_loginTimer = 0;
}

void CSelPersonWnd::SetEnterButtonState(int state) {
    if (m_enterButton) m_enterButton->m_state = state;
}

// Besides the figures it drops all three remembered slot indices, which would otherwise point at
// characters that are gone.
void CSelPersonWnd::ResetPreviews() {
    for (int i = 0; i < kSlots; ++i) {
        m_previews[i].Reset();
        m_looks[i] = SlotPreview();
        m_slotTexts[i][0] = 0;
    }
    m_selected = -1;
    m_requestSlot = -1;
    m_createdSlot = -1;
}

// Rebuilds the list as left buttons, right buttons, then five fixed entries. With two characters,
// 0 to 3 rotate, 4 is create, 5 back, 6 enter, 7 delete or undo and 8 delete now. SelectSlot and
// Draw compute indices from this layout, so a change of order here has to be made there too. The
// undo button is lost from the list until SelectSlot runs again.
void CSelPersonWnd::RebuildClickList() {
    m_clickCount = 0;
    for (int i = 0; i < kSlots; ++i)
        if (SlotOccupied(i)) m_clickList[m_clickCount++] = m_rotateLeft[i];
    for (int i = 0; i < kSlots; ++i)
        if (SlotOccupied(i)) m_clickList[m_clickCount++] = m_rotateRight[i];
    for (CImageButton* b : {m_createButton, m_backButton, m_enterButton, m_deleteButton, m_action2Button})
        m_clickList[m_clickCount++] = b;
    m_createButton->SetEnabled(OccupiedCount() < kSlots);
}

// An index out of range is ignored; an empty slot may be selected, which is how a place for a new
// character is chosen. It is also called for the slot already selected, to refresh the buttons
// after its mark has changed.
void CSelPersonWnd::SelectSlot(int index) {
    if (index < 0 || index >= kSlots) return;
    // Selecting the same slot again lets its animation run on instead of starting over.
    if (index != m_selected) m_art->selCounter = 0;
    m_selected = index;
    for (int i = 0; i < kSlots; ++i)
        if (SlotOccupied(i)) m_previews[i].is_trans = 130;
    // The index of the delete entry in the rebuilt list: two rotate buttons for each character,
    // then create, back and enter. Two characters give 2 * 2 + 3 = 7.
    const int position = 2 * OccupiedCount() + 3;
    if (position < m_clickCount) {
        if (SlotMarked(index)) {
            m_action3Button->SetEnabled(true);
            m_clickList[position] = m_action3Button;
        } else {
            m_clickList[position] = m_deleteButton;
        }
    }
    // Empty and marked slots take the other branch and lose both buttons, so entering and deleting
    // start only from an unmarked character.
    if (SlotOccupied(index) && !SlotMarked(index)) {
        m_deleteButton->SetEnabled(true);
        m_enterButton->SetEnabled(true);
        m_previews[index].is_trans = -1;
        m_previews[index].action = 1;
    } else {
        m_enterButton->SetEnabled(false);
        m_deleteButton->SetEnabled(false);
    }
    m_dirty = 1;
}

// Handles both record forms. A slot byte of 0 becomes -1 and is dropped, as is an id of 0 or less,
// and the slot then keeps what it had. An accepted record replaces the slot completely, deletion
// mark included.
void CSelPersonWnd::FillSlot(const CRecordReader& record, bool look) {
    const int slot = record.U8(3) - 1;
    const int32_t id = record.I32(4);
    if (slot < 0 || slot >= kSlots || id <= 0) return;
    CCharacter& c = m_previews[slot];
    SlotPreview& p = m_looks[slot];
    c.Reset();
    p = SlotPreview();
    c.id = id;
    c.real_id = id;
    p.number = record.U8(8);
    c.cloth = record.I32(9);
    // In the short form the name's 12 bytes start at 13 and the text follows at 25. The look form
    // has both 40 bytes later, at 53 and 65.
    size_t nameAt = 13, textAt = 25;
    if (look) {
        nameAt = 53;
        textAt = 65;
        // The same look block as a person record's, at byte 13: the looks, the hair look, the
        // part colours, the posture and the weapon variant.
        ReadLookBlock(&c, record, 13, LookBlockForm::kSelect);
        if (c.weapon == 0) c.weapon = 60;
    } else {
        c.weapon = 60;
    }
    CopyField(record, nameAt, 12, c.charname, sizeof c.charname);
    CopyField(record, textAt, 6, m_slotTexts[slot], sizeof m_slotTexts[slot]);
    c.action = 4;
    c.is_trans = 130;
    c.iFlag = CCharacter::kPerson;
    c.cur_dir = 7;
    c.m_previewMode = 1;
    c.LoadAnimation();
}

void CSelPersonWnd::SetCharacter(const CRecordReader& record) {
    FillSlot(record, false);
    RebuildClickList();
    EndCreation();
}

// The look record also clears the three delete flags, but leaves m_busy, the flag of an enter
// request, as it is.
void CSelPersonWnd::SetCharacterLook(const CRecordReader& record) {
    FillSlot(record, true);
    RebuildClickList();
    EndCreation();
    m_deleteType1 = m_deleteType3 = m_deleteType2 = 0;
}

void CSelPersonWnd::EndCreation() {
    CNewLoginWnd* create = g_newLoginWnd;
    if (!create) return;
    // The first record of the answer to a creation: the page is to come up on its slot.
    if (create->m_busy && create->m_slot >= 1 && create->m_slot <= kSlots) m_createdSlot = create->m_slot - 1;
    create->m_busy = 0;
}

// Stores the time from which the character can be deleted for good; 0 means no mark. Draw compares
// it with the wall clock to decide whether to show the box with the delete now button.
void CSelPersonWnd::SetCharacterValue(const CRecordReader& record) {
    const int slot = record.U8(3) - 1;
    if (slot < 0 || slot >= kSlots || record.I32(4) <= 0) return;
    m_looks[slot].deletionMark = record.I32(8);
    // The mark comes after the slot's look, which selected a slot already: the selected slot's
    // buttons follow its mark (a marked character can be neither entered nor deleted again).
    if (slot == m_selected) SelectSlot(slot);
    m_dirty = 1;
}

// Only every kSlots-th call looks at the slots; the calls between just count. If no slot has a
// character then, the page goes straight to creation.
void CSelPersonWnd::CheckNoCharacter() {
    if (++m_noCharacterChecks < kSlots) return;
    m_noCharacterChecks = 0;
    for (int i = 0; i < kSlots; ++i)
        if (m_previews[i].id > 0) return;
    // Selecting the first slot makes FindFreeSlot return 1 for the creation window.
    SelectSlot(0);
    OnCreate();
}

// Returns a slot number counted from 1, or -1 when all are taken. An empty selected slot wins over
// the first free one: with index 3 selected and empty the answer is 4, even if index 0 is free.
int CSelPersonWnd::FindFreeSlot() const {
    if (m_selected >= 0 && m_selected < kSlots && !SlotOccupied(m_selected)) return m_selected + 1;
    for (int i = 0; i < kSlots; ++i)
        if (!SlotOccupied(i)) return i + 1;
    return -1;
}

// ---- requests ------------------------------------------------------------------------------

void CSelPersonWnd::StartRequest(uint8_t enter, uint8_t type1, uint8_t type3, uint8_t type2) {
    SetLoginCursorMode(kWaitCursorMode);
    ConnectToChosenServer(true);
    m_busy = enter;
    m_deleteType1 = type1;
    m_deleteType3 = type3;
    m_deleteType2 = type2;
    m_requestSlot = m_selected;
}

void CSelPersonWnd::EndRequest() {
    // Has to be read before the next line clears the flags it depends on.
    const bool waited = AnyRequest();
    m_busy = m_deleteType1 = m_deleteType3 = m_deleteType2 = 0;
    CancelLoginCursorMode();
    // The wait is over, and with it the login time-out.
    g_loginTimer = 0;
    // A delete for good emptied its slot when its line went out: nothing is selected then.
    const int slot = m_selected >= 0 ? m_selected : waited && SlotOccupied(m_requestSlot) ? m_requestSlot : -1;
    m_requestSlot = -1;
    // The buttons follow the selection again: enter and delete for a character that can take
    // them, undo for a marked one.
    if (slot >= 0)
        SelectSlot(slot);
    else
        SetEnterButtonState(kButtonNormal);
    m_dirty = 1;
}

// Does not test whether the slot is occupied and unmarked: the button is disabled for other slots,
// and OnChar and the double click test before calling.
void CSelPersonWnd::OnEnterGame() {
    CSelPersonWnd* page = g_selPersonWnd;
    if (!page || page->m_selected < 0) return;
    page->m_enterButton->SetEnabled(false);
    page->StartRequest(1, 0, 0, 0);
}

// Leaves m_deleteId alone: AskDelete stored it when it put the question, and SendDeleteUser reads
// it from there.
void CSelPersonWnd::ConfirmDelete() {
    CSelPersonWnd* page = g_selPersonWnd;
    if (!page) return;
    page->m_dirty = 1;
    if (page->m_selected < 0) return;
    page->m_enterButton->SetEnabled(false);
    page->m_deleteButton->SetEnabled(false);
    page->StartRequest(0, 1, 0, 0);
}

// Starts the request that undoes a deletion mark. No question precedes it, so the id is stored
// here.
void CSelPersonWnd::OnSlotAction3() {
    CSelPersonWnd* page = g_selPersonWnd;
    if (!page || page->m_selected < 0) return;
    page->m_enterButton->SetEnabled(false);
    page->m_deleteButton->SetEnabled(false);
    page->m_deleteId = page->m_previews[page->m_selected].id;
    page->StartRequest(0, 0, 1, 0);
}

// Starts the request that deletes a marked character for good. Like the undo it skips AskDelete
// and so stores the id itself.
void CSelPersonWnd::OnSlotAction2() {
    CSelPersonWnd* page = g_selPersonWnd;
    if (!page || page->m_selected < 0) return;
    page->m_enterButton->SetEnabled(false);
    page->m_deleteButton->SetEnabled(false);
    page->m_deleteId = page->m_previews[page->m_selected].id;
    page->StartRequest(0, 0, 0, 1);
}

void CSelPersonWnd::OnCreate() {
    CSelPersonWnd* page = g_selPersonWnd;
    if (!page) return;
    if (!g_newLoginWnd) g_newLoginWnd = new CNewLoginWnd(g_hInstance, 0, 0, 0, 0);
    g_newLoginWnd->Show(true);
    // Stored after Show, so this number stands whatever Show does with the slot. It is found
    // before the page closes, while the selection still tells which empty slot the player picked.
    g_newLoginWnd->m_slot = page->FindFreeSlot();
    page->Show(false);
}

// Modes 1 and 2 return to the server list; any other mode, and a missing main window, returns to
// the login window.
void CSelPersonWnd::OnBack() {
    if (g_selPersonWnd) g_selPersonWnd->Show(false);
    const int mode = g_mainWindow ? g_mainWindow->m_loginMode : 0;
    if (mode == 1 || mode == 2) {
        if (g_serverWnd) g_serverWnd->Show(true);
    } else if (g_loginWnd) {
        g_loginWnd->Show(true);
    }
}

void CSelPersonWnd::OnDeleteButton() {
    CSelPersonWnd* page = g_selPersonWnd;
    if (!page || !g_winGame) return;
    if (!g_winGame->m_answerWnd) g_winGame->m_answerWnd = new CAnswerWnd(g_hInstance, 0, 0, 0, 0);
    // A prompt as record 63's payload: sub-type 32, an input limit of 20 (int32) and the question.
    uint8_t prompt[256] = {};
    const char* text = LanguageLine(739);
    // The cap of 200 leaves the zeroed tail of the buffer as terminator: the text starts at 5 and
    // ends at 205 at the latest, out of 256 bytes.
    const size_t length = std::min<size_t>(std::strlen(text), 200);
    prompt[0] = 32;
    // The low byte of the little-endian limit; the three bytes after it stay 0.
    prompt[1] = 20;
    std::memcpy(prompt + 5, text, length);
    g_winGame->m_answerWnd->OnPromptMessage(CRecordReader(prompt, sizeof prompt));
    page->m_dirty = 1;
}

// Second step of a delete: takes the name typed into the prompt and, if it is the selected
// character's, puts the final question. Nothing is sent to the server here. An empty answer or an
// empty slot ends it silently.
void CSelPersonWnd::AskDelete(const char* answer) {
    const int s = m_selected;
    if (s < 0 || !SlotOccupied(s) || !answer || !answer[0]) return;
    CAnswerWnd* answerWnd = g_winGame ? g_winGame->m_answerWnd : nullptr;
    if (answerWnd && answerWnd->IsOpen()) {
        // The comparison is exact, upper and lower case included. A wrong name closes the prompt,
        // so the player has to begin again with the delete button.
        if (std::strcmp(answer, m_previews[s].charname) != 0) {
            ShowLoginNotice(LanguageLine(737));
            answerWnd->Show(false);
            return;
        }
        answerWnd->Show(false);
    }
    char question[1024];
    // After the character's details come two answers, each a caption line and a command word line.
    // Character 27 starts each of these four lines, and the argument list has to keep its four 27s
    // in step with the %c marks.
    std::snprintf(question, sizeof question, "%s\n%s: %s\n%s: %d\nID: %d\n%s: %s\n%c%s.\n%cDELETE\n%c%s.\n%cCLOSE\n",
                  LanguageLine(738), LanguageLine(490), m_previews[s].charname, LanguageLine(174), m_looks[s].number,
                  m_previews[s].id, LanguageLine(208), m_slotTexts[s], 27, LanguageLine(31), 27, 27, LanguageLine(704), 27);
    // Kept for the line to be sent later, when the selection may already have been cleared.
    m_deleteId = m_previews[s].id;
    if (!g_winGame) return;
    if (!g_winGame->m_talkWnd) g_winGame->m_talkWnd = new CTalkWnd(g_hInstance, 0, 0, 0, 0);
    g_winGame->m_talkWnd->m_keepOpen = 1;
    g_winGame->m_talkWnd->SetText(question);
    g_winGame->m_talkWnd->Show(true);
}

// Builds the login line for the current login mode: account name and password digits in mode 0,
// account name and launcher value in mode 1, launcher token in the others. The last field is the
// slot counted from 1, so index 0 is sent as 1.
void CSelPersonWnd::SendLogin() {
    const int s = m_selected;
    if (s < 0 || s >= kSlots || !g_winGame) return;
    // The two starting hot keys are for the character just made: entering another one (the
    // page selects the first slot when it opens after the creation) leaves its keys as they are.
    if (g_winGame->m_createPending && (!g_newLoginWnd || g_newLoginWnd->m_slot != s + 1)) g_winGame->m_createPending = 0;
    const int mode = g_mainWindow ? g_mainWindow->m_loginMode : 0;
    char line[600];
    int n = 0;
    if (mode == 0) {
        char digits[33];
        PasswordCipherDigits(g_winGame->m_password, g_winGame->m_loginKey, digits);
        n = std::snprintf(line, sizeof line, "LOGIN %s %s %s %d\r\n", g_clientVersion, g_winGame->m_accountName, digits, s + 1);
    } else if (mode == 1) {
        n = std::snprintf(line, sizeof line, "LOGIN3 %s %s %s %d\r\n", g_clientVersion, g_winGame->m_accountName,
                          g_launcherValue, s + 1);
    } else {
        n = std::snprintf(line, sizeof line, "LOGIN2 %s %s %d\r\n", g_clientVersion, g_launcherToken, s + 1);
    }
    // snprintf returns the length the whole line would have had, so a line that did not fit is
    // dropped instead of being sent cut short.
    if (n > 0 && size_t(n) < sizeof line) SendCommand(line, n);
    std::memset(line, 0, sizeof line);
}

// Sends a delete request and updates the page at once, without waiting for the answer: type 3
// takes the mark off, type 2 empties the slot, and the selection is cleared for each type.
void CSelPersonWnd::SendDeleteUser(int type) {
    // Sent again on the next port after a time-out, the line still names the request's
    // character, though the first sending cleared the selection.
    const int s = m_selected >= 0 ? m_selected : m_requestSlot;
    if (s < 0 || s >= kSlots || !g_winGame) return;
    const int mode = g_mainWindow ? g_mainWindow->m_loginMode : 0;
    char line[300] = {};
    int n = 0;
    if (mode == 0) {
        char digits[33];
        PasswordCipherDigits(g_winGame->m_password, g_winGame->m_loginKey, digits);
        // The id comes from m_deleteId and not from the slot, since a second sending of type 2
        // finds the slot already emptied.
        n = std::snprintf(line, sizeof line, "DELETE_USER %s %s %s %d %d\r\n", g_clientVersion, g_winGame->m_accountName,
                          digits, m_deleteId, type);
    }
    m_selected = -1;
    if (type == 3) m_looks[s].deletionMark = 0;
    if (type == 2) {
        m_previews[s].Reset();
        m_looks[s] = SlotPreview();
    }
    m_dirty = 1;
    // The launcher modes have no delete line: nothing is sent for them.
    if (n > 0 && size_t(n) < sizeof line) SendCommand(line, n);
    std::memset(line, 0, sizeof line);
}

// ---- input ---------------------------------------------------------------------------------

// The game screen's answer and talk windows, lent to this page for the delete dialogue, when
// they are open: they are drawn on the page and take its input while they are up.
CAnswerWnd* CSelPersonWnd::BorrowedAnswerWnd() {
    CAnswerWnd* w = g_winGame ? g_winGame->m_answerWnd : nullptr;
    return w && w->IsOpen() ? w : nullptr;
}

CTalkWnd* CSelPersonWnd::BorrowedTalkWnd() {
    CTalkWnd* w = g_winGame ? g_winGame->m_talkWnd : nullptr;
    return w && w->IsOpen() ? w : nullptr;
}

// Order of precedence: a running request swallows the click, then the name prompt, then the
// question, then the page's buttons, and the slot plates last. The return value is 1 in each case,
// whatever a borrowed window returned.
int CSelPersonWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (AnyRequest()) return 1;
    if (g_winGame && g_winGame->m_answerWnd && g_winGame->m_answerWnd->IsOpen())
        return g_winGame->m_answerWnd->OnLButtonDown(wParam, lParam) , 1;
    if (g_winGame && g_winGame->m_talkWnd && g_winGame->m_talkWnd->IsOpen())
        return g_winGame->m_talkWnd->OnLButtonDown(wParam, lParam), 1;
    const int x = MouseX(lParam) - m_x;
    const int y = MouseY(lParam) - m_y;
    for (int i = 0; i < m_clickCount; ++i) {
        CImageButton* b = m_clickList[i];
        if (!b || !b->Contains(x, y)) continue;
        PlaySoundEffect(kButtonSound);
        ClearInputFocus();
        b->OnPress(wParam, lParam);
        return 1;
    }
    for (int i = 0; i < kSlots; ++i) {
        const SlotGeometry& g = kSlotGeometry[i];
        // The edges count as inside. Where plates overlap the lower index wins: the point (505,
        // 200) lies on both index 3 and index 4 and selects 3.
        if (x < g.x || x > g.x + g.w || y < g.y || y > g.y + g.h) continue;
        // A double click acts on the slot already selected, not on the one under the mouse: an
        // empty slot opens creation, an unmarked character enters the game, a marked one does
        // nothing.
        if (g_doubleClick) {
            if (m_selected < 0) return 1;
            if (!SlotOccupied(m_selected))
                OnCreate();
            else if (!SlotMarked(m_selected))
                OnEnterGame();
        } else {
            SelectSlot(i);
        }
        return 1;
    }
    return 1;
}

// The button under the mouse at release gets the event, which need not be the one that was
// pressed.
int CSelPersonWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (g_winGame && g_winGame->m_answerWnd && g_winGame->m_answerWnd->IsOpen())
        return g_winGame->m_answerWnd->OnButtonUp(wParam, lParam);
    if (g_winGame && g_winGame->m_talkWnd && g_winGame->m_talkWnd->IsOpen())
        return g_winGame->m_talkWnd->OnButtonUp(wParam, lParam);
    const int x = MouseX(lParam) - m_x;
    const int y = MouseY(lParam) - m_y;
    for (int i = 0; i < m_clickCount; ++i) {
        if (m_clickList[i] && m_clickList[i]->Contains(x, y)) {
            m_clickList[i]->OnRelease(wParam, lParam);
            return 1;
        }
    }
    return 0;
}

int CSelPersonWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (g_winGame && g_winGame->m_answerWnd && g_winGame->m_answerWnd->IsOpen())
        return g_winGame->m_answerWnd->OnMouseMove(wParam, lParam);
    if (g_winGame && g_winGame->m_talkWnd && g_winGame->m_talkWnd->IsOpen())
        return g_winGame->m_talkWnd->OnMouseMove(wParam, lParam);
    const int x = MouseX(lParam) - m_x;
    const int y = MouseY(lParam) - m_y;
    // Worked out anew on each move, so leaving the plates puts the highlight out; Draw picks the
    // lit plate pictures from it. The buttons are looked at afterwards and do not change it.
    m_hovered = -1;
    for (int i = 0; i < kSlots; ++i) {
        const SlotGeometry& g = kSlotGeometry[i];
        if (x >= g.x && x <= g.x + g.w && y >= g.y && y <= g.y + g.h) m_hovered = i;
    }
    for (int i = 0; i < m_clickCount; ++i) {
        CImageButton* b = m_clickList[i];
        if (b && b->Contains(x, y)) {
            b->OnMouseOver(wParam, lParam);
            g_hoveredImageButton = b;
            return 1;
        }
    }
    return 0;
}

// The page has no keys of its own here: a key goes to the open borrowed window, the name prompt
// before the question, and counts as handled even when neither is open.
int CSelPersonWnd::OnKeyDown(int key, LPARAM keyData) {
    CAnswerWnd* answer = BorrowedAnswerWnd();
    CTalkWnd* talk = BorrowedTalkWnd();
    // Esc closes the delete dialogue's window without sending anything: the name prompt as its
    // cancel button does, the question as its close answer does.
    if (key == VK_ESCAPE && (answer || talk)) {
        if (answer) {
            answer->Cancel();
        } else {
            talk->SetText("");
            talk->Show(false);
        }
        m_dirty = 1;
        return 1;
    }
    if (answer)
        answer->OnKeyDown(key, keyData);
    else if (talk)
        talk->OnKeyDown(key, keyData);
    return 1;
}

// Character 13, the Enter key, enters the game with the selected character. It is held back while
// an enter request runs or a borrowed window is open, so that confirming a dialogue does not also
// log in. An empty or marked slot returns 0, as not handled.
int CSelPersonWnd::OnChar(int character, LPARAM) {
    if (m_busy) return 1;
    if (g_winGame && ((g_winGame->m_answerWnd && g_winGame->m_answerWnd->IsOpen()) ||
                      (g_winGame->m_talkWnd && g_winGame->m_talkWnd->IsOpen())))
        return 1;
    if (m_selected < 0) return 1;
    if (!SlotOccupied(m_selected) || SlotMarked(m_selected)) return 0;
    if (character == 13) {
        PlaySoundEffect(kButtonSound);
        ClearInputFocus();
        m_dirty = 1;
        OnEnterGame();
    }
    return 1;
}

// ---- drawing -------------------------------------------------------------------------------

void CSelPersonWnd::DrawSlotFrame(WCanvas& canvas, int x, int y, int columns, int rows) {
    for (int r = 0; r < rows; ++r) {
        const bool top = r == 0, bottom = r == rows - 1;
        for (int c = 0; c < columns; ++c) {
            const int column = c == 0 ? 0 : c == columns - 1 ? 2 : 1;
            // The pieces are numbered clockwise from the top left corner: 1 to 3 along the top, 4
            // right, 5 to 7 along the bottom from right to left, 8 left, and 9 fills the middle.
            // With two rows the middle set is not used.
            static const int kTop[3] = {1, 2, 3}, kMiddle[3] = {8, 9, 4}, kBottom[3] = {7, 6, 5};
            const int piece = top ? kTop[column] : bottom ? kBottom[column] : kMiddle[column];
            DrawPicture(canvas, m_art->framePieces[piece], x + 7 * c, y + 14 * r);
        }
    }
}

// Draws front to back: what comes first stays in front, so texts and buttons precede the frames
// they stand on and the background comes last. Moving a call changes what covers what.
void CSelPersonWnd::Draw(WCanvas& canvas) {
    // Front-most: the borrowed windows of the delete dialogue.
    if (CAnswerWnd* answer = BorrowedAnswerWnd()) answer->Draw(canvas);
    if (CTalkWnd* talk = BorrowedTalkWnd()) talk->Draw(canvas);
    if (IsLoginTimedOut()) ReportLoginTimeout();
    const int s = m_selected;
    CAnimation& sel = m_art->sel;
    if (s >= 0 && sel.m_frames && sel.m_frameCount > 0) {
        // With four frames the counter runs from 0 to 11: draws 0 to 2 show frame 0, draws 3 to 5
        // show frame 1, and after 11 it starts again.
        const int frame = (m_art->selCounter / 3) % sel.m_frameCount;
        m_art->selCounter = (m_art->selCounter + 1) % (3 * sel.m_frameCount);
        canvas.SetPos(kSlotGeometry[s].previewX, kSlotGeometry[s].previewY).Draw(sel.m_frames[frame], kDrawOpaque);
    }
    const int32_t now = int32_t(WallTime());
    for (int i = 0; i < kSlots; ++i) {
        if (!SlotOccupied(i)) continue;
        const SlotGeometry& g = kSlotGeometry[i];
        m_previews[i].DrawAt(canvas, m_x + g.previewX, m_y + g.previewY, nullptr);
        if (m_looks[i].deletionMark == 0) continue;
        const int frameX = g.previewX + kMarkPlace[i].dx, frameY = g.previewY + kMarkPlace[i].dy;
        if (g_mainWindow) {
            const char* line = LanguageLine(740);
            // Centres the line in the 154 pixel frame: a width of 100 leaves a margin of 27. A
            // width of 150 would leave 2, which the next line raises to 7, one frame piece, to
            // stay clear of the border.
            const int margin = (7 * kMarkColumns - g_mainWindow->PlainTextWidth(line)) / 2;
            g_mainWindow->DrawPlainText(frameX + std::max(margin, 7), frameY + 5, line, kWhite);
        }
        DrawSlotFrame(canvas, frameX, frameY, kMarkColumns, 2);
    }
    // The box appears once the mark's time has been reached, and only for the selected slot. Its
    // button is drawn here because the loop below leaves it out.
    if (s >= 0 && SlotMarked(s) && m_looks[s].deletionMark <= now) {
        if (g_mainWindow) g_mainWindow->DrawPlainText(kReadyBoxX + 11, kReadyBoxY + 8, LanguageLine(741), kWhite);
        m_action2Button->Draw(canvas, m_x, m_y, 140);
        DrawSlotFrame(canvas, kReadyBoxX, kReadyBoxY, kReadyColumns, kReadyRows);
    }
    // Covers the four entries before the last one: create, back, enter and delete or undo. With
    // two characters the list has nine entries, so these are indices 4 to 7.
    for (int i = m_clickCount - 5; i >= 0 && i <= m_clickCount - 2; ++i)
        if (m_clickList[i]) m_clickList[i]->Draw(canvas, m_x, m_y, 140);
    for (int i = 0; i < kSlots; ++i) {
        const SlotGeometry& g = kSlotGeometry[i];
        const bool lit = i == s || (s < 0 && i == m_hovered) || i == m_hovered;
        DrawPicture(canvas, lit ? m_art->slotImages[i] : m_art->slotNormal[i], g.x, g.y);
    }
    // The details panel is filled for an occupied selected slot alone; a marked character still
    // shows its name, id, number and text.
    if (s >= 0 && SlotOccupied(s)) {
        char number[16];
        const CCharacter& c = m_previews[s];
        CentredText(43, 143, 182, c.charname);
        std::snprintf(number, sizeof number, "%d", m_looks[s].number);
        CentredText(130, 57, 301, number);
        std::snprintf(number, sizeof number, "%d", c.id);
        CentredText(43, 143, 239, number);
        CentredText(37, 57, 301, m_slotTexts[s]);
        CAnimation& sel2 = m_art->sel2;
        if (sel2.m_frames && sel2.m_frameCount > 0) {
            const int frame = (m_art->sel2Counter / 3) % sel2.m_frameCount;
            // Runs separately from the first animation's counter, and SelectSlot does not set it
            // back.
            m_art->sel2Counter = (m_art->sel2Counter + 1) % (3 * sel2.m_frameCount);
            canvas.SetPos(kSlotGeometry[s].previewX, kSlotGeometry[s].previewY).Draw(sel2.m_frames[frame], kDrawOpaque);
        }
    }
    // Just the background is drawn with the changed flag, when the page is dirty or the whole
    // canvas is redrawn. The former flag is then restored, and m_dirty is cleared last, so a
    // change made earlier in this draw is still counted.
    const int saved = canvas.GetChange();
    canvas.SetChange(m_dirty || canvas.IsAllChanged() ? 1 : 0);
    if (m_art->hasBackground) canvas.SetPos(m_x, m_y).Draw(m_art->background, kDrawOpaque);
    canvas.SetChange(saved);
    m_dirty = 0;
}
