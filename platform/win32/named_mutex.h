#pragma once
// Named mutexes that other processes of the same user can see, as the client and the launcher
// use them to know of each other ("kvclient.exe", "kvplay.exe").
//
// A mutex exists while some process holds a handle to it; it disappears when the last handle
// is closed or its process ends in any way, killed included. Each name is a lock file in the
// runtime folder: every handle holds a shared flock on "<name>.lock" (the mutex exists while
// someone holds it); ownership is an exclusive flock on "<name>.owner".
#include <cstdint>
#include <memory>
#include <string>

class NamedMutex {
public:
    ~NamedMutex();  // closes the handle (releasing ownership if held)
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // A handle to an existing mutex, or nullptr when no process has it open.
    static std::unique_ptr<NamedMutex> Open(const char* name);
    // A handle to the mutex, creating it when it does not exist. A newly created mutex is owned
    // by the caller when `initialOwner` is set; `alreadyExisted` tells which case happened (an
    // existing mutex is never owned on creation). nullptr when the runtime folder is unusable.
    static std::unique_ptr<NamedMutex> Create(const char* name, bool initialOwner, bool* alreadyExisted = nullptr);
    // True when some process has the mutex open.
    static bool Exists(const char* name);

    // Takes ownership, waiting up to `timeoutMs`; true when owned.
    bool Wait(uint32_t timeoutMs);
    // Gives ownership back; false when not owned.
    bool Release();
    bool Owned() const { return m_owned; }

private:
    NamedMutex() = default;
    int m_presence = -1;  // shared lock while the handle lives
    int m_owner = -1;     // exclusive lock while owned
    bool m_owned = false;
    std::string m_base;   // path of the lock files without their suffix
};

// The folder of lock files: $XDG_RUNTIME_DIR/tovarin, or /tmp/tovarin-<uid> without it. Made
// (mode 0700) when missing; empty when it is not a folder of this user (no mutex can then be
// made or seen).
std::string RuntimeFolder();
