#pragma once
// The launcher's worker threads: each runs one procedure to its end. A worker may suspend
// itself until another thread resumes it; a resume that comes first is kept, so the two can
// never miss each other.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class CWorkerThread {
public:
    int Id() const { return m_id; }
    // Blocks the calling thread (the worker itself) until Resume is called (at once when a
    // resume is already waiting). Returns true.
    bool SuspendSelf();
    // Lets the suspended worker go on; false when the worker has already ended.
    bool Resume();
    // Waits up to `ms` for the worker to end; true when it has.
    bool WaitDone(uint32_t ms);
    bool Done();
    int Result();

private:
    friend std::shared_ptr<CWorkerThread> StartWorker(std::function<int()> body, std::function<void(int)> announce);
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_id = 0;
    int m_resumes = 0;
    bool m_done = false;
    int m_result = 0;
};

using WorkerHandle = std::shared_ptr<CWorkerThread>;

// Starts a detached worker running `body`; its result is kept in the handle. `announce`, when
// given, is called on the starting thread with the new worker's id once the thread exists and
// before its body runs, so that what it writes (a log line that names the thread) comes before
// anything the worker writes.
WorkerHandle StartWorker(std::function<int()> body, std::function<void(int)> announce = {});
// The worker the calling thread runs, or null on a thread that is no worker.
CWorkerThread* CurrentWorker();
// Waits up to `ms` until no worker runs (for tests and orderly exits).
bool WaitForAllWorkers(uint32_t ms);
int RunningWorkers();
