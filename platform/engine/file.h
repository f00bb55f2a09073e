#pragma once
// Reading the game's files: from the open data packs first (zip archives named *.dat), then
// from loose files in the game folder (the current directory). Names may use '\' or '/' and
// any letter case.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Called when a game file is there but cannot be read: a pack that is no readable archive, or a
// pack entry that does not unpack (a cut or garbled file). `file` names it ("menu/login.dat", or
// "menu/login.dat:menu/login/login.tca" for an entry); the reader then goes on as if the file
// were missing. May be called on any thread that reads files, never with the pack lock held.
using FileDamageHandler = void (*)(const char* file, const char* why);
void SetFileDamageHandler(FileDamageHandler handler);
bool HasFileDamageHandler();

class WFile {
public:
    WFile() = default;
    WFile(const WFile&) = delete;
    WFile& operator=(const WFile&) = delete;
    ~WFile() { Close(); }

    // Makes the files of a pack readable by name until CloseDataFile. Opening a pack that is
    // already open does nothing. Returns 0 on success, -1 when the pack cannot be read.
    static int OpenDataFile(const char* pack);
    // Makes files held in memory readable as the pack `pack` (as if it had been read from a zip
    // archive of that name), in place of a pack of that name already open. Tests and fuzz
    // targets feed the readers this way.
    static int OpenMemoryDataFile(const char* pack,
                                  const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files);
    // Forgets a pack; later opens no longer find its files.
    static void CloseDataFile(const char* pack);
    // Forgets every pack (shutdown and tests).
    static void CloseAllDataFiles();
    static bool IsDataFileOpen(const char* pack);

    // Opens a file; 0 on success (the size is then known), -1 when no pack or folder has it.
    int Open(const char* path);
    // Same as Open: the whole file is held in memory and reachable through GetData.
    int Load(const char* path) { return Open(path); }
    // Reads up to `count` bytes at the current position; returns the bytes read (also stored
    // in *readOut when given). Reading past the end yields fewer bytes, never garbage.
    int Read(void* buffer, int count, int* readOut = nullptr);
    // Moves the position forward (clamped to the end); returns the new position.
    int Skip(int count);
    int Tell() const { return int(m_pos); }
    void Close();

    bool IsOpen() const { return m_open; }
    int GetSize() const { return int(m_data.size()); }
    const uint8_t* GetData() const { return m_data.data(); }
    // Where the open file came from: the pack's path, or empty for a loose file.
    const std::string& GetSource() const { return m_source; }

    // A path with '\' turned into '/', made relative to the game folder when it lies inside
    // it, and looked up case-insensitively on disk. Empty when nothing matches.
    static std::string FindLooseFile(const char* path);
    // The lookup key of a name inside packs: '/' separators, no leading "./" or "/", ASCII
    // letters lower-cased (trail bytes of double-byte characters are left alone).
    static std::string PackKey(const char* path);

private:
    std::vector<uint8_t> m_data;
    size_t m_pos = 0;
    bool m_open = false;
    std::string m_source;
};
