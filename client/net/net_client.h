#pragma once
// The client's one connection to the game server. The main thread talks to it only through
// two ring queues: it queues connect, close and data requests in the command ring and takes
// finished records out of the receive ring. Failures never show anything here: they become
// status records of type 255 in the receive ring, and the dispatcher decides what to do.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "client/net/framing.h"
#include "client/net/ring_queue.h"

class CNetClient;

// The one network client.
extern CNetClient* g_netClient;
// 1 = the network thread must end; while it is 1 no queued command is carried out.
extern std::atomic<uint8_t> g_netStop;
// Network-client operations under way; the network thread holds 1 for its whole life.
// Shutdown waits for it to fall to 0.
extern std::atomic<int32_t> g_netBusyDepth;

class CNetClient : private CFrameSink {
public:
    static constexpr size_t kReceiveRingSize = 60000;
    static constexpr size_t kCommandRingSize = 4096;
    // The longest record the receive ring takes, and so the buffer Receive needs.
    static constexpr size_t kMaxReceived = kReceiveRingSize - 3;
    static constexpr size_t kMaxCommand = kCommandRingSize - 3;

    CNetClient();
    ~CNetClient() override;
    CNetClient(const CNetClient&) = delete;
    CNetClient& operator=(const CNetClient&) = delete;

    // Copies the oldest queued record into buffer (at most capacity bytes) and returns its
    // length; 0 when nothing is queued.
    int Receive(uint8_t* buffer, size_t capacity = kMaxReceived);
    // Queues the status record of a code (codes of 20 and above give the eight-byte status 8).
    void PostStatus(int code);
    // Queues status 8 carrying a socket error number.
    void PostSocketError(int error);

    // Receive ring: pushed by the network thread, popped by the main thread. A record too
    // long for the ring is refused, counted, logged and reported by status 11.
    bool PushReceived(const uint8_t* record, size_t length);
    size_t PopReceived(uint8_t* out, size_t capacity) { return m_receiveRing.Pop(out, capacity); }
    bool HasReceived() const { return m_receiveRing.Has(); }
    // Command ring: pushed by the main thread, popped by the network thread.
    bool PushCommand(const uint8_t* head, size_t headLength, const uint8_t* body = nullptr, size_t bodyLength = 0);
    size_t PopCommand(uint8_t* out, size_t capacity) { return m_commandRing.Pop(out, capacity); }
    // False while g_netStop is raised, whatever the ring holds.
    bool HasCommand() const { return !g_netStop.load() && m_commandRing.Has(); }

    // The framing rule, for the network thread and for tests.
    static int SplitFrame(const uint8_t* buf, size_t n) { return ::SplitFrame(buf, n); }

    // Records refused by the receive ring since construction.
    uint64_t DroppedRecords() const { return m_droppedRecords.load(); }
    CRingQueue<kReceiveRingSize>& ReceiveRing() { return m_receiveRing; }
    CRingQueue<kCommandRingSize>& CommandRing() { return m_commandRing; }

private:
    // CFrameSink: where the framing pass puts records.
    void PushRecord(const uint8_t* record, size_t length) override { PushReceived(record, length); }
    bool StopRequested() override { return g_netStop.load() != 0; }
    void ResyncPause() override;

    CRingQueue<kReceiveRingSize> m_receiveRing;
    CRingQueue<kCommandRingSize> m_commandRing;
    std::atomic<uint64_t> m_droppedRecords{0};
    uint32_t m_resyncPauseMs = 500;
};
