#pragma once
// Hand-off of every received server record to the code that owns its kind of information.
#include <cstddef>
#include <cstdint>

class CMainWindow;

// Smallest buffer the dispatchers want: a whole long record plus its terminator.
constexpr size_t kRecordBufferSize = 196616;

// First handler of every record that the frame loop takes from the receive ring: handles the
// long forms itself and passes short records to DispatchServerMessage. `buffer` holds the
// record at its start; `size` is the buffer's size (the bytes after the record read as 0).
void HandleServerMessage(CMainWindow* mainWindow, uint8_t* buffer, size_t size);

// The switchboard for short records. Some status codes overwrite the buffer with a text.
void DispatchServerMessage(uint8_t* buffer, size_t size);

// The debug echo's line of the record being handled: a handler may leave a short diagnostic
// here, which the echo shows after the record's bytes. Cleared before every short record.
constexpr size_t kRecordEchoSize = 256;
extern char g_recordEcho[kRecordEchoSize];
