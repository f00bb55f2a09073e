#pragma once
// A window's figure of the hero (the person window's, the repair window's): a fresh figure
// wearing the hero's clothes, hair, weapon, looks and part colours, standing and facing the
// player in the window's showcase mode.
class CCharacter;

// Dresses `figure` as the hero's scene character (plain when there is none); `withMount` also
// seats it on the hero's mount.
void DressAsHero(CCharacter* figure, bool withMount);
