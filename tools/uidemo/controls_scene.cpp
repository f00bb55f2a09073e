// The controls scene of the UI demo: buttons in every state, edit boxes (password, numeric with
// a maximum, GBK text typed as byte pairs), the notice pop-up and the mouse cursor with its
// action modes, driven by the engine's message loop and, usually, an input script:
//   uidemo --scene controls [--game DIR] [--check] [engine switches: --input-script FILE,
//          --dump-png OUT.png --dump-frame N, --frames N, --trace-messages]
// Without --game a game folder is generated into a temporary folder first. Every change of the
// controls is printed, one line per change, with the frame it happened in; --check ends with a
// verdict on what the standard script (controls.txt) must have shown.
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/ui/button.h"
#include "client/ui/edit_box.h"
#include "client/ui/font_cache.h"
#include "client/ui/game_area.h"
#include "client/ui/input_focus.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/notice_popup.h"
#include "client/ui/text_helpers.h"
#include "platform/engine/application.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/engine/font.h"
#include "platform/engine/shapes.h"
#include "tools/mkgame/game_folder.h"
#include "tools/uidemo/scene_folder.h"

namespace {

// An 800 by 600 area with the game area origin as a margin on both sides, so a control at x is
// drawn at origin + x and still lands inside the canvas.
constexpr int kCanvasW = 800 + 2 * kGameAreaOriginX;
constexpr int kCanvasH = 600 + 2 * kGameAreaOriginY;
constexpr int kBackground = 0x2A3240;
constexpr int kLabel = 0xC8D0E0;
constexpr int kHeading = 0x9FC4F0;

// The monster the cursor attacks: resting on it enters the attack mode through its entering
// animation, leaving it plays the leaving animation.
constexpr int kMonsterX = 560, kMonsterY = 330, kMonsterW = 160, kMonsterH = 90;

class ControlsApp;
// The callbacks are lambdas without captures, so they reach the scene through this pointer. The
// constructor sets it and the destructor clears it, which allows one live ControlsApp at a time.
ControlsApp* g_app = nullptr;

// The mouse and key handlers only change the controls and the cursor mode. Idle then draws a
// frame, and Watch and NoteCursorMode compare the result with the values last seen, log the
// differences and keep the histories that Check reads after the loop ends.
class ControlsApp : public WApplication {
public:
    ControlsApp() { g_app = this; }
    // Also runs after a Build that stopped early, when the widget pointers are still null and
    // deleting them does nothing. The hooks are reset because the one set in Build reads g_app,
    // and the WFont goes before the HFONT it was made from.
    ~ControlsApp() override {
        g_app = nullptr;
        g_cursorHooks = {};
        for (CImageButton* b : m_stateButtons) delete b;
        for (CTextButton* b : m_textButtons) delete b;
        delete m_live;
        delete m_multi;
        delete m_noticeButton;
        delete m_waitButton;
        delete m_doneButton;
        delete m_password;
        delete m_numeric;
        delete m_gbk;
        delete m_notice;
        delete m_cursor;
        m_font.Destroy();
        DeleteObject(m_hfont);
    }

    bool CreateMainWindow() override {
        return m_window.Create("Tovarin UI demo: controls", 0, WWindow::kAreaWidth, WWindow::kAreaHeight);
    }

    // Must succeed before Excute, since Idle uses the widgets without null checks. On false,
    // whatever was already made is left to the destructor.
    bool Build() {
        if (!m_canvas.Create(kCanvasW, kCanvasH)) return false;
        m_canvas.MoveTo(kGameAreaOriginX, kGameAreaOriginY);
        m_hfont = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                              ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
        // WFont::Create reports success with 0, unlike the canvas, which returns true.
        if (!m_hfont || m_font.Create(m_hfont, 0, 1024) != 0) return false;
        // The data files are opened ahead of the SetImage calls below, which name paths under
        // menu/share and menu/login.
        WFile::OpenDataFile("menu/share.dat");
        WFile::OpenDataFile("menu/login.dat");
        WFile::OpenDataFile("menu/pic.dat");

        // One image button held in each state, to show the four frames and caption colours.
        static const char* const kStates[4] = {"Disabled", "Normal", "Hover", "Pressed"};
        for (int s = 0; s < 4; ++s) {
            // The state number is also the index into kStates, but disabled goes last on screen:
            // state 0 gives order 3 and x = 290, while states 1, 2 and 3 give x = 20, 110 and 200.
            const int order = (s + 3) % 4;  // normal, hover, pressed, disabled from left to right
            auto* b = new CImageButton(nullptr, 20 + order * 90, 50, 0, 0, kStates[s], "Arial", 700, 13, 6, 0, 0);
            b->SetImage("menu/share/newbutton.tca");
            // The state is forced by hand. The mouse handlers don't visit the buttons in
            // m_stateButtons, so hovering over them does not change what they show.
            b->m_state = s;
            m_stateButtons.push_back(b);
        }
        m_live = new CImageButton(nullptr, 20, 110, 0, 0, "Press me", "Arial", 700, 13, 6, 0, 0);
        m_live->SetImage("menu/share/newbutton.tca");
        m_live->m_onClick = [] { g_app->Log("live button clicked"); };
        m_multi = new CMultiImageButton(nullptr, 110, 110, 0, 0, 4, "Login", nullptr, 700, 12, 6, 0, 0);
        m_multi->SetImages("menu/login/new_tcb_button");
        m_noticeButton = new CImageButton(nullptr, 20, 470, 0, 0, "Notice", "Arial", 700, 13, 6, 0, 0);
        m_noticeButton->SetImage("menu/share/newbutton.tca");
        m_noticeButton->m_onClick = [] { g_app->ShowNotice(); };
        m_waitButton = new CImageButton(nullptr, 560, 470, 0, 0, "Wait", "Arial", 700, 13, 6, 0, 0);
        m_waitButton->SetImage("menu/share/newbutton.tca");
        m_waitButton->m_onClick = [] {
            // A request to the server: the waiting mode, with its entering animation.
            g_app->m_cursor->m_mode = 49;
            // Frame counters are kept per mode, so this one is put back to 0 to start the
            // animation from its beginning on each press.
            g_app->m_cursor->m_frame[49] = 0;
        };
        m_doneButton = new CImageButton(nullptr, 650, 470, 0, 0, "Done", "Arial", 700, 13, 6, 0, 0);
        m_doneButton->SetImage("menu/share/newbutton.tca");
        // Cancelling does not jump straight back to mode 0: Check expects the waiting mode 15 to
        // pass through 50 first.
        m_doneButton->m_onClick = [] { g_app->m_cursor->CancelMode(); };

        // The byte 0x1B and the letter after it form a colour code. A hex escape takes in every
        // hex digit that follows, so a code letter from A to F would need the literal split after
        // \x1b.
        static const char* const kTextStates[4] = {"\x1bGdisabled", "\x1bWnormal", "hover", "pressed"};
        for (int s = 0; s < 4; ++s) {
            auto* t = new CTextButton(nullptr, 420 + s * 90, 50, 80, 20);
            t->SetText(kTextStates[s]);
            t->m_visibleLength = 100;
            t->m_state = s;
            m_textButtons.push_back(t);
        }

        m_password = new CEditBox(nullptr, 20, 200, 200, 20, 1);
        m_password->m_password = 1;
        m_numeric = new CEditBox(nullptr, 20, 260, 200, 20, 1);
        m_numeric->SetNumeric(1);
        // A larger entry is replaced by the maximum: after 6, 0, 0 the box must hold 500, which
        // Check verifies.
        m_numeric->SetNumericMax(500);
        m_gbk = new CEditBox(nullptr, 20, 320, 200, 20, 1);
        // The line is logged as hex because its bytes may be halves of GBK pairs, which a terminal
        // using another encoding would garble.
        m_gbk->m_onEnter = [](const char* line) { g_app->Log("GBK box submitted %s", Hex(line).c_str()); };

        m_notice = new CNoticePopup(nullptr, 0, 0, 0, 0);
        m_cursor = new CMouseCursor;
        // Lets the cursor code ask for the button state that OnLButtonDown and OnLButtonUp keep in
        // m_buttonHeld.
        g_cursorHooks.mouseButtonHeld = [] { return g_app->m_buttonHeld; };
        return true;
    }

    const WMessageMap* GetMessageEntries() const override { return &kMap; }

    // Stores the position for Idle, which draws the cursor there, then ends the old hover before
    // starting a new one. The button now hovered is recorded in a global, outside this class.
    int OnMouseMove(WPARAM wParam, LPARAM lParam) {
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        m_mouseX = x;
        m_mouseY = y;
        LeaveHoveredButtons(x, y);
        for (CImageButton* b : {m_live, m_noticeButton, m_waitButton, m_doneButton})
            if (b->Contains(x, y)) {
                b->OnMouseOver(wParam, lParam);
                g_hoveredImageButton = b;
                break;
            }
        if (m_multi->Contains(x, y)) {
            m_multi->OnMouseOver(wParam, lParam);
            g_hoveredMultiImageButton = m_multi;
        }
        // The attack mode while the mouse rests on the monster.
        const bool onMonster = x > kMonsterX && x < kMonsterX + kMonsterW && y > kMonsterY && y < kMonsterY + kMonsterH;
        // Attack starts only from mode 0, so crossing the monster does not interrupt the waiting
        // modes 49 and 15. Leaving cancels only 53 and 1 for the same reason. The edges are
        // exclusive: x from 561 to 719 and y from 331 to 419 count as on the monster.
        if (onMonster && m_cursor->m_mode == 0) {
            m_cursor->m_mode = 53;
            m_cursor->m_frame[53] = 0;
        } else if (!onMonster && (m_cursor->m_mode == 1 || m_cursor->m_mode == 53)) {
            m_cursor->CancelMode();
        }
        return 1;
    }

    // The first hit wins: image buttons, then the multi-image button, then the edit boxes. A press
    // on a button returns before the focus is touched, so typing continues in the same box; a
    // press on empty space drops the focus.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) {
        m_buttonHeld = true;
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        m_mouseX = x;
        m_mouseY = y;
        for (CImageButton* b : {m_live, m_noticeButton, m_waitButton, m_doneButton})
            if (b->Contains(x, y)) {
                // UI sound 2024 would play here.
                if (b->m_onClick) b->OnPress(wParam, lParam);
                return 1;
            }
        if (m_multi->Contains(x, y)) {
            m_multi->OnPress(wParam, lParam);
            return 1;
        }
        for (CEditBox* box : {m_password, m_numeric, m_gbk})
            if (x >= box->m_x && x <= box->m_x + box->m_width && y >= box->m_y && y <= box->m_y + box->m_height) {
                // The old focus is cleared before the new one is set, and the box gets the click
                // last, when it already has the focus.
                ClearInputFocus();
                SetInputFocus(box, 0);
                box->OnLButtonDown(wParam, lParam);
                return 1;
            }
        ClearInputFocus();
        return 1;
    }

    // The held flag is cleared wherever the pointer is, but OnRelease goes only to a button under
    // it, so a press dragged off a button is not released there.
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) {
        m_buttonHeld = false;
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        m_mouseX = x;
        m_mouseY = y;
        for (CImageButton* b : {m_live, m_noticeButton, m_waitButton, m_doneButton})
            if (b->Contains(x, y)) b->OnRelease(wParam, lParam);
        if (m_multi->Contains(x, y)) m_multi->OnRelease(wParam, lParam);
        return 1;
    }

    // Keys and characters go to whichever control holds the input focus, so this class needs no
    // record of the active box.
    int OnKeyDown(WPARAM wParam, LPARAM lParam) {
        FocusedInputKeyDown(int(wParam), lParam);
        return 1;
    }

    int OnChar(WPARAM wParam, LPARAM lParam) {
        FocusedInputChar(int(wParam), lParam);
        return 1;
    }

    // One call is one frame. Input handled between two calls is logged under the number of the
    // earlier frame, and its effect on the controls under the later one, because Watch runs after
    // the increment.
    void Idle() override {
        ++m_frame;
        // Front to back: the cursor, the notice, the controls, then the panels behind them.
        NoteCursorMode();  // changes made by the input handlers
        m_cursor->Draw(m_canvas, m_mouseX, m_mouseY);
        NoteCursorMode();  // changes made by the animations
        // Draw itself can end the notice, so m_shown is tested again after it. The frame in which
        // the notice disappears is counted too.
        if (m_notice->m_shown) {
            m_notice->Draw(m_canvas);
            ++m_noticeFrames;
            if (!m_notice->m_shown) {
                Log("notice hidden after %d frames", m_noticeFrames);
                m_lastNoticeFrames = m_noticeFrames;
            }
        }
        DrawControls();
        DrawPanels();
        // What is drawn first stays in front, so the background is filled last and only shows
        // where nothing else was drawn. Moved to the start, it would hide the scene.
        m_canvas.Clear(RgbTo565(kBackground));
        m_canvas.SetPos(0, 0).Blit2DC(m_window.GetDC());
        Watch();
    }

    // Called before and after the cursor is drawn, so a mode set by input and a mode reached by
    // the animation in the same frame both enter m_modes. With one call the first could be lost,
    // and the sequences in Check would not match.
    void NoteCursorMode() {
        if (m_cursor->m_mode == m_lastMode) return;
        Log("cursor mode %d -> %d", m_lastMode, m_cursor->m_mode);
        m_lastMode = m_cursor->m_mode;
        m_modes.push_back(m_lastMode);
    }

    // A text with its control bytes made visible, for the log.
    static std::string Printable(const char* text) {
        std::string out;
        // The cast matters where char is signed: the GBK byte 0xD6 would be -42, count as less
        // than 32 and be printed as '^'.
        for (const char* p = text; *p; ++p) out += uint8_t(*p) < 32 ? '^' : *p;
        return out;
    }

    // Restarts the frame count, so a second press while the notice is up measures from that press.
    // The log takes the text held by the pop-up, not the local buffer.
    void ShowNotice() {
        char amount[100];
        FormatThousands(1234567, amount, sizeof amount, 3, ',');
        char text[200];
        std::snprintf(text, sizeof text, "\x1bYNotice:\x1bW the warehouse holds %s coins.", amount);
        m_notice->Show(text);
        m_noticeFrames = 0;
        Log("notice shown: %s", Printable(m_notice->m_text).c_str());
    }

    // Longer lines are cut at 299 characters. Output is flushed line by line so that it appears at
    // once, even through a pipe.
    void Log(const char* format, ...) {
        char line[300];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        std::printf("frame %d: %s\n", m_frame, line);
        std::fflush(stdout);
        m_log.push_back(line);
        // Seven lines fill the Events panel: they start at y = 198 and advance by 14, so the next
        // would start at 296, while the frame ends at 298.
        if (m_log.size() > 7) m_log.erase(m_log.begin());
        m_events.push_back(line);
    }

    // Gives two digits per byte with spaces between, so D6 D0 followed by "ab" becomes "D6 D0 61
    // 62". Without the uint8_t cast, a signed char of 0xD6 would print as FFFFFFD6 and be cut to
    // fit b.
    static std::string Hex(const char* text) {
        std::string out;
        char b[4];
        for (const char* p = text; *p; ++p) {
            std::snprintf(b, sizeof b, "%02X", unsigned(uint8_t(*p)));
            if (!out.empty()) out += ' ';
            out += b;
        }
        return out;
    }

    // Prints what changed in the controls since the last frame.
    void Watch() {
        // Compares once per frame, so a state that changes and changes back between two frames
        // leaves no entry.
        if (m_live->m_state != m_liveState) {
            Log("live button state %d -> %d", m_liveState, m_live->m_state);
            m_liveState = m_live->m_state;
            m_liveStates.push_back(m_liveState);
        }
        // Ties each box to the member holding its last seen text, so one loop can compare and
        // update all three.
        struct Box {
            CEditBox* box;
            std::string* last;
            const char* name;
        } boxes[] = {{m_password, &m_lastPassword, "password"}, {m_numeric, &m_lastNumeric, "numeric"},
                     {m_gbk, &m_lastGbk, "GBK"}};
        for (const Box& b : boxes)
            if (*b.last != b.box->m_text) {
                *b.last = b.box->m_text;
                // For the password only the length and a row of asterisks are logged, never the
                // typed bytes.
                if (b.box->m_password)
                    Log("%s box holds %zu bytes, shown as %s", b.name, b.last->size(), std::string(b.last->size(), '*').c_str());
                else
                    Log("%s box bytes: %s", b.name, Hex(b.last->c_str()).c_str());
            }
    }

    // Meant for the end of the loop, with the standard input script played. A failed expectation
    // does not stop the others, so one run prints every failure.
    bool Check() const {
        bool ok = true;
        auto expect = [&](bool cond, const char* what) {
            if (!cond) {
                std::printf("check failed: %s\n", what);
                ok = false;
            }
        };
        // Looks for the wanted values as an unbroken run anywhere in the sequence. Adding to i,
        // rather than subtracting from seq.size(), keeps the unsigned arithmetic from wrapping
        // when the sequence is shorter than the run.
        auto contains = [](const std::vector<int>& seq, std::initializer_list<int> want) {
            for (size_t i = 0; i + want.size() <= seq.size(); ++i)
                if (std::equal(want.begin(), want.end(), seq.begin() + long(i))) return true;
            return false;
        };
        expect(m_lastPassword == "secret", "the password box holds the typed text");
        expect(m_lastNumeric == "500", "the numeric box turned 600 into 500");
        // The literal is split before "ab" because a and b are hex digits and would otherwise be
        // read as part of the \xC4 escape.
        expect(m_lastGbk == "\xD6\xD0\xCE\xC4" "ab", "the GBK box holds the byte pairs");
        // The value is stored only when a notice hides, so one still on screen at the end of the
        // run does not count.
        expect(m_lastNoticeFrames == 128, "the notice was shown for 128 frames");
        // The initial normal state is not a change and is not recorded, so the run starts with
        // hover (2). The second 2 is the release with the pointer still on the button.
        expect(contains(m_liveStates, {2, 3, 2, 1}), "the live button went hover, pressed, hover, normal");
        expect(contains(m_modes, {53, 1, 54, 0}), "the cursor entered and left the attack mode");
        expect(contains(m_modes, {49, 15, 50, 0}), "the cursor entered and left the waiting mode");
        std::printf(ok ? "controls scene: all checks passed\n" : "controls scene: checks failed\n");
        return ok;
    }

private:
    // Takes game area coordinates and a 0xRRGGBB colour; the origin offset and the 16-bit
    // conversion happen here, so callers pass neither.
    void Text(int x, int y, const char* text, int colour) {
        m_canvas.SetPos(kGameAreaOriginX + x, kGameAreaOriginY + y);
        m_font.Draw(m_canvas, text, RgbTo565(uint32_t(colour)), 0);
    }

    void Frame(int x, int y, int w, int h, int colour) {
        WLine across(w, 0, RgbTo565(uint32_t(colour))), down(0, h, RgbTo565(uint32_t(colour)));
        const int ox = kGameAreaOriginX + x, oy = kGameAreaOriginY + y;
        m_canvas.SetPos(ox, oy).Draw(across);
        m_canvas.SetPos(ox, oy + h).Draw(across);
        m_canvas.SetPos(ox, oy).Draw(down);
        m_canvas.SetPos(ox + w, oy).Draw(down);
    }

    void DrawControls() {
        const int ox = kGameAreaOriginX, oy = kGameAreaOriginY;
        for (CImageButton* b : m_stateButtons) b->Draw(m_canvas, ox, oy, 255);
        for (CImageButton* b : {m_live, m_noticeButton, m_waitButton, m_doneButton}) b->Draw(m_canvas, ox, oy, 255);
        m_multi->Draw(m_canvas, ox, oy, 255);
        for (CTextButton* t : m_textButtons) t->DrawAt(m_canvas, ox, oy);
        WBox strip(360, 24, RgbTo565(0x6A7488));  // light enough for the black pressed text
        // Drawn after the text buttons, so it lies behind them. It covers x from 414 to 774,
        // around buttons that run from 420 to 770.
        m_canvas.SetPos(ox + 414, oy + 48).Draw(strip);
        for (CEditBox* box : {m_password, m_numeric, m_gbk}) {
            box->DrawAt(m_canvas, ox, oy, 0);
            // The field follows its box so that the text stays in front. It has the size of the
            // box but is moved 2 pixels up and left, so the box at 20, 200 gets its field at 18,
            // 198.
            WBox field(box->m_width, box->m_height, RgbTo565(0x101820));
            m_canvas.SetPos(ox + box->m_x - 2, oy + box->m_y - 2).Draw(field);
        }
    }

    void DrawPanels() {
        char line[160];
        Text(20, 8, "Tovarin UI toolkit: buttons, edit boxes, notice pop-up and mouse cursor", 0xFFFFFF);
        Text(20, 32, "Image button frames: normal, hover, pressed, disabled (caption colour follows the frame)", kHeading);
        Text(420, 76, "Text button states: disabled, normal, hover, pressed", kLabel);
        Text(20, 92, "Live buttons (the input script hovers and presses them):", kHeading);
        std::snprintf(line, sizeof line, "live button state %d, multi-image button state %d", m_live->m_state, m_multi->m_state);
        Text(220, 114, line, kLabel);

        Text(20, 182, "Password box (every byte shown as '*'):", kHeading);
        Text(20, 242, "Numeric box, maximum 500 (type 6, 0, 0):", kHeading);
        Text(20, 302, "GBK text typed as byte pairs:", kHeading);
        std::snprintf(line, sizeof line, "bytes: %s", Hex(m_gbk->m_text).c_str());
        Text(20, 342, line, kLabel);

        Text(20, 450, "Notice pop-up: 128 drawn frames", kHeading);
        std::snprintf(line, sizeof line, "shown %s, frames drawn %d, countdown %d", m_notice->m_shown ? "yes" : "no",
                      m_noticeFrames, m_notice->m_countdown);
        Text(110, 474, line, kLabel);

        Text(kMonsterX, kMonsterY - 22, "Cursor modes: rest on the monster (attack),", kHeading);
        Text(kMonsterX, kMonsterY - 10, "or press Wait / Done (waiting for the server)", kHeading);
        WBox monster(kMonsterW, kMonsterH, RgbTo565(0x603030));
        // The caption is drawn before the monster's rectangle, otherwise the rectangle would cover
        // it.
        Text(kMonsterX + 50, kMonsterY + 38, "MONSTER", 0xFFD0D0);
        m_canvas.SetPos(kGameAreaOriginX + kMonsterX, kGameAreaOriginY + kMonsterY).Draw(monster);
        // The mode is used as an index into m_frame, so a value outside 0 to kAnimCount - 1 shows
        // frame 0 instead of reading past the array.
        std::snprintf(line, sizeof line, "mode %d, frame %d of %d", m_cursor->m_mode,
                      m_cursor->m_mode >= 0 && m_cursor->m_mode < CMouseCursor::kAnimCount ? m_cursor->m_frame[m_cursor->m_mode] : 0,
                      m_cursor->FrameCount(m_cursor->m_mode));
        Text(560, 500, line, kLabel);

        Text(240, 182, "Events:", kHeading);
        int y = 198;
        for (const std::string& l : m_log) {
            Text(240, y, l.c_str(), kLabel);
            y += 14;
        }
        Frame(236, 178, 300, 120, 0x506080);
        Frame(8, 26, 784, 112, 0x506080);
        Frame(8, 176, 224, 180, 0x506080);
        Frame(8, 440, 520, 60, 0x506080);
        Frame(550, 300, 242, 220, 0x506080);
    }

    static const WMessageEntry kEntries[];
    static const WMessageMap kMap;

public:
    WCanvas m_canvas;
    WFont m_font;
    HFONT m_hfont = nullptr;
    std::vector<CImageButton*> m_stateButtons;
    std::vector<CTextButton*> m_textButtons;
    CImageButton* m_live = nullptr;
    CMultiImageButton* m_multi = nullptr;
    CImageButton* m_noticeButton = nullptr;
    CImageButton* m_waitButton = nullptr;
    CImageButton* m_doneButton = nullptr;
    CEditBox* m_password = nullptr;
    CEditBox* m_numeric = nullptr;
    CEditBox* m_gbk = nullptr;
    CNoticePopup* m_notice = nullptr;
    CMouseCursor* m_cursor = nullptr;
    bool m_buttonHeld = false;
    // The middle of the 800 by 600 area, where the cursor is drawn until the first mouse move
    // arrives.
    int m_mouseX = 400, m_mouseY = 300;
    int m_frame = 0;
    int m_noticeFrames = 0;
    int m_lastNoticeFrames = 0;
    // Starts as normal so that an untouched button is not logged as a change in the first frame.
    int m_liveState = kButtonNormal;
    std::vector<int> m_liveStates;
    std::vector<int> m_modes;
    int m_lastMode = 0;
    std::string m_lastPassword, m_lastNumeric, m_lastGbk;
    std::vector<std::string> m_log;
    std::vector<std::string> m_events;
};

// The entry with message 0 and a null handler ends the table and must stay last.
const WMessageEntry ControlsApp::kEntries[] = {
    W_MESSAGE(WM_MOUSEMOVE, &ControlsApp::OnMouseMove),   W_MESSAGE(WM_LBUTTONDOWN, &ControlsApp::OnLButtonDown),
    W_MESSAGE(WM_LBUTTONUP, &ControlsApp::OnLButtonUp),   W_MESSAGE(WM_KEYDOWN, &ControlsApp::OnKeyDown),
    W_MESSAGE(WM_CHAR, &ControlsApp::OnChar),             {0, nullptr}};
// Names the base class table as well as this one, so the messages of WApplication remain reachable
// from here.
const WMessageMap ControlsApp::kMap = {&WApplication::messageEntries, ControlsApp::kEntries};

}  // namespace

int RunControlsScene(int argc, char** argv) {
    // Runs first and takes argc by pointer so that it can remove the engine's switches; the loop
    // below rejects whatever it does not know.
    ParseEngineArgs(&argc, argv);
    std::string game;
    bool check = false;
    // Starts at 3, after the program name, --scene and the scene name. A --game with no folder
    // after it fails the first test and ends in the usage message with code 2.
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) game = argv[++i];
        else if (std::strcmp(argv[i], "--check") == 0) check = true;
        else {
            std::fprintf(stderr, "usage: uidemo --scene controls [--game DIR] [--check] [engine switches]\n");
            return 2;
        }
    }
    return RunInGameFolder(game, [check] {
        int code = 0;
        {
            // The inner block destroys the app, with its fonts, images and widgets, before control
            // returns to RunInGameFolder, while the game folder is still in use.
            ControlsApp app;
            if (!app.Build()) {
                std::fprintf(stderr, "uidemo: the scene could not be built (fonts?)\n");
                code = 1;
            } else {
                code = app.Excute();
                // An error code from the message loop is kept as it is; the checks run only after
                // a loop that ended with 0, and a failed check turns that into 1.
                if (code == 0 && check && !app.Check()) code = 1;
            }
        }
        return code;
    });
}
