#pragma once
// The soak run's two seeded streams: the player's input (lines of the engine's input script)
// and the server's records (the test server's "ingame" lines). The same seed gives the same
// streams on every machine: the generator is our own, not the standard library's
// distributions, whose results may differ between library versions.
#include <cstdint>
#include <string>
#include <vector>

namespace soak {

// A small, fast generator (splitmix64) with the draws the streams need.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    // A number in [0, n); 0 when n is 0.
    uint32_t Below(uint32_t n) { return n ? uint32_t(Next() % n) : 0; }
    // A number in [low, high].
    int Between(int low, int high) { return low + int(Below(uint32_t(high - low + 1))); }
    bool Chance(int percent) { return Below(100) < uint32_t(percent); }

private:
    uint64_t m_state;
};

// `count` input events paced at about `perSecond` each second: clicks, double clicks, drags,
// wheel turns, keys alone and with Shift, Ctrl or Alt, window hot keys, and typed text in
// ASCII and Chinese (the engine converts it to GBK). One script line each, drags excepted
// (down, moves and up are one event over several lines). No line closes the window or quits:
// the run ends where the caller says. Every `wayBackEvery` events (0: never) come the few
// lines that lead a player who was thrown out of the game back in from the connection-failed
// box, the server list, the login page or the select page (in the game they are more input).
std::vector<std::string> InputLines(uint64_t seed, int count, int perSecond, int wayBackEvery = 0);

// How long the engine takes to feed `lines` when every frame comes in time: the sum of their
// "~N" gaps, counted once for each event a line makes (a click is a press and a release, a
// text one event per character, each after the gap).
uint64_t ScriptDurationMs(const std::vector<std::string>& lines);

// A record as the test server sends it: type and payload (at most 252 bytes in a short record;
// a long one, longForm set, holds up to kMaxLongPayload). With burstBytes set it is a burst
// instead: that many bytes of numbered well-formed records in one write (the test server's
// "ingameburst", seeded by burstSeed).
struct Record {
    int type = 0;
    std::vector<uint8_t> payload;
    uint32_t burstBytes = 0;
    uint32_t burstSeed = 0;
    bool longForm = false;
};

// The longest payload of a long record the client's receive queue holds (59,997 bytes whole).
constexpr size_t kMaxLongPayload = 59997 - 6;

// The records to start from: well-formed ones (the test server's scenarios) and the record
// fuzz targets' corpora.
struct RecordSources {
    std::vector<Record> valid;
    std::vector<Record> corpus;
};

// Reads the sources under the source tree `root`: every "ingame" line of
// tools/testserver/scenarios/*.scenario, and the corpora of the dispatch and mail fuzz targets.
RecordSources LoadRecordSources(const std::string& root);

// `count` records: well-formed records with a field (one, two or four bytes) set to an edge of
// its range or just past it, cut short or grown; corpus entries as they are; every record type
// with short payloads of edge bytes; and now and then a long record, of a type the client reads
// in the long form or any type, half of them at the receive queue's limit or just below it,
// whose payload after a few edge bytes is one byte repeated (a text to the record's end, a
// double-byte lead byte, zeros or 0xFF).
std::vector<Record> MakeRecords(uint64_t seed, int count, const RecordSources& sources);

// Puts a burst of about `bytes` bytes among the records now and then: after every `every`
// records on average (0: none), at seeded places.
std::vector<Record> WithBursts(uint64_t seed, std::vector<Record> records, int every, uint32_t bytes);

// Whether a record can take the client out of the game or end it: the connection-status
// record (a lost or refused connection) and the login conversation (the select page, the
// order to quit). A run that keeps one client alive leaves them out.
bool EndsTheSession(const Record& record);

// The records without those that can end the session.
std::vector<Record> WithoutSessionEnders(std::vector<Record> records);

// The record as a test-server "ingame" line ("ingame long" for a long record, runs of eight or
// more equal bytes written as "XX*N"; a burst as an "ingameburst" line).
std::string IngameLine(const Record& record);

}  // namespace soak
