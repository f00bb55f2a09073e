#pragma once
// The view around the hero's cell and the ground under it, taken at once on the main thread.
class CWinGame;

// Sets the view on cell (x, y) and renders the ground at once when the view has left the inner
// window of the prepared ground canvas. `clearFirst` empties the ground canvas before a render.
void UpdateViewAndGround(CWinGame* game, int x, int y, bool clearFirst);
// Renders the ground around view tile (vx, vy) on the main thread.
void RenderGroundNow(CWinGame* game, int vx, int vy);
