/*
 * Runs procedures on detached threads whose shared handle carries the resume count, the end flag
 * and the result under one lock. StartWorker counts the worker, holds its body back until the
 * announcement is made, and the thread then stores the result and lowers the count. A separate
 * lock guards that count, which WaitForAllWorkers watches.
 */
#include "launcher/worker.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {
std::mutex g_countLock;
std::condition_variable g_countChanged;
int g_running = 0;
std::atomic<int> g_nextId{1};
thread_local CWorkerThread* t_current = nullptr;
}  // namespace

bool CWorkerThread::SuspendSelf() {
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this] { return m_resumes > 0; });
    --m_resumes;
    return true;
}

bool CWorkerThread::Resume() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_done) return false;
    ++m_resumes;
    // SuspendSelf and WaitDone wait on the same condition, so all waiters are woken and each tests
    // its own predicate.
    m_changed.notify_all();
    return true;
}

bool CWorkerThread::WaitDone(uint32_t ms) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_done; });
}

bool CWorkerThread::Done() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_done;
}

int CWorkerThread::Result() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_result;
}

WorkerHandle StartWorker(std::function<int()> body, std::function<void(int)> announce) {
    WorkerHandle handle(new CWorkerThread);
    handle->m_id = g_nextId++;
    {
        // Counted before the thread exists, so a WaitForAllWorkers that follows StartWorker cannot
        // find zero while this worker is still to run.
        std::lock_guard<std::mutex> lock(g_countLock);
        ++g_running;
    }
    // The body waits until the announcement is made.
    auto released = std::make_shared<std::promise<void>>();
    std::shared_future<void> go = released->get_future().share();
    // The captured handle keeps the object alive for the detached thread even if the caller drops
    // its own.
    std::thread([handle, go, body = std::move(body)] {
        t_current = handle.get();
        go.wait();
        int result = body();
        {
            std::lock_guard<std::mutex> lock(handle->m_lock);
            handle->m_done = true;
            handle->m_result = result;
            handle->m_changed.notify_all();
        }
        std::lock_guard<std::mutex> lock(g_countLock);
        // Lowered after m_done is set, so WaitDone may return true while RunningWorkers still
        // counts this worker.
        --g_running;
        g_countChanged.notify_all();
    }).detach();
    if (announce) announce(handle->m_id);
    released->set_value();
    return handle;
}

bool WaitForAllWorkers(uint32_t ms) {
    std::unique_lock<std::mutex> lock(g_countLock);
    return g_countChanged.wait_for(lock, std::chrono::milliseconds(ms), [] { return g_running == 0; });
}

int RunningWorkers() {
    std::lock_guard<std::mutex> lock(g_countLock);
    return g_running;
}

CWorkerThread* CurrentWorker() { return t_current; }
