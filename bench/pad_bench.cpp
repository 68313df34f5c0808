// The pad's editor against the QPlainTextEdit-based exact editor it replaced, on the same text in
// the same run: load and first paint, resident memory once shown, one typed character, its
// undo, and a 1 KB capture appended at the end (with its repaint). The text has lines of 20 to
// 200 characters with non-ASCII letters, lone CR and LF, and a few bytes that are not UTF-8.
// Run under a display:
//   xvfb-run -a build/bench/pad_bench [megabytes] [pad|old]
// Each editor runs in a process of its own, so that its memory is its own; without the second
// argument the program runs both and prints them side by side.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "pad/exact_text_edit.h"
#include "pad/zazev_memo.h"
#include "storage/text_file.h"

using zazirev::ExactTextEdit;
using zazirev::TZazevMemo;

namespace {

QByteArray sampleBytes(qint64 size) {
    QRandomGenerator random(20240611);
    const QByteArray words[] = {
        "clipboard", "text", "\xC3\xA9t\xC3\xA9", "\xD0\xBC\xD0\xB8\xD1\x80",
        "line",      "copy", "\xE2\x82\xAC",      "pad"};
    QByteArray text;
    text.reserve(size + 256);
    while (text.size() < size) {
        const int length = 20 + int(random.bounded(181));
        const qsizetype lineStart = text.size();
        while (text.size() - lineStart < length) {
            text += words[random.bounded(8)];
            text += ' ';
        }
        const quint32 end = random.bounded(100);
        text += end < 90 ? "\r\n" : end < 95 ? "\n" : end < 99 ? "\r" : "\xFF\r\n";
    }
    return text;
}

long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

double medianMs(int runs, const std::function<void()>& prepare, const std::function<void()>& act) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        act();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Waits until the widget has painted what is pending.
void paint(QWidget& widget) {
    widget.repaint();
    QApplication::processEvents();
}

void typeCharacter(QWidget& widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&widget, &press);
}

template <typename Editor>
int measure(Editor& editor, const QByteArray& bytes, const char* name) {
    editor.resize(900, 700);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor)) return 1;
    const QString text = zazirev::decodeTextExact(bytes);
    const long baseKb = residentKb();  // the bench's own copies of the text included

    QElapsedTimer timer;
    timer.start();
    if constexpr (std::is_same_v<Editor, TZazevMemo>)
        editor.SetBytes(bytes);  // as a category file is loaded
    else
        editor.SetText(text);
    const double setMs = double(timer.nsecsElapsed()) / 1e6;
    editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->maximum());
    paint(editor);
    const double loadMs = double(timer.nsecsElapsed()) / 1e6;
    const long shownKb = residentKb();

    // In the middle of the text, as a user edits a line somewhere.
    editor.SetSelection(text.size() / 2, 0);
    paint(editor);
    const double typeMs = medianMs(
        15, [] {},
        [&] {
            typeCharacter(editor);
            paint(editor);
        });
    const double undoMs = medianMs(
        15,
        [&] {
            typeCharacter(editor);
            paint(editor);
        },
        [&] {
            editor.undo();
            paint(editor);
        });
    const QString entry = QString(1000, QLatin1Char('k'));
    const double appendMs = medianMs(
        15, [] {}, [&] { editor.Add(entry); });
    const double appendPaintMs = medianMs(
        15, [] {},
        [&] {
            editor.Add(entry);
            paint(editor);
        });
    std::printf(
        "%-30s load %6.1f ms, with first paint %6.1f ms | RSS shown %6ld KiB (+%6ld) | type %6.2f "
        "ms | undo "
        "%6.2f ms | append 1 KB %6.3f ms, with repaint %6.2f ms\n",
        name, setMs, loadMs, shownKb, shownKb - baseKb, typeMs, undoMs, appendMs, appendPaintMs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const QByteArray which = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    if (which.isEmpty()) {
        // Each editor in its own process, one after the other.
        std::printf("pad_bench: %d MB of text, medians of 15\n", megabytes);
        std::fflush(stdout);
        for (const char* editor : {"old", "pad"}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QString::fromLocal8Bit(argv[0]),
                        {QString::number(megabytes), QString::fromLatin1(editor)});
            child.waitForFinished(-1);
        }
        return 0;
    }
    QApplication app(argc, argv);
    const QByteArray bytes = sampleBytes(qint64(megabytes) * 1000 * 1000);
    if (which == "pad") {
        TZazevMemo memo;
        return measure(memo, bytes, "pad (QScintilla byte buffer)");
    }
    ExactTextEdit edit;
    return measure(edit, bytes, "exact QPlainTextEdit (before)");
}
