/*
 * Declares the folder and file-name helpers; folder paths they return end with '/' unless empty,
 * so a file name can be appended directly.
 */
#pragma once

#include <QString>

namespace ZazevTPU {

constexpr int CSIDL_APPDATA = 26;  // $XDG_CONFIG_HOME
constexpr int CSIDL_PERSONAL = 5;  // XDG documents folder

QString GetShellFolder(int csidl);
QString AppendPathDelimiter(const QString& path);
QString GetAppDataFolder(const QString& appName);
QString ForceAppDataFolder(const QString& appName);
QString GetSettingsFilePath(const QString& appName);
QString GetDocumentsFolder();
QString GetAppFolder();
bool FolderExists(const QString& path);
bool ForceFolder(const QString& path);
// Returns 0 when the folder existed, 1 when it was created, -1 when it could not be made.
int EnsureFolder(const QString& path);
int EnsureFolderReport(const QString& path);

QString SanitizeFileName(const QString& text, QChar replacement);
QString FileNameWithoutExtension(const QString& path);

}  // namespace ZazevTPU
