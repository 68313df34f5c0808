#pragma once

#include <QString>
#include <chrono>
#include <functional>

namespace e2e {

// A minimal X session manager (XSMP over ICE) for one client, driven by the test: it asks the
// client to save (a checkpoint, or the save before a shutdown) and then to die, as xsm, KDE and
// XFCE do. Programs started while it lives find it through SESSION_MANAGER.
class SessionManager {
public:
    SessionManager();
    ~SessionManager();
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    bool listening() const { return !networkIds_.isEmpty(); }
    bool waitForClient(std::chrono::milliseconds timeout);
    // "Save yourself", type Both, no interaction; true when the client reported it done.
    bool saveYourself(bool shutdown, std::chrono::milliseconds timeout);
    void die();

    // Called from the protocol library's callbacks.
    struct State;

private:
    void pump(std::chrono::milliseconds timeout);
    bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

    QString networkIds_;
    QByteArray previousSessionManager_;
    State* state_;
};

}  // namespace e2e
