// The login page and the login conversation: the account check, the password cipher, record 73
// and which page sends its line on the login key.
#include <openssl/evp.h>

#include <string>

#include "client/login/login_conversation.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/shell/startup.h"
#include "client/shell/title.h"
#include "client/ui/button.h"
#include "tests/client/login/login_fixture.h"

namespace {

// The first block of the digits decrypted under the key as the client uses it.
std::string DecryptDigits(const std::string& digits, const uint8_t (&loginKey)[32]) {
    uint8_t key[32];
    // Each group of four key bytes is turned around before use, so key[0] comes from loginKey[3]
    // and key[4] from loginKey[7].
    for (int g = 0; g < 8; ++g)
        for (int j = 0; j < 4; ++j) key[4 * g + j] = loginKey[4 * g + 3 - j];
    // The output buffer is one block longer than the input because EVP_DecryptUpdate may write up
    // to the input length plus a block.
    uint8_t in[16], out[32] = {};
    // Two hex digits make one byte. The string must hold at least 32 digits: std::stoi throws on
    // an empty or non-hex pair, and substr throws past the end.
    for (int i = 0; i < 16; ++i) in[i] = uint8_t(std::stoi(digits.substr(size_t(2 * i), 2), nullptr, 16));
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key, nullptr);
    // With padding on, EVP_DecryptUpdate would hold the only block back for a final call that is
    // not made here, and out would stay zero.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_DecryptUpdate(ctx, out, &n, in, 16);
    EVP_CIPHER_CTX_free(ctx);
    // The length is given explicitly so the zero bytes after a short password stay in the result.
    // Callers compare all 16 bytes or cut at the first zero with c_str().
    return std::string(reinterpret_cast<char*>(out), 16);
}

std::vector<uint8_t> Record73(std::vector<uint8_t> payload) {
    // The length byte counts itself and the type byte, so payload {2} gives 3, 73, 2. A payload
    // may hold at most 253 bytes, or the length wraps round.
    std::vector<uint8_t> r = {uint8_t(payload.size() + 2), 73};
    r.insert(r.end(), payload.begin(), payload.end());
    // The rest of the record is zero, so a reader that looks beyond the payload finds zeros.
    r.resize(256, 0);
    return r;
}

// Sub-type 1: bytes 3-4 unread, 5-36 the key, 37-40 the server time.
std::vector<uint8_t> KeyRecord(const uint8_t (&key)[32], int32_t time) {
    // Payload index 0 lands at record byte 2, so these three bytes fill 2 to 4 and the key starts
    // at byte 5.
    std::vector<uint8_t> p = {1, 0, 0};
    p.insert(p.end(), key, key + 32);
    // The time goes low byte first: 123456 is 0x1E240 and is stored as 40 E2 01 00.
    for (int i = 0; i < 4; ++i) p.push_back(uint8_t(time >> (8 * i)));
    return Record73(p);
}

void Feed(const std::vector<uint8_t>& r) { OnLoginRecord(CRecordReader(r.data(), r.size())); }

// Adds a known key, version and server address to the login fixture, so that tests can predict the
// start of each line and decrypt its password digits.
class LoginPageTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The bytes run from 1 to 218 without a repeat, so a wrong byte order inside a group
        // always changes the key.
        for (int i = 0; i < 32; ++i) m_key[i] = uint8_t(i * 7 + 1);
        std::snprintf(g_clientVersion, sizeof g_clientVersion, "1.0.0.1");
        std::snprintf(g_serverHost, sizeof g_serverHost, "127.0.0.1");
        g_serverPorts[0] = 1;  // nothing listens: the connection attempt fails quietly
    }
    CLoginWnd* MakeLogin() {
        g_loginWnd = new CLoginWnd(nullptr, 0, 0, 0, 0);
        g_loginWnd->Show(true);
        return g_loginWnd;
    }
    uint8_t m_key[32];
};

TEST_F(LoginPageTest, PasswordDigitsDecryptToThePassword) {
    // The three lengths are an empty password, one shorter than a cipher block and one longer than
    // it.
    for (const std::string& password : {std::string(), std::string("Secret"), std::string(19, 'p')}) {
        uint8_t key[32];
        std::memcpy(key, m_key, sizeof key);
        char digits[33];
        ASSERT_TRUE(PasswordCipherDigits(password.c_str(), key, digits));
        ASSERT_EQ(std::strlen(digits), 32u);
        EXPECT_EQ(std::string(digits).find_first_not_of("0123456789ABCDEF"), std::string::npos);
        std::string plain = DecryptDigits(digits, key);
        // A short password is filled with zeros and a long one is cut at 16: "Secret" gives 6
        // letters and 10 zeros, 19 letters give the first 16.
        EXPECT_EQ(plain, password.substr(0, 16) + std::string(16 - std::min<size_t>(16, password.size()), '\0'));
    }
    // The key's 4-byte groups are reversed: a key and its reversed form give other digits.
    char a[33], b[33];
    uint8_t reversed[32];
    // Index 0 takes byte 3 and index 5 takes byte 6: the order turns within each group while the
    // groups stay in place.
    for (int i = 0; i < 32; ++i) reversed[i] = m_key[(i / 4) * 4 + 3 - i % 4];
    PasswordCipherDigits("pw", m_key, a);
    PasswordCipherDigits("pw", reversed, b);
    EXPECT_STRNE(a, b);
}

TEST_F(LoginPageTest, AccountLengthIsCheckedBeforeConnecting) {
    CLoginWnd* page = MakeLogin();
    g_languageText[363] = "bad account";
    // Typed accounts go in key by key: the field takes every length the check allows, and no
    // more.
    struct Case {
        int length;
        bool typed;
        // SetText can put 21 letters in the field, which lets the check itself refuse them. Typing
        // stops at 20, so the typed 21 becomes a valid account.
        int kept;
        bool connects;
    } cases[] = {{2, false, 2, false}, {21, false, 21, false}, {3, false, 3, true}, {20, false, 20, true},
                 {20, true, 20, true}, {21, true, 20, true}};  // the last one leaves a request waiting
    for (const Case& c : cases) {
        // An accepted case leaves the cursor in the waiting mode, the button pressed and perhaps
        // an old notice, so all three are reset before the next case.
        g_winGame->m_cursor->CancelMode();
        ClearNotice();
        page->SetLoginButtonState(kButtonNormal);
        const std::string account(size_t(c.length), 'a');
        if (c.typed) {
            page->m_accountEdit.Clear();
            page->m_accountEdit.m_focused = 1;
            for (char ch : account) page->m_accountEdit.OnChar(ch, 0);
        } else {
            page->m_accountEdit.SetText(account.c_str());
        }
        EXPECT_EQ(page->m_accountEdit.Length(), c.kept) << c.length << (c.typed ? " typed" : "");
        CLoginWnd::OnLoginButton();
        EXPECT_EQ(CursorMode(), c.connects ? 49 : 0) << c.length;
        EXPECT_EQ(page->m_loginButton->m_state, c.connects ? kButtonPressed : kButtonNormal) << c.length;
        EXPECT_EQ(Notice(), c.connects ? "" : "bad account") << c.length;
    }
    // The entry is cleared again so the test's text does not stay in the global table.
    g_languageText[363] = nullptr;
    // While a request waits, clicks on the page do nothing.
    page->m_rememberAccount = 1;
    // The click returns 1 whether or not it is acted on, so only the remember flag shows the
    // difference. The same point toggles it once the wait is cancelled below.
    EXPECT_EQ(page->OnLButtonDown(0, Point(352, 395)), 1);
    EXPECT_EQ(page->m_rememberAccount, 1);
    // Nor does Tab give a field the keyboard back: the line goes out with what was pressed.
    ClearInputFocus();
    EXPECT_EQ(page->OnKeyDown(9, 0), 1);
    EXPECT_EQ(g_focusedInput, nullptr);
    g_winGame->m_cursor->CancelMode();
    EXPECT_EQ(page->OnLButtonDown(0, Point(352, 395)), 1);
    EXPECT_EQ(page->m_rememberAccount, 0);
}

TEST_F(LoginPageTest, ShowReadsTheRememberedNameAndPlacesTheFocus) {
    CLoginWnd* page = MakeLogin();
    EXPECT_EQ(g_focusedInput, &page->m_accountEdit);
    page->m_rememberAccount = 0;
    // The page is hidden first so that the next Show(true) reads the name file written in between.
    page->Show(false);
    Write("kv.ini", "[USER]\r\nname=player\r\n");
    // An old password is left in the field to show that opening the page empties it.
    page->m_passwordEdit.SetText("old");
    page->Show(true);
    EXPECT_STREQ(page->m_accountEdit.m_text, "player");
    EXPECT_STREQ(page->m_passwordEdit.m_text, "");
    EXPECT_EQ(g_focusedInput, &page->m_passwordEdit);
    EXPECT_EQ(page->m_rememberAccount, 1);
    // Tab goes back and forth; Enter in the account field moves on to the password.
    page->OnKeyDown(9, 0);
    EXPECT_EQ(g_focusedInput, &page->m_accountEdit);
    page->OnChar(13, 0);
    EXPECT_EQ(g_focusedInput, &page->m_passwordEdit);
}

TEST_F(LoginPageTest, KeyRecordSendsTheLoginLineAndLoggedInRemembersTheAccount) {
    CLoginWnd* page = MakeLogin();
    // The mixed case matters: the account is sent and stored in lower case, while the password
    // keeps its capitals.
    page->m_accountEdit.SetText("PlayerOne");
    page->m_passwordEdit.SetText("PassWord");
    g_serverWnd = new CServerWnd(nullptr, 0, 0, 0, 0);
    std::snprintf(g_serverGroupName, sizeof g_serverGroupName, "Alpha");
    std::snprintf(g_serverName, sizeof g_serverName, "a1");
    g_serverPorts[0] = 7001;

    Feed(KeyRecord(m_key, 123456));
    EXPECT_EQ(std::memcmp(g_winGame->m_loginKey, m_key, 32), 0);
    EXPECT_EQ(g_winGame->m_serverTime, 123456);
    ASSERT_EQ(m_sent.size(), 1u);
    const std::string line = m_sent[0];
    // rfind with position 0 can match only at the start, so this is a prefix test.
    ASSERT_EQ(line.rfind("LOGIN 1.0.0.1 playerone ", 0), 0u) << line;
    const std::string digits = line.substr(std::strlen("LOGIN 1.0.0.1 playerone "), 32);
    // c_str() ends at the first zero, which drops the 8 filler bytes after the 8 letters of the
    // password.
    EXPECT_EQ(DecryptDigits(digits, m_key).c_str(), std::string("PassWord"));
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
    EXPECT_STREQ(g_winGame->m_accountName, "playerone");
    EXPECT_STREQ(g_winGame->m_password, "PassWord");

    // A second key on the same connection sends the line again.
    Feed(KeyRecord(m_key, 1));
    EXPECT_EQ(m_sent.size(), 2u);

    Feed(Record73({2}));
    // Sub-type 2 does not end the wait. A character record is what brings the mode back to 0, as
    // the last test shows.
    EXPECT_EQ(CursorMode(), 49);
    EXPECT_NE(Read("kv.ini").find("name=playerone"), std::string::npos);
    ASSERT_EQ(g_serverWnd->m_recentCount, 1);
    EXPECT_STREQ(g_serverWnd->m_recent[0].groupName, "Alpha");
    EXPECT_EQ(g_serverWnd->m_recent[0].port, 7001);
    EXPECT_NE(Read("kv.ini").find("1=Alpha a1 127.0.0.1 7001 1"), std::string::npos);
}

TEST_F(LoginPageTest, KeyRecordPicksTheSenderByTheOpenPage) {
    MakeLogin();
    g_selPersonWnd = new CSelPersonWnd(nullptr, 0, 0, 0, 0);
    g_newLoginWnd = new CNewLoginWnd(nullptr, 0, 0, 0, 0);
    g_newLoginWnd->m_nameEdit.SetText("Hero");
    std::snprintf(g_winGame->m_accountName, sizeof g_winGame->m_accountName, "acct");
    g_selPersonWnd->m_deleteId = 77;
    struct Case {
        bool selectOpen, createOpen;
        // The fields stand in the order the flags are tried: type 1 wins over 3, and 3 over 2. The
        // initializers below are positional, so this order must match them.
        uint8_t type1, type3, type2;
        std::string line;  // what the line starts with; "create" for the creation page
    } cases[] = {
        {true, true, 1, 1, 1, "DELETE_USER 1.0.0.1 acct "},
        {true, false, 0, 1, 1, "DELETE_USER 1.0.0.1 acct "},
        {true, false, 0, 0, 1, "DELETE_USER 1.0.0.1 acct "},
        {true, false, 0, 0, 0, "LOGIN 1.0.0.1 acct "},
        {false, true, 1, 0, 0, "create"},  // the select page exists but is hidden
    };
    // Entry k belongs to case k. A delete line ends with the id 77 and the type number, a login
    // line with the selected slot counted from 1, so slot 0 gives " 1".
    const char* typeEnd[] = {" 77 1\r\n", " 77 3\r\n", " 77 2\r\n", " 1\r\n", ""};
    int k = 0;
    for (const Case& c : cases) {
        // The flags are set directly, without Show, so that a case changes nothing but which page
        // counts as open.
        g_selPersonWnd->m_open = c.selectOpen;
        g_selPersonWnd->m_selected = 0;
        g_newLoginWnd->m_open = c.createOpen;
        g_selPersonWnd->m_deleteType1 = c.type1;
        g_selPersonWnd->m_deleteType3 = c.type3;
        g_selPersonWnd->m_deleteType2 = c.type2;
        m_sent.clear();
        call_log::Clear();
        Feed(KeyRecord(m_key, 0));
        if (c.line == "create") {
            // The creation page sends two lines for one key record, the version line before the
            // login line.
            ASSERT_EQ(m_sent.size(), 2u);
            EXPECT_EQ(m_sent[0], "version 0\r\n");
            EXPECT_EQ(m_sent[1].rfind("LOGIN 1.0.0.1 acct ", 0), 0u) << m_sent[1];
        } else {
            ASSERT_EQ(m_sent.size(), 1u) << c.line;
            EXPECT_EQ(m_sent[0].rfind(c.line, 0), 0u) << m_sent[0];
            const std::string end = typeEnd[k];
            EXPECT_EQ(m_sent[0].substr(m_sent[0].size() - end.size()), end);
        }
        ++k;
    }
    // In the game nothing is sent.
    g_newLoginWnd->m_open = 0;
    g_selPersonWnd->m_open = 0;
    g_winGame->m_visible = 1;
    m_sent.clear();
    Feed(KeyRecord(m_key, 0));
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(LoginPageTest, CharacterRecordsOpenTheSelectPageAndCloseTheOthers) {
    MakeLogin();
    g_serverWnd = new CServerWnd(nullptr, 0, 0, 0, 0);
    g_serverWnd->m_open = 1;
    // The waiting mode is set by hand so that the 0 checked below can only come from the record.
    g_winGame->m_cursor->SetMode(49, nullptr);
    // No select page has been made in this test, so the record has to create it as well as open
    // it.
    Feed(Record73({9, 1, 5, 0, 0, 0}));
    ASSERT_NE(g_selPersonWnd, nullptr);
    EXPECT_TRUE(g_selPersonWnd->IsOpen());
    EXPECT_FALSE(g_loginWnd->IsOpen());
    EXPECT_FALSE(g_serverWnd->IsOpen());
    EXPECT_EQ(CursorMode(), 0);
    // Sub-types 3 and 10 set the clocks; 255 asks the loop to end.
    Feed(Record73({3, 0x10, 0x27, 0, 0}));
    EXPECT_EQ(g_winGame->m_serverTime, 10000);
    Feed(Record73({10, 7, 0, 0, 0}));
    EXPECT_EQ(g_winGame->m_actionClock, 7);
}

}  // namespace
