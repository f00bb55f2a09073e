#pragma once
// The tutorial guide: an animated figure at the right edge of the game area that shows tutorial
// tips in a speech balloon of up to ten pages, keeps the tips not yet read in
// menu/tutorial/info.dat from one run to the next, and files read tips into
// menu/tutorial/history/history.dat and the tutorial history window. Its popup menu asks the
// server for a tip, starts the tutorial over, opens the history or sends the guide away.
//
// The tip files hold one tip a line, "id$title$text$" and LF. Writing turns "$", CR and LF inside
// a title or text into blanks, so a tip always stays one line of three fields; reading takes ids
// of at most 9 digits, titles of at most 20 and texts of at most 499 bytes and skips any other
// line.
//
// The guide is no window. No control of the client makes it yet: the game screen's slot stays
// empty, so record 99 and the first-time tips find no guide.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/net/record_reader.h"
#include "client/ui/animation.h"
#include "client/ui/picture.h"
#include "client/ui/widget.h"

class CPopupMenu;
class WCanvas;

struct TutorialTip {
    static constexpr int kTitleSize = 21;   // 20 bytes and the NUL
    static constexpr int kTextSize = 500;   // 499 bytes and the NUL
    uint8_t shown = 0;                      // 0 = not yet read
    int32_t id = 0;
    char title[kTitleSize] = {};
    char text[kTextSize] = {};
};

// The tip files, as the current folder (the game folder) holds them.
constexpr const char* kTutorialInfoPath = "menu\\tutorial\\info.dat";
constexpr const char* kTutorialHistoryPath = "menu\\tutorial\\history\\history.dat";

// The well-formed lines of a tip file's bytes, in order.
std::vector<TutorialTip> ParseTutorialTips(const char* data, size_t size);
// A tip file's tips; none when it cannot be read.
std::vector<TutorialTip> ReadTutorialTips(const char* path);
// One tip as its line, with "$", CR and LF in its fields turned into blanks.
std::string FormatTutorialTip(const TutorialTip& tip);
// Writes the tips (mode "wb" replaces the file, "ab" appends); false when it cannot be opened.
bool WriteTutorialTips(const char* path, const std::vector<TutorialTip>& tips, const char* mode);

class CTutorialGuide {
public:
    static constexpr int kPages = 10;
    static constexpr int kPageSize = 200;
    static constexpr int kLineBytes = 24;
    static constexpr int kPageLines = 5;
    static constexpr int kFigureW = 34, kFigureH = 46;
    static constexpr uint32_t kQuietMs = 5000;
    static constexpr int kTalkSound = 1108;
    enum State : int { kIdle = 0, kWaiting = 1, kTalking = 2, kLeaving = 3 };
    enum Button : int { kPrevious = 0, kNext = 1, kClose = 2, kButtons = 3 };
    // The popup menu's items, in order.
    enum Item : int { kAskTip = 1, kResetTutorial = 2, kOpenHistory = 3, kSendAway = 4 };

    // Opens menu/tutorial.dat and, with a count above 0, loads the figure's `count` animations,
    // the balloon, the popup menu, makes the tip folders and reads info.dat.
    explicit CTutorialGuide(int count);
    // Writes the unread tips back to info.dat.
    virtual ~CTutorialGuide();
    CTutorialGuide(const CTutorialGuide&) = delete;
    CTutorialGuide& operator=(const CTutorialGuide&) = delete;

    // A tip: 16-bit id, 20-byte title, text from byte 22 (at most 499 bytes, CR and LF dropped).
    // A tip with a known id replaces the old one in place, unread again.
    void AddTip(const CRecordReader& record);
    void SetActive(bool on);
    // The per-frame step: takes an unread tip once the guide has been on for 5 s, plays the
    // figure's animation, ends the leaving.
    void Update(uint32_t now);
    // Update, then the figure and its balloon.
    void Draw(WCanvas& canvas);

    // Mouse, in game-area points (x | y << 16); 1 when taken.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    int OnLButtonUp(WPARAM wParam, LPARAM lParam);
    int OnMouseMove(WPARAM wParam, LPARAM lParam);
    int OnRButtonDown(WPARAM wParam, LPARAM lParam);

    // The balloon's buttons and the popup menu's items.
    void PreviousPage();
    void NextPage();
    void CloseBalloon();
    void RunItem(int item);
    bool OnFigure(int x, int y) const;
    // The shown tip's pages, as the balloon shows them.
    const char* Page(int page) const { return page >= 0 && page < m_pageCount ? m_pages[page] : ""; }

    std::unique_ptr<CAnimation[]> m_anims;
    int32_t m_animCount = 0;
    int32_t m_anim = 0;
    int32_t m_frame = 0;
    uint32_t m_frameTime = 0;
    CPicture m_balloonBack, m_balloonLeft, m_balloonRight;
    CAnimation m_buttonArt[kButtons];
    int32_t m_buttonFrame[kButtons] = {};
    int32_t m_x = 766, m_y = 142;
    int32_t m_dragX = 0, m_dragY = 0;
    uint8_t m_dragging = 0;
    int32_t m_state = kIdle;
    uint32_t m_stateTime = 0;
    uint32_t m_activeSince = 0;
    uint8_t m_active = 0;
    uint8_t m_balloonOpen = 0;
    int32_t m_alpha = 255;
    char m_pages[kPages][kPageSize] = {};
    int32_t m_pageCount = 0;
    int32_t m_page = 0;
    std::vector<TutorialTip> m_tips;
    int32_t m_current = -1;
    CPopupMenu* m_popup = nullptr;
    CWidget* m_panel = nullptr;  // the popup menu's target

private:
    void TakeTip(int index);
    void SplitPages(const char* text);
    void SetState(int state, uint32_t now);
    // The balloon's button under a point (its rectangle), or -1.
    int ButtonAt(int x, int y) const;
    void ButtonRect(int button, int* x, int* y, int* w, int* h) const;
    int BalloonX() const;
    int BalloonY() const;
};
