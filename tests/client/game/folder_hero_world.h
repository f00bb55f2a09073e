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

    // The main window opened in the test's own directory, then into the suite's folder (with its
    // language text loaded and `inFolder` run there), and the one game screen, hero and hero's
    // figure of the test made in the folder.
    template <class InFolder>
    void OpenWorldInSuiteFolder(InFolder inFolder) {
        OpenWorld([&] {
            EnterSuiteFolder();
            inFolder();
        });
    }
    void OpenWorldInSuiteFolder() {
        OpenWorldInSuiteFolder([] {});
    }
    // Into the suite's folder, with its language text loaded.
    void EnterSuiteFolder() {
        std::filesystem::current_path(s_folder->Path());
        LoadLanguageText();
    }

    static inline test_support::SuiteGameFolder s_folder;
};
