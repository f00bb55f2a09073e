#pragma once
// Helpers shared by the scene dispatcher's files.
#include <cstdint>

#include "client/net/record_reader.h"
#include "client/actor/character.h"
#include "client/map/map_grid.h"
#include "client/game/win_game.h"
#include "client/map/view_update.h"

namespace scene {

// The record's character: the hero's when the id matches, else the first of the table; free
// records (id -1) are nobody.
CCharacter* Find(int32_t id);
// The first character of the table (the hero's record not included) with that id.
CCharacter* FindInTable(int32_t id);
// Find, then the deferral: null when nobody has the id or when a busy character other than
// the hero took a copy of the record to apply later.
CCharacter* FindForChange(const CRecordReader& record, int32_t id);
// The character leaves its cell, its destination cell and its tile.
void LeaveScene(CMapGrid& grid, CCharacter* c);

// Cell step of a step digit '1'..'8' given as its value 1..8; false for other values.
bool StepOfDigit(int digit, int* dx, int* dy);
// The sound option of the settings window (off while the window does not exist).
bool SoundOptionOn();
// "music/pf/<id>.ogg" once through the sound manager.
void PlayPerformSound(int32_t id);
// The start-up progress line while kv.ini WriteLog is on.
void Progress(const char* text);
// Record handlers of the other files.
void HandleMapChange(const CRecordReader& rec);        // 60
void HandleHeroCell(const CRecordReader& rec);         // 7
void HandleGroundEffects(const CRecordReader& rec);    // 79
void HandleStateList(const CRecordReader& rec);        // 111
void HandlePersonArrives(const CRecordReader& rec);    // 105
void HandleLookChange(const CRecordReader& rec);       // 122
void HandleImageFigure(const CRecordReader& rec);      // 136
void HandleTaskOffer(const CRecordReader& rec);        // 113
void HandleTaskTable(const CRecordReader& rec);        // 114

}  // namespace scene
