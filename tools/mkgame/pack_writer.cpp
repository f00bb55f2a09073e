#include "tools/mkgame/pack_writer.h"

#include <zip.h>

#include <cstdio>

namespace mkgame {

namespace {
constexpr size_t kStoredBelow = 16 * 1024;
}

void PackWriter::Add(const std::string& name, std::vector<uint8_t> bytes) { m_files[name] = std::move(bytes); }

bool PackWriter::Write(const std::string& path, std::string* error) const {
    std::remove(path.c_str());
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        *error = path + ": " + zip_error_strerror(&e);
        zip_error_fini(&e);
        return false;
    }
    for (const auto& [name, bytes] : m_files) {
        // The archive reads the data when it is closed; the map outlives that.
        zip_source_t* src = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        const zip_int64_t index =
            src ? zip_file_add(zip, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        // Small pictures are stored as they are: starting a compressor costs more than they
        // save, and tests make many folders. Large ones are compressed quickly.
        const bool small = bytes.size() < kStoredBelow;
        if (index < 0 ||
            zip_set_file_compression(zip, zip_uint64_t(index), small ? ZIP_CM_STORE : ZIP_CM_DEFLATE, small ? 0 : 1) != 0) {
            if (src && index < 0) zip_source_free(src);
            *error = path + ": " + zip_strerror(zip);
            zip_discard(zip);
            return false;
        }
    }
    if (zip_close(zip) != 0) {
        *error = path + ": " + zip_strerror(zip);
        zip_discard(zip);
        return false;
    }
    return true;
}

}  // namespace mkgame
