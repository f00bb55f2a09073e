#pragma once
// A game screen with a small scene: the hero (1000) at cell (5, 5), a person (2001), a busy
// person (2002), an NPC (2003), a monster (2004) and a ground item (3001); the settings window
// with sound on, and a sound manager that records what it is asked to play.
#include "client/shell/sound.h"
#include "client/actor/character.h"
#include "client/actor/item_bag.h"
#include "client/actor/char_order_table.h"
#include "tests/support/call_log.h"
#include "tests/client/dispatch/dispatch_fixture.h"

class RecordingSound : public CSoundManager {
public:
    void ReleaseAll() override {}
    void Tick() override {}
    void PlayOnce(const char* path, float) override { call_log::Record(call_log::Join("SoundManager::PlayOnce", {call_log::Str(path)})); }
    int Open(const char* path) override {
        call_log::Record(call_log::Join("SoundManager::Open", {call_log::Str(path)}));
        return 7;
    }
    void Play(int handle, int looped) override {
        call_log::Record(call_log::Join("SoundManager::Play", {call_log::Int(handle), call_log::Int(looped)}));
    }
    void Stop(int handle) override { call_log::Record(call_log::Join("SoundManager::Stop", {call_log::Int(handle)})); }
    void Close(int handle) override { call_log::Record(call_log::Join("SoundManager::Close", {call_log::Int(handle)})); }
};

class SceneTest : public DispatchTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Slot n of the scene table.
    static CCharacter* At(int n) { return g_characters[n]; }

    RecordingSound m_sound;
    int m_savedLocalAction = 0;
    int m_savedPlayMode = 0;
    int m_savedCheckMap = 0;
    int m_savedRecordMode = 0;
};
