// The end of a program whose display went away.
//
// When the connection to the X server breaks (the server ended, a remote display dropped, the
// desktop session logged out), libX11 calls its I/O error handler, and its own handler ends the
// process with exit(). The exit handlers then run: SDL_Quit among them, which calls back into
// the dead connection, where it waits for ever or aborts. So the program installs its own
// handler: it says what happened on stderr, lets the program keep what a normal quit keeps, and
// ends the process with _exit, which runs no exit handler and never returns into X.
#include <X11/Xlib.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/engine/display_lost.h"

namespace {
std::atomic<void (*)()> g_save{nullptr};
pthread_t g_windowThread;          // the thread that made the window: the program's own thread
std::atomic<bool> g_watching{false};
std::atomic<bool> g_ending{false};  // set by the first thread that handles the loss
std::atomic<pthread_t> g_endingThread{};

void WriteAll(const char* text, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(2, text, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        size -= size_t(n);
    }
}

int EndOnLostDisplay(Display* display) {
    if (g_ending.exchange(true)) {
        // The saving itself reached X again (on the same thread), or a second thread found the
        // loss too: the first one ends the process once it has saved; this one only waits for
        // that, and ends it anyway if the saving hangs.
        if (!pthread_equal(pthread_self(), g_endingThread.load()))
            for (int i = 0; i < 40; ++i) ::usleep(50000);
        ::_exit(kDisplayLostExitCode);
    }
    g_endingThread.store(pthread_self());
    const char* name = display ? DisplayString(display) : nullptr;
    char line[512];
    const int n = std::snprintf(line, sizeof line,
                                "%s: lost the display %s (its connection broke); ending without touching it again\n",
                                program_invocation_short_name, name && *name ? name : "(unnamed)");
    if (n > 0) WriteAll(line, std::min(size_t(n), sizeof line - 1));
    // The program's saving runs only on its own thread: elsewhere it would race the program's
    // own work.
    if (void (*save)() = g_save.load(); save && pthread_equal(pthread_self(), g_windowThread)) save();
    std::fflush(stdout);
    ::_exit(kDisplayLostExitCode);
}

// A request the X server refused. Such an error comes back long after the request, and the ones
// a working program meets are races it cannot avoid: a window that another connection has just
// destroyed (SDL wakes its own event wait through a second connection, aimed at a window that may
// be gone by the time the server reads it). libX11's own handler ends the process for any of
// them, which loses the player's launcher or game over a message nobody needed. So the error is
// named on stderr and the program goes on; after a few, the rest are only counted.
std::atomic<int> g_protocolErrors{0};
constexpr int kProtocolErrorsShown = 10;

int ReportProtocolError(Display* display, XErrorEvent* error) {
    const int count = ++g_protocolErrors;
    if (count > kProtocolErrorsShown + 1) return 0;
    char line[512];
    int n;
    if (count > kProtocolErrorsShown) {
        n = std::snprintf(line, sizeof line, "%s: more requests refused by the X server; no more are named\n",
                          program_invocation_short_name);
    } else {
        char text[160] = "";
        if (display && error) XGetErrorText(display, error->error_code, text, sizeof text);
        n = std::snprintf(line, sizeof line,
                          "%s: the X server refused a request (%s; request %d.%d, resource 0x%lx); going on\n",
                          program_invocation_short_name, text[0] ? text : "unknown error", error ? error->request_code : 0,
                          error ? error->minor_code : 0, error ? static_cast<unsigned long>(error->resourceid) : 0ul);
    }
    if (n > 0) WriteAll(line, std::min(size_t(n), sizeof line - 1));
    return 0;
}
}  // namespace

void SetDisplayLostHandler(void (*save)()) { g_save.store(save); }

void NameRefusedXRequests() { XSetErrorHandler(&ReportProtocolError); }

void WatchForLostDisplay() {
    // SDL puts its own protocol error handler in each time its video starts (one that passes the
    // error on to the handler it found): ours goes in again each time.
    NameRefusedXRequests();
    if (g_watching.exchange(true)) return;
    g_windowThread = pthread_self();
    XSetIOErrorHandler(&EndOnLostDisplay);
}
