/*
 * Lays out hover texts and draws them in framed boxes. The layouts share a path: Layout cuts the
 * text into Lines, their count and usually the widest one size the box, an anchor, the mouse or a
 * given point places it, KeepInside corrects the place, and the text is drawn before the frame,
 * since drawing runs front to back. The centred and item boxes leave their place in the m_lastBox
 * fields, which DrawComparison reads, so it must come after one of them. Box positions are
 * game-area coordinates until OriginX and OriginY are added.
 */
#include "client/ui/hover_box.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/ui/animation.h"
#include "client/ui/coloured_text.h"
#include "client/ui/game_area.h"
#include "client/ui/picture.h"
#include "client/ui/text_target.h"
#include "client/ui/dialog_services.h"
#include "client/ui/widget.h"
#include "client/ui/wrap_blanks.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kRetrySeconds = 10;
constexpr int kMinLeft = 48;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Limited to ASCII, so the lead byte of a double-byte character does not count as a word letter.
bool IsAlnum(unsigned char c) { return c < 0x80 && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')); }

// One escape of a description: a colour change, a gem row (only where gems are understood), or
// an ESC that starts nothing and is skipped alone.
struct DescEscape {
    // An ESC that matches nothing keeps this 1, so the loops that add the length still move
    // forward.
    int length = 1;
    bool colour = false;
    int value = kWhite;
    bool gem = false;
    int holes = 0, filled = 0;
};

DescEscape ParseDescEscape(const char* p, size_t avail, bool gems, int current) {
    DescEscape e;
    e.value = current;
    // Ten bytes make a gem row: ESC [4:H3:U1 and one closing byte give three holes, one of them
    // filled. The length test comes first so that the fixed offsets stay inside the text.
    if (gems && avail >= 10 && std::memcmp(p, "\x1b[4:H", 5) == 0 && IsDigit(p[5]) && p[6] == ':' && p[7] == 'U' &&
        IsDigit(p[8])) {
        e.length = 10;
        e.gem = true;
        e.holes = p[5] - '0';
        e.filled = p[8] - '0';
        return e;
    }
    const ColorEscape esc = MatchColorEscape(p, avail, kMainWindowEscapes);
    switch (esc.form) {
    case EscapeForm::Bright:
    case EscapeForm::Dark:
        e.length = esc.length;
        e.colour = true;
        ApplyColorEscape(esc, LetterTable::MainWindow, kWhite, &e.value);
        break;
    case EscapeForm::Default:
        e.length = esc.length;
        e.colour = true;
        e.value = kWhite;
        break;
    case EscapeForm::Letter: {
        const unsigned char l = static_cast<unsigned char>(esc.code);
        // Here a letter is swallowed together with the ESC; for other characters the length stays
        // 1 and the character itself is drawn as text.
        if ((l >= 'A' && l <= 'Z') || (l >= 'a' && l <= 'z')) {
            e.length = 2;
            e.colour = true;
            ColorFromLetter(esc.code, &e.value);
        }
        break;
    }
    default: break;
    }
    return e;
}

}  // namespace

// ---- description slots ------------------------------------------------------------------------

DescriptionState DescriptionStateOf(const char* slot) {
    if (!slot || slot[0] == 0) return DescriptionState::Empty;
    // X and digits to the very end is the mark RequestDescription writes. X1000 is pending, while
    // a text such as X2 sword has more behind the digits and counts as known.
    if (slot[0] == 'X' && IsDigit(slot[1])) {
        const char* p = slot + 1;
        while (IsDigit(*p)) ++p;
        if (*p == 0) return DescriptionState::Pending;
    }
    return DescriptionState::Known;
}

bool RequestDescription(char* slot, size_t size, const char* command) {
    if (!slot || size < 2) return false;
    const int64_t now = WallTime();
    const DescriptionState state = DescriptionStateOf(slot);
    if (state == DescriptionState::Known) return false;
    // The mark holds the time of the last request: after X1000 calls are refused up to 1010, and
    // 1011 sends again and starts a new wait.
    if (state == DescriptionState::Pending && now - std::strtoll(slot + 1, nullptr, 10) <= kRetrySeconds) return false;
    DialogSendCommand(command);
    // A ten-digit time needs 12 bytes with the X and the NUL.
    std::snprintf(slot, size, "X%d", static_cast<int>(now));
    return true;
}

// ---- the box ----------------------------------------------------------------------------------

void CBitmapHolder::Create(int width, int height) {
    m_bitmap.Destroy();
    // The size is stored even when creation fails, so Draw tests the bitmap and not the size.
    if (m_bitmap.Create(width, height)) m_bitmap.Clear(kColourKey);
    m_width = width;
    m_height = height;
}

void CBitmapHolder::Draw(WCanvas& canvas) {
    if (!m_bitmap.IsValid()) return;
    const int saved = canvas.GetChange();
    // Forces the bitmap to count as changed for this one draw and then restores the caller's flag.
    // It lands at canvas (296, 264).
    canvas.SetChange(1);
    canvas.SetPos(kGameAreaOriginX + 200, kGameAreaOriginY + 200).Draw(m_bitmap, kDrawOpaque);
    canvas.SetChange(saved);
}

CHoverBox::CHoverBox(void* parent, int x, int y, int width, int height)
    : CControl(parent, x, y, width, height), m_areaX(kGameAreaOriginX), m_areaY(kGameAreaOriginY) {
    auto arial = [](int h, int weight) {
        return CreateFontA(h, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                           ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
    };
    m_hfont = arial(14, FW_NORMAL);
    m_hfontBold = arial(14, FW_BOLD);
    m_hfontLarge = arial(16, FW_NORMAL);
    if (m_hfont) m_font.Create(m_hfont, 0, 1024);
    if (m_hfontBold) m_fontBold.Create(m_hfontBold, 0, 1024);
    // Without the 16-high font the large engine font is built over the normal handle. m_hfontLarge
    // then stays null, so the destructor deletes that handle once.
    if (HFONT large = m_hfontLarge ? m_hfontLarge : m_hfont) m_fontLarge.Create(large, 0, 1024);
    m_closeAnim = new CAnimation;
    m_closeAnim->LoadTca("menu/share/close.tca");
    m_confirmAnim = new CAnimation;
    m_confirmAnim->LoadTca("menu/share/confirm.tca");
    WFile::OpenDataFile("menu/equip_upgrade.dat");
    m_holePicture = new CPicture;
    m_holePicture->LoadTcb("menu/equip_upgrade/hole.tcb");
    m_besetPicture = new CPicture;
    m_besetPicture->LoadTcb("menu/equip_upgrade/beset.tcb");
    WFile::CloseDataFile("menu/equip_upgrade.dat");
}

CHoverBox::~CHoverBox() {
    m_font.Destroy();
    m_fontLarge.Destroy();
    m_fontBold.Destroy();
    if (m_hfont) DeleteObject(m_hfont);
    if (m_hfontLarge) DeleteObject(m_hfontLarge);
    if (m_hfontBold) DeleteObject(m_hfontBold);
    delete m_closeAnim;
    delete m_confirmAnim;
    delete m_holePicture;
    delete m_besetPicture;
}

void CHoverBox::ResetAt(void*, int packedPoint) {
    // The cast to int16_t restores the sign: 0xFFF00010 gives 16 in m_posA and -16 in m_posB.
    m_posA = static_cast<int16_t>(packedPoint & 0xFFFF);
    m_posB = static_cast<int16_t>((packedPoint >> 16) & 0xFFFF);
    Clear();
}

void CHoverBox::Clear() {
    m_index = 0;
    m_text[0] = 0;
    m_anchored = 0;
    m_owner = nullptr;
    // The rectangles to keep clear of are dropped with the text, so they must be set again after a
    // Clear; the position fields stay.
    m_avoidSet = false;
    m_neighbourCount = 0;
}

void CHoverBox::SetAvoid(int left, int top, int right, int bottom) {
    m_avoid = Rect{left, top, right, bottom};
    m_avoidSet = true;
}

void CHoverBox::AddNeighbour(int left, int top, int right, int bottom) {
    // Rectangles past kNeighbours are ignored; KeepInside sizes its arrays by that limit.
    if (m_neighbourCount < kNeighbours) m_neighbours[m_neighbourCount++] = Rect{left, top, right, bottom};
}

void CHoverBox::FollowCanvas(const WCanvas& canvas) {
    m_areaX = canvas.GetOriginX();
    m_areaY = canvas.GetOriginY();
}

void CHoverBox::SetAnchor(int yBelow, int yAbove, int centreX, int anchored) {
    // Anchored, these are the two heights a box may hang from; unanchored, DrawTo puts the mouse x
    // and y in the same fields, so read them together with m_anchored.
    m_posA = yBelow;
    m_posB = yAbove;
    m_centreX = centreX;
    m_anchored = anchored;
}

int CHoverBox::OriginX() const { return m_areaX + m_x; }
int CHoverBox::OriginY() const { return m_areaY + m_y; }
int CHoverBox::Height(CTextTarget& t) const { return m_drawFont ? t.FontHeight(m_drawFont) : 0; }

int CHoverBox::PieceW(int piece) const {
    const CPicture* p = m_frame[piece];
    return p && p->m_sprite.IsValid() ? p->m_sprite.GetW() : 0;
}
int CHoverBox::PieceH(int piece) const {
    const CPicture* p = m_frame[piece];
    return p && p->m_sprite.IsValid() ? p->m_sprite.GetH() : 0;
}

int CHoverBox::GemRowWidth(CTextTarget& t, int holes) const {
    const int half = Height(t) / 2;
    if (half <= 0) return 0;
    const int holeW = m_holePicture->m_sprite.IsValid() ? m_holePicture->m_sprite.GetW() : 0;
    // Rounds the row down to whole half-height cells and adds two: three holes 20 wide at height
    // 14 give 48 / 7 = 6, plus 2, times 7 = 56. The 4 is the overlap of neighbours in DrawGemRow.
    return half * ((holes * (holeW - 4)) / half + 2);
}

// ---- measuring --------------------------------------------------------------------------------

int CHoverBox::LineWidth(CTextTarget& t, const char* text) {
    if (!text) return 0;
    const size_t len = std::strlen(text);
    int w = 0;
    for (size_t k = 0; k < len && text[k] != '\n';) {
        if (static_cast<unsigned char>(text[k]) == kEsc) {
            const DescEscape e = ParseDescEscape(text + k, len - k, true, kWhite);
            if (e.gem && e.holes > 0) w = GemRowWidth(t, e.holes);
            k += static_cast<size_t>(e.length);
            continue;
        }
        const int bytes = GbkCharBytes(text + k, len - k);
        if (bytes == 0) break;
        const unsigned char c = static_cast<unsigned char>(text[k]);
        w += t.GlyphAdvance(m_drawFont, bytes == 2 ? c * 256u + static_cast<unsigned char>(text[k + 1]) : c);
        if (w > kMeasureWidth - 1) return kMeasureWidth;
        k += static_cast<size_t>(bytes);
    }
    return w;
}

bool CHoverBox::WordOverflows(CTextTarget& t, const char* text, int pos, int width, int limit) {
    int sum = 0;
    for (const char* p = text + pos; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // A word ends at a blank, comma, full stop, line break, escape or double-byte character;
        // other punctuation belongs to it. At width 180 with limit 200, a word 30 wide gives 210
        // and overflows.
        if (c == '\n' || c == kEsc || c >= 0x80 || c == ' ' || c == ',' || c == '.') break;
        sum += t.GlyphAdvance(m_drawFont, c);
    }
    return width + sum > limit;
}

// Splits the text into lines of byte ranges with a start colour; the ranges point into the given
// text, so it must not change before DrawLine runs. The first indentLines lines begin at indent to
// leave room for a picture, and gem rows wait until line firstFree. Without fitGlyphs a line ends
// once its width has reached wrap, so its last glyph may stick out.
std::vector<CHoverBox::Line> CHoverBox::Layout(CTextTarget& t, const char* text, int wrap, bool gems,
                                               int indentLines, int indent, int firstFree, bool fitGlyphs) {
    std::vector<Line> lines;
    if (!text) return lines;
    const size_t len = std::strlen(text);
    auto indentOf = [&](size_t index) { return static_cast<int>(index) < indentLines ? indent : 0; };
    int colour = kWhite;
    Line cur;
    int w = indentOf(0);
    bool prevAlnum = false;
    bool wrapped = false;   // the current line began where the one before ran out of width
    bool hasGlyph = false;  // the current line holds a glyph
    auto finish = [&](int end, int next, bool hard) {
        cur.end = end;
        cur.width = w < wrap ? w : wrap;
        lines.push_back(cur);
        // A line break in the text resets the colour to white, while a wrapped line carries the
        // running colour on.
        if (hard) colour = kWhite;
        cur = Line{};
        cur.start = next;
        cur.colour = colour;
        w = indentOf(lines.size());
        prevAlnum = false;
        wrapped = !hard;
        hasGlyph = false;
    };
    size_t k = 0;
    while (k < len) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        if (c == '\n') {
            finish(static_cast<int>(k), static_cast<int>(k) + 1, true);
            ++k;
            continue;
        }
        if (c == kEsc) {
            const DescEscape e = ParseDescEscape(text + k, len - k, gems, colour);
            if (e.gem) {
                // A gem row takes a line of its own, below the picture of an item box.
                if (static_cast<int>(k) > cur.start) finish(static_cast<int>(k), static_cast<int>(k), false);
                while (static_cast<int>(lines.size()) < firstFree) {
                    cur.end = cur.start;
                    cur.width = w;
                    lines.push_back(cur);
                    w = indentOf(lines.size());
                }
                Line g;
                g.start = static_cast<int>(k);
                g.end = static_cast<int>(k) + e.length;
                g.width = GemRowWidth(t, e.holes);
                g.colour = colour;
                g.gemRow = true;
                g.gems = e.holes;
                g.filled = e.filled;
                lines.push_back(g);
                cur = Line{};
                cur.start = g.end;
                cur.colour = colour;
                w = indentOf(lines.size());
                prevAlnum = false;
                wrapped = false;
                hasGlyph = false;
            } else if (e.colour) {
                // cur.colour keeps the colour the line began with, because DrawLine meets this
                // escape again and applies it itself.
                colour = e.value;
            }
            k += static_cast<size_t>(e.length);
            continue;
        }
        const int bytes = GbkCharBytes(text + k, len - k);
        if (bytes == 0) break;
        const unsigned code = bytes == 2 ? c * 256u + static_cast<unsigned char>(text[k + 1]) : c;
        // A word that starts its line is not moved down, since a fresh line would give it no more
        // room; it breaks where the width runs out.
        const bool lineHasText = static_cast<int>(k) > cur.start && w > indentOf(lines.size());
        const int advance = t.GlyphAdvance(m_drawFont, code);
        // At wrap 200 and width 196 an 8-wide glyph still joins the line, unless fitGlyphs is set
        // and the line already holds one. That last condition lets a glyph wider than the box
        // through instead of leaving an empty line above it.
        if (w > wrap - 1 || (fitGlyphs && hasGlyph && w + advance > wrap)) {
            finish(static_cast<int>(k), static_cast<int>(k), false);
        } else if (IsAlnum(c) && !prevAlnum && lineHasText && WordOverflows(t, text, static_cast<int>(k), w, wrap)) {
            finish(static_cast<int>(k), static_cast<int>(k), false);
        }
        if (DroppedAtWrap(code, wrapped, hasGlyph)) {
            // The line starts after the blank, in the colour the escapes before it set.
            k += static_cast<size_t>(bytes);
            cur.start = static_cast<int>(k);
            cur.colour = colour;
            continue;
        }
        w += advance;
        hasGlyph = true;
        prevAlnum = bytes == 1 && IsAlnum(c);
        k += static_cast<size_t>(bytes);
    }
    // A text that ends in a line break gets no empty line after it: one letter and a break make
    // one line, and an empty text has none.
    if (static_cast<int>(len) > cur.start) finish(static_cast<int>(len), static_cast<int>(len), false);
    return lines;
}

void CHoverBox::MeasureText(CTextTarget& t, const char* text, int* width, int* count) {
    const std::vector<Line> lines = Layout(t, text, kMeasureWidth, true);
    int w = 0;
    for (const Line& l : lines) w = l.width > w ? l.width : w;
    if (width) *width = w;
    if (count) *count = static_cast<int>(lines.size());
}

int CHoverBox::VisibleLength(const char* text) { return VisibleLineLength(text); }

// ---- drawing pieces ---------------------------------------------------------------------------

void CHoverBox::DrawLine(CTextTarget& t, const char* text, const Line& line, int x, int y, bool shadow) {
    if (line.gemRow || !text) return;
    int colour = line.colour;
    const size_t len = static_cast<size_t>(line.end);
    for (size_t k = static_cast<size_t>(line.start); k < len;) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        if (c == kEsc) {
            // Where Layout made gem rows they have lines of their own, so this parse looks for
            // colours alone.
            const DescEscape e = ParseDescEscape(text + k, len - k, false, colour);
            if (e.colour) colour = e.value;
            k += static_cast<size_t>(e.length);
            continue;
        }
        const int bytes = GbkCharBytes(text + k, len - k);
        if (bytes == 0) break;
        const unsigned code = bytes == 2 ? c * 256u + static_cast<unsigned char>(text[k + 1]) : c;
        const int advance = t.DrawGlyph(m_drawFont, code, Rgb888ToRgb565(colour), OriginX() + x, OriginY() + y, kDrawGlyph);
        // The shadow comes after its glyph, one pixel right and down, because what is drawn first
        // lies in front.
        if (shadow) t.DrawGlyph(m_drawFont, code, 0x0000, OriginX() + x + 1, OriginY() + y + 1, kDrawGlyph);
        x += advance;
        k += static_cast<size_t>(bytes);
    }
}

void CHoverBox::DrawGemRow(CTextTarget& t, const Line& line, int x, int y) {
    const int holeW = m_holePicture->m_sprite.IsValid() ? m_holePicture->m_sprite.GetW() : 0;
    for (int i = 0; i < line.gems; ++i) {
        // With filled 1 of 3 the first place shows m_besetPicture and the others m_holePicture. A
        // filled count above the hole count adds no places.
        CPicture& p = i < line.filled ? *m_besetPicture : *m_holePicture;
        if (p.m_sprite.IsValid()) t.DrawObject(p.m_sprite, OriginX() + x, OriginY() + y - 2, kDrawOpaque);
        x += holeW - 4;
    }
}

void CHoverBox::DrawFrame(CTextTarget& t, int left, int top, int width, int lines) {
    const int L = Height(t) + 2;
    auto piece = [&](int which, int x, int y) {
        CPicture* p = m_frame[which];
        if (p && p->m_sprite.IsValid()) t.DrawObject(p->m_sprite, OriginX() + x, OriginY() + y, kDrawOpaque);
    };
    piece(kFrameTopLeft, left - PieceW(kFrameTopLeft), top - PieceH(kFrameTopLeft));
    piece(kFrameTopRight, left + width, top - PieceH(kFrameTop));
    piece(kFrameBottomLeft, left - PieceW(kFrameBottomLeft), top + lines * L);
    piece(kFrameBottomRight, left + width, top + lines * L);
    const int fillW = PieceW(kFrameFill);
    // Rounds up: width 100 and a fill 32 wide give 4 columns at 0, 32, 64 and, moved back, 68.
    // Without a fill picture there are no columns, and just the corners are drawn.
    const int columns = fillW > 0 ? (width + fillW - 1) / fillW : 0;
    for (int i = 0; i < lines; ++i)
        for (int j = 0; j < columns; ++j) {
            // The last column ends where the text does, overlapping the one before it, so that
            // neither fill nor edge runs out past the right-hand side of the frame.
            int x = left + j * fillW;
            if (j == columns - 1 && j > 0) x = left + width - fillW;
            if (i == 0) piece(kFrameTop, x, top - PieceH(kFrameTop));
            if (i == lines - 1) piece(kFrameBottom, x, top + lines * L);
            if (j == 0) piece(kFrameLeft, left - PieceW(kFrameLeft), top + i * L);
            if (j == columns - 1) piece(kFrameRight, left + width, top + i * L);
            piece(kFrameFill, x, top + i * L);
        }
}

namespace {
struct Box {
    int width = 0, lines = 0;
};
Box Extent(const std::vector<CHoverBox::Line>& lines, int cap) {
    Box b;
    for (const CHoverBox::Line& l : lines) b.width = l.width > b.width ? l.width : b.width;
    if (b.width > cap) b.width = cap;
    b.lines = static_cast<int>(lines.size());
    return b;
}
}  // namespace

// ---- layouts ----------------------------------------------------------------------------------

int CHoverBox::AnchoredTop(int height) const {
    // A yAbove of 0 stands for the same height as m_posA. With the box 120 high, m_posA 500 and
    // m_posB 440, 620 passes the bottom of 600, so the top becomes 440 - 120 = 320.
    const int above = m_posB == 0 ? m_posA : m_posB;
    return m_posA + height > kGameAreaHeight ? above - height : m_posA;
}

void CHoverBox::KeepInside(int* left, int* top, int width, int lines, int pitch) const {
    // How far the frame reaches out of the text's rectangle on each side: its corners and edges,
    // and a fill or edge picture that is wider or taller than the text it lies behind.
    const int reachLeft = std::max({PieceW(kFrameTopLeft), PieceW(kFrameLeft), PieceW(kFrameBottomLeft)});
    const int reachRight = std::max({PieceW(kFrameTopRight), PieceW(kFrameRight), PieceW(kFrameBottomRight),
                                     width > 0 ? PieceW(kFrameFill) - width : 0});
    const int reachTop = std::max(PieceH(kFrameTopLeft), PieceH(kFrameTop));
    const int overhang = lines > 0 ? std::max({PieceH(kFrameFill), PieceH(kFrameLeft), PieceH(kFrameRight)}) - pitch : 0;
    const int reachBottom =
        std::max({PieceH(kFrameBottomLeft), PieceH(kFrameBottom), PieceH(kFrameBottomRight), overhang});
    const int height = lines * pitch;
    // The right and bottom limits come first and the left and top last, so a box too large for the
    // area still shows its top left corner.
    if (*left + width + reachRight > kGameAreaWidth) *left = kGameAreaWidth - width - reachRight;
    if (*left - reachLeft < 0) *left = reachLeft;
    if (*top + height + reachBottom > kGameAreaHeight) *top = kGameAreaHeight - height - reachBottom;
    if (*top - reachTop < 0) *top = reachTop;
    if (!m_avoidSet && m_neighbourCount == 0) return;
    // The box with its frame, against the rectangles to keep clear of.
    const Rect box{*left - reachLeft, *top - reachTop, *left + width + reachRight - 1, *top + height + reachBottom - 1};
    auto over = [](const Rect& a, const Rect& b) {
        return !(a.right < b.left || a.left > b.right || a.bottom < b.top || a.top > b.bottom);
    };
    auto moved = [&](int dx, int dy) { return Rect{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy}; };
    // How well a move does: 2 clears everything, 1 the own control only, 0 not even that.
    auto clears = [&](int dx, int dy) {
        const Rect b = moved(dx, dy);
        if (m_avoidSet && over(b, m_avoid)) return 0;
        for (int i = 0; i < m_neighbourCount; ++i)
            if (over(b, m_neighbours[i])) return 1;
        return 2;
    };
    if (clears(0, 0) == 2) return;
    // The moves that put the box's edge beside one of the rectangles' edges, across and down,
    // and their pairs: of those that keep the box inside the game area, the shortest that
    // clears most.
    constexpr int kMoves = 2 * (kNeighbours + 1) + 1;
    // Entry 0 is no move, which lets the pairs shift along one axis alone; each rectangle adds two
    // more, hence the array size.
    int xs[kMoves] = {0}, ys[kMoves] = {0}, moves = 1;
    auto edges = [&](const Rect& a) {
        // A box ending at 209 beside a rectangle starting at 200 gets 200 - 1 - 209 = -10, so it
        // then ends at 199.
        xs[moves] = a.left - 1 - box.right;
        ys[moves++] = a.top - 1 - box.bottom;
        xs[moves] = a.right + 1 - box.left;
        ys[moves++] = a.bottom + 1 - box.top;
    };
    if (m_avoidSet) edges(m_avoid);
    for (int i = 0; i < m_neighbourCount; ++i) edges(m_neighbours[i]);
    // Starts from staying put, so the box moves when a move clears more and stays where nothing
    // helps.
    int bestX = 0, bestY = 0, bestScore = clears(0, 0), bestDistance = 0;
    for (int i = 0; i < moves; ++i)
        for (int j = 0; j < moves; ++j) {
            const int dx = xs[i], dy = ys[j];
            const Rect b = moved(dx, dy);
            if (b.left < 0 || b.right >= kGameAreaWidth || b.top < 0 || b.bottom >= kGameAreaHeight) continue;
            const int score = clears(dx, dy), distance = std::abs(dx) + std::abs(dy);
            if (score > bestScore || (score == bestScore && score > 0 && distance < bestDistance)) {
                bestScore = score;
                bestDistance = distance;
                bestX = dx;
                bestY = dy;
            }
        }
    *left += bestX;
    *top += bestY;
}

void CHoverBox::DrawCentredBox(CTextTarget& t, const char* text) {
    const int H = Height(t), L = H + 2;
    const std::vector<Line> lines = Layout(t, text, kCentredWidth, false);
    const Box b = Extent(lines, kCentredWidth);
    const int W = b.width, n = b.lines;
    int top = m_anchored ? AnchoredTop(n * L) : m_posB;
    int left;
    if (m_anchored && n <= 1) {
        left = m_centreX - W / 2;
        // A line that would run out is put nine pixels from that side: on the right, 791 - W ends
        // at 791 of 800.
        if (left < 0) left = 9;
        if (left + W > kGameAreaWidth) left = 791 - W;
    } else if (m_anchored) {
        left = m_centreX - W / 2;
        if (left < kMinLeft) left = m_centreX;
        if (left + W > kGameAreaWidth) left = kGameAreaWidth - W;
    } else {
        // Sits left of the mouse with 8 pixels between: at m_posA 300, width 100 starts at 192.
        // Where that falls below kMinLeft the box begins at the mouse.
        left = m_posA - W - 8 >= kMinLeft ? m_posA - W - 8 : m_posA;
    }
    KeepInside(&left, &top, W, n, L);
    for (int i = 0; i < n; ++i) {
        const int lw = lines[size_t(i)].width < W ? lines[size_t(i)].width : W;
        int x = left + W / 2 - lw / 2;
        // The first line breaks the centring: without an anchor it starts 8 pixels in, and a
        // single anchored line starts at the left edge.
        if (i == 0) x = !m_anchored ? left + 8 : (n == 1 ? left : x);
        DrawLine(t, text, lines[size_t(i)], x, top + i * L, true);
    }
    DrawFrame(t, left, top, W, n);
    m_lastBoxX = left - PieceW(kFrameLeft);
    m_lastBoxY = top - PieceH(kFrameTop);
    m_lastBoxW = W + 2 * PieceW(kFrameLeft);
}

void CHoverBox::DrawItemBox(CTextTarget& t, CPicture* picture, const char* text, int mode) {
    if (!picture || !picture->m_sprite.IsValid()) {
        DrawCentredBox(t, text);
        return;
    }
    // An item box has no place of its own without an anchor, so nothing is drawn and the m_lastBox
    // fields keep their old values.
    if (!m_anchored) return;
    const int H = Height(t), L = H + 2;
    const int pw = picture->m_sprite.GetW(), ph = picture->m_sprite.GetH();
    // Lines that lie beside the picture: 40 high at a pitch of 16 gives 40 / 16 + 1 = 3. These are
    // indented, and gem rows start below them.
    const int beside = ph / L + 1;
    const int indent = pw + H / 2;
    const std::vector<Line> lines = Layout(t, text, kItemWidth, true, beside, indent, beside);
    Box b = Extent(lines, kItemWidth);
    if (b.width < indent) b.width = indent < kItemWidth ? indent : kItemWidth;
    const int W = b.width, n = b.lines > beside ? b.lines : beside;
    int top = AnchoredTop(n * L);
    int left = m_centreX - W / 2;
    if (left < kMinLeft) left = m_centreX;
    if (left + W > kGameAreaWidth) left = kGameAreaWidth - W;
    KeepInside(&left, &top, W, n, L);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const int y = top + static_cast<int>(i) * L;
        if (l.gemRow) {
            DrawGemRow(t, l, left, y);
            continue;
        }
        // Below the picture, mode 2 centres the lines and the other modes keep the indent.
        int x;
        if (static_cast<int>(i) < beside || mode != 2)
            x = left + indent;
        else
            x = left + W / 2 - (l.width < W ? l.width : W) / 2;
        DrawLine(t, text, l, x, y, true);
    }
    t.DrawObject(picture->m_sprite, OriginX() + left + 2, OriginY() + top + 4, kDrawOpaque);
    DrawFrame(t, left, top, W, n);
    m_lastBoxX = left - PieceW(kFrameLeft);
    m_lastBoxY = top - PieceH(kFrameTop);
    m_lastBoxW = W + PieceW(kFrameLeft) + PieceW(kFrameRight);
}

void CHoverBox::DrawPlainBox(CTextTarget& t, const char* text) {
    const int H = Height(t), L = H + 2;
    // The plain box breaks before a glyph that would end beyond its right edge.
    const std::vector<Line> lines = Layout(t, text, kPlainWidth, false, 0, 0, 0, true);
    const Box b = Extent(lines, kPlainWidth);
    const int W = b.width, n = b.lines;
    int top = m_anchored ? AnchoredTop(n * L) : m_posB;
    const int bytes = text ? static_cast<int>(std::strlen(text)) : 0;
    int left;
    if (m_anchored && n <= 1) {
        left = m_centreX - W / 2;
        if (left < kMinLeft) left = m_centreX;
        if (left + W > kGameAreaWidth) left = m_centreX - W;
    } else if (m_anchored) {
        left = m_centreX;
        if (left + W > kGameAreaWidth) left = kGameAreaWidth - W;
    } else {
        // The offset is an estimate from all bytes, escapes included, at half the font height
        // each: 20 bytes at height 14 put the left at 300 - 140 - 8 = 152 for a mouse at 300.
        const int l = m_posA - bytes * H / 2 - 8;
        left = l >= kMinLeft ? l : m_posA;
    }
    KeepInside(&left, &top, W, n, L);
    for (int i = 0; i < n; ++i) DrawLine(t, text, lines[size_t(i)], left, top + i * L, false);
    DrawFrame(t, left, top, W, n);
}

void CHoverBox::DrawColumnBox(CTextTarget& t, const char* text, int columns) {
    const int H = Height(t), L = H + 2;
    // The huge wrap width leaves line breaks in the text as the sole breaks; half of INT_MAX keeps
    // the sums in Layout from overflowing.
    const std::vector<Line> lines = Layout(t, text, INT_MAX / 2, false);
    // The caller sets the width: 20 columns at height 14 make 140, whatever the lines measure.
    const int W = columns * (H / 2), n = static_cast<int>(lines.size());
    int top = m_anchored ? AnchoredTop(n * L) : m_posB;
    const int bytes = text ? static_cast<int>(std::strlen(text)) : 0;
    int left;
    if (m_anchored) {
        left = m_centreX - W / 2;
        if (left < kMinLeft) left = m_centreX;
        if (n <= 1 ? left + W >= 791 : left + W > kGameAreaWidth) left = m_centreX - W;
    } else {
        const int l = m_posA - (H / 2) * bytes - 8;
        left = l >= kMinLeft ? l : m_posA;
    }
    KeepInside(&left, &top, W, n, L);
    for (int i = 0; i < n; ++i) DrawLine(t, text, lines[size_t(i)], left, top + i * L, false);
    DrawFrame(t, left, top, W, n);
}

// The point (x, y) is the box's top left corner for corner 0, top right for 1, bottom left for 2
// and bottom right for 3. Buttons 1 adds a row above the text for the close picture, 2 a row below
// it for the confirm picture. The result covers text and button row without the frame, its right
// and bottom just outside; an empty text gives an empty rectangle.
CHoverBox::Rect CHoverBox::DrawBoxAt(CTextTarget& t, int x, int y, const char* text, int corner, int buttons,
                                     bool centred) {
    if (!text || !*text) return Rect{0, 0, 0, 0};
    const int H = Height(t), L = H + 2;
    const std::vector<Line> lines = Layout(t, text, kMeasureWidth, true);
    const Box b = Extent(lines, kMeasureWidth);
    const int W = b.width;
    const int n = b.lines + (buttons == 1 || buttons == 2 ? 1 : 0);
    const int height = n * L;
    int left = (corner == 1 || corner == 3) ? x - W : x;
    int top = (corner == 2 || corner == 3) ? y - height : y;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (left + W > kGameAreaWidth) left = kGameAreaWidth - W;
    if (top + height > kGameAreaHeight) top = kGameAreaHeight - height;
    KeepInside(&left, &top, W, n, L);
    const int first = buttons == 1 ? 1 : 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const int ly = top + (static_cast<int>(i) + first) * L;
        if (l.gemRow) {
            DrawGemRow(t, l, left, ly);
            continue;
        }
        const int lx = centred ? left + (W - (l.width < W ? l.width : W)) / 2 : left;
        DrawLine(t, text, l, lx, ly, false);
    }
    DrawFrame(t, left, top, W, n);
    if (buttons == 1 && m_closeAnim && m_closeAnim->m_frames)
        t.DrawObject(m_closeAnim->m_frames[0], OriginX() + left + W - 15, OriginY() + top, kDrawOpaque);
    if (buttons == 2 && m_confirmAnim && m_confirmAnim->m_frames)
        t.DrawObject(m_confirmAnim->m_frames[0], OriginX() + left + W - 50,
                     OriginY() + top + static_cast<int>(lines.size()) * L, kDrawOpaque);
    return Rect{left, top, left + W, top + height};
}

void CHoverBox::DrawComparison(CTextTarget& t, int position, char* desc, size_t descSize) {
    if (position <= 0 || !desc || descSize < 2) return;
    // Until the text has arrived this asks for it and draws nothing; the retry wait in
    // RequestDescription keeps the calls of later frames from sending again at once.
    if (DescriptionStateOf(desc) != DescriptionState::Known) {
        char command[32];
        std::snprintf(command, sizeof command, "desc %d\r\n", position);
        RequestDescription(desc, descSize, command);
        return;
    }
    int w2 = 0;
    MeasureText(t, desc, &w2, nullptr);
    int x = m_lastBoxX + m_lastBoxW;
    // With the last box at 500, 220 wide, a text of 150 would end at 870, so it goes left: 500 -
    // 16 - 150 = 334 with an edge 8 wide.
    if (x + w2 > kGameAreaWidth) x = m_lastBoxX - 2 * PieceW(kFrameLeft) - w2;
    char text[kTextSize + 64];
    std::snprintf(text, sizeof text, "%s: \n%s", "Current Equip", desc);
    // Starts one row higher than the last box's text, so the heading stands above and both
    // descriptions begin level unless KeepInside moves the box.
    DrawBoxAt(t, x + PieceW(kFrameLeft), m_lastBoxY + PieceH(kFrameTop) - Height(t) - 2, text, 0, 0, true);
}

// ---- per frame --------------------------------------------------------------------------------

void CHoverBox::Draw(WCanvas& canvas) {
    if (m_frameCounter < 0 || m_frameCounter > 4) m_frameCounter = 0;
    FollowCanvas(canvas);
    CEngineTextTarget target(&canvas);
    DrawTo(target);
}

void CHoverBox::DrawTo(CTextTarget& t) {
    // Without an anchor the box follows the mouse, 16 pixels above its point.
    if (!m_anchored && g_dialogServices.mousePoint) {
        int x = 0, y = 0;
        g_dialogServices.mousePoint(&x, &y);
        m_posA = x;
        m_posB = y - 16;
    }
    // A true result ends the frame here, so m_text is not drawn.
    if (m_owner && g_dialogServices.hoverRows && g_dialogServices.hoverRows(*this, t)) return;
    if (m_text[0]) {
        t.SetChange(1);
        DrawPlainBox(t, m_text);
    } else if (!t.IsAllChanged()) {
        t.SetChange(0);
    }
}

void CHoverBox::DrawAt(WCanvas& canvas, int dx, int dy) {
    // Shifts the origin for this draw and takes the same amounts off afterwards, so m_x and m_y
    // end as they were.
    m_x += dx;
    m_y += dy;
    m_redrawAll = 1;
    Draw(canvas);
    m_x -= dx;
    m_y -= dy;
}
