/*
 * Turns the raw argument list into a decision made before any application object exists: run, or
 * print text and exit with a code. Help and version are the only visible options; every
 * Qt-reserved option is registered hidden so Qt's own flags are not refused. A parse failure or
 * any positional argument becomes a usage error with exit code 2. The argv conversion uses the
 * local 8-bit encoding, and printing writes both texts and returns the exit code.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

namespace zazirev {
namespace {

// The options QGuiApplication and QApplication take themselves (their documented list). They
// are accepted here so that a desktop or a user passing one is not refused; Qt reads them later.
struct QtOption {
    const char* name;
    // Options marked true get a value name, so "-style fusion" is read as one option instead of
    // leaving "fusion" as a positional argument, which would be refused.
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"reverse", false},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    {"display", true},
    {"geometry", true},
    {"name", true},
    {"title", true},
    {"visual", true},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"qmljsdebugger", true},
};

constexpr int kUsageError = 2;

}  // namespace

CommandLineOutcome ParseCommandLine(const QStringList& arguments, const QString& version) {
    QCommandLineParser parser;
    // Qt's own options are single-dash words ("-platform xcb"); ours are --help and --version.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Watches the clipboard and gathers every text you copy into one running\n"
                       "collection, saved into the text file of the selected category."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption showVersion({QStringLiteral("v"), QStringLiteral("version")},
                                         QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(showVersion);
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue) option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const QString program =
        arguments.isEmpty() ? QStringLiteral("zazirev") : QFileInfo(arguments.first()).fileName();
    CommandLineOutcome outcome;
    const auto usageError = [&](const QString& message) {
        outcome.run = false;
        outcome.exitCode = kUsageError;
        outcome.errorOutput = program + QStringLiteral(": ") + message + QStringLiteral("\nTry '") +
                              program + QStringLiteral(" --help' for more information.\n");
        return outcome;
    };

    // Parser errors such as an unknown option are reported first, then stray words; only the first
    // positional argument is named.
    if (!parser.parse(arguments)) return usageError(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    if (parser.isSet(help)) {
        // Help wins when both help and version are set, and both leave exitCode at 0. section from
        // field 1 drops the parser's own first line, and the usage line built here takes its
        // place.
        outcome.run = false;
        // The parser names the program after the application object, which does not exist yet.
        outcome.standardOutput = QStringLiteral("Usage: %1 [options]\n").arg(program) +
                                 parser.helpText().section(QLatin1Char('\n'), 1);
    } else if (parser.isSet(showVersion)) {
        outcome.run = false;
        outcome.standardOutput = QStringLiteral("Zazirev %1\n").arg(version);
    }
    return outcome;
}

QStringList ArgumentList(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int PrintOutcome(const CommandLineOutcome& outcome) {
    std::fputs(outcome.standardOutput.toLocal8Bit().constData(), stdout);
    std::fputs(outcome.errorOutput.toLocal8Bit().constData(), stderr);
    return outcome.exitCode;
}

}  // namespace zazirev
