#pragma once
// A launcher in a fresh game folder: the dialog with its message boxes, quit requests and
// opened pages recorded instead of shown, and a pump that plays the UI thread's loop.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "launcher/bt_download.h"
#include "launcher/common.h"
#include "launcher/play_dlg.h"
#include "platform/engine/messages.h"
#include "launcher/worker.h"
#include "platform/win32/profile.h"
#include "tests/launcher/http_server.h"
#include "tests/support/temp_dir.h"

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The launcher's and clients' mutexes live in a runtime folder of the test's own.
        std::filesystem::create_directories(dir / "run");
        setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
        SetLauncherFolder(dir.Path());
        g_launcherStop = 0;
        // Never the built-in patch server: a closed port of this machine unless a test says otherwise.
        Ini("patch.ini", "Net", "patch", "http://127.0.0.1:1/");
        Ini("patch.ini", "Net", "dlsl", "0");
    }
    void TearDown() override {
        g_launcherStop = 1;
        EXPECT_TRUE(WaitForAllWorkers(20000));
        dlg.reset();
        // The downloader library stays loaded for a launcher's life; each test starts without it.
        UnloadBtLibrary();
    }

    void Ini(const char* file, const char* section, const char* key, const std::string& value) {
        WritePrivateProfileString(section, key, value.c_str(), (dir / file).c_str());
    }
    std::string IniValue(const char* file, const char* section, const char* key) {
        char out[512];
        GetPrivateProfileString(section, key, "", out, sizeof out, (dir / file).c_str());
        return out;
    }

    // The dialog, set up as the program does; `check` false keeps the update check from starting.
    CPlayDlg& MakeDialog(bool check = false) {
        dlg = std::make_unique<CPlayDlg>();
        {
            // What a dialog showed and opened is its own.
            std::lock_guard<std::mutex> lock(m_lock);
            m_messages.clear();
            m_urls.clear();
        }
        // Every box is noted as it opens, over the dialog.
        dlg->boxOpenedHook = [this](CSkinMsgBox&) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_messages.push_back(dlg->m_msgText);
            return false;
        };
        dlg->quitHook = [this] { ++quits; };
        dlg->openUrlHook = [this](const std::string& url) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_urls.push_back(url);
        };
        dlg->OnInitDialog();
        if (!check) dlg->m_checkStarted = 1;
        return *dlg;
    }
    // Plays the UI thread until the condition holds (true) or a long time passed (false). With
    // `answerBoxes` the player answers every box as it opens (Enter).
    bool PumpUntil(const std::function<bool()>& done, int ms = 20000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (dlg) dlg->Tick();
            while (dlg && answerBoxes && dlg->OpenBox()) dlg->OnKeyDown(VK_RETURN);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::vector<std::string> Messages() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_messages;
    }
    std::vector<std::string> Urls() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_urls;
    }
    bool HasMessage(const std::string& text) {
        for (const std::string& m : Messages())
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    std::string Log() { return dir.Read("log.txt"); }

    test_support::TempDir dir;
    std::unique_ptr<CPlayDlg> dlg;
    std::atomic<int> quits{0};
    bool answerBoxes = true;

private:
    std::mutex m_lock;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_urls;
};
