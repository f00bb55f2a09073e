// The quest log's record 81 payloads (from the record's byte 2): each input is a run of
// payloads, each preceded by its length byte, fed in turn with the introduction asked for after
// every one, so that inserts, removals and selections interleave. Each input leaves the window
// empty again, so that it frees what it made (the leak check runs only where one does not).
#include <cstdint>
#include <string>

#include "client/net/record_reader.h"
#include "client/quest/quest_wnd.h"
#include "client/ui/list_box.h"
#include "fuzz/fuzz_window.h"

using fuzz_support::Check;
using fuzz_support::Window;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQuestWnd* w = Window<CQuestWnd>();
    size_t at = 0;
    while (at < size) {
        const size_t length = data[at++];
        const size_t n = length < size - at ? length : size - at;
        w->OnQuestList(CRecordReader(data + at, n));
        at += n;
        if (CListBox* list = w->ListOf(w->m_tab)) list->m_selected = int(n % 4);
        w->RequestIntro();
        for (int tab = 1; tab <= 2; ++tab) Check(w->ListOf(tab)->GetRowCount() <= CQuestWnd::kTabEntries);
        Check(w->m_selected >= -1 && w->m_selected < CQuestWnd::kEntries);
    }
    w->ClearAll();
    // Clearing keeps the texts' storage, which later inputs would hand from entry to entry.
    for (int e = 0; e < CQuestWnd::kEntries; ++e) {
        std::string().swap(w->m_names[e]);
        std::string().swap(w->m_intros[e]);
    }
    return 0;
}
