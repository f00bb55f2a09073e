/*
 * Keeps one short message with a countdown and draws it, word-wrapped and coloured by its escapes,
 * on a translucent plate. Show stores the display form of the text and restarts the countdown;
 * DrawAt measures the text, chooses between one centred line and wrapped lines, draws the glyphs
 * and then the plate. Time is counted in drawn frames, so the message ages only when DrawAt runs,
 * and DrawAt itself clears m_shown at the end.
 */
#include "client/ui/notice_popup.h"

#include <cctype>
#include <cstring>

#include "client/ui/coloured_text.h"
#include "client/ui/game_area.h"
#include "client/ui/text_ring.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/engine/gdi_font.h"

namespace {

constexpr int kPlateAlpha = 150;
constexpr int kMarginX = 32;
constexpr int kFirstLineY = 14;
constexpr int kSecondLineY = 32;

bool IsWordByte(uint8_t b) { return b < 0x80 && std::isalnum(b); }

// Width of the word starting at p: up to a blank, comma, period, line feed, ESC or double-byte
// character.
int WordWidth(WFont* font, const char* p) {
    // Stops at fewer characters than IsWordByte does: a hyphen is part of the width here but ends
    // the word in DrawAt. "well-known" is thus measured whole at its first letter, and "known"
    // once more after the hyphen.
    int width = 0;
    for (; *p; ++p) {
        const uint8_t b = uint8_t(*p);
        if (b == ' ' || b == ',' || b == '.' || b == '\n' || b == kEsc || b >= 0x80) break;
        width += WChar(font, b, 0).GetWidth();
    }
    return width;
}

}  // namespace

CNoticePopup::CNoticePopup(void* parent, int x, int y, int width, int height) : CControl(parent, x, y, width, height) {
    m_hfont = CreateFontA(16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                          ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
    if (m_hfont) m_font.Create(m_hfont, 0, 1024);
    WFile::OpenDataFile("menu/notice.dat");
    m_back.LoadTcb("menu/notice/back.tcb", 0, 0);
    m_shown = 0;
    m_countdown = 0;
    std::memset(m_text, 0, sizeof m_text);
    WFile::CloseDataFile("menu/notice.dat");
    // The plate's size replaces the one passed in, and a plate that failed to load counts as 0 by
    // 0.
    m_width = m_back.m_sprite.IsValid() ? m_back.m_sprite.GetW() : 0;
    m_height = m_back.m_sprite.IsValid() ? m_back.m_sprite.GetH() : 0;
    m_x = (800 - m_width) / 2;
    // The plate's height is added to the centred position, which moves it one plate below the
    // middle: a height of 50 gives 50 + 260 = 310.
    m_y = m_height + (570 - m_height) / 2;
}

CNoticePopup::~CNoticePopup() {
    // The engine font was created from the GDI handle, so it goes before the handle is deleted.
    m_font.Destroy();
    DeleteObject(m_hfont);
}

void CNoticePopup::Show(const char* text) {
    char work[512] = {};
    // At most 511 bytes are copied into the zeroed buffer, so a terminator remains even for a
    // longer text; a null text shows as an empty message.
    if (text) std::memcpy(work, text, strnlen(text, sizeof work - 1));
    const char* shown = DisplayText(work);
    std::memset(m_text, 0, sizeof m_text);
    CopyTextCut(m_text, sizeof m_text, shown ? shown : work);
    m_countdown = kShowTime;
    m_shown = 1;
}

void CNoticePopup::Hide() {
    m_shown = 0;
    m_countdown = kShowTime;
}

int CNoticePopup::Draw(WCanvas& canvas) { return DrawAt(canvas, kGameAreaOriginX, kGameAreaOriginY); }

int CNoticePopup::DrawAt(WCanvas& canvas, int originX, int originY) {
    canvas.m_redraw = 1;
    const int X = m_x + originX, Y = m_y + originY;
    WFont* font = &m_font;
    const int length = int(strnlen(m_text, kTextSize - 1));

    // The whole text on one line, escapes not counted.
    int width = 0;
    // This pass must skip escapes and step through characters exactly as the drawing pass below
    // does, or the choice between centring and wrapping would rest on a wrong width.
    for (int p = 0; p < length;) {
        if (uint8_t(m_text[p]) == kEsc) {
            const ColorEscape esc = MatchColorEscape(m_text + p, size_t(length - p), kMainWindowEscapes);
            p += esc.length > 0 ? esc.length : 1;
            continue;
        }
        const int bytes = GbkCharBytes(m_text + p, size_t(length - p));
        // A length of 0 would leave p where it is and loop forever, so the text ends here.
        if (bytes == 0) break;
        const int code = bytes == 2 ? (uint8_t(m_text[p]) << 8 | uint8_t(m_text[p + 1])) : uint8_t(m_text[p]);
        width += WChar(font, code, 0).GetWidth();
        p += bytes;
    }

    int penX, penY;
    if (width < kCentreWidth) {
        penX = X + (m_width - width) / 2;
        penY = Y + (m_height - font->GetHeight()) / 2;
    } else {
        penX = X + kMarginX;
        penY = Y + kFirstLineY;
    }
    int colour = 0xFFFFFF;
    bool inWord = false;
    int lines = 1;
    for (int p = 0; p < length;) {
        const uint8_t b = uint8_t(m_text[p]);
        if (b == kEsc) {
            const ColorEscape esc = MatchColorEscape(m_text + p, size_t(length - p), kMainWindowEscapes);
            if (esc.length > 0) {
                ApplyColorEscape(esc, LetterTable::MainWindow, 0xFFFFFF, &colour);
                p += esc.length;
            } else {
                ++p;  // an ESC that starts no form is skipped alone
            }
            // An escape ends the word here as it does in WordWidth, so letters after a colour
            // change are measured as a new word and may wrap on their own.
            inWord = false;
            continue;
        }
        const int bytes = GbkCharBytes(m_text + p, size_t(length - p));
        if (bytes == 0) break;
        if (bytes == 1 && IsWordByte(b) && !inWord) {
            // A word that would pass the right margin starts the next line. The plate holds two
            // lines; a text that needs more goes on downwards, line by line.
            if (penX > X + kMarginX && penX + WordWidth(font, m_text + p) > X + kWrapRight) {
                penX = X + kMarginX;
                penY = lines == 1 ? Y + kSecondLineY : penY + font->GetHeight();
                ++lines;
            }
        }
        inWord = bytes == 1 && IsWordByte(b);
        const int code = bytes == 2 ? (b << 8 | uint8_t(m_text[p + 1])) : b;
        WChar glyph(font, code, RgbTo565(uint32_t(colour)));
        canvas.SetPos(penX, penY).Draw(glyph, kDrawGlyph);
        penX += glyph.GetWidth();
        p += bytes;
    }

    // The plate, behind the text.
    if (m_back.m_sprite.IsValid()) {
        m_back.m_sprite.SetUserData(kPlateAlpha);
        canvas.SetPos(X, Y).Draw(m_back.m_sprite, kDrawBlend);
    }

    // From 1275 the count falls to 5 after 127 frames, and the 128th frame hides the message. The
    // count is refilled at once, as in Hide.
    if (m_countdown <= 10) {
        m_shown = 0;
        m_countdown = kShowTime;
    } else {
        m_countdown -= 10;
    }
    if (!canvas.m_keepRedraw) canvas.m_redraw = 0;
    return 0;
}
