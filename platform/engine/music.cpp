/*
 * Opens the mixer's audio device on demand and plays one piece of music at a time.
 * WSound::OpenMusic reads a whole file into a new WMusic and has SDL_mixer decode it from that
 * buffer, so the bytes must stay in place until the Mix_Music is freed. g_playing remembers which
 * object started last, so Stop and the destructor leave another object's music running.
 */
#include "platform/engine/music.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "platform/engine/file.h"

namespace {
// The piece the mixer is playing now (the mixer plays one at a time).
WMusic* g_playing = nullptr;
int g_audioState = 0;  // 0 not tried, 1 open, -1 failed or closed at exit
}  // namespace

bool EngineAudioIsOpen() { return g_audioState > 0; }

bool EngineAudioOpen() {
    int& state = g_audioState;
    if (state != 0) return state > 0;
    // Set before the attempt, so both failure returns below leave -1 and later calls answer false
    // without trying the device again.
    state = -1;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Log("audio: no audio: %s", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_Log("audio: cannot open the device: %s", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(32);
    state = 1;
    std::atexit([] {
        // With -1 here, a WMusic destroyed later in the exit skips its mixer calls, and
        // EngineAudioOpen does not reopen the device.
        g_audioState = -1;
        g_playing = nullptr;
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    });
    return true;
}

WMusic* WSound::OpenMusic(const char* path) {
    if (!EngineAudioOpen()) return nullptr;
    WFile file;
    if (file.Load(path) != 0 || file.GetSize() <= 0) return nullptr;
    auto* music = new WMusic();
    music->m_bytes.assign(file.GetData(), file.GetData() + file.GetSize());
    SDL_RWops* rw = SDL_RWFromConstMem(music->m_bytes.data(), int(music->m_bytes.size()));
    music->m_music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music->m_music) {
        delete music;
        return nullptr;
    }
    return music;
}

WMusic::~WMusic() {
    Stop();
    if (m_music && EngineAudioIsOpen()) Mix_FreeMusic(static_cast<Mix_Music*>(m_music));
}

bool WMusic::Play(int loops) {
    if (!m_music) return false;
    if (Mix_PlayMusic(static_cast<Mix_Music*>(m_music), loops < 0 ? -1 : loops + 1) != 0) return false;
    g_playing = this;
    return true;
}

void WMusic::Stop() {
    if (g_playing != this || !EngineAudioIsOpen()) return;
    Mix_HaltMusic();
    g_playing = nullptr;
}

bool WMusic::IsPlaying() const { return g_playing == this && Mix_PlayingMusic(); }
