#pragma once
// Folder numbers of the character sets and the small colour helper of the part order code.
#include <cstdint>

#include "client/ui/coloured_text.h"   // Rgb888ToRgb565

// The animation folder of a player's action (hit kinds pick folders 7 and 8 for action 6).
int GetPlayerFolder(int action, int hitKind);
// The weapon folder of a posture base for a body.
int GetWeaponFolder(int weapon, int cloth);
// The monster folder of an action state.
int ActionFolder(int action);
