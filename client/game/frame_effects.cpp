// The scene's effects in the frame.
#include "client/game/win_game.h"

void CWinGame::DrawGroundEffects(WCanvas&, bool) {}
void CWinGame::DrawAfterImages(WCanvas&) {}
void CWinGame::DrawSceneEffects(WCanvas&, int) {}
void CWinGame::DrawHeroInFront(WCanvas&) {}
void CWinGame::SpawnAmbient(int) {}
