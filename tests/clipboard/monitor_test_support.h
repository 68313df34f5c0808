#pragma once

#include <QAction>
#include <QCheckBox>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "capture/clipboard_monitor.h"
#include "capture/tone.h"

namespace zazirev::test {

// Records tones instead of playing them.
class RecordingToneOutput final : public ToneOutput {
public:
    void tone(int freq, int durationMs) override { tones.emplace_back(freq, durationMs); }
    void pause(int) override {}
    std::vector<std::pair<int, int>> tones;
};

// Records what the displays are told, in order, into a shared log.
class LoggingDisplays final : public MonitorDisplays {
public:
    explicit LoggingDisplays(QStringList& log) : log_(log) {}
    void monitoringStarting() override { log_ << QStringLiteral("displays: starting"); }
    void monitoringStarted() override { log_ << QStringLiteral("displays: started"); }
    void monitoringStopped() override { log_ << QStringLiteral("displays: stopped"); }

private:
    QStringList& log_;
};

// The window's controls as the window sets them up: both actions enabled at first, F9 and F10.
struct MonitorWindowControls {
    MonitorWindowControls() {
        actMonitor.setShortcut(Qt::Key_F9);
        actStop.setShortcut(Qt::Key_F10);
        for (QCheckBox* box : {&chkClearOnStart, &chkAutoMonitor, &chkMonitorWarn})
            box->setChecked(true);
    }
    MonitorControls controls() {
        return {&actMonitor, &actStop, &chkClearOnStart, &chkAutoMonitor, &chkMonitorWarn};
    }

    QAction actMonitor{QStringLiteral("Monitor")};
    QAction actStop{QStringLiteral("Stop")};
    QCheckBox chkClearOnStart{QStringLiteral("Clear clipboard before start")};
    QCheckBox chkAutoMonitor{QStringLiteral("Auto monitor clipboard")};
    QCheckBox chkMonitorWarn{QStringLiteral("Beep when clipboard is not monitored")};
};

// Runs the event loop as the program does until done() or the time is up. QTest::qWaitFor
// sleeps 10 ms between its rounds of events, which a burst of copies would outrun.
inline bool runEventLoopUntil(const std::function<bool()>& done, int timeoutMs) {
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start();
    if (!done()) loop.exec();
    return done();
}

}  // namespace zazirev::test
