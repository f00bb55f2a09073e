#pragma once
// The MD5 digest of a text as lower-case hexadecimal, computed with OpenSSL: the tests' own
// reckoning of what the client's signed commands must carry.
#include <openssl/evp.h>

#include <cstdio>
#include <string>

inline std::string Md5Text(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), digest, &n, EVP_md5(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned i = 0; i < n; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}
