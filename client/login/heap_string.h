#pragma once
// A text on the heap, as the XML wrapper hands texts out: a zero-filled buffer, the length in
// use and the bytes allocated (the requested size + 1).

class CHeapString {
public:
    CHeapString();                          // empty: no buffer
    explicit CHeapString(const char* text); // capacity length + 1
    explicit CHeapString(char ch);          // capacity 1024 holding one character
    CHeapString(const CHeapString& other);
    virtual ~CHeapString();
    CHeapString& operator=(const CHeapString& other);
    CHeapString& operator=(const char* text);

    // 1 when the texts are equal byte by byte up to the NUL (an empty holder equals "").
    int Equals(const char* text) const;
    // Makes room for n characters: nothing when n is below the capacity, else a zeroed buffer of
    // n + 1 bytes that keeps the text.
    void Reserve(int n);
    // Clears the whole buffer and prints into it, cut to the capacity; nothing without a buffer.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Append(const char* text);
    void Append(const CHeapString& other);

    const char* Text() const { return m_buffer ? m_buffer : ""; }
    int Length() const { return m_length; }
    int Capacity() const { return m_capacity; }

private:
    void Assign(const char* text, int length);

    char* m_buffer;
    int m_length;
    int m_capacity;
};
