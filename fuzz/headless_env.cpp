// Linked into every fuzz target, whichever main it runs under: a fuzz run is headless however it
// is started (scripts/fuzz, a replay test, or the program by hand), so no input ever opens a real
// window or the machine's audio device. The drivers are set before anything runs, over whatever
// the caller's environment asks for: a sound device can block for seconds on a busy machine,
// and that wait would be reported as a hang of the code under test.
#include <cstdlib>

namespace {
[[gnu::constructor]] void RunHeadless() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
}  // namespace
