/*
 * Lets the user mark numbered rectangles over a loaded picture, align them and append their
 * coordinates to a text file with a screenshot. RunUIMakerCommand creates the window when needed,
 * passes the "/ui " line to RunCommand and shows the window; mouse and key handlers edit the same
 * data, and Draw paints it. m_rects is the real list, in picture coordinates, with each number
 * equal to index + 1. m_multi holds copies of the grouped rectangles, tied to the list by number,
 * so a change to a grouped rectangle has to reach both.
 */
#include "client/shell/ui_maker.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "client/shell/language_text.h"
#include "client/shell/log.h"
#include "client/shell/main_window.h"
#include "client/shell/sound.h"
#include "client/game/win_game.h"
#include "client/ui/coloured_text.h"
#include "client/ui/input_focus.h"
#include "client/ui/modifier_keys.h"
#include "client/ui/mouse_cursor.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/engine/shapes.h"
#include "platform/win32/clock.h"
#include "platform/win32/path.h"

namespace {

constexpr int kToolWidth = 1024;
constexpr int kToolHeight = 600;

// The one tool the edit box's Enter reaches.
CUIMakerWnd* g_uiMaker = nullptr;

void OnEditEnter(const char*) {
    if (!g_uiMaker) return;
    // The box drops its own focus only: what is typed here also goes to the chat line, whose
    // Enter comes after this one and gives the tool its commands ("/ui lef"), so the chat line
    // keeps its focus and its line.
    g_uiMaker->m_editBox.m_focused = 0;
    if (g_focusedInput == &g_uiMaker->m_editBox) ClearInputFocus();
    g_uiMaker->m_editBox.ClearText();
    g_uiMaker->m_editActive = 0;
    g_uiMaker->m_dirty = 1;
}

// Both edges count as inside: a rectangle at x 5 with width 10 is hit from 5 to 15.
bool Contains(const CUIMakerWnd::Rect& r, int x, int y) {
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

// Cursor modes that the tool leaves alone while the mouse moves over it.
bool KeepsCursorMode(int mode) {
    static const int kModes[] = {2, 3, 4, 5, 8, 14, 16, 17, 19, 20, 21, 22, 23, 32, 33, 34, 35, 55, 57, 67, 69, 72, 73};
    return std::find(std::begin(kModes), std::end(kModes), mode) != std::end(kModes);
}

// An outline of a rectangle, drawn as four lines.
void DrawOutline(WCanvas& canvas, int x, int y, int width, int height, int colour, int alpha) {
    const WPixel pixel = Rgb888ToRgb565(colour);
    // Line i belongs to position i below: top, left, bottom, right.
    WLine lines[4] = {WLine(width, 0, pixel), WLine(0, height, pixel), WLine(width, 0, pixel), WLine(0, height, pixel)};
    const int at[4][2] = {{x, y}, {x, y}, {x, y + height}, {x + width, y}};
    for (int i = 0; i < 4; ++i) {
        lines[i].SetUserData(alpha > 255 ? 255 : alpha);
        canvas.SetPos(at[i][0], at[i][1]);
        canvas.Draw(lines[i], kDrawBlend);
    }
}

}  // namespace

CUIMakerWnd::CUIMakerWnd(void*, int, int, int, int)
    : CWidget(0, 0, kToolWidth, kToolHeight), m_editBox(this, 550, 276, 250, 12, 1) {
    // The Enter callback receives no object, so it finds the window through this pointer; the
    // window created last gets it.
    g_uiMaker = this;
    m_editBox.m_onEnter = &OnEditEnter;
    m_background.Create(kToolWidth, kToolHeight);
    m_background.Clear(0);
    m_work.Create(kToolWidth, kToolHeight);
    WFile mask;
    if (mask.Open("UIMakerMask.tga") == 0) m_mask.LoadTGA(mask.GetData(), static_cast<size_t>(mask.GetSize()));
    Reset(0);
}

CUIMakerWnd::~CUIMakerWnd() {
    // A newer window may have taken the pointer over and must keep it.
    if (g_uiMaker == this) g_uiMaker = nullptr;
}

void CUIMakerWnd::Show(bool on) {
    m_open = on ? 1 : 0;
    m_dirty = 1;
    UpdateWindowStack(this);
    if (on) PlaySoundEffect(2040);
}

// Each half of lParam is read as a signed 16-bit number, so 0xFFFF is -1 and not 65535. Taking off
// the window and picture offsets gives the coordinates in which rectangles are stored.
void CUIMakerWnd::PointOf(LPARAM lParam, int* x, int* y) const {
    *x = static_cast<int16_t>(lParam & 0xFFFF) - m_x - m_pictureX;
    *y = static_cast<int16_t>((lParam >> 16) & 0xFFFF) - m_y - m_pictureY;
}

// The pointer leads into m_rects and is good only until that vector grows or shrinks. Numbers
// start at 1, so a selection of 0 finds nothing.
CUIMakerWnd::Rect* CUIMakerWnd::FindRect(int number) {
    for (Rect& r : m_rects)
        if (r.number == number) return &r;
    return nullptr;
}

int CUIMakerWnd::OnLButtonDown(WPARAM, LPARAM lParam) {
    if (!m_open) return 0;
    // Marking starts once the picture is shown in full (trs with 255 or more).
    if (m_alpha < 255) return 1;
    int x, y;
    PointOf(lParam, &x, &y);
    Rect* hit = nullptr;
    // Where rectangles overlap, the lowest number wins.
    for (Rect& r : m_rects)
        if (Contains(r, x, y)) {
            hit = &r;
            break;
        }
    const bool ctrl = g_modifierKeys && g_modifierKeys->m_ctrl;
    if (ctrl && hit && m_selected != 0) {
        auto listed = [&](int number) {
            return std::any_of(m_multi.begin(), m_multi.end(), [&](const Rect& r) { return r.number == number; });
        };
        // The rectangle selected first opens the group, because AlignEach takes m_multi[0] as its
        // model. With 3 selected, a Ctrl+click on 5 gives {3, 5}, and AlignLeft then moves 5 to
        // the x of 3.
        if (m_multi.empty())
            if (Rect* selected = FindRect(m_selected)) m_multi.push_back(*selected);
        if (!listed(hit->number)) m_multi.push_back(*hit);
        return 1;
    }
    m_multi.clear();
    if (hit) {
        m_selected = hit->number;
        m_dragging = 1;
        // Keeping the grab point stops the rectangle from jumping to the pointer: one at x 100
        // pressed at 108 stores 8, and a move to 120 puts it at 112.
        m_grabX = x - hit->x;
        m_grabY = y - hit->y;
    } else {
        m_drawing = 1;
        m_edit = Rect{static_cast<int32_t>(m_rects.size()) + 1, x, y, 0, 0, 0};
        m_selected = 0;
    }
    return 1;
}

int CUIMakerWnd::OnMouseMove(WPARAM, LPARAM lParam) {
    if (!m_open) return 0;
    PointOf(lParam, &m_mouseX, &m_mouseY);
    CMouseCursor* cursor = g_winGame ? g_winGame->m_cursor : nullptr;
    if (cursor && !KeepsCursorMode(cursor->m_mode)) cursor->CancelMode();
    if (m_dragging) {
        if (Rect* r = FindRect(m_selected)) {
            r->x = m_mouseX - m_grabX;
            r->y = m_mouseY - m_grabY;
        }
    } else if (m_drawing) {
        // Dragging left or up from the start makes these negative; OnButtonUp then discards the
        // rectangle.
        m_edit.width = m_mouseX - m_edit.x;
        m_edit.height = m_mouseY - m_edit.y;
    }
    return 1;
}

int CUIMakerWnd::OnButtonUp(WPARAM, LPARAM) {
    if (!m_open) return 0;
    // A plain click leaves width and height at 0 and adds nothing.
    if (m_drawing && m_edit.number > 0 && m_edit.width > 0 && m_edit.height > 0) {
        m_edit.number = static_cast<int32_t>(m_rects.size()) + 1;
        m_rects.push_back(m_edit);
        m_dirty = 1;
    }
    m_drawing = 0;
    m_dragging = 0;
    return 1;
}

int CUIMakerWnd::OnRButtonDown(WPARAM, LPARAM) {
    if (!m_open) return 0;
    Show(false);
    m_drawing = 0;
    m_multi.clear();
    return 1;
}

// Moves the whole group when its first member is the selected rectangle, otherwise just the
// selected one. The copies in m_multi move along, as Draw outlines them separately and AlignEach
// reads its model from them.
void CUIMakerWnd::MoveSelection(int dx, int dy) {
    if (m_selected == 0) return;
    if (!m_multi.empty() && m_multi[0].number == m_selected) {
        for (Rect& copy : m_multi) {
            copy.x += dx;
            copy.y += dy;
            if (Rect* r = FindRect(copy.number)) {
                r->x += dx;
                r->y += dy;
            }
        }
    } else if (Rect* r = FindRect(m_selected)) {
        r->x += dx;
        r->y += dy;
    }
    m_dirty = 1;
}

int CUIMakerWnd::OnKeyDown(int key, LPARAM keyData) {
    if (!m_open) return 0;
    const bool ctrl = g_modifierKeys && g_modifierKeys->m_ctrl;
    const int count = static_cast<int>(m_rects.size());
    switch (key) {
        // Left and right go on to the edit box after the move, while up and down return at once.
        case 37: MoveSelection(-1, 0); break;
        case 38: MoveSelection(0, -1); return 1;
        case 39: MoveSelection(1, 0); break;
        case 40: MoveSelection(0, 1); return 1;
        case 46:   // Delete
            if (m_selected > 0 && m_selected <= count) {
                m_rects.erase(m_rects.begin() + (m_selected - 1));
                // The erase above uses number - 1 as the index, so the rest must be renumbered:
                // deleting 2 of 3 turns the old 3 into 2. The group is emptied below because its
                // copies still carry the old numbers.
                for (int i = 0; i < static_cast<int>(m_rects.size()); ++i) m_rects[i].number = i + 1;
                m_dirty = 1;
            }
            m_selected = 0;
            m_multi.clear();
            break;
        default:
            if (!ctrl) break;
            if (key == 65 || key == 97) {   // select all
                // Rectangle 1 becomes both the selection and the group's first member, which is
                // what MoveSelection needs to move them all.
                m_multi = m_rects;
                m_selected = count > 0 ? 1 : 0;
            } else if (key == 67 || key == 99) {   // copy
                if (Rect* r = FindRect(m_selected)) {
                    // m_edit serves as the clipboard as well as the rectangle being drawn, so
                    // drawing a new one replaces what was copied.
                    m_edit = *r;
                    m_edit.number = count + 1;
                }
            } else if (key == 86 || key == 118) {   // paste
                // The clipboard counts only while its number is the next free one. With 3
                // rectangles a copy gets 4; pasting makes 4 rectangles and sets 5, so paste can be
                // repeated. A freshly drawn rectangle has the number of the last entry and cannot
                // be pasted, but after Ctrl+Z removes it the number fits again and paste brings it
                // back. The pasted rectangle lies exactly on its source.
                if (m_edit.number == count + 1 && m_edit.width >= 1 && m_edit.height >= 1) {
                    m_rects.push_back(m_edit);
                    m_edit.number = count + 2;
                    m_dirty = 1;
                }
            } else if (key == 90 || key == 122) {   // undo the last rectangle
                if (!m_rects.empty()) m_rects.pop_back();
                m_selected = 0;
                m_multi.clear();
                m_dirty = 1;
            }
            break;
    }
    m_editBox.OnKeyDown(key, keyData);
    return 1;
}

int CUIMakerWnd::OnChar(int character, LPARAM keyData) {
    // Typing is what opens the edit box: Draw shows it while m_editActive is set, and Enter clears
    // that again.
    m_editActive = 1;
    m_editBox.m_focused = 1;
    return m_editBox.OnChar(character, keyData);
}

// Applies `change` to every group member after the first, once to the copy in m_multi and once to
// the real rectangle, so that both stay equal. The first member is the model and keeps its values;
// a group of one therefore changes nothing.
template <class F>
void CUIMakerWnd::AlignEach(F change) {
    if (m_multi.empty()) return;
    const Rect first = m_multi[0];
    for (size_t i = 1; i < m_multi.size(); ++i) {
        change(m_multi[i], first);
        if (Rect* r = FindRect(m_multi[i].number)) change(*r, first);
    }
    m_dirty = 1;
}

void CUIMakerWnd::AlignLeft() { AlignEach([](Rect& r, const Rect& f) { r.x = f.x; }); }
void CUIMakerWnd::AlignTop() { AlignEach([](Rect& r, const Rect& f) { r.y = f.y; }); }
// The right edges are made to meet: with a model at x 100 and width 50, a rectangle of width 20
// goes to x 130, and both end at 150.
void CUIMakerWnd::AlignRight() { AlignEach([](Rect& r, const Rect& f) { r.x = f.x + f.width - r.width; }); }
void CUIMakerWnd::AlignBottom() { AlignEach([](Rect& r, const Rect& f) { r.y = f.y + f.height - r.height; }); }
void CUIMakerWnd::MatchSize() {
    AlignEach([](Rect& r, const Rect& f) {
        r.width = f.width;
        r.height = f.height;
    });
}

// Sets one rectangle by numbers, keeping its own number and spare value. It does nothing while a
// group exists, for an empty size or without a selection.
void CUIMakerWnd::SetSelectedRect(int x, int y, int width, int height) {
    if (!m_multi.empty() || width <= 0 || height <= 0) return;
    if (Rect* r = FindRect(m_selected)) {
        *r = Rect{r->number, x, y, width, height, r->spare};
        m_dirty = 1;
    }
}

// Both loaders call this first, so at most one kind of picture is held: m_pictureKind is 0 for
// none, 1 for the tcb sprite, 2 for the bitmap. The group is dropped but m_rects stays, so the
// same layout can be laid over another picture.
void CUIMakerWnd::DropPicture() {
    m_multi.clear();
    m_tcb.Free();
    m_bitmap.Destroy();
    m_pictureKind = 0;
}

void CUIMakerWnd::LoadFailed(const char* path) {
    // A blank picture, and a line saying which file could not be read.
    m_bitmap.Create(kToolWidth, kToolHeight);
    m_bitmap.Clear(0);
    m_pictureKind = 2;
    AppendLog(nullptr, "%s%s%s", LanguageLine(273), path, LanguageLine(796));
}

void CUIMakerWnd::LoadTcb(const char* path) {
    DropPicture();
    std::snprintf(m_path, sizeof m_path, "%s", path ? path : "");
    if (m_tcb.LoadTcb(m_path) == 0) {
        m_pictureKind = 1;
    } else {
        LoadFailed(m_path);
    }
    m_dirty = 1;
}

void CUIMakerWnd::LoadImage(const char* path) {
    DropPicture();
    std::snprintf(m_path, sizeof m_path, "%s", path ? path : "");
    WFile file;
    if (file.Open(m_path) == 0 && m_bitmap.Load(file.GetData(), static_cast<size_t>(file.GetSize()))) {
        m_pictureKind = 2;
    } else {
        LoadFailed(m_path);
    }
    m_dirty = 1;
}

// Writes nothing for an empty layout. The text block and the screenshot share one name, which ties
// them together.
void CUIMakerWnd::SaveLayout() {
    if (m_rects.empty()) return;
    mkdir(ResolvePath("UIMaker").c_str(), 0755);
    const std::tm t = LocalTime(WallTime());
    const int now[6] = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
    // The name resolves to one second, so a counter tells quick saves apart: the first in a second
    // ends in 00, the next in 01.
    if (std::memcmp(now, m_saveTime, sizeof now) == 0) {
        ++m_saveCounter;
    } else {
        m_saveCounter = 0;
        std::memcpy(m_saveTime, now, sizeof now);
    }
    char name[64];
    std::snprintf(name, sizeof name, "UIMaker\\%02d%02d%02d%02d%02d%02d%02d.bmp", now[0] - 2000, now[1], now[2],
                  now[3], now[4], now[5], m_saveCounter);
    // Append mode keeps the layouts saved earlier. If the file cannot be opened, the screenshot is
    // still requested.
    if (FILE* f = OpenResolvedFile("UIMaker\\ui_data.txt", "a")) {
        std::fprintf(f, "// ----- %s Info Start -----\n", name);
        for (const Rect& r : m_rects)
            std::fprintf(f, "id=%03d,x=%03d,y=%03d,w=%03d,h=%03d\n", r.number, r.x, r.y, r.width, r.height);
        std::fprintf(f, "// ----- %s Info End -----\n", name);
        std::fclose(f);
    }
    if (g_mainWindow) g_mainWindow->SaveScreenshot(name);
}

// Returns true for any line that starts with "/ui ", even when no command matches. Words are
// matched in lower case, but the path is cut from the original line so that its letter case
// survives.
bool CUIMakerWnd::RunCommand(const char* line) {
    if (!line) return false;
    std::string lower(line);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower.compare(0, 4, "/ui ") != 0) return false;
    const std::string path(line + 4);
    const std::string word = lower.substr(4);
    // The last three characters are tested before the command words, so a line ending in tcb, jpg
    // or bmp is taken as a file to load.
    const std::string type = lower.size() >= 3 ? lower.substr(lower.size() - 3) : lower;
    if (type == "tcb") {
        LoadTcb(path.c_str());
    } else if (type == "jpg" || type == "bmp") {
        LoadImage(path.c_str());
    } else if (word.compare(0, 3, "trs") == 0) {
        int value = 0;
        if (std::sscanf(word.c_str() + 3, "(%d)", &value) == 1) {
            // The value also governs marking: after trs(128) OnLButtonDown ignores presses until
            // trs(255) or more.
            m_alpha = value;
            m_useAlpha = 1;
        }
    } else if (word.compare(0, 3, "clt") == 0) {
        // Alpha 0 blocks marking too, until a later trs raises it.
        m_alpha = 0;
        m_useAlpha = 1;
    } else if (word.compare(0, 3, "sav") == 0) {
        SaveLayout();
    } else if (word.compare(0, 3, "top") == 0) {
        AlignTop();
    } else if (word.compare(0, 3, "btm") == 0) {
        AlignBottom();
    } else if (word.compare(0, 3, "lef") == 0) {
        AlignLeft();
    } else if (word.compare(0, 3, "rgt") == 0) {
        AlignRight();
    } else if (word.compare(0, 3, "ssz") == 0) {
        MatchSize();
    } else if (word.compare(0, 4, "size") == 0) {
        int x, y, w, h;
        // A space in the format matches any run of blanks, even none, so "size(10,20,30,40)"
        // works; all four numbers are required.
        if (std::sscanf(word.c_str() + 4, "(%d, %d, %d, %d)", &x, &y, &w, &h) == 4) SetSelectedRect(x, y, w, h);
    }
    m_dirty = 1;
    return true;
}

void CUIMakerWnd::Draw(WCanvas& canvas) {
    if (!m_open) return;
    // What is drawn first stays in front: texts and marks before the picture.
    if (g_mainWindow) {
        char text[256];
        Rect* selected = FindRect(m_selected);
        // One selected rectangle shows its position and size; with a group or no selection the
        // mouse position is shown instead.
        if (selected && m_multi.empty())
            FormatLanguageLine(text, sizeof text, 794, "%d, %d, %d, %d", selected->x, selected->y, selected->width,
                               selected->height);
        else
            FormatLanguageLine(text, sizeof text, 795, "%d, %d", m_mouseX, m_mouseY);
        g_mainWindow->DrawTextWrapped(m_x + 550, m_y + 20, WString(text), 0x00FFFF, 250, false, false, false, nullptr);
    }
    if (m_editActive) m_editBox.DrawAt(canvas, m_x, m_y, 0);
    const int ox = m_x + m_pictureX, oy = m_y + m_pictureY;
    if (m_drawing) {
        const WPixel guide = Rgb888ToRgb565(0xFFFF00);
        WLine across(kToolWidth, 0, guide), down(0, kToolHeight, guide);
        canvas.SetPos(m_x, oy + m_edit.y);
        canvas.Draw(across);
        canvas.SetPos(ox + m_edit.x, m_y);
        canvas.Draw(down);
        DrawOutline(canvas, ox + m_edit.x, oy + m_edit.y, m_edit.width, m_edit.height, 0xFF0000, 255);
    }
    // Drawn before the red outlines, the blue ones stay visible on top of them.
    for (const Rect& r : m_multi) DrawOutline(canvas, ox + r.x, oy + r.y, r.width, r.height, 0x0000FF, 100 + m_blink);
    for (const Rect& r : m_rects) {
        int alpha = 100;
        if (r.number == m_selected) {
            alpha += m_blink;
            // The selected rectangle alone advances the blink, one step per Draw. m_blink swings
            // between 0 and 50, so its outline goes from alpha 100 to 150 and back; without a
            // selection it stands still.
            m_blink += m_blinkStep;
            if (m_blink >= 50) {
                m_blink = 50;
                m_blinkStep = -10;
            } else if (m_blink <= 0) {
                m_blink = 0;
                m_blinkStep = 10;
            }
        }
        DrawOutline(canvas, ox + r.x, oy + r.y, r.width, r.height, 0xFF0000, alpha);
        if (g_mainWindow) {
            char number[16];
            std::snprintf(number, sizeof number, "%d", r.number);
            g_mainWindow->DrawTextWrapped(ox + r.x + 2, oy + r.y + 2, WString(number), 0xFF0000, 40, false, false,
                                          false, nullptr);
        }
    }
    WObject* picture = m_pictureKind == 1 ? static_cast<WObject*>(&m_tcb.m_sprite)
                                          : m_pictureKind == 2 ? static_cast<WObject*>(&m_bitmap) : nullptr;
    if (picture) {
        // Until a trs or clt command sets m_useAlpha, the picture is drawn opaque.
        picture->SetUserData(m_useAlpha ? m_alpha : 255);
        canvas.SetPos(ox, oy);
        canvas.Draw(*picture, m_useAlpha ? kDrawBlend : kDrawOpaque);
    }
    if (m_mask.IsValid()) {
        canvas.SetPos(m_x, m_y);
        canvas.Draw(m_mask);
    }
    canvas.SetPos(m_x, m_y);
    // Being drawn last, the background lies behind everything else.
    canvas.Draw(m_background);
    m_dirty = 0;
}

bool RunUIMakerCommand(CUIMakerWnd*& slot, const char* line) {
    if (!line || strncasecmp(line, "/ui ", 4) != 0) return false;
    // The window is made once and kept in the caller's slot, so rectangles and picture last from
    // one command to the next.
    if (!slot) slot = new CUIMakerWnd(g_hInstance, 0, 0, 0, 0);
    slot->RunCommand(line);
    // Even an unknown "/ui " word opens the window, or reopens it after a right click has closed
    // it.
    slot->Show(true);
    return true;
}
