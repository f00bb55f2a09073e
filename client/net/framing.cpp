#include "client/net/framing.h"

#include <cstring>

int SplitFrame(const uint8_t* buf, size_t n) {
    if (n < 1) return kFrameIncomplete;
    if (n > 5 && buf[0] == 0xFF && buf[1] == 0xFF) {
        const size_t length = static_cast<size_t>(buf[2]) | static_cast<size_t>(buf[3]) << 8;
        if (length > n - 3) return kFrameIncomplete;
        // The length counts its own two bytes and the type: a smaller one would end the record
        // inside its own header, leave the length's second byte behind as a stray empty record
        // and give a record that no longer frames as itself once queued.
        if (length < kMinLongLength) return kFrameBad;
        if (buf[length + 2] != 0) return kFrameBad;
        return static_cast<int>(length + 3);
    }
    // Also two 0xFF bytes with five bytes or fewer: read as a short record of 255 bytes, which
    // cannot be there yet, so it waits for the rest.
    const size_t length = buf[0];
    if (length > n - 1) return kFrameIncomplete;
    if (buf[length] != 0) return kFrameBad;
    return static_cast<int>(length + 1);
}

size_t ResyncSkipCount(const uint8_t* buf, size_t n) {
    if (n <= 1) return 1;
    for (size_t i = 0; i + 1 < n; ++i)
        if (buf[i] == 0 && buf[i + 1] != 0) return i + 1;
    return n;
}

bool IsClientStatusCode(uint8_t code) {
    switch (code) {
        case kNetConnected:
        case kNetNoSocket:
        case kNetConnectFailed:
        case kNetSetupFailed:
        case kNetNotConnected:
        case kNetSendFailed:
        case kNetReadFailed:
        case kNetClosed:
        case kNetBadFrame:
        case kNetRecordDropped:
        case kNetResyncCount:
        case kNetResyncBytes: return true;
        default: return false;
    }
}

bool IsForgedStatusRecord(const uint8_t* record, size_t length) {
    // Short form only: byte 0 is the length, byte 1 the type, byte 2 the code.
    return length >= 4 && !(record[0] == 0xFF && record[1] == 0xFF) && record[1] == kStatusRecordType &&
           IsClientStatusCode(record[2]);
}

static void PutU32(uint8_t* out, uint32_t v) {
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
    out[2] = static_cast<uint8_t>(v >> 16);
    out[3] = static_cast<uint8_t>(v >> 24);
}

size_t MakeStatusRecord(int code, uint8_t out[8]) {
    if (code >= 20) return MakeSocketErrorRecord(static_cast<uint32_t>(code - 8), out);
    out[0] = 3;
    out[1] = kStatusRecordType;
    out[2] = static_cast<uint8_t>(code);
    out[3] = 0;
    return 4;
}

size_t MakeSocketErrorRecord(uint32_t error, uint8_t out[8]) {
    out[0] = 7;
    out[1] = kStatusRecordType;
    out[2] = kNetReadFailed;
    PutU32(out + 3, error);
    out[7] = 0;
    return 8;
}

size_t MakeResyncCountRecord(size_t skipped, uint8_t out[6]) {
    const size_t n = skipped > 0xFFFF ? 0xFFFF : skipped;
    out[0] = 5;
    out[1] = kStatusRecordType;
    out[2] = kNetResyncCount;
    out[3] = static_cast<uint8_t>(n);
    out[4] = static_cast<uint8_t>(n >> 8);
    out[5] = 0;
    return 6;
}

size_t MakeResyncBytesRecord(const uint8_t* bytes, size_t n, uint8_t out[kMaxResyncBytesPerRecord + 4]) {
    if (n > kMaxResyncBytesPerRecord) n = kMaxResyncBytesPerRecord;
    if (!bytes) n = 0;
    out[0] = static_cast<uint8_t>(n + 3);
    out[1] = kStatusRecordType;
    out[2] = kNetResyncBytes;
    if (n) std::memcpy(out + 3, bytes, n);
    out[n + 3] = 0;
    return n + 4;
}

size_t MakeRecordDroppedRecord(uint32_t length, uint8_t out[8]) {
    out[0] = 7;
    out[1] = kStatusRecordType;
    out[2] = kNetRecordDropped;
    PutU32(out + 3, length);
    out[7] = 0;
    return 8;
}

CFrameBuffer::CFrameBuffer() : m_bytes(new uint8_t[kSize]()) {}

CFrameBuffer::~CFrameBuffer() { delete[] m_bytes; }

void CFrameBuffer::Commit(size_t n) {
    if (n > FreeSize()) n = FreeSize();
    m_total += n;
}

size_t CFrameBuffer::Append(const uint8_t* bytes, size_t n) {
    if (n > FreeSize()) n = FreeSize();
    if (n) std::memcpy(m_bytes + m_total, bytes, n);
    m_total += n;
    return n;
}

void CFrameBuffer::Consume(size_t n) {
    if (n > m_total) n = m_total;
    std::memmove(m_bytes, m_bytes + n, m_total - n);
    std::memset(m_bytes + m_total - n, 0, n);
    m_total -= n;
    m_ready = m_ready > n ? m_ready - n : 0;
}

void CFrameBuffer::Clear() {
    std::memset(m_bytes, 0, m_total);
    m_total = 0;
    m_ready = 0;
    m_held = false;
    m_heldResyncing = false;
}

size_t CFrameBuffer::ResyncAt(CFrameSink& sink, size_t at) {
    const uint8_t* front = m_bytes + at;
    const size_t ready = m_ready - at;
    const size_t skip = ResyncSkipCount(front, ready);
    uint8_t record[kMaxResyncBytesPerRecord + 4];
    const size_t countLength = MakeResyncCountRecord(skip, record);
    sink.PushStatus(record, countLength);
    // The skipped bytes themselves, in records small enough for the short form.
    const size_t have = skip < ready ? skip : ready;
    const size_t report = have < kMaxResyncBytesReported ? have : kMaxResyncBytesReported;
    size_t sent = 0;
    do {
        const size_t part = report - sent < kMaxResyncBytesPerRecord ? report - sent : kMaxResyncBytesPerRecord;
        const size_t length = MakeResyncBytesRecord(front + sent, part, record);
        sink.PushStatus(record, length);
        sent += part;
    } while (sent < report);
    sink.ResyncPause();
    return skip;
}

void CFrameBuffer::Resync(CFrameSink& sink) { Consume(ResyncAt(sink, 0)); }

size_t CFrameBuffer::FramePass(CFrameSink& sink) {
    // Only the ready bytes are framed: a trailing part of a cipher block stays behind them
    // until its rest arrives, and never holds back the whole records in front of it. The
    // records and skipped runs taken leave the buffer together at the end of the pass, so a
    // pass over many small records moves the rest of the buffer once, not once per record.
    size_t records = 0;
    size_t at = 0;
    // A pass held while re-synchronising goes on with it; a pass after a read starts without.
    bool resyncing = m_held && m_heldResyncing;
    m_held = false;
    while (at < m_ready && !sink.StopRequested()) {
        const uint8_t* front = m_bytes + at;
        const int result = SplitFrame(front, m_ready - at);
        if (result > 0) {
            const size_t length = static_cast<size_t>(result);
            if (IsForgedStatusRecord(front, length)) {
                sink.ForgedStatusDropped(front, length);
            } else if (!sink.PushRecord(front, length)) {
                // No room: the record waits in the buffer, and with it everything behind.
                m_held = true;
                break;
            }
            at += length;
            ++records;
            resyncing = false;
            continue;
        }
        if (result == kFrameIncomplete && !resyncing) break;
        // A bad frame, or a further skip, reports itself in status records: it waits until the
        // sink has room for all of them, so that they neither crowd out records nor pile up.
        if (!sink.HasRoom(kResyncRoom)) {
            m_held = true;
            break;
        }
        if (result == kFrameBad) {
            uint8_t status[8];
            sink.PushStatus(status, MakeStatusRecord(kNetBadFrame, status));
            resyncing = true;
        }
        const size_t skip = ResyncAt(sink, at);
        at = skip < m_ready - at ? at + skip : m_ready;
    }
    m_heldResyncing = m_held && resyncing;
    if (at) Consume(at);
    return records;
}
