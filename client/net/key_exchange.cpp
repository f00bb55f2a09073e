/*
 * Makes an RSA key pair, gives out its public half as DER and uses the private half to recover a
 * session key from one 64-byte block. These steps share m_key, so MakeKey must succeed first;
 * without a key the other two report failure.
 */
#include "client/net/key_exchange.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstring>

CKeyExchange::~CKeyExchange() { Clear(); }

void CKeyExchange::Clear() {
    EVP_PKEY_free(m_key);
    m_key = nullptr;
}

bool CKeyExchange::MakeKey() {
    Clear();
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    BIGNUM* exponent = BN_new();
    bool ok = ctx && exponent && BN_set_word(exponent, 65537) == 1 && EVP_PKEY_keygen_init(ctx) == 1 &&
              EVP_PKEY_CTX_set_rsa_keygen_bits(ctx, 512) == 1 &&
              EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx, exponent) == 1 && EVP_PKEY_generate(ctx, &m_key) == 1;
    // Clearing also covers a failed generation, so HasKey stays false after it.
    if (!ok) Clear();
    BN_free(exponent);
    EVP_PKEY_CTX_free(ctx);
    return ok;
}

size_t CKeyExchange::PublicKeyDer(uint8_t* out, size_t capacity) const {
    if (!m_key) return 0;
    const int length = i2d_PublicKey(m_key, nullptr);
    if (length <= 0 || static_cast<size_t>(length) > capacity) return 0;
    // i2d_PublicKey advances the pointer it is given past the bytes written, so it gets a copy.
    unsigned char* p = out;
    return i2d_PublicKey(m_key, &p) == length ? static_cast<size_t>(length) : 0;
}

bool CKeyExchange::DecryptSessionKey(const uint8_t block[64], uint8_t* key, size_t keySize) const {
    if (!m_key) return false;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, m_key, nullptr);
    bool ok = ctx && EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1;
    if (ok) {
        // Newer OpenSSL answers a bad block with a made-up message instead of an error; a
        // wrong key must be noticed, so ask for the error (older versions ignore this).
        unsigned int implicit = 0;
        OSSL_PARAM params[] = {OSSL_PARAM_construct_uint("implicit-rejection", &implicit), OSSL_PARAM_construct_end()};
        EVP_PKEY_CTX_set_params(ctx, params);
    }
    unsigned char plain[64];
    size_t length = sizeof plain;
    // PKCS#1 v1.5 padding takes at least 11 bytes, leaving at most 53 of 64, so a 32-byte key
    // fits. Any length but keySize fails and leaves key untouched.
    ok = ok && EVP_PKEY_decrypt(ctx, plain, &length, block, 64) == 1 && length == keySize;
    if (ok) std::memcpy(key, plain, keySize);
    OPENSSL_cleanse(plain, sizeof plain);
    EVP_PKEY_CTX_free(ctx);
    return ok;
}
