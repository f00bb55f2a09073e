/*
 * Frees the calling thread's SDL thread-local data.
 */
#include "platform/engine/thread_state.h"

#include <SDL.h>

// Threads from SDL_CreateThread get this cleanup from SDL itself.
void ReleaseEngineThreadState() { SDL_TLSCleanup(); }
