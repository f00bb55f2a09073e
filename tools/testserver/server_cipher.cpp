/*
 * Holds one session's keys and runs its 16-byte blocks through AES-256 or the plug-in.
 * ReadClientKey has to succeed before MakeSessionKey, which encrypts a random key to the client
 * and then chooses the cipher; UseAesKey skips the RSA part. The choice sits in m_usePlugin, which
 * both block loops follow without looking at m_active, so keying must come first.
 */
#include "tools/testserver/server_cipher.h"

#include <dlfcn.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

CServerCipher::CServerCipher() : m_encryptCtx(EVP_CIPHER_CTX_new()), m_decryptCtx(EVP_CIPHER_CTX_new()) {}

CServerCipher::~CServerCipher() {
    Reset();
    EVP_CIPHER_CTX_free(m_encryptCtx);
    EVP_CIPHER_CTX_free(m_decryptCtx);
    if (m_plugin) dlclose(m_plugin);
}

// Clearing the pointer lets Reset run repeatedly, as ReadClientKey and the destructor do. The
// plug-in stays loaded.
void CServerCipher::Reset() {
    EVP_PKEY_free(m_clientKey);
    m_clientKey = nullptr;
    m_active = false;
}

bool CServerCipher::LoadPlugin(const std::string& path) {
    // RTLD_NOW makes unresolved functions fail here instead of at the first block; RTLD_LOCAL
    // keeps the plug-in's symbols from serving other libraries.
    m_plugin = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_plugin) return false;
    m_setKey = reinterpret_cast<SetKeyFn>(dlsym(m_plugin, "set_key"));
    m_encrypt = reinterpret_cast<BlockFn>(dlsym(m_plugin, "encrypt"));
    m_decrypt = reinterpret_cast<BlockFn>(dlsym(m_plugin, "decrypt"));
    return m_setKey && m_encrypt && m_decrypt;
}

bool CServerCipher::ReadClientKey(const uint8_t* der, size_t length, int* bits, unsigned long* exponent) {
    Reset();
    const unsigned char* p = der;
    m_clientKey = d2i_PublicKey(EVP_PKEY_RSA, nullptr, &p, static_cast<long>(length));
    // d2i_PublicKey moves p past what it parsed, so bytes left over after the key are refused.
    if (!m_clientKey || p != der + length) return false;
    *bits = EVP_PKEY_get_bits(m_clientKey);
    BIGNUM* e = nullptr;
    if (EVP_PKEY_get_bn_param(m_clientKey, OSSL_PKEY_PARAM_RSA_E, &e) != 1) return false;
    *exponent = BN_get_word(e);
    BN_free(e);
    return true;
}

bool CServerCipher::MakeSessionKey(uint8_t mode, int parameter, std::vector<uint8_t>* block) {
    uint8_t key[32];
    if (!m_clientKey || RAND_bytes(key, sizeof key) != 1) return false;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, m_clientKey, nullptr);
    size_t length = 0;
    bool ok = ctx && EVP_PKEY_encrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
              EVP_PKEY_encrypt(ctx, nullptr, &length, key, sizeof key) == 1;
    if (ok) {
        block->assign(length, 0);
        // The first call asked for the buffer size; this one encrypts. RSA output is as long as
        // the modulus, so a 1024-bit key gives 128 bytes and fails.
        ok = EVP_PKEY_encrypt(ctx, block->data(), &length, key, sizeof key) == 1 && length == 64;
    }
    EVP_PKEY_CTX_free(ctx);
    if (!ok) return false;
    m_usePlugin = mode != 1 && m_plugin && m_setKey && m_encrypt && m_decrypt;
    if (m_usePlugin) {
        m_setKey(key, parameter, m_encryptSchedule, m_decryptSchedule);
        m_active = true;
        return true;
    }
    return UseAesKey(key);
}

bool CServerCipher::UseAesKey(const uint8_t key[32]) {
    // Needed when an earlier session used the plug-in.
    m_usePlugin = false;
    // Padding is turned off because decryption would otherwise hold back the last block, and
    // DecryptBlocks expects 16 bytes from each call.
    m_active = EVP_EncryptInit_ex(m_encryptCtx, EVP_aes_256_ecb(), nullptr, key, nullptr) == 1 &&
               EVP_CIPHER_CTX_set_padding(m_encryptCtx, 0) == 1 &&
               EVP_DecryptInit_ex(m_decryptCtx, EVP_aes_256_ecb(), nullptr, key, nullptr) == 1 &&
               EVP_CIPHER_CTX_set_padding(m_decryptCtx, 0) == 1;
    return m_active;
}

// Works in place and counts blocks, not bytes: blocks = 2 changes data[0] to data[31].
void CServerCipher::EncryptBlocks(uint8_t* data, size_t blocks) {
    for (size_t i = 0; i < blocks; ++i) {
        uint8_t* b = data + i * 16;
        if (m_usePlugin) {
            m_encrypt(b, b, m_encryptSchedule);
        } else {
            int n = 0;
            EVP_EncryptUpdate(m_encryptCtx, b, &n, b, 16);
        }
    }
}

void CServerCipher::DecryptBlocks(uint8_t* data, size_t blocks) {
    for (size_t i = 0; i < blocks; ++i) {
        uint8_t* b = data + i * 16;
        if (m_usePlugin) {
            m_decrypt(b, b, m_decryptSchedule);
        } else {
            int n = 0;
            EVP_DecryptUpdate(m_decryptCtx, b, &n, b, 16);
        }
    }
}
