/*
 * Builds and tears down the world the item window tests run in, and feeds it items as server
 * records. SetUp enters a temporary folder, writes placeholder art there, then creates the clock
 * and the dispatch world and hooks outgoing commands into m_sent. GiveItem goes through the
 * dispatcher instead of touching the bag, so tests exercise the record parsing too.
 */
#include "tests/client/items/items_fixture.h"

#include "tests/support/call_log.h"

#include <cstdio>
#include <filesystem>

#include "client/dispatch/dispatch.h"
#include "client/items/item_image_cache.h"
#include "tests/support/picture_files.h"

namespace items_test {

void WritePicture(const std::string& path, int w, int h, int ox, int oy) {
    // A failed ASSERT only returns from this helper; the calling test is marked failed but carries
    // on.
    ASSERT_TRUE(test_support::WritePicture(path, w, h, ox, oy)) << path;
}

void WriteStrip(const std::string& path, int w, int h, int frames) {
    ASSERT_TRUE(test_support::WriteStrip(path, w, h, frames)) << path;
}

void WriteBagArt() {
    WritePicture("menu/itemwnd/back.tcb", 252, 340);
    WritePicture("menu/itemwnd/back1.tcb", 130, 130);
    WritePicture("menu/itemwnd/back2.tcb", 168, 168);
    WritePicture("menu/itemwnd/back3.tcb", 246, 206);
    WriteStrip("menu/itemwnd/button0.tca", 48, 20, 1);
    WriteStrip("menu/itemwnd/button6.tca", 48, 36, 4);
    WriteStrip("menu/itemwnd/button12.tca", 48, 36, 4);
    WriteStrip("menu/itemwnd/button24.tca", 48, 36, 4);
    WritePicture("menu/share/selbox.tcb", 40, 40);
    WriteStrip("menu/share/close.tca", 16, 16, 4);
    WriteStrip("menu/share/newbutton.tca", 64, 22, 4);
    WritePicture("menu/main/forbit.tcb", 40, 40);
    WriteStrip("menu/main/freeze.tca", 32, 32, 10);
    WriteStrip("menu/share/useactive.tca", 32, 32, 4);
    WritePicture("item/bag/01.tcb", 30, 30, -15, -15);
}

}  // namespace items_test

void ItemsTest::SetUp() {
    // Must come before WriteBagArt, whose relative paths would otherwise land in the folder the
    // tests were started from.
    m_cd = std::make_unique<test_support::ScopedCurrentDir>(m_dir.Path());
    items_test::WriteBagArt();
    m_clock = std::make_unique<clock_facade::ManualClock>(100000, 1700000000);
    test_support::MakeDispatchWorld();
    g_sendCommandHook = [this](char* line, int length) { m_sent.emplace_back(line, static_cast<size_t>(length)); };
    // These statics outlive a test, so use times and warnings left by one would leak into the
    // next.
    CItemWnd::s_lastUse = 0;
    CItemExtBagWnd::s_lastUse = 0;
    for (int64_t& t : CItemWnd::s_lastExpiryWarning) t = 0;
    call_log::Clear();
}

void ItemsTest::TearDown() {
    // The hook captures this fixture, so it must not outlive it.
    g_sendCommandHook = nullptr;
    test_support::ReleaseDispatchWorld();
    FreeItemImages();
    m_clock.reset();
    m_cd.reset();
    call_log::Clear();
}

void ItemsTest::GiveItem(int slot, int32_t id, int32_t templateId, int count, int kind, const std::string& name) {
    std::vector<uint8_t> rec(300, 0);
    std::vector<uint8_t> p;
    auto i32 = [&](int32_t v) { for (int k = 0; k < 4; ++k) p.push_back(uint8_t((uint32_t(v) >> (8 * k)) & 0xFF)); };
    i32(id);
    // Slots are one-based in the record: slot 0 is sent as 1.
    p.push_back(uint8_t(slot + 1));
    i32(templateId);
    // Low byte first: a count of 500 goes out as 0xF4, 0x01.
    p.push_back(uint8_t(count & 0xFF));
    p.push_back(uint8_t((count >> 8) & 0xFF));
    p.push_back(uint8_t(kind));
    p.push_back(2);     // quality
    p.push_back(1);     // required level
    p.push_back(0);     // equipment position
    for (char c : name) p.push_back(uint8_t(c));
    p.push_back(0);
    // The length counts itself and the type byte: "Herb" gives 20 payload bytes, so 22. One byte
    // holds it, which limits names to 237 characters.
    rec[0] = uint8_t(p.size() + 2);
    rec[1] = 43;
    std::copy(p.begin(), p.end(), rec.begin() + 2);
    DispatchServerMessage(rec.data(), rec.size());
}

CItemWnd& ItemsTest::Window() {
    CItemWnd* w = item_links::ItemWindow(true);
    if (!w->IsOpen()) w->Show(true);
    return *w;
}
