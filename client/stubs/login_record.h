#pragma once
// Stand-in: the handler of record 73 (login and session records) of the login screens.
#include "client/net/record_reader.h"
#include "client/stubs/stub_log.h"

inline void OnLoginRecord(const CRecordReader& record) { STUB_CALL("OnLoginRecord", stub_log::Ptr(record)); }
