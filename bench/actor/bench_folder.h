#pragma once
// A generated game folder (no sample files) that a benchmark's scene enters with its language
// text, and leaves and removes when the scene ends.
#include <filesystem>
#include <string>

#include "client/shell/language_text.h"
#include "tools/mkgame/game_folder.h"

class BenchFolder {
public:
    explicit BenchFolder(const std::string& name) {
        m_folder = std::filesystem::temp_directory_path() / name;
        mkgame::GameFolderOptions options;
        options.samples = false;
        std::string error;
        mkgame::MakeGameFolder(m_folder.string(), options, &error);
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(m_folder);
        LoadLanguageText("LanguageData.dat");
    }
    ~BenchFolder() {
        std::filesystem::current_path(m_old);
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

private:
    std::filesystem::path m_folder, m_old;
};
