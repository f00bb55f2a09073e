#pragma once
// The client's side of the key exchange: a fresh 512-bit RSA key (exponent 65537) for each
// connection, its public half sent as a DER PKCS#1 RSAPublicKey, and the server's session
// key taken back out of PKCS#1 v1.5.
#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>

// Message sizes on the wire.
constexpr size_t kServerHelloSize = 7;
constexpr size_t kClientKeyMessageSize = 90;
constexpr size_t kServerKeyMessageSize = 65;
constexpr size_t kPublicKeyDerSize = 74;
// Without a hello among the first 40 bytes the server does not use the key exchange.
constexpr size_t kPlainSessionThreshold = 40;

class CKeyExchange {
public:
    CKeyExchange() = default;
    ~CKeyExchange();
    CKeyExchange(const CKeyExchange&) = delete;
    CKeyExchange& operator=(const CKeyExchange&) = delete;

    // Makes a new key pair, replacing any previous one. False when OpenSSL could not.
    bool MakeKey();
    // Writes the public key as DER PKCS#1 RSAPublicKey; returns its length, 0 on failure
    // or when it does not fit.
    size_t PublicKeyDer(uint8_t* out, size_t capacity) const;
    // Decrypts the 64-byte key block. True only when it decrypts to exactly `keySize` bytes.
    bool DecryptSessionKey(const uint8_t block[64], uint8_t* key, size_t keySize) const;
    // Forgets the key pair.
    void Clear();
    bool HasKey() const { return m_key != nullptr; }

private:
    EVP_PKEY* m_key = nullptr;
};
