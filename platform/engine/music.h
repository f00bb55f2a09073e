#pragma once
// Background music: one piece at a time, read through the engine's file layer (packs or loose
// files), decoded by the mixer (mp3, ogg, wav ...). Without an audio device everything here
// quietly does nothing.
#include <cstdint>
#include <vector>

class WMusic {
public:
    WMusic() = default;
    WMusic(const WMusic&) = delete;
    WMusic& operator=(const WMusic&) = delete;
    ~WMusic();

    // Plays from the start; loops < 0 repeats for ever, otherwise plays loops + 1 times.
    bool Play(int loops = -1);
    void Stop();
    bool IsPlaying() const;
    bool IsLoaded() const { return m_music != nullptr; }

private:
    friend class WSound;
    void* m_music = nullptr;      // Mix_Music
    std::vector<uint8_t> m_bytes; // the mixer streams from these
};

class WSound {
public:
    // Opens a music file; null when it cannot be read or decoded. The caller deletes it.
    static WMusic* OpenMusic(const char* path);
};

// Opens the audio device once (44.1 kHz stereo); false when there is none. Shared by the music
// and the sound manager.
bool EngineAudioOpen();
// True while the device is open (never tries to open it).
bool EngineAudioIsOpen();
