#pragma once
// Writes a data pack: a zip archive (named *.dat) of files stored under their names as the
// client asks for them ("menu/share/newbutton.tca").
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mkgame {

class PackWriter {
public:
    // Adds or replaces a file.
    void Add(const std::string& name, std::vector<uint8_t> bytes);
    bool Has(const std::string& name) const { return m_files.count(name) != 0; }
    size_t Count() const { return m_files.size(); }
    const std::map<std::string, std::vector<uint8_t>>& Files() const { return m_files; }
    // Writes the archive (compressed); false with a reason in `error` when it cannot.
    bool Write(const std::string& path, std::string* error) const;

private:
    std::map<std::string, std::vector<uint8_t>> m_files;
};

}  // namespace mkgame
