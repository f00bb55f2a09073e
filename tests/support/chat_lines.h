#pragma once
// The texts a chat list or a text view holds, oldest first (without the marker byte of each
// chat line).
#include <string>
#include <vector>

#include "client/ui/chat_list.h"
#include "client/ui/line_ring.h"

inline std::vector<std::string> ChatLines(const CLineRing* list) {
    std::vector<std::string> out;
    if (!list || !list->m_lines) return out;
    for (int l = list->m_first; l != list->m_write; l = list->Step(l, 1)) out.emplace_back(list->LineText(l));
    return out;
}
