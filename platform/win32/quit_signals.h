#pragma once
// Requests to end from outside the program: SIGTERM (a service stop, a desktop logging out),
// SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal or the session went). The handler only
// notes the signal; the program's loops look at the note and end as their own quit ends,
// keeping what a normal quit keeps, whatever box or page is open.

// Installs the handlers (once). Call it early in main, after any helper process has been forked
// off: a forked copy that still carries the handlers ends by the signal's default action.
void WatchForQuitSignals();

// The signal that asked the program to end, 0 while none came.
int QuitSignalReceived();
