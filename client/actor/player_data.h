#pragma once
// Server record 61: one part of the local player's state per record, chosen by a sub-type byte
// (the hero's attributes and gauges, a scene character, the bag's money and item names, the
// settings switches).
#include "client/net/record_reader.h"

// The whole short-form record (byte 0 its length, byte 1 the type 61, byte 2 the sub-type).
void OnPlayerDataMessage(const CRecordReader& record);

// 1: the right mouse button walks and the left picks characters; 0: the left button walks.
extern int g_rightButtonWalks;

// Width shown of a gauge of `fullWidth` pixels for current / maximum: the full width when the
// current value passes the maximum or the maximum is below 1.
int GaugeWidth(int fullWidth, int current, int maximum);
// The experience gauge's width (unsigned, scaled by 100 for large values, without overflow).
int ExperienceGaugeWidth(int fullWidth, uint32_t experience, uint32_t nextLevel);
