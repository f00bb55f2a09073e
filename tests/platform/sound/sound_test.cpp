// The sound manager and the music player on SDL's dummy audio device.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/music.h"
#include "platform/sound/sound_man.h"

namespace {

std::string Here(const char* name) {
    return std::string(TOVARIN_TEST_SOURCE_DIR "/") + name;
}

TEST(SoundMan, EffectsHandlesAndTheSwitch) {
    SoundMan* sm = GetSoundMan();
    ASSERT_EQ(sm, GetSoundMan());
    std::string beep = Here("beep.ogg");
    ASSERT_TRUE(EngineAudioOpen());

    EXPECT_TRUE(sm->PlayOnce(beep.c_str(), 1.0f, 0));
    EXPECT_TRUE(sm->PlayOnce(beep.c_str(), 0.5f, 0));
    EXPECT_EQ(sm->CachedEffectCount(), 1);  // decoded once
    EXPECT_FALSE(sm->PlayOnce("music/act/missing.ogg", 1.0f, 0));

    int loop = sm->Open(beep.c_str());
    ASSERT_GE(loop, 0);
    EXPECT_EQ(sm->Open("no/such.ogg"), -1);
    EXPECT_TRUE(sm->Play(loop, 1));
    EXPECT_TRUE(sm->IsPlaying(loop));
    sm->Stop(loop);
    EXPECT_FALSE(sm->IsPlaying(loop));
    EXPECT_TRUE(sm->Play(loop, 1));

    // Disabled: everything stops and nothing plays until enabled again.
    sm->SetEnabled(false);
    EXPECT_FALSE(sm->IsEnabled());
    EXPECT_FALSE(sm->IsPlaying(loop));
    EXPECT_FALSE(sm->PlayOnce(beep.c_str(), 1.0f, 0));
    EXPECT_FALSE(sm->Play(loop, 1));
    sm->SetEnabled(true);
    EXPECT_TRUE(sm->Play(loop, 1));

    // Closing frees the handle; its slot is reused; bad handles are ignored.
    sm->Close(loop);
    EXPECT_FALSE(sm->IsPlaying(loop));
    EXPECT_EQ(sm->OpenHandleCount(), 0);
    sm->Close(-1);
    sm->Close(loop);
    sm->Stop(12345);
    EXPECT_FALSE(sm->Play(-1, 1));
    int again = sm->Open(beep.c_str());
    EXPECT_EQ(again, loop);

    sm->Update();
    sm->ReleaseAll();
    EXPECT_EQ(sm->OpenHandleCount(), 0);
    EXPECT_EQ(sm->CachedEffectCount(), 0);
}

TEST(Music, PlaysStopsAndRefusesWhatItCannotRead) {
    std::string tune = Here("tune.ogg");
    WMusic* music = WSound::OpenMusic(tune.c_str());
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->Play(-1));
    EXPECT_TRUE(music->IsPlaying());
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(music->Play(0));
    delete music;  // deleting a playing piece stops it
    EXPECT_EQ(WSound::OpenMusic("music/bgm/none.mp3"), nullptr);
    EXPECT_EQ(WSound::OpenMusic(Here("sound_test.cpp").c_str()), nullptr);  // not music
}

}  // namespace
