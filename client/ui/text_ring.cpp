/*
 * Hands out text copies from a fixed set of buffers used in turn and runs the converter over them
 * in System mode, with free functions that forward to the one global ring.
 */
#include "client/ui/text_ring.h"

#include "client/ui/coloured_text.h"

CTextRing g_textRing;

char* CTextRing::Copy(const char* text) {
    // The first buffer stands for them all: they are made together on first use, and Free nulls
    // them together, so a later copy makes them anew.
    if (!m_buffers[0]) {
        for (char*& b : m_buffers) b = new char[kBufferSize]();
    }
    char* copy = m_buffers[m_position];
    CopyTextCut(copy, kBufferSize, text);
    m_position = (m_position + 1) % kBuffers;
    return copy;
}

char* CTextRing::ConvertForDisplay(char* text) {
    if (!m_systemMode) return text;
    char* copy = Copy(text);
    // Without a converter the caller still gets the copy, not its own text.
    if (m_converter) m_converter->ConvertForDisplay(copy);
    return copy;
}

char* CTextRing::ConvertForSending(char* text) {
    if (!m_systemMode) return text;
    char* copy = Copy(text);
    if (m_converter) m_converter->ConvertForSending(copy);
    return copy;
}

char* CTextRing::ConvertInPlace(char* text) {
    if (!m_systemMode) return nullptr;
    if (m_converter && text) m_converter->ConvertForDisplay(text);
    return text;
}

void CTextRing::Free() {
    for (char*& b : m_buffers) {
        delete[] b;
        b = nullptr;
    }
    m_position = 0;
}

char* ConvertForDisplay(char* text) { return g_textRing.ConvertForDisplay(text); }
char* DisplayText(char* text) { return g_textRing.ConvertForDisplay(text); }
char* ConvertInPlace(char* text) { return g_textRing.ConvertInPlace(text); }
char* ConvertTextInPlace(char* text) { return g_textRing.ConvertInPlace(text); }
char* ConvertForSending(char* text) { return g_textRing.ConvertForSending(text); }
char* OutgoingText(char* text) { return g_textRing.ConvertForSending(text); }
