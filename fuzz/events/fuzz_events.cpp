// The event windows' outside input: record 160 through the vote window, record 164 sub-type 1
// through the gourd window and sub-type 2 through the channel window, and team sub-type 25
// payloads through the dice window. The first byte picks the window.
#include <cstdint>
#include <cstring>

#include "client/net/record_reader.h"
#include "client/quest/compete_wnd.h"
#include "client/quest/gourd_channel_wnd.h"
#include "client/quest/gourd_wnd.h"
#include "client/quest/throw_sice_wnd.h"
#include "client/ui/list_box.h"
#include "fuzz/fuzz_window.h"

using fuzz_support::Check;
using fuzz_support::Window;

// Hands the bytes after the first to one of four event windows as a message, then traps if a
// count, text field or step breaks its bounds. Each window is made on first use and kept for the
// run, so state left by one input meets the next that picks the same window.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const CRecordReader rest(data + 1, size - 1);
    switch (mode % 4) {
    case 0: {
        CCompeteWnd* w = Window<CCompeteWnd>();
        w->OnMessage(nullptr, rest);
        Check(w->m_count >= 0 && w->m_count <= CCompeteWnd::kCandidates);
        Check(w->m_list->GetRowCount() == w->m_count);
        // strnlen gives the whole field size when no NUL is found, so the strict comparison
        // demands a terminator inside the field.
        for (int i = 0; i < w->m_count; ++i)
            Check(strnlen(w->m_candidates[i].name, sizeof w->m_candidates[i].name) < sizeof w->m_candidates[i].name);
        // Bit 7 leaves the remainder by 4 alone: 0x00 and 0x80 both land here, but only 0x80 hides
        // the window.
        if (mode & 0x80) w->Show(false);
        break;
    }
    case 1: {
        CGourdWnd* w = Window<CGourdWnd>();
        w->SetData(rest);
        Check(strnlen(w->m_playerName, sizeof w->m_playerName) < sizeof w->m_playerName);
        break;
    }
    case 2: {
        CGourdChannelWnd* w = Window<CGourdChannelWnd>();
        w->OnMessage(rest);
        for (const CGourdChannelWnd::Channel& c : w->m_channels) Check(strnlen(c.name, sizeof c.name) < sizeof c.name);
        // Channels can outlast an input, so emptying past 200 limits what later inputs walk.
        if (w->m_channels.size() > 200) w->ClearChannels();
        break;
    }
    default: {
        CThrowSiceWnd* w = Window<CThrowSiceWnd>();
        w->Show(true);
        w->SetItem(rest);
        Check(strnlen(w->m_itemText, sizeof w->m_itemText) < sizeof w->m_itemText);
        // Left uninitialised, so the terminator checked below must come from LayoutText.
        char lines[CThrowSiceWnd::kTextBytes];
        CThrowSiceWnd::LayoutText(w->m_itemText, lines, sizeof lines);
        Check(strnlen(lines, sizeof lines) < sizeof lines);
        Check(w->m_elapsed >= 0 && w->m_elapsed <= CThrowSiceWnd::kBarSteps);
        break;
    }
    }
    return 0;
}
