#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <utility>

namespace e2e {

// One user's world: a private HOME (settings under .config, documents under Documents) and the
// real zazirev binary started in it.
class ZazirevSession {
public:
    ZazirevSession();
    ~ZazirevSession();

    // Sets a variable of the program's environment over the session's own, or with a null
    // value removes it: the display of another desktop, the Qt platform to run on.
    void setEnvironment(const QString& name, const QString& value);
    void start();
    // Waits for the process to end; true when it exited normally with status 0.
    bool waitForExit(std::chrono::milliseconds timeout);
    // Waits for the process to end, however it ends; true when it has.
    bool waitForEnd(std::chrono::milliseconds timeout);
    void terminate();  // SIGTERM
    void crash();      // SIGKILL: nothing is saved or cleaned up
    // Starts the program once more in the same world, as a second launch by the user would, and
    // waits for that start to end.
    struct OtherStart {
        bool ended = false;
        int exitCode = -1;
        QString errorOutput;
    };
    OtherStart startAnother(std::chrono::milliseconds timeout);
    qint64 pid() const { return process_.processId(); }
    QString errorOutput();

    QString settingsFolder() const;  // ~/.config/Zazirev/
    // A settings file as an earlier run left it (no first run); false when it cannot be written.
    bool writeSettings(const QByteArray& ini) const;
    QString documentsFolder() const;  // ~/Documents/Zazirev/
    QString home() const { return home_.path(); }

private:
    QProcessEnvironment environment() const;

    QTemporaryDir home_;
    QProcess process_;
    QList<std::pair<QString, QString>> overrides_;
};

// An X server of the test's own, which the test may take away; the helpers below and the
// sessions started meanwhile use it (DISPLAY points to it while it lives).
class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool running() const { return !name_.isEmpty(); }
    void kill();  // SIGKILL: every client's connection breaks at once

private:
    QProcess server_;
    QString name_;
    QByteArray previousDisplay_;
};

// The other program on the clipboard.
void copyText(const QString& text);
// What another program reads from the clipboard; nullopt-like: ok false when nothing readable.
struct ClipboardRead {
    bool ok = false;
    QString text;
};
ClipboardRead pasteText();

QByteArray readBytes(const QString& path);
quint64 inodeOf(const QString& path);
// Polls until the condition holds or the timeout passes; returns the condition's last value.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

}  // namespace e2e
