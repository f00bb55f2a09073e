// The chat input line's Enter: typed lines and the command lines the server receives, the cuts,
// partner mail, the private target, and the developer and tool commands.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "client/actor/animation_set.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/player_data.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "client/shell/ui_maker.h"
#include "client/social/chat_input.h"
#include "client/ui/edit_box.h"
#include "client/ui/mouse_cursor.h"
#include "tests/client/social/social_world.h"
#include "tools/mkgame/map_pack.h"

namespace {

class ChatInputTest : public SocialWorld {
protected:
    void SetUp() override {
        SocialWorld::SetUp();
        m_game = g_winGame;
        m_game->m_channelSetting = 0;
        m_game->m_cmd = 0;
        m_game->m_chatKeepsFocus = 0;
        g_hero->m_id = 101;
        g_hero->m_colourChat = 0;
    }
    void TearDown() override {
        g_checkMap = 0;
        g_charTestMode = 0;
        g_chatLocalRecordSink = DispatchServerMessage;
        SocialWorld::TearDown();
    }
    // The line typed into the focused chat line and Enter pressed: the lines sent.
    std::vector<std::string> Enter(const std::string& line) {
        m_sent.clear();
        m_game->m_chatEdit->m_focused = 1;
        m_game->m_chatEdit->SetText(line.c_str());
        m_game->m_chatEdit->Submit();
        return m_sent;
    }
    // A line of any length put straight into the submit buffer (pasted text reaches it too).
    std::vector<std::string> Submit(const std::string& line) {
        m_sent.clear();
        m_game->m_chatEdit->m_focused = 1;
        std::memset(g_editLineBuffer, 0, sizeof g_editLineBuffer);
        std::memcpy(g_editLineBuffer, line.data(), line.size());
        OnChatInputLine(g_editLineBuffer);
        return m_sent;
    }
    std::string MainListEnd() const {
        const CChatList* main = m_game->m_chatLists[0];
        if (main->GetLineCount() == 0) return {};
        return main->LineText(main->Step(main->m_write, -1));
    }
    CCharacter* AddCharacter(int slot, int id, int realId, int kind, const char* name) {
        CCharacter* c = g_characters[slot] = new CCharacter(0);
        c->id = id;
        c->real_id = realId;
        c->iFlag = kind;
        std::snprintf(c->charname, sizeof c->charname, "%s", name);
        return c;
    }

    CWinGame* m_game = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(ChatInputTest, TypedLinesGoOutAsTheseCommandLines) {
    struct Case {
        int channel;
        std::string typed;
        Lines sent;
    };
    const std::string text28(28, 'x'), text29(29, 'x');
    const Case cases[] = {
        // The slash shortcuts speak on their own channel, also without one.
        {0, "/s hello", {"say hello\r\n"}},
        {-1, "/s hello", {"say hello\r\n"}},
        {-1, "/b guild", {"ot guild\r\n"}},
        {-1, "/t team", {"tt team\r\n"}},
        {-1, "/v world", {"ft world\r\n"}},
        {-1, "/w whisper", {"ww whisper\r\n"}},
        // Not a shortcut: the text after the slash as typed.
        {0, "/shello", {"shello\r\n"}},
        {0, "/Sx y", {"Sx y\r\n"}},
        {-1, "/who", {"who\r\n"}},
        // Mail to an id, or the number alone.
        {0, "/123 hi", {"mail 123 hi\r\n"}},
        {0, "/123", {"123\r\n"}},
        {0, "/", {"\r\n"}},
        // "!" says on any channel; two marks drop the line.
        {-1, "!hi", {"say hi\r\n"}},
        {0, "!!hi", {}},
        {0, "!\xa3\xa1hi", {}},
        {0, "@hi", {}},
        {0, "~hi", {}},
        // Full-width marks at the start drop a plain line.
        {0, "\xa1\xabhi", {}},
        {0, "\xa3\xa1hi", {}},
        {0, "\xa1\xf2hi", {}},
        // Channel lines: the channel's word, the codes 88-97 removed, '#' kept before 0-8.
        {0, "hello", {"say hello\r\n"}},
        {3, "a #88 b", {"rumor a  b\r\n"}},
        {4, "x#90y#97z#98", {"chat xyz#98\r\n"}},
        {1, "#5x", {"ft #5x\r\n"}},
        {5, "#9x", {"tt  9x\r\n"}},
        {2, "#88", {}},
        // A link's display text of 28 bytes goes, of 29 does not.
        {0, "a *1," + text28 + "=2/ b", {"say a *1," + text28 + "=2/ b\r\n"}},
        {0, "a +1,short=2/ b *1," + text29 + "=2/", {}},
        // A channel the selector does not offer (a hand-edited kv.ini) sends on the default one.
        {-1, "hello", {"say hello\r\n"}},
        {7, "hello", {"say hello\r\n"}},
        // A colour tag needs the hero's right to colour.
        {0, "x ^piv*Rred", {}},
    };
    for (const Case& c : cases) {
        m_game->m_channelSetting = c.channel;
        EXPECT_EQ(Enter(c.typed), c.sent) << "channel " << c.channel << ": " << c.typed;
    }
    EXPECT_EQ(NoticeShown(), LanguageLine(112));

    g_hero->m_colourChat = 1;
    m_game->m_channelSetting = 0;
    EXPECT_EQ(Enter("x ^piv*Rred"), Lines{"say x ^piv*Rred\r\n"});
    // Command mode sends plain lines unchanged, also without a channel.
    m_game->m_cmd = 1;
    m_game->m_channelSetting = -1;
    EXPECT_EQ(Enter("give 5"), Lines{"give 5\r\n"});
}

TEST_F(ChatInputTest, LongLinesAreCutAtEachStage) {
    // Any line to 246 bytes (a tool command keeps the buffer as cut), chat lines to 240, channel
    // lines to 200 and a double-byte character straddling byte 200 stays whole.
    Submit("test " + std::string(300, '1'));
    EXPECT_EQ(std::strlen(g_editLineBuffer), 246u);
    EXPECT_EQ(Submit("/x" + std::string(258, 'a')), Lines{"x" + std::string(238, 'a') + "\r\n"});
    EXPECT_EQ(Submit(std::string(260, 'a')), Lines{"say " + std::string(200, 'a') + "\r\n"});
    const std::string straddling = std::string(199, 'a') + "\xb0\xa1" + std::string(59, 'b');
    EXPECT_EQ(Submit(straddling), Lines{"say " + straddling.substr(0, 201) + "\r\n"});
    // The private line is cut to 200 bytes with its "tell" in front.
    m_game->m_privateTargetEdit->SetText("77");
    EXPECT_EQ(Submit(std::string(260, 'a')), Lines{"tell 77 " + std::string(192, 'a') + "\r\n"});
}

TEST_F(ChatInputTest, ThePrivateTargetTakesPlainLinesOnce) {
    m_game->m_privateTargetEdit->SetText("77");
    EXPECT_EQ(Enter("hello there"), Lines{"tell 77 hello there\r\n"});
    EXPECT_STREQ(m_game->m_privateTargetEdit->m_text, "");
    EXPECT_EQ(Enter("hello"), Lines{"say hello\r\n"});
    // A box without a number names nobody: nothing goes out and the box empties.
    m_game->m_privateTargetEdit->SetText("x7");
    EXPECT_EQ(Enter("hello"), Lines{});
    EXPECT_STREQ(m_game->m_privateTargetEdit->m_text, "");
    // A channel the selector does not offer takes nothing from the box's line.
    m_game->m_channelSetting = -1;
    m_game->m_privateTargetEdit->SetText("77");
    EXPECT_EQ(Enter("hello"), Lines{"tell 77 hello\r\n"});
}

TEST_F(ChatInputTest, PartnerLinesMailOnlyListedPartners) {
    const std::string name = "\xb0\xa1\xb0\xa2";   // a double-byte name
    std::snprintf(m_game->m_recentTells[3].name, sizeof m_game->m_recentTells[3].name, "%s", name.c_str());
    m_game->m_recentTells[3].id = 42;
    EXPECT_EQ(Enter("/" + name + "(42)hi there"), Lines{"mail 42 hi there\r\n"});
    // Another id or a longer name is not the partner: line 111 and nothing sent.
    for (const std::string& line : {"/" + name + "(43)hi", "/" + name + "x(42)hi"}) {
        m_game->m_chatLists[0]->Clear();
        EXPECT_EQ(Enter(line), Lines{}) << line;
        EXPECT_EQ(MainListEnd(), LanguageLine(111)) << line;
    }
    // Id 0, an id that does not parse, or no ')' sends the text after the slash unchanged.
    for (const std::string& rest : {name + "(0)hi", name + "(x)hi", name + "(42 hi"})
        EXPECT_EQ(Enter("/" + rest), Lines{rest + "\r\n"}) << rest;
}

// The recent-partner ring writes "/<name>(<id>)" and the text: a listed partner is mailed whatever
// its name begins with, and so is one listed without a name. Any other such line is a command.
TEST_F(ChatInputTest, TheRingsLinesMailTheirPartnersWhateverTheirNamesBeginWith) {
    std::snprintf(m_game->m_recentTells[3].name, sizeof m_game->m_recentTells[3].name, "Ann");
    m_game->m_recentTells[3].id = 4711;
    m_game->m_recentTells[4].id = 77;   // a tell to a number: no name
    const struct { const char* line; const char* sent; } cases[] = {
        {"/Ann(4711) hey", "mail 4711 hey\r\n"},
        {"/(77) yo", "mail 77 yo\r\n"},
        {"/(77)", "mail 77 \r\n"},
        {"/Ann(4712) hey", "Ann(4712) hey\r\n"},
        {"/Annie(4711) hey", "Annie(4711) hey\r\n"},
        {"/(78) yo", "(78) yo\r\n"},
        {"/who", "who\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Enter(c.line), Lines{c.sent}) << c.line;
}

TEST_F(ChatInputTest, FocusChatFirstAndTheCursorsPickingMode) {
    CChatEdit* edit = m_game->m_chatEdit;
    // An unfocused line does nothing.
    edit->m_focused = 0;
    std::snprintf(g_editLineBuffer, sizeof g_editLineBuffer, "hello");
    OnChatInputLine(g_editLineBuffer);
    EXPECT_TRUE(m_sent.empty());
    // Without chat-first mode the line gives up the focus, with it keeps it.
    Enter("hello");
    EXPECT_EQ(edit->m_focused, 0);
    m_game->m_chatKeepsFocus = 1;
    Enter("hello");
    EXPECT_EQ(edit->m_focused, 1);
    EXPECT_STREQ(edit->m_text, "");
    // Picking a target ends in its leaving animation.
    ASSERT_NE(m_game->m_cursor, nullptr);
    for (int mode : {28, 63}) {
        m_game->m_cursor->SetMode(mode, nullptr);
        Enter("");
        EXPECT_EQ(m_game->m_cursor->m_mode, 64) << mode;
    }
}

TEST_F(ChatInputTest, ToolCommandsSetTheirSwitchesAndNeverReachTheChat) {
    EXPECT_EQ(Enter("showanimarea"), Lines{});
    EXPECT_EQ(m_game->m_showAnimAreas, 1);
    Enter("showanimarea");
    EXPECT_EQ(m_game->m_showAnimAreas, 0);
    Enter("block");
    EXPECT_EQ(m_game->m_showBlockedCells, 1);
    EXPECT_EQ(Enter("trans 50"), Lines{});
    EXPECT_EQ(m_game->m_transAlpha, 127);
    Enter("trans 400");
    EXPECT_EQ(m_game->m_transAlpha, 255);
    EXPECT_EQ(Enter("color 1f2e3d"), Lines{});
    EXPECT_EQ(m_game->m_testColour, 0x1F2E3Du);
    // The character test takes 0..6 only.
    EXPECT_EQ(Enter("chartest 5"), Lines{});
    EXPECT_EQ(g_charTestMode, 5);
    Enter("chartest 0");
    EXPECT_EQ(g_charTestMode, 0);
    EXPECT_EQ(Enter("chartest 7"), Lines{"say chartest 7\r\n"});
    EXPECT_EQ(g_charTestMode, 0);
    Enter("rbconvention");
    EXPECT_EQ(g_rightButtonWalks, 1);
    Enter("lbconvention");
    EXPECT_EQ(g_rightButtonWalks, 0);
    const int debugEcho = g_debugEcho;
    Enter("debug");
    EXPECT_NE(g_debugEcho, debugEcho);
    g_debugEcho = debugEcho;

    // The frame count is stored only while its display is on, and at least 1.
    g_d_framecount = 7;
    EXPECT_EQ(Enter("setframecount= 0"), Lines{"say setframecount= 0\r\n"});
    EXPECT_EQ(g_d_framecount, 7);
    Enter("debug_framecount");
    ASSERT_EQ(g_debugFrameCount, 1);
    EXPECT_EQ(Enter("setframecount= 0"), Lines{});
    EXPECT_EQ(g_d_framecount, 1);
    Enter("debug_framecount");
    EXPECT_EQ(g_debugFrameCount, 0);
    g_d_framecount = 1;

    // Every line beginning "follow" is the follow command.
    EXPECT_EQ(Enter("followers unite"), Lines{});
    // "/chatfirst" and "/ui" act only with their kv.ini switches; else they reach the server.
    m_game->m_useChatFirst = 0;
    EXPECT_EQ(Enter("/chatfirst"), Lines{"chatfirst\r\n"});
    m_game->m_useChatFirst = 1;
    EXPECT_EQ(Enter("/ChatFirst"), Lines{});
    EXPECT_EQ(m_game->m_chatKeepsFocus, 1);
    EXPECT_EQ(m_game->m_chatEdit->m_focused, 1);  // the next line is typed at once
    EXPECT_EQ(Enter("hello"), Lines{"say hello\r\n"});
    EXPECT_EQ(Enter("/nochatfirst"), Lines{});
    EXPECT_EQ(m_game->m_chatKeepsFocus, 0);
    m_game->m_useUiMaker = 0;
    EXPECT_EQ(Enter("/ui trs(5)"), Lines{"ui trs(5)\r\n"});
    EXPECT_EQ(m_game->m_uiMakerWnd, nullptr);
    m_game->m_useUiMaker = 1;
    EXPECT_EQ(Enter("/ui trs(5)"), Lines{});
    ASSERT_NE(m_game->m_uiMakerWnd, nullptr);
    EXPECT_TRUE(m_game->m_uiMakerWnd->IsOpen());
}

TEST_F(ChatInputTest, TheFollowCommandFollowsListedPlayersOnly) {
    CCharacter* ann = AddCharacter(0, 500, 77, CCharacter::kPerson, "Ann");
    AddCharacter(1, 501, 78, CCharacter::kOwn, "Wolf");
    g_hero->m_followId = 5;
    struct Case {
        std::string line;
        std::string notice;
        int followId;
    };
    const Case cases[] = {
        {"follow 101", LanguageLine(102), 5},     // the hero itself
        {"/follow 78", LanguageLine(104), 5},     // no player
        {"follow 99", "", 5},                     // nobody in view
        {"follow 0", LanguageLine(103), 0},       // stop following
        {"/follow77", "", 77},
    };
    for (const Case& c : cases) {
        m_game->m_noticePopup->m_shown = 0;
        EXPECT_EQ(Enter(c.line), Lines{}) << c.line;
        EXPECT_EQ(NoticeShown(), c.notice) << c.line;
        EXPECT_EQ(g_hero->m_followId, c.followId) << c.line;
    }
    EXPECT_EQ(g_hero->m_followTarget, ann);
    EXPECT_EQ(MainListEnd(), "Now following 77: Ann");
}

TEST_F(ChatInputTest, ListingsGoToTheMainChatList) {
    CCharacter* wolf = AddCharacter(0, 900, 0, CCharacter::kPerson, "Wolf");
    m_game->m_map.AddToCell(5, 6, wolf, 1);
    CCharacter* coin = AddCharacter(1, 901, 0, CCharacter::kGroundItem, "Coin");
    m_game->m_map.AddToCell(7, 8, coin, 1);
    Enter("findchar 900");
    EXPECT_EQ(MainListEnd(), "Cell 5,6 place 1: id 900");
    Enter("findchar 385#");   // 0x385 = 901
    EXPECT_EQ(MainListEnd(), "Cell 7,8 place 1: id 901");
    m_game->m_chatLists[0]->Clear();
    Enter("checkitem");
    EXPECT_EQ(MainListEnd(), "Cell 7,8 place 1: id 901");
    Enter("user");
    EXPECT_EQ(MainListEnd().substr(0, 14), "\xcf\xd6\xd4\xda\xc4\xe3\xd6\xdc\xce\xa7\xb9\xb2\xd3\xc3");
    // findobj only in the check-map mode.
    m_game->m_map.SetObjectImage(12, 10, 3, 4);
    EXPECT_EQ(Enter("findobj 3 4"), Lines{"say findobj 3 4\r\n"});
    g_checkMap = 1;
    EXPECT_EQ(Enter("findobj 3 4"), Lines{});
    EXPECT_EQ(MainListEnd().substr(0, 23), "Object 3/4 on tile 12,1");
    // A tile without an object (group or image 0) is no find.
    for (const char* empty : {"findobj 0 0", "findobj 3 0", "findobj 0 4"}) {
        EXPECT_EQ(Enter(empty), Lines{}) << empty;
        EXPECT_EQ(MainListEnd().substr(0, 23), "Object 3/4 on tile 12,1") << empty;
    }
}

TEST_F(ChatInputTest, DodgeAndThrowHandTheDispatcherTheirLocalRecords) {
    static std::vector<std::vector<uint8_t>> records;
    records.clear();
    g_chatLocalRecordSink = [](uint8_t* buffer, size_t size) {
        ASSERT_GE(size, 64u);
        records.emplace_back(buffer, buffer + buffer[0]);
        EXPECT_EQ(buffer[buffer[0]], 0);   // zero past the record
    };
    g_heroCharacter->x = 300;
    g_heroCharacter->y = 20;
    Enter("dodge");
    Enter("throw 3,-4");
    ASSERT_EQ(records.size(), 2u);
    const int32_t id = g_heroCharacter->id;
    EXPECT_EQ(records[0], (std::vector<uint8_t>{6, 68, uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)}));
    EXPECT_EQ(records[1], (std::vector<uint8_t>{26, 139, 0, 0, 0, 0, 0, 0, 0, 0, 0x2c, 1, 20, 0, 0x2f, 1, 16, 0,
                                                0xe5, 0x3e, 0, 3, 0x88, 0xc4, 5, 1}));
    // Through the real dispatcher the hero dodges.
    g_chatLocalRecordSink = DispatchServerMessage;
    Enter("dodge");
    EXPECT_EQ(g_heroCharacter->m_dodgeAge[0], 1);
}

TEST_F(ChatInputTest, SaveWritesTheBlockedCellsTheLoaderReadsBack) {
    // A loose map "map/chatsave" (no pack, no block file of its own).
    mkgame::MapPackSpec plan;
    plan.width = plan.height = 50;
    for (const auto& [file, bytes] : mkgame::MapFiles("map/chatsave", plan)) {
        if (file.size() < 4 || file.substr(file.size() - 4) == "lock") continue;
        ::mkdir("map", 0755);
        ::mkdir("map/chatsave", 0755);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    g_checkMap = 1;
    Enter("open chatsave");
    ASSERT_EQ(m_game->m_map.m_width, 50);
    EXPECT_STREQ(g_hero->m_mapName, "chatsave");
    EXPECT_EQ(g_heroCharacter->x, 0);
    EXPECT_EQ(g_heroCharacter->y, 25);
    CMapGrid& map = m_game->m_map;
    const int cells[][3] = {{0, 0, 2}, {14, 3, 1}, {15, 3, 2}, {map.m_cellWidth - 1, map.m_cellHeight - 1, 1}};
    for (const auto& c : cells) map.SetBlock(c[0], c[1], c[2]);
    m_game->m_blockMapModified = 1;
    EXPECT_EQ(Enter("save"), Lines{});
    EXPECT_EQ(m_game->m_blockMapModified, 0);
    std::ifstream saved("map/chatsave/chatsave.block", std::ios::binary | std::ios::ate);
    ASSERT_TRUE(saved.good());
    EXPECT_EQ(int(saved.tellg()), 8 + 2 * 2 * map.m_cellHeight * ((map.m_cellWidth + 14) / 15));

    // An edited map is not replaced by "open"; loaded again, the cells come back.
    m_game->m_blockMapModified = 1;
    Enter("open chatsave");
    EXPECT_EQ(NoticeShown(), LanguageLine(99));
    m_game->m_blockMapModified = 0;
    map.SetBlock(5, 5, 2);
    Enter("open chatsave");
    EXPECT_EQ(map.GetBlock(5, 5), 0);
    for (const auto& c : cells) EXPECT_EQ(map.GetBlock(c[0], c[1]), c[2]) << c[0] << "," << c[1];

    // A map name that is no plain folder name writes nothing.
    for (const char* name : {"../x", "a/b", "..", "a\\b", "a\x01", ""}) {
        std::snprintf(g_hero->m_mapName, sizeof g_hero->m_mapName, "%s", name);
        m_game->m_blockMapModified = 1;
        Enter("save");
        EXPECT_EQ(m_game->m_blockMapModified, 1) << name;
    }
    EXPECT_FALSE(std::ifstream("x.block").good());
}

}  // namespace
