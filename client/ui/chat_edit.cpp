/*
 * Edits one line of double-byte text in which player, item and pet links are stored as markup but
 * shown and crossed as single units. The caret and the first visible position are byte indexes
 * into m_text; the key, character and mouse handlers change them, and drawing walks from the first
 * visible one towards the right edge. A trail byte can look like a lead byte or a plain one, so
 * character borders are found by walking from the start of the text. Enter copies the line to a
 * shared buffer, files it in a ring of earlier lines and hands it to the submit callback.
 */
#include "client/ui/chat_edit.h"

#include <cstring>
#include <string>

#include "client/ui/coloured_text.h"
#include "client/ui/draw_guard.h"
#include "client/ui/font_cache.h"
#include "client/ui/hyperlink.h"
#include "client/ui/line_scroll.h"
#include "client/ui/line_selection.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/shapes.h"
#include "platform/win32/clipboard.h"

// Shared by all the edits. Submit and Paste overwrite it, and the submit callback receives a
// pointer to it, so a callback must copy whatever it wants to keep.
char g_editLineBuffer[1280] = {};

namespace {

constexpr int kBlockAlpha = 130;
constexpr int kCaretLine = 8;
constexpr int kPasteMax = 251;
// InsertChar compares this with the length before it adds a byte, so typing can bring a text to
// 252 bytes.
constexpr int kMaxText = 251;  // a text longer than this takes no more bytes

// The underline of link glyphs, shared by every chat line and resized per glyph.
WLine& LinkUnderline() {
    static WLine line(12, 0, 0xFFFF);
    return line;
}

// Player, item and pet links are the ones the line edits as units.
bool IsEditedLinkKind(int kind) { return kind == kLinkPlayer || kind == kLinkItem || kind == kLinkPet; }

// A well-formed player, item or pet link starting at text: fills info and returns true.
bool EditedLinkAt(const char* text, HyperlinkInfo* info) {
    std::memset(info, 0, sizeof *info);
    return ParseHyperlink(text, info) && info->found && IsEditedLinkKind(info->kind);
}

}  // namespace

// Replaces each '+', '*' or '(' link by its display text and copies the rest byte for byte. With a
// usable buffer the output ends in a zero within outSize, and null text gives an empty string.
void ReduceLinks(const char* text, char* out, int outSize) {
    if (!out || outSize <= 0) return;
    int n = 0;
    const int length = text ? int(std::strlen(text)) : 0;
    for (int i = 0; i < length && n < outSize - 1;) {
        if (IsHyperlinkStart(text + i) && (text[i + 1] == '+' || text[i + 1] == '*' || text[i + 1] == '(')) {
            const int end = FindLinkEnd(text, i);
            if (end > 0) {
                // The display text: from after the first ',' (or from a '['), up to the first ']'
                // inclusive or up to the byte before '='.
                int eq = -1, comma = -1, open = -1, close = -1;
                // Keeps the first of each mark, and takes brackets only before the '='. A link
                // body of +65535,[Sword]=12 gives "[Sword]" from the brackets; +65535,Sword=12
                // gives "Sword", from after the comma to before the '='. The link's last two bytes
                // are not searched.
                for (int k = i + 2; k < end - 2; ++k) {
                    if (text[k] == '=' && eq < 0) eq = k;
                    if (text[k] == ',' && comma < 0) comma = k;
                    if (text[k] == '[' && open < 0 && eq < 0) open = k;
                    if (text[k] == ']' && close < 0 && eq < 0) close = k;
                }
                int from = open >= 0 ? open : (comma >= 0 ? comma + 1 : i + 2);
                int to = close >= 0 ? close + 1 : (eq >= 0 ? eq : end - 2);
                for (int k = from; k < to && n < outSize - 1; ++k) out[n++] = text[k];
                i = end;
                continue;
            }
        }
        out[n++] = text[i++];
    }
    out[n] = 0;
    CutHalfCharacter(out);
}

CChatEdit::CChatEdit(void* parent, int x, int y, int width, int height) : CControl(parent, x, y, width, height) {
    ClearAll();
    CFontDesc desc;
    desc.m_height = 12;
    desc.m_width = 6;
    m_font = g_fontCache.GetFont(desc);
    if (m_font && m_font->GetHeight() > 0) m_glyphHeight = m_font->GetHeight();
    m_lineWidth = width;
    // Counts highlight blocks of half a glyph: width 240 and glyph height 12 give 40 blocks. The
    // member's default glyph height must not be 0, since it stays in use when no font was found.
    m_blockCount = 2 * width / m_glyphHeight;
    m_prefixSearch = -1;
    m_highlight.Create(8, 16);
    m_highlight.Clear(0);
}

CChatEdit::~CChatEdit() { m_highlight.Destroy(); }

int CChatEdit::Length() const { return int(strnlen(m_text, kTextSize - 1)); }

void CChatEdit::ClearAll() {
    std::memset(m_text, 0, sizeof m_text);
    std::memset(m_history, 0, sizeof m_history);
    m_caret = 0;
    m_firstVisible = 0;
    m_newest = 0;
    m_browse = 0;
    m_blink = 0;
    m_redrawAll = 1;
}

void CChatEdit::SetText(const char* text) {
    std::memset(m_text, 0, sizeof m_text);
    if (text) CopyTextCut(m_text, sizeof m_text, text);
    m_caret = Length();
    m_firstVisible = 0;
    m_redrawAll = 1;
}

// The limit counts bytes, so a double-byte character uses two. 0 switches it off, because
// InsertChar tests the limit only when it is above 0.
void CChatEdit::SetMaxLength(int n) {
    if (n < 0) n = 0;
    if (n > kMaxLimit) n = kMaxLimit;
    m_limit = n;
}

// ---- measures -------------------------------------------------------------------------------

int CChatEdit::CharWidth(int pos, int length) const {
    if (pos >= length) return 0;
    if (IsLeadByte(uint8_t(m_text[pos])) && pos + 1 < length) return m_glyphHeight;
    return m_font ? WChar(m_font, uint8_t(m_text[pos]), 0).GetWidth() : m_glyphHeight / 2;
}

// Measures the character or link at pos, which must be the first byte of one. A link's byte count
// covers its whole markup while its width adds up the display text alone, so neither can be worked
// out from the other.
CChatEdit::Unit CChatEdit::UnitAt(int pos, int length) const {
    HyperlinkInfo info;
    if (uint8_t(m_text[pos]) == uint8_t(kLinkTab) && EditedLinkAt(m_text + pos, &info) && pos + info.end <= length) {
        int width = 0;
        for (int k = 0; k < info.textLength;) {
            const int at = pos + info.textStart + k;
            const int bytes = IsLeadByte(uint8_t(m_text[at])) && k + 1 < info.textLength ? 2 : 1;
            width += CharWidth(at, length);
            k += bytes;
        }
        return {pos, info.end, width, true};
    }
    const int bytes = IsLeadByte(uint8_t(m_text[pos])) && pos + 1 < length ? 2 : 1;
    return {pos, bytes, CharWidth(pos, length), false};
}

CChatEdit::Unit CChatEdit::UnitBefore(int pos, int length) const {
    // Units are found by walking from the start, since links and double-byte characters can
    // only be told apart from there.
    Unit last{0, 0, 0, false};
    // Ends on the unit that holds byte pos - 1. For pos 0 the loop does not run, and the result
    // has zero bytes and zero width.
    for (int i = 0; i < pos && i < length;) {
        last = UnitAt(i, length);
        i += last.bytes;
    }
    return last;
}

int CChatEdit::FirstShown(int pos, int floor) const {
    const int length = Length();
    if (length == 0) return -1;
    // The unit at pos shows; at the end the last one, with the caret after it. A link's glyphs
    // are drawn only while they end before the usable width: it needs its whole width.
    const Unit last = pos < length ? UnitAt(pos, length) : UnitBefore(length, length);
    return FirstShownFor(last.start, last.link ? last.width : 0, floor, UsableWidth(), [&](int i) {
        const Unit u = UnitBefore(i, length);
        return LineUnit{u.start, u.width};
    });
}

int CChatEdit::FirstVisibleFor(int pos) const {
    if (pos < 0 || pos > Length()) return -1;
    return FirstShown(pos, 0);
}

void CChatEdit::ScrollToCaret(int pos) {
    const int first = FirstVisible();
    // A caret left of the view is not handled here; Left and Backspace set m_firstVisible to the
    // caret themselves. The present first position goes in as the floor, whereas FirstVisibleFor
    // starts from 0.
    if (pos < 0 || pos > Length() || pos < first) return;
    const int shown = FirstShown(pos, first);
    if (shown >= 0) m_firstVisible = shown;
}

int CChatEdit::CharsFitting(int start, int pixels) const {
    const int length = Length();
    if (start < 0 || start > length || pixels < 0) return 0;
    // The bytes before the character (or link) under the point: the caret goes in front of
    // what was clicked, at the end of the text for a click past it.
    int sum = 0;
    for (int i = start; i < length;) {
        const Unit u = UnitAt(i, length);
        sum += u.width;
        // With single-byte characters 6 pixels wide and a click at 15, the sums are 6, 12 and 18;
        // 18 reaches the point, so the result is 2 and the caret goes before the third character.
        if (sum >= pixels || sum > UsableWidth()) return i - start;
        i += u.bytes;
    }
    return length - start;
}

// Gives -1 for a trail byte, 0 for a lead byte with its trail byte, and 1 for a single byte or the
// end of the text. For an 'A' followed by one double-byte character, positions 0, 1 and 2 give 1,
// 0 and -1: the walk steps from 1 to 3, past position 2.
int CChatEdit::CharKind(int pos) const {
    const int length = Length();
    int i = 0;
    while (i < pos && i < length) i += IsLeadByte(uint8_t(m_text[i])) && i + 1 < length ? 2 : 1;
    if (i > pos) return -1;
    return pos < length && IsLeadByte(uint8_t(m_text[pos])) && pos + 1 < length ? 0 : 1;
}

int CChatEdit::LinkStartAt(int pos) const {
    int start = 0, end = 0;
    HyperlinkInfo info{};
    if (FindHyperlinkAt(m_text, pos, &start, &end, &info) && info.found && IsEditedLinkKind(info.kind) && pos < end)
        return start;
    return pos;
}

// ---- editing --------------------------------------------------------------------------------

void CChatEdit::RemoveBytes(int pos, int count) {
    const int length = Length();
    if (pos < 0 || count <= 0 || pos >= length) return;
    if (pos + count > length) count = length - pos;
    // The extra byte moves the closing zero along. The caret is not touched, so callers place it
    // themselves.
    std::memmove(m_text + pos, m_text + pos + count, size_t(length - pos - count) + 1);
}

void CChatEdit::RestartBrowsing() {
    // Browsing starts at the newest line itself, while the search for an older prefix match steps
    // back before it compares and so has to start one slot after it.
    m_browse = m_newest;
    m_prefixSearch = (m_newest + 1) % kHistorySize;
}

void CChatEdit::InsertChar(uint8_t byte) {
    Edited();
    const int length = Length();
    if ((m_limit > 0 && length >= m_limit) || length > kMaxText) return;
    // Moves a caret inside a link to the link's front, so that typed bytes do not land in the
    // middle of its markup.
    m_caret = LinkStartAt(m_caret);
    if (m_caret > length) m_caret = length;
    std::memmove(m_text + m_caret + 1, m_text + m_caret, size_t(length - m_caret) + 1);
    m_text[m_caret] = char(byte);
    if (m_caret < kTextSize) ++m_caret;
    if (m_caret > length + 1) m_caret = length + 1;
    const int first = FirstVisibleFor(m_caret);
    m_firstVisible = first < 0 ? 0 : first;
}

void CChatEdit::InsertText(const char* text) {
    if (!text) return;
    if (IsHyperlinkStart(text)) {
        HyperlinkInfo info{};
        if (!ParseHyperlink(text, &info) || !info.found) return;  // a malformed link goes nowhere
        const int total = Length() + int(std::strlen(text));
        if ((m_limit > 0 && total >= m_limit) || total >= kTextSize) return;
    }
    for (const char* p = text; *p; ++p) InsertChar(uint8_t(*p));
}

void CChatEdit::Home() {
    Edited();
    m_caret = 0;
    m_firstVisible = 0;
}

void CChatEdit::End() {
    Edited();
    m_caret = Length();
    m_firstVisible = FirstVisibleFor(m_caret);
}

void CChatEdit::Left() {
    Edited();
    if (m_caret > 0) --m_caret;
    // Two corrections follow the step back: off a trail byte to its lead byte, and from within a
    // link to its start. From just after a link, one key press therefore crosses the whole link.
    if (m_caret > 0 && CharKind(m_caret) == -1) --m_caret;
    int start = 0;
    if (FindHyperlinkAt(m_text, m_caret, &start, nullptr, nullptr)) m_caret = start;
    if (m_caret < FirstVisible()) m_firstVisible = m_caret;
}

void CChatEdit::Right() {
    Edited();
    const int length = Length();
    int start = 0, end = 0;
    if (FindHyperlinkAt(m_text, m_caret, &start, &end, nullptr)) {
        m_caret = end > length ? length : end;
        m_firstVisible = FirstVisibleFor(m_caret);
        return;
    }
    if (m_caret < kTextSize) ++m_caret;
    if (m_caret < length && CharKind(m_caret) == -1) ++m_caret;
    if (m_caret > length) m_caret = length;
    ScrollToCaret(m_caret);
}

void CChatEdit::Backspace() {
    Edited();
    int start = 0, end = 0;
    // Looks at the byte before the caret, so with the caret just behind a link the link goes as a
    // whole.
    if (m_caret > 0 && FindHyperlinkAt(m_text, m_caret - 1, &start, &end, nullptr)) {
        RemoveBytes(start, end - start);
        m_caret = start;
    } else if (m_caret > 0) {
        // A trail byte goes with its lead byte.
        const int from = m_caret > 1 && CharKind(m_caret - 1) == -1 ? m_caret - 2 : m_caret - 1;
        RemoveBytes(from, m_caret - from);
        m_caret = from;
    }
    if (m_caret < FirstVisible()) m_firstVisible = m_caret;
    // A caret at 0 is what switches the history keys from prefix search to plain browsing, so
    // browsing begins again at the newest line even if text remains to the right.
    if (m_caret == 0) RestartBrowsing();
}

void CChatEdit::Delete() {
    Edited();
    const int length = Length();
    int start = 0, end = 0;
    if (FindHyperlinkAt(m_text, m_caret, &start, &end, nullptr)) {
        RemoveBytes(start, end - start);
        m_caret = start;
    } else if (m_caret < length) {
        RemoveBytes(m_caret, CharKind(m_caret) == 0 ? 2 : 1);
    }
    if (m_caret > Length()) m_caret = Length();
}

void CChatEdit::Clear() {
    Edited();
    std::memset(m_text, 0, sizeof m_text);
    m_caret = 0;
    m_firstVisible = 0;
    RestartBrowsing();
}

void CChatEdit::Submit() {
    Edited();
    std::memset(g_editLineBuffer, 0, sizeof g_editLineBuffer);
    std::memcpy(g_editLineBuffer, m_text, size_t(Length()));
    // The line is emptied before the callback at the end runs, so text that the callback puts into
    // the edit is not wiped.
    std::memset(m_text, 0, sizeof m_text);
    m_caret = 0;
    m_firstVisible = 0;
    const int length = int(std::strlen(g_editLineBuffer));
    // Empty lines are not stored, because the history keys take a slot that begins with zero for
    // an unused one. The callback still runs for them.
    if (length > 0 && length < kTextSize) {
        // m_newest moves before the copy, so the first line after ClearAll goes to slot 1. Once
        // the ring is full, the oldest line is overwritten.
        m_newest = (m_newest + 1) % kHistorySize;
        std::memset(m_history[m_newest], 0, kTextSize);
        std::memcpy(m_history[m_newest], g_editLineBuffer, size_t(length));
        RestartBrowsing();
    }
    if (m_onSubmit) m_onSubmit(g_editLineBuffer);
}

void CChatEdit::HistoryOlder() {
    Edited();
    const int afterNewest = (m_newest + 1) % kHistorySize;
    if (m_caret == 0) {
        // m_browse is the slot to show next and moves back after each copy. With lines in slots 1
        // to 3, repeated presses show 3, 2 and 1; then slot 0 is empty and the text stays. In a
        // full ring the slot after the newest ends the walk. The caret stays at 0 so that the next
        // press browses on.
        if (m_history[m_browse][0] == 0 || m_browse == afterNewest) return;
        std::memcpy(m_text, m_history[m_browse], kTextSize);
        m_browse = m_browse == 0 ? kHistorySize - 1 : m_browse - 1;
        m_caret = 0;
        m_firstVisible = 0;
        return;
    }
    // Prefix search: the newest older line that begins with the text before the caret.
    int slot = m_prefixSearch != -1 ? m_prefixSearch : afterNewest;
    for (int step = 0; step < kHistorySize; ++step) {
        slot = slot == 0 ? kHistorySize - 1 : slot - 1;
        if (m_history[slot][0] == 0 || slot == afterNewest) return;
        if (std::strncmp(m_history[slot], m_text, size_t(m_caret)) == 0) {
            std::memcpy(m_text, m_history[slot], kTextSize);
            // The next press goes on from this slot. The caret keeps its place, so the same prefix
            // is compared again.
            m_prefixSearch = slot;
            if (m_caret > Length()) m_caret = Length();
            return;
        }
    }
}

void CChatEdit::HistoryNewer() {
    Edited();
    if (m_browse == m_newest) return;
    if (m_caret == 0) {
        m_browse = (m_browse + 1) % kHistorySize;
        std::memcpy(m_text, m_history[m_browse], kTextSize);
        m_caret = 0;
        m_firstVisible = 0;
        return;
    }
    int slot = m_prefixSearch != -1 ? m_prefixSearch : m_browse;
    for (int step = 0; step < kHistorySize; ++step) {
        slot = (slot + 1) % kHistorySize;
        // Unused slots are skipped here, where HistoryOlder stops at them. The newest slot is
        // still compared before the search ends on it.
        if (m_history[slot][0] == 0) continue;
        if (std::strncmp(m_history[slot], m_text, size_t(m_caret)) == 0) {
            std::memcpy(m_text, m_history[slot], kTextSize);
            m_prefixSearch = slot;
            if (m_caret > Length()) m_caret = Length();
            return;
        }
        if (slot == m_newest) return;
    }
}

void CChatEdit::Copy() {
    char reduced[kTextSize];
    ReduceLinks(m_text, reduced, sizeof reduced);
    SetClipboardTextGbk(reduced, std::strlen(reduced));
}

void CChatEdit::Paste() {
    std::string text;
    if (!GetClipboardTextGbk(&text)) return;
    if (text.size() > size_t(kPasteMax)) text.resize(size_t(kPasteMax));
    std::memset(g_editLineBuffer, 0, sizeof g_editLineBuffer);
    // Links that ReduceLinks handles arrive as plain text. The result may be 251 bytes long; the
    // extra byte is for the closing zero.
    ReduceLinks(text.c_str(), g_editLineBuffer, kPasteMax + 1);
    if (g_editLineBuffer[0]) InsertText(g_editLineBuffer);
}

// ---- input ----------------------------------------------------------------------------------

int CChatEdit::OnKeyDown(int virtualKey, LPARAM) {
    if (!m_focused) return 0;
    // Windows virtual-key codes: 8 Backspace, 27 Escape, 35 End, 36 Home, 37 to 40 the left, up,
    // right and down arrows, 46 Delete.
    switch (virtualKey) {
        case 8: Backspace(); break;
        case 27: Clear(); break;
        case 35: End(); break;
        case 36: Home(); break;
        case 37: Left(); break;
        case 38: HistoryOlder(); break;
        case 39: Right(); break;
        case 40: HistoryNewer(); break;
        case 46: Delete(); break;
        default: break;
    }
    return 0;
}

int CChatEdit::OnChar(int character, LPARAM) {
    if (!m_focused) return 0;
    // What is typed over the selected text replaces it; copying it keeps it (selected), and
    // Enter sends it as it is shown.
    if (m_selectAll && ReplacesSelection(character)) {
        std::memset(m_text, 0, sizeof m_text);
        m_caret = 0;
        m_firstVisible = 0;
        m_selectAll = 0;
    }
    if (character == 1) {
        m_selectAll = 1;
        m_redrawAll = 1;
    } else if (character == 3) {
        Copy();
    } else if (character == 13) {
        Submit();
    } else if (character == 22) {
        Paste();
    } else if (character >= 32 && character <= 0xFF) {
        InsertChar(uint8_t(character));
    }
    return 0;
}

int CChatEdit::OnLButtonDown(WPARAM, LPARAM point) {
    // A click anywhere drops the selection, but one outside the box changes neither focus nor
    // caret.
    m_selectAll = 0;
    // The 16-bit casts keep the sign: a low word of 0xFFFB is x = -5, not 65531.
    const int x = int(int16_t(uint16_t(point & 0xFFFF))), y = int(int16_t(uint16_t((point >> 16) & 0xFFFF)));
    if (x < m_x || x > m_x + m_width || y < m_y || y > m_y + m_height) return 0;
    m_focused = 1;
    m_redrawAll = 1;
    const int n = CharsFitting(FirstVisible(), x - m_x);
    const int length = Length();
    m_caret = FirstVisible() + n;
    if (m_caret > kTextSize) m_caret = kTextSize;
    if (m_caret > length) m_caret = length;
    if (m_caret > 0 && CharKind(m_caret) == -1) --m_caret;
    ScrollToCaret(m_caret);
    return 0;
}

// ---- drawing --------------------------------------------------------------------------------

int CChatEdit::Draw(WCanvas& canvas) {
    CDrawGuard guard(&canvas, &m_drawDepth, &m_redrawAll);
    canvas.SetChange(1);
    if (m_font) m_font->m_drawCounter = m_font->m_spacing + 1;
    const int length = Length();
    const int first = FirstVisible() > length ? length : FirstVisible();
    const int half = m_glyphHeight / 2;

    if (m_selectAll) {
        m_highlight.SetUserData(kBlockAlpha);
        // One block per byte fits plain text because a double-byte character is two half glyphs
        // wide. The count stops at m_blockCount to keep the highlight within the line.
        for (int k = 0; k < m_blockCount && first + k < length; ++k)
            canvas.SetPos(m_x + k * half, m_y).Draw(m_highlight, kDrawBlend);
    }
    if (!m_font) return 0;

    const WPixel colour = RgbTo565(uint32_t(m_textColour));
    const WPixel black = RgbTo565(0);
    // m_blink runs from 0 to 4 with one step per completed draw, so the caret shows in three draws
    // and hides in the next two.
    const bool caretOn = m_focused && m_blink < 3;
    const int stop = m_x + m_lineWidth - 10;
    int pen = m_x, pos = first;
    while (pos < length && pen < stop) {
        HyperlinkInfo info;
        if (uint8_t(m_text[pos]) == uint8_t(kLinkTab) && EditedLinkAt(m_text + pos, &info)) {
            int linkColour = 0xFFFFFF;
            ReadDecimal(m_text + pos + 2, m_text + pos + info.textStart, &linkColour);
            const bool marked = caretOn && m_caret == pos;
            for (int k = 0; k < info.textLength;) {
                const int at = pos + info.textStart + k;
                const bool two = IsLeadByte(uint8_t(m_text[at])) && k + 1 < info.textLength;
                const int code = two ? (uint8_t(m_text[at]) << 8 | uint8_t(m_text[at + 1])) : uint8_t(m_text[at]);
                WChar glyph(m_font, code, RgbTo565(uint32_t(linkColour)));
                const int w = glyph.GetWidth();
                if (pen + w >= stop) break;
                if (marked) {
                    // A caret on a link is drawn under each glyph shown, since the link is one
                    // unit. 0x5F5F is the '_' byte twice, the mark for a double-byte glyph.
                    WChar mark(m_font, two ? 0x5F5F : '_', RgbTo565(0xFFFFFF));
                    canvas.SetPos(pen, m_y + 2).Draw(mark, kDrawGlyph);
                }
                canvas.SetPos(pen, m_y).Draw(glyph, kDrawGlyph);
                WChar shadow(m_font, code, black);
                canvas.SetPos(pen + 1, m_y + 1).Draw(shadow, kDrawGlyph);
                WLine& line = LinkUnderline();
                line.Size(w, 0);
                canvas.SetPos(pen, m_y + m_glyphHeight + 1).Draw(line);
                pen += w;
                k += two ? 2 : 1;
            }
            pos += info.end;
            continue;
        }
        const bool two = IsLeadByte(uint8_t(m_text[pos])) && pos + 1 < length;
        const int code = two ? (uint8_t(m_text[pos]) << 8 | uint8_t(m_text[pos + 1])) : uint8_t(m_text[pos]);
        WChar glyph(m_font, code, colour);
        const int w = glyph.GetWidth();
        if (caretOn && pos == m_caret) {
            WLine caret(w < 2 * half ? w : 2 * half, 0, colour);
            canvas.SetPos(pen, m_y + 2 * half).Draw(caret);
        }
        canvas.SetPos(pen, m_y).Draw(glyph, kDrawGlyph);
        WChar shadow(m_font, code, black);
        canvas.SetPos(pen + 1, m_y + 1).Draw(shadow, kDrawGlyph);
        pen += w;
        pos += two ? 2 : 1;
    }
    // pos reaches length only when the walk got through the rest of the text, so a caret behind
    // text that runs past the right edge is not drawn.
    if (caretOn && m_caret == pos && pos == length) {
        WLine caret(kCaretLine, 0, colour);
        canvas.SetPos(pen, m_y + 2 * half).Draw(caret);
    }
    m_blink = (m_blink + 1) % 5;
    m_font->m_drawCounter = 0;
    return 0;
}

int CChatEdit::DrawAt(WCanvas& canvas, int dx, int dy) {
    // The shift lasts for this one draw. m_x and m_y must be put back afterwards, because
    // OnLButtonDown tests clicks against them and a second call would otherwise add its shift to
    // the first.
    m_x += dx;
    m_y += dy;
    m_redrawAll = 1;
    Draw(canvas);
    m_x -= dx;
    m_y -= dy;
    m_redrawAll = 1;
    return 1;
}
