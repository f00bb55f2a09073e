/*
 * Builds one game folder per test process and gives each test fresh global state inside it. SetUp
 * makes the working directory that folder before creating the globals, and TearDown frees them,
 * empties the caches and goes back. The folder itself lasts until the suite ends.
 */
#pragma once
// A generated game folder entered for each test, with the main window, the game screen and the
// hero's figure at cell (50, 60): what the effects and the character drawing need.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "client/actor/character.h"
#include "client/actor/effects.h"
#include "client/actor/perform_cache.h"
#include "client/actor/speech.h"
#include "client/actor/tcp_cache.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "tools/mkgame/game_folder.h"

namespace fs = std::filesystem;

class EffectsTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at once out of each other's folder.
    static fs::path Folder() { return fs::temp_directory_path() / ("tovarin-effects-" + std::to_string(::getpid())); }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(Folder(), ec);
    }
    void SetUp() override {
        const fs::path dir = Folder();
        // The first test generates the folder; later ones find kv.ini and reuse it.
        if (!fs::exists(dir / "kv.ini")) {
            std::string error;
            ASSERT_TRUE(mkgame::MakeGameFolder(dir.string(), mkgame::GameFolderOptions{}, &error)) << error;
        }
        m_old = fs::current_path();
        fs::current_path(dir);
        // The name is relative, so the directory change must come first.
        LoadLanguageText("LanguageData.dat");
        g_mainWindow = new CMainWindow(nullptr, 0, 0, 992, 728);
        g_winGame = CWinGame::Create();
        g_heroCharacter = new CCharacter(1);
        g_heroCharacter->iFlag = CCharacter::kOwn;
        g_heroCharacter->id = 1000;
        g_heroCharacter->x = 50;
        g_heroCharacter->y = 60;
        RandSeed(1);
    }
    void TearDown() override {
        // List nodes point at character records, so the lists go before the records.
        ClearEffectList();
        ClearGroundEffects();
        // By reference, so the null lands in the table itself.
        for (CCharacter*& c : g_characters) {
            delete c;
            c = nullptr;
        }
        delete g_heroCharacter;
        g_heroCharacter = nullptr;
        delete g_winGame;
        g_winGame = nullptr;
        delete g_mainWindow;
        g_mainWindow = nullptr;
        ClearPerformCache();
        ReleasePreloadedEffects();
        ReleaseTcpCache();
        ReleaseSignArt();
        WFile::CloseAllDataFiles();
        g_ambientCreatureCount = 0;
        fs::current_path(m_old);
    }
    // The first record of the table of a kind.
    static CCharacter* FirstOfKind(int kind) {
        // An id of -1 marks a free record, so a test releases one by setting it.
        for (CCharacter* c : g_characters)
            if (c && c->id != -1 && c->iFlag == kind) return c;
        return nullptr;
    }
    static int ListLength() {
        int n = 0;
        // Nodes without a record are not counted.
        for (EffectNode* e = g_effectList; e; e = e->next) n += e->record != nullptr;
        return n;
    }
    fs::path m_old;
};

