#pragma once
// A scratch game folder that is the current folder for the length of a test, and helpers to
// build and tear down the screens the shell works with.
#include <string>
#include <utility>
#include <vector>

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& Path() const { return m_path; }
    // Writes a file (folders made as needed) relative to the scratch folder.
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

private:
    std::string m_path;
    std::string m_previous;
};

// Makes the front-end screens, the game screen, the hero and its scene character (all closed),
// and deletes them again; resets the shell's switches to their start values.
class ShellWorld {
public:
    ShellWorld();
    ~ShellWorld();
};

// A LanguageData.dat of `count` lines "line <n>", with some lines replaced.
std::string LanguageFile(int count, const std::vector<std::pair<int, std::string>>& lines);
