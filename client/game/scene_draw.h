#pragma once
// The name colours of the scene's labels (the game screen's scene drawing uses them; tests
// check the tables).
#include <cstdint>

class CCharacter;

// A character's name colour: its own colour when it has one, else by its marker byte; a team
// member of a player-killing hero, or one of the hero's group while the hero fights groups,
// shows blue. The hovered label shows marker 132 in black, the Alt labels in white.
int SceneNameColour(const CCharacter& c, bool hoverPass);
// A ground item's name colour by its marker byte, grey while its owner's protection runs
// (`now` is the millisecond clock).
int SceneGroundItemColour(const CCharacter& c, uint32_t now);
