/*
 * Runs the manager side of XSMP over ICE for one test client: the constructor registers with the
 * SM library, listens on ICE sockets, publishes their network ids in SESSION_MANAGER and starts a
 * thread that calls pump in a loop. pump accepts connections and hands incoming messages to the
 * library, which calls the free functions here; newClient points every callback at the shared
 * State, and those callbacks set the flags that the test-side methods poll through waitUntil.
 * While the thread runs, library calls and State reads are made under State::lock, and the
 * destructor stops the thread before closing anything.
 */
#include "tests/e2e/session_manager.h"

#include <X11/SM/SMlib.h>
#include <poll.h>

#include <mutex>
#include <thread>
#include <vector>

namespace e2e {

// Reached by the callbacks through their manager_data pointer and by the test's calls through
// state_; while the pumping thread runs, its fields are touched only with lock held.
struct SessionManager::State {
    int listenCount = 0;
    IceListenObj* listenObjects = nullptr;
    std::vector<IceConn> connections;
    // The SmsConn from the latest newClient call; reset to null when a connection closes, and the
    // test-side methods treat null as no client.
    SmsConn client = nullptr;
    bool registered = false;
    // Set by the SaveYourselfDone callback; saveYourself clears it before each request so only an
    // answer to that request counts.
    bool saveDone = false;
    // The client waits for our answers at any time (its start-up blocks until it is
    // registered), so the protocol runs on a thread of its own; every library call is made
    // under this lock.
    std::mutex lock;
    // Checked by the pumping loop before each poll, so the thread ends within one 20 ms round
    // after the destructor sets it.
    bool stopping = false;
    std::thread pumping;
};

namespace {

Bool acceptAnyHost(char*) {
    return True;
}

// Answers RegisterClient with a newly generated id, ignoring any previous id the client offered;
// registered is raised whatever status the reply returned.
Status registerClient(SmsConn conn, SmPointer data, char*) {
    auto* state = static_cast<SessionManager::State*>(data);
    char* id = SmsGenerateClientID(conn);
    const Status status = SmsRegisterClientReply(conn, id);
    free(id);
    state->registered = true;
    return status;
}

void saveYourselfDone(SmsConn, SmPointer data, Bool) {
    static_cast<SessionManager::State*>(data)->saveDone = true;
}

// The ICE connection is fetched before SmsCleanUp, which releases conn, and is erased from
// connections so neither pump nor the destructor closes it a second time.
void closeConnection(SmsConn conn, SmPointer data, int count, char** reasons) {
    auto* state = static_cast<SessionManager::State*>(data);
    SmFreeReasons(count, reasons);
    if (state->client == conn) state->client = nullptr;
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    std::erase(state->connections, ice);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
}

// Properties are not kept; the callback owns the array and each property, so it frees them.
void setProperties(SmsConn, SmPointer, int count, SmProp** props) {
    for (int i = 0; i < count; ++i) SmFreeProperty(props[i]);
    free(props);
}
void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i) free(names[i]);
    free(names);
}
void getProperties(SmsConn conn, SmPointer) {
    SmsReturnProperties(conn, 0, nullptr);
}
void interactRequest(SmsConn conn, SmPointer, int) {
    SmsInteract(conn);
}
void interactDone(SmsConn, SmPointer, Bool) {}
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void phase2Request(SmsConn conn, SmPointer) {
    SmsSaveYourselfPhase2(conn);
}

// Each new connection becomes the client, replacing any earlier one; the mask gains the bit for
// each callback set, and returning 1 accepts the client.
Status newClient(SmsConn conn, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks,
                 char**) {
    auto* state = static_cast<SessionManager::State*>(data);
    state->client = conn;
    *mask = 0;
    auto set = [&](auto& slot, auto callback, unsigned long bit) {
        slot.callback = callback;
        slot.manager_data = data;
        *mask |= bit;
    };
    set(callbacks->register_client, registerClient, SmsRegisterClientProcMask);
    set(callbacks->interact_request, interactRequest, SmsInteractRequestProcMask);
    set(callbacks->interact_done, interactDone, SmsInteractDoneProcMask);
    set(callbacks->save_yourself_request, saveYourselfRequest, SmsSaveYourselfRequestProcMask);
    set(callbacks->save_yourself_phase2_request, phase2Request, SmsSaveYourselfP2RequestProcMask);
    set(callbacks->save_yourself_done, saveYourselfDone, SmsSaveYourselfDoneProcMask);
    set(callbacks->close_connection, closeConnection, SmsCloseConnectionProcMask);
    set(callbacks->set_properties, setProperties, SmsSetPropertiesProcMask);
    set(callbacks->delete_properties, deleteProperties, SmsDeletePropertiesProcMask);
    set(callbacks->get_properties, getProperties, SmsGetPropertiesProcMask);
    return 1;
}

}  // namespace

SessionManager::SessionManager()
    : previousSessionManager_(qgetenv("SESSION_MANAGER")), state_(new State) {
    // On failure the text is only written, never reported: networkIds_ stays empty, so listening()
    // is false and no thread starts.
    char error[256] = {};
    if (!SmsInitialize("zazirev-test", "1.0", newClient, state_, acceptAnyHost, sizeof error,
                       error))
        return;
    if (!IceListenForConnections(&state_->listenCount, &state_->listenObjects, sizeof error, error))
        return;
    for (int i = 0; i < state_->listenCount; ++i)
        IceSetHostBasedAuthProc(state_->listenObjects[i], acceptAnyHost);
    char* ids = IceComposeNetworkIdList(state_->listenCount, state_->listenObjects);
    networkIds_ = QString::fromLatin1(ids);
    free(ids);
    qputenv("SESSION_MANAGER", networkIds_.toLatin1());
    // The loop holds the lock across a whole poll of up to 20 ms and releases it between rounds,
    // which is when waitUntil, saveYourself and die can take it.
    state_->pumping = std::thread([this] {
        for (;;) {
            std::lock_guard guard(state_->lock);
            if (state_->stopping) return;
            pump(std::chrono::milliseconds(20));
        }
    });
}

SessionManager::~SessionManager() {
    if (state_->pumping.joinable()) {
        {
            std::lock_guard guard(state_->lock);
            state_->stopping = true;
        }
        // Joined before any connection is closed, so no callback runs during the teardown.
        state_->pumping.join();
    }
    for (IceConn ice : state_->connections) {
        IceSetShutdownNegotiation(ice, False);
        IceCloseConnection(ice);
    }
    if (state_->listenObjects) IceFreeListenObjs(state_->listenCount, state_->listenObjects);
    delete state_;
    if (previousSessionManager_.isEmpty())
        qunsetenv("SESSION_MANAGER");
    else
        qputenv("SESSION_MANAGER", previousSessionManager_);
}

void SessionManager::pump(std::chrono::milliseconds timeout) {
    std::vector<pollfd> fds;
    for (int i = 0; i < state_->listenCount; ++i)
        fds.push_back({IceGetListenConnectionNumber(state_->listenObjects[i]), POLLIN, 0});
    for (IceConn ice : state_->connections) fds.push_back({IceConnectionNumber(ice), POLLIN, 0});
    if (::poll(fds.data(), fds.size(), static_cast<int>(timeout.count())) <= 0) return;
    for (int i = 0; i < state_->listenCount; ++i) {
        if (!(fds[i].revents & POLLIN)) continue;
        IceAcceptStatus status;
        if (IceConn ice = IceAcceptConnection(state_->listenObjects[i], &status))
            state_->connections.push_back(ice);
    }
    // A copy, because closeConnection, run from inside IceProcessMessages, erases from
    // state_->connections.
    const std::vector<IceConn> connections = state_->connections;
    for (std::size_t i = 0; i < connections.size(); ++i) {
        if (!(fds[state_->listenCount + i].revents & (POLLIN | POLLHUP))) continue;
        // An I/O error means the peer went without CloseConnection, so the connection is dropped
        // and closed here.
        if (IceProcessMessages(connections[i], nullptr, nullptr) == IceProcessMessagesIOError) {
            std::erase(state_->connections, connections[i]);
            IceSetShutdownNegotiation(connections[i], False);
            IceCloseConnection(connections[i]);
            state_->client = nullptr;
        }
    }
}

// Checks condition under the lock every 20 ms until it holds or the deadline passes; it is checked
// before the deadline, so a zero timeout still checks once.
bool SessionManager::waitUntil(const std::function<bool()>& condition,
                               std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        {
            std::lock_guard guard(state_->lock);
            if (condition()) return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool SessionManager::waitForClient(std::chrono::milliseconds timeout) {
    return waitUntil([this] { return state_->registered && state_->client; }, timeout);
}

bool SessionManager::saveYourself(bool shutdown, std::chrono::milliseconds timeout) {
    {
        std::lock_guard guard(state_->lock);
        if (!state_->client) return false;
        state_->saveDone = false;
        SmsSaveYourself(state_->client, SmSaveBoth, shutdown ? True : False, SmInteractStyleNone,
                        False);
    }
    // Also stops when the connection closes; saveDone then stays false and false is returned.
    if (!waitUntil([this] { return state_->saveDone || !state_->client; }, timeout)) return false;
    std::lock_guard guard(state_->lock);
    // Only a checkpoint gets SaveComplete; after a save for shutdown the client is left waiting
    // for die.
    if (state_->saveDone && state_->client && !shutdown) SmsSaveComplete(state_->client);
    return state_->saveDone;
}

void SessionManager::die() {
    std::lock_guard guard(state_->lock);
    if (state_->client) SmsDie(state_->client);
}

}  // namespace e2e
