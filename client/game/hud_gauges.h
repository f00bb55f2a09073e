#pragma once
// The HUD's round gauges and the pet portrait's hit test: what the status panels, the mouse
// routing and the benchmarks share.
#include <cstdint>

class WAlphaBitmap;

// Copies `source` into `shown` and greys the sector swept clockwise from 12 o'clock through
// `angle` degrees (a negative angle counts back from 360, one above 360 wraps): 0 only copies,
// 360 greys the whole picture. Transparent pixels stay as they are. Nothing unless both bitmaps
// hold a picture of the same size.
void ShadeRoundGauge(WAlphaBitmap* shown, const WAlphaBitmap* source, int angle);

// The angle a ring shows for `value` out of `maximum` (0 full, 360 empty); the caller checks
// that the maximum is above 0 and the value lies in 0..maximum.
int RingTargetAngle(int32_t value, int32_t maximum);
// One frame of a ring's animation: the shown angle moves toward the target by +1 or -4 (not
// past it). True while they still differ, that is, when the gauge must be shaded again.
bool StepRingAngle(int32_t* shown, int32_t target);

// The pet portrait's place on the screen (moved with the pet panel).
extern int32_t g_petPortraitX, g_petPortraitY;
// The id of the hero's pet whose portrait holds the point, or -1 (no pets or none summoned).
int32_t PetPortraitAt(int x, int y);
