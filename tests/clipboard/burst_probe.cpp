// Monitors the clipboard as the program does and tells what a burst of copies left behind.
//
//   zazirev_clipboard_burst_probe COUNT
//
// Prints "ready" once monitoring; then, when COUNT copies are accounted for (or no copy has
// been handled for 5 s), "captured N distinct D missed M" and exits.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QTimer>
#include <cstdio>
#include <set>

#include "capture/clipboard_monitor.h"
#include "capture/x11_clipboard.h"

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
    zazirev::X11Clipboard clipboard;
    zazirev::X11ViewerChain chain;
    QStringList captured;
    zazirev::ClipboardMonitor monitor(
        {&actMonitor, &actStop, &chkClearOnStart, &chkAutoMonitor, &chkMonitorWarn}, clipboard,
        chain, [&](const QString& text) { captured << text; }, nullptr,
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
    auto progress = [&] {
        if (captured.size() + monitor.missedCount() >= expected) {
            report();
        } else {
            idle.start();
        }
    };
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, &app, progress);
    idle.start();

    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
