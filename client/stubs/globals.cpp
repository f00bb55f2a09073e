// Storage of the stand-in globals.

#include "client/actor/character.h"
#include "client/stubs/hero.h"
#include "client/stubs/scene_services.h"

TaskTableEntry g_taskTable[kTaskTableSize];
uint8_t g_heroWalkEcho = 1;
