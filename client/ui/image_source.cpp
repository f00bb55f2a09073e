// Reading a picture file's bytes through the engine's file layer.
#include "client/shell/damaged_files.h"
#include "client/ui/image_file.h"
#include "platform/engine/file.h"

int ReadImageFile(const char* path, int skip, int size, const std::function<int(const uint8_t*, size_t)>& read) {
    if (path == nullptr || skip < 0 || size < 0) return kImageLoadError;
    WFile file;
    if (file.Open(path) != 0) return kImageLoadError;
    const size_t total = size_t(file.GetSize());
    if (size_t(skip) > total) {
        ReportDamagedFile(path, "shorter than the picture it should hold");
        return kImageLoadError;
    }
    size_t available = total - size_t(skip);
    if (size > 0 && size_t(size) < available) available = size_t(size);
    const int result = read(file.GetData() + skip, available);
    // The file is there but is no picture of its kind: named once, and the holder stays empty.
    if (result == kImageLoadError) ReportDamagedFile(path, "not a picture of its kind");
    return result;
}
