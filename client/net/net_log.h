#pragma once
// Log lines of the network layer. By default they are appended to kverror.txt in the program
// folder, the client's error log; a tool may send them elsewhere (netprobe uses stderr).
// The format is always a literal of ours; outside text only ever travels as an argument.

void NetLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where NetLog lines go; nullptr restores the error log.
using NetLogOutputFn = void (*)(const char* line);
void SetNetLogOutput(NetLogOutputFn output);
