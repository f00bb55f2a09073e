#pragma once
// The sound manager: short effects played once, and looping sounds kept by handle. Files are
// read through the engine's file layer (open packs first, then loose files). Without an audio
// device every operation quietly does nothing.
#include <cstdint>
#include <string>
#include <vector>

class SoundMan {
public:
    SoundMan();
    SoundMan(const SoundMan&) = delete;
    SoundMan& operator=(const SoundMan&) = delete;
    ~SoundMan();

    // Stops every sound and frees every decoded sound and handle.
    void ReleaseAll();
    // The per-frame tick: forgets one-shot sounds that finished.
    void Update();
    // Plays a file once at a volume of 0.0-1.0. True when it started.
    bool PlayOnce(const char* path, float volume = 1.0f, int flags = 0);
    // Loads a file as a handle (>= 0), or -1 when it cannot be read.
    int Open(const char* path);
    // Plays a handle, looped when `loop` is not 0 (a playing handle restarts).
    bool Play(int handle, int loop);
    void Stop(int handle);
    // Stops and frees a handle; -1 and unknown handles are ignored.
    void Close(int handle);
    bool IsEnabled() const { return m_enabled; }
    // Disabling stops every sound and plays nothing until enabled again.
    void SetEnabled(bool on);

    // For tests and diagnostics.
    bool IsPlaying(int handle) const;
    int OpenHandleCount() const;
    int CachedEffectCount() const { return int(m_effects.size()); }

private:
    struct Effect {
        std::string key;
        void* chunk;  // Mix_Chunk
    };
    struct Handle {
        void* chunk = nullptr;
        int channel = -1;
    };
    void* LoadChunk(const char* path);
    bool ChunkPlaying(void* chunk) const;

    bool m_enabled = true;
    std::vector<Effect> m_effects;  // decoded one-shot sounds, newest last
    std::vector<Handle> m_handles;
};

// The one sound manager.
SoundMan* GetSoundMan();
