/*
 * Registers memory ranges with LeakSanitizer as root regions and withdraws them, in builds where
 * the preprocessor detects a sanitizer.
 */
#include "platform/engine/leak_roots.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define TOVARIN_LEAK_CHECKED 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define TOVARIN_LEAK_CHECKED 1
#endif

#ifdef TOVARIN_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

void ShowToLeakChecker(const void* data, size_t bytes) {
#ifdef TOVARIN_LEAK_CHECKED
    if (data && bytes) __lsan_register_root_region(data, bytes);
#else
    (void)data;
    (void)bytes;
#endif
}

void HideFromLeakChecker(const void* data, size_t bytes) {
#ifdef TOVARIN_LEAK_CHECKED
    // LeakSanitizer aborts on a range it does not hold, so this guard must match the one used when
    // registering.
    if (data && bytes) __lsan_unregister_root_region(data, bytes);
#else
    (void)data;
    (void)bytes;
#endif
}
