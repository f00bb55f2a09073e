#pragma once
// The synchronous re-render: the view around the hero's cell and the ground under it, taken at
// once on the main thread when the hero jumps (scene records, position fixes, a step that
// leaves its window).
class CWinGame;

// Sets the view on cell (x, y) and, when the prepared ground canvas no longer covers it (or
// with `force`), renders the ground at once on the main thread: a background render in flight
// is overtaken and never shown.
void UpdateViewAndGround(CWinGame* game, int x, int y, bool force = false);
