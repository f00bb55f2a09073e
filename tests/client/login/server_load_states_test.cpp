/*
 * Checks that load states given in XML reach the right slots of the server group table, and that
 * failed input leaves the table alone. The base fixture fills a small table, registers it with
 * CServerLoadStates and feeds markup straight to the parser. The derived fixture sends the same
 * table through a download, where play.ini names the address and zo.xml receives the body. Both
 * read the outcome back from the shared table, so it must be filled and registered before a walk
 * or download starts.
 */
#include "client/login/server_load_states.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/login/xml_document.h"
#include "tests/client/login/tiny_http_server.h"
#include "tests/support/temp_dir.h"

namespace {

// Two groups as server.lst would give them: group id 7 with servers 1, 2, 3 and group id 9 with
// server 5; every server "Full" until told otherwise.
class LoadStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(m_groups, 0, sizeof m_groups);
        m_groups[0].id = 7;
        m_groups[0].serverCount = 3;
        m_groups[1].id = 9;
        m_groups[1].serverCount = 1;
        for (int s = 0; s < 3; ++s) m_groups[0].serverIds[s] = s + 1;
        m_groups[1].serverIds[0] = 5;
        // Has to follow the memset, because 0 is what a file state of "1" produces. Starting from
        // kLoadFull, which is 3, makes a slot written with 0, 1 or 2 stand out from an untouched
        // one.
        for (auto& g : m_groups)
            for (int32_t& state : g.loadStates) state = kLoadFull;
        // The walk writes into this very array, so States() can read the results from the
        // fixture's own member.
        m_states.SetGroups(m_groups, 2);
    }

    // Walks a document the way a download does.
    void Walk(const std::string& markup) {
        CXmlDocument document;
        // A failed ASSERT leaves Walk but not the calling test, which still runs its own
        // expectations afterwards.
        ASSERT_EQ(document.LoadXml(markup.c_str()), 1) << markup;
        // The position carries over from element to element, so a reused m_states must start again
        // at zero. That start is also why a Server ahead of any Area lands in the first group.
        m_states.m_walkGroup = 0;
        m_states.m_walkServer = 0;
        m_states.ParseLoadStates(document.GetRoot());
    }

    std::vector<int32_t> States() const {
        return {m_groups[0].loadStates[0], m_groups[0].loadStates[1], m_groups[0].loadStates[2],
                m_groups[1].loadStates[0]};
    }

    ServerGroupEntry m_groups[kMaxServerGroups];
    CServerLoadStates m_states;
};

TEST_F(LoadStatesTest, WalkSetsStatesByAreaAndServerIds) {
    struct Case {
        const char* what;
        const char* markup;
        // Expected values are the file's number less one: "4" gives 3, "5" gives 4, and both "0"
        // and "busy" give -1. In the case with state before id, server 1 would turn to 1 if the
        // early state went to the current position.
        std::vector<int32_t> states;
    } cases[] = {
        {"the usual file",
         "<Zone><Area id=\"7\"><Server id=\"2\" state=\"1\"/><Server id=\"3\" state=\"4\"/></Area>"
         "<Area id=\"9\"><Server id=\"5\" state=\"3\"/></Area></Zone>",
         {3, 0, 3, 2}},
        {"numbers outside 1..4 show no state", "<Z><Area id=\"7\"><Server id=\"1\" state=\"5\"/>"
                                               "<Server id=\"2\" state=\"0\"/><Server id=\"3\" state=\"busy\"/></Area></Z>",
         {4, -1, -1, 3}},
        {"names and attributes compared by prefix", "<Z><Areas idx=\"9\"><ServerX identity=\"5\" stateful=\"2\"/></Areas></Z>",
         {3, 3, 3, 1}},
        {"state before id sets nothing", "<Z><Area id=\"7\"><Server state=\"2\" id=\"2\"/></Area></Z>", {3, 3, 3, 3}},
        {"no id: the previous server is meant",
         "<Z><Area id=\"7\"><Server id=\"3\" state=\"2\"/><Server name=\"x\" state=\"1\"/></Area></Z>", {3, 3, 0, 3}},
        {"unknown area skipped up to the next one",
         "<Z><Area id=\"99\"><Server id=\"1\" state=\"1\"/></Area><Area id=\"9\"><Server id=\"5\" state=\"1\"/></Area></Z>",
         {3, 3, 3, 0}},
        {"unknown server skipped with what is inside it",
         "<Z><Area id=\"7\"><Server id=\"42\" state=\"1\"><Server id=\"1\" state=\"1\"/></Server></Area></Z>",
         {3, 3, 3, 3}},
        {"server before any area belongs to the first group", "<Z><Server id=\"2\" state=\"2\"/></Z>", {3, 1, 3, 3}},
        {"case matters", "<Z><area id=\"7\"/><Area ID=\"9\"><Server id=\"1\" State=\"1\"/></Area></Z>", {3, 3, 3, 3}},
        {"the document element itself may be an area", "<Area id=\"9\"><Server id=\"5\" state=\"2\"/></Area>",
         {3, 3, 3, 1}},
    };
    for (const Case& c : cases) {
        // gtest runs SetUp once per test, so the table is rebuilt here to keep one case's states
        // out of the next.
        SetUp();
        Walk(c.markup);
        EXPECT_EQ(States(), c.states) << c.what;
    }
}

TEST_F(LoadStatesTest, WalkWithoutGroupTableChangesNothing) {
    // Only the registration is dropped; States() still reads the fixture's array, where a stray
    // write would show.
    m_states.SetGroups(nullptr, -1);
    Walk("<Z><Area id=\"7\"><Server id=\"1\" state=\"1\"/></Area><Server id=\"1\" state=\"1\"/></Z>");
    EXPECT_EQ(States(), (std::vector<int32_t>{3, 3, 3, 3}));
}

// Downloads in a game folder of their own, from a server on 127.0.0.1.
class LoadStatesDownloadTest : public LoadStatesTest {
protected:
    void SetUp() override {
        LoadStatesTest::SetUp();
        // Relative names such as zo.xml and play.ini now resolve inside the temporary folder.
        m_here = std::make_unique<test_support::ScopedCurrentDir>(m_dir.Path());
    }
    void TearDown() override { m_here.reset(); }
    void SetAddress(const std::string& url) { m_dir.Write("play.ini", "[URLLINK]\r\nServerLoadAddr=" + url + "\r\n"); }

    test_support::TempDir m_dir;
    std::unique_ptr<test_support::ScopedCurrentDir> m_here;
    TinyHttpServer m_server;
};

const char kGoodFile[] =
    "<?xml version=\"1.0\" encoding=\"GBK\"?><Zone><Area id=\"7\"><Server id=\"1\" state=\"2\"/></Area></Zone>";

TEST_F(LoadStatesDownloadTest, DownloadedFileIsWalkedAndLeftInPlace) {
    SetAddress(m_server.Url());
    m_server.Serve(200, kGoodFile);
    EXPECT_EQ(m_states.DownloadLoadStates(), 1);
    EXPECT_EQ(States(), (std::vector<int32_t>{1, 3, 3, 3}));
    EXPECT_EQ(m_dir.Read("zo.xml"), kGoodFile);
    EXPECT_EQ(m_states.m_xmlDocument, nullptr);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "zo.xml.part"));
}

TEST_F(LoadStatesDownloadTest, FailuresKeepStatesAndTheOldFile) {
    m_dir.Write("zo.xml", "old");
    struct Case {
        const char* what;
        std::string url;
        int status;
        std::string body;
    } cases[] = {
        {"not found", m_server.Url(), 404, kGoodFile},
        {"server error", m_server.Url(), 500, kGoodFile},
        {"closed port", "http://127.0.0.1:1/zo.xml", 200, kGoodFile},
        {"not an http address", "file:///etc/hostname", 200, kGoodFile},
        {"scheme alone (the default)", "http://", 200, kGoodFile},
    };
    for (const Case& c : cases) {
        SetAddress(c.url);
        // The 404 and 500 cases carry a valid body, so a download that ignored the status would
        // change server 1 to 1.
        m_server.Serve(c.status, c.body);
        EXPECT_EQ(m_states.DownloadLoadStates(), 0) << c.what;
        EXPECT_EQ(States(), (std::vector<int32_t>{3, 3, 3, 3})) << c.what;
        EXPECT_EQ(m_dir.Read("zo.xml"), "old") << c.what;
    }
    // No play.ini at all: the default address has no host.
    std::filesystem::remove(m_dir / "play.ini");
    EXPECT_EQ(m_states.DownloadLoadStates(), 0);

    // A file that arrives but does not read keeps the states too.
    SetAddress(m_server.Url());
    // The transfer succeeds here and the failure comes from the unclosed markup, although server
    // 1's attributes are complete.
    m_server.Serve(200, "<Zone><Area id=\"7\"><Server id=\"1\" state=\"2\"");
    EXPECT_EQ(m_states.DownloadLoadStates(), 0);
    EXPECT_EQ(States(), (std::vector<int32_t>{3, 3, 3, 3}));
}

TEST_F(LoadStatesDownloadTest, DownloadIsBoundedAndStoppable) {
    std::string big(5000, 'x');
    // The size limit must hold whether or not the server is told to give a length. It is
    // inclusive: 5000 bytes fail against 4096 and pass against 5000.
    for (bool withLength : {true, false}) {
        m_server.Serve(200, big, withLength);
        EXPECT_FALSE(DownloadServerLoadFile(m_server.Url().c_str(), "big.xml", 4096)) << withLength;
        EXPECT_TRUE(DownloadServerLoadFile(m_server.Url().c_str(), "big.xml", 5000)) << withLength;
        EXPECT_EQ(m_dir.Read("big.xml"), big);
        // Removed so that neither the next pass nor the stop check below finds a leftover file.
        std::filesystem::remove(m_dir / "big.xml");
    }
    // Already set before the call, so a body that fits the limit must still be refused and leave
    // no file.
    std::atomic<uint8_t> stop{1};
    EXPECT_FALSE(DownloadServerLoadFile(m_server.Url().c_str(), "big.xml", 5000, &stop));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "big.xml"));
    EXPECT_FALSE(DownloadServerLoadFile("ftp://127.0.0.1/zo.xml", "big.xml"));
    EXPECT_FALSE(DownloadServerLoadFile(nullptr, "big.xml"));
}

}  // namespace
