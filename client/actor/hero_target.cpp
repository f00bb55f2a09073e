/*
 * Clears the remembered id and the pointer together once they no longer agree.
 */
#include "client/actor/hero_target.h"

#include "client/actor/character.h"

bool IsTargetValid() {
    if (g_targetCharacterId > 0 && g_targetCharacter && g_targetCharacter->id == g_targetCharacterId) return true;
    g_targetCharacterId = -1;
    g_targetCharacter = nullptr;
    return false;
}
