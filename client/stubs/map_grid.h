#pragma once
// Stand-in: the map grid of the game screen, as far as the scene records use it: the cells
// with their occupants and block bits, the per-tile draw lists, the view and the prepared
// ground canvas. Every operation records its call; the map code replaces it.
#include <cstdint>
#include <string>

#include "client/stubs/character.h"
#include "client/stubs/stub_log.h"

class CMapGrid {
public:
    // Puts a character into a cell's occupant list (mode 1) or main-occupant slot (mode 2).
    void AddToCell(int x, int y, CCharacter* c, int mode) {
        if (c) {
            c->m_cellX = x;
            c->m_cellY = y;
        }
        STUB_CALL("CMapGrid::AddToCell", stub_log::Int(x), stub_log::Int(y), stub_log::Int(c ? c->id : 0),
                  stub_log::Int(mode));
    }
    void RemoveFromCell(int x, int y, CCharacter* c) {
        STUB_CALL("CMapGrid::RemoveFromCell", stub_log::Int(x), stub_log::Int(y), stub_log::Int(c ? c->id : 0));
    }
    // Converts the cell to its ground tile and moves the character between the tile lists.
    void MoveToTile(int x, int y, CCharacter* c) {
        if (c) c->m_onTile = 1;
        STUB_CALL("CMapGrid::MoveToTile", stub_log::Int(x), stub_log::Int(y), stub_log::Int(c ? c->id : 0));
    }
    // Removes the character from the draw list of the tile of cell (x, y).
    void RemoveFromTile(int x, int y, CCharacter* c) {
        if (c) c->m_onTile = 0;
        STUB_CALL("CMapGrid::RemoveFromTile", stub_log::Int(x), stub_log::Int(y), stub_log::Int(c ? c->id : 0));
    }
    void SetBlock(int x, int y, int kind) {
        STUB_CALL("CMapGrid::SetBlock", stub_log::Int(x), stub_log::Int(y), stub_log::Int(kind));
    }
    void ClearBlock(int x, int y) { STUB_CALL("CMapGrid::ClearBlock", stub_log::Int(x), stub_log::Int(y)); }
    // Sets the view from the hero's cell; the stand-in's view tile is the cell itself.
    void UpdateView(int x, int y) {
        m_viewTileX = x;
        m_viewTileY = y;
        STUB_CALL("CMapGrid::UpdateView", stub_log::Int(x), stub_log::Int(y), stub_log::Int(m_groundOriginX));
    }
    void Load(const char* name, int x, int y) {
        STUB_CALL("CMapGrid::Load", stub_log::Str(name), stub_log::Int(x), stub_log::Int(y));
    }
    void LoadExtraPositions(const char* name) { STUB_CALL("CMapGrid::LoadExtraPositions", stub_log::Str(name)); }
    void ClearGroundCanvas() { STUB_CALL("CMapGrid::ClearGroundCanvas"); }

    int m_viewTileX = 0;
    int m_viewTileY = 0;
    // Origin of the prepared ground canvas; x -1000 means "not prepared".
    int m_groundOriginX = -1000;
    int m_groundOriginY = -1000;
    // The map worker's request flag (2 while the main thread renders the ground itself).
    int m_workerRequest = 0;
};
