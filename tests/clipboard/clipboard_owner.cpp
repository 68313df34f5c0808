// Another program that owns the clipboard: offers a text (as Qt offers text: UTF8_STRING,
// text/plain, STRING, TEXT), optionally marked with x-kde-passwordManagerHint = "secret" as
// password managers do, until another program takes the clipboard.
//
// clipboard_owner TEXT [--secret] [--stop]
//   --stop: stop (SIGSTOP) right after taking the clipboard, an owner that never answers.
// Prints "owned" once the clipboard is ours.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fputs("usage: clipboard_owner TEXT [--secret] [--stop]\n", stderr);
        return 2;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* data = new QMimeData;
    data->setText(args.at(1));
    if (args.contains(QStringLiteral("--secret")))
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    clipboard->setMimeData(data);
    if (!clipboard->ownsClipboard()) return 1;
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [&] {
        if (!clipboard->ownsClipboard()) app.quit();
    });

    std::puts("owned");
    std::fflush(stdout);
    if (args.contains(QStringLiteral("--stop"))) std::raise(SIGSTOP);
    return app.exec();
}
