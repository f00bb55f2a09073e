#include "platform/win32/quit_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {
constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler: lock-free atomics are safe to store into from a signal handler.
std::atomic<int> g_received{0};
std::atomic<pid_t> g_owner{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free);

void OnQuitSignal(int sig) {
    const int saved = errno;
    if (::getpid() != g_owner.load(std::memory_order_relaxed)) {
        // A forked copy of the program (a helper) has no loop that looks at the note: the signal
        // ends it as it would have without the handler.
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        errno = saved;
        return;
    }
    // The first request is the one the program answers; later ones find it already ending.
    int none = 0;
    g_received.compare_exchange_strong(none, sig, std::memory_order_relaxed);
    errno = saved;
}
}  // namespace

void WatchForQuitSignals() {
    if (g_owner.exchange(::getpid()) == ::getpid()) return;
    for (int sig : kQuitSignals) {
        // A signal the program was started to ignore (nohup's SIGHUP) stays ignored.
        struct sigaction before;
        if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = &OnQuitSignal;
        sigemptyset(&action.sa_mask);
        // Calls of other threads go on after the handler rather than fail with EINTR.
        action.sa_flags = SA_RESTART;
        sigaction(sig, &action, nullptr);
    }
}

int QuitSignalReceived() { return g_received.load(std::memory_order_relaxed); }
