#pragma once
// Stand-in: the language text table (entry n, counting from 0; a missing entry is "").
#include <string>

const char* GetLanguageLine(int n);
void SetLanguageLine(int n, const std::string& text);   // tests
void ClearLanguageLines();
