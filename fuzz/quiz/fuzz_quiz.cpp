// The quiz window's outside input: database texts through the UTF-8 decoder and the GBK
// conversion, and record 169 sub-type 27 payloads (the ranking text among them) followed by
// mouse input at times the input chooses. The first byte picks the mode.
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/net/record_reader.h"
#include "client/quest/intelligence_question_wnd.h"
#include "client/ui/dialog_services.h"
#include "platform/win32/clock.h"

namespace {

CIntelligenceQuestionWnd* Window() {
    static CIntelligenceQuestionWnd* w = [] {
        g_dialogServices.sendCommand = [](const char* line) {
            volatile size_t n = std::strlen(line);
            (void)n;
        };
        return new CIntelligenceQuestionWnd(nullptr, 0, 0, 0, 0);
    }();
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static clock_facade::ManualClock clock(1000);
    const uint8_t mode = data[0];
    const uint8_t* rest = data + 1;
    const size_t n = size - 1;
    if (mode % 2 == 0) {
        char16_t units[CIntelligenceQuestionWnd::kTextSize];
        const int count = DecodeQuizUtf8(reinterpret_cast<const char*>(rest), n, units, CIntelligenceQuestionWnd::kTextSize);
        char field[CIntelligenceQuestionWnd::kTextSize];
        const size_t written = QuizUtf16ToGbk(units, count, field, 1 + mode % sizeof field);
        if (std::strlen(field) != written) __builtin_trap();
        return 0;
    }
    // A record: its length byte, type 169, sub-type 27 and the input as the rest, exactly as
    // long as the record.
    std::vector<uint8_t> record = {uint8_t(n + 3 > 255 ? 255 : n + 3), 169, 27};
    record.insert(record.end(), rest, rest + n);
    CIntelligenceQuestionWnd* w = Window();
    w->OnMessage(CRecordReader(record.data(), record.size()));
    // Then a click and a move somewhere, after a time the mode byte picks.
    clock.Advance(uint32_t(mode >> 1) * 250);
    const int x = w->m_x + (n ? rest[0] : 0) * 2, y = w->m_y + (n > 1 ? rest[1] : 0) * 2;
    w->OnMouseMove(0, LPARAM(x | (y << 16)));
    w->OnLButtonDown(0, LPARAM(x | (y << 16)));
    w->OnButtonUp(0, LPARAM(x | (y << 16)));
    for (const auto& entry : w->m_ranking)
        if (strnlen(entry.name, sizeof entry.name) >= sizeof entry.name) __builtin_trap();
    return 0;
}
