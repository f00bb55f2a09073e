/*
 * Plays sounds through SDL_mixer along two paths. PlayOnce looks up decoded chunks by key in a
 * list ordered by use, which Update trims; Open, Play, Stop and Close work on numbered slots that
 * own a chunk and remember the channel it last got. Both paths draw on the same mixer channels, so
 * a remembered channel number proves nothing until the chunk on that channel is compared too.
 */
#include "platform/sound/sound_man.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/engine/file.h"
#include "platform/engine/music.h"

namespace {
// One-shot sounds stay decoded for reuse; past this many, finished ones are dropped.
constexpr size_t kEffectCache = 64;
Mix_Chunk* Chunk(void* p) { return static_cast<Mix_Chunk*>(p); }
}  // namespace

SoundMan* GetSoundMan() {
    static SoundMan manager;
    return &manager;
}

SoundMan::SoundMan() = default;

SoundMan::~SoundMan() { ReleaseAll(); }

void* SoundMan::LoadChunk(const char* path) {
    // SDL_mixer converts a sound to the device's format while loading, so audio must be open
    // first.
    if (!path || !*path || !EngineAudioOpen()) return nullptr;
    WFile file;
    if (file.Load(path) != 0 || file.GetSize() <= 0) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(file.GetData(), file.GetSize());
    if (!rw) return nullptr;
    // The 1 makes SDL_mixer close rw itself, on failure too. rw only points into the file's bytes,
    // which live until this return.
    return Mix_LoadWAV_RW(rw, 1);  // decodes the whole sound; the bytes are not kept
}

bool SoundMan::ChunkPlaying(void* chunk) const {
    if (!EngineAudioIsOpen()) return false;
    // An argument of -1 only asks for the channel count and changes nothing.
    int channels = Mix_AllocateChannels(-1);
    for (int c = 0; c < channels; ++c)
        if (Mix_Playing(c) && Mix_GetChunk(c) == Chunk(chunk)) return true;
    return false;
}

// Channels are halted before their chunks are freed. Handle numbers given out earlier are void
// afterwards, as numbering starts again at 0.
void SoundMan::ReleaseAll() {
    if (EngineAudioIsOpen()) Mix_HaltChannel(-1);
    for (Effect& e : m_effects) Mix_FreeChunk(Chunk(e.chunk));
    m_effects.clear();
    for (Handle& h : m_handles)
        if (h.chunk) Mix_FreeChunk(Chunk(h.chunk));
    m_handles.clear();
}

void SoundMan::Update() {
    if (m_effects.size() <= kEffectCache) return;
    // Drop the oldest decoded effects that are not sounding.
    for (size_t i = 0; i < m_effects.size() && m_effects.size() > kEffectCache;) {
        // The index moves only past a sounding chunk, because erasing shifts the next entry into
        // place. With 66 entries and the first one sounding, the second and third go and 64
        // remain. If all are sounding, the list stays over the limit until a later tick.
        if (ChunkPlaying(m_effects[i].chunk)) {
            ++i;
            continue;
        }
        Mix_FreeChunk(Chunk(m_effects[i].chunk));
        m_effects.erase(m_effects.begin() + long(i));
    }
}

bool SoundMan::PlayOnce(const char* path, float volume, int flags) {
    if (!m_enabled || !path || !*path) return false;
    std::string key = WFile::PackKey(path);
    void* chunk = nullptr;
    for (size_t i = 0; i < m_effects.size(); ++i) {
        if (m_effects[i].key == key) {
            // Read before the rotate, after which index i may name another entry.
            chunk = m_effects[i].chunk;
            // Most recently used last.
            std::rotate(m_effects.begin() + long(i), m_effects.begin() + long(i) + 1, m_effects.end());
            break;
        }
    }
    if (!chunk) {
        chunk = LoadChunk(path);
        if (!chunk) return false;
        m_effects.push_back({key, chunk});
    }
    int channel = Mix_PlayChannel(-1, Chunk(chunk), 0);
    // With no free channel the chunk still stays cached, so a later try need not decode it.
    if (channel < 0) return false;
    float v = std::clamp(volume, 0.0f, 1.0f);
    // The volume belongs to the channel and outlasts the sound, so it is set for each play. Adding
    // 0.5 rounds: 0.7 of 128 is 89.6 and becomes 90, not 89.
    Mix_Volume(channel, int(v * MIX_MAX_VOLUME + 0.5f));
    return true;
}

int SoundMan::Open(const char* path) {
    void* chunk = LoadChunk(path);
    if (!chunk) return -1;
    // Closed slots are filled first, so the number of a closed handle can come back for a
    // different sound.
    for (size_t i = 0; i < m_handles.size(); ++i) {
        if (!m_handles[i].chunk) {
            m_handles[i] = Handle{chunk, -1};
            return int(i);
        }
    }
    m_handles.push_back(Handle{chunk, -1});
    return int(m_handles.size() - 1);
}

bool SoundMan::Play(int handle, int loop) {
    if (!m_enabled || handle < 0 || size_t(handle) >= m_handles.size() || !m_handles[size_t(handle)].chunk) return false;
    // Otherwise the old channel number would be overwritten, and a loop still running there could
    // no longer be stopped by its handle.
    Stop(handle);
    Handle& h = m_handles[size_t(handle)];
    h.channel = Mix_PlayChannel(-1, Chunk(h.chunk), loop ? -1 : 0);
    // The channel may still carry a lower volume left by PlayOnce.
    if (h.channel >= 0) Mix_Volume(h.channel, MIX_MAX_VOLUME);
    return h.channel >= 0;
}

void SoundMan::Stop(int handle) {
    if (handle < 0 || size_t(handle) >= m_handles.size()) return;
    Handle& h = m_handles[size_t(handle)];
    // The channel may since have been given to another sound: stop it only if it is ours.
    if (h.channel >= 0 && EngineAudioIsOpen() && Mix_GetChunk(h.channel) == Chunk(h.chunk) && Mix_Playing(h.channel)) Mix_HaltChannel(h.channel);
    h.channel = -1;
}

void SoundMan::Close(int handle) {
    if (handle < 0 || size_t(handle) >= m_handles.size() || !m_handles[size_t(handle)].chunk) return;
    Stop(handle);
    Handle& h = m_handles[size_t(handle)];
    Mix_FreeChunk(Chunk(h.chunk));
    // Null marks the slot free for Open; erasing it would renumber the handles after it.
    h.chunk = nullptr;
}

void SoundMan::SetEnabled(bool on) {
    m_enabled = on;
    if (!on && EngineAudioIsOpen()) Mix_HaltChannel(-1);
    // Every channel was given up, so no handle may claim one; enabling again resumes nothing.
    if (!on)
        for (Handle& h : m_handles) h.channel = -1;
}

bool SoundMan::IsPlaying(int handle) const {
    if (handle < 0 || size_t(handle) >= m_handles.size()) return false;
    const Handle& h = m_handles[size_t(handle)];
    return h.chunk && h.channel >= 0 && EngineAudioIsOpen() && Mix_Playing(h.channel) && Mix_GetChunk(h.channel) == Chunk(h.chunk);
}

int SoundMan::OpenHandleCount() const {
    int n = 0;
    for (const Handle& h : m_handles)
        if (h.chunk) ++n;
    return n;
}
