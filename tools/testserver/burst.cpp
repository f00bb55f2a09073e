#include "tools/testserver/burst.h"

#include <cstdint>

namespace testserver {

namespace {

// splitmix64: the same burst on every machine.
uint64_t Next(uint64_t* state) {
    uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void PutSequence(std::vector<uint8_t>* out, uint32_t sequence) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(sequence >> (8 * i)));
}

}  // namespace

BurstInfo AppendBurst(std::vector<uint8_t>* out, size_t bytes, uint32_t seed, uint32_t firstSequence, uint32_t markers) {
    BurstInfo info;
    uint64_t state = seed;
    const size_t start = out->size();
    const size_t markerEvery = markers > 1 ? bytes / markers : bytes + 1;
    size_t nextMarker = markerEvery;
    // Now and then a long record at the receive queue's limit or just below it (not in a burst
    // of a few such records' size: they would be all of it).
    size_t nextHuge = bytes < 4 * kBurstLongestRecord ? SIZE_MAX
                      : bytes / 2 < kBurstHugeEvery / 2 ? bytes / 2 : kBurstHugeEvery / 2;
    uint32_t sequence = firstSequence;
    for (;;) {
        const size_t written = out->size() - start;
        const bool last = written >= bytes;
        if (last || written >= nextMarker) {
            // 7, 53, the sequence number as the skill id, an empty text, the terminator.
            out->push_back(7);
            out->push_back(static_cast<uint8_t>(kBurstMarkerType));
            PutSequence(out, sequence);
            out->push_back(0);
            out->push_back(0);
            info.lastMarker = sequence++;
            ++info.markers;
            ++info.records;
            nextMarker += markerEvery;
            if (last) break;
            continue;
        }
        const uint64_t draw = Next(&state);
        const bool huge = written >= nextHuge;
        if (huge || draw % 8 == 0) {
            size_t payload = 4 + static_cast<size_t>(Next(&state) % 4000);
            if (huge) {
                // About half exactly at the limit, the rest up to 17 bytes below it.
                const size_t below = (Next(&state) & 1) ? 0 : static_cast<size_t>(Next(&state) % 18);
                payload = kBurstLongestRecord - below - 6;
                nextHuge += kBurstHugeEvery;
            }
            const size_t length = payload + 3;
            const uint8_t head[5] = {0xFF, 0xFF, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                     static_cast<uint8_t>(kBurstLongType)};
            out->insert(out->end(), head, head + 5);
            PutSequence(out, sequence++);
            for (size_t i = 4; i < payload; ++i) out->push_back(static_cast<uint8_t>(Next(&state)));
        } else {
            const size_t payload = 4 + static_cast<size_t>(Next(&state) % 245);
            out->push_back(static_cast<uint8_t>(payload + 2));
            out->push_back(static_cast<uint8_t>(kBurstShortType));
            PutSequence(out, sequence++);
            for (size_t i = 4; i < payload; ++i) out->push_back(static_cast<uint8_t>(Next(&state)));
        }
        out->push_back(0);
        ++info.records;
        if ((draw >> 8) % 4 == 0) out->insert(out->end(), 1 + static_cast<size_t>((draw >> 16) % 15), 0);
    }
    return info;
}

}  // namespace testserver
