#pragma once
// Stand-in: the scene record dispatcher (characters and the map).
#include "client/net/record_reader.h"
#include "client/stubs/stub_log.h"

inline void DispatchSceneMessage(const CRecordReader& record) {
    STUB_CALL("DispatchSceneMessage", stub_log::Int(record.U8(1)), stub_log::Int(record.U8(0)));
}
