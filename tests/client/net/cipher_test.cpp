// The block cipher and the client's half of the key exchange.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstring>

#include "client/net/block_cipher.h"
#include "client/net/key_exchange.h"
#include "tests/client/net/frame_test_util.h"

namespace {

// FIPS-197 appendix C.3: AES-256 of 00112233...ff under the key 000102...1f.
const Bytes kFipsPlain = B({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff});
const Bytes kFipsCipher = B({0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf, 0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89});

Bytes FipsKey() {
    Bytes key(32);
    for (int i = 0; i < 32; ++i) key[i] = static_cast<uint8_t>(i);
    return key;
}

TEST(BlockCipher, Aes256KnownAnswerInEveryPath) {
    const Bytes key = FipsKey();
    CCipherPlugin none;
    // Mode 1, and another mode with no plug-in (all three operations fall back).
    for (uint8_t mode : {uint8_t(1), uint8_t(2)}) {
        CBlockCipher cipher;
        cipher.UseOperations(none);
        ASSERT_TRUE(cipher.SetKey(mode, key.data(), 0));
        Bytes blocks = Cat({kFipsPlain, kFipsPlain});
        cipher.EncryptBlocks(blocks.data(), 2);
        EXPECT_EQ(blocks, Cat({kFipsCipher, kFipsCipher})) << "mode " << int(mode);
        cipher.DecryptBlocks(blocks.data(), 2);
        EXPECT_EQ(blocks, Cat({kFipsPlain, kFipsPlain}));
    }
    // The one-block stand-ins for missing plug-in operations.
    uint8_t enc[kCipherScheduleSize], dec[kCipherScheduleSize], block[16];
    AesSetKeyFallback(key.data(), 99, enc, dec);
    std::memcpy(block, kFipsPlain.data(), 16);
    AesEncryptFallback(block, block, enc);
    EXPECT_EQ(Bytes(block, block + 16), kFipsCipher);
    AesDecryptFallback(block, block, dec);
    EXPECT_EQ(Bytes(block, block + 16), kFipsPlain);
}

TEST(KeyExchange, PublicKeyIsPkcs1DerOfA512BitKey) {
    CKeyExchange exchange;
    EXPECT_EQ(exchange.PublicKeyDer(nullptr, 0), 0u);
    ASSERT_TRUE(exchange.MakeKey());
    uint8_t der[512];
    const size_t length = exchange.PublicKeyDer(der, sizeof der);
    ASSERT_EQ(length, kPublicKeyDerSize);
    EXPECT_EQ(der[0], 0x30);  // a SEQUENCE of two INTEGERs
    EXPECT_EQ(exchange.PublicKeyDer(der, 73), 0u);

    const unsigned char* p = der;
    EVP_PKEY* pub = d2i_PublicKey(EVP_PKEY_RSA, nullptr, &p, static_cast<long>(length));
    ASSERT_NE(pub, nullptr);
    EXPECT_EQ(EVP_PKEY_get_bits(pub), 512);

    // The server's side: the session key under PKCS#1 v1.5.
    const Bytes key = FipsKey();
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, pub, nullptr);
    ASSERT_EQ(EVP_PKEY_encrypt_init(ctx), 1);
    ASSERT_EQ(EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING), 1);
    uint8_t block[64];
    size_t blockLength = sizeof block;
    ASSERT_EQ(EVP_PKEY_encrypt(ctx, block, &blockLength, key.data(), key.size()), 1);
    ASSERT_EQ(blockLength, 64u);

    uint8_t session[32] = {};
    EXPECT_TRUE(exchange.DecryptSessionKey(block, session, sizeof session));
    EXPECT_EQ(Bytes(session, session + 32), key);

    // A block for another key, a damaged block, and a key of the wrong size are refused.
    uint8_t damaged[64];
    std::memcpy(damaged, block, 64);
    damaged[10] ^= 0x55;
    EXPECT_FALSE(exchange.DecryptSessionKey(damaged, session, sizeof session));
    EXPECT_FALSE(exchange.DecryptSessionKey(block, session, 16));
    CKeyExchange other;
    ASSERT_TRUE(other.MakeKey());
    EXPECT_FALSE(other.DecryptSessionKey(block, session, sizeof session));

    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(pub);
}

}  // namespace
