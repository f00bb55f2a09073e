// The checked-in routing table: records and the calls they must make.
#include "tests/client/dispatch/routing_table.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

// The header gives the length. A first byte n is followed by n more bytes, so 5 means 6 in all.
// Two 0xFF bytes mark the long form, whose 16-bit value at bytes 2 and 3, low byte first, is 3
// less than the total: FF FF 2C 01 gives 300 + 3 = 303 bytes.
std::vector<uint8_t> RoutingRow::Wire() const {
    size_t length = record[0] == 0xFF && record[1] == 0xFF ? (record[2] | record[3] << 8) + 3u : record[0] + 1u;
    return std::vector<uint8_t>(record.begin(), record.begin() + static_cast<long>(length));
}

// Payload tokens: bN byte, wN 16-bit, dN 32-bit, "text" (NUL added), xHEX raw bytes.
namespace {
Bytes ParsePayload(std::istringstream& in) {
    Bytes b;
    std::string tok;
    // Skipping blanks first lets peek() see the token's first character, and the blank before the
    // arrow then ends the loop instead of giving an empty token.
    while (in >> std::ws && !in.eof()) {
        if (in.peek() == '"') {
            in.get();
            std::string text;
            // Reads up to the closing quote, so the text may hold spaces; a quote inside it cannot
            // be written.
            std::getline(in, text, '"');
            b.Str(text);
            continue;
        }
        in >> tok;
        long long v = tok.size() > 1 && tok[0] != 'x' ? std::stoll(tok.substr(1)) : 0;
        switch (tok[0]) {
            case 'b': b.U8(static_cast<int>(v)); break;
            case 'w': b.I16(static_cast<int>(v)); break;
            case 'd': b.I32(v); break;
            case 'x':
                // Two hex digits make a byte and an odd last digit is dropped: x0aff1 gives 0A and
                // FF.
                for (size_t i = 1; i + 1 < tok.size(); i += 2) b.U8(std::stoi(tok.substr(i, 2), nullptr, 16));
                break;
            default: ADD_FAILURE() << "bad token " << tok;
        }
    }
    return b;
}

}  // namespace

std::vector<RoutingRow> LoadRoutingTable(const char* name, size_t first, size_t step) {
    std::filesystem::path path = std::filesystem::path(TOVARIN_TEST_SOURCE_DIR) / name;
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << path;
    std::vector<RoutingRow> rows;
    std::string text;
    int n = 0;
    size_t index = 0;
    while (std::getline(file, text)) {
        ++n;
        if (text.empty() || text[0] == '#') continue;
        size_t arrow = text.find("=>");
        if (arrow == std::string::npos) {
            ADD_FAILURE() << "line " << n << " has no =>";
            continue;
        }
        // Only lines with an arrow advance the index, so comments and blank lines do not shift the
        // slices: first 3 with step 8 keeps rows 3, 11, 19. No row matches unless first is below
        // step.
        if (index++ % step != first) continue;
        RoutingRow row;
        row.line = n;
        row.source = text.substr(0, arrow);
        std::istringstream in(row.source);
        std::string form;
        int type = 0;
        in >> form >> type;
        Bytes payload = ParsePayload(in);
        if (form == "L")
            row.record = LongRecord(type, payload);
        else if (form.rfind("S@", 0) == 0)
            row.record = ShortRecordWithLength(std::stoi(form.substr(2)), type, payload);
        else
            row.record = ShortRecord(type, payload);
        std::string calls = text.substr(arrow + 2);
        size_t pos = 0;
        while (pos < calls.size()) {
            // The separator includes its spaces, so a bare semicolon inside a call does not split
            // it. Blank pieces are dropped below, so a row with nothing after the arrow expects no
            // calls.
            size_t bar = calls.find(" ; ", pos);
            std::string call = calls.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
            size_t a = call.find_first_not_of(' ');
            size_t z = call.find_last_not_of(' ');
            if (a != std::string::npos) row.expected.push_back(call.substr(a, z - a + 1));
            if (bar == std::string::npos) break;
            pos = bar + 3;
        }
        rows.push_back(row);
    }
    return rows;
}

void CheckRoutingRows(const std::vector<RoutingRow>& rows, bool print,
                      const std::function<std::vector<std::string>(const RoutingRow&)>& callsOf) {
    for (const RoutingRow& row : rows) {
        const std::vector<std::string> calls = callsOf(row);
        if (print) {
            std::string joined;
            for (const auto& c : calls) joined += (joined.empty() ? "" : " ; ") + c;
            // The source keeps the blank that stood before the arrow, so none is added here.
            std::printf("%s=> %s\n", row.source.c_str(), joined.c_str());
            continue;
        }
        EXPECT_EQ(calls, row.expected) << "table line " << row.line << ": " << row.source;
    }
}
