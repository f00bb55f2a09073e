// The tutorial guide's outside input: the bytes of a tip file through the tip-file reader, and
// tip records (record 99's payload) through the guide's AddTip. The first byte picks which. A
// tip read back must stay within its fields and read the same after being written.
#include <cstdint>
#include <cstring>
#include <string>

#include "client/net/record_reader.h"
#include "client/quest/tutorial_guide.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void CheckTip(const TutorialTip& tip) {
    Check(strnlen(tip.title, sizeof tip.title) < sizeof tip.title);
    Check(strnlen(tip.text, sizeof tip.text) < sizeof tip.text);
}

// A guide without art or files: it only keeps tips.
CTutorialGuide* Guide() {
    static CTutorialGuide* guide = new CTutorialGuide(0);
    return guide;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const size_t n = size - 1;
    if (data[0] % 2 == 0) {
        for (const TutorialTip& tip : ParseTutorialTips(rest, n)) {
            CheckTip(tip);
            const std::string line = FormatTutorialTip(tip);
            const auto again = ParseTutorialTips(line.data(), line.size());
            Check(again.size() == 1 && again[0].id == tip.id && FormatTutorialTip(again[0]) == line);
        }
    } else {
        CTutorialGuide* guide = Guide();
        guide->AddTip(CRecordReader(data + 1, n));
        for (const TutorialTip& tip : guide->m_tips) {
            CheckTip(tip);
            Check(std::strchr(tip.text, '\r') == nullptr && std::strchr(tip.text, '\n') == nullptr);
            // Whatever a tip holds, its line is one line of three fields.
            const std::string line = FormatTutorialTip(tip);
            Check(line.find('\n') == line.size() - 1);
        }
        if (guide->m_tips.size() > 200) guide->m_tips.clear();
    }
    return 0;
}
