#include "client/net/net_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/crypto.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "client/net/net_log.h"

CNetClient* g_netClient = nullptr;
std::atomic<uint8_t> g_netStop{1};
std::atomic<int32_t> g_netBusyDepth{0};

namespace {

// Counts an operation in g_netBusyDepth for as long as it runs.
struct BusyScope {
    BusyScope() { g_netBusyDepth.fetch_add(1); }
    ~BusyScope() { g_netBusyDepth.fetch_sub(1); }
};

constexpr size_t kRequestBuffer = 2064;
constexpr uint32_t kTurnMs = 10;
// The longest wait with nothing to do: a stop raised through g_netStop alone, which wakes
// nobody, is seen within this.
constexpr int kIdleWaitMs = 100;

void Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

CNetClient::CNetClient() : CNetClient(DefaultCipherPluginPath()) {}

CNetClient::CNetClient(const std::string& pluginPath) {
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (!pluginPath.empty() && !m_plugin.Load(pluginPath)) {
        struct stat st;
        if (stat(pluginPath.c_str(), &st) == 0) NetLog("cipher plug-in %s did not load; using AES-256", pluginPath.c_str());
    }
    m_cipher.UseOperations(m_plugin);
    EmptyReceived(true);
    m_commandRing.Clear();
    g_netStop = 1;
    g_netBusyDepth = 0;
}

CNetClient::~CNetClient() {
    m_threadStop = true;
    Disconnect();
    JoinThread();
    std::lock_guard<std::mutex> lock(m_socketLock);
    if (m_socket >= 0) close(m_socket);
    m_socket = -1;
    if (m_wakeFd >= 0) close(m_wakeFd);
    m_wakeFd = -1;
}

void CNetClient::Wake() {
    if (m_wakeFd < 0) return;
    const uint64_t one = 1;
    // A full counter (never, in practice) already means "wake".
    if (write(m_wakeFd, &one, sizeof one) < 0) return;
}

void CNetClient::JoinThread() {
    if (m_thread.joinable()) {
        m_threadStop = true;
        Wake();
        m_thread.join();
    }
    m_threadStop = false;
    CloseDeadSockets();
}

void CNetClient::Connect(const char* text) {
    BusyScope busy;
    // At most one network thread: the previous one ends first (it empties the rings as it
    // goes, so nothing is queued for the new one before it has ended).
    JoinThread();
    // What was queued once the previous thread had gone (a walk step, the keep-alive, a chat
    // line given after the connection was lost) belongs to that connection: carried out ahead
    // of the new connect it would find no socket and stop the new connection too.
    if (m_commandRing.Has()) NetLog("requests queued after the previous connection had ended dropped");
    m_commandRing.Clear();
    {
        // A new connection starts a new handshake; lines held for one that never finished go.
        std::lock_guard<std::mutex> lock(m_cipherLock);
        if (!m_heldLines.empty()) NetLog("%zu command lines held for an unfinished key exchange dropped", m_heldLines.size());
        m_heldLines.clear();
        m_handshake = kHandshakeAwaitHello;
    }
    const size_t length = text ? strnlen(text, kMaxConnectText) : kMaxConnectText;
    if (length < kMaxConnectText) {
        const uint8_t head[2] = {0, 0};
        const uint8_t nul = 0;
        // Pushed as head + text, then the terminating zero added by a second push would split
        // the element, so the text and its zero travel together.
        uint8_t body[kMaxConnectText + 1];
        std::memcpy(body, text, length);
        body[length] = nul;
        PushCommand(head, 2, body, length + 1);
    } else {
        NetLog("connect text of %zu or more characters ignored", kMaxConnectText);
    }
    g_netStop = 0;
    EmptyReceived(false);
    m_thread = std::thread(&CNetClient::ThreadMain, this);
}

void CNetClient::Disconnect() {
    BusyScope busy;
    {
        std::lock_guard<std::mutex> lock(m_socketLock);
        if (m_socket >= 0) {
            // Shut down at once; a running thread may still be inside a call on it, so it
            // closes the descriptor itself on its next turn.
            shutdown(m_socket, SHUT_RDWR);
            if (m_thread.joinable())
                m_deadSockets.push_back(m_socket);
            else
                close(m_socket);
            m_socket = -1;
        }
    }
    const uint8_t request[2] = {0xFF, 0xFF};
    PushCommand(request, 2);
}

void CNetClient::Suspend() {
    m_threadStop = true;
    g_netStop = 1;
    {
        std::lock_guard<std::mutex> lock(m_socketLock);
        if (m_socket >= 0) shutdown(m_socket, SHUT_RDWR);
    }
    Wake();
    JoinThread();
}

bool CNetClient::SessionReady() const {
    const int8_t state = m_handshake.load();
    return state == kHandshakePlain || state == kHandshakeKeysSet || state == kHandshakeEncrypted;
}

size_t CNetClient::PrepareLine(const uint8_t* data, size_t length, uint8_t* out) {
    // The data, at least one zero byte, zeros to a whole number of blocks.
    const size_t blocks = length / kCipherBlock + 1;
    std::memset(out, 0, blocks * kCipherBlock);
    std::memcpy(out, data, length);
    const int8_t state = m_handshake.load();
    if (state == kHandshakeKeysSet || state == kHandshakeEncrypted) m_cipher.EncryptBlocks(out, blocks);
    return blocks * kCipherBlock;
}

void CNetClient::QueueData(const uint8_t* data, size_t length) {
    const uint8_t head[2] = {static_cast<uint8_t>((length + 2) & 0xFF), static_cast<uint8_t>((length + 2) >> 8)};
    PushCommand(head, 2, data, length);
}

void CNetClient::Send(const uint8_t* data, int length) {
    BusyScope busy;
    if (!data || length < 1 || static_cast<size_t>(length) > kMaxSend) return;
    std::lock_guard<std::mutex> lock(m_cipherLock);
    if (!SessionReady()) {
        // Before the key exchange has ended a line would leave unpadded and in clear.
        if (m_heldLines.size() >= kMaxHeldLines) {
            NetLog("command line held back for the key exchange dropped: too many waiting");
            return;
        }
        m_heldLines.emplace_back(data, data + length);
        return;
    }
    uint8_t out[kMaxSend + kCipherBlock];
    QueueData(out, PrepareLine(data, static_cast<size_t>(length), out));
    OPENSSL_cleanse(out, sizeof out);
}

int CNetClient::Receive(uint8_t* buffer, size_t capacity) {
    BusyScope busy;
    if (!buffer || capacity == 0) return 0;
    return static_cast<int>(PopReceived(buffer, capacity));
}

size_t CNetClient::PopReceived(uint8_t* out, size_t capacity) {
    if (m_statusWaiting.load()) {
        std::lock_guard<std::mutex> lock(m_statusLock);
        MoveWaitingStatusesLocked();
    }
    return m_receiveRing.Pop(out, capacity);
}

void CNetClient::PostStatus(int code) {
    BusyScope busy;
    uint8_t record[8];
    QueueStatus(record, MakeStatusRecord(code, record));
}

void CNetClient::PostSocketError(int error) {
    uint8_t record[8];
    QueueStatus(record, MakeSocketErrorRecord(static_cast<uint32_t>(error), record));
}

bool CNetClient::HasRoom(size_t length) {
    return !m_statusWaiting.load() && m_receiveRing.Free() >= length;
}

void CNetClient::MoveWaitingStatusesLocked() {
    while (!m_waitingStatuses.empty()) {
        const std::vector<uint8_t>& status = m_waitingStatuses.front();
        if (!m_receiveRing.TryPush(status.data(), status.size())) break;
        m_waitingStatuses.pop_front();
    }
    m_statusWaiting = !m_waitingStatuses.empty();
}

void CNetClient::QueueStatus(const uint8_t* record, size_t length) {
    std::lock_guard<std::mutex> lock(m_statusLock);
    if (m_waitingStatuses.empty() && m_receiveRing.TryPush(record, length)) return;
    if (m_waitingStatuses.size() >= kMaxWaitingStatuses) {
        // Only a main thread that takes no records for a long while gets here.
        NetLog("receive queue full: status %u dropped, %zu status records waiting for room", unsigned(record[2]),
               m_waitingStatuses.size());
        return;
    }
    m_waitingStatuses.emplace_back(record, record + length);
    m_statusWaiting = true;
}

void CNetClient::EmptyReceived(bool toZero) {
    std::lock_guard<std::mutex> lock(m_statusLock);
    m_waitingStatuses.clear();
    m_statusWaiting = false;
    if (toZero)
        m_receiveRing.Clear();
    else
        m_receiveRing.Drain();
}

CNetClient::Offer CNetClient::OfferRecord(const uint8_t* record, size_t length) {
    if (!record || length == 0) return Offer::Refused;
    {
        std::lock_guard<std::mutex> lock(m_statusLock);
        // Records keep their place behind the status records that wait for room.
        if (!m_waitingStatuses.empty()) return Offer::NoRoom;
        if (length <= kMaxReceived) return m_receiveRing.TryPush(record, length) ? Offer::Queued : Offer::NoRoom;
    }
    // Too long for the ring, however empty: refused, and reported in its place.
    NetLog("record of %zu bytes (type %u) is too long for the receive queue; dropped (%llu so far)", length,
           static_cast<unsigned>(length > 4 && record[0] == 0xFF && record[1] == 0xFF ? record[4] : record[1]),
           static_cast<unsigned long long>(m_droppedRecords.load() + 1));
    uint8_t status[8];
    QueueStatus(status, MakeRecordDroppedRecord(static_cast<uint32_t>(length), status));
    m_droppedRecords.fetch_add(1);
    return Offer::Refused;
}

bool CNetClient::PushReceived(const uint8_t* record, size_t length) {
    return OfferRecord(record, length) == Offer::Queued;
}

void CNetClient::ForgedStatusDropped(const uint8_t* record, size_t length) {
    NetLog("server record of type 255 with the client's own status code %u (%zu bytes) ignored", unsigned(record[2]),
           length);
}

bool CNetClient::PushCommand(const uint8_t* head, size_t headLength, const uint8_t* body, size_t bodyLength) {
    const bool pushed = m_commandRing.Push(head, headLength, body, bodyLength);
    Wake();
    return pushed;
}

void CNetClient::ResyncPause() {
    // Short steps, so that a stop request is not held up by the pause.
    for (uint32_t waited = 0; waited < m_resyncPauseMs && !ThreadShouldEnd(); waited += kTurnMs) Sleep(kTurnMs);
}

int CNetClient::CurrentSocket() {
    std::lock_guard<std::mutex> lock(m_socketLock);
    return m_socket;
}

void CNetClient::CloseSocket() {
    std::lock_guard<std::mutex> lock(m_socketLock);
    if (m_socket >= 0) close(m_socket);
    m_socket = -1;
}

void CNetClient::CloseDeadSockets() {
    std::lock_guard<std::mutex> lock(m_socketLock);
    for (int fd : m_deadSockets) close(fd);
    m_deadSockets.clear();
}

// ---- the network thread ----

void CNetClient::ThreadMain() {
    g_netBusyDepth.fetch_add(1);
    uint8_t request[kRequestBuffer];
    for (;;) {
        WaitForWork();
        CloseDeadSockets();
        while (HasCommand() && !m_threadStop.load()) {
            const size_t n = PopCommand(request, sizeof request);
            if (n) CarryOut(request, n);
        }
        if (ThreadShouldEnd()) {
            m_commandRing.Clear();
            EmptyReceived(true);
            break;
        }
        if (CurrentSocket() < 0) continue;
        ReadSocket();
    }
    g_netBusyDepth.fetch_sub(1);
}

void CNetClient::WaitForWork() {
    if (m_wakeFd < 0) {
        Sleep(kTurnMs);
        return;
    }
    if (HasCommand() || ThreadShouldEnd()) return;
    pollfd p[2] = {{m_wakeFd, POLLIN, 0}, {-1, POLLIN, 0}};
    // Records waiting for room in the receive queue leave the socket unread: nothing wakes the
    // thread when the frame loop takes records, so it looks again after a turn.
    const bool held = m_frame.Held();
    if (!held) p[1].fd = CurrentSocket();
    if (poll(p, 2, held ? static_cast<int>(kTurnMs) : kIdleWaitMs) > 0 && (p[0].revents & POLLIN)) {
        uint64_t count = 0;
        if (read(m_wakeFd, &count, sizeof count) < 0) return;
    }
}

void CNetClient::CarryOut(const uint8_t* request, size_t length) {
    if (length >= 2 && request[0] == 0 && request[1] == 0) {
        char text[kMaxConnectText + 1];
        const size_t n = strnlen(reinterpret_cast<const char*>(request + 2), length - 2);
        const size_t copy = n < kMaxConnectText ? n : kMaxConnectText;
        std::memcpy(text, request + 2, copy);
        text[copy] = 0;
        OpenConnection(text);
        return;
    }
    if (length >= 2 && request[0] == 0xFF && request[1] == 0xFF) {
        CloseSocket();
        return;
    }
    if (CurrentSocket() < 0) {
        PostStatus(kNetNotConnected);
        return;
    }
    const size_t count = static_cast<size_t>(request[0]) | static_cast<size_t>(request[1]) << 8;
    size_t bytes = count >= 2 ? count - 2 : 0;
    if (bytes > length - 2) bytes = length - 2;
    SendOnSocket(request + 2, bytes);
}

// Parses "a.b.c.d:port" ('#' also separates; no separator: port 8888). Only dotted addresses:
// a host name is no address and fails.
static bool ParseConnectText(const char* text, sockaddr_in* address) {
    char host[CNetClient::kMaxConnectText + 1];
    const char* separator = std::strpbrk(text, ":#");
    const size_t hostLength = separator ? static_cast<size_t>(separator - text) : std::strlen(text);
    if (hostLength > CNetClient::kMaxConnectText) return false;
    std::memcpy(host, text, hostLength);
    host[hostLength] = 0;
    unsigned long port = CNetClient::kDefaultPort;
    if (separator) {
        port = 0;
        const char* p = separator + 1;
        if (*p < '0' || *p > '9') return false;
        for (; *p >= '0' && *p <= '9' && port <= 65535; ++p) port = port * 10 + static_cast<unsigned long>(*p - '0');
        if (port == 0 || port > 65535) return false;
    }
    std::memset(address, 0, sizeof *address);
    address->sin_family = AF_INET;
    address->sin_port = htons(static_cast<uint16_t>(port));
    return inet_aton(host, &address->sin_addr) != 0;
}

void CNetClient::OpenConnection(const char* text) {
    // A socket left open by an earlier connection goes first.
    CloseSocket();
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        PostStatus(kNetNoSocket);
        return;
    }
    sockaddr_in address;
    bool connected = false;
    if (ParseConnectText(text, &address)) {
        {
            std::lock_guard<std::mutex> lock(m_socketLock);
            m_socket = fd;
        }
        int result = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        if (result == 0) {
            connected = true;
        } else if (errno == EINPROGRESS) {
            // Wait in short steps, so that a stop or a Disconnect is seen at once, and no longer
            // than the bound.
            for (uint32_t waited = 0; waited < kConnectTimeoutMs; waited += kTurnMs) {
                if (ThreadShouldEnd() || CurrentSocket() != fd) {
                    if (CurrentSocket() == fd) CloseSocket();
                    return;
                }
                pollfd p{fd, POLLOUT, 0};
                result = poll(&p, 1, static_cast<int>(kTurnMs));
                if (result > 0) {
                    int error = 0;
                    socklen_t size = sizeof error;
                    connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
                    break;
                }
                if (result < 0 && errno != EINTR) break;
            }
            if (!connected && result == 0) NetLog("connection to %s timed out", text);
        }
    }
    if (!connected) {
        std::lock_guard<std::mutex> lock(m_socketLock);
        if (m_socket == fd) {
            close(fd);
            m_socket = -1;
        } else if (m_socket != fd) {
            // Disconnect took it over already, or it was never published.
            bool handedOver = false;
            for (int dead : m_deadSockets) handedOver = handedOver || dead == fd;
            if (!handedOver) close(fd);
        }
        PostStatus(kNetConnectFailed);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_cipherLock);
        m_keyExchange.Clear();
        m_handshake = kHandshakeAwaitHello;
    }
    m_frame.Clear();
    PostStatus(kNetConnected);
    timeval timeout{0, 1000};
    if (setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0) PostStatus(kNetSetupFailed);
}

void CNetClient::SendOnSocket(const uint8_t* data, size_t length) {
    const int fd = CurrentSocket();
    size_t sent = 0;
    while (sent < length) {
        const ssize_t n = send(fd, data + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (ThreadShouldEnd() || CurrentSocket() != fd) return;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, static_cast<int>(kTurnMs));
            continue;
        }
        NetLog("send failed: %s", std::strerror(errno));
        PostStatus(kNetSendFailed);
        return;
    }
}

void CNetClient::ReadSocket() {
    const int fd = CurrentSocket();
    if (m_frame.Held()) {
        // Records wait for room in the receive queue: nothing more is read until they are in,
        // so a burst waits in the socket (and holds the server back) rather than push out
        // records the frame loop has not taken yet.
        m_frame.FramePass(*this);
        if (m_frame.Held()) return;
    }
    if (m_frame.FreeSize() == 0) {
        // Nothing can be framed out of a full buffer and nothing more fits: the connection is
        // finished, and reported as closed.
        NetLog("receive buffer full without a whole record; closing the connection");
        CloseSocket();
        PostStatus(kNetClosed);
        return;
    }
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, 1);
    if (ready == 0 || (ready < 0 && errno == EINTR)) return;
    const ssize_t n = ready < 0 ? -1 : recv(fd, m_frame.FreeEnd(), m_frame.FreeSize(), MSG_DONTWAIT);
    if (n < 0) {
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR) return;
        if (CurrentSocket() != fd) return;  // shut down by Disconnect
        // A socket in error stays in error: report it once and close it.
        NetLog("read failed: %s", std::strerror(error));
        CloseSocket();
        PostSocketError(error);
        return;
    }
    if (n == 0) {
        if (CurrentSocket() != fd) return;
        CloseSocket();
        PostStatus(kNetClosed);
        return;
    }
    m_frame.Commit(static_cast<size_t>(n));
    ProcessReceived();
}

void CNetClient::ProcessReceived() {
    switch (m_handshake.load()) {
    case kHandshakeAwaitHello: {
        const size_t total = m_frame.Total();
        if (total >= kPlainSessionThreshold) {
            // No hello among the first bytes: the server does not use the key exchange.
            std::lock_guard<std::mutex> lock(m_cipherLock);
            m_handshake = kHandshakePlain;
            SessionEstablished();
            m_frame.SetReady(total);
        } else if (total == kServerHelloSize) {
            HandleHello();
        }
        break;
    }
    case kHandshakeAwaitKey:
        if (m_frame.Total() >= kServerKeyMessageSize) HandleKeyMessage();
        break;
    case kHandshakeKeysSet:
        m_handshake = kHandshakeEncrypted;
        DecryptReadyBlocks();
        break;
    case kHandshakeEncrypted:
        DecryptReadyBlocks();
        break;
    default:
        m_frame.SetReady(m_frame.Total());
        break;
    }
    if (m_frame.Ready() > 0) m_frame.FramePass(*this);
}

void CNetClient::HandleHello() {
    const uint8_t* hello = m_frame.Data();
    const uint8_t mode = hello[4];
    const int16_t parameter = static_cast<int16_t>(hello[5] | hello[6] << 8);
    m_frame.Consume(kServerHelloSize);
    std::lock_guard<std::mutex> lock(m_cipherLock);
    m_cipherMode = mode;
    m_cipherParameter = parameter;
    if (mode == 0) {
        m_handshake = kHandshakePlain;
        SessionEstablished();
        return;
    }
    uint8_t message[16 + 512];
    std::memcpy(message, m_plugin.Digest(), 16);
    size_t der = 0;
    if (m_keyExchange.MakeKey()) der = m_keyExchange.PublicKeyDer(message + 16, 512);
    if (der == 0) {
        // Nothing is sent; the next 7 bytes are taken as a new hello.
        NetLog("could not make the connection's RSA key");
        return;
    }
    QueueData(message, 16 + der);
    m_handshake = kHandshakeAwaitKey;
}

void CNetClient::HandleKeyMessage() {
    const uint8_t* message = m_frame.Data();
    uint8_t key[kSessionKeySize];
    bool ok = m_keyExchange.DecryptSessionKey(message, key, sizeof key);
    {
        std::lock_guard<std::mutex> lock(m_cipherLock);
        if (ok) {
            m_cipherMode = message[64];
            ok = m_cipher.SetKey(m_cipherMode, key, m_cipherParameter);
        }
        if (ok) {
            m_handshake = kHandshakeKeysSet;
            SessionEstablished();
        }
    }
    OPENSSL_cleanse(key, sizeof key);
    if (!ok) {
        // Running on with a key the server does not share would only make garbage: this is a
        // protocol error, reported as the wrong protocol, and the connection ends.
        NetLog("the server's session key does not decrypt under this connection's key; closing");
        m_frame.Clear();
        CloseSocket();
        uint8_t record[kMaxResyncBytesPerRecord + 4];
        QueueStatus(record, MakeResyncBytesRecord(nullptr, 0, record));
        return;
    }
    m_frame.Consume(kServerKeyMessageSize);
    DecryptReadyBlocks();
}

void CNetClient::SessionEstablished() {
    // Called with the cipher lock held: lines held back for the key exchange go out now, in
    // the order they were given.
    uint8_t out[kMaxSend + kCipherBlock];
    for (const std::vector<uint8_t>& line : m_heldLines) QueueData(out, PrepareLine(line.data(), line.size(), out));
    m_heldLines.clear();
    OPENSSL_cleanse(out, sizeof out);
}

void CNetClient::DecryptReadyBlocks() {
    const size_t ready = m_frame.Ready();
    const size_t blocks = (m_frame.Total() - ready) / kCipherBlock;
    if (blocks == 0) return;
    {
        std::lock_guard<std::mutex> lock(m_cipherLock);
        m_cipher.DecryptBlocks(m_frame.Data() + ready, blocks);
    }
    m_frame.SetReady(ready + blocks * kCipherBlock);
}
