/*
 * Shared helpers for the category tests: readable gtest output for Qt strings and byte arrays,
 * whole-file reads and writes, a lock held by another process, and a message presenter that
 * records instead of showing. ExternalLock's lifetime is the span during which the file is locked.
 * RecordingPresenter can run test code once while a message is shown.
 */
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "desktop/messages.h"

// Readable failure output for the Qt types the tests compare.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
// Bytes outside the unreserved set and the listed characters print as %XX, so CR LF shows as
// %0D%0A.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toPercentEncoding(" []!#$&'()*+,/:;=?@").toStdString() << '"';
}

namespace zazirev {

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return file.readAll();
}

// A failed ASSERT here returns only from this helper, and the calling test goes on.
inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Another process holding an exclusive flock on a file (or folder) until destroyed.
class ExternalLock {
public:
    explicit ExternalLock(const QString& path) {
        // The shell prints "locked" once flock holds the lock, then cat waits on stdin, so the
        // lock lasts until stdin closes.
        process_.start(QStringLiteral("flock"),
                       {QStringLiteral("--exclusive"), path, QStringLiteral("-c"),
                        QStringLiteral("echo locked; exec cat >/dev/null")});
        QByteArray said;
        while (!said.contains('\n') && process_.waitForReadyRead(10000)) said += process_.readAll();
        locked_ = said.startsWith("locked");
        EXPECT_TRUE(locked_) << "flock did not take the lock on " << path.toStdString();
    }
    ~ExternalLock() {
        // Closing stdin ends cat, which releases the lock; the child is killed only if it has not
        // ended within 10 s.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) process_.kill();
        process_.waitForFinished(10000);
    }
    ExternalLock(const ExternalLock&) = delete;
    ExternalLock& operator=(const ExternalLock&) = delete;

private:
    QProcess process_;
    bool locked_ = false;
};

struct RecordedMessage {
    MessageKind kind;
    QString caption;
    QString text;
};

// Records the message boxes instead of showing them.
class RecordingPresenter : public MessagePresenter {
public:
    // whileShown is cleared before it is called, so a present() made from inside the callback does
    // not run it again.
    void present(MessageKind kind, const QString& caption, const QString& text) override {
        messages.push_back({kind, caption, text});
        // What happens while the box is open (a nested event loop runs), once.
        if (whileShown) std::exchange(whileShown, nullptr)();
    }
    std::vector<QString> errors() const {
        std::vector<QString> texts;
        for (const auto& m : messages) {
            if (m.kind == MessageKind::Error) texts.push_back(m.text);
        }
        return texts;
    }
    std::vector<RecordedMessage> messages;
    std::function<void()> whileShown;
};

}  // namespace zazirev
