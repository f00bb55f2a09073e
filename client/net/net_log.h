#pragma once
// Log lines of the network layer. They go to standard error until the client's log file
// is wired in; every network log line passes through here so that the switch is one place.
// The format is always a literal of ours; outside text only ever travels as an argument.

void NetLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
