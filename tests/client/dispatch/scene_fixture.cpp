/*
 * Builds a small scene on top of the base fixture and takes it down again. SetUp saves four mode
 * globals in members before overwriting them, then fills slots 0 to 4 of g_characters through
 * Place. TearDown puts those globals back before the base fixture's own teardown. The two must
 * stay a matching pair, since the table tests run them again for each row.
 */
#include "tests/client/dispatch/scene_fixture.h"

#include "client/shell/settings.h"
#include "client/game/setting_wnd.h"
#include "client/actor/task_marks.h"

namespace {

CCharacter* Place(int slot, int id, int kind, int x, int y) {
    CCharacter* c = g_characters[slot] = new CCharacter();
    c->id = id;
    c->iFlag = static_cast<uint8_t>(kind);
    c->x = c->end_x = x;
    c->y = c->end_y = y;
    // On its tile list too, as the scene records leave a person.
    g_winGame->m_map.MoveToTile(x, y, c, 1);
    return c;
}

}  // namespace

void SceneTest::SetUp() {
    DispatchTest::SetUp();
    m_savedLocalAction = g_localAction;
    m_savedPlayMode = g_playMode;
    m_savedCheckMap = g_checkMap;
    m_savedRecordMode = g_recordMode;
    g_localAction = 0;
    g_playMode = 0;
    g_checkMap = 0;
    g_recordMode = 0;
    g_layeredCharacters = 1;
    g_runMode = 1;
    // Counts the persons in slots 0 to 3; the ground item in slot 4 is left out.
    g_characterCount = 4;
    g_selectedCharacter = g_targetCharacter = nullptr;
    g_selectedCharacterId = g_targetCharacterId = 0;
    for (TaskTableEntry& e : g_taskTable) e = TaskTableEntry{};
    SetSoundManager(&m_sound);

    CCharacter* hero = g_heroCharacter;
    hero->iFlag = 1;
    hero->is_player = 2;
    hero->weapon = 60;
    hero->x = hero->end_x = 5;
    hero->y = hero->end_y = 5;
    g_hero->m_mapId = 513;
    g_hero->m_level = 10;

    // A small map, so that the persons' tiles lie inside the tile lists.
    g_winGame->m_map.m_width = 20;
    Place(0, 2001, 2, 10, 10)->weapon = 60;
    g_characters[0]->is_player = 1;
    Place(1, 2002, 2, 12, 12)->m_wanderStep = '1';   // one cell out on an idle wander
    CCharacter* npc = Place(2, 2003, 2, 20, 20);
    npc->cType = 128;
    CCharacter* monster = Place(3, 2004, 2, 30, 30);
    monster->cloth = 99;
    monster->cType = 130;
    Place(4, 3001, 3, 7, 7);

    CSettingWnd* settings = g_winGame->m_settingWnd;  // made with the game screen
    settings->m_options[CSettingWnd::kOptionSound].saved = 1;
    // Placing the characters makes recorded calls too, so the log is cleared last and a test sees
    // only what its own records cause.
    call_log::Clear();
}

void SceneTest::TearDown() {
    // The manager is a member of this fixture, so the global must let go of it before the fixture
    // is destroyed.
    SetSoundManager(nullptr);
    g_localAction = m_savedLocalAction;
    g_playMode = m_savedPlayMode;
    g_checkMap = m_savedCheckMap;
    g_recordMode = m_savedRecordMode;
    g_selectedCharacter = g_targetCharacter = nullptr;
    g_characterCount = 0;
    g_runMode = 0;
    DispatchTest::TearDown();
}
