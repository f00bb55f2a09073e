#pragma once
// The optional cipher plug-in: a shared library in the program folder with three operations
// on 16-byte blocks. It is loaded by its absolute path only (never through the library search
// path), and the MD5 of the very file that was loaded is kept, because the server is told it.
#include <cstdint>
#include <string>

// set_key: session key (32 bytes), cipher parameter, encryption schedule, decryption schedule.
using CipherSetKeyFn = int (*)(const uint8_t* key, int parameter, uint8_t* encryptSchedule, uint8_t* decryptSchedule);
// encrypt / decrypt: input block, output block (may be the same block), schedule.
using CipherBlockFn = int (*)(const uint8_t* in, uint8_t* out, const uint8_t* schedule);

// Room each key schedule may use.
constexpr size_t kCipherScheduleSize = 244;

class CCipherPlugin {
public:
    CCipherPlugin() = default;
    ~CCipherPlugin();
    CCipherPlugin(const CCipherPlugin&) = delete;
    CCipherPlugin& operator=(const CCipherPlugin&) = delete;

    // Loads the library at `absolutePath` (a relative path is refused) and resolves the three
    // operations; one that the library itself does not export stays null. When the file is a
    // non-empty regular file its MD5 becomes the digest. Returns true when the library loaded.
    bool Load(const std::string& absolutePath);
    void Unload();

    bool Loaded() const { return m_handle != nullptr; }
    CipherSetKeyFn SetKey() const { return m_setKey; }
    CipherBlockFn Encrypt() const { return m_encrypt; }
    CipherBlockFn Decrypt() const { return m_decrypt; }
    // 16 bytes; all zero when nothing was loaded.
    const uint8_t* Digest() const { return m_digest; }

private:
    void* Resolve(const char* name) const;

    void* m_handle = nullptr;
    std::string m_path;
    CipherSetKeyFn m_setKey = nullptr;
    CipherBlockFn m_encrypt = nullptr;
    CipherBlockFn m_decrypt = nullptr;
    uint8_t m_digest[16] = {};
};

// The folder of the running program, without a trailing slash.
std::string ProgramFolder();
// Where the client looks for the plug-in: the program folder and the mapped "code.dll".
std::string DefaultCipherPluginPath();
// MD5 of a file's bytes into digest; false (digest zeroed) when the file is missing, not a
// regular file, empty or unreadable.
bool Md5OfFile(const std::string& path, uint8_t digest[16]);
