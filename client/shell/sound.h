#pragma once
// Sound effects by number, actor sounds, and background music per map.
#include <cstddef>
#include <cstdint>

// The sound manager as the client drives it: plays short files once or looped by handle
// (-1 = no handle). By default the engine's sound manager; tools and tests may put another one
// in its place.
class CSoundManager {
public:
    virtual ~CSoundManager() = default;
    virtual void ReleaseAll() = 0;
    virtual void Tick() = 0;
    virtual void PlayOnce(const char* path, float volume) = 0;
    virtual int Open(const char* path) = 0;
    virtual void Play(int handle, int looped) = 0;
    virtual void Stop(int handle) = 0;
    virtual void Close(int handle) = 0;
};
CSoundManager* SoundManager();
void SetSoundManager(CSoundManager* manager);  // nullptr goes back to the engine's

// The background music player: one file at a time, looped from its start.
class CMusicPlayer {
public:
    virtual ~CMusicPlayer() = default;
    virtual void Close() = 0;
    // False when the file cannot be played.
    virtual bool PlayLooped(const char* path) = 0;
};
// By default the engine's music; tools and tests may put another player in its place.
CMusicPlayer* GetMusicPlayer();
void SetMusicPlayer(CMusicPlayer* player);  // nullptr goes back to the engine's

// The callers' tests watch the sound requests here: ("PlaySoundEffect", id, 0),
// ("PlayMapMusic", on, 0), ("SetMusicOverride", on, value). Null: nobody watches.
using SoundRequestObserver = void (*)(const char* operation, int a, int b);
void SetSoundRequestObserver(SoundRequestObserver observer);

// One entry of the music table of music\music.dat.
struct MusicEntry {
    char name[20];
    int32_t music;
    int32_t map;
};
static_assert(sizeof(MusicEntry) == 28, "music table entries are 28 bytes");
constexpr int kMusicTableSize = 200;
extern MusicEntry g_musicTable[kMusicTableSize];
extern int g_musicCount;
// Set from record 162: while 0 or above every map plays music 519.
extern int g_musicOverride;
extern int g_musicOverrideValue;
// (0, value) switches the override on, (-1, -1) off.
void SetMusicOverride(int on, int value);
// Background music on (1 from the main window's construction).
extern int g_musicEnabled;

// The file of an effect id: "music/main/%04d.ogg" for 1000-1999, "music/act/%04d.ogg" for
// 2000-2999, "music/scene/%04d.ogg" for 3000-3999, "music/act/%06d.ogg" above 9999, else empty.
// An empty name when size is below 30.
const char* SoundEffectPath(int id, char* buffer, size_t size);
void PlaySoundEffect(int id);

// Reads music\music.dat: lines "name (map):music"; lines without all three values are skipped.
void LoadMusicTable(const char* path = "music\\music.dat");
// The music file of a map ("music/bgm/%03d.mp3"), or an empty name.
const char* MapMusicPath(int map, char* buffer, size_t size);
// -1 only stops; otherwise plays the music of the hero's map.
void PlayBackgroundMusic(int on);
// Stops the music and, when on, starts the music of the hero's map (unless switched off).
void PlayMapMusic(int on);
// The speakers' master volume; this system leaves the mixer to the desktop.
int SetMasterVolume(unsigned volume);
