/*
 * Answers membership questions from three public id lists and logs the calls that report changes
 * to them. The two sides are not connected: AddFriend, RemoveFriend and RemoveBlacklisted leave
 * the lists as they are, so a test must fill the lists itself before the code that asks runs.
 */
#pragma once
// Stand-in: the friend window (made with the game screen). Tests fill its lists.
#include <algorithm>
#include <vector>

#include "client/stubs/stub_wnd.h"

class CFriendWnd : public CStubWnd {
public:
    CFriendWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CFriendWnd") {}
    void AddFriend(int32_t id, const CRecordReader& data) { Call("AddFriend", {stub_log::Int(id), stub_log::Ptr(data)}); }
    // Logs the query, then returns m_pending without resetting it, so repeated calls give the same
    // answer.
    int FindPendingMessage() { Call("FindPendingMessage", {}); return m_pending; }
    // The three const queries leave no log entry; an empty list answers 0.
    int IsBlacklisted(int32_t id) const { return Has(m_blacklist, id); }
    int IsFriend(int32_t id) const { return Has(m_friends, id); }
    int IsStranger(int32_t id) const { return Has(m_strangers, id); }
    void OnBlacklistMessage(const CRecordReader& data) { Call("OnBlacklistMessage", {stub_log::Ptr(data)}); }
    void RemoveBlacklisted(int32_t id) { Call("RemoveBlacklisted", {stub_log::Int(id)}); }
    void RemoveFriend(int32_t id) { Call("RemoveFriend", {stub_log::Int(id)}); }
    void SetFriendInfo(int32_t id, const CRecordReader& data) { Call("SetFriendInfo", {stub_log::Int(id), stub_log::Ptr(data)}); }
    void SetFriendMark(int32_t id, int on) { Call("SetFriendMark", {stub_log::Int(id), stub_log::Int(on)}); }
    void SetFriendOnline(int32_t id, int on) { Call("SetFriendOnline", {stub_log::Int(id), stub_log::Int(on)}); }

    std::vector<int32_t> m_friends;
    std::vector<int32_t> m_blacklist;
    std::vector<int32_t> m_strangers;
    int m_pending = 0;   // what FindPendingMessage answers

private:
    // The comparison's bool becomes 1 or 0, so duplicate ids make no difference.
    static int Has(const std::vector<int32_t>& v, int32_t id) { return std::find(v.begin(), v.end(), id) != v.end(); }
};
