#pragma once

#include <QString>

namespace ZazevTPU {

// A launcher for a program: "<link name>.desktop" whose Exec= is the target in quotes, Path= its
// folder with a trailing "/", and the application's icon; executable, and marked trusted where
// the desktop keeps such marks. On the desktop (the XDG desktop folder) or, otherwise, in the
// user's applications menu. Where the desktop folder does not exist, or is the home folder
// itself, nothing is written. Silent: a launcher that cannot be written is only logged.
void CreateShellLink(const QString& linkName, const QString& target, bool onDesktop);
// CreateShellLink for the running program.
void CreateShortcutToSelf(const QString& linkName, bool onDesktop);

// The folder CreateShellLink writes into, or an empty string when it writes nothing.
QString ShellLinkFolder(bool onDesktop);

}  // namespace ZazevTPU
