#pragma once
// The quiz window of the server-run quiz. The server names a question by number and the place
// its correct answer must take; the window reads the question and its answers from the local
// question database, shows them with a 10-second reading and a 13-second answering countdown,
// sends the player's choice or help request, then shows the server's verdict, the score and a
// ranking of up to ten players.
//
// The database is outside input: a missing or damaged file leaves an empty question with no
// answers (and a line in kverror.txt), never ends the program, and is opened read-only so that
// it is never created or changed.
#include <cstddef>
#include <cstdint>

#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CRecordReader;

// The question database's text decoder: UTF-8 bytes to at most `max` UTF-16 units, keeping the
// low 16 bits of every code point. A lead byte that is not a one- to four-byte lead starts a
// five-byte group whose last three bytes give the unit. Stops at the end, at a group that would
// pass the end, or after `max` units. Returns the number of units written.
int DecodeQuizUtf8(const char* text, size_t length, char16_t* out, int max);
// UTF-16 units to the game's GBK bytes in `out` (size bytes with the terminator), cut at a
// whole character; a character GBK lacks becomes "?". Returns the bytes written.
size_t QuizUtf16ToGbk(const char16_t* units, int count, char* out, size_t size);
// Both steps: a database text to a GBK field of `size` bytes (at most 200 units).
void QuizTextToField(const char* utf8, char* out, size_t size);

class CIntelligenceQuestionWnd : public CGameWindow {
public:
    static constexpr int kTextSize = 200;
    static constexpr int kAnswers = 4;
    static constexpr int kRankingEntries = 10;
    static constexpr int kNameSize = 20;
    static constexpr int kReadingSeconds = 10;
    static constexpr int kQuestionSeconds = 23;   // reading and answering together
    static constexpr int kLastAnswerSeconds = 3;  // answers are refused this close to the end
    static constexpr int kHelpSeconds = 5;        // help is offered this close to the end
    static constexpr int8_t kNoPosition = -1;     // the byte 255
    static constexpr const char* kDatabase = "menu/IntelligenceQuestion/quest_info";
    // Row bands of the answers: top and bottom (exclusive), window-relative, x from 80 to 230.
    static constexpr int kRowLeft = 80, kRowRight = 230;
    static constexpr int kRowTop[kAnswers] = {140, 168, 196, 225};
    static constexpr int kRowBottom[kAnswers] = {158, 186, 214, 243};

    struct RankEntry {
        char name[kNameSize];
        int32_t value;
    };

    CIntelligenceQuestionWnd(void* instance, int x, int y, int width, int height);
    ~CIntelligenceQuestionWnd() override;

    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM, LPARAM) override { return 1; }
    int OnKeyDown(int, LPARAM) override { return 1; }
    int Reset(int value) override;

    // Record 169 sub-type 27, the whole record (byte 3 is the quiz sub-type).
    void OnMessage(const CRecordReader& record);

    // Reads question q from the database into the loaded question; on any database failure
    // the question and answers stay empty.
    void LoadQuestion(int q);
    void ClearQuestion();
    // Puts the correct answer (database column 2, loaded as A) at the server's position.
    void RearrangeAnswers();
    // Reading and answering countdowns from the clock.
    void UpdateCountdowns();
    // The help buttons' enabled state for this moment (set anew every frame).
    void UpdateHelpButtons();
    // True while answers and hover are refused.
    bool AnswersLocked() const;
    // The row that shows the correct answer: the substitute position when in use, else p.
    int CorrectRow() const;
    // Window-relative point → answer row 1..4, or 0.
    static int RowAt(int x, int y);
    // The result frame for `elapsed` ms after the verdict: 0..3 (frames 01..04), or -1.
    static int ResultFrame(uint32_t elapsed);
    // Replaces the ranking from "name\nnumber\n" entries.
    void ParseRanking(const char* text, size_t length);

    void HelpRequest(int k);
    static void OnClose();
    static void OnHelp1();
    static void OnHelp2();
    static void OnHelp3();

    // Times in ms of the millisecond clock.
    uint32_t m_startTime = 0;
    int32_t m_readCountdown = 0;
    int32_t m_answerCountdown = 0;
    uint32_t m_resultTime = 0;
    int32_t m_loadedNo = 0;
    char m_question[kTextSize] = {};
    char m_answers[kAnswers][kTextSize] = {};
    int32_t m_currentNo = 0;
    int8_t m_correctPos = kNoPosition;
    int8_t m_substitutePos = 0;
    int32_t m_hoveredRow = -1;
    int32_t m_result = -1;
    int32_t m_score = 0;
    int32_t m_chosenRow = -1;
    uint8_t m_answered = 0;
    uint8_t m_help[3] = {};
    int32_t m_answerCount = 0;
    RankEntry m_ranking[kRankingEntries] = {};

    CPicture m_right[4];
    CPicture m_wrong[4];
    CPicture m_marker;
    // In m_buttons, in this order: close, help 1..3, quit.
    CImageButton* m_close = nullptr;
    CImageButton* m_helpButtons[3] = {};
    CImageButton* m_quit = nullptr;

    // The window the buttons act on (there is one, in the game screen's slot).
    static CIntelligenceQuestionWnd* s_window;

private:
    void OnShow(bool open) override;
    void SendAnswer();
};
