#pragma once
// The quiz's question database: menu/IntelligenceQuestion/quest_info, a plain SQLite file.
#include <string>

namespace mkgame {

// Writes the database at `path` afresh (an old file is replaced): questions with four, three
// and two answers in UTF-8, Chinese among them. False with a reason on failure.
bool WriteQuizDatabase(const std::string& path, std::string* error);

}  // namespace mkgame
