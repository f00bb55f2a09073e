/*
 * Encrypts and decrypts whole blocks in place, either with AES-256 in ECB mode through OpenSSL or
 * with operations taken from a plug-in. UseOperations chooses the operations, SetKey prepares the
 * contexts or the schedules and records which path applies, and EncryptBlocks and DecryptBlocks
 * follow that record. After a change of operations SetKey has to run again, because the path and
 * the schedules date from its last call.
 */
#include "client/net/block_cipher.h"

#include <openssl/crypto.h>

#include <cstring>

// The schedule is merely the raw key followed by zeros; AesOneBlock hands it to OpenSSL as the
// key, which is expanded anew for each block.
int AesSetKeyFallback(const uint8_t* key, int, uint8_t* encryptSchedule, uint8_t* decryptSchedule) {
    std::memset(encryptSchedule, 0, kCipherScheduleSize);
    std::memset(decryptSchedule, 0, kCipherScheduleSize);
    std::memcpy(encryptSchedule, key, kSessionKeySize);
    std::memcpy(decryptSchedule, key, kSessionKeySize);
    return 0;
}

// The result passes through a local block, so out may equal in and stays untouched when -1 is
// returned.
static int AesOneBlock(const uint8_t* in, uint8_t* out, const uint8_t* schedule, bool encrypt) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return -1;
    uint8_t block[kCipherBlock];
    int n = 0;
    // With padding on, a decrypting update would hold the block back and n would be 0, not 16.
    const bool ok = EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, schedule, nullptr, encrypt ? 1 : 0) == 1 &&
                    EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
                    EVP_CipherUpdate(ctx, block, &n, in, static_cast<int>(kCipherBlock)) == 1 && n == 16;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return -1;
    std::memcpy(out, block, kCipherBlock);
    return 0;
}

int AesEncryptFallback(const uint8_t* in, uint8_t* out, const uint8_t* schedule) {
    return AesOneBlock(in, out, schedule, true);
}

int AesDecryptFallback(const uint8_t* in, uint8_t* out, const uint8_t* schedule) {
    return AesOneBlock(in, out, schedule, false);
}

CBlockCipher::CBlockCipher() : m_aesEncrypt(EVP_CIPHER_CTX_new()), m_aesDecrypt(EVP_CIPHER_CTX_new()) {}

// The schedules can hold the key itself; OPENSSL_cleanse is used because a plain memset before
// destruction may be optimised away.
CBlockCipher::~CBlockCipher() {
    OPENSSL_cleanse(m_encryptSchedule, sizeof m_encryptSchedule);
    OPENSSL_cleanse(m_decryptSchedule, sizeof m_decryptSchedule);
    EVP_CIPHER_CTX_free(m_aesEncrypt);
    EVP_CIPHER_CTX_free(m_aesDecrypt);
}

// Each operation is chosen separately, with its own fallback.
void CBlockCipher::UseOperations(const CCipherPlugin& plugin) {
    m_setKey = plugin.SetKey() ? plugin.SetKey() : AesSetKeyFallback;
    m_encrypt = plugin.Encrypt() ? plugin.Encrypt() : AesEncryptFallback;
    m_decrypt = plugin.Decrypt() ? plugin.Decrypt() : AesDecryptFallback;
}

// False also when the constructor could not allocate a context.
bool CBlockCipher::KeyAes(const uint8_t* key) {
    return m_aesEncrypt && m_aesDecrypt &&
           EVP_CipherInit_ex(m_aesEncrypt, EVP_aes_256_ecb(), nullptr, key, nullptr, 1) == 1 &&
           EVP_CIPHER_CTX_set_padding(m_aesEncrypt, 0) == 1 &&
           EVP_CipherInit_ex(m_aesDecrypt, EVP_aes_256_ecb(), nullptr, key, nullptr, 0) == 1 &&
           EVP_CIPHER_CTX_set_padding(m_aesDecrypt, 0) == 1;
}

bool CBlockCipher::SetKey(uint8_t mode, const uint8_t key[kSessionKeySize], int16_t parameter) {
    m_mode = mode;
    if (mode == kCipherModeAes) {
        // This mode bypasses the chosen operations and ignores the parameter.
        m_builtIn = true;
        return KeyAes(key);
    }
    m_setKey(key, parameter, m_encryptSchedule, m_decryptSchedule);
    // With no plug-in at all the plain AES-256 path does the same work faster.
    m_builtIn = m_setKey == AesSetKeyFallback && m_encrypt == AesEncryptFallback && m_decrypt == AesDecryptFallback;
    return !m_builtIn || KeyAes(key);
}

void CBlockCipher::EncryptBlocks(uint8_t* data, size_t blocks) {
    if (m_builtIn) {
        int n = 0;
        // ECB carries nothing from block to block, so one call over the whole run equals a loop
        // over single blocks; the byte count must fit an int.
        EVP_CipherUpdate(m_aesEncrypt, data, &n, data, static_cast<int>(blocks * kCipherBlock));
        return;
    }
    for (size_t i = 0; i < blocks; ++i) m_encrypt(data + i * kCipherBlock, data + i * kCipherBlock, m_encryptSchedule);
}

void CBlockCipher::DecryptBlocks(uint8_t* data, size_t blocks) {
    if (m_builtIn) {
        int n = 0;
        EVP_CipherUpdate(m_aesDecrypt, data, &n, data, static_cast<int>(blocks * kCipherBlock));
        return;
    }
    for (size_t i = 0; i < blocks; ++i) m_decrypt(data + i * kCipherBlock, data + i * kCipherBlock, m_decryptSchedule);
}
