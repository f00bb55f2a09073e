/* A sample cipher plug-in for tests: a keyed byte mask, a rotation and a byte shuffle on each
 * 16-byte block. Reversible and cheap; not meant to protect anything. Built twice: whole, and
 * without "decrypt" (SAMPLE_CIPHER_NO_DECRYPT) to show that a missing operation falls back. */
#include <stdint.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static uint8_t RotateLeft(uint8_t b, int n) { return (uint8_t)((b << n) | (b >> (8 - n))); }

EXPORT int set_key(const uint8_t* key, int parameter, uint8_t* encryptSchedule, uint8_t* decryptSchedule) {
    for (int i = 0; i < 16; ++i) {
        const uint8_t m = (uint8_t)(key[i] ^ key[i + 16] ^ (uint8_t)parameter ^ (uint8_t)(i * 29 + 7));
        encryptSchedule[i] = m;
        decryptSchedule[i] = m;
    }
    return 0;
}

EXPORT int encrypt(const uint8_t* in, uint8_t* out, const uint8_t* schedule) {
    uint8_t t[16];
    for (int i = 0; i < 16; ++i) t[(i * 5 + 3) & 15] = RotateLeft((uint8_t)(in[i] ^ schedule[i]), 1 + i % 7);
    memcpy(out, t, 16);
    return 0;
}

#ifndef SAMPLE_CIPHER_NO_DECRYPT
static uint8_t RotateRight(uint8_t b, int n) { return (uint8_t)((b >> n) | (b << (8 - n))); }

EXPORT int decrypt(const uint8_t* in, uint8_t* out, const uint8_t* schedule) {
    uint8_t t[16];
    for (int i = 0; i < 16; ++i) t[i] = (uint8_t)(RotateRight(in[(i * 5 + 3) & 15], 1 + i % 7) ^ schedule[i]);
    memcpy(out, t, 16);
    return 0;
}
#endif
