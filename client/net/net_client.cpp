#include "client/net/net_client.h"

#include <chrono>
#include <thread>

#include "client/net/net_log.h"

CNetClient* g_netClient = nullptr;
std::atomic<uint8_t> g_netStop{1};
std::atomic<int32_t> g_netBusyDepth{0};

CNetClient::CNetClient() {
    m_receiveRing.Clear();
    m_commandRing.Clear();
    g_netStop = 1;
    g_netBusyDepth = 0;
}

CNetClient::~CNetClient() = default;

int CNetClient::Receive(uint8_t* buffer, size_t capacity) {
    if (!buffer || capacity == 0) return 0;
    return static_cast<int>(m_receiveRing.Pop(buffer, capacity));
}

void CNetClient::PostStatus(int code) {
    uint8_t record[8];
    PushReceived(record, MakeStatusRecord(code, record));
}

void CNetClient::PostSocketError(int error) {
    uint8_t record[8];
    PushReceived(record, MakeSocketErrorRecord(static_cast<uint32_t>(error), record));
}

bool CNetClient::PushReceived(const uint8_t* record, size_t length) {
    if (m_receiveRing.Push(record, length)) return true;
    if (length == 0) return false;
    const uint64_t dropped = m_droppedRecords.fetch_add(1) + 1;
    NetLog("record of %zu bytes (type %u) is too long for the receive queue; dropped (%llu so far)", length,
           static_cast<unsigned>(length > 4 && record[0] == 0xFF && record[1] == 0xFF ? record[4] : record[1]),
           static_cast<unsigned long long>(dropped));
    uint8_t status[8];
    m_receiveRing.Push(status, MakeRecordDroppedRecord(static_cast<uint32_t>(length), status));
    return false;
}

bool CNetClient::PushCommand(const uint8_t* head, size_t headLength, const uint8_t* body, size_t bodyLength) {
    return m_commandRing.Push(head, headLength, body, bodyLength);
}

void CNetClient::ResyncPause() {
    // Sleeps in short steps so that a stop request is not held up by the pause.
    for (uint32_t waited = 0; waited < m_resyncPauseMs && !g_netStop.load(); waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
