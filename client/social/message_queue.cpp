/*
 * Keeps two queues of heap-copied texts and frees what is left when the object dies. Texts enter
 * through Copy; MarkOneRead and TakeAllFrom pass the same pointer on to a history and drop it from
 * its source, so each text has one owner and FreeAll deletes it once.
 */
#include "client/social/message_queue.h"

#include <cstring>

void ContactRecord::Clear() {
    id = 0;
    std::memset(name, 0, sizeof name);
}

void ContactRecord::SetName(const char* text) {
    std::memset(name, 0, sizeof name);
    if (text) std::strncpy(name, text, sizeof name - 1);
}

CMessageQueue::~CMessageQueue() {
    ClearUnread();
    ClearHistory();
}

char* CMessageQueue::Copy(const char* text) {
    // A null text is stored as an empty string, so a push still adds an entry.
    const size_t length = text ? std::strlen(text) : 0;
    char* copy = new char[length + 1];
    if (length) std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

void CMessageQueue::FreeAll(std::deque<char*>& queue) {
    for (char* text : queue) delete[] text;
    queue.clear();
}

int CMessageQueue::PushUnread(const char* text) {
    m_unread.push_back(Copy(text));
    return UnreadCount();
}

int CMessageQueue::PushHistory(const char* text) {
    m_history.push_back(Copy(text));
    return HistoryCount();
}

void CMessageQueue::MarkOneRead() {
    if (m_unread.empty()) return;
    m_history.push_back(m_unread.front());
    m_unread.pop_front();
}

void CMessageQueue::ClearUnread() { FreeAll(m_unread); }

void CMessageQueue::ClearHistory() { FreeAll(m_history); }

const char* CMessageQueue::UnreadAt(int index) const {
    return index >= 0 && index < UnreadCount() ? m_unread[static_cast<size_t>(index)] : nullptr;
}

const char* CMessageQueue::HistoryAt(int index) const {
    return index >= 0 && index < HistoryCount() ? m_history[static_cast<size_t>(index)] : nullptr;
}

void CMessageQueue::TakeAllFrom(CMessageQueue& from) {
    // Without this check the loop would move the history onto its own end and never finish.
    if (&from == this) return;
    for (std::deque<char*>* queue : {&from.m_history, &from.m_unread}) {
        while (!queue->empty()) {
            m_history.push_back(queue->front());
            queue->pop_front();
        }
    }
}
