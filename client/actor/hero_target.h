#pragma once
// The current target (g_targetCharacter) is still the character it was chosen as: it is there
// and its id is the one remembered. Otherwise the target is forgotten (id -1, no record) and the
// answer is false. Everything that acts on the target asks first.
bool IsTargetValid();
