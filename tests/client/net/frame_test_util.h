#pragma once
// Small helpers shared by the network tests.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "client/net/framing.h"

using Bytes = std::vector<uint8_t>;

inline Bytes B(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A short record of a type and payload, terminator included.
inline Bytes ShortRecord(uint8_t type, const Bytes& payload) {
    Bytes out{static_cast<uint8_t>(payload.size() + 2), type};
    out.insert(out.end(), payload.begin(), payload.end());
    out.push_back(0);
    return out;
}

// A long record of a type and payload, terminator included.
inline Bytes LongRecord(uint8_t type, const Bytes& payload) {
    const size_t length = payload.size() + 3;
    Bytes out{0xFF, 0xFF, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8), type};
    out.insert(out.end(), payload.begin(), payload.end());
    out.push_back(0);
    return out;
}

// Collects what a framing pass produces.
class VectorSink : public CFrameSink {
public:
    bool PushRecord(const uint8_t* record, size_t length) override {
        records.emplace_back(record, record + length);
        return true;
    }
    bool StopRequested() override { return stop; }
    void ResyncPause() override { ++pauses; }

    std::vector<Bytes> records;
    bool stop = false;
    int pauses = 0;
};
