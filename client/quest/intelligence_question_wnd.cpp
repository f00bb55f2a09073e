/*
 * Runs a timed multiple-choice quiz directed by the server. OnMessage takes a question number and
 * a position, has LoadQuestion fetch the texts from the SQLite database, and moves the correct
 * answer into place. From then on m_startTime governs the phases: Draw and the click and move
 * handlers call UpdateCountdowns first, and AnswersLocked and UpdateHelpButtons judge by what it
 * leaves. A click or a help request goes back as a quest_ol text command. Rows on screen and
 * positions known to the server can differ, and m_substitutePos links them.
 */
#include "client/quest/intelligence_question_wnd.h"

#include <iconv.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "client/net/record_reader.h"
#include "client/quest/cpp_sqlite3.h"
#include "client/shell/language_text.h"
#include "client/shell/log.h"
#include "client/ui/dialog_services.h"
#include "client/ui/main_window_text.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"

// The button callbacks are plain functions without a window argument, so they reach the object
// through this pointer and do nothing while it is null.
CIntelligenceQuestionWnd* CIntelligenceQuestionWnd::s_window = nullptr;

namespace {

constexpr const char* kPack = "menu/IntelligenceQuestion.dat";
constexpr const char* kMarkerPack = "menu/Encouragement.dat";
constexpr int kHomeX = 150, kHomeY = 100;
constexpr int kWhite = 0xFFFFFF;
constexpr int kRankColour = 0xE0FFFF;
constexpr int kHeaderColour = 0xEEEE00;
constexpr int kQuestionColour = 0xFFFF00;
constexpr int kAnswerColour = 0x00FFFF;
constexpr int kActiveAnswerColour = 0x00FF00;
constexpr int kResultX = 110, kResultY = 100;
// The verdict is forgotten after this time; its pictures have ended by then, since ResultFrame
// gives none from 4000 ms on.
constexpr uint32_t kResultClearMs = 7000;

// Language lines.
constexpr int kCloseTip = 19, kSeconds = 601, kQuitCaption = 747;
constexpr int kHelpCaption[3] = {935, 936, 937};
constexpr int kTitle = 938, kNameHeader = 939, kValueHeader = 940, kScoreLabel = 941;
constexpr int kReadingLabel = 942, kAnsweringLabel = 943;

void Send(const char* format, auto... args) {
    char line[128];
    std::snprintf(line, sizeof line, format, args...);
    DialogSendCommand(line);
}

void DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y) {
    if (picture.m_data) canvas.SetPos(x, y).Draw(picture.m_sprite, kDrawBlend);
}

}  // namespace

// ---- text ------------------------------------------------------------------------------------

int DecodeQuizUtf8(const char* text, size_t length, char16_t* out, int max) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    int n = 0;
    while (i < length && n < max) {
        const unsigned b = s[i];
        size_t group;
        if (b < 0x80) group = 1;
        else if ((b & 0xE0) == 0xC0) group = 2;
        else if ((b & 0xF0) == 0xE0) group = 3;
        else if ((b & 0xF8) == 0xF0) group = 4;
        else group = 5;
        // A text cut inside a character ends here, which also keeps the reads of g[1] to g[4]
        // within the buffer. The subtraction cannot wrap because i is less than length.
        if (group > length - i) break;
        const unsigned char* g = s + i;
        uint32_t unit;
        switch (group) {
        case 1: unit = b; break;
        case 2: unit = ((b & 0x1F) << 6) | (g[1] & 0x3F); break;
        case 3: unit = ((b & 0x0F) << 12) | ((g[1] & 0x3F) << 6) | (g[2] & 0x3F); break;
        // The lead byte adds nothing and the second gives only four bits, so F0 9F 98 80, which is
        // U+1F600, becomes 0xF600.
        case 4: unit = ((g[1] & 0x0F) << 12) | ((g[2] & 0x3F) << 6) | (g[3] & 0x3F); break;
        default: unit = ((g[2] & 0x0F) << 12) | ((g[3] & 0x3F) << 6) | (g[4] & 0x3F); break;
        }
        out[n++] = static_cast<char16_t>(unit);
        i += group;
    }
    return n;
}

// Converts one unit at a time, so a failure costs just that unit. Half of a surrogate pair cannot
// be converted alone and therefore becomes a question mark. A zero unit ends the text early.
size_t QuizUtf16ToGbk(const char16_t* units, int count, char* out, size_t size) {
    if (!out || size == 0) return 0;
    static iconv_t cd = iconv_open("GBK", "UTF-16LE");
    size_t used = 0;
    for (int i = 0; i < count; ++i) {
        if (units[i] == 0) break;
        char encoded[8];
        size_t bytes = 0;
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            unsigned char in[2] = {static_cast<unsigned char>(units[i] & 0xFF), static_cast<unsigned char>(units[i] >> 8)};
            char* inPtr = reinterpret_cast<char*>(in);
            size_t inLeft = sizeof in;
            char* outPtr = encoded;
            size_t outLeft = sizeof encoded;
            // The converter is opened once and shared by later calls; this returns it to its
            // initial state, so a unit that failed earlier has no effect on this one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && inLeft == 0)
                bytes = sizeof encoded - outLeft;
        } else if (units[i] < 0x80) {
            encoded[0] = static_cast<char>(units[i]);
            bytes = 1;
        }
        if (bytes == 0 || encoded[0] == 0) {
            encoded[0] = '?';
            bytes = 1;
        }
        // One byte stays free for the terminator. With size 4 and two double-byte characters the
        // first fits, the second would need 4 > 3, and the result is 2 bytes long.
        if (used + bytes > size - 1) break;   // only whole characters
        std::memcpy(out + used, encoded, bytes);
        used += bytes;
    }
    out[used] = 0;
    return used;
}

void QuizTextToField(const char* utf8, char* out, size_t size) {
    char16_t units[CIntelligenceQuestionWnd::kTextSize];
    // The units are not terminated, so their count travels with them. A null text is decoded as an
    // empty one.
    const int n = DecodeQuizUtf8(utf8 ? utf8 : "", utf8 ? std::strlen(utf8) : 0, units, CIntelligenceQuestionWnd::kTextSize);
    QuizUtf16ToGbk(units, n, out, size);
}

// ---- construction and state --------------------------------------------------------------------

CIntelligenceQuestionWnd::CIntelligenceQuestionWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs(kPack);
        WFile::OpenDataFile(kMarkerPack);
        LoadBackground("menu/IntelligenceQuestion/back.tcb");
        char path[64];
        for (int i = 0; i < 4; ++i) {
            std::snprintf(path, sizeof path, "menu/IntelligenceQuestion/right/%02d.tcb", i + 1);
            m_right[i].LoadTcb(path);
            std::snprintf(path, sizeof path, "menu/IntelligenceQuestion/wrong/%02d.tcb", i + 1);
            m_wrong[i].LoadTcb(path);
        }
        m_marker.LoadTcb("menu/Encouragement/dot1.tcb");
        m_close = AddButton(430, 15, "menu/share/close.tca", nullptr, &OnClose, LanguageLine(kCloseTip));
        static const ButtonCallback kHelp[3] = {&OnHelp1, &OnHelp2, &OnHelp3};
        for (int k = 0; k < 3; ++k)
            m_helpButtons[k] = AddButton(65 + 80 * k, 320, "menu/share/new_button.tca", LanguageLine(kHelpCaption[k]), kHelp[k]);
        m_quit = AddButton(384, 320, "menu/share/newbutton.tca", LanguageLine(kQuitCaption), &OnClose);
        WFile::CloseDataFile(kMarkerPack);
    }
    s_window = this;
    // Reset ends in UpdateHelpButtons, which uses the three help button pointers, so it must
    // follow the AddButton calls. It also sets the position, as the constructor's own arguments
    // are unused.
    Reset(0);
}

CIntelligenceQuestionWnd::~CIntelligenceQuestionWnd() {
    // A newer window may have taken the pointer over and must keep it.
    if (s_window == this) s_window = nullptr;
}

int CIntelligenceQuestionWnd::Reset(int) {
    m_open = 0;
    SetX(kHomeX);
    SetY(kHomeY);
    m_score = 0;
    std::memset(m_help, 0, sizeof m_help);
    std::memset(m_ranking, 0, sizeof m_ranking);
    ClearQuestion();
    // Question 1 is loaded, but m_currentNo stays 0 until the server names a question.
    LoadQuestion(1);
    UpdateHelpButtons();
    return 1;
}

// Clears what belongs to one question. The score, ranking and help switches stay, because they run
// on from question to question.
void CIntelligenceQuestionWnd::ClearQuestion() {
    m_correctPos = kNoPosition;
    m_hoveredRow = m_result = m_chosenRow = -1;
    m_substitutePos = 0;
    m_startTime = m_resultTime = 0;
    m_readCountdown = m_answerCountdown = 0;
    m_currentNo = 0;
    m_answerCount = 0;
    m_answered = 0;
    m_loadedNo = 0;
    std::memset(m_question, 0, sizeof m_question);
    std::memset(m_answers, 0, sizeof m_answers);
}

// Call ClearQuestion first: when the database has no row for q the texts are not touched, and an
// earlier question would remain. The table's column order matters, as the question is read from
// column 1 and the answers from 2 to 5.
void CIntelligenceQuestionWnd::LoadQuestion(int q) {
    try {
        CppSQLite3Connection db(kDatabase);
        CppSQLite3Command command = db.CompileCommand("select * from questlist where quest_no=?");
        command.Bind(1, q);
        CppSQLite3ResultSet rows = command.ExecQuery();
        m_loadedNo = q;
        if (!rows.IsEof()) {
            QuizTextToField(rows.FieldTextOr(1, ""), m_question, sizeof m_question);
            for (int i = 0; i < kAnswers; ++i) QuizTextToField(rows.FieldTextOr(2 + i, ""), m_answers[i], kTextSize);
        }
        rows.Finalize();
        command.Finalize();
        db.Close();
    } catch (const CppSQLite3Exception& e) {
        AppendLog("kverror.txt", "quiz question %d could not be read from %s: %s\n", q, kDatabase, e.ErrorMessage());
        m_loadedNo = 0;
        std::memset(m_question, 0, sizeof m_question);
        std::memset(m_answers, 0, sizeof m_answers);
    }
}

// The correct answer comes first in the database, so one swap is enough: with four answers and
// position 3, A and C change places. The answers must be counted beforehand; a count of 0 returns
// early, which also protects the modulo below.
void CIntelligenceQuestionWnd::RearrangeAnswers() {
    const int p = m_correctPos;
    if (p < 1 || p > kAnswers || m_answerCount == 0 || p == 1) return;
    int target = p;
    if (m_answerCount != kAnswers && p > m_answerCount) {
        // With fewer than four answers the server's position may have no text, so a random filled
        // row stands in. With three answers and position 4 the draw may give 2: the correct text
        // moves to B, and SendAnswer turns a click on B back into 4.
        target = RandNext() % m_answerCount + 1;
        m_substitutePos = static_cast<int8_t>(target);
    }
    if (target == 1) return;
    char saved[kTextSize];
    std::memcpy(saved, m_answers[0], kTextSize);
    std::memcpy(m_answers[0], m_answers[target - 1], kTextSize);
    std::memcpy(m_answers[target - 1], saved, kTextSize);
}

// Closing forgets the question but leaves score and ranking until the next opening. Opening must
// not clear the question, because OnMessage loads it before calling Show.
void CIntelligenceQuestionWnd::OnShow(bool open) {
    if (!open) {
        ClearQuestion();
        return;
    }
    std::memset(m_ranking, 0, sizeof m_ranking);
    m_score = 0;
    m_startTime = timeGetTime();
}

// ---- record ------------------------------------------------------------------------------------

void CIntelligenceQuestionWnd::OnMessage(const CRecordReader& rec) {
    switch (rec.U8(3)) {
    case 1: {
        // The order counts: clearing later would wipe the new number and position, and
        // RearrangeAnswers needs the position, the texts and the count.
        ClearQuestion();
        m_currentNo = rec.I16(4);
        m_correctPos = rec.I8(6);
        LoadQuestion(m_currentNo);
        m_answerCount = 0;
        for (const char* answer : m_answers)
            if (answer[0]) ++m_answerCount;
        RearrangeAnswers();
        if (!m_open) Show(true);
        // Taken after the database work, so that loading does not shorten the reading time, and
        // set here too for a window that was already open.
        m_startTime = timeGetTime();
        break;
    }
    case 2:
        m_result = rec.I8(4);
        m_score = rec.I32(5);
        m_resultTime = timeGetTime();
        break;
    case 3:
        for (int k = 0; k < 3; ++k) m_help[k] = rec.U8(4 + k) != 0 ? 1 : 0;
        break;
    case 4:
        if (rec.U8(4) == 1) Show(false);
        break;
    case 5: {
        // A record of 4 bytes or fewer holds no text, and the test keeps the unsigned subtraction
        // from wrapping.
        const size_t size = rec.Size() > 4 ? rec.Size() - 4 : 0;
        ParseRanking(size ? reinterpret_cast<const char*>(rec.Data() + 4) : "", size);
        break;
    }
    default: break;
    }
}

// An entry is stored once both its name and its number have been read, and the first malformed one
// ends the parse. From the lines Ann, 12, Bob, x only Ann with 12 remains, and the other places
// stay empty.
void CIntelligenceQuestionWnd::ParseRanking(const char* text, size_t length) {
    std::memset(m_ranking, 0, sizeof m_ranking);
    // The text ends at the record's end or at a NUL.
    const size_t end = strnlen(text, length);
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t i = 0;
    for (RankEntry& entry : m_ranking) {
        while (i < end && space(text[i])) ++i;
        size_t nameLength = 0;
        const size_t nameStart = i;
        while (i < end && !space(text[i])) ++i, ++nameLength;
        if (nameLength == 0) break;
        while (i < end && space(text[i])) ++i;
        bool negative = false;
        if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
        if (i >= end || !std::isdigit(static_cast<unsigned char>(text[i]))) break;
        long long value = 0;
        while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // Digits stop adding up once the value reaches INT_MAX, so it cannot overflow, and the
            // clamp below brings it down: 99999999999 becomes 2147483647.
            if (value < INT_MAX) value = value * 10 + (text[i] - '0');
            ++i;
        }
        if (value > INT_MAX) value = INT_MAX;
        const size_t kept = nameLength < kNameSize - 1 ? nameLength : kNameSize - 1;
        std::memcpy(entry.name, text + nameStart, kept);
        entry.name[kept] = 0;
        entry.value = static_cast<int32_t>(negative ? -value : value);
    }
}

// ---- countdowns and choices ----------------------------------------------------------------------

void CIntelligenceQuestionWnd::UpdateCountdowns() {
    // Whole seconds since the question began; the unsigned difference survives a wrap of the
    // clock. At e = 10 reading shows 0 and answering 13, at e = 15 they are 0 and 8, and from 23
    // on both are 0.
    const int e = static_cast<int>((timeGetTime() - m_startTime) / 1000);
    m_readCountdown = e <= kReadingSeconds ? kReadingSeconds - e : 0;
    m_answerCountdown = e >= kReadingSeconds && e <= kQuestionSeconds ? kQuestionSeconds - e : 0;
}

bool CIntelligenceQuestionWnd::AnswersLocked() const {
    // Relies on countdowns that UpdateCountdowns has just refreshed. Answers are open from e = 10
    // to e = 19, while 13 to 4 seconds remain, and close at once when one is sent.
    return m_readCountdown > 0 || m_answerCountdown <= kLastAnswerSeconds || m_answered;
}

int CIntelligenceQuestionWnd::CorrectRow() const {
    // The same condition as in RearrangeAnswers, so both agree on when a substitute is in use. The
    // result can be 0 or -1 when no row holds the correct answer, and Draw marks nothing then.
    if (m_answerCount != kAnswers && m_correctPos > m_answerCount) return m_substitutePos;
    return m_correctPos;
}

// The edges belong to no row: y = 150 gives row 1, while 158 to 168 is the gap before row 2.
int CIntelligenceQuestionWnd::RowAt(int x, int y) {
    if (x <= kRowLeft || x >= kRowRight) return 0;
    for (int row = 0; row < kAnswers; ++row)
        if (y > kRowTop[row] && y < kRowBottom[row]) return row + 1;
    return 0;
}

int CIntelligenceQuestionWnd::ResultFrame(uint32_t elapsed) {
    if (elapsed <= 800 || elapsed >= 4000) return -1;
    if (elapsed < 1000) return 0;
    if (elapsed < 2000) return 2;
    return 3;
}

void CIntelligenceQuestionWnd::UpdateHelpButtons() {
    // No help once the answer went out: it would mark a row the player did not send.
    const bool offered = m_answerCountdown >= 1 && m_answerCountdown <= kHelpSeconds && !m_answered;
    // Help 2 also needs a row that is already marked. With the 5-second limit help is offered from
    // e = 18 to e = 22.
    const bool enabled[3] = {offered && m_help[0], offered && m_help[1] && m_chosenRow >= 1 && m_chosenRow <= kAnswers,
                             offered && m_help[2]};
    // Only a change of enabled state touches the button, so its hover look survives the frame.
    for (int k = 0; k < 3; ++k) {
        CImageButton* b = m_helpButtons[k];
        if (!enabled[k]) {
            if (b->m_state != kButtonDisabled) b->SetEnabled(false);
        } else if (b->m_state == kButtonDisabled) {
            b->SetEnabled(true);
        }
    }
}

void CIntelligenceQuestionWnd::SendAnswer() {
    int sent = m_chosenRow;
    // A choice of the substitute row is reported as the position the server asked for; other rows
    // go out as they are. The caller sets m_chosenRow first.
    if (m_substitutePos != 0 && m_chosenRow == m_substitutePos) sent = m_correctPos;
    Send("quest_ol answer %d %d\r\n", m_currentNo, sent);
}

void CIntelligenceQuestionWnd::HelpRequest(int k) {
    // A help is used once a press: it stays off until the server's switches turn it on again,
    // and none is used after the answer.
    if (k < 1 || k > 3 || !m_help[k - 1] || m_answered) return;
    m_help[k - 1] = 0;
    // Marks the correct row for the player without setting m_answered, so a click still counts
    // until the last three seconds.
    m_chosenRow = CorrectRow();
    Send("quest_ol button %d %d\r\n", m_currentNo, k);
}

void CIntelligenceQuestionWnd::OnClose() {
    if (!s_window) return;
    // The window closes at once, without waiting for a reply to the quit command.
    s_window->Show(false);
    DialogSendCommand("quest_ol quit \r\n");
}
void CIntelligenceQuestionWnd::OnHelp1() { if (s_window) s_window->HelpRequest(1); }
void CIntelligenceQuestionWnd::OnHelp2() { if (s_window) s_window->HelpRequest(2); }
void CIntelligenceQuestionWnd::OnHelp3() { if (s_window) s_window->HelpRequest(3); }

// ---- input ---------------------------------------------------------------------------------------

int CIntelligenceQuestionWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    UpdateCountdowns();
    const int x = LocalX(lParam), y = LocalY(lParam);
    // Buttons are looked up before the lock test, so closing and help work while answers are
    // refused.
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (AnswersLocked()) return 1;
    const int row = RowAt(x, y);
    if (row != 0 && m_answerCount >= row) {
        m_chosenRow = row;
        SendAnswer();
        m_answered = 1;
    }
    BeginDrag();
    return 1;
}

int CIntelligenceQuestionWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    // 0 matches no row, so the highlight goes out when the pointer leaves the rows or the answers
    // lock.
    m_hoveredRow = 0;
    UpdateCountdowns();
    if (AnswersLocked()) return 1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (const int row = RowAt(x, y)) {
        m_hoveredRow = row;
        return 1;
    }
    if (CImageButton* b = ButtonAt(x, y)) {
        HoverButton(b, m_x, m_y, wParam, lParam);
        return 1;
    }
    return 0;
}

// ---- drawing -------------------------------------------------------------------------------------

void CIntelligenceQuestionWnd::Draw(WCanvas& canvas) {
    UpdateCountdowns();
    if (m_result == 0 || m_result == 1) {
        const uint32_t elapsed = timeGetTime() - m_resultTime;
        const int frame = ResultFrame(elapsed);
        if (frame >= 0) DrawPicture(canvas, (m_result == 1 ? m_right : m_wrong)[frame], m_x + kResultX, m_y + kResultY);
        if (elapsed >= kResultClearMs) m_result = -1;
    }
    CMainWindowText* text = MainWindowText();
    if (text) text->DrawPlainText(m_x + 210, m_y + 15, LanguageLine(kTitle), kWhite);
    UpdateHelpButtons();
    DrawButtons(canvas);
    if (text) {
        auto plain = [&](int x, int y, const char* s, int colour) {
            text->DrawTextWrapped(m_x + x, m_y + y, s, colour, 0, false, false, false, nullptr);
        };
        static const char* const kLabels[kAnswers] = {"A:", "B: ", "C:", "D:"};
        char label[8];
        for (int i = 0; i < kAnswers; ++i) {
            std::snprintf(label, sizeof label, "%s", kLabels[i]);
            plain(66, kRowTop[i], DisplayText(label), kWhite);
        }
        plain(360, 65, LanguageLine(kNameHeader), kHeaderColour);
        plain(410, 65, LanguageLine(kValueHeader), kHeaderColour);
        char number[64];
        for (int i = 0; i < kRankingEntries; ++i) {
            const RankEntry& e = m_ranking[i];
            if (!e.name[0]) continue;
            const int length = static_cast<int>(std::strlen(e.name));
            // Centres the name around x = 386, counting 7 pixels a byte: 8 bytes start at 386 - 28
            // = 358, and an odd length rounds down.
            plain(386 - 7 * (length / 2), 82 + 15 * i, e.name, kRankColour);
            std::snprintf(number, sizeof number, "%d", e.value);
            plain(430, 82 + 15 * i, number, kRankColour);
        }
        plain(380, 250, LanguageLine(kScoreLabel), kWhite);
        std::snprintf(number, sizeof number, "%d", m_score);
        plain(392, 275, number, kWhite);
        char line[256];
        std::snprintf(line, sizeof line, "%s %d %s", LanguageLine(kReadingLabel), m_readCountdown, LanguageLine(kSeconds));
        plain(35, 296, line, kWhite);
        std::snprintf(line, sizeof line, "%s %d %s", LanguageLine(kAnsweringLabel), m_answerCountdown, LanguageLine(kSeconds));
        plain(185, 296, line, kWhite);
    }
    // Without a choice m_chosenRow is -1 or 0, so the range test protects the index.
    if (m_chosenRow >= 1 && m_chosenRow <= kAnswers) DrawPicture(canvas, m_marker, m_x + 48, m_y + kRowTop[m_chosenRow - 1] + 3);
    if (text) {
        char shown[kTextSize];
        std::memcpy(shown, m_question, kTextSize);
        text->DrawTextWrapped(m_x + 50, m_y + 70, DisplayText(shown), kQuestionColour, 275, false, true, true, nullptr);
        for (int i = 0; i < kAnswers; ++i) {
            const bool active = m_hoveredRow == i + 1 || m_chosenRow == i + 1;
            std::memcpy(shown, m_answers[i], kTextSize);
            text->DrawTextWrapped(m_x + kRowLeft, m_y + kRowTop[i], DisplayText(shown),
                                  active ? kActiveAnswerColour : kAnswerColour, 245, false, true, true, nullptr);
        }
    }
    DrawBackground(canvas);
}
