#pragma once

#include <QtGlobal>
#include <functional>

namespace zazirev {

// A small timer without a window or a QObject of its own. Every timer's ticks arrive at one
// process-wide receiver, which maps the platform timer back to its TSimpleTimer and drops ticks
// of timers that no longer exist.
//
// Enabled is the wish to tick; while the interval is 0 or no handler is set it can read true
// with no platform timer running (a later interval or handler does not restart it by itself,
// except a non-zero Interval while enabled).
class TSimpleTimer {
public:
    using Handler = std::function<void(TSimpleTimer* sender)>;

    TSimpleTimer();  // 1000 ms, no handler, not enabled
    TSimpleTimer(quint32 interval, Handler onTimer);
    ~TSimpleTimer();
    TSimpleTimer(const TSimpleTimer&) = delete;
    TSimpleTimer& operator=(const TSimpleTimer&) = delete;

    bool Enabled() const { return FEnabled; }
    void setEnabled(bool value);
    quint32 Interval() const { return FInterval; }
    void setInterval(quint32 value);
    bool AutoDisable() const { return FAutoDisable; }
    // Switches the timer off before each tick is delivered: it ticks once per start.
    void setAutoDisable(bool value) { FAutoDisable = value; }
    qint32 Tag() const { return FTag; }
    void setTag(qint32 value) { FTag = value; }
    const Handler& OnTimer() const { return FOnTimer; }
    void setOnTimer(Handler handler);

    // Whether a platform timer is running for this object right now.
    bool isTicking() const { return platformId_ != 0; }

private:
    friend class TSimpleTimerHandler;

    bool StartTimer();
    void StopTimer(bool clearFlag);
    void killPlatformTimer();
    void tick();

    int platformId_ = 0;  // the running platform timer, 0 when none
    bool FEnabled = false;
    quint32 FInterval = 1000;
    bool FAutoDisable = false;
    qint32 FTag = 0;
    Handler FOnTimer;
};

}  // namespace zazirev
