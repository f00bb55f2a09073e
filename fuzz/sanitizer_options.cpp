// Sanitizer defaults of every libFuzzer target, for speed: a smaller quarantine of freed memory
// and no handing of freed pages back to the system keep the heap warm between runs (about
// twice the runs a second). A use after free within one input is still caught.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=64:allocator_release_to_os_interval_ms=-1";
}

// The font library keeps what it looks up (patterns, caches) for the life of the process, and a
// run can be the first to ask for a font: that memory is the library's own, not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
