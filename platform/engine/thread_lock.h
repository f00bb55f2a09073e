#pragma once
// The engine's one lock: a spin lock on a long word (0 free, 1 taken), used around the free
// lists of the canvas and sprite pools.

inline void WThreadLock(long* lock) {
    while (__atomic_exchange_n(lock, 1L, __ATOMIC_ACQUIRE) != 0) {
        while (__atomic_load_n(lock, __ATOMIC_RELAXED) != 0) __builtin_ia32_pause();
    }
}

inline void WThreadUnlock(long* lock) { __atomic_store_n(lock, 0L, __ATOMIC_RELEASE); }
