// Monitors the clipboard as the program does and tells what a burst of copies left behind.
//
//   zazirev_clipboard_burst_probe COUNT [--times]
//
// Prints "ready" once monitoring; then, when COUNT copies are accounted for (or no copy has
// been handled for 5 s), "captured N distinct D missed M" and exits. With --times, also
// "at NS TEXT" for each capture, NS the wall clock in nanoseconds. The clipboard is the one the
// program would choose for the session (X11, or Wayland data-control).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <set>

#include "capture/clipboard_monitor.h"
#include "capture/qt_clipboard.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int expected = app.arguments().value(1).toInt();
    if (expected <= 0) {
        std::fputs("usage: zazirev_clipboard_burst_probe COUNT\n", stderr);
        return 2;
    }

    QAction actMonitor, actStop;
    QCheckBox chkClearOnStart, chkAutoMonitor, chkMonitorWarn;
    chkClearOnStart.setChecked(true);
    const bool times = app.arguments().contains(QStringLiteral("--times"));
    const std::unique_ptr<zazirev::SystemClipboard> clipboard = zazirev::CreateSystemClipboard();
    const std::unique_ptr<zazirev::X11ViewerChain> chain = zazirev::CreateViewerChain(*clipboard);
    QStringList captured;
    zazirev::ClipboardMonitor monitor(
        {&actMonitor, &actStop, &chkClearOnStart, &chkAutoMonitor, &chkMonitorWarn}, *clipboard,
        *chain,
        [&](const QString& text) {
            captured << text;
            if (!times) return;
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf(
                "at %lld %s\n",
                qlonglong(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                qPrintable(text));
            std::fflush(stdout);
        },
        nullptr,
        [](const std::exception& error) { std::fprintf(stderr, "error: %s\n", error.what()); });
    monitor.JoinChain();
    monitor.actMonitorExecute();

    auto report = [&] {
        const std::set<QString> distinct(captured.begin(), captured.end());
        std::printf("captured %lld distinct %zu missed %d\n", qlonglong(captured.size()),
                    distinct.size(), monitor.missedCount());
        app.quit();
    };
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(5000);
    QObject::connect(&idle, &QTimer::timeout, report);
    // Watched on a short timer: on Wayland QClipboard does not hear of other programs' copies.
    qlonglong accounted = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const qlonglong now = captured.size() + monitor.missedCount();
        if (now >= expected) {
            poll.stop();
            report();
        } else if (now != accounted) {
            accounted = now;
            idle.start();
        }
    });
    poll.start(5);
    idle.start();

    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
