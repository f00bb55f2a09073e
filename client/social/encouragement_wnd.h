#pragma once
// The two windows that exchange the bonus the master system credits to the hero (record 169
// sub-types 18 to 21):
//   - the bonus exchange window (`CEncouragementWnd`): the collected time bonus, exchanged
//     directly, and the rated exchange asked for the hero itself or for the hero's pet;
//   - the rated exchange window (`CEncouragementRateWnd`): the rate and the amount available,
//     and the amount the player types.
#include <cstdint>

#include "client/social/master_sys_wnds.h"

class CEditBox;
class CRecordReader;

class CEncouragementWnd : public CMasterSysWindow {
public:
    static constexpr int kLeft = 280, kTop = 180;
    // The drawn edit box and the two radio marks, window coordinates.
    static constexpr int kBoxDx = 105, kBoxDy = 20;
    static constexpr int kBoxLeft = 115, kBoxRight = 163, kBoxTop = 86, kBoxBottom = 102;
    static constexpr int kMarkLeft = 97, kMarkRight = 103, kMyselfTop = 112, kMyselfBottom = 118;
    static constexpr int kPetTop = 127, kPetBottom = 133;

    CEncouragementWnd(void* instance, int x, int y, int width, int height);
    ~CEncouragementWnd() override;

    void Show(bool open) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }
    int Reset(int value) override;

    // Sub-type 19 (the time bonus and the bonus value); 18 changes nothing.
    void OnData(const CRecordReader& data);
    // The time-exchange button: the typed amount of time bonus, when it is positive and held.
    void ExchangeTime();
    // The rated-exchange button: asks the server to open the rated exchange for the chosen side.
    void ExchangeRated();
    // Chooses option myself (0) or pet (1).
    void Choose(int option);

    CPicture m_dot;
    CPicture m_dotChosen;
    CEditBox* m_box = nullptr;
    CImageButton* m_timeButton = nullptr;
    CImageButton* m_rateButton = nullptr;
    int32_t m_timeBonus = 0;
    int32_t m_bonusValue = 0;
    uint8_t m_optionMyself = 0;
    uint8_t m_optionPet = 0;

protected:
    void OnShow(bool open) override;
    void DrawTexts(WCanvas& canvas) override;
};

class CEncouragementRateWnd : public CMasterSysWindow {
public:
    static constexpr int kLeft = 300, kTop = 200;
    static constexpr int kBoxDx = 110;
    static constexpr int kBoxLeft = 171, kBoxRight = 219, kBoxTop = 131, kBoxBottom = 147;
    static constexpr int kMaxStars = 10;
    enum Mode { kModeMyself = 1, kModePet = 2 };

    CEncouragementRateWnd(void* instance, int x, int y, int width, int height);
    ~CEncouragementRateWnd() override;

    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }
    int Reset(int value) override;

    // Sub-type 21: the amount available, the stars, the mode and the rate.
    void OnData(const CRecordReader& data);
    // The exchange button: the typed amount for the hero (mode 1) or the pet (mode 2); then both
    // windows close.
    void Exchange();

    CPicture m_star;
    CEditBox* m_box = nullptr;
    int32_t m_available = 0;
    int32_t m_stars = 0;
    int32_t m_mode = 0;
    int32_t m_rate = 0;

protected:
    void OnShow(bool open) override;
    void DrawTexts(WCanvas& canvas) override;
};
