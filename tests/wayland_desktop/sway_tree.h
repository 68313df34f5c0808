/*
 * Reads sway's state for the tests by running the swaymsg command-line tool against the running
 * sway's IPC socket. swayWindows parses the get_tree reply and walks it with collectWindows into
 * SwayWindow values, swayWindowTitled looks one up by its title, and swayOutputRect reads the
 * first output's rectangle. eventually polls a condition while the program handles events. Each
 * query starts a fresh process, so each result is a snapshot. A missing socket, a timeout or a
 * reply that does not parse yields empty output, an empty list or a null QRect instead of an
 * error.
 */
#pragma once

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

namespace zazirev::test {

// One window as sway keeps it.
struct SwayWindow {
    QString title;
    QString appId;
    QRect rect;  // where sway shows it, in output coordinates, without sway's title bar
    bool floating = false;
    bool focused = false;
    bool urgent = false;
};

// sway's IPC, run as the compositor's own user ("nobody" when the tests are root), on the socket
// sway made in the runtime folder of the headless sway that is running.
inline QByteArray swaymsg(const QStringList& arguments) {
    const QDir runtime(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    const QStringList sockets =
        runtime.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
    // With no socket the reply is empty, so callers see no windows and no command success.
    if (sockets.isEmpty()) return {};
    QStringList command{QStringLiteral("env"),
                        QStringLiteral("SWAYSOCK=") + runtime.filePath(sockets.first()),
                        QStringLiteral("swaymsg")};
    command += arguments;
    QProcess process;
    // The command begins with env, so SWAYSOCK is set in the program that setpriv runs; when not
    // root, env itself is started.
    if (::geteuid() == 0)
        process.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                  QStringLiteral("--clear-groups")} +
                          command);
    else
        process.start(command.first(), command.mid(1));
    // The wait's result is not checked: on timeout, whatever was buffered is returned, and a
    // partial JSON reply parses to nothing.
    process.waitForFinished(10000);
    return process.readAllStandardOutput();
}

inline bool swayCommand(const QString& command) {
    // This is a plain text match on the reply, so if several commands are joined in one string, a
    // single success is enough.
    return swaymsg({command}).contains("\"success\": true");
}

inline QRect jsonRect(const QJsonObject& rect) {
    return QRect(rect[QStringLiteral("x")].toInt(), rect[QStringLiteral("y")].toInt(),
                 rect[QStringLiteral("width")].toInt(), rect[QStringLiteral("height")].toInt());
}

inline void collectWindows(const QJsonObject& node, bool floating, QList<SwayWindow>& into) {
    // Only nodes with a positive pid count as windows; workspaces and split containers have no
    // pid, which reads as 0.
    if (node[QStringLiteral("pid")].toInt() > 0) {
        into << SwayWindow{node[QStringLiteral("name")].toString(),
                           node[QStringLiteral("app_id")].toString(),
                           jsonRect(node[QStringLiteral("rect")].toObject()),
                           floating,
                           node[QStringLiteral("focused")].toBool(),
                           node[QStringLiteral("urgent")].toBool()};
    }
    // The floating flag is passed down, so every window below a floating node stays floating.
    for (const QJsonValue child : node[QStringLiteral("nodes")].toArray())
        collectWindows(child.toObject(), floating, into);
    for (const QJsonValue child : node[QStringLiteral("floating_nodes")].toArray())
        collectWindows(child.toObject(), true, into);
}

// Every window on sway's outputs, the scratchpad's (hidden ones) left out.
inline QList<SwayWindow> swayWindows() {
    const QJsonObject root =
        QJsonDocument::fromJson(swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")}))
            .object();
    QList<SwayWindow> windows;
    for (const QJsonValue output : root[QStringLiteral("nodes")].toArray()) {
        // Skipping by name drops this output's whole subtree.
        if (output[QStringLiteral("name")].toString() == QLatin1String("__i3")) continue;
        collectWindows(output.toObject(), false, windows);
    }
    return windows;
}

inline std::optional<SwayWindow> swayWindowTitled(const QString& title) {
    for (const SwayWindow& window : swayWindows())
        if (window.title.trimmed() == title) return window;
    return std::nullopt;
}

// Lets the program handle what the compositor sends until the condition holds (10 s at most).
inline bool eventually(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // The condition is always tried at least once, and each try may itself start a swaymsg
        // process, so the wait can run past 10 s.
        if (clock.elapsed() > 10000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

inline QRect swayOutputRect() {
    const QJsonArray outputs =
        QJsonDocument::fromJson(swaymsg({QStringLiteral("-t"), QStringLiteral("get_outputs")}))
            .array();
    // Only the first output is read; with no reply or no outputs, the result is a null QRect.
    return outputs.isEmpty() ? QRect()
                             : jsonRect(outputs.first()[QStringLiteral("rect")].toObject());
}

}  // namespace zazirev::test
