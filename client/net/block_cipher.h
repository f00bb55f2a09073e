#pragma once
// The session's block cipher: independent 16-byte blocks under one key both ways. Mode 1 is
// the built-in AES-256; any other mode uses the plug-in's operations, each missing one being
// replaced by the AES-256 routine below (so with no plug-in every mode ends up AES-256).
#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>

#include "platform/cipher/cipher_plugin.h"

// AES-256 stand-ins for the plug-in's operations. Their schedule holds the 32-byte key.
int AesSetKeyFallback(const uint8_t* key, int parameter, uint8_t* encryptSchedule, uint8_t* decryptSchedule);
int AesEncryptFallback(const uint8_t* in, uint8_t* out, const uint8_t* schedule);
int AesDecryptFallback(const uint8_t* in, uint8_t* out, const uint8_t* schedule);

constexpr uint8_t kCipherModeAes = 1;
constexpr size_t kCipherBlock = 16;
constexpr size_t kSessionKeySize = 32;

class CBlockCipher {
public:
    CBlockCipher();
    ~CBlockCipher();
    CBlockCipher(const CBlockCipher&) = delete;
    CBlockCipher& operator=(const CBlockCipher&) = delete;

    // Takes the plug-in's operations, with the AES-256 routine for each one it lacks.
    void UseOperations(const CCipherPlugin& plugin);
    // Keys the cipher for a session. False when the built-in cipher could not be keyed.
    bool SetKey(uint8_t mode, const uint8_t key[kSessionKeySize], int16_t parameter);
    // Encrypts or decrypts whole blocks in place.
    void EncryptBlocks(uint8_t* data, size_t blocks);
    void DecryptBlocks(uint8_t* data, size_t blocks);

    uint8_t Mode() const { return m_mode; }
    bool UsesPluginSetKey() const { return m_setKey != AesSetKeyFallback; }

private:
    bool KeyAes(const uint8_t* key);

    CipherSetKeyFn m_setKey = AesSetKeyFallback;
    CipherBlockFn m_encrypt = AesEncryptFallback;
    CipherBlockFn m_decrypt = AesDecryptFallback;
    uint8_t m_mode = 0;
    bool m_builtIn = true;  // the whole-buffer AES-256 path is in use
    uint8_t m_encryptSchedule[kCipherScheduleSize] = {};
    uint8_t m_decryptSchedule[kCipherScheduleSize] = {};
    EVP_CIPHER_CTX* m_aesEncrypt = nullptr;
    EVP_CIPHER_CTX* m_aesDecrypt = nullptr;
};
