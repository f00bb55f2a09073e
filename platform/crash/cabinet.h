#pragma once
// Writes Microsoft cabinet files (.cab): files are added under their own names with MSZIP
// compression, their last-write time (local time) and their attributes, and the cabinet is
// written when it is flushed. A cabinet never replaces a file that is already there.
#include <cstdint>
#include <string>

struct _GCabCabinet;
struct _GCabFolder;

class CCabinet {
public:
    // Largest amount of file data in one cabinet. All files share one compressed folder: the
    // cabinet writer on this system cannot write more than one.
    static constexpr uint64_t kMaxCabinetSize = 1000000000;

    CCabinet() = default;
    virtual ~CCabinet();
    CCabinet(const CCabinet&) = delete;
    CCabinet& operator=(const CCabinet&) = delete;

    // Starts a cabinet to be written at `cabPath` ("\" or "/" separates the folder; a bare name
    // means the current folder). Any cabinet in progress is dropped.
    bool Create(const char* cabPath);
    // Adds the file under the part of its path after the last separator. Reads it now, so the
    // file may go away before Flush. On failure the cabinet in progress is dropped.
    bool AddFile(const char* path);
    // Writes the cabinet and ends it. Fails (and writes nothing) when the file exists already.
    bool Flush();
    // One-file cabinet: `cabName` defaults to "<path>.cab".
    bool CreateCab(const char* path, const char* cabName = nullptr);

    // Whether a cabinet is in progress (between Create and Flush).
    bool IsOpen() const { return m_cabinet != nullptr; }
    // The file the cabinet in progress will be written to.
    const std::string& Path() const { return m_path; }

private:
    void Destroy();

    _GCabCabinet* m_cabinet = nullptr;
    _GCabFolder* m_folder = nullptr;
    uint64_t m_totalBytes = 0;
    std::string m_path;
};
