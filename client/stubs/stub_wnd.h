#pragma once
// Common part of the stand-in windows: a widget whose open flag `IsOpen` answers and `Show`
// sets, with the recording of construction, showing and the input the window is offered.
// Input operations return `m_inputResult` (nonzero takes the event), so tests can choose who
// handles a click.
#include <cstdint>
#include <string>

#include "client/net/record_reader.h"
#include "client/stubs/stub_log.h"
#include "client/ui/widget.h"

class CWinGame;
class CCharacter;

class CStubWnd : public CWidget {
public:
    explicit CStubWnd(const char* name, int x = 0, int y = 0, int width = 0, int height = 0)
        : CWidget(x, y, width, height), m_stubName(name) {
        stub_log::Record(std::string(name) + "::" + name + "()");
    }
    ~CStubWnd() override = default;
    CStubWnd(const CStubWnd&) = delete;
    CStubWnd& operator=(const CStubWnd&) = delete;

    bool IsOpen() override { return m_open != 0; }
    bool IsOpen() const { return m_open != 0; }
    void Show(bool on) override {
        m_open = on ? 1 : 0;
        m_dirty = 1;
        stub_log::Record(std::string(m_stubName) + "::Show(" + std::to_string(on ? 1 : 0) + ")");
    }
    void Show(int on) { Show(on != 0); }
    int Reset(int how) override {
        m_open = 0;
        stub_log::Record(std::string(m_stubName) + "::Reset(" + std::to_string(how) + ")");
        return 1;
    }
    void Draw(WCanvas&) override { ++m_drawCount; }
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override { return Input("OnLButtonDown", wParam, lParam); }
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override { return Input("OnButtonUp", wParam, lParam); }
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override { return Input("OnMouseMove", wParam, lParam); }
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override { return Input("OnRButtonDown", wParam, lParam); }
    int OnKeyDown(int key, LPARAM keyData) override { return Input("OnKeyDown", WPARAM(key), keyData); }
    // Typed characters, for the windows that take text.
    int OnChar(int character, LPARAM keyData) { return Input("OnChar", WPARAM(character), keyData); }

protected:
    void Call(const char* op, std::initializer_list<std::string> args) const {
        stub_log::Record(stub_log::Join((std::string(m_stubName) + "::" + op).c_str(), args));
    }
    int Input(const char* op, WPARAM wParam, LPARAM lParam) const {
        Call(op, {stub_log::Int((long long)wParam), stub_log::Int((long long)lParam)});
        return m_inputResult;
    }

public:
    const char* m_stubName;
    uint8_t m_open = 0;
    int m_inputResult = 0;
    int m_drawCount = 0;
};
