// The game screen's team state: whether the hero is in a team.
#include "client/game/win_game.h"
#include "client/shell/sound.h"

namespace {
constexpr int kJoinTeamSound = 1102;
}  // namespace

void CWinGame::SetInTeam(int inTeam) {
    const uint8_t value = inTeam ? 1 : 0;
    if (value == m_inTeam) return;
    if (value) PlaySoundEffect(kJoinTeamSound);
    else m_followOption = 0;
    m_inTeam = value;
    // The team bars come and go with it.
    m_redrawAll = 1;
}
