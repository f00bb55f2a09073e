#pragma once
// Stand-in: the map object image library the game screen embeds. It holds nothing yet; the
// map drawing gives it what it needs.
class CMapObjectImages {};
