#pragma once
// Stand-in: the scene record dispatcher (characters and the map).
#include "client/stubs/record_reader.h"
#include "client/stubs/stub_log.h"

inline void DispatchSceneMessage(const RecordReader& record) {
    STUB_CALL("DispatchSceneMessage", stub_log::Int(record.U8(1)), stub_log::Int(record.U8(0)));
}
