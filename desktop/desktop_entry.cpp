/*
 * Builds and writes freedesktop desktop-entry files. Values are escaped, Exec paths are quoted and
 * then escaped again as strings, and keys are joined into one UTF-8 group that is saved atomically
 * with chosen permissions. DesktopExec relies on DesktopString for its second layer, so one
 * backslash in a path becomes four in the file.
 */
#include "desktop/desktop_entry.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "desktop/desktop_log.h"

namespace zazirev {

QString DesktopString(const QString& value) {
    QString escaped;
    escaped.reserve(value.size());
    // Only these four characters change; every other character, including ';' or '=', is copied as
    // it is.
    for (const QChar c : value) {
        switch (c.unicode()) {
            case u'\\':
                escaped += QLatin1String("\\\\");
                break;
            case u'\n':
                escaped += QLatin1String("\\n");
                break;
            case u'\t':
                escaped += QLatin1String("\\t");
                break;
            case u'\r':
                escaped += QLatin1String("\\r");
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

QString DesktopExec(const QString& programPath) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : programPath) {
        // Example: a$b becomes a\$b here, and 50% becomes 50%%, since % starts a field code in
        // Exec.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += QLatin1Char('\\');
        else if (c == u'%')
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // Doubles the backslashes added above, so the reader's string unescaping leaves the quoted
    // form intact.
    return DesktopString(quoted);
}

QByteArray DesktopEntryFile(const std::vector<std::pair<QString, QString>>& keys) {
    QByteArray file = "[Desktop Entry]\n";
    // Keys and values are neither checked nor escaped here; callers pass escaped values. An empty
    // list yields only the group header.
    for (const auto& [key, value] : keys) file += key.toUtf8() + '=' + value.toUtf8() + '\n';
    return file;
}

bool WriteDesktopEntry(const QString& path, const QByteArray& contents, bool executable) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcDesktop) << "cannot create" << path << file.errorString();
        return false;
    }
    // A short write or a failed commit leaves the target untouched, because commit renames the
    // temporary file over it only on success.
    if (file.write(contents) != contents.size() || !file.commit()) {
        qCWarning(lcDesktop) << "cannot write" << path << file.errorString();
        return false;
    }
    // Permissions are set after the rename, so a failure here returns false although the new
    // contents are already in place.
    QFile::Permissions permissions =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (executable) permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    if (!QFile::setPermissions(path, permissions)) {
        qCWarning(lcDesktop) << "cannot set the permissions of" << path;
        return false;
    }
    return true;
}

QString ProgramName(const QString& programPath) {
    const QString name = QFileInfo(programPath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a leading-dot name such as ".hidden" whole; "app.tar.gz" loses only ".gz".
    return dot > 0 ? name.left(dot) : name;
}

}  // namespace zazirev
