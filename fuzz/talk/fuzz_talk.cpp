// The quest windows' outside input: talk texts through the NPC talk window, record 87 payloads
// through the take-task window and record 169 sub-type 26 payloads through the task log, which
// the input then sorts by a column it picks. The first byte picks the window.
#include <cstdint>
#include <cstring>
#include <string>

#include "client/net/record_reader.h"
#include "client/quest/take_task_wnd.h"
#include "client/quest/talk_wnd.h"
#include "client/quest/task_log_wnd.h"
#include "fuzz/fuzz_window.h"

using fuzz_support::Check;
using fuzz_support::Window;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const uint8_t* rest = data + 1;
    const size_t n = size - 1;
    switch (mode % 3) {
    case 0: {
        CTalkWnd* w = Window<CTalkWnd>();
        const std::string text(reinterpret_cast<const char*>(rest), n);
        w->SetText(text.c_str());
        Check(w->m_optionCount >= 0 && w->m_optionCount <= CTalkWnd::kAnswers);
        Check(strnlen(w->m_text, sizeof w->m_text) < sizeof w->m_text);
        for (int i = 0; i < w->m_optionCount; ++i)
            Check(strnlen(w->m_optionLines[i], sizeof w->m_optionLines[i]) <= size_t(CTalkWnd::kCommandSize));
        break;
    }
    case 1: {
        CTakeTaskWnd* w = Window<CTakeTaskWnd>();
        w->SetTask(CRecordReader(rest, n));
        Check(strnlen(w->m_text, sizeof w->m_text) < sizeof w->m_text);
        Check(strnlen(w->m_command, sizeof w->m_command) < sizeof w->m_command);
        break;
    }
    default: {
        CTaskLogWnd* w = Window<CTaskLogWnd>();
        w->OnMessage(CRecordReader(rest, n));
        w->Sort(1 + (mode >> 2) % 6);
        for (const TaskRecord& t : w->m_tasks) {
            Check(strnlen(t.name1, sizeof t.name1) < sizeof t.name1 && strnlen(t.info, sizeof t.info) < sizeof t.info);
            Check(strnlen(t.name2, sizeof t.name2) < sizeof t.name2 && strnlen(t.place, sizeof t.place) < sizeof t.place);
        }
        if (w->m_tasks.size() > 1000) w->m_tasks.clear();
        break;
    }
    }
    return 0;
}
