#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <cstring>

#include "app/app_log.h"

namespace zazirev {
namespace {

// The one request a later start sends, and the running instance's answer.
constexpr char kActivate[] = "activate\n";
constexpr char kDone[] = "ok\n";

}  // namespace

SingleInstance::SingleInstance(const QString& folder, const QString& name, QObject* parent)
    : QObject(parent), folder_(folder), name_(name) {}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();  // removes the socket file while the lock is still held
    if (lockFd_ >= 0) ::close(lockFd_);
}

QString SingleInstance::lockPath() const {
    return QDir(folder_).filePath(name_ + QStringLiteral(".lock"));
}
QString SingleInstance::socketPath() const {
    return QDir(folder_).filePath(name_ + QStringLiteral(".socket"));
}

QString SingleInstance::NameForDisplay(const QString& display) {
    // ":0" and ":0.0" are the same display; a screen number does not make another desktop.
    QString key = display;
    const qsizetype colon = key.lastIndexOf(QLatin1Char(':'));
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    if (colon >= 0 && dot > colon) key.truncate(dot);
    for (QChar& c : key) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
        if (!plain) c = u'_';
    }
    return QStringLiteral("org.zazirev.Zazirev-") + key;
}

QString SingleInstance::RuntimeFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::CurrentDisplay() {
    return SessionDisplay(QGuiApplication::platformName(), qEnvironmentVariable("WAYLAND_DISPLAY"),
                          qEnvironmentVariable("DISPLAY"));
}

QString SingleInstance::SessionDisplay(const QString& platform, const QString& waylandDisplay,
                                       const QString& x11Display) {
    const bool wayland = platform.startsWith(QLatin1String("wayland"));
    if (!wayland && platform != QLatin1String("xcb")) return platform;
    // In a Wayland session the compositor's socket names the session, also for a start that
    // runs on Xwayland: a native start and an Xwayland start would otherwise both collect into
    // the same files.
    if (!waylandDisplay.isEmpty()) return waylandDisplay;
    return wayland ? QStringLiteral("wayland-0") : x11Display;
}

SingleInstance::Claim SingleInstance::claim() {
    if (folder_.isEmpty()) {
        qCWarning(lcApp) << "no runtime folder: another start of Zazirev is not detected";
        return Claim::Unguarded;
    }
    const QByteArray path = QFile::encodeName(lockPath());
    lockFd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0) {
        qCWarning(lcApp).noquote() << "cannot open" << lockPath() << ":" << std::strerror(errno)
                                   << "- another start of Zazirev is not detected";
        return Claim::Unguarded;
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(lockFd_);
        lockFd_ = -1;
        if (error == EWOULDBLOCK) return Claim::Secondary;
        qCWarning(lcApp).noquote() << "cannot lock" << lockPath() << ":" << std::strerror(error)
                                   << "- another start of Zazirev is not detected";
        return Claim::Unguarded;
    }

    // The lock is ours, so a socket file still there belongs to an instance that is gone.
    QLocalServer::removeServer(socketPath());
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    if (!server_->listen(socketPath())) {
        // Still the one instance (the lock says so); later starts just cannot raise its window.
        qCWarning(lcApp).noquote()
            << "cannot listen on" << socketPath() << ":" << server_->errorString();
    }
    qCInfo(lcApp).noquote() << "single instance: holding" << lockPath();
    return Claim::Primary;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                // Anything but a short request is not from Zazirev.
                if (socket->bytesAvailable() > 64) socket->abort();
                return;
            }
            if (socket->readLine() == kActivate) {
                qCInfo(lcApp) << "another start asked for the window";
                Q_EMIT activationRequested();
                socket->write(kDone);
            }
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::activateRunning(int timeoutMs) {
    // The lock holder listens right after taking the lock; give it that moment.
    QLocalSocket socket;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) break;
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
    // The answer comes once the window was brought up; a busy instance may take a while.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) return false;
    }
    return socket.readLine() == kDone;
}

}  // namespace zazirev
