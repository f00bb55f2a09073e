// The compound window: its product table, the recipe tree record 96 builds, the chosen
// recipe's materials against the bag, the description requests on hover, and its opening from
// the skill window's assistant page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/items/compound_wnd.h"
#include "client/items/learn_wnd.h"
#include "client/items/skill_wnd.h"
#include "client/shell/language_text.h"
#include "client/ui/hover_box.h"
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

}  // namespace
