/*
 * Turns three picture file formats, held in memory, into descriptions of where palette and frames
 * lie. A full read matches the four-byte magic, takes the header fields, proves that the palette
 * and any offset table fit, and has each stored frame checked before the result counts. Results
 * build up in a local that is moved to the caller only on success, so a failure leaves *out
 * untouched. BuildTcpFrames is a second step for directional sets: it needs the result of a
 * successful ReadTcpFile together with the same bytes, and makes one owned buffer per shown frame.
 */
#include "client/ui/image_file.h"

#include <cstring>

namespace {

// Bounds-checked little-endian reads over one file image; a read past the end fails.
class FileBytes {
public:
    // A null pointer counts as an empty file, so the first magic test fails instead of reading it.
    FileBytes(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(bytes ? size : 0) {}
    size_t Size() const { return m_size; }
    // Does no check of its own; callers prove the range first.
    const uint8_t* At(size_t pos) const { return m_bytes + pos; }
    // Subtracting after the first test cannot wrap, whereas pos + count could.
    bool Has(size_t pos, size_t count) const { return pos <= m_size && count <= m_size - pos; }
    bool I16(size_t pos, int16_t* v) const {
        if (!Has(pos, 2)) return false;
        *v = int16_t(uint16_t(m_bytes[pos] | m_bytes[pos + 1] << 8));
        return true;
    }
    bool U32(size_t pos, uint32_t* v) const {
        if (!Has(pos, 4)) return false;
        const uint8_t* p = m_bytes + pos;
        *v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        return true;
    }
    bool Magic(const char* magic) const { return Has(0, 4) && std::memcmp(m_bytes, magic, 4) == 0; }

private:
    const uint8_t* m_bytes;
    size_t m_size;
};

// A frame that starts `offset` bytes after the palette and may use the rest of the body.
bool CheckFrameAt(const FileBytes& f, size_t paletteStart, size_t bodySize, uint64_t offset,
                  uint64_t length, SpriteFrameHeader* header) {
    // Compared in 64 bits before the casts to size_t narrow the values.
    if (offset > bodySize || length > bodySize - offset) return false;
    return CheckSpriteFrame(f.At(paletteStart + size_t(offset)), size_t(length), header);
}

// A plain header gives no sizes: the file takes those of its first frame.
template <class File>
void SizesFromFrame(const SpriteFrameHeader& frame, File* t) {
    t->width = int16_t(frame.width);
    t->height = int16_t(frame.height);
    t->offsetX = int16_t(frame.offsetX);
    t->offsetY = int16_t(frame.offsetY);
}

}  // namespace

int ReadTcbFile(const uint8_t* bytes, size_t size, TcbFile* out) {
    const FileBytes f(bytes, size);
    TcbFile t;
    size_t header = 4;
    if (f.Magic("TCB+")) {
        t.plus = true;
        header = 12;
        if (!f.I16(4, &t.width) || !f.I16(6, &t.height) || !f.I16(8, &t.offsetX) || !f.I16(10, &t.offsetY))
            return kImageLoadError;
    } else if (!f.Magic("TCB ")) {
        return kImageLoadError;
    }
    // Also keeps both subtractions below from wrapping.
    if (!f.Has(header, kPaletteSize)) return kImageLoadError;
    t.dataStart = header;
    t.dataSize = size - header;
    if (!CheckSpriteFrame(f.At(header + kPaletteSize), t.dataSize - kPaletteSize, &t.frame)) return kImageLoadError;
    if (!t.plus) SizesFromFrame(t.frame, &t);
    *out = std::move(t);
    return 0;
}

int ReadTcaFile(const uint8_t* bytes, size_t size, bool withFrames, TcaFile* out) {
    const FileBytes f(bytes, size);
    TcaFile t;
    size_t header = 8;
    if (f.Magic("TCA+")) {
        t.plus = true;
        header = 16;
        if (!f.I16(4, &t.frameCount) || !f.I16(6, &t.width) || !f.I16(8, &t.height) || !f.I16(10, &t.offsetX) ||
            !f.I16(12, &t.offsetY) || !f.I16(14, &t.extra))
            return kImageLoadError;
        // Leaves before the frame count is checked, so a header-only result may carry a count of
        // zero or less, and its offsets and firstFrame stay at their defaults.
        if (!withFrames) {
            t.headerOnly = true;
            *out = std::move(t);
            return 0;
        }
    } else if (f.Magic("TCA ")) {
        if (!f.I16(4, &t.frameCount) || !f.Has(6, 2)) return kImageLoadError;
        t.extra = 1;
    } else {
        return kImageLoadError;
    }
    if (t.frameCount <= 0) return kImageLoadError;
    const size_t n = size_t(t.frameCount);
    // Three frames give 512 + 12 = 524, the smallest offset a frame may have.
    const size_t tableEnd = kPaletteSize + 4 * n;  // from the palette's start
    if (!f.Has(header, tableEnd)) return kImageLoadError;
    t.paletteStart = header;
    t.bodySize = size - header;
    t.offsets.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // The result needs no check, because the whole table was proved to fit above.
        f.U32(header + kPaletteSize + 4 * i, &t.offsets[i]);
        // A frame lies behind the table; it may run to the end of the file at most.
        if (t.offsets[i] < tableEnd || t.offsets[i] > t.bodySize) return kImageLoadError;
        SpriteFrameHeader h;
        // The table stores no lengths, so each frame is checked against all bytes up to the end of
        // the file, not up to the next frame.
        if (!CheckFrameAt(f, header, t.bodySize, t.offsets[i], t.bodySize - t.offsets[i], &h)) return kImageLoadError;
        if (i == 0) t.firstFrame = h;
    }
    if (!t.plus) SizesFromFrame(t.firstFrame, &t);
    *out = std::move(t);
    return 0;
}

int ReadTcpFile(const uint8_t* bytes, size_t size, TcpFile* out) {
    const FileBytes f(bytes, size);
    TcpFile t;
    size_t header = 12;
    if (f.Magic("TCP ")) {
        t.kind = ' ';
    } else if (f.Magic("TCP+") || f.Magic("TCP#")) {
        t.kind = char(bytes[3]);
        header = 20;
        if (!f.I16(12, &t.offsetX) || !f.I16(14, &t.offsetY) || !f.I16(16, &t.extra) || !f.Has(18, 2))
            return kImageLoadError;
    } else {
        return kImageLoadError;
    }
    if (!f.I16(4, &t.directionsInFile) || !f.I16(6, &t.framesPerDirection) || !f.I16(8, &t.value3) ||
        !f.I16(10, &t.value4))
        return kImageLoadError;
    const int d = t.directionsInFile;
    const int frames = t.framesPerDirection;
    if (d <= 0 || frames <= 0) return kImageLoadError;
    // A "TCP#" file names its mirrored directions in the table, so the counts 2 and 5, which
    // select the fixed layouts below, are refused for it.
    if (t.kind == '#' && (d == 2 || d == 5 || d > 8)) return kImageLoadError;
    if (d == 5 || d == 2) {
        t.directions = 8;
        t.storedDirections = d;
    } else {
        t.directions = d;
        t.storedDirections = d;
    }
    const size_t s = size_t(t.storedDirections);
    // Both counts are at most 32767, so the largest result is 4294705668, which still fits a
    // 32-bit size_t.
    const size_t tableEnd = kPaletteSize + 4 * s * size_t(frames);
    if (!f.Has(header, tableEnd)) return kImageLoadError;
    t.paletteStart = header;
    const size_t body = size - header;

    std::vector<uint32_t> table(s * size_t(frames));
    for (size_t i = 0; i < table.size(); ++i) f.U32(header + kPaletteSize + 4 * i, &table[i]);
    // The top bit of a direction's first entry marks it as mirrored; the low 31 bits then hold the
    // source direction, not an offset. 0x80000002 mirrors direction 2.
    auto mirrored = [&](size_t dir) { return t.kind == '#' && (table[dir * size_t(frames)] & 0x80000000u) != 0; };

    // Frame lengths run to the next frame of the direction, then to the next stored
    // direction's first frame, and for the very last stored frame to the end of the file.
    t.frames.assign(table.size(), {});
    bool first = true;
    for (size_t dir = 0; dir < s; ++dir) {
        if (mirrored(dir)) continue;
        for (size_t k = 0; k < size_t(frames); ++k) {
            const uint64_t own = table[dir * size_t(frames) + k];
            uint64_t next = body;
            if (k + 1 < size_t(frames)) {
                next = table[dir * size_t(frames) + k + 1];
            } else {
                for (size_t later = dir + 1; later < s; ++later) {
                    if (!(table[later * size_t(frames)] & 0x80000000u)) {
                        next = table[later * size_t(frames)];
                        break;
                    }
                }
            }
            // Offsets must not descend, or the length would wrap. With one direction, entries 520
            // and 700 and a body of 900, the frames are 180 and 200 bytes long.
            if (own < tableEnd || next < own) return kImageLoadError;
            SpriteFrameHeader h;
            if (!CheckFrameAt(f, header, body, own, next - own, &h)) return kImageLoadError;
            // The first frame that is stored, which is not in direction 0 when that one is
            // mirrored.
            if (first) t.firstFrame = h;
            first = false;
            t.frames[dir * size_t(frames) + k] = {header + size_t(own), size_t(next - own)};
        }
    }
    if (first) return kImageLoadError;  // every direction mirrored: nothing to show

    using Src = TcpDirectionSource;
    // Shown directions 4, 5 and 6 mirror 2, 1 and 0, and the fifth stored direction is shown as 7.
    if (d == 5) {
        t.sources = {{Src::Stored, 0}, {Src::Stored, 1}, {Src::Stored, 2}, {Src::Stored, 3},
                     {Src::Mirror, 2}, {Src::Mirror, 1}, {Src::Mirror, 0}, {Src::Stored, 4}};
    } else if (d == 2) {
        // A Copy must name a lower shown direction, since BuildTcpFrames fills them in ascending
        // order; here 1 copies 0 and 3 copies 2.
        t.sources = {{Src::Stored, 0}, {Src::Copy, 0},   {Src::Stored, 1}, {Src::Copy, 2},
                     {Src::Mirror, 3}, {Src::Mirror, 1}, {Src::Mirror, 1}, {Src::Mirror, 0}};
    } else {
        t.sources.resize(size_t(d));
        for (size_t dir = 0; dir < s; ++dir) {
            if (mirrored(dir)) {
                const uint32_t from = table[dir * size_t(frames)] & 0x7FFFFFFFu;
                // The source must be a direction of this file that carries frames.
                if (from >= s || mirrored(from)) return kImageLoadError;
                t.sources[dir] = {Src::Mirror, int(from)};
            } else {
                t.sources[dir] = {Src::Stored, int(dir)};
            }
        }
    }
    // The short header has no offset fields, so the first stored frame supplies them.
    if (t.kind == ' ') {
        t.offsetX = int16_t(t.firstFrame.offsetX);
        t.offsetY = int16_t(t.firstFrame.offsetY);
        t.extra = 1;
    }
    *out = std::move(t);
    return 0;
}

// Does no bounds checks of its own and relies on the spans and sources that ReadTcpFile accepted.
bool BuildTcpFrames(const uint8_t* bytes, const TcpFile& t, std::vector<TcpFrameBuffer>* out) {
    const size_t f = size_t(t.framesPerDirection);
    std::vector<TcpFrameBuffer> frames(size_t(t.directions) * f);
    auto copy = [](const uint8_t* from, size_t size) {
        TcpFrameBuffer b;
        b.data.reset(new uint8_t[size]);
        std::memcpy(b.data.get(), from, size);
        b.size = size;
        return b;
    };
    for (size_t d = 0; d < size_t(t.directions); ++d) {
        const TcpDirectionSource& src = t.sources[d];
        for (size_t k = 0; k < f; ++k) {
            if (src.kind == TcpDirectionSource::Stored) {
                const TcpFile::Span& span = t.frames[size_t(src.index) * f + k];
                frames[d * f + k] = copy(bytes + span.start, span.size);
            } else if (src.kind == TcpDirectionSource::Copy) {
                const TcpFrameBuffer& from = frames[size_t(src.index) * f + k];
                frames[d * f + k] = copy(from.data.get(), from.size);
            }
        }
    }
    // Mirrors wait for a second pass because a source may have a higher number: direction 0 of a
    // "TCP#" file can mirror direction 3.
    for (size_t d = 0; d < size_t(t.directions); ++d) {
        const TcpDirectionSource& src = t.sources[d];
        if (src.kind != TcpDirectionSource::Mirror) continue;
        for (size_t k = 0; k < f; ++k) {
            const TcpFrameBuffer& from = frames[size_t(src.index) * f + k];
            TcpFrameBuffer& to = frames[d * f + k];
            // The buffer takes ownership of the returned array. On a null result the local vector
            // frees what was built so far.
            to.data.reset(MirrorSpriteFrame(from.data.get(), from.size, &to.size));
            if (!to.data) return false;
        }
    }
    *out = std::move(frames);
    return true;
}
