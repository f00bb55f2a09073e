// The look window over a generated game folder, fed through the dispatcher in the short and the
// long form: the new player, the twelve items in their cells, the texts and their word limits,
// the two looks of the figure, the mouse over the cells and the hover box's item box.
#include <cstring>

#include "client/character/look_wnd.h"
#include "client/game/hover_rows.h"
#include "client/game/win_game.h"
#include "client/shell/main_window.h"
#include "tests/client/character/person_fixture.h"
#include "tests/client/ui_text/recording_target.h"

namespace {

using person_test::Bytes;

// An item of sub-type 'e' + slot: id, count, the kept byte, a 20-byte name, the description.
Bytes Item(int slot, int32_t id, int count, const std::string& name, const std::string& desc) {
    return Bytes().U8('e' + slot).I32(id).I16(count).U8(7).Field(name, 20).Str(desc);
}

// The full look: body, hair, parts 1..7 (part i = 100 + i unless given), weapon 61 level 3, and
// colours c0..c8 as the RGB565 values 0x0800 * (k + 1).
Bytes FullLook(int subType, int body, int hair, int part3) {
    Bytes b;
    b.U8(subType).I32(body);
    const int c[9] = {0x0800, 0x1000, 0x1800, 0x2000, 0x2800, 0x3000, 0x3800, 0x4000, 0x4800};
    b.I16(c[0]).I16(hair).I16(c[1]).I16(101).I16(c[2]).I16(102).I16(c[3]).I16(part3).I16(c[4]).I16(104);
    b.I16(0).I16(105).I16(0).I16(106).I16(c[5]).I16(107).I16(c[6]).U8(61).U8(3).I16(c[7]).I16(c[8]);
    return b.Str("look text");
}

uint32_t Rgb(int rgb565) { return Rgb565ToRgb888(uint32_t(rgb565)); }

class LookWindow : public person_test::PersonWindow {
protected:
    static void Short(const Bytes& payload) { Feed(86, payload.b); }
    static void Long(const Bytes& payload) {
        const size_t length = payload.b.size() + 3;
        std::vector<uint8_t> record = {0xFF, 0xFF, uint8_t(length & 0xFF), uint8_t(length >> 8), 86};
        record.insert(record.end(), payload.b.begin(), payload.b.end());
        std::vector<uint8_t> buffer = test_support::RecordBuffer(record.data(), record.size());
        HandleServerMessage(g_mainWindow, buffer.data(), buffer.size());
    }
    // A player with all twelve items (item ids 800 + slot, counts slot + 1), his texts and a
    // look with the hair headwear 2002.
    static void WholePlayer(void (*feed)(const Bytes&)) {
        feed(Bytes().U8(0).Str("Ann(12)\nw1\nw2\nw3\nw4\n"));
        for (int slot = 0; slot < 12; ++slot)
            feed(Item(slot, 800 + slot, slot + 1, "Item" + std::to_string(slot), "Desc of " + std::to_string(slot)));
        feed(Bytes().U8(0xFA).U8(42).Str("Knight\nTheBrave\nGuildhall\n"));
        feed(FullLook(0xFE, 10001, 1003, 2002));
    }
    static CLookWnd& Look() { return *g_winGame->m_lookWnd; }
};

TEST_F(LookWindow, APlayerFillsTheTwelveCellsTheTextsAndTheFigure) {
    WholePlayer(Short);
    ASSERT_NE(g_winGame->m_lookWnd, nullptr);
    CLookWnd& w = Look();
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_x, 0);
    EXPECT_EQ(w.m_y, (550 - w.m_height) / 2);
    EXPECT_STREQ(w.m_words[0], "Ann");
    for (int slot = 0; slot < 12; ++slot) {
        EXPECT_EQ(w.m_slots[slot].itemId, 800 + slot);
        EXPECT_EQ(w.m_slots[slot].count, slot + 1);
        EXPECT_EQ(w.m_slots[slot].flag, 7);
        EXPECT_EQ(std::string(w.m_slots[slot].name), "Item" + std::to_string(slot));
    }
    // The layout, cell by cell through the mouse: the cell's 40 x 40 place around the figure and
    // the slot it shows (cell 1 slot 3, cell 6 slot 1), the hover box 60 below the cell's top and
    // centred on it, with the slot's item.
    struct Cell { int x, y, slot; };
    const Cell cells[12] = {{20, 93, 0},   {20, 132, 3},  {20, 171, 2},  {58, 209, 6},
                            {98, 209, 8},  {138, 209, 9}, {218, 93, 1},  {218, 132, 4},
                            {218, 171, 5}, {178, 209, 7}, {20, 209, 10}, {218, 209, 11}};
    CHoverBox& box = *g_winGame->m_hoverBox;
    for (const Cell& c : cells) {
        box.m_index = 0;
        EXPECT_EQ(w.OnMouseMove(0, At(w, c.x + 20, c.y + 20)), 1) << c.x << "," << c.y;
        EXPECT_EQ(box.m_owner, &w);
        EXPECT_EQ(box.m_index, c.slot + 1) << c.x << "," << c.y;
        EXPECT_EQ(box.m_posA, w.m_y + c.y + 60);
        EXPECT_EQ(box.m_centreX, w.m_x + c.x + 20);
        EXPECT_EQ(w.m_slots[box.m_index - 1].itemId, 800 + c.slot);
    }
    EXPECT_EQ(w.m_level, 42);
    EXPECT_STREQ(w.m_levelText, "Knight");
    EXPECT_STREQ(w.m_title, "TheBrave");
    EXPECT_STREQ(w.m_thirdLine, "Guildhall");
    // Headwear 2002 is hair 1007: no part 3, and colour 5 takes c4.
    const CCharacter& f = *w.m_figure;
    EXPECT_EQ(f.cloth, 10001);
    EXPECT_EQ(f.hair, 1007);
    EXPECT_EQ(f.m_faceId, 0);
    EXPECT_EQ(f.m_equipId, 101);
    EXPECT_EQ(f.m_tPartId, 107);
    EXPECT_EQ(f.weapon, 61);
    EXPECT_EQ(f.weaponlevel, 3);
    EXPECT_EQ(f.action, 1);
    EXPECT_EQ(f.m_previewMode, 3);
    const uint32_t expected[12] = {0,          Rgb(0x4000), 0,           Rgb(0x4800), Rgb(0x2000), Rgb(0x2800),
                                   Rgb(0x0800), Rgb(0x1800), 0,          Rgb(0x2800), Rgb(0x3000), Rgb(0x3800)};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(uint32_t(f.m_partColours[k]), expected[k]) << "part " << k;

    // A plain part 3 stays, and the hair is the record's.
    Short(FullLook(0xFE, 10001, 1003, 55));
    EXPECT_EQ(f.hair, 1003);
    EXPECT_EQ(f.m_faceId, 55);
    EXPECT_EQ(uint32_t(f.m_partColours[5]), Rgb(0x1000));
    // The short look: body, colour 1, weapon and its level.
    Short(Bytes().U8(0xFF).I32(10002).I16(0xF800).U8(62).U8(5).Str("t"));
    EXPECT_EQ(f.cloth, 10002);
    EXPECT_EQ(uint32_t(f.m_partColours[1]), Rgb(0xF800));
    EXPECT_EQ(f.weapon, 62);
    EXPECT_EQ(f.weaponlevel, 5);

    // A new player empties the cells and the colours, keeps the texts until they come.
    Short(Bytes().U8(0).Str("Bo\n"));
    for (const CLookWnd::Slot& s : w.m_slots) EXPECT_EQ(s.name[0], 0);
    for (int32_t c : f.m_partColours) EXPECT_EQ(c, 0);
    // Sub-types outside the table change nothing.
    Short(Bytes().U8('q').I32(5).I16(1).U8(0).Field("X", 20).Str("d"));
    Short(Bytes().U8(0xFB).U8(9).Str("A\nB\nC\n"));
    for (const CLookWnd::Slot& s : w.m_slots) EXPECT_EQ(s.name[0], 0);
    EXPECT_EQ(w.m_level, 42);
}

TEST_F(LookWindow, TheLongFormGivesTheSameWindow) {
    WholePlayer(Long);
    ASSERT_NE(g_winGame->m_lookWnd, nullptr);
    CLookWnd& w = Look();
    EXPECT_TRUE(w.IsOpen());
    for (int slot = 0; slot < 12; ++slot) EXPECT_EQ(w.m_slots[slot].itemId, 800 + slot);
    EXPECT_STREQ(w.m_title, "TheBrave");
    EXPECT_EQ(w.m_figure->hair, 1007);
    EXPECT_STREQ(w.m_slots[4].description, "Desc of 4");
}

// Words longer than their buffers are cut there and their rest is the next word; nothing runs
// past a buffer whatever the server sends.
TEST_F(LookWindow, WordsAreCutAtTheirBuffersAndTheRestIsTheNextWord) {
    Short(Bytes().U8(0));
    CLookWnd& w = Look();
    struct Case {
        const char* text;
        const char* level;
        const char* title;
        const char* third;
    } cases[] = {
        {"Knight\nBrave\nHall\n", "Knight", "Brave", "Hall"},
        {"Knight Errant\nBrave\n", "Knight", "Errant", "Brave"},                // a blank splits a word
        {"ABCDEFGHIJKLMNOPQR\nT\nX\n", "ABCDEFGHIJKLMNO", "PQR", "T"},           // 15 bytes at most
        {"L\n0123456789012345678901234567890\nX\n", "L", "012345678901234567890123456", "7890"},
        {"", "", "", ""},
        {"  \n\n L \n", "L", "", ""},
    };
    for (const Case& c : cases) {
        Short(Bytes().U8(0xFA).U8(1).Str(c.text));
        EXPECT_STREQ(w.m_levelText, c.level) << c.text;
        EXPECT_STREQ(w.m_title, c.title) << c.text;
        EXPECT_STREQ(w.m_thirdLine, c.third) << c.text;
    }
    // Sub-record 0 (in the long form, which has room for it): 199, 19, 39, 39 and 199 bytes; the
    // first word cut at its bracket.
    const std::string longName(250, 'n');
    Long(Bytes().U8(0).Str(longName + "\n" + std::string(30, 'b') + "(x)\n"));
    EXPECT_EQ(std::string(w.m_words[0]), std::string(199, 'n'));
    EXPECT_EQ(std::string(w.m_words[1]), std::string(19, 'n'));
    EXPECT_EQ(std::string(w.m_words[2]), std::string(32, 'n'));   // the name's rest
    EXPECT_EQ(std::string(w.m_words[3]), std::string(30, 'b') + "(x)");
    EXPECT_STREQ(w.m_words[4], "");
    Short(Bytes().U8(0).Str("Cy(3)x\n"));
    EXPECT_STREQ(w.m_words[0], "Cy");
    // A record that ends inside its text (no NUL) stops at its end.
    Feed(86, Bytes().U8(0xFA).U8(3).U8('A').U8(' ').U8('B').b);
    EXPECT_STREQ(w.m_levelText, "A");
    EXPECT_STREQ(w.m_title, "B");
}

TEST_F(LookWindow, TheThirdLineShowsTenBytesWholeAndCutsLongerOnes) {
    char out[32];
    CLookWnd::ShortThirdLine("0123456789", out, sizeof out);
    EXPECT_STREQ(out, "0123456789");
    CLookWnd::ShortThirdLine("0123456789A", out, sizeof out);
    EXPECT_STREQ(out, "0123456789\xA1\xAD");
    CLookWnd::ShortThirdLine("", out, sizeof out);
    EXPECT_STREQ(out, "");
}

TEST_F(LookWindow, TheMouseOverACellDescribesItsItemWithTheBigPicture) {
    WholePlayer(Short);
    CLookWnd& w = Look();
    CHoverBox& box = *g_winGame->m_hoverBox;
    CMouseCursor& cursor = *g_winGame->m_cursor;
    cursor.m_mode = 0;
    // Cell 6 (218, 93) holds slot 1: item 801; its bounds count.
    EXPECT_EQ(w.OnMouseMove(0, At(w, 218 + 40, 93 + 40)), 1);
    EXPECT_EQ(box.m_owner, &w);
    EXPECT_EQ(box.m_index, 2);
    EXPECT_EQ(box.m_posA, w.m_y + 93 + 60);
    EXPECT_EQ(box.m_centreX, w.m_x + 218 + 20);
    EXPECT_EQ(cursor.m_mode, 43);
    // A sticky mode is kept.
    cursor.m_mode = 16;
    w.OnMouseMove(0, At(w, 20 + 5, 132 + 5));
    EXPECT_EQ(box.m_index, 4);   // cell 1 shows slot 3
    EXPECT_EQ(cursor.m_mode, 16);

    // The hover box: the description in the item box with the big picture of item 810.
    std::strcpy(w.m_slots[10].description, "A bright helm");
    w.m_slots[10].itemId = 810;
    box.m_owner = &w;
    box.m_index = 11;
    FakeFont font;
    box.SetFont(AsFont(font));
    RecordingTarget target;
    EXPECT_TRUE(DrawHoverOwnerRows(box, target));
    EXPECT_NE(target.GlyphText().find(person_test::Shadowed("A bright helm")), std::string::npos) << target.GlyphText();
    int objects = 0;
    for (const DrawOp& op : target.ops) objects += op.kind == DrawOp::Object;
    EXPECT_GT(objects, 0);
    // An empty slot or an index past the cells falls through to the free text.
    w.m_slots[10] = CLookWnd::Slot{};
    EXPECT_FALSE(DrawHoverOwnerRows(box, target));
    box.m_index = 13;
    EXPECT_FALSE(DrawHoverOwnerRows(box, target));
    box.SetFont(nullptr);

    // Away from the cells the box follows the mouse again with no owner.
    cursor.m_mode = 43;
    EXPECT_EQ(w.OnMouseMove(0, At(w, 120, 20)), 0);
    EXPECT_EQ(box.m_owner, nullptr);
    EXPECT_EQ(box.m_index, 0);
}

TEST_F(LookWindow, ClicksTurnTheFigureAndTheRightButtonCloses) {
    WholePlayer(Short);
    CLookWnd& w = Look();
    CCharacter& f = *w.m_figure;
    f.cur_dir = 7;
    Click(w, w.m_leftButton->m_x + 2, w.m_leftButton->m_y + 2);
    EXPECT_EQ(f.cur_dir, 0);
    Click(w, w.m_rightButton->m_x + 2, w.m_rightButton->m_y + 2);
    EXPECT_EQ(f.cur_dir, 7);
    // The figure's place takes the click and does nothing; elsewhere the window is dragged.
    EXPECT_EQ(w.OnLButtonDown(0, At(w, 200, 100)), 1);
    EXPECT_EQ(w.OnLButtonDown(0, At(w, 10, 60)), 0);
    // A right click on a button keeps the window; elsewhere it closes it.
    RightClick(w, w.m_rightButton->m_x + 2, w.m_rightButton->m_y + 2);
    EXPECT_TRUE(w.IsOpen());
    RightClick(w, 10, 60);
    EXPECT_FALSE(w.IsOpen());
    // The items come in while closed; sub-record 0 opens it again.
    Short(Item(0, 900, 1, "Map", "A map"));
    EXPECT_FALSE(w.IsOpen());
    Short(Bytes().U8(0).Str("Ann\n"));
    EXPECT_TRUE(w.IsOpen());
    Click(w, w.m_closeButton->m_x + 2, w.m_closeButton->m_y + 2);
    EXPECT_FALSE(w.IsOpen());
}

}  // namespace
