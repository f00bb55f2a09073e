#pragma once
// Sound effects by number, actor sounds, and background music per map.
#include <cstddef>
#include <cstdint>

// The sound manager: plays short files once or looped by handle (-1 = no handle). The engine
// installs its own; without one nothing is heard.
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
CSoundManager* GetSoundMan();
void SetSoundMan(CSoundManager* manager);

// The background music player: one file at a time, looped from its start.
class CMusicPlayer {
public:
    virtual ~CMusicPlayer() = default;
    virtual void Close() = 0;
    // False when the file cannot be played.
    virtual bool PlayLooped(const char* path) = 0;
};
CMusicPlayer* GetMusicPlayer();
void SetMusicPlayer(CMusicPlayer* player);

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
