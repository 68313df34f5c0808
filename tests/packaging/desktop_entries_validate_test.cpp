// Every desktop entry the program writes at run time passes desktop-file-validate, the
// freedesktop.org reference checker, also for program paths with characters an entry escapes.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "desktop/autostart.h"
#include "desktop/shell_link.h"
#include "tests/support/case_name.h"

namespace {

// The instantiation's name lambda turns `name` into the test's name, so it must be a valid test
// name.
struct EntryCase {
    const char* name;
    // Writes the entry with the program's own routine; returns its path below `home`.
    std::function<QString(const QString& home)> write;
};

using zazirev::test::PrintTo;

const QString kPlainPath = QStringLiteral("/usr/bin/zazirev");
// Holds a space, a double quote, a dollar sign, a backtick, a backslash and a percent sign inside
// the path.
const QString kOddPath = QStringLiteral("/opt/my apps/\"za$zi`rev\\%u\"/zazirev");

class DesktopEntries : public ::testing::TestWithParam<EntryCase> {};

// HOME and the XDG folders point into a fresh temporary directory before writing, so each entry
// lands there and the cases do not see each other's files.
TEST_P(DesktopEntries, PassDesktopFileValidate) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    ASSERT_TRUE(QDir().mkpath(home.path() + "/Desktop"));
    ASSERT_TRUE(QDir().mkpath(home.path() + "/.local/share"));

    // `write` returns the entry's path relative to home; it is joined back to home here.
    const QString entry = home.path() + GetParam().write(home.path());
    ASSERT_TRUE(QFileInfo::exists(entry)) << entry.toStdString();
    QProcess validate;
    validate.start(DESKTOP_FILE_VALIDATE, {entry});
    ASSERT_TRUE(validate.waitForFinished(10000));
    EXPECT_EQ(validate.exitCode(), 0);
    // Passing needs exit code 0 and no output at all, so warnings fail the test too.
    EXPECT_EQ(validate.readAllStandardOutput() + validate.readAllStandardError(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Written, DesktopEntries,
    ::testing::Values(EntryCase{"LauncherOnTheDesktop",
                                [](const QString&) {
                                    // The final argument picks the folder: true writes to Desktop,
                                    // false to the applications menu under .local/share.
                                    ZazevTPU::CreateShellLink("Zazirev", kPlainPath, true);
                                    return QStringLiteral("/Desktop/Zazirev.desktop");
                                }},
                      EntryCase{"LauncherOnTheDesktopForAnOddPath",
                                [](const QString&) {
                                    ZazevTPU::CreateShellLink("Zazirev", kOddPath, true);
                                    return QStringLiteral("/Desktop/Zazirev.desktop");
                                }},
                      EntryCase{"LauncherInTheApplicationsMenu",
                                [](const QString&) {
                                    ZazevTPU::CreateShellLink("Zazirev", kPlainPath, false);
                                    return QStringLiteral(
                                        "/.local/share/applications/Zazirev.desktop");
                                }},
                      EntryCase{
                          "AutostartEntry",
                          [](const QString& home) {
                              EXPECT_TRUE(ZazevTPU::SetAutoStartEntry(kPlainPath, true));
                              // Cutting home.size() characters leaves the path below home, which
                              // the test prefixes again. A failed EXPECT_TRUE records a failure,
                              // but the lambda still returns the path.
                              return ZazevTPU::AutoStartEntryPath(kPlainPath).mid(home.size());
                          }},
                      EntryCase{"AutostartEntryForAnOddPath",
                                [](const QString& home) {
                                    EXPECT_TRUE(ZazevTPU::SetAutoStartEntry(kOddPath, true));
                                    return ZazevTPU::AutoStartEntryPath(kOddPath).mid(home.size());
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
