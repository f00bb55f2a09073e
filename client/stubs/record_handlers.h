#pragma once
// Stand-ins: record handlers of other subsystems that the dispatcher calls directly.
#include <cstdint>

#include "client/net/record_reader.h"
#include "client/stubs/stub_log.h"

// Exchange window messages: index 1 of the view is the type, the payload starts at index 2.
inline void OnExchangeMessage(const CRecordReader& data) { STUB_CALL("OnExchangeMessage", stub_log::Ptr(data)); }
