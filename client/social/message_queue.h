#pragma once
// A contact of the friend panel (a friend or a stranger) with the private messages kept for it:
// the unread ones, which wait until the player opens a private chat with the contact, and the
// history, which holds every message already shown and the player's own lines. Each text is a
// heap copy that the queue owns; a text moves from one queue to the other without a copy.
#include <cstddef>
#include <cstdint>
#include <deque>

// A player id and a name of at most 19 bytes; also the black list's entry.
struct ContactRecord {
    static constexpr size_t kNameSize = 20;
    int32_t id = 0;
    char name[kNameSize] = {};

    void Clear();
    // Copies at most 19 bytes of the name, always terminated.
    void SetName(const char* text);
};

class CMessageQueue {
public:
    virtual ~CMessageQueue();
    CMessageQueue(const CMessageQueue&) = delete;
    CMessageQueue& operator=(const CMessageQueue&) = delete;

    // Append a copy of the text; the new number of texts in that queue.
    virtual int PushUnread(const char* text);
    virtual int PushHistory(const char* text);
    // Moves the oldest unread text to the end of the history; nothing when none waits.
    virtual void MarkOneRead();
    virtual void ClearUnread();
    virtual void ClearHistory();

    int UnreadCount() const { return static_cast<int>(m_unread.size()); }
    int HistoryCount() const { return static_cast<int>(m_history.size()); }
    // The text at a position, 0 the oldest; null outside the queue.
    const char* UnreadAt(int index) const;
    const char* HistoryAt(int index) const;
    // Moves every text of `from` (history first, then unread, oldest first) to the end of this
    // history; `from` is left empty.
    void TakeAllFrom(CMessageQueue& from);

    ContactRecord m_contact;

protected:
    CMessageQueue() = default;

private:
    static char* Copy(const char* text);
    static void FreeAll(std::deque<char*>& queue);

    std::deque<char*> m_history;
    std::deque<char*> m_unread;
};

class CFriendEntry : public CMessageQueue {
public:
    static constexpr size_t kInfoTextSize = 20;    // 19 used
    static constexpr size_t kFirstTextSize = 20;   // 16 used
    static constexpr size_t kSecondTextSize = 11;  // 10 used

    CFriendEntry() = default;

    uint8_t m_mark = 0;
    uint8_t m_online = 0;
    uint8_t m_sex = 0;      // 0 and 2 girl, 1 boy
    uint8_t m_notice = 0;
    uint8_t m_kept = 0;     // stored from the friend record, not read
    int16_t m_level = 0;
    int32_t m_infoA = 0;
    int32_t m_infoB = 0;
    char m_infoText[kInfoTextSize] = {};
    char m_firstText[kFirstTextSize] = {};
    char m_secondText[kSecondTextSize] = {};
};

class CStrangerEntry : public CMessageQueue {
public:
    CStrangerEntry() = default;
};
