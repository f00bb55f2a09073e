#pragma once
// How long the engine's loop may rest before the program has its next frame to draw.
#include <cstdint>

// The program's answer, in milliseconds until its next frame is due (0: due now, or unknown);
// null forgets it. Without one the loop rests one turn at a time.
void SetFrameDueSource(uint32_t (*source)());
uint32_t MillisecondsUntilFrameDue();

// Ends the loop's rest at once, from any thread: something the program's next turn must see
// came from another thread (a worker's result, a change it draws).
void WakeMessageLoop();
