#pragma once
// The hero's automation between clicks (CCharacter::UpdateAutoPilot, StartLocalAttack) and the
// step that moves the hero off a target standing on the hero's own cell.
class CCharacter;

// When the target's destination is the hero's: one step onto the first free neighbour (in the
// digit order 1 to 8; direction 8 when none is free), sent and walked at once. True when it
// stepped.
bool StepOffTarget(CCharacter* target);

// A walk of the auto-pilot: the first steps (the hero's steps per request) go now, the whole
// path waits in the pending steps for the rest; the next walk waits 500 ms.
void SendPilotWalk(const char* path, int echoLine);
