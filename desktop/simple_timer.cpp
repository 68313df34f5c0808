/*
 * Runs every TSimpleTimer on one shared QObject, created by the first timer constructed and
 * deleted by the last one destroyed through a reference count. Starting a timer records its Qt
 * timer id against the object in a hash. Each timerEvent looks the id up and calls that object's
 * tick, which applies AutoDisable and then runs the handler. Stopping removes the id from the hash
 * before killing it, so a tick already queued finds no entry and is dropped.
 */
#include "desktop/simple_timer.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QTimerEvent>
#include <limits>

#include "desktop/desktop_log.h"

namespace zazirev {

// The one receiver of every simple timer's ticks; exists while any TSimpleTimer does.
class TSimpleTimerHandler final : public QObject {
public:
    // Each TSimpleTimer constructor calls this once and its destructor calls release once, so
    // RefCount equals the number of live timers.
    static TSimpleTimerHandler& acquire() {
        if (!instance_) instance_ = new TSimpleTimerHandler;
        ++instance_->RefCount;
        return *instance_;
    }
    static void release() {
        if (--instance_->RefCount == 0) {
            delete instance_;
            instance_ = nullptr;
        }
    }
    // Valid only between an acquire and its release; its callers are TSimpleTimer members, whose
    // object holds one.
    static TSimpleTimerHandler& get() { return *instance_; }

    int start(TSimpleTimer* timer, quint32 interval) {
        // startTimer takes an int, so larger intervals are clamped: 0xFFFFFFFF ms becomes
        // 2147483647 ms.
        const int capped = static_cast<int>(
            std::min<quint32>(interval, static_cast<quint32>(std::numeric_limits<int>::max())));
        const int id = startTimer(capped);
        // An id of 0 means Qt started no timer; nothing is recorded, and StartTimer reads it as
        // failure and leaves Enabled false.
        if (id != 0) timers_.insert(id, timer);
        return id;
    }
    void stop(int id) {
        timers_.remove(id);
        killTimer(id);
    }

protected:
    void timerEvent(QTimerEvent* event) override {
        TSimpleTimer* timer = timers_.value(event->timerId());
        if (!timer) {
            // Queued before its timer was killed or its object destroyed.
            qCDebug(lcDesktop) << "dropped a tick of a stopped timer" << event->timerId();
            return;
        }
        timer->tick();
    }

private:
    quint32 RefCount = 0;
    QHash<int, TSimpleTimer*> timers_;
    static inline TSimpleTimerHandler* instance_ = nullptr;
};

TSimpleTimer::TSimpleTimer() {
    TSimpleTimerHandler::acquire();
}

TSimpleTimer::TSimpleTimer(quint32 interval, Handler onTimer)
    : FInterval(interval), FOnTimer(std::move(onTimer)) {
    TSimpleTimerHandler::acquire();
}

TSimpleTimer::~TSimpleTimer() {
    if (FEnabled) StopTimer(true);
    TSimpleTimerHandler::release();
}

bool TSimpleTimer::StartTimer() {
    if (FInterval == 0) return false;
    // Restarting kills the old platform timer first, so each object has at most one id and a new
    // interval counts from now.
    if (FEnabled) killPlatformTimer();
    platformId_ = TSimpleTimerHandler::get().start(this, FInterval);
    FEnabled = platformId_ != 0;
    return FEnabled;
}

void TSimpleTimer::StopTimer(bool clearFlag) {
    if (clearFlag) FEnabled = false;
    killPlatformTimer();
}

void TSimpleTimer::killPlatformTimer() {
    if (platformId_ == 0) return;
    TSimpleTimerHandler::get().stop(platformId_);
    platformId_ = 0;
}

void TSimpleTimer::setEnabled(bool value) {
    if (value)
        StartTimer();
    else
        StopTimer(true);
}

void TSimpleTimer::setInterval(quint32 value) {
    if (value == FInterval) return;
    FInterval = value;
    if (!FEnabled) return;
    if (value != 0)
        StartTimer();
    else
        killPlatformTimer();  // Enabled keeps reading true
}

void TSimpleTimer::setOnTimer(Handler handler) {
    FOnTimer = std::move(handler);
    if (!FOnTimer && FEnabled) killPlatformTimer();  // Enabled keeps reading true
}

void TSimpleTimer::tick() {
    if (FAutoDisable) StopTimer(true);
    // The handler may destroy this timer; nothing of it is touched afterwards.
    if (FOnTimer) {
        // The copy keeps the callable alive while it runs, even when the handler replaces FOnTimer
        // or destroys the timer.
        const Handler handler = FOnTimer;
        handler(this);
    }
}

}  // namespace zazirev
