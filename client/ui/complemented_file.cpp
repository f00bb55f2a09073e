#include "client/ui/complemented_file.h"

#include "platform/engine/file.h"

bool ReadComplementedFile(const char* path, std::string* out, size_t limit) {
    out->clear();
    WFile file;
    if (!path || file.Open(path) != 0) return false;
    size_t size = static_cast<size_t>(file.GetSize());
    if (size > limit) size = limit;
    const uint8_t* bytes = file.GetData();
    out->resize(size);
    for (size_t i = 0; i < size; ++i) (*out)[i] = static_cast<char>(~bytes[i]);
    file.Close();
    return true;
}
