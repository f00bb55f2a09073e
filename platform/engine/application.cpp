#include "platform/engine/application.h"
#include "platform/engine/frame_pacing.h"

#include <SDL.h>
#include <iconv.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/engine/key_map.h"
#include "platform/engine/png_dump.h"
#include "platform/win32/clock.h"
#include "platform/win32/key_state.h"
#include "platform/win32/quit_signals.h"

namespace {
// One wake-up waits in SDL's queue at a time: a worker that changes much in a burst wakes the
// loop once. Cleared when the loop takes it.
std::atomic<bool> g_wakePending{false};
uint32_t WakeEventType() {
    static const uint32_t type = SDL_RegisterEvents(1);
    return type;
}
}  // namespace

// ---- text conversion ----

namespace {
std::string Convert(const char* to, const char* from, const std::string& in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    std::string out;
    out.reserve(in.size() * 2);
    const char* ip = in.data();
    size_t left = in.size();
    char buf[256];
    while (left > 0) {
        char* op = buf;
        size_t room = sizeof buf;
        char* ipc = const_cast<char*>(ip);
        size_t r = iconv(cd, &ipc, &left, &op, &room);
        out.append(buf, size_t(op - buf));
        ip = ipc;
        if (r == size_t(-1)) {
            if (errno == E2BIG) continue;
            // An invalid or cut sequence: mark it and step over one byte.
            out += '?';
            ++ip;
            --left;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}
}  // namespace

std::string GbkToUtf8(const std::string& gbk) { return Convert("UTF-8", "GBK", gbk); }
std::string Utf8ToGbk(const std::string& utf8) { return Convert("GBK", "UTF-8", utf8); }

// ---- options ----

// One more debug switch, beside those in application.h:
//   --heartbeat FILE   TOVARIN_HEARTBEAT   append "beat MS TURNS LINE LONGEST" about four times a
//                      second: milliseconds since the loop began, turns so far, the input script
//                      line fed last and the longest turn since the beat before (how a long
//                      unattended run shows that it is alive and where its input is)
// (the command line's value; the environment is read at each loop's start)
static std::string& HeartbeatPath() {
    static std::string path;
    return path;
}

WEngineOptions& WApplication::Options() {
    static WEngineOptions options;
    return options;
}

void ParseEngineArgs(int* argc, char** argv) {
    if (!argc || !argv) return;
    WEngineOptions& o = WApplication::Options();
    int out = 1;
    for (int i = 1; i < *argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < *argc;
        if (a == "--trace-messages") {
            o.traceMessages = true;
        } else if (a == "--input-script" && hasValue) {
            o.inputScript = argv[++i];
        } else if (a == "--heartbeat" && hasValue) {
            HeartbeatPath() = argv[++i];
        } else if (a == "--dump-png" && hasValue) {
            o.dumpPng = argv[++i];
        } else if (a == "--dump-frame" && hasValue) {
            o.dumpFrame = std::atoi(argv[++i]);
        } else if (a == "--frames" && hasValue) {
            o.maxFrames = std::atoi(argv[++i]);
        } else {
            argv[out++] = argv[i];
        }
    }
    argv[out] = nullptr;
    *argc = out;
}

namespace {
void ReadEnvironmentOptions(WEngineOptions& o) {
    if (const char* v = std::getenv("TOVARIN_INPUT_SCRIPT"); v && *v && o.inputScript.empty()) o.inputScript = v;
    if (const char* v = std::getenv("TOVARIN_TRACE_MESSAGES"); v && *v && *v != '0') o.traceMessages = true;
    if (const char* v = std::getenv("TOVARIN_DUMP_PNG"); v && *v && o.dumpPng.empty()) o.dumpPng = v;
    if (const char* v = std::getenv("TOVARIN_DUMP_FRAME"); v && *v) o.dumpFrame = std::atoi(v);
    if (const char* v = std::getenv("TOVARIN_MAX_FRAMES"); v && *v && o.maxFrames == 0) o.maxFrames = std::atoi(v);
}

// ---- input: SDL events to Windows messages, and the input script ----

struct ScriptEvent {
    bool byFrame = false;
    bool relative = false;  // "+N": N ms after the line before it was fed
    bool scheduled = false; // "~N": N ms after the line before it was due, so that a run of such
                            // lines keeps its pace through slow turns (a burst catches up)
    bool byPresented = false;  // "pN": once N frames were presented after the line before was fed
                               // (what a picture needs on a slow machine: frame-counted fades)
    uint32_t at = 0;  // milliseconds from the loop's start, a turn number, or a frame count
    SDL_Event event{};
    bool quit = false;
    bool isText = false;
    std::string text;  // UTF-8, for typed text
    char typed = 0;    // a key that also types this character (unless Ctrl or Alt is held)
    std::string shot;       // "shot FILE [N]": the next presented frame (or N frames) go to this PNG
    int shotCount = 1;      //   (with N, each to FILE with "-0", "-1", ... before its extension)
    uint32_t clockAdvance = 0;  // "clock MS": the program's clock jumps MS milliseconds ahead
    int64_t wallAdvance = 0;    // "wallclock S": the calendar clock jumps S seconds ahead
    int64_t date = 0;           // "date S": the calendar clock is set to S seconds since 1970
    std::string titleFile;  // "title FILE": the window's title (UTF-8) goes to this file
    std::string waitFile;   // "until FILE TEXT": the script waits until the file holds the text
    std::string waitText;
    int line = 0;  // the script line it came from
    bool withLine = false;  // a later event of the same line: it comes with the one before it
};

bool FileHolds(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return content.find(text) != std::string::npos;
}

class Input {
public:
    explicit Input(WApplication& app) : m_app(app) {}

    // Turns one SDL event into messages, dispatched at once in order, as messages of the
    // window the event came from.
    void Translate(const SDL_Event& e) {
        WWindow* from = WWindow::FromSystemId(EventWindowId(e));
        if (from == m_app.GetWindow()) from = nullptr;
        m_app.SetMessageWindow(from);
        TranslateFor(e);
        m_app.SetMessageWindow(nullptr);
    }

    static uint32_t EventWindowId(const SDL_Event& e) {
        switch (e.type) {
        case SDL_WINDOWEVENT: return e.window.windowID;
        case SDL_MOUSEMOTION: return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e.button.windowID;
        case SDL_MOUSEWHEEL: return e.wheel.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return e.key.windowID;
        case SDL_TEXTINPUT: return e.text.windowID;
        default: return 0;
        }
    }

    void TranslateFor(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            Send(WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: Send(WM_CLOSE, 0, 0); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Send(WM_ACTIVATE, 1, 0);
                Send(WM_SETFOCUS, 0, 0);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Keys held while the focus goes are never seen released.
                Send(WM_ACTIVATE, 0, 0);
                Send(WM_KILLFOCUS, 0, 0);
                break;
            case SDL_WINDOWEVENT_EXPOSED: Send(WM_PAINT, 0, 0); break;
            case SDL_WINDOWEVENT_MOVED: Send(WM_WINDOWPOSCHANGED, 0, 0); break;
            // The pointer went out of the window: no move tells what it left, so say so.
            case SDL_WINDOWEVENT_LEAVE: Send(WM_MOUSELEAVE, 0, 0); break;
            default: break;
            }
            break;
        // The game sees the pointer over its 800 x 600 picture only. Full screen on a display of
        // another shape shows the picture between black bars, and SDL reports the bars' points
        // outside the picture: a press or a wheel turn there is no input to the game, nor is a
        // move. While a button pressed on the picture is held, a move or its release out there
        // comes at the picture's nearest edge, so that what the press began (a drag, a held
        // walk) follows and ends.
        case SDL_MOUSEMOTION: {
            Mouse(e.motion.x, e.motion.y);
            int x = m_x, y = m_y;
            if (!InPicture(x, y)) {
                if (!m_left && !m_right && !m_middle) break;
                ClampToPicture(x, y);
            }
            Send(WM_MOUSEMOVE, KeyState(), MAKELPARAM(x, y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Mouse(e.button.x, e.button.y);
            bool* held = nullptr;
            UINT msg = 0;
            if (e.button.button == SDL_BUTTON_LEFT) {
                held = &m_left;
                msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                held = &m_right;
                msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                held = &m_middle;
                msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            }
            if (!msg) break;
            int x = m_x, y = m_y;
            if (down) {
                // A button counts as held only when its press reached the game.
                if (!InPicture(x, y)) break;
                *held = true;
            } else {
                // The release of a press the game never saw is not its business either.
                if (!*held) break;
                *held = false;
                ClampToPicture(x, y);
            }
            Send(msg, KeyState(), MAKELPARAM(x, y));
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (!InPicture(m_x, m_y)) break;
            int steps = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            if (steps == 0) break;
            int delta = steps * WHEEL_DELTA;
            WPARAM w = (WPARAM(uint16_t(int16_t(delta))) << 16) | KeyState();
            Send(WM_MOUSEWHEEL, w, MAKELPARAM(m_x, m_y));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(e.key);
            break;
        case SDL_TEXTINPUT:
            // With Alt held the characters arrive as WM_SYSCHAR from the key itself.
            if (m_alt) break;
            for (char c : Utf8ToGbk(e.text.text)) Send(WM_CHAR, WPARAM(uint8_t(c)), 1);
            break;
        default:
            break;
        }
    }

    // The script is read as it is fed, a few lines ahead, so that a long script (a soak's
    // million events) neither delays the first frame nor sits in memory whole.
    bool LoadScript(const std::string& path) {
        m_in.open(path);
        if (!m_in) {
            std::fprintf(stderr, "input script: cannot open %s\n", path.c_str());
            return false;
        }
        m_path = path;
        return true;
    }

    // Reads lines until at least one event waits or the script ends; false at its end.
    bool ReadAhead() {
        std::string line;
        while (m_script.empty() && m_in.is_open() && std::getline(m_in, line)) {
            ++m_lineNo;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            size_t first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            const size_t before = m_script.size();
            if (!ParseLine(line.substr(first))) std::fprintf(stderr, "input script %s:%d: ignored: %s\n", m_path.c_str(), m_lineNo, line.c_str());
            // One line is one moment: the release of a click, the key's release and every
            // character of a text come in the same turn as the line's first event, however long
            // the line itself waited.
            for (size_t i = before + 1; i < m_script.size(); ++i) m_script[i].withLine = true;
        }
        return !m_script.empty();
    }

    // Feeds every script event that is due.
    void FeedDue(uint32_t elapsedMs, int turn, int presented) {
        while (ReadAhead()) {
            {
                const ScriptEvent& due = m_script.front();
                if (!due.withLine && (due.scheduled ? elapsedMs < m_lastDue + due.at : due.relative ? elapsedMs < m_lastFed + due.at : due.byPresented ? uint32_t(presented - m_lastFedPresented) < due.at : due.byFrame ? uint32_t(turn) < due.at : elapsedMs < due.at)) break;
                // Looked at again every turn until the text is there.
                if (!due.waitFile.empty() && !FileHolds(due.waitFile, due.waitText)) break;
                // A picture waits until the pictures asked before it are written: on a slow
                // machine a series can outlast the script's pause, and the next shot line would
                // otherwise take its place and lose the rest of it.
                if (!due.shot.empty() && !m_shot.empty()) break;
            }
            const ScriptEvent s = std::move(m_script.front());
            m_script.pop_front();
            if (!s.withLine) {
                m_lastFed = elapsedMs;
                m_lastDue = s.scheduled ? m_lastDue + s.at : elapsedMs;
                m_lastFedPresented = presented;
            }
            m_lastLine = s.line;
            if (!s.waitFile.empty()) continue;
            if (!s.shot.empty()) {
                m_shot = s.shot;
                m_shotCount = s.shotCount;
                m_shotIndex = 0;
                continue;
            }
            if (s.wallAdvance) {
                clock_facade::AdvanceWallSeconds(s.wallAdvance);
                continue;
            }
            if (s.date) {
                // Set through the same advance, so the calendar runs on from the date.
                clock_facade::AdvanceWallSeconds(s.date - WallTime());
                continue;
            }
            if (s.clockAdvance) {
                // The script's own pace moves with the clock: the next "+N" line still waits N.
                clock_facade::AdvanceMilliseconds(s.clockAdvance);
                m_lastFed += s.clockAdvance;
                m_lastDue += s.clockAdvance;
                continue;
            }
            if (!s.titleFile.empty()) {
                std::ofstream(s.titleFile, std::ios::binary) << m_app.GetWindow()->GetTitleUtf8() << "\n";
                continue;
            }
            if (s.quit) {
                m_app.PostQuitMessage(0);
            } else if (s.isText) {
                SDL_Event e{};
                e.type = SDL_TEXTINPUT;
                std::strncpy(e.text.text, s.text.c_str(), sizeof e.text.text - 1);
                Translate(e);
            } else {
                Translate(s.event);
                if (s.typed && !m_alt && !m_ctrl) {
                    // A printable key types its character, as a keyboard's text input does.
                    char c = s.typed;
                    if (c >= 'A' && c <= 'Z' && !m_shift) c = char(c - 'A' + 'a');
                    SDL_Event t{};
                    t.type = SDL_TEXTINPUT;
                    t.text.text[0] = c;
                    Translate(t);
                }
            }
        }
    }

    // The script line of the event fed last (0 before the first).
    int LastLine() const { return m_lastLine; }
    // True when nothing is left to feed (or there is no script) and no picture waits.
    bool Finished() { return !ReadAhead() && m_shot.empty(); }

    // The file the next presented frame is written to (then forgotten), or empty.
    std::string TakeShot() {
        if (m_shot.empty()) return {};
        if (m_shotCount <= 1) {
            std::string shot;
            shot.swap(m_shot);
            return shot;
        }
        const size_t dot = m_shot.rfind('.');
        const std::string stem = dot == std::string::npos ? m_shot : m_shot.substr(0, dot);
        const std::string extension = dot == std::string::npos ? std::string() : m_shot.substr(dot);
        std::string shot = stem + "-" + std::to_string(m_shotIndex) + extension;
        if (++m_shotIndex >= m_shotCount) m_shot.clear();
        return shot;
    }

    void Mouse(int x, int y) {
        m_x = x;
        m_y = y;
        m_app.MessageWindow()->m_mouseX = x;
        m_app.MessageWindow()->m_mouseY = y;
    }

    static bool InPicture(int x, int y) { return x >= 0 && x < WWindow::kAreaWidth && y >= 0 && y < WWindow::kAreaHeight; }
    static void ClampToPicture(int& x, int& y) {
        x = x < 0 ? 0 : x >= WWindow::kAreaWidth ? WWindow::kAreaWidth - 1 : x;
        y = y < 0 ? 0 : y >= WWindow::kAreaHeight ? WWindow::kAreaHeight - 1 : y;
    }

private:
    void Send(UINT msg, WPARAM w, LPARAM l) { m_app.Dispatch(msg, w, l); }

    WPARAM KeyState() const {
        WPARAM s = 0;
        if (m_left) s |= MK_LBUTTON;
        if (m_right) s |= MK_RBUTTON;
        if (m_middle) s |= MK_MBUTTON;
        if (m_shift) s |= MK_SHIFT;
        if (m_ctrl) s |= MK_CONTROL;
        return s;
    }

    void Key(const SDL_KeyboardEvent& k) {
        bool down = k.type == SDL_KEYDOWN;
        int vk = VirtualKeyFromSdl(k.keysym.sym);
        if (vk == VK_SHIFT) m_shift = down;
        if (vk == VK_CONTROL) m_ctrl = down;
        if (vk == VK_MENU) m_alt = down;
        if (vk == 0) return;
        NoteKeyState(vk, down);
        // Alt held (or Alt itself, or F10) makes system key messages, as on the original.
        bool sys = m_alt || vk == VK_MENU || vk == VK_F10;
        LPARAM l = 1 | (LPARAM(k.keysym.scancode & 0xFF) << 16);
        if (m_alt) l |= KF_ALTDOWN_BIT;
        if (!down) l |= LPARAM(3) << 30;
        else if (k.repeat) l |= LPARAM(1) << 30;
        UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        Send(msg, WPARAM(vk), l);
        if (!down) return;
        // Characters that text input does not deliver: control keys, Ctrl+letter, and every
        // character typed with Alt held (WM_SYSCHAR).
        int ch = 0;
        if (vk == VK_RETURN) ch = 13;
        else if (vk == VK_BACK) ch = 8;
        else if (vk == VK_TAB) ch = 9;
        else if (vk == VK_ESCAPE) ch = 27;
        if (m_alt) {
            if (vk >= '0' && vk <= '9') ch = vk;
            else if (vk >= 'A' && vk <= 'Z') ch = vk - 'A' + 'a';
            if (ch) Send(WM_SYSCHAR, WPARAM(ch), l);
            return;
        }
        if (m_ctrl && vk >= 'A' && vk <= 'Z') ch = vk - 'A' + 1;
        if (ch) Send(WM_CHAR, WPARAM(ch), l);
    }

    bool ParseLine(const std::string& line) {
        std::istringstream in(line);
        std::string when, what;
        if (!(in >> when >> what)) return false;
        ScriptEvent s;
        s.line = m_lineNo;
        if (!when.empty() && (when[0] == 'f' || when[0] == 'F')) {
            s.byFrame = true;
            when = when.substr(1);
        } else if (!when.empty() && when[0] == '+') {
            s.relative = true;
            when = when.substr(1);
        } else if (!when.empty() && when[0] == '~') {
            s.scheduled = true;
            when = when.substr(1);
        } else if (!when.empty() && when[0] == 'p') {
            s.byPresented = true;
            when = when.substr(1);
        }
        char* end = nullptr;
        unsigned long at = std::strtoul(when.c_str(), &end, 10);
        if (when.empty() || !end || *end) return false;
        s.at = uint32_t(at);
        auto button = [](const std::string& b) -> int {
            if (b == "left") return SDL_BUTTON_LEFT;
            if (b == "right") return SDL_BUTTON_RIGHT;
            if (b == "middle") return SDL_BUTTON_MIDDLE;
            return 0;
        };
        auto key = [&](bool down, int vk) {
            ScriptEvent k = s;
            if (down && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == VK_SPACE)) k.typed = char(vk);
            k.event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            k.event.key.type = k.event.type;
            k.event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            k.event.key.keysym.sym = SdlFromVirtualKey(vk);
            k.event.key.keysym.scancode = SDL_GetScancodeFromKey(k.event.key.keysym.sym);
            m_script.push_back(k);
        };
        auto mouseButton = [&](bool down, int b, int x, int y) {
            ScriptEvent m = s;
            m.event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            m.event.button.button = uint8_t(b);
            m.event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            m.event.button.x = x;
            m.event.button.y = y;
            m_script.push_back(m);
        };
        if (what == "move") {
            int x, y;
            if (!(in >> x >> y)) return false;
            s.event.type = SDL_MOUSEMOTION;
            s.event.motion.x = x;
            s.event.motion.y = y;
            m_script.push_back(s);
        } else if (what == "down" || what == "up" || what == "click") {
            std::string b;
            int x, y;
            if (!(in >> b >> x >> y) || !button(b)) return false;
            if (what != "up") mouseButton(true, button(b), x, y);
            if (what != "down") mouseButton(false, button(b), x, y);
        } else if (what == "wheel") {
            int steps, x, y;
            if (!(in >> steps >> x >> y)) return false;
            ScriptEvent m = s;
            m.event.type = SDL_MOUSEMOTION;
            m.event.motion.x = x;
            m.event.motion.y = y;
            m_script.push_back(m);
            s.event.type = SDL_MOUSEWHEEL;
            s.event.wheel.y = steps;
            s.event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            m_script.push_back(s);
        } else if (what == "key" || what == "keydown" || what == "keyup") {
            std::string name;
            if (!(in >> name)) return false;
            int vk = VirtualKeyFromName(name);
            if (!vk || SdlFromVirtualKey(vk) == SDLK_UNKNOWN) return false;
            if (what != "keyup") key(true, vk);
            if (what != "keydown") key(false, vk);
        } else if (what == "text") {
            std::string rest;
            std::getline(in, rest);
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            if (rest.empty()) return false;
            // One text event per character, as a keyboard delivers them.
            for (size_t i = 0; i < rest.size();) {
                size_t n = 1;
                unsigned char c = static_cast<unsigned char>(rest[i]);
                if (c >= 0xF0) n = 4;
                else if (c >= 0xE0) n = 3;
                else if (c >= 0xC0) n = 2;
                ScriptEvent t = s;
                t.isText = true;
                t.text = rest.substr(i, n);
                m_script.push_back(t);
                i += n;
            }
        } else if (what == "close") {
            s.event.type = SDL_WINDOWEVENT;
            s.event.window.event = SDL_WINDOWEVENT_CLOSE;
            m_script.push_back(s);
        } else if (what == "leave") {
            s.event.type = SDL_WINDOWEVENT;
            s.event.window.event = SDL_WINDOWEVENT_LEAVE;
            m_script.push_back(s);
        } else if (what == "focus" || what == "blur") {
            s.event.type = SDL_WINDOWEVENT;
            s.event.window.event = what == "focus" ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
            m_script.push_back(s);
        } else if (what == "quit") {
            s.quit = true;
            m_script.push_back(s);
        } else if (what == "shot") {
            if (!(in >> s.shot)) return false;
            int count = 1;
            if (in >> count && count > 1) s.shotCount = count;
            m_script.push_back(s);
        } else if (what == "clock") {
            long ms = 0;
            if (!(in >> ms) || ms <= 0) return false;
            s.clockAdvance = uint32_t(ms);
            m_script.push_back(s);
        } else if (what == "wallclock") {
            long long seconds = 0;
            if (!(in >> seconds) || seconds <= 0) return false;
            s.wallAdvance = seconds;
            m_script.push_back(s);
        } else if (what == "date") {
            long long seconds = 0;
            if (!(in >> seconds) || seconds <= 0) return false;
            s.date = seconds;
            m_script.push_back(s);
        } else if (what == "title") {
            if (!(in >> s.titleFile)) return false;
            m_script.push_back(s);
        } else if (what == "until") {
            std::string rest;
            if (!(in >> s.waitFile)) return false;
            std::getline(in, rest);
            const size_t first = rest.find_first_not_of(' ');
            if (first == std::string::npos) return false;
            s.waitText = rest.substr(first);
            m_script.push_back(s);
        } else {
            return false;
        }
        return true;
    }

    WApplication& m_app;
    int m_x = 0, m_y = 0;
    bool m_left = false, m_right = false, m_middle = false;
    bool m_shift = false, m_ctrl = false, m_alt = false;
    std::ifstream m_in;
    std::string m_path;
    std::deque<ScriptEvent> m_script;  // the events of the lines read ahead, not yet fed
    uint32_t m_lastFed = 0;
    uint32_t m_lastDue = 0;  // when the line fed last was due
    int m_lastFedPresented = 0;  // the frames presented when the line fed last came
    int m_lineNo = 0;    // the line being read
    int m_lastLine = 0;  // the line of the event fed last
    std::string m_shot;
    int m_shotCount = 1, m_shotIndex = 0;
};

const WMessageEntry kBaseEntries[] = {{0, nullptr}};
}  // namespace

const WMessageMap WApplication::messageEntries = {nullptr, kBaseEntries};
WApplication* WApplication::s_current = nullptr;

WApplication::WApplication(HINSTANCE instance) : m_instance(instance) {
    if (!s_current) s_current = this;
    m_input = new Input(*this);
}

WApplication::~WApplication() {
    delete static_cast<Input*>(m_input);
    if (s_current == this) s_current = nullptr;
}

void WApplication::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    m_postedMsg.push_back(message);
    m_postedW.push_back(wParam);
    m_postedL.push_back(lParam);
}

int WApplication::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) { return Dispatch(message, wParam, lParam); }

void WApplication::PostQuitMessage(int exitCode) {
    m_quit = true;
    m_exitCode = exitCode;
}

int WApplication::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    if (Options().traceMessages) {
        std::printf("msg 0x%04X wParam 0x%lX lParam 0x%lX\n", unsigned(message), (unsigned long)wParam,
                    (unsigned long)(uint32_t)lParam);
        std::fflush(stdout);
    }
    int result = 0;
    bool handled = false;
    for (const WMessageMap* map = GetMessageEntries(); map && !handled; map = map->base) {
        for (const WMessageEntry* e = map->entries; e && e->handler; ++e) {
            if (e->message == message) {
                result = (this->*(e->handler))(wParam, lParam);
                handled = true;
                break;
            }
        }
    }
    // The default handling: a close that nobody consumed ends the program.
    if (result == 0 && message == WM_CLOSE) PostQuitMessage(0);
    return result;
}

void WApplication::PumpEvents() {
    Input& input = *static_cast<Input*>(m_input);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == WakeEventType()) g_wakePending = false;
        if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
            e.type == SDL_MOUSEWHEEL || e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT ||
            e.type == SDL_WINDOWEVENT || e.type == SDL_QUIT)
            input.Translate(e);
        if (m_quit) return;
    }
}

void WApplication::NotifyPresented(const WCanvas& canvas) {
    ++m_presented;
    const WEngineOptions& o = Options();
    if (!o.dumpPng.empty() && m_presented == (o.dumpFrame > 0 ? o.dumpFrame : 1)) {
        if (!WriteCanvasPng(canvas, o.dumpPng.c_str(), canvas.GetOriginX(), canvas.GetOriginY(), WWindow::kAreaWidth,
                            WWindow::kAreaHeight))
            std::fprintf(stderr, "cannot write %s\n", o.dumpPng.c_str());
    }
    const std::string shot = static_cast<Input*>(m_input)->TakeShot();
    if (!shot.empty() && !WriteCanvasPng(canvas, shot.c_str(), canvas.GetOriginX(), canvas.GetOriginY(),
                                         WWindow::kAreaWidth, WWindow::kAreaHeight))
        std::fprintf(stderr, "cannot write %s\n", shot.c_str());
}

int WApplication::Excute() {
    s_current = this;
    WEngineOptions& o = Options();
    ReadEnvironmentOptions(o);
    Input& input = *static_cast<Input*>(m_input);
    if (!o.inputScript.empty()) input.LoadScript(o.inputScript);
    bool eventsReady = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    // A window closed by the window system comes as its close event; SDL would also ask the
    // program to quit when that window is the last one, and one close would reach the program
    // as two (a quit window opened twice, a box asked for twice).
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (!m_window.IsCreated()) CreateMainWindow();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (o.traceMessages) {
        std::printf("video %s\n", driver ? driver : "none");
        std::fflush(stdout);
    }
    bool headless = !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
    int cap = o.frameCapMs >= 0 ? o.frameCapMs : (headless ? 0 : 10);
    if (!m_quit) AfterCreate();
    uint32_t start = timeGetTime();
    const char* beatEnv = std::getenv("TOVARIN_HEARTBEAT");
    const std::string beatPath = !HeartbeatPath().empty() ? HeartbeatPath() : beatEnv ? beatEnv : "";
    FILE* heartbeat = beatPath.empty() ? nullptr : std::fopen(beatPath.c_str(), "a");
    uint32_t lastBeat = start, longestTurn = 0;
    // A request to end from outside, noted by the signal handler, is answered at the next turn
    // (or before the first), whatever the program shows.
    auto answerEndRequest = [&] {
        const int sig = QuitSignalReceived();
        if (sig == 0 || m_endRequested) return;
        m_endRequested = true;
        OnEndRequest(sig);
    };
    answerEndRequest();
    while (!m_quit) {
        uint32_t turnStart = SDL_GetTicks();
        const uint32_t turnStartMs = timeGetTime();
        answerEndRequest();
        if (m_quit) break;
        // Posted messages first, then the system's events and the script's due input.
        while (!m_postedMsg.empty() && !m_quit) {
            UINT msg = m_postedMsg.front();
            WPARAM w = m_postedW.front();
            LPARAM l = m_postedL.front();
            m_postedMsg.pop_front();
            m_postedW.pop_front();
            m_postedL.pop_front();
            Dispatch(msg, w, l);
        }
        if (eventsReady) PumpEvents();
        input.FeedDue(timeGetTime() - start, m_turns, m_presented);
        if (m_quit) break;
        Idle();
        ++m_turns;
        if (heartbeat) {
            const uint32_t now = timeGetTime();
            if (now - turnStartMs > longestTurn) longestTurn = now - turnStartMs;
            if (now - lastBeat >= 250) {
                std::fprintf(heartbeat, "beat %u %d %d %u\n", unsigned(now - start), m_turns, input.LastLine(),
                             unsigned(longestTurn));
                std::fflush(heartbeat);
                lastBeat = now;
                longestTurn = 0;
            }
        }
        if (o.maxFrames > 0 && m_turns >= o.maxFrames) break;
        // In a real window the loop rests a little each turn, so an idle client does not
        // keep a core busy; headless runs go flat out.
        if (cap > 0) {
            const uint32_t spent = SDL_GetTicks() - turnStart;
            uint32_t rest = spent < uint32_t(cap) ? uint32_t(cap) - spent : 0;
            // In a window, once no script drives the loop: the turns that would only find the
            // program's next frame not due yet are rested through in one wait, in whole turns so
            // that the frame comes at the turn it would have come at (a frame due 33 ms after the
            // last comes at the fourth turn, 40 ms: the pace of a scripted run stays the pace of
            // play); any event ends the wait.
            const bool wakeOnEvents = !headless && eventsReady && o.maxFrames == 0 && o.dumpPng.empty();
            if (wakeOnEvents && m_postedMsg.empty() && input.Finished()) {
                const uint32_t due = MillisecondsUntilFrameDue();
                if (due > rest) rest += (due - rest + uint32_t(cap) - 1) / uint32_t(cap) * uint32_t(cap);
                if (rest > 0) SDL_WaitEventTimeout(nullptr, int(rest));
            } else if (rest > 0) {
                SDL_Delay(rest);
            }
        }
    }
    if (heartbeat) std::fclose(heartbeat);
    BeforeExit();
    if (eventsReady) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    return m_exitCode;
}

namespace {
uint32_t (*g_frameDueSource)() = nullptr;
}  // namespace

void SetFrameDueSource(uint32_t (*source)()) { g_frameDueSource = source; }

uint32_t MillisecondsUntilFrameDue() { return g_frameDueSource ? g_frameDueSource() : 0; }

void WakeMessageLoop() {
    if (g_wakePending.exchange(true)) return;
    SDL_Event e{};
    e.type = WakeEventType();
    if (e.type == uint32_t(-1) || SDL_PushEvent(&e) != 1) g_wakePending = false;
}
