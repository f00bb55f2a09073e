#pragma once
// The texts a chat list holds, oldest first (without the marker byte of each line).
#include <string>
#include <vector>

#include "client/ui/chat_list.h"

inline std::vector<std::string> ChatLines(const CChatList* list) {
    std::vector<std::string> out;
    if (!list || !list->m_lines) return out;
    for (int l = list->m_first; l != list->m_write; l = list->Step(l, 1)) out.emplace_back(list->LineText(l));
    return out;
}
