#include "desktop/shell_link.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "desktop/desktop_entry.h"
#include "desktop/desktop_log.h"

namespace ZazevTPU {
namespace {

// GNOME's file manager asks before it runs a launcher on the desktop unless the file carries
// the metadata mark "trusted". That mark lives in the session's metadata store, so it is set
// only when a session bus exists (otherwise gio would try to start one for the purpose).
void markTrusted(const QString& path) {
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty() || !QProcessEnvironment::systemEnvironment().contains(
                             QStringLiteral("DBUS_SESSION_BUS_ADDRESS")))
        return;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(gio, {QStringLiteral("set"), path, QStringLiteral("metadata::trusted"),
                        QStringLiteral("true")});
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
        qCWarning(zazirev::lcDesktop) << "gio did not mark" << path << "as trusted";
    }
}

}  // namespace

QString ShellLinkFolder(bool onDesktop) {
    if (!onDesktop) {
        const QString menu = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        QDir().mkdir(menu);  // one level, as the menu's own folder
        return menu;
    }
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QFileInfo info(desktop);
    // Without a desktop folder XDG points "desktop" at the home folder, which is no desktop.
    if (desktop.isEmpty() || !info.isDir() ||
        info.canonicalFilePath() == QFileInfo(QDir::homePath()).canonicalFilePath())
        return QString();
    return desktop;
}

void CreateShellLink(const QString& linkName, const QString& target, bool onDesktop) {
    const QString folder = ShellLinkFolder(onDesktop);
    if (folder.isEmpty()) {
        qCInfo(zazirev::lcDesktop) << "no desktop folder: no launcher written";
        return;
    }
    const QString path = folder + u'/' + linkName + QStringLiteral(".desktop");
    QString workingFolder = QFileInfo(target).absolutePath();
    if (!workingFolder.endsWith(u'/')) workingFolder += u'/';
    const QByteArray entry = zazirev::DesktopEntryFile({
        {QStringLiteral("Type"), QStringLiteral("Application")},
        {QStringLiteral("Name"), zazirev::DesktopString(linkName)},
        {QStringLiteral("Exec"), zazirev::DesktopExec(target)},
        {QStringLiteral("Path"), zazirev::DesktopString(workingFolder)},
        {QStringLiteral("Icon"), QStringLiteral(ZAZIREV_APP_ID)},
        {QStringLiteral("Terminal"), QStringLiteral("false")},
    });
    if (zazirev::WriteDesktopEntry(path, entry, true)) markTrusted(path);
}

void CreateShortcutToSelf(const QString& linkName, bool onDesktop) {
    CreateShellLink(linkName, QCoreApplication::applicationFilePath(), onDesktop);
}

}  // namespace ZazevTPU
