#pragma once
// A map link followed: the world map window (made when the game screen has none) starts the
// automatic walk to (map, x, y), and the chat output says so with language line 43. Text-box map
// links, help pages and a route that reaches its last map all walk this way.
void WalkToMapPosition(int map, int x, int y);

// The same walk without the chat line, for the lists whose rows walk (the task log's places and
// the NPC finder's entries and hits).
void StartMapWalk(int map, int x, int y);
