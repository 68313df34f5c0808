/*
 * Maps the two shell-folder ids onto Qt's standard writable locations and builds folder paths
 * ending with '/'. Folders are tested and made with POSIX stat and mkdir on the encodeName form of
 * the path. ForceFolder climbs to the first existing ancestor and creates the missing levels on
 * the way back down, and EnsureFolder wraps it in a result code.
 */
#include "storage/folders.h"

#include <sys/stat.h>
#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>

#include "desktop/messages.h"

namespace ZazevTPU {
namespace {

constexpr QChar kSeparator = u'/';

// stat follows symbolic links, so a link to a folder counts as a folder; any stat failure means no
// folder.
bool isFolder(const QString& path) {
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates one folder; one that appeared meanwhile (or already stood there) counts as made.
bool createOneFolder(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    // The mode 0777 is narrowed by the process umask; under EEXIST a plain file of that name still
    // makes this fail.
    if (::mkdir(encoded.constData(), 0777) == 0) return true;
    return errno == EEXIST && isFolder(path);
}

}  // namespace

QString GetShellFolder(int csidl) {
    QString folder;
    // Any other id, or a location Qt cannot determine, gives an empty string, which
    // AppendPathDelimiter leaves empty.
    switch (csidl) {
        case CSIDL_APPDATA:
            folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
            break;
        case CSIDL_PERSONAL:
            folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            break;
        default:
            break;
    }
    return AppendPathDelimiter(folder);
}

QString AppendPathDelimiter(const QString& path) {
    if (path.isEmpty() || path.endsWith(kSeparator)) return path;
    return path + kSeparator;
}

QString GetAppDataFolder(const QString& appName) {
    // Example: "/h/.config/" and "Zazirev" give "/h/.config/Zazirev/"; an empty config location
    // leaves the relative "Zazirev/".
    return AppendPathDelimiter(GetShellFolder(CSIDL_APPDATA) + appName);
}

QString ForceAppDataFolder(const QString& appName) {
    const QString path = GetAppDataFolder(appName);
    if (!FolderExists(path)) EnsureFolder(path);
    return path;
}

QString GetSettingsFilePath(const QString& appName) {
    return ForceAppDataFolder(appName) + appName + u".ini";
}

QString GetDocumentsFolder() {
    return GetShellFolder(CSIDL_PERSONAL);
}

QString GetAppFolder() {
    return AppendPathDelimiter(QCoreApplication::applicationDirPath());
}

bool FolderExists(const QString& path) {
    if (path.isEmpty() || path.endsWith(u' ')) return false;
    return isFolder(path);
}

bool ForceFolder(const QString& path) {
    if (path.isEmpty()) return false;
    QString folder = path;
    if (folder.endsWith(kSeparator)) folder.chop(1);
    if (folder.isEmpty()) return true;  // the root
    // Example: "/a/b/" gives "/a/b" with parent "/a/"; the climb reaches "/", which chops to the
    // empty root, then "/a" and "/a/b" are made in that order.
    const QString parent = folder.left(folder.lastIndexOf(kSeparator) + 1);
    if (FolderExists(folder) || parent == folder) return true;
    // A relative path without a separator has the empty parent and ends the recursion as false.
    return ForceFolder(parent) && createOneFolder(folder);
}

int EnsureFolder(const QString& path) {
    // An empty path is a precondition, checked only in debug builds.
    Q_ASSERT(!path.isEmpty());
    if (FolderExists(path)) return 0;
    return ForceFolder(path) ? 1 : -1;
}

int EnsureFolderReport(const QString& path) {
    const int result = EnsureFolder(path);
    if (result < 0)
        ShowErrorMessage(u"Cannot create folder: " + path + u"\r\n" +
                         u"Probably you are trying to write to a folder to which you don't have "
                         u"write permissions.");
    return result;
}

QString SanitizeFileName(const QString& text, QChar replacement) {
    QString result = text;
    // Each UTF-16 unit is checked alone, so the length never changes: with '_', "a:b?" becomes
    // "a_b_".
    for (QChar& character : result) {
        const char16_t code = character.unicode();
        switch (code) {
            case u'"':
            case u'*':
            case u'/':
            case u':':
            case u'<':
            case u'>':
            case u'?':
            case u'\\':
            case u'|':
                character = replacement;
                break;
            default:
                if (code < 32) character = replacement;
                break;
        }
    }
    return result;
}

QString FileNameWithoutExtension(const QString& path) {
    if (!path.contains(u'.')) return path;
    // Only the part after the last '/' is cut: "/x/notes.v2.txt" gives "notes.v2".
    const QString name = path.mid(path.lastIndexOf(kSeparator) + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

}  // namespace ZazevTPU
