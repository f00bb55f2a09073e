/*
 * Turns the product text into a vector of entries and finds entries in it by id or by name.
 * Loading reads the file out of its pack, parses it line by line and converts the names to display
 * form. Parsing copies what it needs, so the table outlives the file buffer. A file that fails to
 * open gives an empty table, and lookups in that return -1.
 */
#include "client/items/life_product.h"

#include <cstring>

#include "client/ui/text_ring.h"
#include "platform/engine/file.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// One "%d" field inside [pos, end): blanks, a sign, digits. Values past the int range stop at
// its ends. False without a digit.
bool ReadNumber(const char* text, size_t end, size_t* pos, int32_t* out) {
    size_t p = *pos;
    while (p < end && IsBlank(text[p])) ++p;
    bool negative = false;
    if (p < end && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    if (p >= end || text[p] < '0' || text[p] > '9') return false;
    int64_t value = 0;
    while (p < end && text[p] >= '0' && text[p] <= '9') {
        // Digits past the range are skipped but not added, so the sum stays far inside 64 bits:
        // 99999999999 stops growing at 9999999999 and is then cut to INT32_MAX.
        if (value <= INT32_MAX) value = value * 10 + (text[p] - '0');
        ++p;
    }
    if (negative) value = -value;
    *out = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int32_t(value);
    *pos = p;
    return true;
}

}  // namespace

std::vector<LifeProduct> ParseLifeProducts(const char* text, size_t size, size_t limit) {
    std::vector<LifeProduct> out;
    if (!text) return out;
    size_t line = 0;
    while (line < size && out.size() < limit) {
        const void* feed = std::memchr(text + line, '\n', size - line);
        const size_t end = feed ? size_t(static_cast<const char*>(feed) - text) : size;
        // A NUL ends the text as it ends a C string.
        const void* nul = std::memchr(text + line, 0, end - line);
        const size_t stop = nul ? size_t(static_cast<const char*>(nul) - text) : end;
        LifeProduct p;
        size_t pos = line;
        // A blank or malformed line ends the whole table, not just its own entry; entries already
        // read are kept.
        if (!ReadNumber(text, stop, &pos, &p.id) || !ReadNumber(text, stop, &pos, &p.imageId)) break;
        // The name: after the line's second space, up to the line feed less a carriage return.
        size_t nameEnd = stop;
        if (nameEnd > line && nameEnd == end && text[nameEnd - 1] == '\r') --nameEnd;
        // Spaces are counted from the line start, apart from the number parsing: "12 340 Iron"
        // gives the name Iron. With fewer than two spaces the name stays empty.
        size_t at = line, spaces = 0;
        while (at < nameEnd && spaces < 2)
            if (text[at++] == ' ') ++spaces;
        if (spaces == 2) {
            // At most 19 bytes are copied; the zeroed field supplies the terminator.
            const size_t n = std::min(nameEnd - at, sizeof p.name - 1);
            std::memcpy(p.name, text + at, n);
        }
        out.push_back(p);
        if (!feed || nul) break;
        line = end + 1;
    }
    return out;
}

std::vector<LifeProduct> LoadLifeProducts() {
    std::vector<LifeProduct> table;
    WFile::OpenDataFile(kLifeProductPack);
    WFile file;
    if (file.Open(kLifeProductFile) == 0)
        table = ParseLifeProducts(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
    file.Close();
    WFile::CloseDataFile(kLifeProductPack);
    for (LifeProduct& p : table) {
        ConvertInPlace(p.name);
        p.name[sizeof p.name - 1] = 0;
    }
    return table;
}

int FindLifeProductById(const std::vector<LifeProduct>& table, int32_t id) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].id == id) return int(i);
    return -1;
}

int FindLifeProductByName(const std::vector<LifeProduct>& table, const char* name) {
    if (!name) return -1;
    for (size_t i = 0; i < table.size(); ++i)
        if (std::strcmp(table[i].name, name) == 0) return int(i);
    return -1;
}
