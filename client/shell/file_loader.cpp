/*
 * Loads whole files into memory. LoadFileToMemory goes through a replaceable reader, by default
 * ReadDataFile over the engine's WFile, while ReadPlainFile streams a file itself in chunks. All
 * three refuse files above kMaxLoadedFileSize.
 */
#include "client/shell/file_loader.h"

#include <cstdio>
#include <cstring>

#include "platform/engine/file.h"
#include "platform/win32/path.h"

namespace {
DataFileReader g_reader = nullptr;
constexpr size_t kMinLoadedFileSize = 1000;
}  // namespace

void SetDataFileReader(DataFileReader reader) { g_reader = reader; }

bool ReadPlainFile(const char* path, std::vector<char>& bytes) {
    bytes.clear();
    FILE* f = OpenResolvedFile(path, "rb");
    if (!f) return false;
    char chunk[16384];
    size_t n;
    bool ok = true;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // Tested before the append, so bytes never grows past the limit; after a refusal or a read
        // error it still holds the part read so far.
        if (bytes.size() + n > kMaxLoadedFileSize) {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (std::ferror(f)) ok = false;
    std::fclose(f);
    return ok;
}

bool ReadDataFile(const char* path, std::vector<char>& bytes) {
    bytes.clear();
    WFile file;
    if (!path || file.Open(path) != 0) return false;
    const size_t size = size_t(file.GetSize());
    if (size > kMaxLoadedFileSize) return false;
    bytes.assign(file.GetData(), file.GetData() + size);
    return true;
}

bool LoadFileToMemory(const char* path, std::unique_ptr<char[]>& buffer, size_t& length) {
    if (!path) return false;
    std::vector<char> bytes;
    if (!(g_reader ? g_reader : ReadDataFile)(path, bytes)) return false;
    // The upper limit is tested again since a replaced reader need not keep it; 999 bytes fail,
    // 1,000 pass.
    if (bytes.size() < kMinLoadedFileSize || bytes.size() > kMaxLoadedFileSize) return false;
    auto out = std::make_unique<char[]>(bytes.size() + 1);
    std::memcpy(out.get(), bytes.data(), bytes.size());
    out[bytes.size()] = '\0';
    buffer = std::move(out);
    length = bytes.size();
    return true;
}
