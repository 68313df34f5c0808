#pragma once

#include <QProcess>
#include <QTemporaryDir>

namespace zazirev::test {

// A D-Bus session bus of the test's own. While it lives, DBUS_SESSION_BUS_ADDRESS points at it;
// it must come before anything in the process first asks for the session bus.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        const QString address =
            QStringLiteral("unix:path=") + folder_.filePath(QStringLiteral("bus"));
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address"), QStringLiteral("--address=") + address});
        if (!daemon_.waitForStarted(10000) || !daemon_.waitForReadyRead(10000)) return;
        address_ = daemon_.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_);
        current() = QString::fromUtf8(address_);
    }
    ~PrivateSessionBus() {
        current().clear();
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) daemon_.kill();
        daemon_.waitForFinished();
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool ready() const { return !address_.isEmpty(); }
    // The address of the bus running now, also once the environment no longer names it.
    static QString& current() {
        static QString address;
        return address;
    }

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QByteArray address_;
};

}  // namespace zazirev::test
