// Feeds arbitrary bytes to the five readers of a private message: once as a bare payload copied
// into a buffer of exactly its size (so the sanitizer sees any read past it), once as the
// payload of a short or long record 77 built around it. The first byte picks the output sizes,
// small ones included, so that every cut is tried.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "client/net/record_reader.h"
#include "client/social/mail_record.h"

namespace {

void ReadAll(const CRecordReader& payload, size_t size) {
    std::vector<char> out(size + 1, 'X');
    ReadMailMoreFlag(payload);
    ReadMailSenderId(payload);
    ReadMailTime(payload, out.data(), size);
    if (out[size] != 'X' || (size && std::strlen(out.data()) >= size)) __builtin_trap();
    ReadMailSenderName(payload, out.data(), size);
    if (out[size] != 'X' || (size && std::strlen(out.data()) >= size)) __builtin_trap();
    ReadMailText(payload, out.data(), size);
    if (out[size] != 'X' || (size && std::strlen(out.data()) >= size)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 70000) return 0;
    const size_t outSize = data[0] & 0x80 ? 600 : data[0] & 0x3F;
    const size_t n = size - 1;
    std::unique_ptr<uint8_t[]> payload(new uint8_t[n ? n : 1]);
    if (n) std::memcpy(payload.get(), data + 1, n);
    ReadAll(CRecordReader(payload.get(), n), outSize);

    // The same bytes as the payload of a record 77, short when they fit, else long.
    std::vector<uint8_t> record;
    if (n + 2 <= 254) {
        record = {uint8_t(n + 2), 77};
    } else {
        const size_t total = n + 5 < 0xFFFF ? n + 5 : 0xFFFF;
        record = {0xFF, 0xFF, uint8_t(total & 0xFF), uint8_t(total >> 8), 77};
    }
    record.insert(record.end(), payload.get(), payload.get() + n);
    const CRecordReader whole = CRecordReader::Record(record.data(), record.size());
    ReadAll(whole.Payload(), outSize);
    return 0;
}
