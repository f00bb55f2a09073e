/*
 * Hashes bytes with OpenSSL's MD5 and renders the 16-byte result as hex text in one per-thread
 * buffer, which both functions return and overwrite.
 */
#include "client/shell/md5_hex.h"

#include <openssl/evp.h>

#include <cstring>

namespace {
thread_local char g_hex[33];
}

const char* BytesToHex(const unsigned char* bytes) {
    static const char kDigits[] = "0123456789abcdef";
    if (!bytes) {
        g_hex[0] = '\0';
        return g_hex;
    }
    for (int i = 0; i < 16; ++i) {
        g_hex[2 * i] = kDigits[bytes[i] >> 4];
        g_hex[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    g_hex[32] = '\0';
    return g_hex;
}

const char* Md5Hex(const void* data, size_t length, unsigned char* digest) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int mdLen = 0;
    static const unsigned char kNothing = 0;
    if (!data) length = 0;
    // A failed digest or an unexpected size becomes sixteen zero bytes, so the caller still gets
    // 32 digits, all 0.
    if (EVP_Digest(data ? data : &kNothing, length, md, &mdLen, EVP_md5(), nullptr) != 1 || mdLen != 16) {
        std::memset(md, 0, 16);
    }
    if (digest) std::memcpy(digest, md, 16);
    return BytesToHex(md);
}
