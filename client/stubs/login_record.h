#pragma once
// Stand-in: the handler of record 73 (login and session records) of the login screens.
#include "client/stubs/record_reader.h"
#include "client/stubs/stub_log.h"

inline void OnLoginRecord(const RecordReader& record) { STUB_CALL("OnLoginRecord", stub_log::Ptr(record)); }
