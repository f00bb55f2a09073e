// Feeds arbitrary bytes to the framer in reads of varying size, passes every record through
// a ring queue and reads it field by field with the record reader. Any out-of-bounds access
// shows up under the sanitizers; a record that does not frame as itself aborts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "client/net/framing.h"
#include "client/net/record_reader.h"
#include "client/net/ring_queue.h"

namespace {

class CheckingSink : public CFrameSink {
public:
    bool PushRecord(const uint8_t* record, size_t length) override {
        // Every record, status records included, must frame as exactly itself.
        if (length == 0 || SplitFrame(record, length) != static_cast<int>(length)) std::abort();
        if (ring.Push(record, length)) {
            const size_t n = ring.Pop(out.data(), out.size());
            if (n != length || std::memcmp(out.data(), record, n) != 0) std::abort();
        }
        Walk(record, length);
        return true;
    }
    bool StopRequested() override { return false; }
    void ResyncPause() override {}

    static void Walk(const uint8_t* record, size_t length) {
        CRecordReader r = CRecordReader::Record(record, length);
        volatile uint32_t sink = r.Type();
        CRecordReader p = r.Payload();
        char text[16];
        // Every offset near either end of the payload (and past it): in the middle a read is
        // no different, and reading every offset of a long record would cost its length squared.
        for (size_t off = 0; off < p.Size() + 6; off = off == 64 && p.Size() > 128 ? p.Size() - 64 : off + 1) {
            sink = sink + p.U32(off) + p.U16(off) + p.U8(off);
            sink = sink + static_cast<uint32_t>(p.Text(off).size());
            p.CopyText(off, text);
        }
        while (p.Remaining() > 0) {
            sink = sink + p.ReadU16();
            p.ReadText(text);
        }
        (void)sink;
    }

    CRingQueue<4096> ring;
    std::vector<uint8_t> out = std::vector<uint8_t>(4096);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto buffer = std::make_unique<CFrameBuffer>();
    static auto sink = std::make_unique<CheckingSink>();
    buffer->Clear();
    if (size == 0) return 0;
    // The first byte chooses the read size, so that the same bytes arrive cut differently.
    const size_t chunk = 1 + data[0] % 64;
    ++data;
    --size;
    for (size_t at = 0; at < size; at += chunk) {
        const size_t n = size - at < chunk ? size - at : chunk;
        buffer->Append(data + at, n);
        buffer->SetReady(buffer->Total());
        buffer->FramePass(*sink);
    }
    // Whatever is left is read as it stands, too.
    CheckingSink::Walk(buffer->Data(), buffer->Total());
    return 0;
}
