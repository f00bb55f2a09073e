#pragma once
// Cutting server records out of the decrypted byte stream, re-synchronising after bytes that
// do not form a record, and the status records of type 255 that report the connection.
//
// Short record: byte 0 = L (its length without the terminator), byte 1 = type, payload to
// byte L - 1, byte L = 0. Long record: 0xFF 0xFF, a 16-bit little-endian L counting from byte
// 2, the type at byte 4, the payload, a 0 at byte L + 2 (L of 3 at least: a smaller one is a
// bad frame). A lone 0 byte is an empty record.
#include <cstddef>
#include <cstdint>

// Status codes of the type-255 records the network client makes itself.
enum NetStatus : uint8_t {
    kNetConnected = 0,        // the TCP connection is made
    kNetNoSocket = 1,         // the socket could not be created
    kNetConnectFailed = 2,    // the connection attempt failed
    kNetSetupFailed = 3,      // the receive time-out could not be set; also the login time-out
    kNetNotConnected = 5,     // data to send while no socket is open
    kNetSendFailed = 6,       // sending failed
    kNetReadFailed = 8,       // reading failed (the eight-byte form carries the error number)
    kNetClosed = 9,           // the server closed the connection
    kNetBadFrame = 10,        // bad frame; re-synchronisation begins
    kNetRecordDropped = 11,   // a record too long for the receive queue was dropped
    kNetResyncCount = 15,     // re-synchronisation skipped n bytes
    kNetResyncBytes = 20,     // the bytes re-synchronisation skipped; with no bytes, a key
                              // exchange that failed (the dispatcher's "wrong protocol")
};

constexpr uint8_t kStatusRecordType = 255;
// A type-255 record may not have L = 255, or it would read as the long form's marker.
constexpr size_t kMaxResyncBytesPerRecord = 251;
// At most this many skipped bytes are reported per skip, in several status-20 records.
constexpr size_t kMaxResyncBytesReported = 996;

// The smallest length a long record can carry: its two length bytes and the type.
constexpr size_t kMinLongLength = 3;

// The longest framed records.
constexpr size_t kMaxShortRecord = 256;
constexpr size_t kMaxLongRecord = 65538;

// Results of SplitFrame besides a record length.
constexpr int kFrameIncomplete = 0;
constexpr int kFrameBad = -1;

// Applies the framing rule to the n bytes at buf: the record's whole length (terminator
// included), kFrameIncomplete when more bytes are needed, or kFrameBad.
int SplitFrame(const uint8_t* buf, size_t n);

// How many bytes a re-synchronisation skips: up to and including the first 0 byte whose
// next byte is not 0; all n when there is none; 1 when n is 1 or less.
size_t ResyncSkipCount(const uint8_t* buf, size_t n);

// True for the status codes above: the network client alone makes them. The server may send
// status records of other codes, but a server record carrying one of these would pass itself
// off as the client's own report of its connection (a failed connect, a lost link, a wrong
// protocol), so framing drops it.
bool IsClientStatusCode(uint8_t code);
// True for a framed short record of type 255 whose code only the network client makes.
bool IsForgedStatusRecord(const uint8_t* record, size_t length);

// Status record of one code: codes below 20 give 3, 255, code, 0; codes of 20 and above give
// the eight-byte form 7, 255, 8, (code - 8) as 32 bits, 0. Returns the length written (4 or 8).
size_t MakeStatusRecord(int code, uint8_t out[8]);
// Status 8 carrying a socket error number: 7, 255, 8, error (32-bit LE), 0.
size_t MakeSocketErrorRecord(uint32_t error, uint8_t out[8]);
// Status 15: 5, 255, 15, n (16-bit LE, saturated at 65535), 0.
size_t MakeResyncCountRecord(size_t skipped, uint8_t out[6]);
// Status 20 carrying up to kMaxResyncBytesPerRecord skipped bytes: n + 3, 255, 20, bytes, 0.
size_t MakeResyncBytesRecord(const uint8_t* bytes, size_t n, uint8_t out[kMaxResyncBytesPerRecord + 4]);
// Status 11 for a dropped record: 7, 255, 11, its length (32-bit LE), 0.
size_t MakeRecordDroppedRecord(uint32_t length, uint8_t out[8]);

// Where framed records go; the network client is one.
class CFrameSink {
public:
    virtual ~CFrameSink() = default;
    // One framed record, whole, terminator included. False when the sink has no room for it now
    // (it takes nothing then): the pass stops before it, and it waits in the buffer.
    virtual bool PushRecord(const uint8_t* record, size_t length) = 0;
    // A status record the framing makes (a bad frame, a skip); the sink takes it whatever it
    // holds.
    virtual void PushStatus(const uint8_t* record, size_t length) { PushRecord(record, length); }
    // True once the connection is to stop: framing ends between records.
    virtual bool StopRequested() = 0;
    // The pause after each re-synchronisation skip.
    virtual void ResyncPause() = 0;
    // A record from the stream that was dropped because it forged a status record.
    virtual void ForgedStatusDropped(const uint8_t* /*record*/, size_t /*length*/) {}
    // True while the sink can take status records of `length` bytes in all (their queue counts
    // included) at once; a bad frame waits while it cannot.
    virtual bool HasRoom(size_t /*length*/) { return true; }
};

// The room a bad frame needs in the sink, each record with a 2-byte queue count: status 10,
// status 15 and the status-20 records of the longest skip reported.
constexpr size_t kResyncRoom = (4 + 2) + (6 + 2) + kMaxResyncBytesReported +
                               (4 + 2) * ((kMaxResyncBytesReported + kMaxResyncBytesPerRecord - 1) / kMaxResyncBytesPerRecord);

// The network thread's buffer of received bytes. `Total` bytes are held at its front;
// the first `Ready` of them are plaintext (the rest wait for the rest of a cipher block).
class CFrameBuffer {
public:
    static constexpr size_t kSize = 196634;

    CFrameBuffer();
    ~CFrameBuffer();
    CFrameBuffer(const CFrameBuffer&) = delete;
    CFrameBuffer& operator=(const CFrameBuffer&) = delete;

    uint8_t* Data() { return m_bytes; }
    const uint8_t* Data() const { return m_bytes; }
    size_t Total() const { return m_total; }
    size_t Ready() const { return m_ready; }
    // The free end, into which the next read goes.
    uint8_t* FreeEnd() { return m_bytes + m_total; }
    size_t FreeSize() const { return kSize - m_total; }

    // n bytes were read into the free end.
    void Commit(size_t n);
    // Appends bytes (cut to the free space); returns how many were taken.
    size_t Append(const uint8_t* bytes, size_t n);
    void SetReady(size_t n) { m_ready = n <= m_total ? n : m_total; }
    // Removes n bytes from the front; the rest moves up and the freed end is zeroed.
    void Consume(size_t n);
    void Clear();

    // One framing pass over the ready bytes (bytes behind them, a part of a cipher block, wait
    // for their rest): records go to the sink until the rule needs more bytes; bad frames are
    // skipped by re-synchronisation with statuses 10, 15 and 20. Returns the number of records
    // framed. A pass also ends before a record, or a bad frame's statuses, that the sink has no
    // room for: the rest stays ready in the buffer (Held) for the next pass, which goes on as
    // this one would have (re-synchronising, if it was).
    size_t FramePass(CFrameSink& sink);
    // True when the last pass stopped for want of room in the sink.
    bool Held() const { return m_held; }

    // One re-synchronisation skip of the bytes at the front: statuses 15 and 20, the pause,
    // then the skipped bytes are removed.
    void Resync(CFrameSink& sink);

private:
    // The skip at the ready bytes from `at`: statuses 15 and 20 and the pause; returns the
    // number of bytes to skip.
    size_t ResyncAt(CFrameSink& sink, size_t at);

    uint8_t* m_bytes;
    size_t m_total = 0;
    size_t m_ready = 0;
    bool m_held = false;
    bool m_heldResyncing = false;  // the held pass was re-synchronising
};
