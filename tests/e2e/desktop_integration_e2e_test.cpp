// The real program and the desktop around it: the first-run launcher, run at logon, and the
// window's opacity and icon as the X server holds them.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "tests/e2e/x11_window.h"
#include "tests/e2e/zazirev_session.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

const QString kMainWindow = QStringLiteral("Zazirev - a clipboard monitor utility");
const QString kWelcomeBox = QStringLiteral("^Zazirev$");

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QString xprop(uint32_t window, const QString& property) {
    QProcess process;
    process.start("xprop", {"-id", QString::number(window), property});
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The Exec= line that runs the program.
QByteArray execLine() {
    return QByteArray("\nExec=\"") + QFileInfo(ZAZIREV_BINARY).canonicalFilePath().toUtf8() +
           QByteArray("\"\n");
}

TEST(DesktopIntegration, FirstRunPutsAnExecutableLauncherIntoTheUsersDesktopFolder) {
    ZazirevSession session;
    // A desktop folder with a name of the user's language, as xdg-user-dirs records it.
    writeFile(session.home() + "/.config/user-dirs.dirs",
              "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    ASSERT_TRUE(QDir().mkpath(session.home() + "/Schreibtisch"));
    session.start();
    const auto box = findWindow(kWelcomeBox, 20s);
    ASSERT_TRUE(box) << "no welcome box";

    const QString launcher = session.home() + "/Schreibtisch/Zazirev.desktop";
    const QByteArray contents = readBytes(launcher);
    const QString folder = QFileInfo(QFileInfo(ZAZIREV_BINARY).canonicalFilePath()).path();
    const QByteArray pathLine = QByteArray("\nPath=") + folder.toUtf8() + QByteArray("/\n");
    for (const QByteArray& line :
         {QByteArray("[Desktop Entry]\n"), QByteArray("\nType=Application\n"), execLine(), pathLine,
          QByteArray("\nIcon=org.zazirev.Zazirev\n")}) {
        EXPECT_TRUE(contents.contains(line)) << line.toStdString() << " not in:\n"
                                             << contents.toStdString();
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(launcher).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);

    pressKey(*box, "Return");
    const auto window = findWindow(kMainWindow, 20s);
    ASSERT_TRUE(window);
    requestClose(*window);
    ASSERT_TRUE(session.waitForExit(15s)) << session.errorOutput().toStdString();
}

TEST(DesktopIntegration, StoredOptionsTakeEffectAtStart) {
    ZazirevSession session;
    const QString entry = session.home() + "/.config/autostart/zazirev.desktop";
    writeFile(entry, "[Desktop Entry]\nType=Application\nExec=\"/where/it/was/zazirev\"\n");
    writeFile(session.settingsFolder() + "Zazirev.ini",
              "[Settings]\nchkAutoStartUp=1\nspnOpacity=150\nchkAutoMonitor=0\n");
    session.start();
    const auto window = findWindow(kMainWindow, 20s);
    ASSERT_TRUE(window) << "no main window";

    // Run at logon now starts this program, from where it is now.
    EXPECT_TRUE(waitUntil([&] { return readBytes(entry).contains(execLine()); }, 5s))
        << readBytes(entry).toStdString();
    // 150 of 255 of the full 32-bit scale, and the program's own icon.
    EXPECT_TRUE(waitUntil(
        [&] { return xprop(*window, "_NET_WM_WINDOW_OPACITY").endsWith("= 2526451350"); }, 5s))
        << xprop(*window, "_NET_WM_WINDOW_OPACITY").toStdString();
    EXPECT_TRUE(xprop(*window, "_NET_WM_ICON").contains("Icon ("))
        << xprop(*window, "_NET_WM_ICON").left(200).toStdString();

    requestClose(*window);
    ASSERT_TRUE(session.waitForExit(15s)) << session.errorOutput().toStdString();
}

}  // namespace
