// The compound window: its product table, the recipe tree record 96 builds, the chosen
// recipe's materials against the bag, the description requests on hover, and its opening from
// the skill window's assistant page; the make action behind its disabled button and the make
// window it opens: drops, rate queries, the make line, records 96/9 and 96/11, descriptions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/items/compound_wnd.h"
#include "client/items/item_carry.h"
#include "client/items/make_wnd.h"
#include "client/items/learn_wnd.h"
#include "client/items/skill_wnd.h"
#include "client/shell/language_text.h"
#include "client/ui/hover_box.h"
#include "client/ui/notice_popup.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/tree_view.h"
#include "platform/engine/canvas.h"
#include "tests/client/items/items_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using items_test::Rec;
using Recipe = CCompoundWnd::Recipe;

TEST(CompoundProducts, TheTableIsReadLineByLineWithBoundedNames) {
    struct Case {
        const char* text;
        std::vector<std::string> names;   // "<id>:<name>:<image>" of each entry
    };
    const Case cases[] = {
        {"1 Herb 500\n2 Rope 501\n", {"1:Herb:500", "2:Rope:501"}},
        {"1 Herb 500\r\n2 Rope 501", {"1:Herb:500", "2:Rope:501"}},
        // A name is cut to 19 bytes whatever the line holds.
        {"3 AVeryLongNameThatNeverEndsAtAll 7\n", {"3:AVeryLongNameThatNe:7"}},
        // The first line without three fields ends the table.
        {"1 Herb 500\nbroken line\n2 Rope 501\n", {"1:Herb:500"}},
        {"1 Herb\n", {}},
        {"", {}},
        {"-4 Minus -9\n", {"-4:Minus:-9"}},
        // Numbers past the int range stop at its ends.
        {"99999999999 Big 1\n", {"2147483647:Big:1"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const CompoundProduct& p : ParseCompoundProducts(c.text, std::strlen(c.text)))
            got.push_back(std::to_string(p.id) + ":" + p.name + ":" + std::to_string(p.imageId));
        EXPECT_EQ(got, c.names) << c.text;
    }
    // The limit, and a text that is not terminated within its size.
    const std::string many = "1 A 1\n2 B 2\n3 C 3\n";
    EXPECT_EQ(ParseCompoundProducts(many.data(), many.size(), 2).size(), 2u);
    const char unterminated[5] = {'7', ' ', 'X', ' ', '9'};
    ASSERT_EQ(ParseCompoundProducts(unterminated, sizeof unterminated).size(), 1u);
    EXPECT_EQ(ParseCompoundProducts(unterminated, 4).size(), 0u);
}

class CompoundTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        items_test::WritePicture("menu/compoundwnd/back.tcb", 240, 340);
        items_test::WriteStrip("menu/compoundwnd/make.tca", 50, 20, 4);
        items_test::WriteStrip("menu/share/scroll.tca", 10, 20, 3);
        items_test::WriteStrip("menu/share/addsub.tca", 12, 12, 3);
        std::filesystem::create_directories("menu/compoundwnd");
        std::FILE* f = std::fopen("menu/compoundwnd/product.txt", "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("1001 Sword 800\n2001 Herb 500\n2002 Rope 501\n2003 Pelt 700\n2004 Tonic 600\n"
                   "2005 Charm 701\n2006 Gem 1200\n1001 Duplicate 1\n",
                   f);
        std::fclose(f);
        m_savedPreset = g_languageText[120];
        g_languageText[120] = "Smithing";
        GiveItem(0, 0x2a01, 500, 7, 1, "Herb");
        GiveItem(1, 0x2a02, 500, 2, 1, "Herb");
        GiveItem(2, 0x2a03, 501, 1, 1, "Rope");
    }
    void TearDown() override {
        g_languageText[120] = m_savedPreset;
        ItemsTest::TearDown();
    }
    static void Group(int32_t id, int level, const std::string& name) {
        Rec(96).U8(1).I32(id).I16(level).I32(3).Str(name).Send();
    }
    static void Subgroup(int32_t group, int sub, const std::string& name) {
        Rec(96).U8(4).I32(group).I16(sub).Str(name).Send();
    }
    static void RecipeName(int32_t group, int sub, int32_t recipe, const std::string& name) {
        Rec(96).U8(6).I32(group).I16(sub).I32(recipe).Str(name).Send();
    }
    // Contents: product, flag, second item and {material, count} pairs.
    static void Contents(int32_t group, int sub, int32_t recipe, int product, int flag,
                         std::vector<std::pair<int, int>> materials, int second = 0) {
        Rec r(96);
        r.U8(8).I32(group).I16(sub).I32(recipe).I16(product).U8(flag).U8(0).I16(second);
        for (auto [id, count] : materials) r.I16(id).I16(count);
        r.Send();
    }
    CCompoundWnd& Window() { return *g_winGame->m_compoundWnd; }
    Recipe* Find(int32_t group, int sub, int32_t recipe) {
        CTreeNode* g = nullptr;
        CTreeNode* s = nullptr;
        if (!Window().FindGroup(group, &g) || !Window().FindSubgroup(g, sub, &s)) return nullptr;
        return Window().FindRecipe(s, recipe);
    }
    // A group with a sub-group and recipe 11 making the sword from 3 herbs and a rope.
    void Forge() {
        Group(70, 4, "Smithing");
        Subgroup(70, 1, "Blades");
        RecipeName(70, 1, 11, "Short sword");
        Contents(70, 1, 11, 1001, 1, {{2001, 3}, {2002, 1}}, 2006);
    }
    void Frame() { Window().Draw(m_canvas); }
    void Hover(int x, int y) { Window().OnMouseMove(0, At(Window(), x, y)); }

    const char* m_savedPreset = nullptr;
    WCanvas m_canvas{800, 600};
};

TEST_F(CompoundTest, TheTableComesFromThePackAndTheFirstEntryOfAnIdWins) {
    Forge();
    ASSERT_NE(g_winGame->m_compoundWnd, nullptr);
    EXPECT_FALSE(Window().IsOpen());
    EXPECT_EQ(Window().m_products.size(), 8u);
    EXPECT_STREQ(Window().FindProduct(1001)->name, "Sword");
    EXPECT_EQ(Window().FindProduct(4242), nullptr);
    EXPECT_EQ(Window().m_x, 480);
    EXPECT_EQ(Window().m_y, (600 - 340) / 2);
}

TEST_F(CompoundTest, Record96BuildsTheTreeAndTellsTheSkillAndLearnWindows) {
    Rec(115).I32(0).I32(0x1a2b).I16(10).I16(0).Send();
    Rec(115).I32(70).I16(1).I16(10).Str("Smithing").Send();
    Forge();
    CSkillWnd* skills = g_winGame->m_skillWnd;
    ASSERT_NE(skills, nullptr);
    EXPECT_EQ(skills->m_assistantGroups[0].id, 70);
    EXPECT_STREQ(skills->m_assistantGroups[0].name, "Smithing");
    EXPECT_EQ(skills->m_assistantGroups[0].level, 4);
    EXPECT_EQ(skills->m_assistantGroups[0].flag, 1);
    EXPECT_EQ(g_winGame->m_learnWnd->m_rows[0].level, 4);
    // Sub-type 1 again renames the group in place.
    Group(70, 5, "Smithery");
    EXPECT_EQ(Window().m_tree->GetRoot()->GetChildCount(), 1);
    EXPECT_STREQ(Window().m_tree->GetRoot()->GetChild(0)->GetName(), "Smithery");
    Group(70, 4, "Smithing");

    // 7 makes a missing recipe with an empty name; 8 and 9 only fill existing ones.
    Rec(96).U8(7).I32(70).I16(1).I32(12).I16(-2).I16(9).Send();
    ASSERT_NE(Find(70, 1, 12), nullptr);
    EXPECT_STREQ(Find(70, 1, 12)->name, "");
    EXPECT_EQ(Find(70, 1, 12)->extraA, -2);
    Contents(70, 1, 13, 1001, 0, {{2001, 1}});
    Rec(96).U8(9).I32(70).I16(1).I32(14).U8(1).U8(2).Send();
    EXPECT_EQ(Find(70, 1, 13), nullptr);
    EXPECT_EQ(Find(70, 1, 14), nullptr);
    // Unknown groups and sub-groups change nothing.
    Rec(96).U8(7).I32(71).I16(1).I32(15).I16(0).I16(0).Send();
    Rec(96).U8(7).I32(70).I16(2).I32(15).I16(0).I16(0).Send();
    EXPECT_EQ(Window().m_tree->m_nodeCount, 4);

    // 3 looks its recipe up by a 16-bit id.
    RecipeName(70, 1, 0x10005, "Wide");
    Rec(96).U8(3).I32(70).I16(1).I16(5).U8(1).I16(2).I16(3).Str("Renamed").Send();
    EXPECT_STREQ(Find(70, 1, 0x10005)->name, "Wide");
    RecipeName(70, 1, 5, "Narrow");
    Rec(96).U8(3).I32(70).I16(1).I16(5).U8(1).I16(2).I16(3).Str("Renamed").Send();
    EXPECT_STREQ(Find(70, 1, 5)->name, "Renamed");

    // Removal by length: a recipe, a sub-group, the group.
    Rec(96).U8(0).I32(70).I16(1).I32(5).Send();
    EXPECT_EQ(Find(70, 1, 5), nullptr);
    EXPECT_NE(Find(70, 1, 11), nullptr);
    Subgroup(70, 2, "Axes");
    Rec(96).U8(0).I32(70).I16(1).Send();
    CTreeNode* group = nullptr;
    ASSERT_NE(Window().FindGroup(70, &group), nullptr);
    EXPECT_EQ(group->GetChildCount(), 1);
    Rec(96).U8(0).I32(70).Send();
    EXPECT_EQ(Window().FindGroup(70), nullptr);
    EXPECT_EQ(skills->m_assistantGroups[0].id, 0);
    EXPECT_EQ(g_winGame->m_learnWnd->m_rows[0].level, 0);
}

TEST_F(CompoundTest, MaterialsCountTheBagAndTheQuantityOnlyFalls) {
    Forge();
    CCompoundWnd& w = Window();
    w.Show(true);
    w.SelectRecipe(Find(70, 1, 11));
    EXPECT_EQ(w.m_mode, 1);
    Frame();
    // 9 herbs / 3 and 1 rope / 1: one sword.
    EXPECT_EQ(w.HaveOf(2001), 9);
    EXPECT_EQ(w.m_maxQuantity, 1);
    EXPECT_EQ(w.m_quantity, 1);
    // More ropes arrive: the most rises, the shown quantity stays until the window opens again.
    GiveItem(3, 0x2a04, 501, 5, 1, "Rope");
    Frame();
    EXPECT_EQ(w.m_maxQuantity, 3);
    EXPECT_EQ(w.m_quantity, 1);
    w.Show(false);
    w.Show(true);
    Frame();
    EXPECT_EQ(w.m_quantity, 3);

    // No materials (or one needed 0 times, or one missing from the table): no limit from them.
    RecipeName(70, 1, 20, "Free");
    Contents(70, 1, 20, 1001, 0, {{2003, 0}, {9999, 5}});
    w.Show(true);
    w.SelectRecipe(Find(70, 1, 20));
    Frame();
    EXPECT_EQ(w.m_maxQuantity, CCompoundWnd::kNoLimit);
    EXPECT_EQ(w.m_quantity, 999999);
    // A recipe whose flag is 0 keeps the mode text of the one before.
    EXPECT_EQ(w.m_mode, 1);
    w.SelectRecipe(nullptr);
    EXPECT_EQ(w.m_mode, -1);
}

TEST_F(CompoundTest, SixMaterialsFillThreeRowsAndTheBarShowsTheLastFour) {
    Forge();
    RecipeName(70, 1, 30, "Charm");
    Contents(70, 1, 30, 1001, 0,
             {{2001, 1}, {2002, 1}, {2003, 1}, {2004, 1}, {2005, 1}, {2006, 1}, {2001, 9}});
    CCompoundWnd& w = Window();
    Recipe* r = Find(70, 1, 30);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->materialCount, 6);   // the seventh pair is left out
    w.SelectRecipe(r);
    EXPECT_EQ(w.m_materialBar->GetCount(), 2);
    w.m_materialBar->SetPosition(1);
    EXPECT_EQ(w.m_firstMaterial, 2);
    // Top-left slot now holds material 2 (the pelt): hovering it asks for its description.
    w.m_lastDescRequest = 0;
    TakeSent();
    Hover(20, 200);
    EXPECT_EQ(TakeSent(), Lines{"desc product 2003\r\n"});
    w.m_materialBar->SetPosition(5);
    EXPECT_EQ(w.m_firstMaterial, 2);
}

TEST_F(CompoundTest, HoverAsksDescriptionsAtMostOncePerIntervalAnd96Slash11FillsThem) {
    Forge();
    CCompoundWnd& w = Window();
    w.Show(true);
    w.SelectRecipe(Find(70, 1, 11));
    TakeSent();
    Hover(20, 160);
    EXPECT_EQ(TakeSent(), Lines{"desc product 1001\r\n"});
    // One timer for both: a material waits 1000 ms after any request, the product 2000.
    m_clock->Advance(1000);
    Hover(20, 200);
    EXPECT_TRUE(TakeSent().empty());
    m_clock->Advance(1);
    Hover(20, 200);
    EXPECT_EQ(TakeSent(), Lines{"desc product 2001\r\n"});
    m_clock->Advance(2000);
    Hover(20, 160);
    EXPECT_TRUE(TakeSent().empty());
    m_clock->Advance(1);
    Hover(48, 184);
    EXPECT_EQ(TakeSent(), Lines{"desc product 1001\r\n"});
    m_clock->Advance(1001);
    Hover(114, 200);   // slot 1: the rope
    EXPECT_EQ(TakeSent(), Lines{"desc product 2002\r\n"});
    // The answer: the first entry of the id takes it, and hovering shows it in the hover box.
    Rec(96).U8(11).I16(1001).Str("A short blade.").Send();
    EXPECT_STREQ(w.FindProduct(1001)->description, "A short blade.");
    m_clock->Advance(5000);
    Hover(30, 170);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_STREQ(g_winGame->m_hoverBox->m_text, "A short blade.");
}

TEST_F(CompoundTest, ARemovalTakingTheChosenRecipeClearsItAndReselectsThePresetGroup) {
    Forge();
    Group(80, 1, "Tailoring");
    CCompoundWnd& w = Window();
    w.SelectGroupByName("Smithing");
    w.SetPresetGroup("Smithing");
    EXPECT_EQ(w.m_presetIndex, 1);
    w.SetPresetGroup("Unknown");
    EXPECT_EQ(w.m_presetIndex, -1);
    w.SetPresetGroup("Smithing");
    w.SelectRecipe(Find(70, 1, 11));
    w.SelectGroupByName("Tailoring");
    EXPECT_EQ(w.m_selected, nullptr);
    w.SelectRecipe(Find(70, 1, 11));
    // Removing the sub-group takes the recipe with it; the preset group is current again.
    Rec(96).U8(0).I32(70).I16(1).Send();
    EXPECT_EQ(w.m_selected, nullptr);
    EXPECT_EQ(w.m_mode, -1);
    CTreeNode* smithing = nullptr;
    w.FindGroup(70, &smithing);
    EXPECT_EQ(w.m_tree->GetCurrent(), smithing);
    // A reset empties the tree but keeps the preset.
    w.Reset(0);
    EXPECT_EQ(w.m_tree->GetRoot()->GetChildCount(), 0);
    EXPECT_EQ(w.m_presetIndex, 1);
}

TEST_F(CompoundTest, AClickOnAnAssistantGroupOpensTheWindowOnIt) {
    Forge();
    CSkillWnd& skills = *g_winGame->m_skillWnd;
    skills.Show(true);
    skills.OnLButtonDown(0, At(skills, 100, 57));   // the assistant tab
    skills.OnLButtonDown(0, At(skills, CSkillWnd::kListX + 5, CSkillWnd::kListY + 5));
    CCompoundWnd& w = Window();
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_presetIndex, 1);
    CTreeNode* smithing = nullptr;
    w.FindGroup(70, &smithing);
    EXPECT_EQ(w.m_tree->GetCurrent(), smithing);
    // The make button stays disabled with a recipe chosen; a right click closes.
    w.SelectRecipe(Find(70, 1, 11));
    EXPECT_EQ(w.m_makeButton->m_state, kButtonDisabled);
    w.OnRButtonDown(0, At(w, 100, 100));
    EXPECT_FALSE(w.IsOpen());
}

// ---- the make action and the make window ----------------------------------------------------

class MakeTest : public CompoundTest {
protected:
    void SetUp() override {
        CompoundTest::SetUp();
        items_test::WritePicture("menu/make/back.tcb", 250, 470);
        items_test::WriteStrip("menu/make/help.tca", 16, 16, 4);
        // Two materials of the make kind: a gem stack of two and a single pelt.
        GiveItem(4, 0x2a10, 1200, 2, CMakeWnd::kMaterialKind, "Gem");
        GiveItem(5, 0x2a11, 700, 1, CMakeWnd::kMaterialKind, "Pelt");
        Forge();
        Window().Show(true);
        Window().SelectRecipe(Find(70, 1, 11));
        TakeSent();
    }
    CMakeWnd& Make() { return *g_winGame->m_makeWnd; }
    // Carries bag slot `slot` and drops it on make slot `target`.
    void Drop(int slot, int target) {
        ASSERT_TRUE(StartItemCarry(slot));
        Make().OnLButtonDown(0, At(Make(), CMakeWnd::kSlotLeft + CMakeWnd::kSlotStep * target + 5, CMakeWnd::kSlotTop + 5));
    }
    void RightClickSlot(int target) {
        Make().OnRButtonDown(0, At(Make(), CMakeWnd::kSlotLeft + CMakeWnd::kSlotStep * target + 30, CMakeWnd::kSlotTop + 30));
    }
    static std::string Notice() {
        CNoticePopup* popup = g_winGame->m_noticePopup;
        std::string text = popup && popup->m_shown ? popup->m_text : "";
        if (popup) popup->m_shown = 0;
        return text;
    }
};

TEST_F(MakeTest, TheMakeActionOpensTheMakeWindowOrSendsTheQuantity) {
    CCompoundWnd& w = Window();
    // The button itself stays disabled: a press sends nothing and opens nothing.
    Frame();
    const CImageButton* button = w.m_makeButton;
    w.OnLButtonDown(0, At(w, button->m_x + 5, button->m_y + 5));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(g_winGame->m_makeWnd, nullptr);

    // The sword has a second item: the make window opens with the recipe's materials.
    w.MakeAction();
    ASSERT_NE(g_winGame->m_makeWnd, nullptr);
    CMakeWnd& make = Make();
    EXPECT_TRUE(make.IsOpen());
    EXPECT_EQ(TakeSent(), Lines{"pf4 ? 11 0# 0# 0#\r\n"});
    EXPECT_STREQ(make.m_title, "Sword");
    EXPECT_EQ(make.m_recipeId, 11);
    EXPECT_EQ(make.m_flag, 1);
    EXPECT_EQ(make.m_secondItemId, 2006);
    ASSERT_EQ(make.m_materialCount, 2);
    EXPECT_STREQ(make.m_materials[0].name, "Herb");
    EXPECT_EQ(make.m_materials[0].need, 3);
    EXPECT_EQ(make.m_materials[1].imageId, 501);

    // Without a second item: the quantity the bag allows, then make-all; none left gives line 113.
    RecipeName(70, 1, 12, "Rope coil");
    Contents(70, 1, 12, 2002, 0, {{2001, 4}});
    w.Show(true);
    w.SelectRecipe(Find(70, 1, 12));
    w.MakeAction();
    EXPECT_EQ(TakeSent(), Lines{"pf4 12 2\r\n"});   // 9 herbs / 4
    w.QuantityDown();
    w.QuantityDown();
    w.QuantityDown();   // below 0 it wraps to the most
    EXPECT_EQ(w.m_quantity, 2);
    w.QuantityUp();
    EXPECT_EQ(w.m_quantity, 2);
    w.MakeAll();
    EXPECT_EQ(TakeSent(), Lines{"pf4 12 2\r\n"});
    w.m_quantity = 0;
    w.MakeAction();
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Notice(), LanguageLine(113));
    w.SelectRecipe(nullptr);
    w.MakeAction();
    w.MakeAll();
    EXPECT_TRUE(TakeSent().empty());

    w.SwitchMode();
    EXPECT_EQ(w.m_mode, 1);
    w.SwitchMode();
    EXPECT_EQ(w.m_mode, 2);
    const std::pair<int, int> colours[] = {{-1, 0xA0A0A0}, {0, 0xFF6600}, {2, 0xFF6600}, {3, 0xE0E000},
                                           {6, 0x00E000}, {8, 0x00E000}, {9, 0x000000}};
    for (auto [difference, colour] : colours) EXPECT_EQ(CCompoundWnd::LevelColour(difference), colour) << difference;
}

TEST_F(MakeTest, DropsTakeMaterialsOnlyAndEachAsksForTheRate) {
    Window().MakeAction();
    TakeSent();
    // A herb is no material: it stays on the cursor and nothing is asked.
    Drop(0, 0);
    EXPECT_EQ(Cursor().m_mode, kCarryItemMode);
    EXPECT_EQ(Make().m_slots[0].itemId, 0);
    EXPECT_TRUE(TakeSent().empty());
    // The gem stack may lie in two slots; the single pelt moves from slot 1 to slot 2.
    Drop(4, 0);
    EXPECT_EQ(Cursor().m_mode, 0);
    Drop(4, 1);
    Drop(5, 1);
    Drop(5, 2);
    EXPECT_EQ(TakeSent(), (Lines{"pf4 ? 11 2a10# 0# 0#\r\n", "pf4 ? 11 2a10# 2a10# 0#\r\n", "pf4 ? 11 2a10# 2a11# 0#\r\n",
                                 "pf4 ? 11 2a10# 0# 2a11#\r\n"}));
    EXPECT_STREQ(Make().m_slots[2].name, "Pelt");
    EXPECT_EQ(Make().m_slots[2].templateId, 700);
    // A right click on a slot empties it and asks again; the make line names the slots.
    RightClickSlot(0);
    Make().Make();
    EXPECT_EQ(TakeSent(), (Lines{"pf4 ? 11 0# 0# 2a11#\r\n", "pf4 11 1 1 0# 0# 2a11#\r\n"}));
    // The bag loses the pelt: its slot empties and the rate is asked once.
    Drop(5, 0);
    TakeSent();
    Rec(45).I32(0x2a11).Send();
    EXPECT_EQ(Make().m_slots[0].itemId, 0);
    EXPECT_EQ(Make().m_slots[2].itemId, 0);
    EXPECT_EQ(TakeSent(), Lines{"pf4 ? 11 0# 0# 0#\r\n"});
    // A right click elsewhere closes and forgets the recipe; a closed window asks nothing.
    Make().OnRButtonDown(0, At(Make(), 120, 100));
    EXPECT_FALSE(Make().IsOpen());
    EXPECT_EQ(Make().m_recipeId, 0);
    Rec(45).I32(0x2a10).Send();
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(MakeTest, TheRateDescriptionsAndTheMakeButtonFollowTheServerAndTheBag) {
    Window().MakeAction();
    CMakeWnd& make = Make();
    // 96/9: the rate at byte 7; 96/11: the description of the material with that id.
    Rec(96).U8(9).I32(70).U8(42).U8(7).Send();
    Rec(96).U8(11).I16(2002).Str("A coil of rope.").Send();
    Rec(96).U8(11).I16(2999).Str("Nobody's.").Send();
    EXPECT_EQ(make.m_rate, 42);
    EXPECT_STREQ(make.m_materials[1].description, "A coil of rope.");
    EXPECT_STREQ(make.m_materials[0].description, "");
    // 9 herbs of 3 and 1 rope of 1: enabled; without the rope: disabled.
    make.Draw(m_canvas);
    EXPECT_NE(make.m_makeButton->m_state, kButtonDisabled);
    Rec(45).I32(0x2a03).Send();
    make.Draw(m_canvas);
    EXPECT_EQ(make.m_makeButton->m_state, kButtonDisabled);

    // Hovering the herb asks for its description, at most once in 2 seconds.
    TakeSent();
    auto hover = [&](int x, int y) { make.OnMouseMove(0, At(make, x, y)); };
    hover(CMakeWnd::kSlotLeft + 5, CMakeWnd::kMaterialTop + 5);
    hover(CMakeWnd::kSlotLeft + 6, CMakeWnd::kMaterialTop + 5);
    m_clock->Advance(2100);
    hover(CMakeWnd::kSlotLeft + 5, CMakeWnd::kMaterialTop + 5);
    EXPECT_EQ(TakeSent(), (Lines{"desc product 2001\r\n", "desc product 2001\r\n"}));
    // A dropped gem without a bag description asks for the item's; one with a text takes it.
    Drop(4, 1);
    TakeSent();
    m_clock->Advance(2100);
    hover(CMakeWnd::kSlotLeft + CMakeWnd::kSlotStep + 5, CMakeWnd::kSlotTop + 5);
    EXPECT_EQ(TakeSent(), Lines{"desc 2a10#\r\n"});
    std::strcpy(Bag().GetDescription(4), "A clear gem.");
    hover(CMakeWnd::kSlotLeft + CMakeWnd::kSlotStep + 5, CMakeWnd::kSlotTop + 5);
    EXPECT_STREQ(make.m_slots[1].description, "A clear gem.");
    EXPECT_TRUE(TakeSent().empty());
}

}  // namespace
