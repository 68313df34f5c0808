#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace zazirev::test {

// A headless Wayland compositor of the test's own in a fresh runtime folder, run as "nobody"
// when the test runs as root: sway refuses to run as root, and CI is root. The test process,
// being root or the folder's owner, reaches its socket. While it lives, WAYLAND_DISPLAY and
// XDG_RUNTIME_DIR point at it.
class HeadlessCompositor {
public:
    ~HeadlessCompositor() {
        if (compositor_.state() != QProcess::NotRunning) {
            compositor_.terminate();
            if (!compositor_.waitForFinished(5000)) {
                compositor_.kill();
                compositor_.waitForFinished();
            }
        }
        restore("WAYLAND_DISPLAY", previousDisplay_);
        restore("XDG_RUNTIME_DIR", previousRuntime_);
    }
    HeadlessCompositor(const HeadlessCompositor&) = delete;
    HeadlessCompositor& operator=(const HeadlessCompositor&) = delete;

    bool ready() const { return ready_; }
    QString log() const { return readFile(QStringLiteral("compositor.log")); }
    // The socket by its full path: WAYLAND_DISPLAY for a program with a runtime folder of its own.
    QString socketPath() const { return runtime_.filePath(QString::fromLatin1(kSocket)); }

protected:
    static constexpr const char* kSocket = "wayland-1";

    HeadlessCompositor()
        : previousDisplay_(qgetenv("WAYLAND_DISPLAY")),
          previousRuntime_(qgetenv("XDG_RUNTIME_DIR")) {
        runtime_.setAutoRemove(true);
        const QByteArray dir = QFile::encodeName(runtime_.path());
        if (asRoot() && ::chown(dir.constData(), kNobody, kNobody) != 0) return;
        ::chmod(dir.constData(), 0700);
        usable_ = true;
    }

    static bool asRoot() { return ::geteuid() == 0; }

    // A file in the runtime folder, for the compositor to read.
    QString writeFile(const QString& name, const QByteArray& contents) {
        QFile file(runtime_.filePath(name));
        if (file.open(QIODevice::WriteOnly)) file.write(contents);
        return file.fileName();
    }
    QString readFile(const QString& name) const {
        QFile file(runtime_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    // Starts the compositor with a bare environment plus `extra`, and waits for its socket,
    // which it must name kSocket.
    void start(const QStringList& command, const QProcessEnvironment& extra = {}) {
        if (!usable_) return;
        QProcessEnvironment env = extra;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), runtime_.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        compositor_.setProcessEnvironment(env);
        compositor_.setStandardOutputFile(QProcess::nullDevice());
        compositor_.setStandardErrorFile(runtime_.filePath(QStringLiteral("compositor.log")));
        if (asRoot()) {
            compositor_.start(
                QStringLiteral("setpriv"),
                QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                            QStringLiteral("--clear-groups")} +
                    command);
        } else {
            compositor_.start(command.first(), command.mid(1));
        }
        if (!compositor_.waitForStarted(10000)) return;
        ready_ = QTest::qWaitFor([&] { return QFileInfo(socketPath()).exists(); }, 10000);
        qputenv("WAYLAND_DISPLAY", kSocket);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    }

private:
    static constexpr uid_t kNobody = 65534;

    static void restore(const char* name, const QByteArray& value) {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }

    QTemporaryDir runtime_;
    QProcess compositor_;
    bool usable_ = false;
    bool ready_ = false;
    QByteArray previousDisplay_;
    QByteArray previousRuntime_;
};

// Copies data as another program of the session does (wl-copy, on WAYLAND_DISPLAY); true when
// the copy was made. wl-copy leaves a child behind that serves the copy until another program
// replaces it, so it must not hold our pipes.
inline bool wlCopy(const QByteArray& data,
                   const QString& mime = QStringLiteral("text/plain;charset=utf-8")) {
    QProcess copy;
    copy.setStandardOutputFile(QProcess::nullDevice());
    copy.setStandardErrorFile(QProcess::nullDevice());
    copy.start(QStringLiteral("wl-copy"), {QStringLiteral("--type"), mime});
    if (!copy.waitForStarted()) return false;
    copy.write(data);
    copy.closeWriteChannel();
    return copy.waitForFinished(20000) && copy.exitStatus() == QProcess::NormalExit &&
           copy.exitCode() == 0;
}

}  // namespace zazirev::test
