#pragma once
// The common part of the stand-in screens: an open flag that IsOpen answers and Show sets, and
// input operations that report what they receive and return a result a test can choose.
#include <cstdint>
#include <string>

#include "client/ui/widget.h"

class CStandInScreen : public CWidget {
public:
    CStandInScreen(const char* name, int x, int y, int width, int height);
    ~CStandInScreen() override;

    bool IsOpen() override { return m_open != 0; }
    void Show(bool open) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int virtualKey, LPARAM lParam) override;
    int Reset(int value) override;

    // Typed characters, for the screens that take text.
    int OnChar(int character, LPARAM keyData);

    const char* Name() const { return m_name; }

    uint8_t m_open = 0;
    // What the input operations return: nonzero takes the event.
    int m_inputResult = 0;
    int m_drawCount = 0;

protected:
    void Note(const char* operation, long long a, long long b) const;

private:
    const char* m_name;
};
