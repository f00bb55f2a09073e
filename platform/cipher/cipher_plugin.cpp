/*
 * Loads the cipher library, binds its three operations and keeps the MD5 of its file; helpers find
 * the program folder and hash files. Load starts from an unloaded state, so a failed call leaves
 * no operation or digest from an earlier library. The operation pointers are valid only until the
 * next Load, Unload or destruction.
 */
#include "platform/cipher/cipher_plugin.h"

#include <dlfcn.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/win32/program_name.h"

CCipherPlugin::~CCipherPlugin() { Unload(); }

bool CCipherPlugin::Load(const std::string& absolutePath) {
    Unload();
    if (absolutePath.empty() || absolutePath[0] != '/') return false;
    m_handle = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) return false;
    // Must be set before the Resolve calls, which compare each symbol's file with it.
    m_path = absolutePath;
    m_setKey = reinterpret_cast<CipherSetKeyFn>(Resolve("set_key"));
    m_encrypt = reinterpret_cast<CipherBlockFn>(Resolve("encrypt"));
    m_decrypt = reinterpret_cast<CipherBlockFn>(Resolve("decrypt"));
    // The result does not decide the load: if hashing fails, the digest stays zero and Load still
    // returns true.
    Md5OfFile(absolutePath, m_digest);
    return true;
}

void CCipherPlugin::Unload() {
    m_setKey = nullptr;
    m_encrypt = nullptr;
    m_decrypt = nullptr;
    std::memset(m_digest, 0, sizeof m_digest);
    if (m_handle) dlclose(m_handle);
    m_handle = nullptr;
    m_path.clear();
}

void* CCipherPlugin::Resolve(const char* name) const {
    void* symbol = dlsym(m_handle, name);
    if (!symbol) return nullptr;
    // dlsym also searches the libraries the plug-in depends on (libcrypt has an old
    // "encrypt"); only an operation defined by the plug-in file itself counts.
    Dl_info info;
    if (!dladdr(symbol, &info) || !info.dli_fname || m_path != info.dli_fname) return nullptr;
    return symbol;
}

std::string ProgramFolder() {
    char path[4096];
    // readlink adds no terminator, so one byte is kept free for it.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = 0;
    char* slash = std::strrchr(path, '/');
    if (!slash) return ".";
    if (slash == path) return "/";
    *slash = 0;
    return path;
}

std::string DefaultCipherPluginPath() {
    std::string folder = ProgramFolder();
    // The root folder "/" already ends in a slash. The fallback "." gives a relative path, which
    // Load refuses.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + ProgramFileName("code.dll");
}

bool Md5OfFile(const std::string& path, uint8_t digest[16]) {
    std::memset(digest, 0, 16);
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1;
    std::vector<unsigned char> chunk(65536);
    size_t n;
    while (ok && (n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) ok = EVP_DigestUpdate(ctx, chunk.data(), n) == 1;
    // fread returns 0 both at the end and on an error; without this test a partly read file would
    // yield a digest.
    ok = ok && !std::ferror(file);
    unsigned int length = 0;
    unsigned char out[EVP_MAX_MD_SIZE];
    ok = ok && EVP_DigestFinal_ex(ctx, out, &length) == 1 && length == 16;
    // Copied only after full success, so the caller sees either a whole MD5 or zeros.
    if (ok) std::memcpy(digest, out, 16);
    EVP_MD_CTX_free(ctx);
    std::fclose(file);
    return ok;
}
