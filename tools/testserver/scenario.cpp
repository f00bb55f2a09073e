/*
 * Reads scenario text into a flat list of steps and turns hex words into bytes. LoadScenario
 * starts a recursive reader at depth 0; an included file appends to the same vector where its
 * include line stands, so steps come out in reading order. Loading checks step names and include's
 * argument count, while other arguments stay text until ParseHexWords or InGamePayload decodes
 * them. Output vectors are appended to without clearing, and a failure leaves earlier additions in
 * place.
 */
#include "tools/testserver/scenario.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexWords(const std::vector<std::string>& words, size_t first, std::vector<uint8_t>* out) {
    for (size_t i = first; i < words.size(); ++i) {
        const std::string& w = words[i];
        const size_t star = w.find('*');
        if (star != std::string::npos) {
            // A star at index 2 proves that w[0] and w[1] exist, so its position is tested before
            // they are read.
            if (star != 2 || HexDigit(w[0]) < 0 || HexDigit(w[1]) < 0) return false;
            // strtol clamps a number too big for long, so the range check refuses that as well.
            const long count = std::strtol(w.c_str() + 3, nullptr, 10);
            if (count < 0 || count > 1000000) return false;
            out->insert(out->end(), static_cast<size_t>(count), static_cast<uint8_t>(HexDigit(w[0]) * 16 + HexDigit(w[1])));
            continue;
        }
        if (w.size() % 2) return false;
        for (size_t k = 0; k < w.size(); k += 2) {
            const int hi = HexDigit(w[k]), lo = HexDigit(w[k + 1]);
            if (hi < 0 || lo < 0) return false;
            out->push_back(static_cast<uint8_t>(hi * 16 + lo));
        }
    }
    return true;
}

// args[0] is taken as the type and skipped, so a step with nothing after it succeeds and adds no
// bytes.
bool InGamePayload(const ScenarioStep& step, int64_t now, std::vector<uint8_t>* out) {
    if (step.args.empty()) return false;
    for (size_t i = 1; i < step.args.size(); ++i) {
        const std::string& w = step.args[i];
        if (w.rfind("now+", 0) == 0 || w.rfind("now-", 0) == 0) {
            // Skipping 3 characters keeps the sign for strtoll: with now = 1000, "now-5" gives 995
            // (0x3E3), written as E3 03 00 00.
            const uint32_t t = static_cast<uint32_t>(now + std::strtoll(w.c_str() + 3, nullptr, 10));
            for (int k = 0; k < 4; ++k) out->push_back(static_cast<uint8_t>((t >> (8 * k)) & 0xFF));
        } else if (!ParseHexWords({w}, 0, out)) {
            return false;
        }
    }
    return true;
}

namespace {

// Included files may include others, up to this depth (a file that includes itself stops here).
constexpr int kMaxIncludeDepth = 8;

bool LoadScenarioFile(const std::string& path, std::vector<ScenarioStep>* steps, std::string* error, int depth) {
    // A new command has to be listed here too, or the loader rejects its line.
    static const std::set<std::string> known = {"accept", "hello", "keymsg", "badkey", "short", "long",
                                                "text", "longtext", "empty", "bytes", "send", "expect",
                                                "expectraw", "quiet", "sleep", "close", "log", "loginkey",
                                                "checkpassword", "demo", "ingame", "ingamewait", "dropafter", "keylate", "enterat", "silent", "closeon",
                                                "include", "answer", "trickle", "on", "reply", "arrive", "walkanswers",
                                                "burst", "ingameburst", "hangup", "ingamewhen", "dropwhen", "answerwhen", "keywhen"};
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline removes just the newline, so a CRLF file would otherwise leave a carriage return
        // in rest.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        ScenarioStep step;
        step.line = number;
        std::istringstream words(line.substr(start));
        words >> step.command;
        for (std::string w; words >> w;) step.args.push_back(w);
        // args loses the spacing between words, so rest is cut from the raw line and keeps it,
        // trailing blanks included.
        const size_t after = line.find_first_of(" \t", start);
        if (after != std::string::npos) {
            const size_t restStart = line.find_first_not_of(" \t", after);
            if (restStart != std::string::npos) step.rest = line.substr(restStart);
        }
        if (!known.count(step.command)) {
            *error = path + ":" + std::to_string(number) + ": unknown step \"" + step.command + "\"";
            return false;
        }
        if (step.command == "include") {
            const std::string where = path + ":" + std::to_string(number) + ": ";
            if (step.args.size() != 1) {
                *error = where + "include takes one file name";
                return false;
            }
            // The top file has depth 0, so files at depths 0 to 8 are read and an include met at
            // depth 8 fails.
            if (depth >= kMaxIncludeDepth) {
                *error = where + "includes nested too deep";
                return false;
            }
            // A relative name is found beside the including file.
            std::string included = step.args[0];
            const size_t slash = path.find_last_of('/');
            // Words read with >> are never empty, so included[0] exists. From "a/b", the name "c"
            // becomes "a/c".
            if (included[0] != '/' && slash != std::string::npos) included = path.substr(0, slash + 1) + included;
            if (!LoadScenarioFile(included, steps, error, depth + 1)) return false;
            continue;
        }
        steps->push_back(step);
    }
    return true;
}

}  // namespace

bool LoadScenario(const std::string& path, std::vector<ScenarioStep>* steps, std::string* error) {
    return LoadScenarioFile(path, steps, error, 0);
}
