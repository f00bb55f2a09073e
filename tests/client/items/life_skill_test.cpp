// The life-skill windows: the product table, the choice window's menus and line, the make
// window's recipe, tools and availability, and the material compound window's slots, modes,
// chances and lines. Records come through the dispatcher; items are carried from the bag.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/items/item_carry.h"
#include "client/items/life_cs_wnd.h"
#include "client/items/life_make_wnd.h"
#include "client/items/life_product.h"
#include "client/items/met_comp_wnd.h"
#include "client/shell/language_text.h"
#include "client/ui/notice_popup.h"
#include "client/ui/popup_menu.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "tests/client/items/items_fixture.h"
#include "tests/client/ui_text/recorded_text.h"

namespace {

using Lines = std::vector<std::string>;
using items_test::Rec;

// ---- the product table -----------------------------------------------------------------------

TEST(LifeProducts, LinesGiveIdImageAndTheNameAfterTheSecondSpace) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"CR LF lines", "101 1010 Iron Ore\r\n102 1020 Jade\r\n", {"Iron Ore", "Jade"}},
        {"LF-only lines keep their last letter", "101 1010 Iron Ore\n102 1020 Jade\n", {"Iron Ore", "Jade"}},
        {"no line feed at the end", "101 1010 Iron Ore\r\n102 1020 Jade", {"Iron Ore", "Jade"}},
        {"a name cut to 19 bytes", "7 70 Mapmakers_Extraordinary_Compass\r\n", {"Mapmakers_Extraordi"}},
        {"no name", "7 70\r\n8 80 Salt\r\n", {"", "Salt"}},
        {"reading stops at a line without both numbers", "7 70 Salt\r\nbroken\r\n8 80 Sand\r\n", {"Salt"}},
        {"a NUL ends the text", std::string("7 70 Sa\0lt\r\n8 80 Sand\r\n", 22), {"Sa"}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        const std::vector<LifeProduct> table = ParseLifeProducts(c.text.data(), c.text.size());
        std::vector<std::string> names;
        for (const LifeProduct& p : table) names.push_back(p.name);
        EXPECT_EQ(names, c.names) << c.what;
    }
    const std::string two = "101 1010 Iron Ore\n102 1020 Jade\n";
    const std::vector<LifeProduct> table = ParseLifeProducts(two.data(), two.size());
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].id, 102);
    EXPECT_EQ(table[1].imageId, 1020);
    EXPECT_EQ(FindLifeProductById(table, 102), 1);
    EXPECT_EQ(FindLifeProductByName(table, "Iron Ore"), 0);
    EXPECT_EQ(FindLifeProductByName(table, "Iron"), -1);
}

TEST(LifeProducts, TheTableHoldsAtMost160EntriesAndNeverReadsPastItsBytes) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += std::to_string(i) + " " + std::to_string(i * 10) + " N" + std::to_string(i) + "\r\n";
    EXPECT_EQ(ParseLifeProducts(text.data(), text.size()).size(), 160u);
    // A buffer cut inside a number and inside a name.
    const std::string cut = "12 34 Long name here";
    for (size_t n = 0; n <= cut.size(); ++n) {
        std::vector<char> bytes(cut.begin(), cut.begin() + long(n));
        const std::vector<LifeProduct> t = ParseLifeProducts(bytes.data(), bytes.size());
        EXPECT_LE(t.size(), 1u);
        if (!t.empty()) { EXPECT_LE(std::strlen(t[0].name), n); }
    }
}

// ---- the windows -----------------------------------------------------------------------------

class LifeSkillTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        items_test::WritePicture("menu/lifecs/back.tcb", 240, 210);
        items_test::WritePicture("menu/lifecs/back1.tcb", 240, 210);
        items_test::WritePicture("menu/lifemake/back.tcb", 270, 330);
        items_test::WritePicture("menu/metcomp/back.tcb", 260, 170);
        items_test::WriteStrip("menu/share/cancel.tca", 16, 16, 4);
        items_test::WriteStrip("menu/share/down.tca", 14, 14, 4);
        items_test::WritePicture("item/bag/5000.tcb", 30, 30, -15, -15);
        m_dir.Write("menu/lifemake/product.txt",
                                "3001 5000 Iron\r\n3002 5005 Coal\r\n3003 6007 Hammer\r\n3004 7000 Tonic\r\n");
        m_lines.reserve(5);
        for (int n : {917, 918, 919, 920, 921}) {
            m_lines.push_back("notice " + std::to_string(n));
            g_languageText[n] = m_lines.back().c_str();
        }
        g_winGame->m_cursor->m_mode = 0;
        g_hero->m_level = 40;
        g_hero->m_money = 1000;
        g_hero->m_id = 4660;
    }
    void TearDown() override {
        for (int n : {917, 918, 919, 920, 921}) g_languageText[n] = nullptr;
        ItemsTest::TearDown();
    }
    static void Open(int kind) { Rec(185).U8(0).U8(kind).Send(); }
    CLifeCsWnd& Choice() { return *g_winGame->m_lifeCsWnd; }
    CLifeMakeWnd& Make() { return *g_winGame->m_lifeMakeWnd; }
    CMetCompWnd& Met() { return *g_winGame->m_metCompWnd; }
    std::string ChoiceLine() {
        char line[80];
        Choice().CommandLine(line, sizeof line);
        return line;
    }
    // Clicks a window-relative point.
    static void Click(CWidget& w, int x, int y) { w.OnLButtonDown(0, At(w, x, y)); }
    static void Press(CWidget& w, const CImageButton* b) { Click(w, b->m_x + 5, b->m_y + 5); }
    // Carries bag slot `slot` onto a window-relative point; the click's answer.
    int Drop(CWidget& w, int slot, int x, int y) {
        EXPECT_TRUE(StartItemCarry(slot));
        return w.OnLButtonDown(0, At(w, x, y));
    }
    int DropOnSlot(int bagSlot, int slot) {
        const CMetCompWnd::Slot& s = Met().m_slots[slot];
        return Drop(Met(), bagSlot, s.x + 10, s.y + 10);
    }
    std::string Chance() {
        char text[32];
        Met().SuccessText(text, sizeof text);
        return text;
    }
    static bool Enabled(const CImageButton* b) { return b->m_state > kButtonDisabled; }
    std::string Notice() {
        std::string text = g_winGame->m_noticePopup->m_shown ? g_winGame->m_noticePopup->m_text : "";
        g_winGame->m_noticePopup->m_shown = 0;
        return text;
    }

    std::vector<std::string> m_lines;
    WCanvas m_canvas{800, 600};
};

// ---- the choice window ----

TEST_F(LifeSkillTest, TheServerOpensEachModeWithItsKindsLevelsAndQualities) {
    struct Case {
        int kind, mode, kinds, levels, qualities;
        const char* line;
    } cases[] = {
        {1, 0, 3, 8, 4, "vita 10 1 0 BLADE\r\n"},
        {2, 1, 5, 8, 4, "vita 10 1 1 HEAD_TYPE\r\n"},
        {3, 2, 2, 8, 4, "vita 10 1 0 RING_TYPE\r\n"},
        {7, 3, 4, 5, 0, "vita 10 0 0 LIANDAN_MP\r\n"},
    };
    for (const Case& c : cases) {
        Open(c.kind);
        ASSERT_NE(g_winGame->m_lifeCsWnd, nullptr);
        EXPECT_TRUE(Choice().IsOpen());
        EXPECT_EQ(Choice().m_mode, c.mode) << c.kind;
        EXPECT_EQ(Choice().m_activeMenus[0], Choice().m_kindMenus[c.mode]);
        EXPECT_EQ(Choice().m_activeMenus[0]->m_count, c.kinds) << c.kind;
        EXPECT_EQ(Choice().m_levelMenu->m_count, c.levels) << c.kind;
        EXPECT_EQ(Choice().m_activeMenus[2] ? Choice().m_activeMenus[2]->m_count : 0, c.qualities) << c.kind;
        EXPECT_EQ(ChoiceLine(), c.line) << c.kind;
        // The quality button takes part only in the equipment modes.
        const bool quality = std::find(Choice().m_buttons.begin(), Choice().m_buttons.end(), Choice().m_qualityButton) !=
                             Choice().m_buttons.end();
        EXPECT_EQ(quality, c.mode != 3) << c.kind;
    }
    EXPECT_STREQ(Choice().m_levelNames[4], "50 level ");
    Open(1);
    EXPECT_STREQ(Choice().m_levelNames[7], "45 level  ");
}

TEST_F(LifeSkillTest, TheMenusChooseAndTheLineCarriesTheChoices) {
    g_hero->m_level = 4;
    Open(1);
    // Below level 5 the level menu is empty and the line still carries level 10.
    EXPECT_EQ(Choice().m_levelMenu->m_count, 0);
    Press(Choice(), Choice().m_okButton);
    EXPECT_EQ(TakeSent(), (Lines{"vita 10 1 0 BLADE\r\n"}));

    g_hero->m_level = 200;
    Open(2);
    EXPECT_EQ(Choice().m_levelMenu->m_count, 23);
    // The kind button opens the kind menu under it; a click on its third row chooses it.
    Press(Choice(), Choice().m_kindButton);
    CPopupMenu* kinds = Choice().m_activeMenus[0];
    ASSERT_TRUE(kinds->IsOpen());
    EXPECT_EQ(kinds->m_x, Choice().m_x + 131);
    kinds->m_width = 80;  // no fonts here to measure the texts with
    const int rowX = kinds->m_x + kinds->m_width / 2, rowY = kinds->m_y + kinds->ItemHeight() * 2 + kinds->ItemHeight() / 2;
    Choice().OnMouseMove(0, LPARAM(rowX | (rowY << 16)));
    Choice().OnLButtonDown(0, LPARAM(rowX | (rowY << 16)));
    EXPECT_EQ(Choice().m_kind, 2);
    Choice().ChooseLevel(22);
    Choice().ChooseQuality(8);
    // The quality value never exceeds 9.
    EXPECT_EQ(ChoiceLine(), "vita 120 9 1 ARMOR_TYPE\r\n");

    // Reopening by the server clears the three choices; a reset keeps the mode.
    Open(2);
    EXPECT_EQ(ChoiceLine(), "vita 10 1 1 HEAD_TYPE\r\n");
    Choice().Reset(0);
    EXPECT_EQ(Choice().m_mode, 1);
    EXPECT_FALSE(Choice().IsOpen());
}

TEST_F(LifeSkillTest, TheAidMedicinesAlwaysCarryLevel120) {
    g_hero->m_level = 35;
    Open(7);
    Choice().ChooseLevel(3);
    EXPECT_EQ(ChoiceLine(), "vita 40 0 0 LIANDAN_MP\r\n");
    Choice().ChooseKind(2);
    EXPECT_EQ(Choice().m_level, 3);
    EXPECT_EQ(Choice().m_levelMenu->m_count, 1);
    EXPECT_EQ(ChoiceLine(), "vita 120 0 0 LIANDAN_HELP_HP\r\n");
    Choice().ChooseKind(1);
    EXPECT_EQ(Choice().m_levelMenu->m_count, 4);
    EXPECT_EQ(ChoiceLine(), "vita 40 0 0 LIANDAN_HP\r\n");
    // A right click anywhere closes.
    Choice().OnRButtonDown(0, At(Choice(), 100, 100));
    EXPECT_FALSE(Choice().IsOpen());
}

// ---- the make window ----

// A recipe record: id 77, product image 5000, returned byte 9, vitality 12, money `money`,
// tool `tool` and the materials.
void SendRecipe(int32_t money, int tool, const std::vector<std::pair<int, int>>& materials) {
    Rec r(185);
    r.U8(1).I32(77).I32(5000).U8(9).U8(12).I32(money).I16(tool);
    for (const auto& m : materials) r.I16(m.first).I16(m.second);
    r.Send();
}

TEST_F(LifeSkillTest, TheMakeWindowNeedsEveryMaterialAndATool) {
    Open(1);
    GiveItem(0, 0x100, 160010, 5, 40, "Iron");
    GiveItem(1, 0x101, 160011, 2, 40, "Coal");
    SendRecipe(500, 3003, {{3001, 4}, {3002, 2}, {3999, 7}});
    ASSERT_NE(g_winGame->m_lifeMakeWnd, nullptr);
    EXPECT_TRUE(Make().IsOpen());
    EXPECT_EQ(Make().m_recipe.materialCount, 3);
    EXPECT_EQ(Make().m_recipe.returned, 9);
    // Every material there (the one the table lacks is never short), but no tool.
    EXPECT_FALSE(Make().IsShort(Make().m_recipe.materials[0]));
    EXPECT_FALSE(Make().IsShort(Make().m_recipe.materials[2]));
    EXPECT_TRUE(Make().m_materialIcons[2].m_data) << "the unknown material takes item/bag/01.tcb";
    EXPECT_TRUE(Make().UpdateAvailability());
    EXPECT_FALSE(Enabled(Make().m_makeButton));

    GiveItem(2, 0x102, 6007, 6, 7, "Hammer");
    Make().Draw(m_canvas);
    EXPECT_EQ(Make().m_toolCount, 1);
    EXPECT_TRUE(Enabled(Make().m_makeButton));
    // Tools dropped on the tool row: up to five, and only the tool itself.
    for (int i = 0; i < 5; ++i) Drop(Make(), 2, 100, 170);
    EXPECT_EQ(Make().m_toolCount, 5);
    EXPECT_EQ(g_winGame->m_cursor->m_mode, 0);
    Drop(Make(), 0, 100, 170);
    EXPECT_EQ(Make().m_toolCount, 5);
    Press(Make(), Make().m_makeButton);
    EXPECT_EQ(TakeSent(), (Lines{"vita 4660 77 3003 5 9\r\n"}));
    // Cancel sets the count to 0; the next frame raises it to 1 again while a tool is there.
    Press(Make(), Make().m_cancelButton);
    EXPECT_EQ(Make().m_toolCount, 0);
    Make().Draw(m_canvas);
    EXPECT_EQ(Make().m_toolCount, 1);
    // A material short: Make is disabled.
    GiveItem(1, 0x101, 160011, 1, 40, "Coal");
    Make().Draw(m_canvas);
    EXPECT_TRUE(Make().IsShort(Make().m_recipe.materials[1]));
    EXPECT_FALSE(Enabled(Make().m_makeButton));
    EXPECT_FALSE(Make().CostTooHigh());
    g_hero->m_money = 499;
    EXPECT_TRUE(Make().CostTooHigh());
}

TEST_F(LifeSkillTest, TheChanceLineFollowsTheToolsPutInOrForAMedicineTheMaterials) {
    const char* rateLine = g_languageText[152];
    g_languageText[152] = "Success rate:";
    RecordedText text;  // installed only while the make window draws: the menus make real glyphs
    GiveItem(0, 0x100, 160010, 5, 40, "Iron");
    GiveItem(2, 0x102, 6007, 6, 7, "Hammer");
    struct Case {
        const char* what;
        int kind, tool, need, drops;
        const char* shown;
    } cases[] = {
        {"no tool in the bag", 1, 3004, 4, 0, "Success rate:0%"},
        {"a tool in the bag counts one", 1, 3003, 4, 0, "Success rate:5%"},
        {"one put in", 1, 3003, 4, 1, "Success rate:5%"},
        {"two", 1, 3003, 4, 2, "Success rate:15%"},
        {"three", 1, 3003, 4, 3, "Success rate:30%"},
        {"four", 1, 3003, 4, 4, "Success rate:45%"},
        {"five", 2, 3003, 4, 5, "Success rate:100%"},
        {"a sixth changes nothing", 3, 3003, 4, 6, "Success rate:100%"},
        {"a medicine with every material", 7, 0, 4, 0, "Success rate:100%"},
        {"a medicine short of one", 7, 0, 6, 0, "Success rate:0%"},
    };
    for (const Case& c : cases) {
        Open(c.kind);
        SendRecipe(500, c.tool, {{3001, c.need}});
        Press(Make(), Make().m_cancelButton);
        for (int i = 0; i < c.drops; ++i) Drop(Make(), 2, 100, 170);
        text.rec.ops.clear();
        SetMainWindowText(&text);
        Make().Draw(m_canvas);
        SetMainWindowText(nullptr);
        EXPECT_EQ(text.LineAt(Make().m_x + 65, Make().m_y + 300), c.shown) << c.what;
    }
    g_languageText[152] = rateLine;
}

TEST_F(LifeSkillTest, MedicinesPutTheirLeadingLowIdsInTheLowerRowAndCostVitality) {
    Open(7);
    SendRecipe(0, 0, {{101, 1}, {150, 1}, {3001, 2}, {120, 1}});
    int x = 0, y = 0;
    const int expected[4][2] = {{35, 165}, {76, 165}, {35, 87}, {76, 87}};
    for (int k = 0; k < 4; ++k) {
        Make().MaterialCentre(k, &x, &y);
        EXPECT_EQ(x, expected[k][0]) << k;
        EXPECT_EQ(y, expected[k][1]) << k;
    }
    // No tool in a medicine: the tool field is not read.
    EXPECT_EQ(Make().m_recipe.toolId, 0);
    g_hero->m_stamina = 11;
    EXPECT_TRUE(Make().CostTooHigh());
    g_hero->m_stamina = 12;
    EXPECT_FALSE(Make().CostTooHigh());
    // A recipe before the choice window ever existed is laid out as equipment.
    delete g_winGame->m_lifeCsWnd;
    g_winGame->m_lifeCsWnd = nullptr;
    SendRecipe(0, 3003, {{101, 1}});
    EXPECT_FALSE(Make().IsMedicine());
    EXPECT_EQ(Make().m_recipe.toolId, 3003);
}

// ---- the material compound window ----

TEST_F(LifeSkillTest, GemsOfOneFirstByteFillTheWindowAndABaseItemAsksTheGemsLevel) {
    GiveItem(0, 0x200, 151010, 1, 40, "Ruby small");
    GiveItem(1, 0x201, 151011, 1, 40, "Ruby big");
    GiveItem(2, 0x202, 151012, 1, 40, "Opal");
    GiveItem(3, 0x203, 800, 1, 5, "Blade");
    Open(5);
    ASSERT_NE(g_winGame->m_metCompWnd, nullptr);
    EXPECT_TRUE(Met().IsOpen());
    DropOnSlot(0, 0);
    EXPECT_EQ(Met().m_mode, 1);
    DropOnSlot(1, 1);
    EXPECT_EQ(Met().m_placedCount, 2);
    // Another first byte: refused without a notice; the same item twice: refused.
    DropOnSlot(2, 2);
    EXPECT_EQ(DropOnSlot(0, 3), 0);
    EXPECT_EQ(Met().m_placedCount, 2);
    EXPECT_EQ(Notice(), "");
    // A base item onto two gems is refused.
    DropOnSlot(3, 4);
    EXPECT_EQ(Met().m_mode, 1);
    EXPECT_EQ(TakeSent(), Lines{});
    // Onto one gem it turns the window to mode 2 and asks the gem's level.
    Met().OnClearButton();
    DropOnSlot(0, 0);
    DropOnSlot(3, 2);
    EXPECT_EQ(Met().m_mode, 2);
    EXPECT_EQ(Met().m_baseItemId, 0x203);
    EXPECT_EQ(TakeSent(), (Lines{"mix3 level 200#\r\n"}));
    EXPECT_TRUE(Enabled(Met().m_okButton));
    Rec(185).U8(0).U8(10).U8(7).Send();
    EXPECT_EQ(Chance(), "100%");
    // The bag ignores clicks on placed items.
    CItemWnd& bag = Window();
    bag.OnLButtonDown(0, AtCell(bag, 0));
    EXPECT_NE(g_winGame->m_cursor->m_mode, kCarryItemMode);
    Press(Met(), Met().m_okButton);
    EXPECT_EQ(TakeSent(), (Lines{"vita 203# 200#\r\n"}));
    EXPECT_EQ(Met().m_mode, 0);
    EXPECT_EQ(Met().m_slots[0].itemId, -1);
}

TEST_F(LifeSkillTest, AWorkingMaterialSwitchesToMode5AndTheAdditivesRaiseTheChance) {
    GiveItem(0, 0x300, 152308, 1, 33, "Whetstone");
    GiveItem(1, 0x301, 153924, 5, 32, "Oil");
    GiveItem(2, 0x302, 800, 1, 5, "Blade");
    GiveItem(3, 0x303, 151010, 1, 40, "Ruby");
    Open(5);
    // A gem's window keeps its gem: the working material is not taken there.
    DropOnSlot(3, 0);
    EXPECT_EQ(Met().m_mode, 1);
    EXPECT_FALSE(Met().TakeMaterial(0));
    EXPECT_EQ(Met().m_mode, 1);
    // The right click in the bag switches a mode-0 window to mode 5.
    Met().OnClearButton();
    EXPECT_TRUE(Met().TakeMaterial(0));
    EXPECT_EQ(Met().m_mode, 5);
    EXPECT_EQ(Met().m_secondItemId, 0x300);
    EXPECT_FALSE(Met().TakeMaterial(0)) << "one working material";
    DropOnSlot(2, 1);
    EXPECT_EQ(TakeSent(), (Lines{"mk1 mk2 302# 300#\r\n"}));
    EXPECT_TRUE(Enabled(Met().m_okButton));
    // Base level 0 shows 0 % whatever the additives; level 1 with two additives 30 %.
    EXPECT_TRUE(Met().TakeAdditive(1));
    EXPECT_TRUE(Met().TakeAdditive(1));
    EXPECT_EQ(Chance(), "0%");
    Rec(168).U8(23).U8(0).U8(1).Send();
    EXPECT_EQ(Met().m_baseLevel, 1);
    EXPECT_EQ(Chance(), "30%");
    EXPECT_TRUE(Met().TakeAdditive(1));
    EXPECT_EQ(Notice(), "");
    // Every slot taken now.
    EXPECT_TRUE(Met().TakeAdditive(1));
    EXPECT_NE(Notice(), "");
    Press(Met(), Met().m_okButton);
    EXPECT_EQ(TakeSent(), (Lines{"mk1 mk1 302# 300# 301# 3#\r\n"}));
    // A base item and additives by drag: the additive stays on the cursor until the third; a
    // fourth shows line 918.
    DropOnSlot(2, 0);
    EXPECT_EQ(Met().m_mode, 2);
    DropOnSlot(1, 1);
    EXPECT_EQ(Met().m_mode, 5);
    EXPECT_EQ(g_winGame->m_cursor->m_mode, kCarryItemMode);
    DropOnSlot(1, 2);
    DropOnSlot(1, 3);
    EXPECT_EQ(Met().m_additiveCount, 3);
    EXPECT_EQ(g_winGame->m_cursor->m_mode, 0);
    EXPECT_EQ(Notice(), "");
    DropOnSlot(1, 4);
    EXPECT_EQ(Notice(), "notice 918");
    EXPECT_EQ(Met().m_placedCount, 1);
    EXPECT_EQ(Met().m_slots[4].templateId, 0);
    EXPECT_EQ(TakeSent(), Lines{});
}

TEST_F(LifeSkillTest, MaterialPiecesOfOneNameUpToTheBagsTotal) {
    GiveItem(0, 0x400, 160010, 2, 40, "Iron");
    GiveItem(1, 0x401, 160010, 1, 40, "Iron");
    GiveItem(2, 0x402, 160020, 3, 40, "Slag");
    Open(5);
    for (int s = 0; s < 3; ++s) DropOnSlot(s == 2 ? 1 : 0, s);
    EXPECT_EQ(Met().m_placedCount, 3);
    EXPECT_EQ(Met().m_materialImageId, 5000);
    EXPECT_EQ(Chance(), "50%");
    // A piece beyond the bag's total, and another material, stay on the cursor.
    DropOnSlot(0, 3);
    EXPECT_EQ(g_winGame->m_cursor->m_mode, kCarryItemMode);
    DropOnSlot(2, 3);
    EXPECT_EQ(g_winGame->m_cursor->m_mode, kCarryItemMode);
    EXPECT_EQ(Met().m_placedCount, 3);
    Press(Met(), Met().m_okButton);
    EXPECT_EQ(TakeSent(), (Lines{"vita 5000 3001 3\r\n"}));
    // A material the table lacks is placed but OK sends nothing and keeps the slots.
    for (int s = 0; s < 3; ++s) DropOnSlot(2, s);
    EXPECT_EQ(Met().m_materialImageId, -1);
    EXPECT_EQ(Met().m_placedCount, 3);
    Press(Met(), Met().m_okButton);
    EXPECT_EQ(TakeSent(), Lines{});
    EXPECT_EQ(Met().m_placedCount, 3);
}

TEST_F(LifeSkillTest, TheVerdictEmptiesTheWindowEvenWhileItIsClosed) {
    GiveItem(0, 0x500, 151010, 1, 40, "Ruby");
    Rec(168).U8(23).U8(0).U8(0).Send();
    EXPECT_EQ(Notice(), "") << "no window, no notice";
    Open(5);
    DropOnSlot(0, 0);
    Met().m_open = 0;  // closed without the reset a close runs
    Rec(168).U8(23).U8(0).U8(0).Send();
    EXPECT_EQ(Notice(), "notice 920");
    EXPECT_EQ(Met().m_placedCount, 0);
    EXPECT_EQ(Met().m_slots[0].itemId, -1);
    // The name taken from the cursor's label is cut at a character boundary.
    std::string name(47, 'A');
    name += "\xb0\xa1\xb0\xa1";
    GiveItem(1, 0x501, 151011, 1, 40, "x");
    Open(5);
    std::snprintf(g_winGame->m_cursor->m_label, sizeof g_winGame->m_cursor->m_label, "151011 %d %s", 0x501, name.c_str());
    g_winGame->m_itemBag->m_windowSlot1 = 1;
    g_winGame->m_cursor->m_mode = kCarryItemMode;
    Click(Met(), Met().m_slots[0].x + 10, Met().m_slots[0].y + 10);
    EXPECT_EQ(std::strlen(Met().m_materialName), 47u + 2u);
}

}  // namespace
