// The network client against the scripted server on loopback.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>

#include <iterator>

#include "tests/client/net/server_harness.h"

namespace {

// Both ends of the string matter. It ends in a newline, so a test can append further steps
// directly, as StopEndsTheThreadAndEmptiesTheRings does. The other users append a raw string that
// itself begins with a newline, which only puts a blank line between the two parts.
const char* kAesSession = R"(
hello 1 0
keymsg 1
)";

TEST(NetClient, EncryptedSessionCarriesRecordsAndLines) {
    TestServer server(std::string(kAesSession) + R"(
text 40 hello
long 33 41*300
empty
short 7
send
expect 2
)");
    ClientProbe probe;
    probe.client->Connect(server.Address().c_str());
    // Given before the key exchange: held, then sent encrypted in order.
    probe.SendLine("LOGIN user pass\r\n");
    probe.SendLine("say hi\r\n");
    ASSERT_TRUE(probe.RunUntilClosed());
    // The scenario's `empty` step has no entry here, while `short 7` without payload does: a
    // record with a type but no data is still delivered. `41*300` is the scenario's form of 300
    // bytes of 0x41.
    EXPECT_EQ(probe.records, (std::vector<Bytes>{Status(0), TextRecord(40, "hello"), LongRecord(33, Bytes(300, 0x41)),
                                                 ShortRecord(7, {}), Status(9)}));
    EXPECT_EQ(server.Wait(), 0) << server.Log();
    // The 90 bytes are the 16-byte digest and the 74-byte public key. The digest is all zeros
    // because this probe was built without a plug-in; PluginCipherAgainstAesFallback covers the
    // other case.
    EXPECT_TRUE(server.LogHas("key message: 90 bytes, plug-in digest 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00, "
                              "public key 74 bytes DER, RSA 512 bits, exponent 65537"))
        << server.Log();
    // Both lines are matched as one string, so the order in which they were queued is checked as
    // well as their arrival.
    EXPECT_TRUE(server.LogHas("line: LOGIN user pass\nline: say hi\n")) << server.Log();
}

TEST(NetClient, LinesBeforeTheKeyExchangeNeverLeaveInClear) {
    TestServer server(R"(
quiet 200
hello 1 0
keymsg 1
expect 1
)");
    ClientProbe probe;
    probe.client->Connect(server.Address().c_str());
    // The line is handed over before the server has said anything. The server's `quiet` step runs
    // ahead of its hello, so a client that sent the line at once would make it count more than 0
    // bytes.
    probe.SendLine("LOGIN secret\r\n");
    ASSERT_TRUE(probe.RunUntilClosed());
    EXPECT_EQ(server.Wait(), 0) << server.Log();
    EXPECT_TRUE(server.LogHas("quiet: 0 bytes")) << server.Log();
    EXPECT_TRUE(server.LogHas("line: LOGIN secret")) << server.Log();
}

TEST(NetClient, PlainSessionByHelloModeZero) {
    // The hello must come alone: a server in plain mode waits a moment before its records.
    TestServer server(R"(
hello 0 0
sleep 100
text 40 plain
send
expectraw 16
)");
    ClientProbe probe;
    probe.client->Connect(server.Address().c_str());
    probe.SendLine("say hi\r\n");
    ASSERT_TRUE(probe.RunUntilClosed());
    EXPECT_EQ(probe.records, (std::vector<Bytes>{Status(0), TextRecord(40, "plain"), Status(9)}));
    EXPECT_EQ(server.Wait(), 0) << server.Log();
    // No key message; the line goes out in clear, zero-padded to a whole block.
    EXPECT_FALSE(server.LogHas("key message")) << server.Log();
    // "say hi" with CR LF is 8 bytes, and 8 zeros fill it up to the 16 that `expectraw 16` waits
    // for. Without the padding the server would be left waiting for the rest of the block.
    EXPECT_TRUE(server.LogHas("raw 16 bytes: 73 61 79 20 68 69 0d 0a 00 00 00 00 00 00 00 00")) << server.Log();
}

// With no hello to read, the client has to decide from the amount of data. The 38 characters
// together with the record's length and type bytes come to at least 40 bytes, and the session must
// then run in plain mode with that first record delivered whole, not partly eaten as a hello.
TEST(NetClient, PlainSessionWhenFortyBytesComeWithoutHello) {
    const std::string text(38, 'p');
    TestServer server("text 40 " + text + "\nsend\nexpect 1\n");
    ClientProbe probe;
    probe.client->Connect(server.Address().c_str());
    probe.SendLine("say plain\r\n");
    ASSERT_TRUE(probe.RunUntilClosed());
    EXPECT_EQ(probe.records, (std::vector<Bytes>{Status(0), TextRecord(40, text), Status(9)}));
    EXPECT_EQ(server.Wait(), 0) << server.Log();
    EXPECT_TRUE(server.LogHas("line: say plain")) << server.Log();
}

// `hold` keeps the hello back so that `send 3` can release only its first three bytes. The client
// must keep those across the pause and join them with the later four; taking them for plain data
// would lose the key exchange and the record after it.
TEST(NetClient, HelloSplitThreePlusFour) {
    TestServer server(R"(
hello 1 0 hold
send 3
sleep 150
send
keymsg 1
text 40 split
send
expect 1
)");
    ClientProbe probe;
    probe.client->Connect(server.Address().c_str());
    probe.SendLine("look\r\n");
    ASSERT_TRUE(probe.RunUntilClosed());
    EXPECT_EQ(probe.records, (std::vector<Bytes>{Status(0), TextRecord(40, "split"), Status(9)}));
    EXPECT_EQ(server.Wait(), 0) << server.Log();
    EXPECT_TRUE(server.LogHas("line: look")) << server.Log();
}

// The client reads the end of the key message and the start of the encrypted stream together. Of
// the 20 bytes behind the key, 16 make a whole cipher block and 4 belong to the next one, so those
// 4 must be kept until the rest arrives.
TEST(NetClient, KeyMessageWithTwentyEncryptedBytesBehindIt) {
    // 65 key bytes and 20 of the 32 record bytes in one write; the rest of the second block later.
    TestServer server(R"(
hello 1 0
keymsg 1 hold
short 40 0102030405060708090a0b0c0d0e0f1011121314151617
send 85
sleep 200
send
)");
    ClientProbe probe;
    probe.client->Connect(server.Address().c_str());
    ASSERT_TRUE(probe.RunUntilClosed());
    Bytes payload;
    // 0x17 is 23 payload bytes. With length, type and terminator the record is 26 bytes long,
    // which padding brings to the two blocks, 32 bytes, that the scenario splits.
    for (int i = 1; i <= 0x17; ++i) payload.push_back(static_cast<uint8_t>(i));
    EXPECT_EQ(probe.records, (std::vector<Bytes>{Status(0), ShortRecord(40, payload), Status(9)}));
    EXPECT_EQ(server.Wait(), 0) << server.Log();
}

TEST(NetClient, BadFrameIsSkippedWithStatuses) {
    TestServer server(std::string(kAesSession) + R"(
bytes 02050700
text 41 after
send
)");
    ClientProbe probe;
    probe.client->Connect(server.Address().c_str());
    ASSERT_TRUE(probe.RunUntilClosed());
    // The bad frame yields three records of type 255, the last of which carries its first bytes 2,
    // 5 and 7. The text record behind it must still be found, so the reader has to pick up the
    // framing again instead of ending the session.
    EXPECT_EQ(probe.records,
              (std::vector<Bytes>{Status(0), Status(10), B({5, 255, 15, 4, 0, 0}), B({7, 255, 20, 2, 5, 7, 0, 0}),
                                  TextRecord(41, "after"), Status(9)}));
}

TEST(NetClient, SendLengthsAndPadding) {
    TestServer server(std::string(kAesSession) + R"(
text 40 go
send
quiet 300
text 41 next
send
expectraw 32
text 42 next
send
expectraw 16
)");
    ClientProbe probe;
    probe.client->Connect(server.Address().c_str());
    // One byte above the longest length accepted: LongestLineIsTakenWhole sends 2045 bytes and
    // expects them to arrive.
    const std::string tooLong(2046, 'x');
    const std::string sixteen = "0123456789abcd\r\n";
    const std::string fifteen = "0123456789abc\r\n";
    // The sends are made from the record callback, so the server's text records 40, 41 and 42 pace
    // them. Each batch then falls into the server step that checks it: the three refused calls
    // into `quiet 300`, the two lines into the `expectraw` steps.
    ASSERT_TRUE(probe.RunUntilClosed([&](const Bytes& r) {
        if (r[1] == 40) {
            probe.client->Send(tooLong.data(), 2046);
            probe.client->Send(tooLong.data(), 0);
            // The length is valid here, so it is the null pointer alone that must make Send
            // refuse. The cast gives the argument a definite pointer type.
            probe.client->Send(static_cast<const char*>(nullptr), 5);
        }
        if (r[1] == 41) probe.SendLine(sixteen);
        if (r[1] == 42) probe.SendLine(fifteen);
    }));
    EXPECT_EQ(server.Wait(), 0) << server.Log();
    EXPECT_TRUE(server.LogHas("quiet: 0 bytes")) << server.Log();
    std::string sixteenZeros;
    for (int i = 0; i < 16; ++i) sixteenZeros += "\\x00";
    // A line that exactly fills a block still gets a whole block of zeros behind it, 16 + 16 = 32
    // bytes, while the 15-byte line needs just one zero to reach 16. There is thus at least one
    // zero after a line, which marks its end for the receiver.
    EXPECT_TRUE(server.LogHas("raw decrypted: 0123456789abcd\\x0d\\x0a" + sixteenZeros + "\n")) << server.Log();
    EXPECT_TRUE(server.LogHas("raw decrypted: 0123456789abc\\x0d\\x0a\\x00\n")) << server.Log();
}

TEST(NetClient, LongestLineIsTakenWhole) {
    TestServer server(std::string(kAesSession) + R"(
text 40 go
send
expectraw 2048
)");
    ClientProbe probe;
    probe.client->Connect(server.Address().c_str());
    // 2043 characters and CR LF make 2045 bytes. Three zeros bring that to 2048, the amount the
    // scenario waits for.
    std::string longest(2043, 'y');
    longest += "\r\n";
    ASSERT_TRUE(probe.RunUntilClosed([&](const Bytes& r) {
        if (r[1] == 40) probe.SendLine(longest);
    }));
    EXPECT_EQ(server.Wait(), 0) << server.Log();
    EXPECT_TRUE(server.LogHas("raw decrypted: " + std::string(2043, 'y') + "\\x0d\\x0a\\x00\\x00\\x00\n"))
        << server.Log();
}

std::vector<uint8_t> Md5OfPlugin() {
    std::ifstream in(SAMPLE_PLUGIN, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. Binary mode matters too, because the digest must cover the file's exact bytes.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), out, &n, EVP_md5(), nullptr);
    return std::vector<uint8_t>(out, out + n);
}

std::string HexWithSpaces(const std::vector<uint8_t>& bytes) {
    std::string out;
    // Room for a space, two hex digits and the terminating NUL. The first byte is written without
    // the space, so {0x0a, 0xff} becomes "0a ff", the form in which the server logs the digest.
    char b[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(b, sizeof b, i ? " %02x" : "%02x", bytes[i]);
        out += b;
    }
    return out;
}

// One pairing of client and server ciphers. `mode` is the number put into the server's `keymsg`
// step, and `works` is the expected outcome for both directions: the server can read the client's
// line and the client gets the server's record.
struct CipherCase {
    const char* name;
    bool clientPlugin;
    bool serverPlugin;
    int mode;
    bool works;
};

TEST(NetClient, PluginCipherAgainstAesFallback) {
    const CipherCase cases[] = {
        {"plug-in on both sides, plug-in mode", true, true, 2, true},
        {"mode 1 is AES-256 even with the plug-in", true, false, 1, true},
        {"no plug-in: any mode falls back to AES-256", false, false, 7, true},
        // Shows that the client really used the plug-in: an AES server cannot read it.
        {"plug-in client, AES server, plug-in mode", true, false, 2, false},
    };
    for (const CipherCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> extra;
        if (c.serverPlugin) extra = {"--plugin", SAMPLE_PLUGIN};
        TestServer server("hello 1 -5\nkeymsg " + std::to_string(c.mode) + "\ntext 40 ciphered\nsend\nexpectraw 16\n",
                              extra);
        ClientProbe probe(c.clientPlugin ? SAMPLE_PLUGIN : "");
        EXPECT_EQ(probe.client->PluginLoaded(), c.clientPlugin);
        probe.client->Connect(server.Address().c_str());
        probe.SendLine("plugin ok\r\n");
        // The result is not asserted, because in the case where the ciphers differ the client
        // reads garbage and need not reach an orderly close. The server still finishes, since
        // `expectraw 16` counts bytes whatever they decrypt to.
        probe.RunUntilClosed();
        EXPECT_EQ(server.Wait(), 0) << server.Log();
        // "plugin ok" with CR LF is 11 bytes, so five zeros complete the block of 16.
        const bool readable = server.LogHas("raw decrypted: plugin ok\\x0d\\x0a\\x00\\x00\\x00\\x00\\x00");
        EXPECT_EQ(readable, c.works) << server.Log();
        // The record is searched for, not compared as part of a whole list, because a client with
        // the wrong cipher may collect other records in its place.
        const bool gotRecord =
            std::find(probe.records.begin(), probe.records.end(), TextRecord(40, "ciphered")) != probe.records.end();
        EXPECT_EQ(gotRecord, c.works);
        // The digest depends only on whether the client has a plug-in, not on the cipher finally
        // used: in the mode 1 case the plug-in's MD5 is expected although the session runs on
        // AES-256.
        const std::string digest = c.clientPlugin ? HexWithSpaces(Md5OfPlugin()) : HexWithSpaces(std::vector<uint8_t>(16, 0));
        EXPECT_TRUE(server.LogHas("plug-in digest " + digest + ",")) << server.Log();
    }
}

TEST(NetClient, SessionKeyThatDoesNotDecryptEndsTheConnection) {
    TestServer server(R"(
hello 1 0
expectraw 90
badkey
quiet 500
)");
    ClientProbe probe;
    probe.client->Connect(server.Address().c_str());
    probe.SendLine("LOGIN secret\r\n");
    // False is the expected result: the client ends this connection itself, so there is no status
    // 9 for a close by the server. `expectraw 90` has already consumed the key message, which
    // leaves `quiet` to see anything sent after the bad key.
    EXPECT_FALSE(probe.RunUntilClosed(nullptr, 5000));
    EXPECT_EQ(probe.records, (std::vector<Bytes>{Status(0), B({3, 255, 20, 0})}));
    EXPECT_EQ(server.Wait(), 0) << server.Log();
    EXPECT_TRUE(server.LogHas("client closed the connection")) << server.Log();
    // The login line was queued before the key exchange and must be dropped with the connection,
    // neither sent in clear nor under a wrong key.
    EXPECT_FALSE(server.LogHas("secret")) << server.Log();
}

TEST(NetClient, RefusedPortGivesStatusTwo) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    // The socket was bound with port 0, so the kernel chose a free port, and this call reads back
    // which one. The socket never listens, and after the close a connection to that port is
    // refused.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);  // nothing listens there now
    ClientProbe probe;
    probe.client->Connect(("127.0.0.1:" + std::to_string(ntohs(address.sin_port))).c_str());
    EXPECT_FALSE(probe.RunUntilClosed(nullptr, 5000));
    EXPECT_EQ(probe.records, std::vector<Bytes>{Status(2)});
}

TEST(NetClient, ConnectTexts) {
    struct Case {
        std::string text;
        std::vector<Bytes> records;
    } cases[] = {
        {"localhost:1", {Status(2)}},     // names are not looked up
        {"127.0.0.1:", {Status(2)}},
        {"127.0.0.1:70000", {Status(2)}},
        {"127.0.0.1#1", {Status(2)}},     // '#' separates as well
        {std::string(60, '1'), {}},       // too long: no connect request at all
    };
    for (const Case& c : cases) {
        ClientProbe probe;
        probe.client->Connect(c.text.c_str());
        // That nothing happens can only be shown by waiting, so the case without expected records
        // gets a short limit of its own instead of the 3000 used for the others.
        probe.RunUntilClosed(nullptr, c.records.empty() ? 200 : 3000);
        EXPECT_EQ(probe.records, c.records) << c.text;
    }
}

TEST(NetClient, ConnectTextWithoutPortUsesEightyEightEightyEight) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    // Lets the bind succeed while old connections on port 8888 are still in TIME_WAIT, for example
    // after an earlier run of this test.
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(8888);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 4) != 0) {
        close(listener);
        GTEST_SKIP() << "port 8888 is in use here";
    }
    ClientProbe probe;
    probe.client->Connect("127.0.0.1");
    probe.RunUntilClosed(nullptr, 500);
    // The test never calls accept: the kernel completes the handshake from the listen queue, which
    // is enough for status 0. Nothing is ever sent on the connection, so no other record may
    // follow.
    EXPECT_EQ(probe.records, std::vector<Bytes>{Status(0)});
    close(listener);
}

TEST(NetClient, EveryConnectStartsAFreshSession) {
    TestServer server(std::string(kAesSession) + R"(
text 40 first
send
expect 1
close
accept
hello 1 0
keymsg 1
text 40 second
send
expect 1
)");
    ClientProbe probe;
    // The same client connects twice, matching the `close` and `accept` in the middle of the
    // scenario. The probe's records are not cleared between the rounds, so the list at the end
    // holds both sessions one after the other.
    for (const char* word : {"one", "two"}) {
        probe.client->Connect(server.Address().c_str());
        probe.SendLine(std::string(word) + "\r\n");
        ASSERT_TRUE(probe.RunUntilClosed());
    }
    EXPECT_EQ(server.Wait(), 0) << server.Log();
    EXPECT_TRUE(server.LogHas("line: one")) << server.Log();
    EXPECT_TRUE(server.LogHas("line: two")) << server.Log();
    EXPECT_EQ(probe.records, (std::vector<Bytes>{Status(0), TextRecord(40, "first"), Status(9), Status(0),
                                                 TextRecord(40, "second"), Status(9)}));
}

// The server drops the connection; the client still sends (a walk step: status 5, which stops
// the connection), and once the thread has ended it sends again. The next connection carries
// nothing of the dropped one: no status 5 of its leftovers, only its own line.
TEST(NetClient, ANewConnectionCarriesNothingOfAStoppedOne) {
    TestServer server(std::string(kAesSession) + R"(
text 40 first
send
close
accept
hello 1 0
keymsg 1
text 40 second
send
expect 1
)");
    ClientProbe probe;
    probe.client->Connect(server.Address().c_str());
    ASSERT_TRUE(probe.RunUntilClosed());
    probe.SendLine("go2 40,41 34 100\r\n");
    probe.RunUntilClosed(nullptr, 300);
    EXPECT_EQ(probe.records.back(), Status(5));
    g_netStop = 1;  // as the dispatcher does on status 5
    // Waits up to 2 seconds (400 times 5 ms) for the network thread to end. The lines sent below
    // must be queued when no thread is left to take them, or the test would not cover leftovers.
    for (int i = 0; i < 400 && g_netBusyDepth.load() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(g_netBusyDepth.load(), 0);
    probe.SendLine("go2 41,41 34 101\r\n");
    probe.SendLine("\r\n");
    probe.records.clear();

    // g_netStop is still 1 from above and is not cleared by the test, so Connect has to work from
    // the stopped state.
    probe.client->Connect(server.Address().c_str());
    probe.SendLine("LOGIN again\r\n");
    ASSERT_TRUE(probe.RunUntilClosed());
    EXPECT_EQ(probe.records, (std::vector<Bytes>{Status(0), TextRecord(40, "second"), Status(9)}));
    EXPECT_EQ(server.Wait(), 0) << server.Log();
    EXPECT_TRUE(server.LogHas("line: LOGIN again")) << server.Log();
    // "go2 41" matches only the line queued after the thread had ended; the earlier one began with
    // "go2 40".
    EXPECT_FALSE(server.LogHas("go2 41")) << server.Log();
}

TEST(NetClient, StopEndsTheThreadAndEmptiesTheRings) {
    // The long `quiet` keeps the server's side open, so it is g_netStop and not a close by the
    // server that ends the thread.
    TestServer server(std::string(kAesSession) + "text 40 x\nsend\nquiet 1000\n");
    ClientProbe probe;
    probe.client->Connect(server.Address().c_str());
    for (int i = 0; i < 400 && g_netBusyDepth.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(g_netBusyDepth.load(), 1);  // the thread holds one for its life
    g_netStop = 1;
    for (int i = 0; i < 200 && g_netBusyDepth.load() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(g_netBusyDepth.load(), 0);
    EXPECT_FALSE(probe.client->HasReceived());
    probe.client->Disconnect();
}

TEST(NetClient, ClosingWhileAConnectHangsReturnsQuickly) {
    // A listener whose queue is full: further connection attempts get no answer at all.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    socklen_t size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because a connect that finds the listen queue full would otherwise hold up
        // the test itself. The sockets stay open until the end so that the queue stays full.
        int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(s);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    // Held by a unique_ptr instead of a ClientProbe so that the destructor can be run, and timed,
    // at a chosen point.
    auto client = std::make_unique<CNetClient>("");
    client->Connect(("127.0.0.1:" + std::to_string(ntohs(address.sin_port))).c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    uint8_t buf[16];
    // No record at all means the attempt has neither succeeded (status 0) nor failed (status 2),
    // which is the state the timing below depends on.
    EXPECT_EQ(client->Receive(buf, sizeof buf), 0) << "the connection attempt should still hang";
    const auto start = std::chrono::steady_clock::now();
    // The destructor must break off the pending connect. Waiting for the system's own connect
    // time-out would take far longer than the one second allowed.
    client.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(1));
    for (int s : fillers) close(s);
    close(listener);
    g_netStop = 1;
}

}  // namespace
