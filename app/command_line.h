#pragma once

#include <QString>
#include <QStringList>

namespace zazirev {

// What the command line asks for. Zazirev has no options of its own beyond help and version;
// Qt's standard options (-platform, -display, -style, ...) are accepted and left to Qt.
struct CommandLineOutcome {
    bool run = true;   // false: print and exit without starting
    int exitCode = 0;  // when not running: 0 for --help/--version, 2 for a usage error
    QString standardOutput;
    QString errorOutput;
};

// Reads the arguments (the first one is the program) without an application object, so help,
// version and usage errors never touch the display or any file.
CommandLineOutcome ParseCommandLine(const QStringList& arguments, const QString& version);
QStringList ArgumentList(int argc, char** argv);
// Prints the outcome's texts to stdout and stderr; returns its exit code.
int PrintOutcome(const CommandLineOutcome& outcome);

}  // namespace zazirev
