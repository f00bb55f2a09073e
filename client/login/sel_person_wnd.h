#pragma once
// The character select page: the account's six slots after a login, each with a preview. The
// player enters the game with a character, opens the creation page for an empty slot, or
// deletes a character in steps (ask, mark, undo the mark, delete for good). Each action is a
// request of the login conversation: a new connection and a flag; the line goes out on the
// server's login key (SendLogin, SendDeleteUser). Record 73 sub-types 9, 11 and 12 fill it.
#include <cstdint>

#include "client/actor/character.h"
#include "client/ui/widget.h"

class CAnswerWnd;
class CImageButton;
class CRecordReader;
class CTalkWnd;
class WCanvas;

// What a slot shows besides the preview character's own fields.
struct SlotPreview {
    int32_t number = 0;        // the small number shown with the character
    int32_t deletionMark = 0;  // 0 none, else the time (seconds) from which it can be deleted
};

class CSelPersonWnd : public CWidget {
public:
    static constexpr int kSlots = 6;
    static constexpr int kClickListSize = 17;

    CSelPersonWnd(void* instance, int x, int y, int width, int height);
    ~CSelPersonWnd() override;
    CSelPersonWnd(const CSelPersonWnd&) = delete;
    CSelPersonWnd& operator=(const CSelPersonWnd&) = delete;

    bool IsOpen() override { return m_open != 0; }
    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int key, LPARAM keyData) override;
    virtual int OnChar(int character, LPARAM keyData = 0);

    void SelectSlot(int index);
    // Record 73 sub-types 9, 11 and 12 (the whole record).
    void SetCharacter(const CRecordReader& record);
    void SetCharacterLook(const CRecordReader& record);
    void SetCharacterValue(const CRecordReader& record);
    // A character record arrived: a creation under way has its answer (its slot noted).
    void EndCreation();
    void CheckNoCharacter();
    // 1-based slot for the creation page: the selected slot when empty, else the first empty
    // one, else -1.
    int FindFreeSlot() const;
    // The six previews reset and nothing selected (a new login request).
    void ResetPreviews();

    // Requests.
    static void OnEnterGame();
    static void ConfirmDelete();
    static void OnSlotAction2();
    static void OnSlotAction3();
    static void OnCreate();
    static void OnBack();
    static void OnDeleteButton();
    // The answer window's OK with the typed name.
    void AskDelete(const char* answer);
    // Lines on the server's login key.
    void SendLogin();
    void SendDeleteUser(int type);

    // Button states as seen by the dispatcher's connection handling.
    void SetEnterButtonState(int state);
    // True while a request waits for the server (enter or one of the deletes).
    bool Waiting() const { return AnyRequest(); }
    // The request's connection failed, ended or was refused, so no answer will come: the page
    // takes input again, with the request's character selected as before.
    void EndRequest();

    bool SlotOccupied(int slot) const { return slot >= 0 && slot < kSlots && m_previews[slot].id != -1; }
    bool SlotMarked(int slot) const { return SlotOccupied(slot) && m_looks[slot].deletionMark != 0; }
    int OccupiedCount() const;

    uint8_t m_open = 0;
    int32_t m_selected = -1;
    int32_t m_hovered = -1;
    int32_t m_deleteId = -1;
    CCharacter m_previews[kSlots];
    SlotPreview m_looks[kSlots];
    char m_slotTexts[kSlots][40] = {};
    // Request flags: enter pending (also m_busy for the connection handling), delete types.
    uint8_t m_busy = 0;
    uint8_t m_deleteType1 = 0;
    uint8_t m_deleteType3 = 0;
    uint8_t m_deleteType2 = 0;
    int32_t m_noCharacterChecks = 0;
    // The slot the pending request is for (-1 none): a delete clears the selection when its line
    // goes out, and a request sent again on the next port, or ended, still knows its character.
    int32_t m_requestSlot = -1;
    // The slot a creation was made in, from the first record of the server's answer until the
    // page shows the new character there: the page comes up on it, not on the first slot.
    int32_t m_createdSlot = -1;

    CImageButton* m_rotateLeft[kSlots] = {};
    CImageButton* m_rotateRight[kSlots] = {};
    CImageButton* m_enterButton = nullptr;
    CImageButton* m_createButton = nullptr;
    CImageButton* m_deleteButton = nullptr;
    CImageButton* m_action3Button = nullptr;  // undo the deletion mark
    CImageButton* m_action2Button = nullptr;  // delete for good
    CImageButton* m_backButton = nullptr;
    CImageButton* m_clickList[kClickListSize] = {};
    int32_t m_clickCount = 0;

    struct Art;
    Art* m_art = nullptr;

    // The game screen's answer and talk windows while they are open (else null): the delete
    // dialogue borrows them.
    static CAnswerWnd* BorrowedAnswerWnd();
    static CTalkWnd* BorrowedTalkWnd();

private:
    void RebuildClickList();
    void FillSlot(const CRecordReader& record, bool look);
    bool AnyRequest() const { return m_busy || m_deleteType1 || m_deleteType3 || m_deleteType2; }
    // A request: the wait cursor, a new connection, and the flags.
    void StartRequest(uint8_t enter, uint8_t type1, uint8_t type3, uint8_t type2);
    void DrawSlotFrame(WCanvas& canvas, int x, int y, int columns, int rows);
};

extern CSelPersonWnd* g_selPersonWnd;

// Installs what the toolkit's answer window asks of this page: whether it is open, and its
// delete check with the typed answer.
void InstallCharacterSelectHooks();
