#pragma once
// Where the 800 x 600 game area lies on the main window's canvas: things placed in game-area
// coordinates are drawn at this origin plus their position.
constexpr int kGameAreaOriginX = 96;
constexpr int kGameAreaOriginY = 64;
