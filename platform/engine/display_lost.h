#pragma once
// A program whose display goes away (its X server ended, a remote display dropped) ends at once,
// with a line on stderr and this exit code: it cannot draw or take input any more, and any
// further call into the display's library would wait for ever. The window installs the watch
// when it is made under X.

constexpr int kDisplayLostExitCode = 1;

// `save` runs before the process ends, on the thread that made the window, to keep what a
// normal quit keeps (settings, files); it must not use the window, SDL or the display. nullptr:
// nothing to save.
void SetDisplayLostHandler(void (*save)());

// Installs the watch (once) for the display's connection; called on the thread that makes the
// window, once the display is open. With it, a request the X server refuses (a window already
// gone) is named on stderr and the program goes on, where libX11 alone would end it.
void WatchForLostDisplay();

// Installs the handler that names a request the X server refused and goes on; called before
// SDL's video starts. SDL keeps the handler it finds as its video starts and puts it back as its
// video ends, just before it closes its connections, where a refusal still unread (its wake-up
// sent to a window already gone) is read at last: under libX11's own handler, a program quitting
// normally ended there with exit code 1.
void NameRefusedXRequests();
