/*
 * Loads a file with every byte bitwise inverted into a string, and takes tab-indented text apart
 * line by line: OutlineDepth leaves pos after the leading tabs, where OutlineLine can read the
 * rest and find the next line.
 */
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

int OutlineDepth(const std::string& text, size_t* pos, int maxDepth) {
    int tabs = 0;
    while (*pos < text.size() && text[*pos] == '\t') ++*pos, ++tabs;
    // The cap limits only the result: four tabs with maxDepth 2 give 2, yet pos moves by 4.
    return tabs > maxDepth ? maxDepth : tabs;
}

std::string OutlineLine(const std::string& text, size_t pos, size_t* next) {
    const size_t lf = text.find('\n', pos);
    size_t end = lf == std::string::npos ? text.size() : lf;
    *next = lf == std::string::npos ? text.size() : lf + 1;
    if (end > pos && text[end - 1] == '\r') --end;
    return text.substr(pos, end - pos);
}
