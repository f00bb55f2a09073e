// The steal window over a generated game folder, fed through the dispatcher with the look
// scenario's records: the target and its items in the grid and the side cells, the attempts a
// click sends, the selection, the hover box's entries, the right button and the two looks.
#include <cstring>
#include <utility>

#include "client/character/look_wnd.h"
#include "client/character/steal_wnd.h"
#include "client/game/win_game.h"
#include "tests/client/character/person_fixture.h"
#include "tests/client/ui_text/recording_target.h"

namespace {

using Lines = std::vector<std::string>;
const std::string kLookScenario = TOVARIN_TEST_SOURCE_DIR "/../../../tools/testserver/scenarios/look.scenario";

class StealWindow : public person_test::PersonWindow {
protected:
    static CStealWnd& Steal() { return *g_winGame->m_stealWnd; }
    // The middle of grid cell 1..24.
    static LPARAM Cell(const CStealWnd& w, int cell) {
        const int i = cell - 1;
        return At(w, CStealWnd::kGridX + CStealWnd::kGridStepX * (i % 6) + 10, CStealWnd::kGridY + CStealWnd::kGridStepY * (i / 6) + 10);
    }
};

TEST_F(StealWindow, TheScenariosTargetFillsTheGridAndTheSideCells) {
    FeedScenario(kLookScenario);
    ASSERT_NE(g_winGame->m_stealWnd, nullptr);
    CStealWnd& w = Steal();
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_x, (800 - w.m_width) / 2);
    EXPECT_EQ(w.m_y, (550 - w.m_height) / 2);
    EXPECT_EQ(w.m_targetId, 4660);
    EXPECT_STREQ(w.m_words[0], "Thief");
    EXPECT_STREQ(w.m_words[2], "Rogue");
    // Sub-types 1 and 77 fill the same slot: the later one stays.
    EXPECT_EQ(w.m_slots[0].number, 1);
    EXPECT_STREQ(w.m_slots[0].name, "Rope");
    EXPECT_EQ(w.m_slots[0].count, 3);
    EXPECT_STREQ(w.m_slots[0].description, "A rope.");
    // Sub-types 17..23 are slots 16..22, which the side cells show too.
    for (int slot = 16; slot <= 22; ++slot) EXPECT_EQ(w.m_slots[slot].number, slot + 1) << slot;
    // Sub-types 24 and 109 are ignored.
    for (int slot = 23; slot < CStealWnd::kSlots; ++slot) EXPECT_EQ(w.m_slots[slot].number, 0) << slot;
    // The short look: body and hair from signed bytes, the weapon from byte 15, its level from 16.
    const CCharacter& f = *w.m_figure;
    EXPECT_EQ(f.cloth, 11);
    EXPECT_EQ(f.hair, 51);
    EXPECT_EQ(f.weapon, 60);
    EXPECT_EQ(f.weaponlevel, 2);
    EXPECT_EQ(f.m_previewMode, 4);
    EXPECT_EQ(uint32_t(f.m_partColours[1]), Rgb565ToRgb888(0xF800));
    EXPECT_EQ(uint32_t(f.m_partColours[2]), Rgb565ToRgb888(0x07E0));
    EXPECT_EQ(uint32_t(f.m_partColours[4]), Rgb565ToRgb888(0x001F));
    EXPECT_EQ(uint32_t(f.m_partColours[5]), Rgb565ToRgb888(0xFFE0));
    // The look window got Ann from the same scenario.
    ASSERT_NE(g_winGame->m_lookWnd, nullptr);
    EXPECT_STREQ(g_winGame->m_lookWnd->m_title, "LadyAnn");
    EXPECT_STREQ(g_winGame->m_lookWnd->m_thirdLine, "GreenValley");
}

TEST_F(StealWindow, AClickOnAnOccupiedCellSendsTheAttemptAndAnEmptyOneOnlySelects) {
    FeedScenario(kLookScenario);
    CStealWnd& w = Steal();
    TakeSent();
    EXPECT_EQ(w.OnLButtonDown(0, Cell(w, 3)), 1);
    EXPECT_EQ(w.m_selectedCell, 3);
    EXPECT_EQ(TakeSent(), Lines{});
    EXPECT_EQ(w.OnLButtonDown(0, Cell(w, 1)), 1);
    EXPECT_EQ(w.m_selectedCell, 1);
    EXPECT_EQ(TakeSent(), Lines{"pf 3632 4660 1\r\n"});
    w.OnLButtonDown(0, Cell(w, 17));
    EXPECT_EQ(TakeSent(), Lines{"pf 3632 4660 17\r\n"});
    // The grid's corners: (18, 224) is cell 1, (233, 375) cell 24; just outside drags.
    EXPECT_EQ(CStealWnd::GridCellAt(18, 224), 1);
    EXPECT_EQ(CStealWnd::GridCellAt(233, 375), 24);
    EXPECT_EQ(CStealWnd::GridCellAt(17, 224), 0);
    EXPECT_EQ(CStealWnd::GridCellAt(18, 376), 0);
    EXPECT_EQ(w.OnLButtonDown(0, At(w, 120, 100)), 0);
    EXPECT_EQ(TakeSent(), Lines{});
    // Every record 118 opens the window, even an ignored sub-type.
    w.Show(false);
    Feed(118, {24});
    EXPECT_TRUE(w.IsOpen());
    // A new target empties the slots.
    Feed(118, {0, 1, 0, 0, 0, 'B', 'o', '\n', 0});
    EXPECT_EQ(w.m_targetId, 1);
    EXPECT_EQ(w.m_slots[0].number, 0);
    w.OnLButtonDown(0, Cell(w, 1));
    EXPECT_EQ(TakeSent(), Lines{});
}

TEST_F(StealWindow, TheMouseSelectsCellsAndTheHoverBoxDescribesOccupiedSlots) {
    FeedScenario(kLookScenario);
    CStealWnd& w = Steal();
    CHoverBox& box = *g_winGame->m_hoverBox;
    // Grid cell 8 (column 1, row 1).
    EXPECT_EQ(w.OnMouseMove(0, Cell(w, 8)), 1);
    EXPECT_EQ(w.m_selectedCell, 8);
    EXPECT_EQ(box.m_owner, &w);
    EXPECT_EQ(box.m_index, 8);
    EXPECT_EQ(box.m_posA, w.m_y + 277 + 44);
    EXPECT_EQ(box.m_posB, w.m_y + 233 + 44);
    EXPECT_EQ(box.m_centreX, w.m_x + 45 + 44);
    // The eight side cells, 40 x 40 with their edges, beside the figure: the left column at x 18
    // and the right at x 201, rows at y 37, 73, 109 and 145; they show slots 24 and 16..22, so
    // the hover box's index is the slot + 1, anchored 44 below the cell's top and centred on it.
    // The rows are 36 apart: a cell's top 4 pixels belong to the cell above, which is tried first.
    struct Side { int x, y, slot; };
    const Side sides[] = {{18, 37, 24},  {18, 73, 16},  {18, 109, 17},  {18, 145, 18},
                          {201, 37, 19}, {201, 73, 20}, {201, 109, 21}, {201, 145, 22}};
    for (const Side& side : sides)
        for (const auto& [px, py] : {std::pair{side.x + 20, side.y + 20}, std::pair{side.x + 40, side.y + 40}}) {
            box.m_index = 0;
            EXPECT_EQ(w.OnMouseMove(0, At(w, px, py)), 1) << px << "," << py;
            EXPECT_EQ(box.m_owner, &w);
            EXPECT_EQ(box.m_index, side.slot + 1) << px << "," << py;
            EXPECT_EQ(box.m_posA, w.m_y + side.y + 44);
            EXPECT_EQ(box.m_posB, w.m_y + side.y);
            EXPECT_EQ(box.m_centreX, w.m_x + side.x + 20);
        }
    EXPECT_EQ((w.OnMouseMove(0, At(w, 201, 37)), box.m_index), 20);
    EXPECT_EQ((w.OnMouseMove(0, At(w, 201, 73)), box.m_index), 20);
    // Between the two columns, level with the figure, is no cell.
    EXPECT_EQ(w.OnMouseMove(0, At(w, 18 + 41, 73 + 20)), 0);
    EXPECT_EQ(w.OnMouseMove(0, At(w, 200, 73 + 20)), 0);

    FakeFont font;
    box.SetFont(AsFont(font));
    auto hover = [&](int index, bool* applied) {
        box.m_owner = &w;
        box.m_index = index;
        RecordingTarget target;
        *applied = g_dialogServices.hoverRows && g_dialogServices.hoverRows(box, target);
        return target.GlyphText();
    };
    bool applied = false;
    EXPECT_NE(hover(17, &applied).find(person_test::Shadowed("Tonic.")), std::string::npos);
    EXPECT_TRUE(applied);
    EXPECT_NE(hover(1, &applied).find(person_test::Shadowed("A rope.")), std::string::npos);
    EXPECT_EQ(hover(25, &applied), "");   // slot 24 is empty: the row applies, nothing drawn
    EXPECT_TRUE(applied);
    hover(32, &applied);
    EXPECT_FALSE(applied);
    box.SetFont(nullptr);

    // Away from every cell the mouse is the box's again.
    EXPECT_EQ(w.OnMouseMove(0, At(w, 120, 100)), 0);
    EXPECT_EQ(box.m_owner, nullptr);
}

TEST_F(StealWindow, TheRightButtonClosesOnlyAwayFromTheButtonsAndTheGrid) {
    FeedScenario(kLookScenario);
    CStealWnd& w = Steal();
    EXPECT_EQ(w.OnRButtonDown(0, Cell(w, 5)), 1);
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.OnRButtonDown(0, At(w, w.m_helpButton->m_x + 3, w.m_helpButton->m_y + 3)), 1);
    EXPECT_TRUE(w.IsOpen());
    // The help button does nothing; the arrows turn the figure.
    Click(w, w.m_helpButton->m_x + 3, w.m_helpButton->m_y + 3);
    EXPECT_TRUE(w.IsOpen());
    w.m_figure->cur_dir = 0;
    Click(w, w.m_rightButton->m_x + 3, w.m_rightButton->m_y + 3);
    EXPECT_EQ(w.m_figure->cur_dir, 7);
    Click(w, w.m_leftButton->m_x + 3, w.m_leftButton->m_y + 3);
    EXPECT_EQ(w.m_figure->cur_dir, 0);
    EXPECT_EQ(w.OnRButtonDown(0, At(w, 120, 100)), 0);
    EXPECT_FALSE(w.IsOpen());
    Feed(118, {0xFD});   // −3: ignored, but the record still opens the window
    EXPECT_TRUE(w.IsOpen());
    Click(w, w.m_closeButton->m_x + 3, w.m_closeButton->m_y + 3);
    EXPECT_FALSE(w.IsOpen());
}

// Whatever the server sends, the two handlers stay inside their buffers: records of every
// sub-type with random bytes and random lengths, texts without line ends or NULs among them.
TEST_F(StealWindow, ArbitraryRecordsStayInsideTheirBuffers) {
    Feed(118, {0});
    Feed(86, {0});
    CStealWnd& steal = Steal();
    CLookWnd& look = *g_winGame->m_lookWnd;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    std::vector<uint8_t> payload;
    for (int round = 0; round < 3000; ++round) {
        payload.assign(size_t(next() % 700), 0);
        for (uint8_t& b : payload) b = uint8_t(next() % 4 == 0 ? 'A' + next() % 26 : next());
        if (!payload.empty()) payload[0] = uint8_t(next());
        const CRecordReader reader(payload.data(), payload.size());
        steal.OnServerData(reader);
        look.OnServerData(reader);
    }
    for (const auto& word : steal.m_words) EXPECT_LT(std::strlen(word), sizeof word);
    EXPECT_LT(std::strlen(look.m_levelText), sizeof look.m_levelText);
    EXPECT_LT(std::strlen(look.m_title), sizeof look.m_title);
    EXPECT_LT(std::strlen(look.m_thirdLine), sizeof look.m_thirdLine);
    for (const CStealWnd::Slot& s : steal.m_slots) EXPECT_LT(std::strlen(s.name), sizeof s.name);
    for (const CLookWnd::Slot& s : look.m_slots) EXPECT_LE(std::strlen(s.name), size_t(CLookWnd::kRecordNameSize));
}

}  // namespace
