#pragma once
// The hero's world of HeroWorldTest, moved into one generated game folder per suite (made once
// for the suite, removed after it), so that the HUD and the windows find their art, captions and
// settings. `Suite` is the fixture itself: each suite keeps a folder of its own.
#include <filesystem>

#include "client/shell/language_text.h"
#include "tests/client/game/hero_world.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/suite_game_folder.h"

template <class Suite>
class FolderHeroWorldTest : public HeroWorldTest {
protected:
    static void SetUpTestSuite() { s_folder.Make(); }
    static void TearDownTestSuite() { s_folder.Free(); }

    // Into the suite's folder, with its language text loaded.
    void EnterSuiteFolder() {
        std::filesystem::current_path(s_folder->Path());
        LoadLanguageText();
    }
    // A fresh game screen, hero and hero's figure made in the folder, in place of the ones
    // HeroWorldTest made.
    void RemakeWorld() {
        test_support::ReleaseDispatchWorld();
        test_support::MakeDispatchWorld();
        m_game = g_winGame;
        m_hero = g_heroCharacter;
    }

    static inline test_support::SuiteGameFolder s_folder;
};
