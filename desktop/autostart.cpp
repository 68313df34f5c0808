/*
 * Manages the per-user XDG autostart entry that starts a program at logon. The entry's path comes
 * from the writable generic config folder and the program's name; enabling writes a freshly built
 * desktop entry through the shared desktop-entry helpers, while disabling deletes only that one
 * file.
 */
#include "desktop/autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "desktop/desktop_entry.h"
#include "desktop/desktop_log.h"

namespace ZazevTPU {
namespace {

QString autostartFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart");
}

}  // namespace

// Only the program's base name counts: "/opt/x/zazirev.bin" and "/usr/bin/zazirev" both map to
// autostart/zazirev.desktop.
QString AutoStartEntryPath(const QString& programPath) {
    return autostartFolder() + u'/' + zazirev::ProgramName(programPath) +
           QStringLiteral(".desktop");
}

bool SetAutoStartEntry(const QString& programPath, bool enable) {
    const QString path = AutoStartEntryPath(programPath);
    if (!enable) {
        // No folder means no entry to remove, reported as false; a failed removal is only logged
        // and still returns true.
        if (!QFileInfo(autostartFolder()).isDir()) return false;
        if (QFileInfo::exists(path) && !QFile::remove(path))
            qCWarning(zazirev::lcDesktop) << "cannot remove" << path;
        return true;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(autostartFolder())) {
        qCWarning(zazirev::lcDesktop) << "cannot create" << autostartFolder();
        return false;
    }
    const QByteArray entry = zazirev::DesktopEntryFile({
        {QStringLiteral("Type"), QStringLiteral("Application")},
        {QStringLiteral("Name"), zazirev::DesktopString(QCoreApplication::applicationName())},
        {QStringLiteral("Exec"), zazirev::DesktopExec(programPath)},
        {QStringLiteral("Terminal"), QStringLiteral("false")},
        {QStringLiteral("X-GNOME-Autostart-enabled"), QStringLiteral("true")},
    });
    // Written without execute bits: owner read and write, read for group and others.
    return zazirev::WriteDesktopEntry(path, entry, false);
}

void SetAutoStart(bool enable) {
    // The outcome is dropped; callers that need it use SetAutoStartEntry.
    SetAutoStartEntry(QCoreApplication::applicationFilePath(), enable);
}

}  // namespace ZazevTPU
