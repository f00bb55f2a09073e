// The login conversation against the scripted test server: the server list, the login page,
// the character select page and the enter request, each request on a connection of its own.
#include <unistd.h>

#include <memory>
#include <string>

#include "client/dispatch/dispatch.h"
#include "client/login/sel_person_wnd.h"
#include "client/net/net_client.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/shell/title.h"
#include "tests/client/login/login_fixture.h"
#include "tests/support/scripted_server.h"

namespace {

std::string Hex(const std::string& bytes) {
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02x", c);
        out += b;
    }
    return out;
}

class LoginEndToEnd : public LoginTest {
protected:
    void TearDown() override {
        g_netStop = 1;
        m_client.reset();
        g_netClient = nullptr;
        delete g_heroCharacter;
        g_heroCharacter = nullptr;
        delete g_hero;
        g_hero = nullptr;
        LoginTest::TearDown();
    }
    // Hands every record that arrives to the dispatcher until `done` holds or the time runs out.
    template <class F>
    bool PumpUntil(F done, int ms = 10000) {
        std::vector<uint8_t> in(kRecordBufferSize);
        for (int waited = 0; waited < ms; waited += 5) {
            int n;
            while ((n = m_client->Receive(in.data(), CNetClient::kMaxReceived)) > 0) {
                HandleServerMessage(g_mainWindow, in.data(), in.size());
                std::fill(in.begin(), in.begin() + n, 0);
            }
            if (done()) return true;
            usleep(5000);
        }
        return false;
    }
    std::unique_ptr<CNetClient> m_client;
};

TEST_F(LoginEndToEnd, ServerListLoginSelectAndEnter) {
    const std::string key(32, '\0');
    std::string keyHex;
    for (int i = 0; i < 32; ++i) keyHex += Hex(std::string(1, char(i * 5 + 3)));
    // Record 73/11 for slot 1: id 5, number 7, body 10010, the looks zero, name and slot text.
    const std::string look = "0b01" "05000000" "07" "1a270000" + std::string(80, '0') + Hex("Hero        ") + Hex("abc   ");
    const std::string handshake = "accept\nhello 1\nkeymsg 1\n";
    // Record 105 about the hero (id 5 at cell 40, 41): the game starts.
    const std::string kHeroArrives = "00" "05000000" "2800" "2900" "03" "00" "01" "d2000000" "0000" "3c" "00000000" "00" "00000000" +
                                     Hex("Hero") + std::string(24, '0') + "00";
    const std::string scenario = handshake + "loginkey " + keyHex + " 1000\nsend\nexpect\ncheckpassword 3 Pass123\n" +
                                 "short 73 02\nshort 73 " + look + "\nsend\n" + handshake + "loginkey " + keyHex +
                                 " 1001\nsend\nexpect\ncheckpassword 3 Pass123\n" +
                                 "short 105 " + kHeroArrives + "\nsend\nsleep 300\nclose\n";
    ScriptedServer server("login_conversation", scenario);
    ASSERT_GT(server.Port(), 0);

    std::snprintf(g_clientVersion, sizeof g_clientVersion, "1.0.0.1");
    Write("server.lst", "[Local]\r\n127.0.0.1 1\r\nOne 127.0.0.1 101 " + std::to_string(server.Port()) + " 0 0 0\r\n[END]\r\n");
    Write("kv.ini", "[LOGIN]\r\nServerGroup=1\r\nSelServer=1\r\nFirstLogin=0\r\n");
    g_heroCharacter = new CCharacter(1);
    g_heroCharacter->id = -1;
    g_hero = new CHero();
    m_client = std::make_unique<CNetClient>();
    g_netClient = m_client.get();
    g_sendCommandHook = nullptr;  // lines go to the network client

    g_serverWnd = new CServerWnd(nullptr, 0, 0, 0, 0);
    g_serverWnd->Show(true);
    CServerWnd::OnEnter();
    ASSERT_NE(g_loginWnd, nullptr);
    ASSERT_TRUE(g_loginWnd->IsOpen());
    g_loginWnd->m_accountEdit.SetText("Tester");
    g_loginWnd->m_passwordEdit.SetText("Pass123");
    CLoginWnd::OnLoginButton();

    ASSERT_TRUE(PumpUntil([] { return g_selPersonWnd && g_selPersonWnd->IsOpen(); })) << server.Log();
    EXPECT_FALSE(g_loginWnd->IsOpen());
    EXPECT_FALSE(g_serverWnd->IsOpen());
    EXPECT_STREQ(g_selPersonWnd->m_previews[0].charname, "Hero");
    EXPECT_NE(Read("kv.ini").find("name=tester"), std::string::npos);
    EXPECT_NE(Read("kv.ini").find("1=Local One 127.0.0.1"), std::string::npos);

    g_selPersonWnd->SelectSlot(0);
    CSelPersonWnd::OnEnterGame();
    // The hero's record deletes the start pages and shows the game screen.
    EXPECT_TRUE(PumpUntil([] { return !g_selPersonWnd && g_winGame->IsOpen(); })) << server.Log();
    EXPECT_EQ(g_serverWnd, nullptr);
    EXPECT_EQ(g_loginWnd, nullptr);
    EXPECT_EQ(g_heroCharacter->id, 5);
    EXPECT_EQ(g_winGame->m_password[0], 0);  // the password is not kept in the game
    EXPECT_TRUE(PumpUntil([&] { return server.LogHas("scenario done"); })) << server.Log();
    EXPECT_EQ(server.Wait(), 0) << server.Log();
    const std::string log = server.Log();
    EXPECT_NE(log.find("line: LOGIN 1.0.0.1 tester "), std::string::npos) << log;
    // The enter line carries the chosen slot (1-based) after the password digits.
    const size_t enter = log.find("line: LOGIN", log.find("connection 2 accepted"));
    ASSERT_NE(enter, std::string::npos) << log;
    EXPECT_EQ(log.substr(log.find('\n', enter) - 2, 2), " 1") << log;
    EXPECT_EQ(log.find("Pass123"), std::string::npos) << "the password travels only encrypted";
}

}  // namespace
