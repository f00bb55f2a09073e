#pragma once
// The server's half of the key exchange and its block cipher: it reads the client's RSA
// public key, makes a session key, encrypts it to the client, and then encrypts and decrypts
// 16-byte blocks with AES-256 (mode 1) or with a cipher plug-in of its own loading.
#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <vector>

class CServerCipher {
public:
    CServerCipher();
    ~CServerCipher();

    // Loads the plug-in used for modes other than 1 (absolute path). Without one, those
    // modes use AES-256 as well, as a client without the plug-in does.
    bool LoadPlugin(const std::string& path);

    // Parses the client's public key (DER PKCS#1 RSAPublicKey); fills bits and exponent.
    bool ReadClientKey(const uint8_t* der, size_t length, int* bits, unsigned long* exponent);
    // Makes a fresh session key, keys the cipher in `mode` with `parameter`, and returns the
    // 64-byte RSA block for the client (PKCS#1 v1.5).
    bool MakeSessionKey(uint8_t mode, int parameter, std::vector<uint8_t>* block);

    // Keys the built-in AES-256 with a session key of the caller's (the send-rate run).
    bool UseAesKey(const uint8_t key[32]);

    void EncryptBlocks(uint8_t* data, size_t blocks);
    void DecryptBlocks(uint8_t* data, size_t blocks);
    bool Active() const { return m_active; }
    void Reset();

private:
    using SetKeyFn = int (*)(const uint8_t*, int, uint8_t*, uint8_t*);
    using BlockFn = int (*)(const uint8_t*, uint8_t*, const uint8_t*);

    void* m_plugin = nullptr;
    SetKeyFn m_setKey = nullptr;
    BlockFn m_encrypt = nullptr;
    BlockFn m_decrypt = nullptr;
    bool m_usePlugin = false;
    bool m_active = false;
    uint8_t m_encryptSchedule[244] = {};
    uint8_t m_decryptSchedule[244] = {};
    EVP_PKEY* m_clientKey = nullptr;
    EVP_CIPHER_CTX* m_encryptCtx = nullptr;
    EVP_CIPHER_CTX* m_decryptCtx = nullptr;
};
