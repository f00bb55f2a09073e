#include "client/shell/sound.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "client/stubs/character.h"
#include "client/stubs/hero.h"
#include "client/stubs/setting_wnd.h"
#include "client/stubs/win_game.h"
#include "client/shell/main_window.h"
#include "platform/win32/clock.h"
#include "platform/win32/path.h"

MusicEntry g_musicTable[kMusicTableSize];
int g_musicCount = 0;
int g_musicOverride = -1;
int g_musicEnabled = 0;

namespace {
CSoundManager* g_soundMan = nullptr;
CMusicPlayer* g_musicPlayer = nullptr;
constexpr size_t kMinPathBuffer = 30;

bool Readable(const char* path) {
    FILE* f = OpenResolvedFile(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

CSettingWnd* Settings() { return g_winGame ? g_winGame->m_settingWnd : nullptr; }
}  // namespace

CSoundManager* GetSoundMan() { return g_soundMan; }
void SetSoundMan(CSoundManager* manager) { g_soundMan = manager; }
CMusicPlayer* GetMusicPlayer() { return g_musicPlayer; }
void SetMusicPlayer(CMusicPlayer* player) { g_musicPlayer = player; }

const char* SoundEffectPath(int id, char* buffer, size_t size) {
    if (!buffer || size == 0) return "";
    std::memset(buffer, 0, size);
    if (size < kMinPathBuffer) return buffer;
    if (id > 9999) {
        std::snprintf(buffer, size, "music/act/%06d.ogg", id);
        return buffer;
    }
    switch (id / 1000) {
        case 1: std::snprintf(buffer, size, "music/main/%04d.ogg", id); break;
        case 2: std::snprintf(buffer, size, "music/act/%04d.ogg", id); break;
        case 3: std::snprintf(buffer, size, "music/scene/%04d.ogg", id); break;
        default: break;
    }
    return buffer;
}

void PlaySoundEffect(int id) {
    CSettingWnd* settings = Settings();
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
            if (character->m_soundHandle != -1 && g_soundMan) g_soundMan->Close(character->m_soundHandle);
            character->m_soundHandle = g_soundMan ? g_soundMan->Open(path) : -1;
            if (g_soundMan) g_soundMan->Play(character->m_soundHandle, 1);
        } else if (character->m_soundHandle != -1 && g_soundMan) {
            g_soundMan->Stop(character->m_soundHandle);
        }
    }
    if (character) character->m_soundRequest = 0;
}

void LoadMusicTable(const char* path) {
    g_musicCount = 0;
    std::memset(g_musicTable, 0, sizeof g_musicTable);
    FILE* f = OpenResolvedFile(path, "rb");
    if (!f) return;
    char line[256];
    while (g_musicCount < kMusicTableSize && std::fgets(line, sizeof line, f)) {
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
    if (map == 0) {
        music = 0;
    } else if (g_musicOverride >= 0) {
        music = 519;
    } else {
        const std::tm t = LocalTime(WallTime());
        if (map == 104 && t.tm_mon == 11 && t.tm_mday >= 23 && t.tm_mday <= 27) {
            music = 520;
        } else {
            for (int i = 0; i < g_musicCount; ++i) {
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
    if (g_musicPlayer) g_musicPlayer->Close();
    if (!g_musicEnabled || on == -1) return;
    if (!g_hero) return;
    char name[128];
    MapMusicPath(g_hero->m_map, name, sizeof name);
    if (!name[0] || !Readable(name)) return;
    if (g_musicPlayer) g_musicPlayer->PlayLooped(ResolvePath(name).c_str());
}

void PlayMapMusic(int on) {
    PlayBackgroundMusic(-1);
    if (!on) return;
    CSettingWnd* settings = Settings();
    if (settings && settings->OptionValue(CSettingWnd::kOptionMusic) <= 0) return;
    if (g_hero && g_hero->m_map >= 0) PlayBackgroundMusic(g_hero->m_map);
}

int SetMasterVolume(unsigned) { return 0; }
