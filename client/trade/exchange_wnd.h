#pragma once
// The player-to-player trade window.
//
// Each side offers up to six bag items (each with a count), an amount of money and up to three
// pets. The tick box locks the player's offer and sends it ("exchange + ..."); once both offers
// are locked the confirm button sends "exchange = <partner>"; cancel (button, Esc, the X key or
// a right press on empty space) sends "exchange - <partner>" and closes the window with the
// bag. The partner's offer, its pets and the descriptions of both sides' items arrive in server
// record 38 (`OnExchangeMessage`). Items come in from the bag while the cursor carries them; a
// stack asks for its count through the shared count window.
#include <cstdint>
#include <memory>

#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CEditBox;
class CHoverBox;
class CListBox;
class CPopupMenu;
class CRecordReader;
class CTextTarget;

class CExchangeWnd : public CGameWindow {
public:
    static constexpr int kSlots = 12;       // 0..5 the player's, 6..11 the partner's
    static constexpr int kOwnSlots = 6;
    static constexpr int kPets = 10;
    static constexpr int kOfferedPets = 3;
    static constexpr int kShownRows = 3;
    static constexpr int kDescriptionSize = 500;
    static constexpr int kPetNameSize = 100;
    static constexpr int kPartnerNameSize = 20;
    static constexpr int kBoxes = 1 + kOwnSlots;  // the money box, then the six count boxes

    struct OwnPet {
        int32_t id = 0;
        int32_t highlight = 0;  // 1: the pet's row is drawn in the highlight colour
        char name[kPetNameSize] = {};
    };
    struct PartnerPet {
        int32_t id = 0;
        int32_t unused = 0;
        char name[kPetNameSize] = {};
    };

    CExchangeWnd(void* instance, int x, int y, int width, int height);
    ~CExchangeWnd() override;

    using CGameWindow::Show;
    void Show(bool open) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Esc cancels the trade (and takes the key); other keys are left to others.
    int OnKeyDown(int key, LPARAM keyData) override;
    int OnHover(int x, int y) override;
    int Reset(int value) override;

    // A character typed while the window is open: Esc cancels the trade, unless this same press
    // already cancelled it through OnKeyDown. Returns 0.
    int OnChar(int character);
    // Record 38, from its type byte's record start (a long record is passed 3 bytes on).
    void OnMessage(const CRecordReader& record);
    // Sends "exchange - <partner>" and closes the window, the bag and the pet card windows.
    void Cancel();
    // The person window's own pets changed: 1 added or updated, 9 renamed, 10 removed; 23 a
    // partner pet's record arrived with its highlight byte set (its row is coloured).
    void UpdatePetEntry(int operation, int index);
    // The index of the partner pet with that id, -1 when absent.
    int FindPet(int32_t id) const;
    // Shows the quality window and the card of partner pet `index` (person window's records 10..19).
    void ShowPetQuality(int index);
    // A description record: every slot holding that item takes the text.
    void SetItemDescription(int32_t id, const char* text);
    // The hover box's row: the description of slot index - 1 beside the item's big picture.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    // The offer line the tick sends, built from the slots and boxes (without sending it).
    void BuildOfferLine(char* out, size_t size) const;

    // ---- state ----
    int32_t m_partnerId = 0;
    char m_partnerName[kPartnerNameSize] = {};
    int32_t m_partnerMoney = 0;
    int32_t m_itemIds[kSlots] = {};
    uint8_t m_itemKinds[kSlots] = {};
    char m_itemDescs[kSlots][kDescriptionSize] = {};
    int32_t m_itemCounts[kSlots] = {};
    int32_t m_templateIds[kSlots] = {};
    std::unique_ptr<CEditBox> m_moneyBox;
    std::unique_ptr<CEditBox> m_countBoxes[kOwnSlots];
    uint8_t m_boxActive[kBoxes] = {};  // an inactive box takes no click

    CListBox* m_ownList = nullptr;
    CListBox* m_partnerList = nullptr;
    OwnPet m_ownPets[kPets];
    PartnerPet m_partnerPets[kPets];
    int32_t m_partnerPetCount = 0;
    int32_t m_selectedOwnPetId = 0;
    int32_t m_ownSelection = -1;
    int32_t m_partnerSelection = -1;
    int32_t m_ownTop = 0;
    int32_t m_partnerTop = 0;
    int32_t m_offeredPets[kOfferedPets] = {};
    int32_t m_lastPartnerPet = -1;  // read by the person window's pet records
    CPopupMenu* m_petMenu = nullptr;

    uint8_t m_locked = 0;          // the player's offer has been sent
    uint8_t m_partnerOffered = 0;  // the partner's offer has arrived
    uint8_t m_confirmed = 0;       // the player has confirmed
    uint8_t m_confirmEnabled = 0;
    uint8_t m_petButtonsEnabled = 1;
    uint8_t m_escCancelled = 0;    // OnKeyDown cancelled on Esc; the press's character is spent
    int32_t m_countSlot = -1;      // the own slot the count window fills

    CPicture m_petBack;
    CPicture m_tickOn;
    CPicture m_tickOff;
    CImageButton* m_confirm = nullptr;
    CImageButton* m_cancel = nullptr;
    CImageButton* m_addPet = nullptr;
    CImageButton* m_removePet = nullptr;
    CImageButton* m_ownUp = nullptr;
    CImageButton* m_ownDown = nullptr;
    CImageButton* m_partnerUp = nullptr;
    CImageButton* m_partnerDown = nullptr;

    // ---- actions of the buttons and the menu ----
    void Confirm();
    void AddPet();
    void RemovePet();
    void ScrollOwn(int step);
    void ScrollPartner(int step);
    void AskPartnerPet(int);
    // The tick box: locks (sending the offer) or unlocks.
    void ToggleLock();

private:
    CEditBox* Box(int k) const { return k == 0 ? m_moneyBox.get() : m_countBoxes[k - 1].get(); }
    void LayOutButtons();
    void SetConfirmEnabled(bool enabled);
    void SetPetButtonsEnabled(bool enabled);
    void EmptySlot(int slot);
    void EmptyPartnerOffer();
    void ClearOffer();
    void ReadPartnerItems(const CRecordReader& record);
    void ReadPartnerPets(const CRecordReader& record);
    void ResetPets();
    void FillOwnRows();
    void FillPartnerRows();
    void ColourOwnRows();
    bool IsOffered(int32_t petId) const;
    int OnOwnListRow(int code, int row);
    int OnPartnerListRow(int code, int row);
    // Item drops into and removals from the own slot area.
    int PutItem(int slot);
    int TakeItem(int slot);
    static void OnCountChosen(int count);
    void DropBoxFocus();
    int BoxAt(int x, int y) const;
    void HoverSlot(int hoverIndex, int yBelow, int yAbove, int x);
};

// Record 38 (short form from byte 0; the dispatcher passes the long form 3 bytes on): makes the
// window when its slot is empty and hands it the record.
void OnExchangeMessage(const CRecordReader& record);
// The cancel button and the game screen's X key.
void OnExchangeCancel();
