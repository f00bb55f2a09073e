// Sanitizer defaults of every libFuzzer target. A smaller quarantine of freed memory keeps the
// heap warm between runs (about twice the runs a second); a use after free within one input is
// still caught.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=64"; }
