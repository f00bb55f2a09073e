#pragma once
// The account security time: after each login, for as long as the player set, the server refuses
// trades, gifts, sales to NPCs, dropping, stall buying and selling, PK and mini-game scenes. The
// bag's security button asks for the setting ("bank safetime ") and opens this window; the
// server's answer (record 162 sub-type 25) fills it: the current limit, the countdown of this
// login, a new limit waiting and the countdown until it holds. The player types hours and minutes
// and sends "bank safe <seconds>", or keeps the setting.
#include <cstdint>

#include "client/trade/mobile_bank_wnd.h"

class CMobileBankSafeWnd : public CBankBoxesWnd {
public:
    CMobileBankSafeWnd(void* instance, int x, int y, int width, int height);

    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;

    // Record 162 sub-type 25 from its sub-type byte: current limit at 1, login countdown at 5,
    // new limit at 9, change countdown at 13 (seconds); the arrival is the clock's second.
    void OnData(const CRecordReader& data);
    // The modify button: "bank safe <hours x 3600 + minutes x 60>", both boxes back to "0".
    void Modify();
    // What the countdowns show now: the change's hours and minutes (0 and 0 once run out) and
    // the login countdown's minutes.
    void ChangeLeft(int* hours, int* minutes) const;
    int LoginMinutesLeft() const;

    CEditBox* HoursBox() const { return m_boxB; }
    CEditBox* MinutesBox() const { return m_boxA; }

    int32_t m_limit = 0, m_loginCountdown = 0, m_newLimit = 0, m_changeCountdown = 0;
    int32_t m_arrival = 0;
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_modifyButton = nullptr;
    CImageButton* m_keepButton = nullptr;
};
