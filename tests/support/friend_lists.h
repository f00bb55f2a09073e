#pragma once
// Fills the friend panel for a test through its own operations, as the server's records would.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/net/record_reader.h"
#include "client/social/friend_wnd.h"

namespace test_contacts {

// The data of a friend record after the id: the notice flag, sex, level and the name at 32.
inline std::vector<uint8_t> FriendData(const std::string& name, uint8_t notice = 0) {
    std::vector<uint8_t> data(32 + 19, 0);
    data[1] = notice;
    std::memcpy(data.data() + 32, name.data(), name.size() < 19 ? name.size() : 19);
    return data;
}

inline void AddFriend(CFriendWnd& panel, int32_t id, const std::string& name = "") {
    const std::vector<uint8_t> data = FriendData(name.empty() ? "F" + std::to_string(id) : name);
    panel.AddFriend(id, CRecordReader(data.data(), data.size()));
}

inline void AddBlacklisted(CFriendWnd& panel, int32_t id, const std::string& name = "") {
    auto* entry = new ContactRecord;
    entry->id = id;
    entry->SetName((name.empty() ? "B" + std::to_string(id) : name).c_str());
    panel.AddBlacklisted(entry);
}

// A stranger with nothing queued.
inline void AddStranger(CFriendWnd& panel, int32_t id, const std::string& name = "") {
    auto* entry = new CStrangerEntry;
    entry->m_contact.id = id;
    entry->m_contact.SetName((name.empty() ? "S" + std::to_string(id) : name).c_str());
    panel.AddStranger(entry);
}

}  // namespace test_contacts
