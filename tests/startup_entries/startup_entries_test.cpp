// The autostart entry and the desktop launcher as files in a private HOME, and as the desktop
// reads them: `gio launch` runs each through GLib's parser of desktop entries.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <vector>

#include "desktop/autostart.h"
#include "desktop/desktop_entry.h"
#include "desktop/shell_link.h"

namespace zazirev {
namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A missing or unreadable file yields "<missing>" rather than empty bytes, so an expectation
    // of empty content cannot pass by accident.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // ASSERT_TRUE inside a void helper returns only from the helper; the calling test goes on and
    // fails later on the content.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QStringList entries(const QString& folder) {
    // Hidden entries are listed too, so a stray dot-file left next to an entry makes the list
    // comparisons fail.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

class StartupEntries : public ::testing::Test {
protected:
    // HOME and the XDG config and data homes all point into the temporary folder. Both the code
    // under test and `gio launch` therefore read and write only there.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    QString autostartFolder() const { return home.path() + "/.config/autostart"; }
    QString desktopFolder() const { return home.path() + "/Desktop"; }

    // A program at `path` that records how it was started: its own path and working folder.
    QString makeProgram(const QString& path) {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        // The script writes "$0|$PWD" to the marker file: the path it was started by and its
        // working folder. launch() splits on "|" to check each part.
        writeFile(path, "#!/bin/sh\nprintf '%s|%s' \"$0\" \"$PWD\" > \"" +
                            QFile::encodeName(marker()) + "\"\n");
        // Owner read, write and execute only, so the launched entry can run the script.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString marker() const { return home.path() + "/started"; }

    // Runs a desktop entry the way the desktop does; what the started program recorded.
    QString launch(const QString& entry) {
        // Removing the marker first means an earlier case's recording cannot pass for this launch.
        QFile::remove(marker());
        QProcess gio;
        gio.setWorkingDirectory(home.path());
        gio.start(GIO_PROGRAM, {"launch", entry});
        EXPECT_TRUE(gio.waitForFinished(10000));
        EXPECT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().toStdString();
        // The launched program runs apart from gio, so this polls up to 200 times at 25 ms (5
        // seconds) for the marker to appear.
        for (int i = 0; i < 200 && !QFileInfo::exists(marker()); ++i) QThread::msleep(25);
        QThread::msleep(50);  // the program may still be writing
        return QString::fromUtf8(readAll(marker()));
    }

    QTemporaryDir home;
};

struct ExecCase {
    const char* name;
    QString path;
    QString exec;
};

// Expected values are as written into the entry. The path is always double-quoted; quote,
// backslash, dollar and backtick get a backslash, and the entry string escaping then doubles each
// backslash. So `"` becomes `\\"`, a backslash becomes four, `%` is doubled to `%%`, and a line
// break becomes the two characters `\n`.
TEST_F(StartupEntries, ExecQuotesThePathAndEscapesWhatIsSpecialInQuotes) {
    const std::vector<ExecCase> cases = {
        {"plain path, quoted all the same", "/usr/bin/zazirev", R"("/usr/bin/zazirev")"},
        {"spaces", "/opt/My Apps/zazirev", R"("/opt/My Apps/zazirev")"},
        {"a double quote", R"(/tmp/a"b/zazirev)", R"("/tmp/a\\"b/zazirev")"},
        {"a backslash", R"(/tmp/a\b/zazirev)", R"("/tmp/a\\\\b/zazirev")"},
        {"a dollar sign", "/tmp/$HOME/zazirev", R"("/tmp/\\$HOME/zazirev")"},
        {"a backtick", "/tmp/a`b/zazirev", R"("/tmp/a\\`b/zazirev")"},
        {"a percent sign", "/tmp/100%/zazirev", R"("/tmp/100%%/zazirev")"},
        {"a line break", "/tmp/a\nb/zazirev", R"("/tmp/a\nb/zazirev")"},
    };
    for (const ExecCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DesktopExec(c.path), c.exec);
    }
}

// Paths a user may well install into; GLib cannot load an entry whose program path holds "%",
// so that case is checked above only.
const std::vector<std::pair<const char*, QString>> kProgramFolders = {
    {"plain", "/bin"},
    {"spaces", "/My Programs/Zazirev 1.0"},
    {"quotes and shell characters", R"(/it's "quoted" $HOME `x` \back)"},
};

TEST_F(StartupEntries, AutostartEntryRunsExactlyThisProgram) {
    // For each folder the entry must match byte for byte, and launching it must start exactly the
    // program path, the first "|" field recorded by the script.
    for (const auto& [name, folder] : kProgramFolders) {
        SCOPED_TRACE(name);
        const QString program = makeProgram(home.path() + folder + "/zazirev");
        ASSERT_TRUE(ZazevTPU::SetAutoStartEntry(program, true));

        const QString entry = autostartFolder() + "/zazirev.desktop";
        EXPECT_EQ(readAll(entry), "[Desktop Entry]\nType=Application\nName=" +
                                      QCoreApplication::applicationName().toUtf8() +
                                      "\nExec=" + DesktopExec(program).toUtf8() +
                                      "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
        EXPECT_EQ(launch(entry).section('|', 0, 0), program);
    }
}

TEST_F(StartupEntries, AutostartEntryIsNamedAfterTheProgramAndRewrittenForANewPath) {
    // The entry is named after the program's file name without its extension ("Zazirev.bin" gives
    // "Zazirev.desktop"). Enabling again for a moved program rewrites that one entry rather than
    // adding a second.
    const QString first = makeProgram(home.path() + "/old place/Zazirev.bin");
    const QString moved = makeProgram(home.path() + "/new place/Zazirev.bin");
    ASSERT_TRUE(ZazevTPU::SetAutoStartEntry(first, true));
    ASSERT_TRUE(ZazevTPU::SetAutoStartEntry(moved, true));
    EXPECT_EQ(entries(autostartFolder()), QStringList{"Zazirev.desktop"});
    EXPECT_EQ(launch(autostartFolder() + "/Zazirev.desktop").section('|', 0, 0), moved);
}

TEST_F(StartupEntries, DisablingRemovesExactlyTheProgramsEntry) {
    ASSERT_TRUE(QDir().mkpath(autostartFolder()));
    writeFile(autostartFolder() + "/other.desktop", "[Desktop Entry]\n");
    writeFile(autostartFolder() + "/zazirev.desktop.bak", "kept");
    ASSERT_TRUE(ZazevTPU::SetAutoStartEntry("/opt/z/zazirev", true));

    // Removal goes by the program's base name, not the exact path that was enabled, so
    // "/somewhere/else/zazirev" still removes zazirev.desktop. Other entries and near-miss names
    // such as "zazirev.desktop.bak" are kept.
    EXPECT_TRUE(ZazevTPU::SetAutoStartEntry("/somewhere/else/zazirev", false));
    EXPECT_EQ(entries(autostartFolder()), (QStringList{"other.desktop", "zazirev.desktop.bak"}));
    // Again, with nothing left to remove.
    EXPECT_TRUE(ZazevTPU::SetAutoStartEntry("/opt/z/zazirev", false));
}

TEST_F(StartupEntries, DisablingWithoutAnAutostartFolderDoesNothing) {
    // With no autostart folder, disabling reports false and does not create the folder.
    EXPECT_FALSE(ZazevTPU::SetAutoStartEntry("/opt/z/zazirev", false));
    EXPECT_FALSE(QFileInfo::exists(autostartFolder()));
}

TEST_F(StartupEntries, LauncherOnTheDesktopIsExecutableAndRunsTheProgramInItsFolder) {
    ASSERT_TRUE(QDir().mkpath(desktopFolder()));
    for (const auto& [name, folder] : kProgramFolders) {
        SCOPED_TRACE(name);
        const QString program = makeProgram(home.path() + folder + "/zazirev");
        ZazevTPU::CreateShellLink("Zazirev", program, true);
        // Twice leaves one launcher.
        ZazevTPU::CreateShellLink("Zazirev", program, true);
        EXPECT_EQ(entries(desktopFolder()), QStringList{"Zazirev.desktop"});

        const QString launcher = desktopFolder() + "/Zazirev.desktop";
        const QString programFolder = QFileInfo(program).absolutePath();
        // The launcher adds Path=, the program folder with a trailing slash, escaped as a
        // desktop-entry string. That is why the script's $PWD, recorded without the slash, equals
        // programFolder.
        EXPECT_EQ(readAll(launcher), "[Desktop Entry]\nType=Application\nName=Zazirev\nExec=" +
                                         DesktopExec(program).toUtf8() +
                                         "\nPath=" + DesktopString(programFolder + "/").toUtf8() +
                                         "\nIcon=org.zazirev.Zazirev\nTerminal=false\n");
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(launcher).constData(), &info), 0);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits, so the launcher
        // must be exactly rwxr-xr-x.
        EXPECT_EQ(info.st_mode & 07777, 0755u);
        EXPECT_EQ(launch(launcher), program + "|" + programFolder);
    }
}

struct NoDesktopCase {
    const char* name;
    QByteArray userDirs;  // ~/.config/user-dirs.dirs; empty: none
    bool makeDesktopFolder;
};

TEST_F(StartupEntries, LauncherIsNotWrittenWithoutADesktopFolder) {
    // Three cases in which no launcher is written: no ~/Desktop; user-dirs.dirs naming HOME itself
    // as the desktop; and user-dirs.dirs naming a missing folder while ~/Desktop exists. The third
    // shows the named folder wins and there is no fallback to ~/Desktop.
    const std::vector<NoDesktopCase> cases = {
        {"no ~/Desktop", "", false},
        {"the desktop is the home folder", "XDG_DESKTOP_DIR=\"$HOME/\"\n", true},
        {"the named desktop folder is missing", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", true},
    };
    for (const NoDesktopCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir other;
        qputenv("HOME", other.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (other.path() + "/.config").toUtf8());
        if (!c.userDirs.isEmpty()) {
            QDir().mkpath(other.path() + "/.config");
            writeFile(other.path() + "/.config/user-dirs.dirs", c.userDirs);
        }
        if (c.makeDesktopFolder) QDir().mkpath(other.path() + "/Desktop");
        // A snapshot of the home folder, so any file or folder the call would create there shows
        // up in the comparison.
        const QStringList before = entries(other.path());

        ZazevTPU::CreateShellLink("Zazirev", "/usr/bin/zazirev", true);
        EXPECT_EQ(entries(other.path()), before);
        if (c.makeDesktopFolder) {
            EXPECT_TRUE(entries(other.path() + "/Desktop").isEmpty());
        }
    }
}

TEST_F(StartupEntries, LauncherOffTheDesktopGoesIntoTheApplicationsMenu) {
    ASSERT_TRUE(QDir().mkpath(home.path() + "/.local/share"));
    // With false the launcher goes into the applications folder under XDG_DATA_HOME, which the
    // call creates below the existing .local/share; no Desktop folder appears.
    ZazevTPU::CreateShellLink("Zazirev", "/usr/bin/zazirev", false);
    EXPECT_EQ(entries(home.path() + "/.local/share/applications"), QStringList{"Zazirev.desktop"});
    EXPECT_FALSE(QFileInfo::exists(desktopFolder()));
}

TEST_F(StartupEntries, LauncherThatCannotBeWrittenIsSilentlyLeftOut) {
    // A folder where the launcher would go: the write fails, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(desktopFolder() + "/Zazirev.desktop"));
    ZazevTPU::CreateShellLink("Zazirev", "/usr/bin/zazirev", true);
    EXPECT_TRUE(QFileInfo(desktopFolder() + "/Zazirev.desktop").isDir());
    EXPECT_EQ(entries(desktopFolder()), QStringList{"Zazirev.desktop"});
}

}  // namespace
}  // namespace zazirev
