#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace zazirev {

// Values of a freedesktop.org desktop entry (.desktop file), escaped the way its readers
// (GLib, KDE) unescape them.

// A string value: backslash, newline, tab and carriage return escaped.
QString DesktopString(const QString& value);
// An Exec= value that runs exactly this program: the path in double quotes, with the characters
// that are special inside them (" ` $ \) and the field-code sign % escaped, then escaped as a
// string.
QString DesktopExec(const QString& programPath);

// A "[Desktop Entry]" group of the given keys, in order, as UTF-8 with LF line ends.
QByteArray DesktopEntryFile(const std::vector<std::pair<QString, QString>>& keys);

// Writes the file whole (a temporary file beside it, renamed over it) with the given
// permissions; false when any step fails, leaving an existing file as it was.
bool WriteDesktopEntry(const QString& path, const QByteArray& contents, bool executable);

// The file name of a program without its folder and last extension ("zazirev", "Zazirev").
QString ProgramName(const QString& programPath);

}  // namespace zazirev
