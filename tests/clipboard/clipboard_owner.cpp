// Another program that owns the clipboard: offers a text (as Qt offers text: UTF8_STRING,
// text/plain, STRING, TEXT), optionally marked with x-kde-passwordManagerHint as password
// managers do, until another program takes the clipboard.
//
// clipboard_owner TEXT [--secret] [--hint VALUE] [--delay MS] [--log] [--stop]
//   --secret: the mark "secret"; --hint: a mark with another value.
//   --delay: answer each request for content only after MS milliseconds.
//   --log: print the format of each request for content, one a line, as it is answered.
//   --stop: stop (SIGSTOP) right after taking the clipboard, an owner that never answers.
// Prints "owned" once the clipboard is ours.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <csignal>
#include <cstdio>

namespace {

class ObservedMimeData final : public QMimeData {
public:
    ObservedMimeData(int delayMs, bool log) : delayMs_(delayMs), log_(log) {}

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override {
        if (delayMs_ > 0) QThread::msleep(static_cast<unsigned long>(delayMs_));
        if (log_) {
            std::printf("%s\n", qPrintable(format));
            std::fflush(stdout);
        }
        return QMimeData::retrieveData(format, type);
    }

private:
    int delayMs_;
    bool log_;
};

QString valueAfter(const QStringList& args, const QString& option) {
    const qsizetype at = args.indexOf(option);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fputs(
            "usage: clipboard_owner TEXT [--secret] [--hint VALUE] [--delay MS] [--log] "
            "[--stop]\n",
            stderr);
        return 2;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* data = new ObservedMimeData(valueAfter(args, QStringLiteral("--delay")).toInt(),
                                      args.contains(QStringLiteral("--log")));
    data->setText(args.at(1));
    QString hint = valueAfter(args, QStringLiteral("--hint"));
    if (args.contains(QStringLiteral("--secret"))) hint = QStringLiteral("secret");
    if (!hint.isEmpty()) data->setData(QStringLiteral("x-kde-passwordManagerHint"), hint.toUtf8());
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
