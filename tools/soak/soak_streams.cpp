#include "tools/soak/soak_streams.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace soak {

uint64_t Rng::Next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {

// Keys a player presses; PrintScreen is left out (each press writes a 1.4 MB screenshot).
const char* const kKeys[] = {
    "ESCAPE", "ENTER",    "TAB",      "BACK",     "SPACE",   "DELETE",  "INSERT",  "HOME",     "END",
    "PAGEUP", "PAGEDOWN", "LEFT",     "RIGHT",    "UP",      "DOWN",    "F1",      "F2",       "F3",
    "F4",     "F5",       "F6",       "F7",       "F8",      "F9",      "F10",     "F11",      "F12",
    "NUMPAD0", "NUMPAD5", "ADD",      "SUBTRACT", "COMMA",   "PERIOD",  "SLASH",   "SEMICOLON", "QUOTE",
    "MINUS",  "EQUALS",   "BACKQUOTE", "LEFTBRACKET", "RIGHTBRACKET", "BACKSLASH", "CAPSLOCK", "PAUSE"};
const char* const kModifiers[] = {"SHIFT", "CTRL", "ALT"};
// Chinese characters a player types (GBK has them all).
const char* const kHanzi[] = {"中", "文", "你", "好", "战", "士", "法", "师", "龙", "城", "剑", "药",
                              "金", "银", "天", "地", "人", "和", "一", "二", "三", "门", "派", "侠"};

std::string HotKey(Rng& rng) {
    // Letters and digits: the windows' hot keys are among them.
    const int pick = rng.Between(0, 35);
    return pick < 26 ? std::string(1, char('A' + pick)) : std::string(1, char('0' + pick - 26));
}

// Mostly inside the 800 x 600 game area, sometimes on or just past its edges (a drag held
// outside the window).
int Coordinate(Rng& rng, int size) {
    if (!rng.Chance(6)) return rng.Between(0, size - 1);
    const int edges[] = {-1, 0, 1, size - 2, size - 1, size, size + 5};
    return edges[rng.Below(7)];
}

}  // namespace

std::vector<std::string> InputLines(uint64_t seed, int count, int perSecond, int wayBackEvery) {
    Rng rng(seed);
    std::vector<std::string> lines;
    const int meanGap = perSecond > 0 ? std::max(1, 1000 / perSecond) : 5;
    auto gap = [&] { return "~" + std::to_string(rng.Between(0, 2 * meanGap)) + " "; };
    auto point = [&] { return std::to_string(Coordinate(rng, 800)) + " " + std::to_string(Coordinate(rng, 600)); };
    for (int i = 0; i < count; ++i) {
        if (wayBackEvery > 0 && i > 0 && i % wayBackEvery == 0) {
            // The box's OK, the server, the remembered account's password, then Nova's slot. The
            // waits for a page sit on single moves: a click's or a text's gap comes before each
            // of its events.
            for (const char* line : {"~200 click left 400 366", "~800 move 745 477", "~50 click left 745 477",
                                     "~1000 move 745 477", "~20 text Pass123", "~100 key ENTER", "~2000 move 615 254",
                                     "~50 click left 615 254", "~300 key ENTER"})
                lines.push_back(line);
        }
        const int kind = rng.Below(100);
        if (kind < 20) {
            lines.push_back(gap() + "move " + point());
        } else if (kind < 38) {
            lines.push_back(gap() + "click left " + point());
        } else if (kind < 46) {
            lines.push_back(gap() + "click right " + point());
        } else if (kind < 49) {
            // A double click: the same place twice, quickly.
            const std::string at = point();
            lines.push_back(gap() + "click left " + at);
            lines.push_back("~" + std::to_string(rng.Between(0, 80)) + " click left " + at);
        } else if (kind < 55) {
            // A drag: press, move in a few steps, release somewhere else.
            lines.push_back(gap() + "down left " + point());
            for (int steps = rng.Between(1, 4); steps > 0; --steps) lines.push_back(gap() + "move " + point());
            lines.push_back(gap() + "up left " + point());
        } else if (kind < 61) {
            const int steps = rng.Chance(50) ? rng.Between(1, 3) : -rng.Between(1, 3);
            lines.push_back(gap() + "wheel " + std::to_string(steps) + " " + point());
        } else if (kind < 74) {
            lines.push_back(gap() + "key " + kKeys[rng.Below(std::size(kKeys))]);
        } else if (kind < 84) {
            // A window's hot key, alone or with a modifier held.
            if (rng.Chance(60)) {
                lines.push_back(gap() + "key " + HotKey(rng));
            } else {
                const char* modifier = kModifiers[rng.Below(3)];
                lines.push_back(gap() + "keydown " + modifier);
                lines.push_back(gap() + "key " + (rng.Chance(70) ? HotKey(rng) : kKeys[rng.Below(std::size(kKeys))]));
                lines.push_back(gap() + "keyup " + modifier);
            }
        } else if (kind < 92) {
            std::string text;
            for (int n = rng.Between(1, 12); n > 0; --n) text += char(rng.Between(0x21, 0x7E));
            lines.push_back(gap() + "text " + text);
        } else if (kind < 98) {
            std::string text;
            for (int n = rng.Between(1, 6); n > 0; --n)
                text += rng.Chance(80) ? kHanzi[rng.Below(std::size(kHanzi))] : std::string(1, char(rng.Between('a', 'z')));
            lines.push_back(gap() + "text " + text);
        } else {
            lines.push_back(gap() + (rng.Chance(50) ? "blur" : "focus"));
            if (lines.back().find("blur") != std::string::npos) lines.push_back(gap() + "focus");
        }
    }
    return lines;
}

uint64_t ScriptDurationMs(const std::vector<std::string>& lines) {
    uint64_t total = 0;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string when, what;
        if (!(words >> when >> what) || when.size() < 2 || when[0] != '~') continue;
        uint64_t events = 1;
        if (what == "click" || what == "key" || what == "wheel") {
            events = 2;
        } else if (what == "text") {
            std::string text;
            std::getline(words, text);
            events = 0;
            for (size_t i = 1; i < text.size(); ++i) events += (uint8_t(text[i]) & 0xC0) != 0x80;
        }
        total += events * std::strtoull(when.c_str() + 1, nullptr, 10);
    }
    return total;
}

namespace {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An "ingame TYPE HEX..." line as a record; false for words this reader does not take
// ("now+N" times, repeats).
bool ParseIngame(const std::string& line, Record* record) {
    std::istringstream words(line);
    std::string command;
    if (!(words >> command >> record->type) || command != "ingame") return false;
    for (std::string word; words >> word;) {
        if (word.size() % 2) return false;
        for (size_t i = 0; i < word.size(); i += 2) {
            const int hi = HexValue(word[i]), lo = HexValue(word[i + 1]);
            if (hi < 0 || lo < 0) return false;
            record->payload.push_back(uint8_t(hi * 16 + lo));
        }
    }
    return record->type >= 0 && record->type < 256 && record->payload.size() <= 252;
}

std::vector<std::filesystem::path> SortedFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

RecordSources LoadRecordSources(const std::string& root) {
    RecordSources sources;
    for (const auto& path : SortedFiles(root + "/tools/testserver/scenarios")) {
        if (path.extension() != ".scenario") continue;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            Record record;
            if (ParseIngame(line, &record)) sources.valid.push_back(record);
        }
    }
    // The dispatch target's inputs: a flags byte, then the record as the frame loop holds it
    // (length byte, type, payload). Only the type and payload matter here: the server frames.
    for (const auto& path : SortedFiles(root + "/fuzz/corpus/fuzz_dispatch")) {
        const std::vector<uint8_t> bytes = ReadBytes(path);
        if (bytes.size() < 3) continue;
        Record record;
        record.type = bytes[2];
        record.payload.assign(bytes.begin() + 3, bytes.begin() + long(std::min<size_t>(bytes.size(), 3 + 252)));
        sources.corpus.push_back(record);
    }
    // The mail target reads the private-message record's payload.
    for (const auto& path : SortedFiles(root + "/fuzz/corpus/fuzz_mail_record")) {
        std::vector<uint8_t> bytes = ReadBytes(path);
        if (bytes.size() > 252) bytes.resize(252);
        sources.corpus.push_back({77, bytes});
    }
    return sources;
}

namespace {

// Sets a one-, two- or four-byte little-endian field at a random place to an edge of its
// range or just past it.
void EdgeField(Rng& rng, std::vector<uint8_t>* payload) {
    if (payload->empty()) return;
    const int widths[] = {1, 2, 4};
    const int width = std::min<int>(widths[rng.Below(3)], int(payload->size()));
    const size_t at = rng.Below(uint32_t(payload->size() - size_t(width) + 1));
    uint32_t old = 0;
    for (int i = 0; i < width; ++i) old |= uint32_t((*payload)[at + size_t(i)]) << (8 * i);
    const uint32_t top = width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
    const uint32_t choices[] = {0, 1, top, top - 1, top >> 1, (top >> 1) + 1, old + 1, old - 1, 100, 255, 256, 1000};
    const uint32_t value = choices[rng.Below(std::size(choices))];
    for (int i = 0; i < width; ++i) (*payload)[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// The types the client reads in the long form.
const int kLongTypes[] = {33, 34, 38, 39, 49, 51, 52, 53, 54, 55, 57, 58, 59, 61, 62, 77, 81, 86, 87, 93, 145, 149, 162, 166};

Record LongRecord(Rng& rng) {
    Record record;
    record.longForm = true;
    record.type = rng.Chance(80) ? kLongTypes[rng.Below(std::size(kLongTypes))] : rng.Between(0, 255);
    // Half at the limit or up to 17 bytes below it, the rest longer than a short record holds.
    const size_t size = rng.Chance(50) ? kMaxLongPayload - rng.Below(18) : size_t(rng.Between(253, 4000));
    const uint8_t edges[] = {0, 1, 2, 0x7F, 0x80, 0xFE, 0xFF};
    for (int n = rng.Between(0, 12); n > 0; --n) record.payload.push_back(rng.Chance(70) ? edges[rng.Below(7)] : uint8_t(rng.Below(256)));
    const uint8_t fills[] = {uint8_t('a' + rng.Below(26)), 0xB0, 0, 0xFF};
    record.payload.resize(size, fills[rng.Below(std::size(fills))]);
    return record;
}

}  // namespace

std::vector<Record> MakeRecords(uint64_t seed, int count, const RecordSources& sources) {
    Rng rng(seed ^ 0x5EC0DULL);
    // A stream of its own for the long records, so that the others stay as they were.
    Rng longRng(seed ^ 0x10C6ULL);
    std::vector<Record> records;
    records.reserve(size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        const int kind = rng.Below(100);
        Record record;
        if (longRng.Chance(2)) {
            records.push_back(LongRecord(longRng));
            continue;
        }
        if (kind < 25 && !sources.valid.empty()) {
            record = sources.valid[rng.Below(uint32_t(sources.valid.size()))];
            for (int edits = rng.Between(0, 2); edits > 0; --edits) EdgeField(rng, &record.payload);
        } else if (kind < 70 && !sources.corpus.empty()) {
            record = sources.corpus[rng.Below(uint32_t(sources.corpus.size()))];
            if (rng.Chance(50)) EdgeField(rng, &record.payload);
            // Cut short, or grown with zeros or edge bytes.
            if (rng.Chance(10)) record.payload.resize(rng.Below(uint32_t(record.payload.size() + 1)));
            else if (rng.Chance(5)) record.payload.resize(std::min<size_t>(252, record.payload.size() + rng.Between(1, 40)), rng.Chance(50) ? 0 : 0xFF);
        } else {
            // Any type, a short payload of edge bytes.
            record.type = rng.Between(0, 255);
            const uint8_t edges[] = {0, 1, 2, 0x7F, 0x80, 0xFE, 0xFF};
            for (int n = rng.Between(0, 24); n > 0; --n)
                record.payload.push_back(rng.Chance(70) ? edges[rng.Below(7)] : uint8_t(rng.Below(256)));
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<Record> WithBursts(uint64_t seed, std::vector<Record> records, int every, uint32_t bytes) {
    if (every <= 0 || bytes == 0) return records;
    // A stream of its own, so that the records stay what they were without bursts.
    Rng rng(seed ^ 0xB0B5B0B5B0B5ull);
    std::vector<Record> out;
    out.reserve(records.size() + records.size() / size_t(every) + 1);
    int gap = rng.Between(every / 2, every + every / 2);
    for (Record& r : records) {
        out.push_back(std::move(r));
        if (--gap > 0) continue;
        Record burst;
        burst.burstBytes = bytes / 2 + rng.Below(bytes);
        burst.burstSeed = uint32_t(rng.Next());
        out.push_back(std::move(burst));
        gap = rng.Between(every / 2, every + every / 2);
    }
    return out;
}

bool EndsTheSession(const Record& record) { return !record.burstBytes && (record.type == 73 || record.type == 255); }

std::vector<Record> WithoutSessionEnders(std::vector<Record> records) {
    std::erase_if(records, EndsTheSession);
    return records;
}

std::string IngameLine(const Record& record) {
    if (record.burstBytes)
        return "ingameburst " + std::to_string(record.burstBytes) + " " + std::to_string(record.burstSeed) + " 16";
    static const char digits[] = "0123456789abcdef";
    std::string line = std::string(record.longForm ? "ingame long " : "ingame ") + std::to_string(record.type);
    if (!record.payload.empty()) line += ' ';
    const std::vector<uint8_t>& p = record.payload;
    for (size_t i = 0; i < p.size();) {
        size_t run = 1;
        while (i + run < p.size() && p[i + run] == p[i]) ++run;
        const std::string hex{digits[p[i] >> 4], digits[p[i] & 15]};
        if (run >= 8) {
            // A run as one word of its own.
            if (line.back() != ' ') line += ' ';
            line += hex + "*" + std::to_string(run) + " ";
            i += run;
            continue;
        }
        line += hex;
        ++i;
    }
    if (line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace soak
