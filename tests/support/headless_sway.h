#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace zazirev::test {

// A headless sway (wlroots) of its own, run as "nobody": sway refuses to run as root, and CI is
// root. Its runtime folder is a fresh one; the test process, being root or the folder's owner,
// reaches its socket. While it lives, WAYLAND_DISPLAY and XDG_RUNTIME_DIR point at it.
class HeadlessSway {
public:
    HeadlessSway() {
        runtime_.setAutoRemove(true);
        const QByteArray dir = QFile::encodeName(runtime_.path());
        const bool root = ::geteuid() == 0;
        if (root && ::chown(dir.constData(), 65534, 65534) != 0) return;
        ::chmod(dir.constData(), 0700);

        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), runtime_.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        sway_.setProcessEnvironment(env);
        sway_.setStandardOutputFile(QProcess::nullDevice());
        sway_.setStandardErrorFile(runtime_.filePath(QStringLiteral("sway.log")));
        const QStringList swayArgs{QStringLiteral("sway"), QStringLiteral("-c"),
                                   QStringLiteral("/dev/null")};
        if (root) {
            sway_.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=65534"),
                                                               QStringLiteral("--regid=65534"),
                                                               QStringLiteral("--clear-groups")} +
                                                       swayArgs);
        } else {
            sway_.start(swayArgs.first(), swayArgs.mid(1));
        }
        if (!sway_.waitForStarted(10000)) return;
        // sway names its socket wayland-N, the first free number in its own folder.
        const QString socket = runtime_.filePath(QStringLiteral("wayland-1"));
        ready_ = QTest::qWaitFor([&] { return QFileInfo(socket).exists(); }, 10000);
        previousDisplay_ = qgetenv("WAYLAND_DISPLAY");
        previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("WAYLAND_DISPLAY", "wayland-1");
        qputenv("XDG_RUNTIME_DIR", dir);
    }

    ~HeadlessSway() {
        if (sway_.state() != QProcess::NotRunning) {
            sway_.terminate();
            if (!sway_.waitForFinished(5000)) {
                sway_.kill();
                sway_.waitForFinished();
            }
        }
        restore("WAYLAND_DISPLAY", previousDisplay_);
        restore("XDG_RUNTIME_DIR", previousRuntime_);
    }
    HeadlessSway(const HeadlessSway&) = delete;
    HeadlessSway& operator=(const HeadlessSway&) = delete;

    bool ready() const { return ready_; }
    QString log() const {
        QFile file(runtime_.filePath(QStringLiteral("sway.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private:
    static void restore(const char* name, const QByteArray& value) {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }

    QTemporaryDir runtime_;
    QProcess sway_;
    bool ready_ = false;
    QByteArray previousDisplay_;
    QByteArray previousRuntime_;
};

}  // namespace zazirev::test
