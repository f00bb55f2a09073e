#include "launcher/launcher_state.h"

#include "launcher/bt_download.h"
#include "launcher/common.h"
#include "launcher/play_dlg.h"
#include "platform/engine/frame_pacing.h"

namespace {
// The bar has 50 cells: a percentage shows as the whole cells it fills.
constexpr int kProgressCells = 50;
}  // namespace

LauncherState CLauncherState::Create() {
    LauncherState state(new CLauncherState);
    state->m_uiThread = std::this_thread::get_id();
    return state;
}

CLauncherState::~CLauncherState() {
    if (m_btSink) DestroyBtSink(m_btSink);
    for (Request& r : m_queue)
        if (r.kind == Request::Command && r.id == kBtProgressCommand) delete reinterpret_cast<BtProgressRecord*>(r.lParam);
}

void CLauncherState::Push(Request request) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_closed) {
            m_queue.push_back(std::move(request));
            // Taken in the UI loop's next turn, which comes at once.
            WakeMessageLoop();
            return;
        }
    }
    // Nobody takes it any more.
    if (request.kind == Request::Command && request.id == kBtProgressCommand)
        delete reinterpret_cast<BtProgressRecord*>(request.lParam);
}

void CLauncherState::Post(UiCall call) {
    Request r{Request::Call, {}, 0, 0, nullptr, std::move(call)};
    Push(std::move(r));
}

void CLauncherState::PostCommand(int id, intptr_t lParam) {
    Request r{Request::Command, {}, id, lParam, nullptr, nullptr};
    Push(std::move(r));
}

int CLauncherState::ShowMessage(const char* text, bool) {
    if (!text) return 0;
    if (m_endRequested || m_closed) {
        // The launcher ends: a box would keep it waiting for an answer that never comes. The
        // text goes to the log.
        WriteLauncherLogF("Not shown while ending: %s\n", text);
        return 1;
    }
    if (OnUiThread()) {
        Post([shown = std::string(text)](CPlayDlg& dlg) { dlg.ShowMessage(shown.c_str()); });
        return 1;
    }
    auto wait = std::make_shared<MessageWait>();
    Push(Request{Request::Message, text, 0, 0, wait, nullptr});
    std::unique_lock<std::mutex> lock(m_lock);
    m_answered.wait(lock, [&] { return wait->answered || m_closed; });
    return 1;
}

int CLauncherState::ShowWarning(const char* text) { return ShowMessage(TranslateText(text)); }

void CLauncherState::RequestQuit() { Push(Request{Request::Quit, {}, 0, 0, nullptr, nullptr}); }

void CLauncherState::SetStatus(const std::string& text) {
    Post([text](CPlayDlg& dlg) { dlg.SetStatus(text); });
}

void CLauncherState::SetTitle() {
    Post([](CPlayDlg& dlg) { dlg.SetTitle(); });
}

void CLauncherState::SetStartEnabled(bool enabled) {
    Post([enabled](CPlayDlg& dlg) { dlg.SetStartEnabled(enabled); });
}

void CLauncherState::OpenPatchPage() {
    // A launcher on its way out opens no page.
    Post([](CPlayDlg& dlg) {
        if (!g_launcherStop) dlg.OpenPatchPage();
    });
}

void CLauncherState::SetProgress(int percent) {
    m_progress = percent * kProgressCells / 100 * 100 / kProgressCells;
    Invalidate();
}

void CLauncherState::Invalidate() {
    m_dirty = true;
    if (!OnUiThread()) WakeMessageLoop();
}

WorkerHandle CLauncherState::Start(std::function<int(const LauncherState&)> body, std::function<void(int)> announce) {
    if (m_closed) return nullptr;
    LauncherState self = shared_from_this();
    return StartWorker([self, body = std::move(body)] { return body(self); }, std::move(announce));
}

std::deque<CLauncherState::Request> CLauncherState::TakeRequests() {
    std::deque<Request> taken;
    std::lock_guard<std::mutex> lock(m_lock);
    taken.swap(m_queue);
    return taken;
}

void CLauncherState::Answer(const std::shared_ptr<MessageWait>& wait) {
    if (!wait) return;
    std::lock_guard<std::mutex> lock(m_lock);
    wait->answered = true;
    m_answered.notify_all();
}

void CLauncherState::Close() {
    std::deque<Request> dropped;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_closed = true;
        dropped.swap(m_queue);
        m_answered.notify_all();
    }
    for (Request& r : dropped)
        if (r.kind == Request::Command && r.id == kBtProgressCommand) delete reinterpret_cast<BtProgressRecord*>(r.lParam);
    if (CBtEventSink* sink = TakeBtSink(*this)) DestroyBtSink(sink);
    // A download slot that suspended itself for a BitTorrent download is woken, so that it
    // ends now rather than wait for a resume that no longer comes.
    WorkerHandle slot;
    {
        std::lock_guard<std::mutex> lock(m_shared);
        slot = m_slotThread;
    }
    if (slot) slot->Resume();
}

CBtEventSink* TakeBtSink(CLauncherState& state) {
    std::lock_guard<std::mutex> lock(state.m_shared);
    CBtEventSink* sink = state.m_btSink;
    state.m_btSink = nullptr;
    return sink;
}
