/*
 * Loads small text files under a size limit and takes numbers out of text. ReadEffectText fills a
 * string; ApplySpeedTrack and ParseImageCount each scan a NUL-terminated text and share
 * ReadNumber, whose saturated value and fits flag let one drop numbers that are too large and the
 * other clamp them.
 */
#include "client/actor/effect_texts.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "client/shell/log.h"
#include "platform/engine/file.h"

namespace {

// Reads an optionally signed decimal number after blanks, as "%d" would; false when there are
// no digits. `*out` saturates; `*fits` tells whether the number fits in 32 bits.
bool ReadNumber(const char*& p, int64_t* out, bool* fits) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    int64_t value = 0;
    *fits = true;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        // Growth stops past 2147483648, so 64 bits never overflow, yet the loop still consumes
        // every digit and leaves p behind the number.
        if (value <= int64_t(INT32_MAX) + 1) value = value * 10 + (*p - '0');
        if (value > int64_t(INT32_MAX) + 1) *fits = false;
    }
    // 2147483648 fits only with a minus sign.
    if (!negative && value > INT32_MAX) *fits = false;
    if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    *out = negative ? -value : value;
    return true;
}

}  // namespace

bool ReadEffectText(const char* path, std::string* text) {
    text->clear();
    WFile file;
    if (!path || file.Open(path) != 0) return false;
    const size_t size = size_t(file.GetSize());
    if (size > kMaxEffectTextSize) {
        AppendLog("kverror.txt", "effect text %s refused: %zu bytes\n", path, size);
        return false;
    }
    const char* bytes = reinterpret_cast<const char*>(file.GetData());
    text->assign(bytes, size ? strnlen(bytes, size) : 0);
    return true;
}

int ApplySpeedTrack(const char* text, int32_t* delays, int frameCount) {
    if (!text || !delays || frameCount <= 0) return 0;
    int applied = 0;
    for (const char* p = text; *p; ++p) {
        if ((*p != '@' && *p != ',') || p[1] != 'F' || p[2] != '(') continue;
        const char* q = p + 3;
        int64_t frame = 0, ms = 0;
        bool frameFits = false, msFits = false;
        // "@F(2):150,F(3):80" sets delays[2] to 150 and delays[3] to 80. Parsing moves q, not p,
        // so after a rejected mark the scan resumes at the next character.
        if (!ReadNumber(q, &frame, &frameFits) || *q != ')' || q[1] != ':') continue;
        q += 2;
        if (!ReadNumber(q, &ms, &msFits) || !frameFits || !msFits) continue;
        if (frame < 0 || frame >= frameCount) continue;
        // When a frame is marked twice the later mark wins, and both are counted.
        delays[frame] = int32_t(ms);
        ++applied;
    }
    return applied;
}

int32_t ParseImageCount(const char* text) {
    if (!text) return 0;
    int64_t value = 0;
    bool fits = false;
    if (!ReadNumber(text, &value, &fits)) return 0;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}
