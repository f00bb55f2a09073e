#pragma once
// The System-mode text ring: every text shown or sent can be run through the main window's
// code-page converters on a copy. Ten 512-byte copies are handed out in turn, so a returned copy
// stays valid until ten more have been made; callers use it at once.
// Outside System mode the texts pass through untouched.

// The main window's converter block: convert for display and for sending, in place.
// This client's converters leave the text as it is.
class CTextConverter {
public:
    virtual ~CTextConverter() = default;
    virtual void ConvertForDisplay(char* text) {}
    virtual void ConvertForSending(char* text) {}
};

class CTextRing {
public:
    static constexpr int kBuffers = 10;
    static constexpr int kBufferSize = 512;

    CTextRing() = default;
    ~CTextRing() { Free(); }
    CTextRing(const CTextRing&) = delete;
    CTextRing& operator=(const CTextRing&) = delete;

    // Switched on by the System setting at start-up.
    void SetSystemMode(bool on) { m_systemMode = on; }
    bool SystemMode() const { return m_systemMode; }
    // The converter block in use (the main window's); null means no conversion.
    void SetConverter(CTextConverter* converter) { m_converter = converter; }

    char* ConvertForDisplay(char* text);
    char* ConvertForSending(char* text);
    // Runs the display conversion on the caller's own text (System mode only; else null).
    char* ConvertInPlace(char* text);

    // Frees the buffers (the main window's destructor).
    void Free();
    int Position() const { return m_position; }

private:
    char* Copy(const char* text);

    bool m_systemMode = false;
    CTextConverter* m_converter = nullptr;
    char* m_buffers[kBuffers] = {};
    int m_position = 0;
};

extern CTextRing g_textRing;

char* ConvertForDisplay(char* text);
char* DisplayText(char* text);
char* ConvertInPlace(char* text);
char* ConvertTextInPlace(char* text);
char* ConvertForSending(char* text);
char* OutgoingText(char* text);
