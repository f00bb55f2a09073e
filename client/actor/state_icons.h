#pragma once
// The client's state icon table: 50 entries shared by every character, each a state id with
// its big and small picture.
#include <cstdint>

class CPicture;

struct StateIcon {
    int32_t stateId = 0;   // 0 = free
    CPicture* big = nullptr;
    CPicture* small = nullptr;
};

constexpr int kStateIcons = 50;
extern StateIcon g_stateIcons[kStateIcons];

// Index of the state's entry; a new state takes the first free entry and loads its pictures
// (falling back to the default pictures). -1 when the table is full.
int FindOrAddStateIcon(int32_t stateId);
// Frees every picture and empties the table.
void ReleaseStateIcons();
