// The scene character record, the drawing-order tables and the part order.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/actor/char_order_table.h"
#include "client/actor/character.h"
#include "client/actor/part_order.h"
#include "client/actor/state_icons.h"
#include "client/shell/language_text.h"
#include "client/ui/chat_list.h"
#include "tests/client/actor/actor_fixture.h"
#include "tests/support/chat_lines.h"
#include "tests/support/temp_dir.h"
#include "tools/mkgame/game_folder.h"

namespace {

// Language line n for the test; an empty text restores it.
void SetLanguageLine(int n, const char* text) {
    static std::string lines[kLanguageTextSize];
    lines[n] = text;
    g_languageText[n] = lines[n].c_str();
}

std::vector<int32_t> Prefix(const int32_t* order, int n) { return std::vector<int32_t>(order, order + n); }

// A table without files, with g_layeredCharacters left as the test sets it.
struct OrderTable {
    std::unique_ptr<CCharOrderTable> t{CCharOrderTable::MakeEmpty()};
    CCharOrderTable* operator->() { return t.get(); }
    void Layer(const std::string& lines) { t->ParseLayerOrder(lines.data(), lines.size()); }
    void Equip(const std::string& lines) { t->ParseEquipPlace(lines.data(), lines.size()); }
    void MPart(const std::string& lines) { t->ParseMPartPlace(lines.data(), lines.size()); }
    void Whole(const std::string& lines) { t->ParseWholeOrder(lines.data(), lines.size()); }
    // BuildLayeredOrder into a list that holds 0..11 beforehand.
    std::vector<int32_t> Layered(int body, int equip, int cls, int mPart, int action, int frame, int dir) {
        int32_t out[12];
        for (int i = 0; i < 12; ++i) out[i] = i;
        int n = -1;
        t->BuildLayeredOrder(body, equip, cls, mPart, action, 0, frame, dir, out, &n);
        return Prefix(out, n);
    }
};

}  // namespace

TEST(CharacterRecord, ConstructionAndResetKeepWhatTheyMust) {
    SetLanguageLine(87, "nobody");
    CCharacter c;
    EXPECT_EQ(c.framecount, 16);
    EXPECT_EQ(c.m_framesPerStep, 8);
    EXPECT_EQ(c.id, -1);
    EXPECT_EQ(c.CountDir, -1);
    EXPECT_EQ(c.m_loopSound, -1);
    EXPECT_EQ(c.m_partsDirty, 1);
    EXPECT_STREQ(c.charname, "nobody");
    for (int i = 0; i < CCharacter::kParts; ++i) {
        EXPECT_EQ(c.order[i], i);
        ASSERT_NE(c.m_partPalettes[i], nullptr);
    }

    // A wandering record holds two server records; Reset drops them but keeps the storage, the
    // palettes, the looping sound and the own record's timing.
    uint16_t* palettes[CCharacter::kParts];
    std::memcpy(palettes, c.m_partPalettes, sizeof palettes);
    c.m_wanderStep = '1';
    const uint8_t record[] = {6, 64, 1, 0, 0, 0};
    EXPECT_TRUE(c.DeferIfBusy(CRecordReader(record, sizeof record)));
    EXPECT_TRUE(c.DeferIfBusy(CRecordReader(record, sizeof record)));
    EXPECT_EQ(c.m_deferred[0][1], 64);
    const size_t capacity = c.m_deferred.capacity();
    c.m_loopSound = 5;
    c.m_actionBusyUntil = 1234;
    c.m_skillCellX = 3;
    c.m_speechLines = 2;
    c.id = 9;
    c.magic[3] = 7;
    c.m_stateCount = 4;
    c.order[0] = 11;
    c.m_framesPerStep = 5;
    c.Reset();
    EXPECT_TRUE(c.m_deferred.empty());
    EXPECT_EQ(c.m_deferred.capacity(), capacity);
    EXPECT_EQ(0, std::memcmp(palettes, c.m_partPalettes, sizeof palettes));
    EXPECT_EQ(c.m_loopSound, 5);
    EXPECT_EQ(c.m_actionBusyUntil, 1234u);
    EXPECT_EQ(c.m_skillCellX, 3);
    EXPECT_EQ(c.m_speechLines, 2);
    EXPECT_EQ(c.id, -1);
    EXPECT_EQ(c.magic[3], 0);
    EXPECT_EQ(c.m_stateCount, 0);
    EXPECT_EQ(c.order[0], 0);
    EXPECT_EQ(c.framecount, 10);   // twice the kept frames per step
    EXPECT_EQ(c.m_lifeBar, 50);
    EXPECT_EQ(c.m_stepTime, 260);
    EXPECT_EQ(c.cur_x2, -1);

    c.m_loopSound = -1;
    c.ReleaseResources();
    for (uint16_t* p : c.m_partPalettes) EXPECT_EQ(p, nullptr);
    c.ReleaseResources();   // twice is harmless
    SetLanguageLine(87, "");
}

TEST(CharacterRecord, TheFreeRecordRuleReusesThenCreatesThenGivesUp) {
    for (CCharacter*& c : g_characters) c = nullptr;
    CCharacter* first = TakeFreeCharacter();
    ASSERT_EQ(first, g_characters[0]);
    first->id = 5;
    first->cloth = 77;
    CCharacter* second = TakeFreeCharacter();
    EXPECT_EQ(second, g_characters[1]);
    second->id = 6;
    first->id = -1;
    EXPECT_EQ(TakeFreeCharacter(), first);   // reused, and reset
    EXPECT_EQ(first->cloth, 0);
    first->id = 5;
    for (int i = 2; i < kMaxCharacters; ++i) {
        CCharacter* c = TakeFreeCharacter();
        ASSERT_EQ(c, g_characters[i]);
        c->id = i;
    }
    EXPECT_EQ(TakeFreeCharacter(), nullptr);
    for (CCharacter*& c : g_characters) {
        delete c;
        c = nullptr;
    }
}

TEST(CharacterRecord, StatesAreFoundThroughTheIconTableAndRemovedInOrder) {
    ReleaseStateIcons();
    g_stateIcons[2].stateId = 700;
    g_stateIcons[5].stateId = 800;
    g_stateIcons[7].stateId = 900;
    CCharacter c;
    c.m_states[0].index = 5;
    c.m_states[1].index = 2;
    c.m_states[2].index = 7;
    c.m_states[3].index = 49;   // an icon without a state
    std::snprintf(c.m_states[2].desc, sizeof c.m_states[2].desc, "last");
    c.m_stateCount = 4;
    EXPECT_EQ(c.FindState(700), 1);
    EXPECT_EQ(c.FindState(900), 2);
    EXPECT_EQ(c.FindState(123), -1);
    c.RemoveState(1);
    EXPECT_EQ(c.m_stateCount, 3);
    EXPECT_EQ(c.FindState(900), 1);
    EXPECT_STREQ(c.m_states[1].desc, "last");
    EXPECT_EQ(c.m_states[3].index, 0);   // the freed last entry is cleared
    c.RemoveState(-1);
    c.RemoveState(3);
    EXPECT_EQ(c.m_stateCount, 3);
    c.m_states[0].index = 1000;   // a damaged index reads nothing
    EXPECT_EQ(c.FindState(800), -1);
    ReleaseStateIcons();
}

class CharacterDump : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        SetLanguageLine(389, "no such character");
        g_heroCharacter = &m_own;
        g_characters[0] = &m_other;
        m_own.id = 10;
        m_own.real_id = 77;
        m_other.id = 20;
        m_other.real_id = 77;
    }
    void TearDown() override {
        g_heroCharacter = nullptr;
        g_characters[0] = nullptr;
        SetLanguageLine(389, "");
        ActorTest::TearDown();
    }
    // The lines the dump adds to the main chat list, one for each line the list is given (a long
    // one fills several rows of the list; a line ends at its newline).
    std::vector<std::string> Dump(int id) {
        CChatList* chat = g_winGame->m_chatLists[0];
        static std::vector<int> ends;   // the list's write position after each line it took
        static CChatList* list;
        static void (*before)();
        ends.clear();
        list = chat;
        before = chat->m_onAdd;
        chat->m_onAdd = [] {
            ends.push_back(list->m_write);
            if (before) before();
        };
        int from = chat->m_write;
        DumpCharacterState(id);
        chat->m_onAdd = before;
        std::vector<std::string> lines;
        for (int end : ends) {
            std::string text;
            for (; from != end; from = chat->Step(from, 1)) text += chat->LineText(from);
            lines.push_back(text);
        }
        return lines;
    }
    CCharacter m_own{1};
    CCharacter m_other;
};

TEST_F(CharacterDump, FindsByIdThenByRealIdAndPrintsEveryLine) {
    m_own.x = 9;
    m_own.y = 8;
    m_other.x = 40;
    struct Case { int id; const char* firstLine; } cases[] = {
        {10, "x= 9, y= 8"},     // the own record's id
        {20, "x= 40, y= 0"},    // a table record's id
        {77, "x= 9, y= 8"},     // only a real id: the own record first
    };
    for (const Case& c : cases) {
        const auto lines = Dump(c.id);
        ASSERT_FALSE(lines.empty()) << c.id;
        EXPECT_EQ(lines[0], c.firstLine) << c.id;
    }
    for (int id : {0, -1, 555}) EXPECT_EQ(Dump(id), std::vector<std::string>{"no such character"}) << id;
    // A freed table record is found by its real id no more.
    m_own.real_id = 0;
    m_other.id = -1;
    EXPECT_EQ(Dump(77), std::vector<std::string>{"no such character"});

    // Every line of a dump, with the effects that have a slot 1-99.
    m_own.real_id = 77;
    m_own.tcp[1] = reinterpret_cast<TcpCacheEntry*>(uintptr_t(0x123456789ABCull));
    m_own.magic[2] = 5;
    m_own.mcount[2] = 3;
    m_own.mflag[2] = 2;
    m_own.magic[3] = 100;   // not a cache slot: not listed
    m_own.next_magic[1] = {9, 0, 4, 1};
    m_own.rush_x[9] = 6;
    std::snprintf(m_own.charname, sizeof m_own.charname, "Hero");
    const auto lines = Dump(10);
    std::vector<std::string> want = {"x= 9, y= 8\n", "cur_x= 0, cur_y= 0\n", "cur_x2= -1, cur_y2= -1\n",
                                     "end_x= 0, end_y= 0\n", "id= 10\n", "real_id= 77\n", "is_player= 0\n",
                                     "cType= 0\n"};
    for (int i = 0; i < 12; ++i)
        want.push_back("tcp[" + std::to_string(i) + "]= 0x" + (i == 1 ? "123456789abc" : "0") + " ");
    want.push_back("\n");
    for (int i = 0; i < 12; ++i) want.push_back("order[" + std::to_string(i) + "]= " + std::to_string(i) + " ");
    want.push_back("\n");
    for (int i = 0; i < 12; ++i) want.push_back("counts[" + std::to_string(i) + "]= 0 ");
    want.push_back("\n");
    for (const char* l : {"CountChar= 0\n", "RunCountChar= 0\n", "CountDir= -1\n", "LastDir= 0\n", "iFlag= 0\n",
                          "deltax= 0, deltay= 0\n", "begin= 0, end=0\n", "if_blit= 2\n", "charname= Hero\n",
                          "shopname= \n", "shopflag= 0\n", "shoptrans= 0\n",
                          "cloth= 0, action= 1, hair= 0, weapon= 0, weaponlevel= 0, weaponlight= 0, weaponlight2= 0, "
                          "statuslight= 0\n",
                          "iLife= 0\n", "status= 1\n", "status_time= 0\n", "is_trans= 0\n",
                          "magic[2]-1= 5(0), mcount= 3, mflag= 2", "next_magic[1]-1= 9(0), mcount= 4, type= 1",
                          "cur_dir= 0, cur_frame= 0\n", "maxframe= 0\n", "maxdir= 0\n", "if_die= 0\n",
                          "framecount= 16\n", "iBusy= 0\n", "rush= 0\n",
                          "rush_bx= 0, rush_by= 0, rush_ex= 0, rush_ey= 0\n", "rush_dx= 0, rush_dy= 0\n"})
        want.push_back(l);
    for (int i = 0; i < 10; ++i)
        want.push_back("rush_x[" + std::to_string(i) + "]= " + (i == 9 ? "6" : "0") + ", rush_y[" + std::to_string(i) +
                       "]= 0\n");
    for (int i = 0; i < 10; ++i) want.push_back("rush_frame[" + std::to_string(i) + "]= 0\n");
    want.push_back("rush_index= 0\n");
    want.push_back("dart_ex= 0, dart_ey= 0\n");
    for (std::string& w : want)
        if (!w.empty() && w.back() == '\n') w.pop_back();
    ASSERT_EQ(lines.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i], want[i]) << "line " << i;
}

TEST(PartOrder, ActionFoldersAndColour) {
    struct Case { int action, folder; } cases[] = {{0, 0}, {1, 1}, {4, 1}, {11, 1}, {2, 2}, {6, 3}, {8, 3},
                                                   {9, 4}, {10, 4}, {12, 5}, {3, 6}, {5, 7}, {13, 13}};
    for (const Case& c : cases) EXPECT_EQ(ActionFolder(c.action), c.folder) << c.action;
    EXPECT_EQ(Rgb888ToRgb565(0xFFFFFF), 0xFFFF);
    EXPECT_EQ(Rgb888ToRgb565(0x808080), 0x8410);
    EXPECT_EQ(Rgb888ToRgb565(0), 0);
    // Folder numbers of the sets.
    EXPECT_EQ(GetPlayerFolder(6, 2), 7);
    EXPECT_EQ(GetPlayerFolder(6, 7), 8);
    EXPECT_EQ(GetPlayerFolder(10, 0), 9);
    EXPECT_EQ(GetPlayerFolder(-3, 0), 1);
    EXPECT_EQ(GetWeaponFolder(69, 10000), 5);
    EXPECT_EQ(GetWeaponFolder(62, 40000), 6);
    EXPECT_EQ(GetWeaponFolder(72, 10000), 2);    // even hundreds: 12 becomes 2
    EXPECT_EQ(GetWeaponFolder(61, 10100), 11);   // odd hundreds: 1 becomes 11
}

TEST(OrderFiles, LinesOutsideTheTablesAndShortLinesAreNotStored) {
    OrderTable t;
    // Whole-body: class 99 marks class 19; an unknown body, a class of 20, direction 0 and
    // folder 12 are skipped; a short line ends the file.
    t.Whole("10000 99 1 0 1\n99999 1 1 0 1\n10000 20 1 0 1\n10000 1 1 0 0\n10000 1 12 0 1\n"
            "10100 3 2 5 8\n10000 1 1\n10000 2 1 0 1\n");
    const auto whole = [&](int body, int cls, int act, int frame, int dir) {
        return t->m_wholeOrder[((((size_t(t->BodyIndex(body)) * 20 + cls) * 11 + act) * 40 + frame) * 8) + dir];
    };
    EXPECT_EQ(whole(10000, 19, 0, 0, 0), 1);
    EXPECT_EQ(whole(10100, 3, 1, 5, 7), 1);
    EXPECT_EQ(whole(10000, 2, 0, 0, 0), 0);   // after the short line
    size_t set = 0;
    for (size_t i = 0; i < CCharOrderTable::kWholeOrderSize; ++i) set += t->m_wholeOrder[i];
    EXPECT_EQ(set, 2u);

    // Layered: frames and directions are limited to the table, other values skip the line.
    t.Layer("0 1 1 45 9 2 4\n2 1 1 0 1 0 5\n0 7 1 0 1 0 5\n0 1 0 0 1 0 5\n0 1 1 0 1 4 5\n0 1 1 0 1 0 300\n1 6 11 0 1 3 2\n");
    const auto layer = [&](int g, int cat, int cls, int act, int frame, int dir) {
        return t->m_layerOrder[(((((size_t(g) * 4 + cat) * 7 + cls) * 11 + act) * 40 + frame) * 8) + dir];
    };
    EXPECT_EQ(layer(0, 2, 1, 0, 39, 7), 4);
    EXPECT_EQ(layer(1, 3, 6, 10, 0, 0), 2);
    set = 0;
    for (size_t i = 0; i < CCharOrderTable::kLayerOrderSize; ++i) set += t->m_layerOrder[i] != 0;
    EXPECT_EQ(set, 2u);

    t.Equip("0 1 1 0 1 2 7\n0 1 1 0 2 1\n0 1 1 0 3 1 1\n");
    EXPECT_EQ(t->m_equipPlace[((((size_t(0) * 7 + 1) * 11 + 0) * 40 + 0) * 8) + 0], 2);
    EXPECT_EQ(t->m_equip2Place[((((size_t(0) * 7 + 1) * 11 + 0) * 40 + 0) * 8) + 0], 0);   // 7 counts as 0
    EXPECT_EQ(t->m_equipPlace[((((size_t(0) * 7 + 1) * 11 + 0) * 40 + 0) * 8) + 2], 0);   // after the short line

    t.MPart("0 1 9 1 0 1 2\n0 1 8 1 -5 0 3\n");
    EXPECT_EQ(t->m_mPartPlace[(((((size_t(0) * 7 + 1) * 8 + 7) * 11 + 0) * 40 + 0) * 8) + 0], 3);
}

TEST(OrderFiles, TheGameFolderDecidesTheLayeredMode) {
    test_support::TempDir folder;
    test_support::ScopedCurrentDir inFolder(folder.Path());
    folder.Write("char/order.txt", "10000 1 1 0 1\n");
    {
        CCharOrderTable table;
        EXPECT_EQ(g_layeredCharacters, 0);
        ASSERT_NE(table.m_wholeOrder.data(), nullptr);
        EXPECT_EQ(table.m_wholeOrder[((((size_t(0) * 20 + 1) * 11 + 0) * 40 + 0) * 8) + 0], 1);
    }
    folder.Write("char/order1.dat", "0 1 1 0 1 0 3\n");
    folder.Write("order3.dat", "0 0 2 1 0 1 1\n");
    {
        CCharOrderTable table;
        EXPECT_EQ(g_layeredCharacters, 1);
        EXPECT_EQ(table.m_wholeOrder.data(), nullptr);   // the whole-body table is not read
        EXPECT_EQ(table.m_layerOrder[((((size_t(0) * 4 + 0) * 7 + 1) * 11 + 0) * 40 + 0) * 8 + 0], 3);
        EXPECT_EQ(table.m_mPartPlace[(((((size_t(0) * 7 + 0) * 8 + 1) * 11 + 0) * 40 + 0) * 8) + 0], 1);
        table.Release();
        EXPECT_EQ(table.m_layerOrder.data(), nullptr);
    }
    g_layeredCharacters = 0;
}

// The generated game folders: the default one keeps whole-body sets, the layered one switches
// the client over, and the order tables read their known codes.
TEST(OrderFiles, TheGeneratedFoldersReadAsTheClientReadsThem) {
    for (bool layered : {false, true}) {
        test_support::TempDir folder;
        mkgame::GameFolderOptions options;
        options.samples = false;
        options.layered = layered;
        std::string error;
        ASSERT_TRUE(mkgame::MakeGameFolder(folder.Path(), options, &error)) << error;
        test_support::ScopedCurrentDir inFolder(folder.Path());
        LoadLanguageText();
        EXPECT_STRNE(LanguageLine(87), "");
        EXPECT_STRNE(LanguageLine(88), "");
        EXPECT_STRNE(LanguageLine(389), "");
        FreeLanguageText();
        CCharOrderTable table;
        EXPECT_EQ(g_layeredCharacters, layered ? 1 : 0);
        if (!layered) {
            // Body 10000, class 1, attack folder 6, frame 3, facing 0: the weapon in front.
            int32_t out[5] = {};
            table.GetLayerOrder(10000, 61, 6, 0, 3, 0, out);
            EXPECT_EQ(Prefix(out, 5), (std::vector<int32_t>{4, 3, 2, 0, 1}));
            table.GetLayerOrder(10000, 61, 6, 0, 3, 1, out);   // facing 1 is not marked
            EXPECT_EQ(Prefix(out, 5), (std::vector<int32_t>{4, 3, 2, 1, 0}));
            continue;
        }
        // Code (class + folder + direction digit + category) % 6: class 1, folder 2, facing 0
        // (digit 1), category 1 gives code 5.
        int32_t out[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        int n = 0;
        table.BuildLayeredOrder(10, 2, 1, 0, 2, 0, 0, 0, out, &n);
        EXPECT_EQ(Prefix(out, n), (std::vector<int32_t>{2, 7, 9, 5, 6, 0, 3, 1, 11}));
        EXPECT_EQ(table.m_mPartPlace[(((((size_t(1) * 7 + 0) * 8 + 7) * 11 + 0) * 40 + 0) * 8) + 7], 1 + (8 + 8) % 3);
    }
    g_layeredCharacters = 0;
}

TEST(OrderTables, WholeBodyOrderPutsTheWeaponBehindUnlessMarked) {
    OrderTable t;
    t.Whole("10000 1 1 3 2\n");
    int32_t out[5] = {9, 9, 9, 9, 9};
    t->GetLayerOrder(10000, 61, 1, 0, 3, 1, out);   // weapon 61 is class 1; direction digit 2 is 1
    EXPECT_EQ(Prefix(out, 5), (std::vector<int32_t>{4, 3, 2, 0, 1}));
    t->GetLayerOrder(10000, 61, 1, 0, 3, 0, out);
    EXPECT_EQ(Prefix(out, 5), (std::vector<int32_t>{4, 3, 2, 1, 0}));
    int32_t none[5] = {9, 9, 9, 9, 9};
    t->GetLayerOrder(12345, 61, 1, 0, 3, 1, none);   // an unknown body: only the first entry
    EXPECT_EQ(Prefix(none, 2), (std::vector<int32_t>{0, 9}));
    t->GetLayerOrder(10000, 61, 1, 0, 40, 1, none);
    t->GetLayerOrder(10000, 61, 1, 0, 3, 8, none);
    EXPECT_EQ(none[1], 9);
}

TEST(OrderTables, EquipmentCategoriesAndLookupClasses) {
    struct Case { int group, equip, category; } cases[] = {
        {0, 1, 0}, {1, 1001, 0}, {0, 4, 0}, {1, 1004, 1}, {0, 5, 2}, {0, 7, 7}, {1, 8, 7},
        {0, 9, 3}, {0, 20, 3}, {0, 21, 7}, {0, 28, 7}, {0, 29, 1}, {0, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(CCharOrderTable::EquipCategory(c.group, c.equip), c.category) << c.equip;
    EXPECT_EQ(CCharOrderTable::LookupClass(2, 5), 1);
    EXPECT_EQ(CCharOrderTable::LookupClass(3, 5), 0);
    EXPECT_EQ(CCharOrderTable::LookupClass(0, 4), 3);
    EXPECT_EQ(CCharOrderTable::LookupClass(1, 6), 1);
    EXPECT_EQ(CCharOrderTable::LookupClass(0, 3), 3);
    EXPECT_EQ(CCharOrderTable::LookupClass(8, 2), 1);
    EXPECT_EQ(CCharOrderTable::LookupClass(8, 6), 0);
    EXPECT_EQ(CCharOrderTable::LookupClass(5, 6), 6);
}

TEST(OrderTables, LayeredOrdersByCode) {
    OrderTable t;
    // Group 0, category 1 (equipment 2), class 1 in action 1 (walk folder 2, act 1 keeps class
    // 1), frame 0, direction digit 2 (facing 1): each code gives its list, then the t part.
    struct Case { int code; std::vector<int32_t> want; } cases[] = {
        {0, {2, 3, 1, 9, 5, 7, 11, 6, 0}},
        {1, {2, 9, 5, 7, 11, 6, 0, 3, 1}},
        {2, {2, 3, 1, 9, 5, 6, 0, 7, 11}},
        {3, {2, 9, 5, 6, 0, 7, 11, 3, 1}},
        {4, {2, 7, 11, 3, 1, 9, 5, 6, 0}},
        {5, {2, 7, 11, 9, 5, 6, 0, 3, 1}},
        {9, {2, 11}},
    };
    for (const Case& c : cases) {
        t.Layer("0 1 2 0 2 1 " + std::to_string(c.code) + "\n");
        EXPECT_EQ(t.Layered(10, 2, 1, 0, 2, 0, 1), c.want) << c.code;
    }
    // Facing 5 takes the row of facing 1.
    EXPECT_EQ(t.Layered(10, 2, 1, 0, 2, 0, 5), t.Layered(10, 2, 1, 0, 2, 0, 1));
    // Category 3 (equipment 12) with code 0 facing 2 or 3 moves the equipment forward.
    EXPECT_EQ(t.Layered(10, 12, 1, 0, 2, 0, 2), (std::vector<int32_t>{2, 3, 1, 7, 11, 9, 5, 6, 0}));
    // Out of range: the empty list; a class outside the seven of the table is refused too.
    for (int cls : {-1, 7, 99, 150}) EXPECT_TRUE(t.Layered(10, 2, cls, 0, 2, 0, 1).empty()) << cls;
    EXPECT_TRUE(t.Layered(2000, 2, 1, 0, 2, 0, 1).empty());
    EXPECT_TRUE(t.Layered(10, 2, 1, 0, 2, 40, 1).empty());
    EXPECT_TRUE(t.Layered(10, 2, 1, 0, 2, 0, 8).empty());
    EXPECT_TRUE(t.Layered(10, 2, 1, 0, 12, 0, 1).empty());
}

TEST(OrderTables, TwoSheetEquipmentUsesItsPlacements) {
    OrderTable t;
    // Equipment 7 (category 7), class 1, standing (act 0 looks up class 1), facing 0.
    t.Layer("0 1 1 0 1 0 0\n");
    t.Equip("0 1 1 0 1 1 2\n");
    EXPECT_EQ(t.Layered(10, 7, 1, 0, 1, 0, 0), (std::vector<int32_t>{8, 2, 3, 1, 11, 4, 9, 5, 7, 6, 0}));
    t.Layer("0 1 1 0 1 0 1\n");
    t.Equip("0 1 1 0 1 2 0\n");
    EXPECT_EQ(t.Layered(10, 7, 1, 0, 1, 0, 0), (std::vector<int32_t>{8, 2, 9, 5, 11, 4, 6, 0, 7, 1, 3}));
    // Called with values outside the tables, the list starts empty and nothing is read.
    int32_t out[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    int n = 0;
    t->BuildEquipOrder(10, 7, 1, 0, 0, 0, 9, out, &n);
    EXPECT_EQ(Prefix(out, n), (std::vector<int32_t>{3, 1, 7, 9, 5, 4, 6, 0, 8}));   // and the list's own next slot
}

TEST(OrderTables, PlacingTheExtraParts) {
    OrderTable t;
    struct Case { int dir, mPart; std::vector<int32_t> list, want; } cases[] = {
        // The hair first and placement 1: the m part goes to the front.
        {0, 8, {5, 6, 0}, {10, 5, 6, 0}},
        {0, 8, {2, 3, 5, 0}, {2, 10, 3, 5, 0}},   // one entry between it and the hair
        {6, 1, {2, 5, 0}, {2, 10, 5, 0}},         // placement 2: before the hair
        {3, 1, {2, 5, 0}, {2, 5, 10, 0}},         // placement 3: after the hair
        {1, 1, {2, 0}, {2, 0, 10}},               // no hair: appended
    };
    for (const Case& c : cases) {
        int32_t out[12];
        for (int i = 0; i < 12; ++i) out[i] = i;
        std::copy(c.list.begin(), c.list.end(), out);
        int n = static_cast<int>(c.list.size());
        t->PlaceMPart(10, 0, c.mPart, 0, 0, c.dir, out, &n);
        EXPECT_EQ(Prefix(out, n), c.want) << c.dir << "/" << c.mPart;
    }
    // A placement from order3.dat wins over the facing's default.
    t.MPart("0 0 3 1 0 1 3\n");
    int32_t out[12] = {5, 6, 0};
    int n = 3;
    t->PlaceMPart(10, 0, 3, 0, 0, 0, out, &n);
    EXPECT_EQ(Prefix(out, n), (std::vector<int32_t>{5, 10, 6, 0}));

    struct TCase { int dir; std::vector<int32_t> list, want; } tcases[] = {
        {0, {2, 4, 0}, {2, 11, 4, 0}}, {7, {2, 0}, {2, 0, 11}}, {2, {7, 0}, {7, 11, 0}}, {3, {2, 0}, {2, 0, 11}},
        {4, {2, 0}, {2, 0, 2}},   // the list grows over what the caller had placed there
    };
    for (const TCase& c : tcases) {
        int32_t list[12];
        for (int i = 0; i < 12; ++i) list[i] = i;
        std::copy(c.list.begin(), c.list.end(), list);
        int m = static_cast<int>(c.list.size());
        CCharOrderTable::PlaceTPart(c.dir, list, &m);
        EXPECT_EQ(Prefix(list, m), c.want) << c.dir;
    }
    // A full list takes nothing more.
    int32_t full[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    int m = 12;
    CCharOrderTable::PlaceTPart(0, full, &m);
    EXPECT_EQ(m, 12);
}

TEST_F(CharacterDump, MountedPartOrders) {
    CCharacter c;
    c.cloth = 10000;
    c.weapon = 61;
    c.action = 1;
    c.m_mountId = 3;
    // Whole-body mode: mounted and standing, the facing sets the first three slots.
    g_layeredCharacters = 0;
    struct Case { int dir, mount; std::vector<int32_t> first; } cases[] = {
        {3, 3, {0, 2, 1}}, {0, 3, {1, 0, 2}}, {5, 3, {0, 1, 2}}, {2, 7, {0, 2, 1}}, {4, 3, {0, 1, 2}},
    };
    for (const Case& k : cases) {
        c.cur_dir = k.dir;
        c.m_mountId = k.mount;
        c.ComputePartOrder();
        EXPECT_EQ(Prefix(c.order, 3), k.first) << k.dir;
    }
    // Monsters keep their order.
    c.cloth = 99;
    c.order[0] = 7;
    c.ComputePartOrder();
    EXPECT_EQ(c.order[0], 7);

    // Layered mode, mounted and standing: fixed orders by equipment category and facing.
    g_layeredCharacters = 1;
    c.cloth = 10001;
    c.m_equipId = 15;
    c.m_mountId = 7;
    c.cur_dir = 2;
    c.ComputePartOrder();
    EXPECT_EQ(Prefix(c.order, 9), (std::vector<int32_t>{3, 7, 9, 5, 6, 0, 2, 1, 8}));
    c.m_equipId = 21;
    c.m_mountId = 4;
    c.cur_dir = 7;
    c.m_tPartId = 2;
    c.ComputePartOrder();
    EXPECT_EQ(Prefix(c.order, 11), (std::vector<int32_t>{2, 3, 8, 9, 5, 6, 0, 7, 11, 4, 1}));
    g_layeredCharacters = 0;
}
