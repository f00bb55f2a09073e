#pragma once
// The call seams' own state (see tests/support/call_seams.cpp).
namespace call_seams {
// Forgets how far each chat list was read: a new game screen's lists start unread.
void ForgetChatLists();
}  // namespace call_seams
