#pragma once
// The client's one connection to the game server. The main thread talks to it only through
// two ring queues: it queues connect, close and data requests in the command ring and takes
// finished records out of the receive ring. A network thread, started anew for every
// connection, owns the socket: it carries out the queued requests, reads the server's bytes,
// runs the key exchange and the decryption, cuts the plaintext into records and queues them.
// Failures never show anything here: they become status records of type 255 in the receive
// ring, and the dispatcher decides what to do.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/net/block_cipher.h"
#include "client/net/framing.h"
#include "client/net/key_exchange.h"
#include "client/net/ring_queue.h"
#include "platform/cipher/cipher_plugin.h"

class CNetClient;

// The one network client.
extern CNetClient* g_netClient;
// 1 = the network thread must end; while it is 1 no queued command is carried out.
extern std::atomic<uint8_t> g_netStop;
// Network-client operations under way; the network thread holds 1 for its whole life.
// Shutdown waits for it to fall to 0.
extern std::atomic<int32_t> g_netBusyDepth;

// Handshake states of a connection.
enum NetHandshake : int8_t {
    kHandshakeAwaitHello = 0,   // waiting for the server's hello
    kHandshakeAwaitKey = 1,     // client key message sent, waiting for the server's key message
    kHandshakeKeysSet = 2,      // keys set; becomes 3 with the next read
    kHandshakeEncrypted = 3,    // encrypted
    kHandshakePlain = -1,       // no encryption for the rest of the connection
};

class CNetClient : private CFrameSink {
public:
    static constexpr size_t kReceiveRingSize = 60000;
    static constexpr size_t kCommandRingSize = 4096;
    // The longest record the receive ring takes, and so the buffer Receive needs.
    static constexpr size_t kMaxReceived = kReceiveRingSize - 3;
    static constexpr size_t kMaxCommand = kCommandRingSize - 3;
    // The longest line Send takes (CR LF included).
    static constexpr size_t kMaxSend = 2045;
    // A connect text must be shorter than this.
    static constexpr size_t kMaxConnectText = 60;
    static constexpr uint16_t kDefaultPort = 8888;
    // How long a connection attempt may take before it counts as failed.
    static constexpr uint32_t kConnectTimeoutMs = 10000;
    // Lines held back until the key exchange ends, at most.
    static constexpr size_t kMaxHeldLines = 64;
    // Status records waiting for room in the receive ring, at most.
    static constexpr size_t kMaxWaitingStatuses = 256;

    // Loads the cipher plug-in from the program folder.
    CNetClient();
    // Loads the cipher plug-in from the given absolute path (empty: no plug-in).
    explicit CNetClient(const std::string& pluginPath);
    ~CNetClient() override;
    CNetClient(const CNetClient&) = delete;
    CNetClient& operator=(const CNetClient&) = delete;

    // Starts a connection to "a.b.c.d:port" (or '#' in place of ':'; no separator: port 8888).
    // Ends the previous network thread first.
    void Connect(const char* text);
    // Closes the socket at once and queues a close request.
    void Disconnect();
    // Pads, encrypts and queues one command line (1 to 2,045 bytes; anything else is ignored).
    // Lines given before the key exchange has ended are held and go out once it has.
    void Send(const uint8_t* data, int length);
    void Send(const char* line, int length) { Send(reinterpret_cast<const uint8_t*>(line), length); }
    // Copies the oldest queued record into buffer (at most capacity bytes) and returns its
    // length; 0 when nothing is queued.
    int Receive(uint8_t* buffer, size_t capacity = kMaxReceived);
    // Queues the status record of a code (codes of 20 and above give the eight-byte status 8).
    // A status record never pushes a queued record out: when the receive ring has no room it
    // waits, and the records framed after it wait behind it.
    void PostStatus(int code);
    // Queues status 8 carrying a socket error number.
    void PostSocketError(int error);
    // Stops the network thread: raises the stop flags, shuts the socket down and waits for the
    // thread to end. Resume has nothing to do: the next Connect starts a new thread.
    void Suspend();
    void Resume() {}

    // Receive ring: pushed by the network thread, popped by the main thread. A record too
    // long for the ring is refused, counted, logged and reported by status 11. True when the
    // record was queued; false for a refused record and for one that finds no room (it is not
    // queued then: the network thread keeps it and offers it again).
    bool PushReceived(const uint8_t* record, size_t length);
    // Takes the oldest record out, after letting waiting status records in as room allows.
    size_t PopReceived(uint8_t* out, size_t capacity);
    bool HasReceived() const { return m_receiveRing.Has() || m_statusWaiting.load(); }
    // Command ring: pushed by the main thread, popped by the network thread.
    bool PushCommand(const uint8_t* head, size_t headLength, const uint8_t* body = nullptr, size_t bodyLength = 0);
    size_t PopCommand(uint8_t* out, size_t capacity) { return m_commandRing.Pop(out, capacity); }
    // False while g_netStop is raised, whatever the ring holds.
    bool HasCommand() const { return !g_netStop.load() && m_commandRing.Has(); }

    // The framing rule.
    static int SplitFrame(const uint8_t* buf, size_t n) { return ::SplitFrame(buf, n); }

    int8_t HandshakeState() const { return m_handshake.load(); }
    // True once lines go out at once (keys set, or a plain connection).
    bool SessionReady() const;
    const uint8_t* PluginDigest() const { return m_plugin.Digest(); }
    bool PluginLoaded() const { return m_plugin.Loaded(); }
    // Records refused by the receive ring since construction.
    uint64_t DroppedRecords() const { return m_droppedRecords.load(); }
    CRingQueue<kReceiveRingSize>& ReceiveRing() { return m_receiveRing; }
    CRingQueue<kCommandRingSize>& CommandRing() { return m_commandRing; }
    // The pause after a re-synchronisation skip (500 ms).
    void SetResyncPause(uint32_t ms) { m_resyncPauseMs = ms; }

private:
    void ThreadMain();
    // Between turns: waits until a request is queued (Wake), the socket has bytes or is closed,
    // or a stop may have been raised elsewhere; in short steps while records wait for room.
    void WaitForWork();
    // Ends a wait of the network thread at once.
    void Wake();
    bool ThreadShouldEnd() const { return g_netStop.load() || m_threadStop.load(); }
    void JoinThread();
    void CarryOut(const uint8_t* request, size_t length);
    void OpenConnection(const char* text);
    void CloseSocket();
    void CloseDeadSockets();
    void SendOnSocket(const uint8_t* data, size_t length);
    void ReadSocket();
    void ProcessReceived();
    void DecryptReadyBlocks();
    void HandleHello();
    void HandleKeyMessage();
    void SessionEstablished();
    void QueueData(const uint8_t* data, size_t length);
    // What became of a record offered to the receive ring.
    enum class Offer { Queued, Refused, NoRoom };
    Offer OfferRecord(const uint8_t* record, size_t length);
    // Into the receive ring when it fits and no status waits before it; else it waits.
    void QueueStatus(const uint8_t* record, size_t length);
    // Moves waiting status records into the ring, oldest first, as far as room allows; called
    // with m_statusLock held.
    void MoveWaitingStatusesLocked();
    // Empties the receive ring (all indices to 0, or the read index to the write index) and
    // forgets the status records that wait for it.
    void EmptyReceived(bool toZero);
    size_t PrepareLine(const uint8_t* data, size_t length, uint8_t* out);
    int CurrentSocket();

    // CFrameSink: where the framing pass puts records.
    bool PushRecord(const uint8_t* record, size_t length) override { return OfferRecord(record, length) != Offer::NoRoom; }
    void PushStatus(const uint8_t* record, size_t length) override { QueueStatus(record, length); }
    bool StopRequested() override { return ThreadShouldEnd(); }
    bool HasRoom(size_t length) override;
    void ForgedStatusDropped(const uint8_t* record, size_t length) override;
    void ResyncPause() override;

    CRingQueue<kReceiveRingSize> m_receiveRing;
    CRingQueue<kCommandRingSize> m_commandRing;
    std::atomic<uint64_t> m_droppedRecords{0};
    // Status records that found the receive ring full, oldest first. They go in before any
    // record framed after them; the main thread lets them in as it takes records out.
    std::mutex m_statusLock;
    std::deque<std::vector<uint8_t>> m_waitingStatuses;
    std::atomic<bool> m_statusWaiting{false};
    uint32_t m_resyncPauseMs = 500;

    // The socket; Disconnect on the main thread only shuts it down, the network thread
    // closes it, so a descriptor in use is never reused under the thread.
    std::mutex m_socketLock;
    int m_socket = -1;
    std::vector<int> m_deadSockets;

    std::thread m_thread;
    std::atomic<bool> m_threadStop{false};
    // Written to wake the network thread (an eventfd; -1 when none could be made: the thread
    // then looks for work every turn of 10 ms).
    int m_wakeFd = -1;

    // Key exchange and cipher, written by the network thread, read by Send.
    std::mutex m_cipherLock;
    std::atomic<int8_t> m_handshake{kHandshakeAwaitHello};
    CCipherPlugin m_plugin;
    CBlockCipher m_cipher;
    CKeyExchange m_keyExchange;
    uint8_t m_cipherMode = 0;
    int16_t m_cipherParameter = 0;
    std::vector<std::vector<uint8_t>> m_heldLines;

    // The network thread's received bytes.
    CFrameBuffer m_frame;
};
