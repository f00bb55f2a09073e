#pragma once
// A lock file inside the game folder. Every launcher that works in the folder sees it, whoever
// started it (another session, another account sharing the folder, a start outside the desktop):
// unlike the runtime folder's mutexes it does not depend on the starter's environment. The lock
// ends with the last process that holds it, killed ones included.
#include <string>

class CFolderLock {
public:
    enum Result { kTaken, kHeld, kUnavailable };

    explicit CFolderLock(std::string path) : m_path(std::move(path)) {}
    ~CFolderLock();
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

    // Takes the lock without waiting: kHeld when another holder has it, kUnavailable when the
    // lock file can be neither made nor opened (`error` says why).
    Result TryTake(std::string* error = nullptr);
    bool Taken() const { return m_fd >= 0; }
    void Release();

private:
    std::string m_path;
    int m_fd = -1;
};
