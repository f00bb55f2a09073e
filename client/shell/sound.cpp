/*
 * Turns sound and map numbers into file paths and hands them to two replaceable back ends, one for
 * effects and actor sounds and one for background music. A numbered effect passes the player's
 * sound option, the path builder and a readability test before it is played. PlayMapMusic stops
 * the current piece, checks the music option and the hero's map, then lets PlayBackgroundMusic
 * find the file. That search uses the table filled by LoadMusicTable, so the table has to be
 * loaded before the first map music starts.
 */
#include "client/shell/sound.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/setting_wnd.h"
#include "client/game/win_game.h"
#include "client/shell/main_window.h"
#include "platform/engine/file.h"
#include "platform/engine/music.h"
#include "platform/sound/sound_man.h"
#include "platform/win32/clock.h"
#include "platform/win32/path.h"

MusicEntry g_musicTable[kMusicTableSize];
int g_musicCount = 0;
int g_musicOverride = -1;
int g_musicOverrideValue = -1;
int g_musicEnabled = 0;

namespace {
// The engine's sound manager and music behind the client's interfaces.
class CEngineSound : public CSoundManager {
public:
    void ReleaseAll() override { GetSoundMan()->ReleaseAll(); }
    void Tick() override { GetSoundMan()->Update(); }
    void PlayOnce(const char* path, float volume) override { GetSoundMan()->PlayOnce(path, volume, 0); }
    int Open(const char* path) override { return GetSoundMan()->Open(path); }
    void Play(int handle, int looped) override { GetSoundMan()->Play(handle, looped); }
    void Stop(int handle) override { GetSoundMan()->Stop(handle); }
    void Close(int handle) override { GetSoundMan()->Close(handle); }
};

class CEngineMusic : public CMusicPlayer {
public:
    // The music is stopped by the shutdown (ReleaseGlobals), while the mixer still runs.
    ~CEngineMusic() override = default;
    void Close() override {
        if (m_music) m_music->Stop();
        delete m_music;
        m_music = nullptr;
    }
    // The old piece is closed first, so at most one WMusic is owned at a time. If Play fails, the
    // object stays in m_music until the next Close.
    bool PlayLooped(const char* path) override {
        Close();
        m_music = WSound::OpenMusic(path);
        return m_music && m_music->Play(-1);
    }

private:
    WMusic* m_music = nullptr;
};

CEngineSound g_engineSound;
CEngineMusic g_engineMusic;
SoundRequestObserver g_requestObserver = nullptr;
void Observe(const char* operation, int a, int b = 0) {
    if (g_requestObserver) g_requestObserver(operation, a, b);
}

CSoundManager* g_soundMan = &g_engineSound;
CMusicPlayer* g_musicPlayer = &g_engineMusic;
// The longest name built under this limit takes 25 bytes: 10 for "music/act/", 10 for a ten-digit
// number, 4 for ".ogg" and the closing zero.
constexpr size_t kMinPathBuffer = 30;

// The file can be read, from an open pack or loose in the game folder.
bool Readable(const char* path) {
    WFile file;
    return file.Open(path) == 0;
}

// Null while there is no game screen. PlaySoundEffect and PlayMapMusic then play as if the option
// were on, while PlayActorSound stays silent.
CSettingWnd* Settings() { return g_winGame ? g_winGame->m_settingWnd : nullptr; }
}  // namespace

CSoundManager* SoundManager() { return g_soundMan; }
void SetSoundManager(CSoundManager* manager) { g_soundMan = manager ? manager : &g_engineSound; }
CMusicPlayer* GetMusicPlayer() { return g_musicPlayer; }
void SetMusicPlayer(CMusicPlayer* player) { g_musicPlayer = player ? player : &g_engineMusic; }

void SetSoundRequestObserver(SoundRequestObserver observer) { g_requestObserver = observer; }

// A piece already playing goes on; the override counts from the next MapMusicPath call, which
// tests g_musicOverride alone.
void SetMusicOverride(int on, int value) {
    Observe("SetMusicOverride", on, value);
    g_musicOverride = on;
    g_musicOverrideValue = value;
}

const char* SoundEffectPath(int id, char* buffer, size_t size) {
    if (!buffer || size == 0) return "";
    std::memset(buffer, 0, size);
    if (size < kMinPathBuffer) return buffer;
    if (id > 9999) {
        std::snprintf(buffer, size, "music/act/%06d.ogg", id);
        return buffer;
    }
    // The division drops the last three digits: 2345 gives 2 and "music/act/2345.ogg". Ids below
    // 1000 or from 4000 to 9999 keep the empty name left by the memset.
    switch (id / 1000) {
        case 1: std::snprintf(buffer, size, "music/main/%04d.ogg", id); break;
        case 2: std::snprintf(buffer, size, "music/act/%04d.ogg", id); break;
        case 3: std::snprintf(buffer, size, "music/scene/%04d.ogg", id); break;
        default: break;
    }
    return buffer;
}

void PlaySoundEffect(int id) {
    Observe("PlaySoundEffect", id);
    CSettingWnd* settings = Settings();
    // The option silences effects only while the game screen is open, so the pages before it are
    // heard regardless.
    if (g_winGame && g_winGame->IsOpen() && settings && settings->OptionValue(CSettingWnd::kOptionSound) < 1) return;
    char path[50];
    SoundEffectPath(id, path, sizeof path);
    if (!path[0] || !Readable(path)) return;
    if (g_soundMan) g_soundMan->PlayOnce(path, 1.0f);
}

void CMainWindow::PlayActorSound(CCharacter* character, int mode, int id) {
    CSettingWnd* settings = Settings();
    if (settings && settings->OptionValue(CSettingWnd::kOptionSound) > 0 && character) {
        char path[64];
        std::snprintf(path, sizeof path, "music/pf/%d.ogg", id);
        if (mode == 1) {
            if (g_soundMan) g_soundMan->PlayOnce(path, 1.0f);
        } else if (mode == 2) {
            // The old loop is closed before its handle is overwritten; afterwards nothing here
            // could reach it.
            if (character->m_loopSound != -1 && g_soundMan) g_soundMan->Close(character->m_loopSound);
            character->m_loopSound = g_soundMan ? g_soundMan->Open(path) : -1;
            if (g_soundMan) g_soundMan->Play(character->m_loopSound, 1);
        } else if (character->m_loopSound != -1 && g_soundMan) {
            // Stopped but not closed: the handle stays in m_loopSound for the next mode 2 request
            // to close.
            g_soundMan->Stop(character->m_loopSound);
        }
    }
    // Cleared even with sound off, so the request is dropped rather than kept for later.
    if (character) character->m_soundRequest = 0;
}

void LoadMusicTable(const char* path) {
    g_musicCount = 0;
    std::memset(g_musicTable, 0, sizeof g_musicTable);
    FILE* f = OpenResolvedFile(path, "rb");
    if (!f) return;
    char line[256];
    while (g_musicCount < kMusicTableSize && std::fgets(line, sizeof line, f)) {
        // "town (104):7" gives map 104 and music 7. A longer name leaves its tail where the
        // bracket is expected, so that line is skipped.
        MusicEntry e{};
        // The name is a word of at most 19 characters.
        if (std::sscanf(line, "%19s (%d):%d", e.name, &e.map, &e.music) != 3) continue;
        g_musicTable[g_musicCount++] = e;
    }
    std::fclose(f);
}

const char* MapMusicPath(int map, char* buffer, size_t size) {
    if (!buffer || size == 0) return "";
    std::memset(buffer, 0, size);
    if (size < kMinPathBuffer) return buffer;
    int music = -1;
    // The order decides: map 0 keeps music 0 even under the override, and the override beats both
    // the dated case and the table.
    if (map == 0) {
        music = 0;
    } else if (g_musicOverride >= 0) {
        music = 519;
    } else {
        const std::tm t = LocalTime(WallTime());
        // tm_mon counts from 0, so 11 is December.
        if (map == 104 && t.tm_mon == 11 && t.tm_mday >= 23 && t.tm_mday <= 27) {
            music = 520;
        } else {
            for (int i = 0; i < g_musicCount; ++i) {
                // The first entry for a map wins; later duplicates are ignored.
                if (g_musicTable[i].map == map) {
                    music = g_musicTable[i].music;
                    break;
                }
            }
        }
    }
    if (music >= 0) std::snprintf(buffer, size, "music/bgm/%03d.mp3", music);
    return buffer;
}

void PlayBackgroundMusic(int on) {
    // Closing comes before the checks, so a call also stops the music when it may not start
    // another.
    if (g_musicPlayer) g_musicPlayer->Close();
    if (!g_musicEnabled || on == -1) return;
    if (!g_hero) return;
    char name[128];
    MapMusicPath(g_hero->m_mapId, name, sizeof name);
    if (!name[0] || !Readable(name)) return;
    g_musicPlayer->PlayLooped(name);
}

void PlayMapMusic(int on) {
    Observe("PlayMapMusic", on);
    PlayBackgroundMusic(-1);
    if (!on) return;
    CSettingWnd* settings = Settings();
    if (settings && settings->OptionValue(CSettingWnd::kOptionMusic) <= 0) return;
    // The argument only has to differ from -1, which the test for 0 or above ensures; the callee
    // reads the hero's map itself.
    if (g_hero && g_hero->m_mapId >= 0) PlayBackgroundMusic(g_hero->m_mapId);
}

int SetMasterVolume(unsigned) { return 0; }
