/*
 * Ties a window to the sender id given at construction; both flags start clear.
 */
#pragma once
// Stand-in: a private chat window.
#include "client/stubs/stub_wnd.h"

class CChatWnd : public CStubWnd {
public:
    explicit CChatWnd(int32_t sender) : CStubWnd("CChatWnd"), m_senderId(sender) {}
    int32_t m_senderId;
    uint8_t m_minimised = 0;
    uint8_t m_newMessage = 0;
};
