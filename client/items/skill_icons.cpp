/*
 * Maps skill ids to loaded icon pictures in two parallel arrays, so that an icon is loaded once
 * and then named by a small number. RegisterSkillIcon fills entries from the front, and since no
 * single entry is given back here, a number keeps its meaning until FreeSkillIcons empties the
 * whole registry.
 */
#include "client/items/skill_icons.h"

#include <cstdio>

#include "client/items/item_image_cache.h"
#include "client/ui/picture.h"
#include "platform/engine/file.h"

int32_t g_skillIconIds[kSkillIcons] = {};
CPicture* g_skillIcons[kSkillIcons] = {};

namespace {
constexpr const char* kIconPack = "menu/pic.dat";
constexpr const char* kFallbackIcon = "menu/pic/01.tcb";
}  // namespace

bool IsLifeSkillId(int32_t id) { return id == 570010 || id == 570020 || id == 570080 || id == 570140; }

int RegisterSkillIcon(int32_t id) {
    if (id == 0) return 0;
    int free = -1;
    // The scan goes on past the first free entry, as the id may stand in a later one.
    for (int i = 0; i < kSkillIcons; ++i) {
        if (g_skillIconIds[i] == id) return i + 1;
        if (free < 0 && g_skillIconIds[i] == 0) free = i;
    }
    if (free < 0) return 0;
    g_skillIconIds[free] = id;
    if (!g_skillIcons[free]) g_skillIcons[free] = new CPicture;
    CPicture* picture = g_skillIcons[free];
    char path[40];
    std::snprintf(path, sizeof path, IsLifeSkillId(id) ? "menu/pic/%04d.tcb" : "menu/pic/%d.tcb", static_cast<int>(id));
    // The pack is opened only around the load; the loose file is found as well.
    const bool opened = !WFile::IsDataFileOpen(kIconPack) && WFile::OpenDataFile(kIconPack) == 0;
    // An id whose picture fails to load still keeps its entry and number, so the load is not tried
    // again at each call.
    if (picture->LoadTcb(path) != 0 || !IsPictureValid(picture)) {
        picture->Free();
        picture->LoadTcb(kFallbackIcon);
    }
    // A pack that was already open before this call stays open.
    if (opened) WFile::CloseDataFile(kIconPack);
    return free + 1;
}

CPicture* SkillIconPicture(int number) {
    if (number < 1 || number > kSkillIcons) return nullptr;
    CPicture* picture = g_skillIcons[number - 1];
    return IsPictureValid(picture) ? picture : nullptr;
}

CPicture* SkillIconOf(int32_t id) {
    if (id == 0) return nullptr;
    for (int i = 0; i < kSkillIcons; ++i)
        if (g_skillIconIds[i] == id) return SkillIconPicture(i + 1);
    return nullptr;
}

void FreeSkillIcons() {
    for (int i = 0; i < kSkillIcons; ++i) {
        delete g_skillIcons[i];
        g_skillIcons[i] = nullptr;
        g_skillIconIds[i] = 0;
    }
}
