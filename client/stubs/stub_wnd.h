#pragma once
// Common part of the stand-in windows: the open flag that `IsOpen` answers and `Show` sets,
// and the recording of construction and showing.
#include <cstdint>
#include <string>

#include "client/net/record_reader.h"
#include "client/stubs/stub_log.h"

class CWinGame;
class CCharacter;

class CStubWnd {
public:
    explicit CStubWnd(const char* name) : m_stubName(name) {
        stub_log::Record(std::string(name) + "::" + name + "()");
    }
    virtual ~CStubWnd() = default;
    CStubWnd(const CStubWnd&) = delete;
    CStubWnd& operator=(const CStubWnd&) = delete;

    int IsOpen() const { return m_open; }
    void Show(int on) {
        m_open = on ? 1 : 0;
        stub_log::Record(std::string(m_stubName) + "::Show(" + std::to_string(on) + ")");
    }
    void Reset(int how) {
        m_open = 0;
        stub_log::Record(std::string(m_stubName) + "::Reset(" + std::to_string(how) + ")");
    }

protected:
    void Call(const char* op, std::initializer_list<std::string> args) const {
        stub_log::Record(stub_log::Join((std::string(m_stubName) + "::" + op).c_str(), args));
    }

public:
    const char* m_stubName;
    uint8_t m_open = 0;
};
