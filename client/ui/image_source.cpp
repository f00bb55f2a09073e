// Reading a picture file's bytes through the engine's file layer.
#include "client/ui/image_file.h"
#include "platform/engine/file.h"

bool OpenImageFile(WFile& file, const char* path, int skip, int size, const uint8_t** bytes, size_t* length) {
    if (path == nullptr || skip < 0 || size < 0) return false;
    if (file.Open(path) != 0) return false;
    const size_t total = size_t(file.GetSize());
    if (size_t(skip) > total) return false;
    size_t available = total - size_t(skip);
    if (size > 0 && size_t(size) < available) available = size_t(size);
    *bytes = file.GetData() + skip;
    *length = available;
    return true;
}
