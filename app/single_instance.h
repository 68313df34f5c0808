#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace zazirev {

// One running collector per user and display. Two collectors on the same files would each
// capture every copy and overwrite the other's category file with their own pad.
//
// The first start holds an advisory lock (flock) on "<name>.lock" in the runtime folder for its
// whole life and listens on the local socket "<name>.socket" beside it. A later start finds the
// lock taken, asks the running one through the socket to come to the front, and ends. The
// kernel drops the lock when its holder dies, however it dies, so a crash leaves nothing that
// blocks the next start; the socket file it leaves is removed by the next holder of the lock.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Primary,    // this process holds the lock and listens
        Secondary,  // another process holds the lock
        Unguarded,  // no lock could be taken (no runtime folder): run without the guard
    };

    // folder: the user's runtime folder; name: the file name both files start with.
    SingleInstance(const QString& folder, const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Claim claim();
    // From a secondary start: asks the running instance to bring its window to the front.
    // False when it could not be reached within the timeout.
    bool activateRunning(int timeoutMs = 10000);

    QString lockPath() const;
    QString socketPath() const;

    // "org.zazirev.Zazirev-<display>": a name for this user's instance on this display. The
    // runtime folder is the user's own, so only the display has to be told apart.
    static QString NameForDisplay(const QString& display);
    // The user's runtime folder ($XDG_RUNTIME_DIR), empty when there is none.
    static QString RuntimeFolder();
    // The display the application object is connected to, as the desktop names it.
    static QString CurrentDisplay();
    // The session a start belongs to, from Qt's platform and the two display variables.
    static QString SessionDisplay(const QString& platform, const QString& waylandDisplay,
                                  const QString& x11Display);

Q_SIGNALS:
    // A later start asked for the window.
    void activationRequested();

private:
    void acceptConnections();

    QString folder_;
    QString name_;
    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
};

}  // namespace zazirev
