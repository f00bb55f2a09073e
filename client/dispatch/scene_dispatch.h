#pragma once
// The records that describe the scene: characters arriving, walking, acting and being hit,
// their looks and states, ground items, ground effects, map loads and map changes. The main
// dispatcher hands every short record it does not handle itself to DispatchSceneMessage.
#include "client/net/record_reader.h"

// `record` is one short record from its length byte on; types this function does not know are
// ignored.
void DispatchSceneMessage(const CRecordReader& record);
