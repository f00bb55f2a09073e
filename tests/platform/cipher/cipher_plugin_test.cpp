// Loading the cipher plug-in by absolute path, its operations and the digest of its file.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/cipher/cipher_plugin.h"

namespace {

// Hashes with OpenSSL directly, so the digest the plug-in loader reports is checked against a
// separate calculation. EVP_Digest sets n to the length it wrote, 16 for MD5, and only that part
// of the larger buffer is returned.
std::vector<uint8_t> Md5(const std::vector<uint8_t>& bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), out, &n, EVP_md5(), nullptr);
    return std::vector<uint8_t>(out, out + n);
}

std::vector<uint8_t> FileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(CipherPlugin, LoadsTheThreeOperationsAndDigestsTheFile) {
    CCipherPlugin plugin;
    ASSERT_TRUE(plugin.Load(SAMPLE_PLUGIN));
    ASSERT_NE(plugin.SetKey(), nullptr);
    ASSERT_NE(plugin.Encrypt(), nullptr);
    ASSERT_NE(plugin.Decrypt(), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(plugin.Digest(), plugin.Digest() + 16), Md5(FileBytes(SAMPLE_PLUGIN)));

    // The sample's set_key fills just the first 16 bytes of each schedule. The zero initialisers
    // give the rest a defined value.
    uint8_t key[32], enc[kCipherScheduleSize] = {}, dec[kCipherScheduleSize] = {};
    for (int i = 0; i < 32; ++i) key[i] = static_cast<uint8_t>(i * 7);
    // The sample folds both key halves and the low byte of the parameter into a mask; -3 counts as
    // 0xFD. For byte 0 that is 0x00 ^ 0x70 ^ 0xFD ^ 0x07 = 0x8A.
    plugin.SetKey()(key, -3, enc, dec);
    uint8_t block[16], original[16];
    for (int i = 0; i < 16; ++i) original[i] = block[i] = static_cast<uint8_t>('a' + i);
    // Input and output are the same buffer, which the sample allows because it builds the result
    // in a temporary array. 'a' (0x61) ^ 0x8A = 0xEB, rotated left by one is 0xD7, and that lands
    // at index 3; decrypt takes it back from there.
    plugin.Encrypt()(block, block, enc);
    EXPECT_NE(std::memcmp(block, original, 16), 0);
    plugin.Decrypt()(block, block, dec);
    EXPECT_EQ(std::memcmp(block, original, 16), 0);

    plugin.Unload();
    EXPECT_FALSE(plugin.Loaded());
    EXPECT_EQ(plugin.Encrypt(), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(plugin.Digest(), plugin.Digest() + 16), std::vector<uint8_t>(16, 0));
}

TEST(CipherPlugin, AMissingOperationStaysMissing) {
    // Only operations of the plug-in file itself count, never a namesake in a library it uses.
    CCipherPlugin plugin;
    // Load succeeds although one operation is absent, so a caller has to test each pointer before
    // using it.
    ASSERT_TRUE(plugin.Load(PARTIAL_PLUGIN));
    EXPECT_NE(plugin.SetKey(), nullptr);
    EXPECT_NE(plugin.Encrypt(), nullptr);
    EXPECT_EQ(plugin.Decrypt(), nullptr);
}

TEST(CipherPlugin, RefusesRelativeAndMissingFiles) {
    CCipherPlugin plugin;
    EXPECT_FALSE(plugin.Load("code.so"));
    EXPECT_FALSE(plugin.Load("sample/code.so"));
    EXPECT_FALSE(plugin.Load("/nonexistent/code.so"));
    EXPECT_FALSE(plugin.Load(""));
    EXPECT_FALSE(plugin.Loaded());
    EXPECT_EQ(std::vector<uint8_t>(plugin.Digest(), plugin.Digest() + 16), std::vector<uint8_t>(16, 0));
}

TEST(CipherPlugin, DefaultPathIsInTheProgramFolder) {
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder[0], '/');
    EXPECT_EQ(DefaultCipherPluginPath(), folder + "/code.so");
}

TEST(CipherPlugin, Md5OfFileRefusesFoldersAndEmptyFiles) {
    uint8_t digest[16];
    EXPECT_FALSE(Md5OfFile("/", digest));
    const char* empty = "empty_plugin_file";
    std::ofstream(empty).close();
    EXPECT_FALSE(Md5OfFile(empty, digest));
    // The checks above are EXPECTs, which carry on after a failure, so the file is removed from
    // the current folder either way.
    std::remove(empty);
}

}  // namespace
