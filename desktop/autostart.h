#pragma once

#include <QString>

namespace ZazevTPU {

// Run at logon: the XDG autostart entry $XDG_CONFIG_HOME/autostart/<program name>.desktop,
// whose Exec= is the program's full path in quotes.
//
// Enabling writes the entry (creating the autostart folder); true when it was written.
// Disabling removes exactly that file; true when the autostart folder exists (the removal was
// attempted), false when there is no such folder.
bool SetAutoStartEntry(const QString& programPath, bool enable);
// SetAutoStartEntry for the running program; the result is not looked at.
void SetAutoStart(bool enable);

// The entry's path for a program.
QString AutoStartEntryPath(const QString& programPath);

}  // namespace ZazevTPU
