// The least a Qt program can do to collect copies: read the clipboard's text on every change.
// The yardstick for scripts/measure-capture-burst.sh.
//
//   zazirev_bare_clipboard_listener PREFIX
//
// Prints "ready"; once no copy starting with PREFIX has come for 3 s after the first one,
// prints "captured N" (distinct texts starting with PREFIX) and exits.
#include <QApplication>
#include <QClipboard>
#include <QSet>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString prefix = app.arguments().value(1);
    QSet<QString> seen;
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(3000);
    QObject::connect(&quiet, &QTimer::timeout, [&] {
        std::printf("captured %lld\n", static_cast<long long>(seen.size()));
        app.quit();
    });
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::dataChanged, [&] {
        const QString text = clipboard->text();
        if (!text.startsWith(prefix)) return;
        seen.insert(text);
        quiet.start();
    });
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
