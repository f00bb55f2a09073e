/*
 * Writes canvases, draws and presents as a binary stream of letter-tagged events, and reads such a
 * stream back one event at a time. A draw refers to its source and its extra bytes by number, and
 * the events defining those numbers are written ahead of it. Writer and reader each keep the draws
 * of the current and the previous frame, so a draw equal to the one at the same position last
 * frame shrinks to a single letter. The two sides must therefore change together: field order,
 * content lengths and the moment the frame lists are swapped all have to match.
 */
#include "platform/engine/frame_record.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/shapes.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text_strip.h"

namespace engine_detail {
namespace {

constexpr char kMagic[] = "tovarin frames 1\n";

// The result depends on byte order and only narrows the search: Blob still compares the bytes, so
// two contents with one hash stay apart.
uint64_t Hash(const uint8_t* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Copies the value's memory as it stands, so numbers land in the machine's own byte order, and the
// reader copies them back the same way.
template <class T>
void Append(std::vector<uint8_t>& out, const T& value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

void AppendBytes(std::vector<uint8_t>& out, const void* bytes, size_t size) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    out.insert(out.end(), p, p + size);
}

// A canvas's content: its size, whether it is finished, its pixels, its coverage when not
// finished, and the bytes its kind adds.
void AppendCanvas(std::vector<uint8_t>& out, const WCanvas& c, const uint8_t* extra, size_t extraBytes) {
    c.SettleAsSource();
    Append(out, int32_t(c.GetW()));
    Append(out, int32_t(c.GetH()));
    Append(out, uint8_t(c.IsComplete()));
    for (int y = 0; y < c.GetH(); ++y) AppendBytes(out, c.SourceRow(y), size_t(c.GetW()) * sizeof(WPixel));
    // The flag written just before tells the reader whether these width x height coverage bytes
    // follow.
    if (!c.IsComplete())
        for (int y = 0; y < c.GetH(); ++y) AppendBytes(out, c.SourceCover(y), size_t(c.GetW()));
    if (extraBytes) AppendBytes(out, extra, extraBytes);
}

}  // namespace

// The environment is looked at once, on the first call. An unset or empty variable, or a file that
// cannot be opened, gives null for the rest of the run, so callers must check for it.
FrameRecorder* FrameRecorder::ForApplication() {
    static FrameRecorder* recorder = [] () -> FrameRecorder* {
        const char* path = std::getenv("TOVARIN_RECORD_FRAMES");
        if (!path || !*path) return nullptr;
        FILE* f = std::fopen(path, "wb");
        if (!f) {
            std::fprintf(stderr, "cannot write %s\n", path);
            return nullptr;
        }
        static FrameRecorder kept(f);
        return &kept;
    }();
    return recorder;
}

// The terminating zero of the magic is left out, as it is in the reader's check.
FrameRecorder::FrameRecorder(FILE* file) : m_file(file) { Put(kMagic, sizeof kMagic - 1); }

FrameRecorder::~FrameRecorder() { std::fclose(m_file); }

void FrameRecorder::Canvas(const WCanvas& canvas) {
    Snapshot();
    Put('C');
    Put(int32_t(canvas.GetW()));
    Put(int32_t(canvas.GetH()));
}

// Writes the canvas noted in m_written, if there is one, and forgets it so that it goes out once.
// Canvas, Draw, End and Present call this before putting their own letter, which places the pixels
// ahead of the event that follows.
void FrameRecorder::Snapshot() {
    if (!m_written) return;
    const WCanvas& c = *m_written;
    m_written = nullptr;
    Put('W');
    Put(int32_t(c.GetW()));
    Put(int32_t(c.GetH()));
    for (int y = 0; y < c.GetH(); ++y) Put(c.SourceRow(y), size_t(c.GetW()) * sizeof(WPixel));
    for (int y = 0; y < c.GetH(); ++y) Put(c.SourceCover(y), size_t(c.GetW()));
}

// Returns the number of these bytes, writing them only the first time they are seen. Numbers are
// indexes into m_blobs, so entries must never be removed or reordered.
uint32_t FrameRecorder::Blob(const uint8_t* data, uint32_t size) {
    const uint64_t h = Hash(data, size);
    std::vector<uint32_t>& same = m_blobsByHash[h];
    for (uint32_t id : same)
        if (m_blobs[id].size() == size && std::memcmp(m_blobs[id].data(), data, size) == 0) return id;
    const uint32_t id = uint32_t(m_blobs.size());
    m_blobs.emplace_back(data, data + size);
    same.push_back(id);
    Put('B');
    Put(id);
    Put(size);
    Put(data, size);
    return id;
}

// Gives the number of a draw's source and writes its content when the source is new or its version
// has changed. For example, a canvas in slot 3 drawn twice at version 7 is written once; at
// version 8 it is written again, still as slot 3, so whoever replays must replace the old content.
// `lozenge` must not be null for a lozenge draw.
uint32_t FrameRecorder::Slot(const TileDraw& d, const WLozenge* lozenge) {
    const DrawKey& k = d.key;
    const DrawKind kind = DrawKind(k.kind);
    uintptr_t identity = reinterpret_cast<uintptr_t>(d.object);
    uint64_t version = k.source;
    switch (kind) {
    case DrawKind::kGlyphCopy:
    case DrawKind::kBox:
    case DrawKind::kLine:
    case DrawKind::kCover:
    case DrawKind::kNone:
        // These kinds get no slot and no source event; their key, and a blob if the draw has
        // bytes, is all that is recorded.
        return ~0u;
    case DrawKind::kLozenge:
        // A lozenge is known by its shape rather than its address: by `detail` when that is set,
        // otherwise by colour and height. Colour 0x1234 with height 10 gives 0x800012340000000A;
        // the top bit keeps such values apart from plain `detail` values below it. The fixed
        // version means one write per shape.
        identity = k.detail ? uintptr_t(k.detail) : (uintptr_t(1) << 63 | uintptr_t(k.colour) << 32 | uintptr_t(k.h));
        version = 1;
        break;
    default:
        break;
    }
    // The map's size is taken before the insertion, so slots are numbered 0, 1, 2 and so on.
    // `fresh` is needed below because a new entry starts at version 0, which a source may also
    // have.
    auto [at, fresh] = m_slots.try_emplace({int(kind), identity}, uint32_t(m_slots.size()), 0);
    if (!fresh && at->second.second == version) return at->second.first;
    at->second.second = version;
    std::vector<uint8_t> content;
    switch (kind) {
    case DrawKind::kSprite: {
        const auto& s = *static_cast<const WSprite*>(d.object);
        const size_t size = s.FrameBytes();
        Append(content, uint32_t(size));
        AppendBytes(content, s.GetFrame(), size);
        break;
    }
    case DrawKind::kCanvas:
    case DrawKind::kBitmap:
        AppendCanvas(content, *static_cast<const WCanvas*>(d.object), nullptr, 0);
        break;
    case DrawKind::kAlphaBitmap: {
        const auto& a = *static_cast<const WAlphaBitmap*>(d.object);
        AppendCanvas(content, a, a.GetH() > 0 ? a.ChannelLine(0) : nullptr, size_t(a.GetW()) * size_t(a.GetH()));
        break;
    }
    case DrawKind::kGlyph: {
        const auto& g = *static_cast<const WGlyph*>(d.object);
        for (int v : {g.width, g.height, g.left, g.top}) Append(content, int32_t(v));
        AppendBytes(content, g.bits.data(), size_t(g.width) * size_t(g.height));
        break;
    }
    case DrawKind::kStrip: {
        std::vector<uint8_t> saved;
        static_cast<const WTextStrip*>(d.object)->Save(&saved);
        Append(content, uint32_t(saved.size()));
        AppendBytes(content, saved.data(), saved.size());
        break;
    }
    case DrawKind::kLozenge: {
        const std::vector<WPixel>* cut = lozenge->CutPixels();
        Append(content, int32_t(k.h));
        Append(content, uint8_t(cut != nullptr));
        if (cut) AppendBytes(content, cut->data(), cut->size() * sizeof(WPixel));
        break;
    }
    default:
        break;
    }
    // No total length is written. A new kind, or a changed layout of an old one, also needs its
    // length worked out in FrameRecordReader::Next.
    Put('S');
    Put(at->second.first);
    Put(uint8_t(kind));
    Put(content.data(), content.size());
    return at->second.first;
}

void FrameRecorder::Draw(const TileDraw& d, const uint8_t* data, uint32_t bytes, const WLozenge* lozenge) {
    Snapshot();
    // Braced initialisers run left to right, so the source event comes before the blob event, and
    // both before the draw that uses them.
    Recorded r{d.key, Slot(d, lozenge), bytes ? Blob(data, bytes) : ~0u};
    const size_t at = m_now.size();
    // The comparison is by position: the third draw is held against the third of the previous
    // frame. One draw inserted early shifts the later ones, which are then mostly written in full.
    if (at < m_before.size() && std::memcmp(&m_before[at], &r, sizeof r) == 0) {
        Put('R');
    } else {
        Put('D');
        Put(r.key);
        Put(r.slot);
        Put(r.blob);
    }
    m_now.push_back(r);
}

void FrameRecorder::End(WPixel background) {
    Snapshot();
    Put('E');
    Put(uint16_t(background));
    // The finished frame becomes the one to compare with; the reader swaps at the same event.
    m_before.swap(m_now);
    m_now.clear();
}

void FrameRecorder::Present(int ox, int oy, int dx, int dy, int width, int height, int areaWidth, int areaHeight) {
    Snapshot();
    Put('P');
    for (int v : {ox, oy, dx, dy, width, height, areaWidth, areaHeight}) Put(int32_t(v));
    // Hands the buffered events to the system, so they outlast a crash of the program after this
    // present.
    std::fflush(m_file);
}

// ---- FrameRecordReader ----

bool FrameRecordReader::Open(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    m_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    m_at = 0;
    const size_t magic = sizeof kMagic - 1;
    if (m_data.size() < magic || std::memcmp(m_data.data(), kMagic, magic) != 0) return false;
    m_at = magic;
    return true;
}

bool FrameRecordReader::Get(void* bytes, size_t size) {
    // m_at never passes the end of the data, so the subtraction cannot wrap. A failed read leaves
    // the position where it was.
    if (m_data.size() - m_at < size) return false;
    std::memcpy(bytes, m_data.data() + m_at, size);
    m_at += size;
    return true;
}

// Fills the public fields that belong to the event and leaves the others as they were. `content`
// serves both sources and blobs, and `width` and `height` both canvas events, so the caller must
// take what it needs before the next call. After kBad the position may be inside an event, so
// reading cannot go on.
FrameRecordReader::Event FrameRecordReader::Next() {
    char letter = 0;
    if (!Get(letter)) return Event::kEnd;
    auto sized = [&](size_t n) {
        if (m_data.size() - m_at < n) return false;
        content.assign(m_data.begin() + long(m_at), m_data.begin() + long(m_at + n));
        m_at += n;
        return true;
    };
    switch (letter) {
    case 'C': {
        int32_t w = 0, h = 0;
        if (!Get(w) || !Get(h)) return Event::kBad;
        width = w, height = h;
        return Event::kCanvas;
    }
    case 'S': {
        if (!Get(slot) || !Get(kind)) return Event::kBad;
        // The content's length follows from its kind's fields.
        const size_t start = m_at;
        // Looks ahead without moving m_at, so the size fields stay part of `content`.
        auto peek32 = [&](size_t at, int32_t* v) {
            if (m_data.size() < at + 4) return false;
            std::memcpy(v, m_data.data() + at, 4);
            return true;
        };
        size_t n = 0;
        int32_t a = 0, b = 0;
        switch (DrawKind(kind)) {
        case DrawKind::kSprite:
        case DrawKind::kStrip:
            if (!peek32(start, &a) || a < 0) return Event::kBad;
            n = 4 + size_t(a);
            break;
        case DrawKind::kCanvas:
        case DrawKind::kBitmap:
        case DrawKind::kAlphaBitmap: {
            if (!peek32(start, &a) || !peek32(start + 4, &b) || a < 0 || b < 0 || m_data.size() < start + 9) return Event::kBad;
            const size_t pixels = size_t(a) * size_t(b);
            const bool finished = m_data[start + 8] != 0;
            // Nine bytes of sizes and flag, two per pixel, then one per pixel for coverage if
            // unfinished and one for an alpha channel. A finished 4x3 canvas takes 9 + 24 = 33
            // bytes, an unfinished one 45.
            n = 9 + 2 * pixels + (finished ? 0 : pixels) + (DrawKind(kind) == DrawKind::kAlphaBitmap ? pixels : 0);
            break;
        }
        case DrawKind::kGlyph:
            if (!peek32(start, &a) || !peek32(start + 4, &b) || a < 0 || b < 0) return Event::kBad;
            n = 16 + size_t(a) * size_t(b);
            break;
        case DrawKind::kLozenge:
            if (!peek32(start, &a) || a < 0 || m_data.size() < start + 5) return Event::kBad;
            // The length relies on the cut holding 8 * h * h pixels: height 10 gives 5 + 1600
            // bytes, or just 5 without a cut.
            n = 5 + (m_data[start + 4] ? size_t(8) * size_t(a) * size_t(a) * sizeof(WPixel) : 0);
            break;
        default:
            return Event::kBad;
        }
        return sized(n) ? Event::kSource : Event::kBad;
    }
    case 'B': {
        uint32_t size = 0;
        if (!Get(blob) || !Get(size) || !sized(size)) return Event::kBad;
        return Event::kBlob;
    }
    case 'D': {
        Recorded r;
        if (!Get(r.key) || !Get(r.slot) || !Get(r.blob)) return Event::kBad;
        key = r.key, slot = r.slot, blob = r.blob;
        m_now.push_back(r);
        return Event::kDraw;
    }
    case 'R': {
        // A repeat needs a draw at the same position in the previous frame, so one in the first
        // frame is bad.
        if (m_now.size() >= m_before.size()) return Event::kBad;
        const Recorded r = m_before[m_now.size()];
        key = r.key, slot = r.slot, blob = r.blob;
        m_now.push_back(r);
        return Event::kDraw;
    }
    case 'E': {
        uint16_t bg = 0;
        if (!Get(bg)) return Event::kBad;
        background = bg;
        m_before.swap(m_now);
        m_now.clear();
        return Event::kFrameEnd;
    }
    case 'P': {
        for (int& v : present) {
            int32_t x = 0;
            if (!Get(x)) return Event::kBad;
            v = x;
        }
        return Event::kPresent;
    }
    case 'W': {
        int32_t w = 0, h = 0;
        // Negative sizes are refused before they turn into huge unsigned ones in the resizes
        // below.
        if (!Get(w) || !Get(h) || w < 0 || h < 0) return Event::kBad;
        width = w, height = h;
        pixels.resize(size_t(w) * size_t(h));
        cover.resize(size_t(w) * size_t(h));
        if (!Get(pixels.data(), pixels.size() * sizeof(WPixel)) || !Get(cover.data(), cover.size())) return Event::kBad;
        return Event::kWritten;
    }
    default:
        return Event::kBad;
    }
}

}  // namespace engine_detail
