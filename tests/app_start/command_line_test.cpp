// The real binary's command line: help, version and usage errors end it at once, without a
// display and without a file written.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/support/case_name.h"

namespace {

// exitCode is the expected exit status of the real binary run with arguments.
struct CommandLineCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    QString standardOutput;  // a regular expression matched against the whole output
    QString errorOutput;     // likewise
};

using zazirev::test::PrintTo;

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, PrintsAndExitsWithoutDisplayOrFiles) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these variables the binary cannot reach any display, so each case proves it finishes
    // before needing one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    // Home and every XDG folder point into the temporary folder, so any settings, data, cache or
    // socket the program writes is caught by the scan below.
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    env.insert("XDG_CACHE_HOME", home.path() + "/.cache");
    env.insert("XDG_RUNTIME_DIR", home.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(ZAZIREV_BINARY, GetParam().arguments);
    ASSERT_TRUE(program.waitForFinished(10000));

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), GetParam().exitCode);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(GetParam().standardOutput))
                    .match(out)
                    .hasMatch())
        << out.toStdString();
    EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(GetParam().errorOutput))
                    .match(err)
                    .hasMatch())
        << err.toStdString();
    QDirIterator written(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    // The message after the check is only evaluated when it fails, so next() is called only when
    // an entry exists, and it names the first one found.
    EXPECT_FALSE(written.hasNext()) << "wrote " << written.next().toStdString();
}

// A regular expression: the brackets are escaped, [\s\S]* takes the description over any number of
// lines, and " +" allows any column alignment.
const QString kHelp = QStringLiteral(
    "Usage: zazirev \\[options\\]\n"
    "Watches the clipboard [\\s\\S]*\n\nOptions:\n"
    "  -h, --help +Show this help and exit.\n"
    "  -v, --version +Show the version and exit.\n");
// Each dot becomes an escaped dot, so a version such as 3.2.0 matches only itself.
const QString kVersion = QStringLiteral("Zazirev " ZAZIREV_VERSION "\n").replace(".", "\\.");
const QString kTryHelp = QStringLiteral("Try 'zazirev --help' for more information.\n");

// Help and version exit 0 with output only on standard output; usage errors exit 2 with a message
// and the --help hint only on standard error. A Qt option such as -platform is accepted with its
// value before --version, but alone it is a usage error.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    ::testing::Values(
        CommandLineCase{"Help", {"--help"}, 0, kHelp, ""},
        CommandLineCase{"HelpShort", {"-h"}, 0, kHelp, ""},
        CommandLineCase{"Version", {"--version"}, 0, kVersion, ""},
        CommandLineCase{"VersionShort", {"-v"}, 0, kVersion, ""},
        CommandLineCase{
            "VersionAmongQtOptions", {"-platform", "xcb", "--version"}, 0, kVersion, ""},
        CommandLineCase{
            "UnknownOption", {"--bogus"}, 2, "", "zazirev: Unknown option 'bogus'\\.\n" + kTryHelp},
        CommandLineCase{
            "UnknownShortOption", {"-x"}, 2, "", "zazirev: Unknown option 'x'\\.\n" + kTryHelp},
        CommandLineCase{"UnexpectedArgument",
                        {"notes.txt"},
                        2,
                        "",
                        "zazirev: Unexpected argument 'notes\\.txt'\\.\n" + kTryHelp},
        CommandLineCase{"QtOptionWithoutValue",
                        {"-platform"},
                        2,
                        "",
                        "zazirev: Missing value after '-platform'\\.\n" + kTryHelp}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
