#pragma once
// A burst: megabytes of well-formed records that go out in one write, as a game server sends a
// big map, a long list or many players at once. Every record carries its sequence number in
// the first four payload bytes (32-bit little-endian), so a reader can tell that none was lost
// or reordered:
//   - short records of type 128 (the client takes them and does nothing), 4 to 250 bytes long;
//   - long records of type 200 (a long type the client drops), up to 4,000 bytes, and about
//     in a burst of 240,000 bytes or more, about every megabyte (the first after half a
//     megabyte, or half the burst) one of 59,980 to 59,997 bytes, the longest the client's
//     receive queue holds;
//   - markers: short records of type 53 with an empty text, which the client answers with the
//     line "desc skl N", N the marker's sequence number; the last record is always one;
//   - runs of 1 to 15 zero bytes (empty records) between some records.
// The same seed gives the same burst.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testserver {

constexpr int kBurstShortType = 128;
constexpr int kBurstLongType = 200;
constexpr int kBurstMarkerType = 53;
// The longest record the client's receive queue takes, whole (marker, length, type, payload,
// terminator), and how far apart in a burst such records come.
constexpr size_t kBurstLongestRecord = 59997;
constexpr size_t kBurstHugeEvery = 1000000;

struct BurstInfo {
    uint32_t records = 0;      // records with a sequence number (empty ones not counted)
    uint32_t markers = 0;
    uint32_t lastMarker = 0;   // the last record's sequence number
};

// Appends about `bytes` bytes of records, numbered from `firstSequence`, with `markers`
// markers spread evenly (at least the last record).
BurstInfo AppendBurst(std::vector<uint8_t>* out, size_t bytes, uint32_t seed, uint32_t firstSequence, uint32_t markers);

}  // namespace testserver
