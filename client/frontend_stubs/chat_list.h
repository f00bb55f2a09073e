#pragma once
// Stand-in: one chat output list of the game screen, as far as the shell adds lines to it.
#include <string>
#include <vector>

class CChatList {
public:
    // Adds a line; a null tag means a line without a channel tag.
    void AddLine(const char* text, const char* tag = nullptr) { m_lines.push_back(text ? text : ""); }
    std::vector<std::string> m_lines;
};
