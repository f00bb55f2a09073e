// Linked into every test program: tests run headless whatever environment ctest hands them
// (the per-test ENVIRONMENT list of discovered tests keeps only its first entry).
#include <cstdlib>

namespace {
const bool kHeadless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace

// Sanitizer reports with a stack trace.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
