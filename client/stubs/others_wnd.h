#pragma once
// Stand-in: the chat side panel of the game screen.
// It records every call for the tests; the window's own code replaces it.
#include <string>

#include "client/stubs/stub_wnd.h"
#include "client/ui/chat_list.h"

class CScrollBar;

class COthersWnd : public CStubWnd {
public:
    static constexpr int kChatLists = 7;
    COthersWnd(void* instance, int x, int y, int w, int h) : CStubWnd("COthersWnd") {}

    // Chat list i took a message: the panel follows it. Recorded as one call, the message's
    // lines joined, with the tag of its last line.
    void FollowChatList(int i, CChatList* list) {
        if (i < 0 || i >= kChatLists || !list || list->m_ringSize <= 0) return;
        int& seen = m_chatSeen[i];
        const int held = list->GetLineCount();
        const int before = ((seen - list->m_first) % list->m_ringSize + list->m_ringSize) % list->m_ringSize;
        if (before > held) seen = list->m_first;
        std::string text;
        int tag = 0;
        for (int l = seen; l != list->m_write; l = list->Step(l, 1)) {
            text += list->LineText(l);
            tag = list->m_lineTag[l];
        }
        seen = list->m_write;
        STUB_CALL("CChatList::AddLine", stub_log::Int(i), stub_log::Str(text.c_str()), stub_log::Int(tag));
    }
    int m_chatSeen[kChatLists] = {};

    // The emote and phrase pages: which one shows (0 none), and the phrase texts.
    static constexpr int kEmotePage = 1, kPhrasePage = 2;
    static constexpr int kPhrases = 200, kPhraseSize = 16;
    const char* Phrase(int entry) const { return entry >= 0 && entry < kPhrases ? m_phrases[entry] : nullptr; }
    int32_t m_mode = 0;
    // The HUD's skin for the panel's buttons, and the panel's layout (1 the second one).
    void CreateButtons(int skin) { Call("CreateButtons", {stub_log::Int(skin)}); }
    void SelectLayout(int layout) {
        m_layout = layout;
        Call("SelectLayout", {stub_log::Int(layout)});
    }
    int32_t m_layout = 0;
    // The scroll bars of the seven chat lists, while the panel shows them.
    uint8_t m_scrollBarsShown = 0;
    CScrollBar* m_scrollBars[kChatLists] = {};
    char m_phrases[kPhrases][kPhraseSize + 1] = {};
};
