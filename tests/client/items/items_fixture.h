#pragma once
// A game folder with the bag window's art, the game screen, the hero and its scene character,
// the command lines the client sends, and item records fed through the dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/actor/hero.h"
#include "client/dispatch/dispatch.h"
#include "client/actor/item_bag.h"
#include "client/items/item_ext_bag_wnd.h"
#include "client/items/item_links.h"
#include "client/items/item_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/send_command.h"
#include "client/ui/mouse_cursor.h"
#include "platform/win32/clock.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/temp_dir.h"

namespace items_test {

// A short record: type and payload.
class Rec {
public:
    explicit Rec(int type) { m_bytes = {0, uint8_t(type)}; }
    Rec& U8(int v) { m_bytes.push_back(uint8_t(v)); return *this; }
    Rec& I16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    Rec& I32(int32_t v) {
        for (int k = 0; k < 4; ++k) U8(int((uint32_t(v) >> (8 * k)) & 0xFF));
        return *this;
    }
    Rec& Str(const std::string& s) {
        for (char c : s) U8(uint8_t(c));
        return U8(0);
    }
    Rec& Raw(const std::string& s) {
        for (char c : s) U8(uint8_t(c));
        return *this;
    }
    // Sends it through the dispatcher.
    void Send() {
        std::vector<uint8_t> r = m_bytes;
        r[0] = uint8_t(r.size());
        r.resize(r.size() + 64, 0);   // the receive buffer is zero-filled past the record
        DispatchServerMessage(r.data(), r.size());
    }
    std::vector<uint8_t> m_bytes;
};

// Writes a .tcb picture of w x h (offset ox, oy) below the current folder.
void WritePicture(const std::string& path, int w, int h, int ox = 0, int oy = 0);
// Writes a .tca strip of `frames` frames of w x h.
void WriteStrip(const std::string& path, int w, int h, int frames);
// The art the bag windows load.
void WriteBagArt();

}  // namespace items_test

class ItemsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Record 43: an item in bag slot `slot` (0..95).
    void GiveItem(int slot, int32_t id, int32_t templateId, int count, int kind, const std::string& name = "Herb");
    CItemBag& Bag() { return *g_winGame->m_itemBag; }
    CMouseCursor& Cursor() { return *g_winGame->m_cursor; }
    // The bag window, made and shown.
    CItemWnd& Window();
    // A mouse message's packed point for a point relative to a window.
    static LPARAM At(const CWidget& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }
    // The centre of cell `cell` of the bag window.
    static LPARAM AtCell(const CItemWnd& w, int cell) {
        return At(w, CItemWnd::CellX(cell) + 19, CItemWnd::CellY(cell) + 19);
    }
    std::vector<std::string> TakeSent() {
        std::vector<std::string> out;
        out.swap(m_sent);
        return out;
    }

    test_support::TempDir m_dir;
    std::unique_ptr<test_support::ScopedCurrentDir> m_cd;
    std::unique_ptr<clock_facade::ManualClock> m_clock;
    std::vector<std::string> m_sent;
};
