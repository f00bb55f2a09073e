/*
 * Lets the player design a new character and asks the server to create it. Clicks change the
 * choices for sex, class, hair and head; hair and class are copied into the preview figures at
 * once, while the head picture is looked up at draw time. The create button only checks the name,
 * starts the connection and sets m_busy. SendCreate later builds the request from the same fields,
 * so they must not change in between. The button handlers are static callbacks that reach the page
 * through g_newLoginWnd and do nothing while it is null.
 */
#include "client/login/new_login_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/actor/item_bag.h"
#include "client/login/login_common.h"
#include "client/login/login_conversation.h"
#include "client/login/sel_person_wnd.h"
#include "client/login/server_wnd.h"
#include "client/shell/damaged_files.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/shell/startup.h"
#include "client/shell/title.h"
#include "client/game/win_game.h"
#include "client/social/word_filter.h"
#include "client/ui/button.h"
#include "client/ui/input_focus.h"
#include "client/ui/picture.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"

CNewLoginWnd* g_newLoginWnd = nullptr;

// Pictures owned by the page and freed with it. The class and head arrays are indexed directly by
// m_classIndex and m_head, so their order has to match those indices.
struct CNewLoginWnd::Art {
    WAlphaBitmap background;
    bool hasBackground = false;
    CPicture boy[2];   // not chosen, chosen
    CPicture girl[2];
    CPicture classes[5];
    CPicture maleHeads[5];
    CPicture femaleHeads[5];
};

namespace {

constexpr int kButtonSound = 2024;

// One class: the body number for each sex, the language line with its text, and the click
// rectangle in page coordinates, edges included.
struct ClassRow {
    int maleBody, femaleBody, line;
    int x0, x1, y0, y1;
};
// The row number is m_classIndex, and SendCreate sends it plus one. The order is therefore fixed,
// even though the body numbers are not ascending: row 3 holds 10028 and row 4 holds 10027.
constexpr ClassRow kClasses[5] = {
    {10024, 11024, 364, 157, 231, 147, 205}, {10025, 11025, 365, 52, 126, 306, 364},
    {10026, 11026, 366, 52, 126, 228, 286},  {10028, 11028, 367, 157, 231, 228, 286},
    {10027, 11027, 368, 157, 231, 306, 364},
};

// Forbidden trail ranges per lead byte (inclusive).
struct SymbolRange {
    uint8_t lead, from, to;
};
// One lead byte may have several rows, as 0xA6 has four. Both lookups below scan the rows in turn,
// so the order of the rows does not matter.
constexpr SymbolRange kSymbols[] = {
    {0xA1, 0xA1, 0xA1}, {0xA4, 0xF4, 0xFE}, {0xA5, 0xF7, 0xFE}, {0xA6, 0xB9, 0xC0}, {0xA6, 0xD9, 0xDF},
    {0xA6, 0xEC, 0xED}, {0xA6, 0xF6, 0xFE}, {0xA7, 0xC2, 0xD0}, {0xA7, 0xF2, 0xFE}, {0xA8, 0xC1, 0xC4},
    {0xA8, 0xEA, 0xFE}, {0xA9, 0xA1, 0xA3}, {0xA9, 0xF5, 0xFE},
};

bool LeadListed(uint8_t lead) {
    for (const SymbolRange& r : kSymbols)
        if (r.lead == lead) return true;
    return false;
}

// A miss in one row does not end the search. The pair A6 DA fails the row B9 to C0 and is then
// found in the row D9 to DF.
bool PairForbidden(uint8_t lead, uint8_t trail) {
    for (const SymbolRange& r : kSymbols)
        if (r.lead == lead && trail >= r.from && trail <= r.to) return true;
    return false;
}

int CountStars(const char* text) {
    int n = 0;
    for (; *text; ++text)
        if (*text == '*') ++n;
    return n;
}

void DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y) {
    if (picture.m_data) canvas.SetPos(x, y).Draw(picture.m_sprite, kDrawOpaque);
}

}  // namespace

// Steps one byte over ASCII and two bytes over a double-byte character, so a trail byte is not
// mistaken for a lead byte. It stops at the first forbidden pair; with replace set, only that pair
// is overwritten and later ones stay. Null text counts as free of symbols.
bool CheckNameSymbols(char* text, bool replace) {
    if (!text) return false;
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length;) {
        const uint8_t lead = uint8_t(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The step of two may carry i past the end when the last byte stands alone; the loop
        // condition then ends the walk without a read.
        if (!LeadListed(lead)) {
            i += 2;
            continue;
        }
        if (i + 1 >= length) return false;  // a lone lead byte at the end
        if (PairForbidden(lead, uint8_t(text[i + 1]))) {
            if (replace) {
                text[i] = '-';
                text[i + 1] = '-';
            }
            return true;
        }
        i += 2;
    }
    return false;
}

// The instance, position and size arguments are ignored: the page sits at 0, 0 and covers the
// whole game area.
CNewLoginWnd::CNewLoginWnd(void*, int, int, int, int)
    : CWidget(0, 0, kGameAreaWidth, kGameAreaHeight), m_nameEdit(this, 321, 470, 144, 20, 0) {
    m_homeX = 0;
    m_homeY = 0;
    m_art = new Art;
    WFile::OpenDataFile("menu/newlogin.dat");
    WFile::OpenDataFile("menu/share.dat");
    {
        WFile file;
        if (file.Load("menu/newlogin/back.tga") == 0)
            m_art->hasBackground = m_art->background.LoadTGA(file.GetData(), size_t(file.GetSize()));
        // A file that opened but gave no picture is reported. If it did not open, hasBackground
        // just stays false and Draw leaves the background out.
        if (file.IsOpen() && !m_art->hasBackground) ReportDamagedFile("menu/newlogin/back.tga", "not a TGA picture");
    }
    m_art->boy[0].LoadTcb("menu/newlogin/boy1.tcb");
    m_art->boy[1].LoadTcb("menu/newlogin/boy2.tcb");
    m_art->girl[0].LoadTcb("menu/newlogin/girl1.tcb");
    m_art->girl[1].LoadTcb("menu/newlogin/girl2.tcb");
    char path[64];
    // File numbers start at 1 while the arrays start at 0, so index 0 takes high1, GG1 and MM1.
    for (int i = 0; i < 5; ++i) {
        std::snprintf(path, sizeof path, "menu/newlogin/ZY/high%d.tcb", i + 1);
        m_art->classes[i].LoadTcb(path);
        std::snprintf(path, sizeof path, "menu/newlogin/GG/GG%d.tcb", i + 1);
        m_art->maleHeads[i].LoadTcb(path);
        std::snprintf(path, sizeof path, "menu/newlogin/MM/MM%d.tcb", i + 1);
        m_art->femaleHeads[i].LoadTcb(path);
    }
    struct Layout {
        int x, y;
        const char* image;
        ButtonCallback callback;
    };
    // The order must follow m_buttons, because m_createButton is a reference to slot 1. Moving the
    // create row would make the state changes act on another button.
    const Layout layout[8] = {
        {695, 521, "menu/newlogin/prestep.tca", &CNewLoginWnd::OnPrevStep},
        {695, 473, "menu/newlogin/create.tca", &CNewLoginWnd::OnCreateButton},
        {278, 379, "menu/newlogin/Hairstyle.tca", &CNewLoginWnd::OnHairStyle},
        {442, 379, "menu/newlogin/Haircolor.tca", &CNewLoginWnd::OnHairColour},
        {377, 386, "menu/newlogin/turnl.tca", &CNewLoginWnd::OnTurnLeft},
        {400, 386, "menu/newlogin/turnr.tca", &CNewLoginWnd::OnTurnRight},
        {306, 200, "menu/newlogin/left_button.tca", &CNewLoginWnd::OnRotateLeft},
        {446, 200, "menu/newlogin/right_button.tca", &CNewLoginWnd::OnRotateRight},
    };
    for (int i = 0; i < 8; ++i) {
        m_buttons[i] = new CImageButton(this, layout[i].x, layout[i].y, 0, 0, nullptr, "Arial", 700, 13, 6, 0, 0);
        m_buttons[i]->SetImage(layout[i].image);
        m_buttons[i]->m_onClick = layout[i].callback;
    }
    CopyLoginText(m_classText, LanguageLine(364));
    m_previews[0].cloth = 10024;
    m_previews[1].cloth = 11024;
    m_previews[0].weapon = 60;
    m_previews[1].weapon = 70;
    // Hair numbers start at 1 for the male figure and at 1001 for the female one; ApplyHair and
    // SendCreate use the same offsets.
    m_previews[0].hair = 1;
    m_previews[1].hair = 1001;
    for (CCharacter& c : m_previews) {
        c.action = 1;
        c.iFlag = CCharacter::kPerson;
        c.is_trans = -1;
        c.m_previewMode = 1;
        c.m_partColours[5] = int32_t(Rgb565ToRgb888(uint32_t(kHairColours[0])));
        c.LoadAnimation();
    }
    // The filter exists only outside system mode, so OnCreateButton tests the pointer before using
    // it.
    if (!g_systemMode) m_filter = new CWordFilter("menu/newlogin/newlogin_banstr.dat");
    WFile::CloseDataFile("menu/newlogin.dat");
}

// Global pointers to the page, its buttons and its name field are dropped here so that none
// outlives its target. Each hover pointer is compared before the button is deleted.
CNewLoginWnd::~CNewLoginWnd() {
    for (CImageButton*& b : m_buttons) {
        if (g_hoveredImageButton == b) g_hoveredImageButton = nullptr;
        delete b;
        b = nullptr;
    }
    for (CCharacter& c : m_previews) c.ReleaseResources();
    delete m_filter;
    delete m_art;
    // The name field is a member and is destroyed after this body ends, so the focus has to leave
    // it now.
    if (g_focusedInput == &m_nameEdit) ClearInputFocus();
    if (g_newLoginWnd == this) g_newLoginWnd = nullptr;
}

void CNewLoginWnd::SetCreateButtonState(int state) {
    if (m_createButton) m_createButton->m_state = state;
}

// Index 0 is the male figure. Any sex value other than 1 selects the female one.
CCharacter& CNewLoginWnd::ChosenPreview() { return m_previews[m_sex == 1 ? 0 : 1]; }

// The chosen figure wears the chosen hair style in the chosen colour (the colour the creation
// line sends).
void CNewLoginWnd::ApplyHair() {
    CCharacter& c = ChosenPreview();
    // With m_hair at 2 the male figure gets hair 3 and the female figure 1003.
    c.hair = m_hair + (m_sex == 1 ? 1 : 1001);
    c.m_partColours[5] = int32_t(Rgb565ToRgb888(uint32_t(kHairColours[m_colourIndex % 5])));
    c.LoadAnimation();
}

// Opening resets the name, head, hair style and colour, but leaves the sex, class and slot as they
// are. Opening and closing both reset the login timer and drop the input focus.
void CNewLoginWnd::Show(bool open) {
    g_loginTimer = 0;
    m_open = open ? 1 : 0;
    m_dirty = 1;
    ClearInputFocus();
    if (!open) return;
    // Each visit starts with an empty name: a name left from the character made before would
    // otherwise run on into the one typed now.
    m_nameEdit.ClearText();
    m_nameEdit.m_focused = 1;
    SetInputFocus(&m_nameEdit, 0);
    SetCreateButtonState(kButtonNormal);
    m_head = m_hair = 0;
    m_previews[0].hair = 1;
    m_previews[1].hair = 1001;
    m_colourIndex = 0;
    for (CCharacter& c : m_previews) {
        c.m_partColours[5] = int32_t(Rgb565ToRgb888(uint32_t(kHairColours[0])));
        c.LoadAnimation();
    }
    const int mode = g_mainWindow ? g_mainWindow->m_loginMode : 0;
    // The hair and head buttons do nothing while these counts are zero. In any other mode the
    // counts keep their earlier value, which is zero at first.
    if (mode >= 0 && mode <= 2) {
        m_hairCount = 5;
        m_headCount = 5;
        m_hair = 0;
    }
}

// m_sex has to be set before ApplyHair, which uses it to pick the figure and the hair offset.
// Head, style and colour return to the first choice.
void CNewLoginWnd::ChooseSex(int sex) {
    m_sex = sex;
    m_head = m_hair = 0;
    m_colourIndex = 0;
    ApplyHair();
    m_dirty = 1;
}

// Dresses both figures, so a later change of sex already shows the right class. An index outside 0
// to 4 changes nothing.
void CNewLoginWnd::ChooseClass(int index) {
    if (index < 0 || index >= 5) return;
    CopyLoginText(m_classText, LanguageLine(kClasses[index].line));
    m_previews[0].cloth = kClasses[index].maleBody;
    m_previews[1].cloth = kClasses[index].femaleBody;
    for (CCharacter& c : m_previews) c.LoadAnimation();
    m_classIndex = index;
    m_dirty = 1;
}

// ---- buttons ------------------------------------------------------------------------------

void CNewLoginWnd::OnCreateButton() {
    CNewLoginWnd* page = g_newLoginWnd;
    if (!page || page->m_busy) return;
    char name[CEditBox::kTextSize];
    CopyLoginText(name, page->m_nameEdit.m_text);
    const size_t length = std::strlen(name);
    // The first failed check supplies the notice, and no connection is started. The length counts
    // bytes, so the limit of 12 allows six double-byte characters. A space must be refused because
    // SendCreate separates its fields with spaces.
    const char* problem = nullptr;
    if (length == 0)
        problem = LanguageLine(369);
    else if (length > size_t(kMaxName))
        problem = LanguageLine(370);
    else if (std::strpbrk(name, " \"%',;`"))
        problem = "Invalid Character Name!";
    else if (CheckNameSymbols(name, false))
        problem = LanguageLine(372);
    else if (!g_systemMode && page->m_filter) {
        // The filter works on a copy, so the typed name stays intact. A name may contain stars of
        // its own: a*b starts with one, and only a higher count after masking means the filter
        // found something.
        char masked[CEditBox::kTextSize];
        CopyLoginText(masked, name);
        page->m_filter->Mask(masked);
        if (CountStars(masked) > CountStars(name)) problem = LanguageLine(373);
    }
    if (problem) {
        ShowLoginNotice(problem);
        return;
    }
    ConnectToChosenServer(false);
    // The first map change after the creation gives the new character its two starting hot keys.
    if (g_winGame) g_winGame->m_createPending = 1;
    // While this is set the page ignores clicks and Draw shows the create button as disabled.
    page->m_busy = 1;
    // Typing cannot change the checked name before it is sent.
    if (g_focusedInput == &page->m_nameEdit) {
        ClearInputFocus();
        page->m_nameEdit.m_focused = 0;
    }
}

// Goes back to the select page, creating it if there is none yet. Hiding this page first also
// resets the login timer and the focus through Show.
void CNewLoginWnd::OnPrevStep() {
    CNewLoginWnd* page = g_newLoginWnd;
    if (!page) return;
    page->SetCreateButtonState(kButtonNormal);
    page->Show(false);
    if (!g_selPersonWnd) g_selPersonWnd = new CSelPersonWnd(g_hInstance, 0, 0, 0, 0);
    g_selPersonWnd->Show(true);
    if (g_serverWnd) g_serverWnd->Show(false);
}

void CNewLoginWnd::OnHairStyle() {
    CNewLoginWnd* page = g_newLoginWnd;
    if (!page || page->m_hairCount <= 0) return;
    // Wraps round: with five styles, index 4 is followed by 0.
    page->m_hair = (page->m_hair + 1) % page->m_hairCount;
    page->ApplyHair();
}

void CNewLoginWnd::OnHairColour() {
    CNewLoginWnd* page = g_newLoginWnd;
    // The hair count only tells whether hair can be chosen at all; the colour wraps at the five
    // entries of kHairColours.
    if (!page || page->m_hairCount <= 0) return;
    page->m_colourIndex = (page->m_colourIndex + 1) % 5;
    page->ApplyHair();
}

void CNewLoginWnd::OnTurnLeft() {
    CNewLoginWnd* page = g_newLoginWnd;
    if (!page || page->m_headCount <= 0) return;
    // Adding the count less one steps back without going negative: from 0 with five heads, (0 + 5
    // - 1) % 5 gives 4. No reload is needed, as Draw picks the head picture by index.
    page->m_head = (page->m_head + page->m_headCount - 1) % page->m_headCount;
}

void CNewLoginWnd::OnTurnRight() {
    CNewLoginWnd* page = g_newLoginWnd;
    if (!page || page->m_headCount <= 0) return;
    page->m_head = (page->m_head + 1) % page->m_headCount;
}

// Turns only the chosen figure, one of eight facings at a time; the other figure keeps its own.
void CNewLoginWnd::OnRotateLeft() {
    CNewLoginWnd* page = g_newLoginWnd;
    if (!page) return;
    int& facing = page->ChosenPreview().cur_dir;
    facing = (facing + 1) % 8;
}

void CNewLoginWnd::OnRotateRight() {
    CNewLoginWnd* page = g_newLoginWnd;
    if (!page) return;
    int& facing = page->ChosenPreview().cur_dir;
    // Adding 7 modulo 8 is one step back that stays in range: 0 becomes 7 and 3 becomes 2.
    facing = (facing + 7) % 8;
}

// Sends the version line and then the creation line, whose form depends on the login mode. In mode
// 0 the login key must already be in g_winGame, since the password digits are computed from it.
void CNewLoginWnd::SendCreate() {
    if (!g_winGame) return;
    // Numbers on the wire start at 1, with 1000 added for sex 2: m_head 3 is sent as 4 or as 1004.
    const int head = m_head + 1 + (m_sex == 2 ? 1000 : 0);
    const int hair = m_hair + 1 + (m_sex == 2 ? 1000 : 0);
    // The text is read from the field again, not from the copy that OnCreateButton checked, so its
    // length is tested once more.
    const size_t length = std::strlen(m_nameEdit.m_text);
    if (length == 0 || length > size_t(kMaxName)) {
        ShowLoginNotice(LanguageLine(length == 0 ? 369 : 370));
        return;
    }
    const char* name = m_nameEdit.m_text;
    const int mode = g_mainWindow ? g_mainWindow->m_loginMode : 0;
    char version[32];
    int v = std::snprintf(version, sizeof version, "version %d\r\n", mode == 0 ? 0 : 1);
    char line[600];
    int n = 0;
    if (mode == 0) {
        char digits[33];
        PasswordCipherDigits(g_winGame->m_password, g_winGame->m_loginKey, digits);
        n = std::snprintf(line, sizeof line, "LOGIN %s %s %s %s %d %d %d %d %d %d\r\n", g_clientVersion,
                          g_winGame->m_accountName, digits, name, m_sex, head, hair, kHairColours[m_colourIndex % 5],
                          m_slot, m_classIndex + 1);
    } else if (mode == 1) {
        // The lines of the other modes carry neither hair colour nor class. LOGIN3 has the
        // launcher value where mode 0 has the password digits; LOGIN2 has the launcher token
        // instead of account and password.
        n = std::snprintf(line, sizeof line, "LOGIN3 %s %s %s %s %d %d %d %d\r\n", g_clientVersion,
                          g_winGame->m_accountName, g_launcherValue, name, m_sex, head, hair, m_slot);
    } else {
        n = std::snprintf(line, sizeof line, "LOGIN2 %s %s %s %d %d %d %d\r\n", g_clientVersion, g_launcherToken, name,
                          m_sex, head, hair, m_slot);
    }
    // snprintf returns the length it needed, so a value of 600 or more means the line was cut.
    // Testing before the first SendCommand keeps the version line from going out alone.
    if (n <= 0 || size_t(n) >= sizeof line) return;
    SendCommand(version, v);
    SendCommand(line, n);
    std::memset(line, 0, sizeof line);
}

// ---- input and drawing -----------------------------------------------------------------------

int CNewLoginWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    // While a creation is under way the page is locked until the server answers: the name, the
    // looks and the class it checked are what its line will carry, and a second request cannot
    // start. The page takes the click and does nothing with it.
    if (m_busy) return 1;
    // Hits are tested in page coordinates, in the order buttons, name field, classes, sex
    // pictures, and the first match wins. Buttons and the name field return 1; class and sex
    // choices return 0.
    const int x = MouseX(lParam) - m_x;
    const int y = MouseY(lParam) - m_y;
    for (CImageButton* b : m_buttons) {
        if (!b || !b->Contains(x, y)) continue;
        PlaySoundEffect(kButtonSound);
        ClearInputFocus();
        b->OnPress(wParam, lParam);
        return 1;
    }
    const CEditBox& field = m_nameEdit;
    if (x >= field.m_x && x <= field.m_x + field.m_width && y >= field.m_y && y <= field.m_y + field.m_height) {
        m_nameEdit.m_focused = 1;
        SetInputFocus(&m_nameEdit, 0);
        // The field gets the position in page coordinates, packed with x in the low word and y in
        // the high word: 330, 475 becomes 0x01DB014A.
        m_nameEdit.OnLButtonDown(wParam, LPARAM(uint16_t(x)) | (LPARAM(uint16_t(y)) << 16));
        return 1;
    }
    for (int i = 0; i < 5; ++i) {
        const ClassRow& c = kClasses[i];
        if (x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1) {
            ChooseClass(i);
            return 0;
        }
    }
    // The click areas take their size from the pictures for the state not chosen, whichever one
    // Draw is showing.
    const CPicture& boy = m_art->boy[0];
    const CPicture& girl = m_art->girl[0];
    if (x >= 314 && x <= 314 + boy.m_width && y >= 280 && y <= 280 + boy.m_height)
        ChooseSex(1);
    else if (x >= 433 && x <= 433 + girl.m_width && y >= 280 && y <= 280 + girl.m_height)
        ChooseSex(2);
    return 0;
}

int CNewLoginWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam) - m_x;
    const int y = MouseY(lParam) - m_y;
    for (CImageButton* b : m_buttons) {
        if (b && b->Contains(x, y)) {
            b->OnRelease(wParam, lParam);
            return 1;
        }
    }
    return 0;
}

int CNewLoginWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam) - m_x;
    const int y = MouseY(lParam) - m_y;
    for (CImageButton* b : m_buttons) {
        if (b && b->Contains(x, y)) {
            b->OnMouseOver(wParam, lParam);
            // This pointer is kept after the call, which is why the destructor compares it with
            // each button.
            g_hoveredImageButton = b;
            return 1;
        }
    }
    return 0;
}

// Draws from front to back: the figure comes first and the background last, so moving a call
// changes what covers what.
void CNewLoginWnd::Draw(WCanvas& canvas) {
    if (IsLoginTimedOut()) ReportLoginTimeout();
    // The disabled state follows m_busy in both directions. A pressed button is left alone until
    // its state changes.
    if (m_createButton) {
        if (m_busy && m_createButton->m_state != kButtonPressed)
            m_createButton->m_state = kButtonDisabled;
        else if (!m_busy && m_createButton->m_state == kButtonDisabled)
            m_createButton->m_state = kButtonNormal;
    }
    // Front-most: the chosen sex's figure.
    m_previews[m_sex == 1 ? 0 : 1].DrawAt(canvas, m_x + 400, m_y + 255, nullptr);
    const int head = m_head >= 0 && m_head < 5 ? m_head : 0;
    DrawPicture(canvas, m_sex == 1 ? m_art->maleHeads[head] : m_art->femaleHeads[head], 362, 306);
    DrawPicture(canvas, m_art->boy[m_sex == 1 ? 1 : 0], 314, 280);
    DrawPicture(canvas, m_art->girl[m_sex == 2 ? 1 : 0], 433, 280);
    m_nameEdit.DrawAt(canvas, m_x, m_y, -1);
    for (CImageButton* b : m_buttons)
        if (b) b->Draw(canvas, m_x, m_y, 140);
    if (g_mainWindow)
        g_mainWindow->DrawTextWrapped(m_x + 553, m_y + 179, WString(m_classText), 0xFFFFFF, 220, false, true, true, nullptr);
    // These are the top left corners of the click rectangles in kClasses, in the same order; a
    // change to one table needs the same change in the other.
    static const int kClassAt[5][2] = {{157, 147}, {52, 306}, {52, 228}, {157, 228}, {157, 306}};
    const int c = m_classIndex >= 0 && m_classIndex < 5 ? m_classIndex : 0;
    DrawPicture(canvas, m_art->classes[c], kClassAt[c][0], kClassAt[c][1]);
    const int saved = canvas.GetChange();
    // The change flag is set for the background alone, when the page is dirty or the whole canvas
    // has changed, and then put back for whatever is drawn next.
    canvas.SetChange(m_dirty || canvas.IsAllChanged() ? 1 : 0);
    if (m_art->hasBackground) canvas.SetPos(m_x, m_y).Draw(m_art->background, kDrawOpaque);
    canvas.SetChange(saved);
    m_dirty = 0;
}
