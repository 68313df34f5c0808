#pragma once

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

struct wl_display;
struct wl_event_loop;
struct wl_event_source;
struct wl_global;

namespace zazirev::test {

// How the program that made a copy answers a request for its content. Each piece goes out in
// one write() call, as Qt's own data source writes, and a short write ends the answer as it
// would for such a program.
struct Serving {
    int pieces = 1;
    std::chrono::milliseconds gap{0};  // before each piece after the first
    int silentAfter = -1;  // pieces written before the owner falls silent, holding the pipe open
};

// A copy made by another program: the types it offers, in order, with their content.
struct Copy {
    std::vector<std::pair<QByteArray, QByteArray>> types;
    Serving serving;
};

// A Wayland compositor of the test's own, for what no packaged one does: a seat and either or
// both data-control managers (ext_data_control_v1, zwlr_data_control_unstable_v1) on a socket in
// a folder of its own, served on a thread of its own. It makes copies as other programs would,
// serves their content through the pipe a reader passes, and records what its clients asked.
// A client's own data-control source becomes the clipboard as on a real compositor.
//
// Its methods may be called from any thread, also while a client on the calling thread waits in
// its own event loop.
class FakeCompositor {
public:
    enum Managers { kExt = 1, kWlr = 2, kBoth = kExt | kWlr };

    explicit FakeCompositor(int managers);
    ~FakeCompositor();
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    // For WAYLAND_DISPLAY: the socket's absolute path. Empty when it could not be set up.
    QByteArray socketPath() const { return socketPath_; }

    // Makes copy the clipboard: every data-control device hears of a new offer.
    void select(const Copy& copy);
    // Ends clipboard access: every data-control device is sent "finished".
    void finishDevices();
    // The seat goes away, as when its input devices are unplugged; nothing else is said.
    void removeSeat();
    // The compositor ends: every client's connection is closed.
    void shutDown();

    // What the clients asked for, in order.
    struct Request {
        QByteArray protocol;  // the manager's interface name
        QByteArray mime;
    };
    std::vector<Request> requests();
    // Interface names of the managers bound, and of the devices created, in order.
    QList<QByteArray> boundManagers();
    QList<QByteArray> devices();
    // How often a client emptied the clipboard (set_selection with no source).
    int emptyings();
    // Whether the clipboard has an owner.
    bool hasSelection();

    struct State;

private:
    // Runs f on the compositor's thread and returns its result.
    template <class F>
    auto call(F f) -> decltype(f());
    void post(std::function<void()> job);
    void run();

    QTemporaryDir folder_;
    QByteArray socketPath_;
    wl_display* display_ = nullptr;
    wl_event_loop* loop_ = nullptr;
    int wakeFd_ = -1;
    wl_event_source* wake_ = nullptr;
    bool running_ = true;
    std::unique_ptr<State> state_;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::thread thread_;
};

template <class F>
auto FakeCompositor::call(F f) -> decltype(f()) {
    if (!thread_.joinable()) return f();  // shut down: nothing runs there any more
    std::packaged_task<decltype(f())()> task(std::move(f));
    auto result = task.get_future();
    post([&task] { task(); });
    return result.get();
}

}  // namespace zazirev::test
