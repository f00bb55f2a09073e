#pragma once
// MD5 digests written as hexadecimal text, used to sign skill commands.
#include <cstddef>

// The MD5 digest of the data as 32 lower-case hexadecimal digits, in a buffer of this thread that
// the next call overwrites. The 16 digest bytes also go to `digest` when it is given.
const char* Md5Hex(const void* data, size_t length, unsigned char* digest);
// The same text for 16 bytes that are already a digest.
const char* BytesToHex(const unsigned char* bytes);
