// Help › About in the real program: a borderless modal picture centred on the screen, a support
// link that hands the forum to the desktop's opener, and a click on the picture that closes it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <thread>

#include "tests/e2e/x11_window.h"
#include "tests/e2e/zazirev_session.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

const QString kMainWindow = QStringLiteral("Zazirev - a clipboard monitor utility");
const QString kAboutWindow = QStringLiteral("^About Zazirev$");
const QString kForum = QStringLiteral("https://forum.zazevsoft.com/forum/viewforum.php?f=8");
const QString kManual = QStringLiteral("https://www.zazevsoft.com/download-zazirev/help.html");

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void xdotool(const QStringList& arguments) {
    run(QStringLiteral("xdotool"), arguments);
}

// "X", "Y", "WIDTH", "HEIGHT" of a window, from xdotool's shell output.
QMap<QString, int> geometry(uint32_t window) {
    QMap<QString, int> values;
    const QString out = run("xdotool", {"getwindowgeometry", "--shell", QString::number(window)});
    for (const QString& line : out.split('\n'))
        values[line.section('=', 0, 0)] = line.section('=', 1).toInt();
    return values;
}

QString property(uint32_t window, const QString& name) {
    return run("xprop", {"-id", QString::number(window), name});
}

void clickAt(uint32_t window, int x, int y) {
    xdotool({"mousemove", "--sync", "--window", QString::number(window), QString::number(x),
             QString::number(y)});
    xdotool({"click", "1"});
}

class AboutWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The desktop's opener: logs each address it is handed.
        ASSERT_TRUE(bin.isValid());
        QFile opener(bin.filePath("xdg-open"));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + openedLog().toUtf8() + "'\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + savedPath);
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");

        // Not a first run: no welcome box, nothing monitored.
        ASSERT_TRUE(
            session.writeSettings("[WindowState]\nLast_used_tab=0\n[Settings]\nchkAutoMonitor=0\n"
                                  "chkMonitorWarn=0\n"));

        session.start();
        const auto window = findWindow(kMainWindow, 20s);
        ASSERT_TRUE(window) << "no main window";
        main = *window;
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    QString openedLog() const { return bin.filePath("opened.log"); }
    QStringList opened() const {
        return QString::fromUtf8(readBytes(openedLog())).split('\n', Qt::SkipEmptyParts);
    }

    // Help › About from the keyboard: Alt to the menu bar, Left wraps to Help, Up to its last
    // entry. A busy machine may drop a step while the menu opens: then start again.
    uint32_t openAbout() {
        for (int attempt = 0; attempt < 3; ++attempt) {
            for (const char* key : {"alt", "Left", "Down", "Up", "Return"}) {
                pressKey(main, key);
                std::this_thread::sleep_for(150ms);
            }
            if (const auto about = findWindow(kAboutWindow, 5s)) return *about;
            pressKey(main, "Escape");
            pressKey(main, "Escape");
        }
        ADD_FAILURE() << "no About window; visible:\n" << visibleWindows().toStdString();
        return 0;
    }

    void closeProgram() {
        requestClose(main);
        EXPECT_TRUE(session.waitForExit(20s)) << session.errorOutput().toStdString();
    }

    QTemporaryDir bin;
    QByteArray savedPath;
    ZazirevSession session;
    uint32_t main = 0;
};

TEST_F(AboutWindow, IsABorderlessCentredModalWindowThatAClickOnThePictureCloses) {
    const uint32_t about = openAbout();
    ASSERT_NE(about, 0u);

    const QStringList display = run("xdotool", {"getdisplaygeometry"}).split(' ');
    ASSERT_EQ(display.size(), 2);
    const auto box = geometry(about);
    EXPECT_EQ(box["WIDTH"], 634);
    EXPECT_EQ(box["HEIGHT"], 366);
    EXPECT_EQ(box["X"], (display[0].toInt() - 634) / 2);
    EXPECT_EQ(box["Y"], (display[1].toInt() - 366) / 2);
    // Motif hints with the decorations flag (2) set and no decorations: no title bar, no frame.
    EXPECT_TRUE(property(about, "_MOTIF_WM_HINTS").endsWith("= 0x2, 0x1, 0x0, 0x0, 0x0"))
        << property(about, "_MOTIF_WM_HINTS").toStdString();
    EXPECT_TRUE(property(about, "_NET_WM_STATE").contains("_NET_WM_STATE_MODAL"));
    EXPECT_TRUE(property(about, "WM_TRANSIENT_FOR").endsWith("0x" + QString::number(main, 16)))
        << property(about, "WM_TRANSIENT_FOR").toStdString();

    // The main window takes no input: its F1 (the manual) goes nowhere while the About is up.
    pressKey(main, "F1");
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(opened().isEmpty()) << opened().join(' ').toStdString();

    xdotool({"windowfocus", "--sync", QString::number(about)});
    clickAt(about, 300, 100);
    EXPECT_TRUE(windowGone(about, 10s));

    // Now it does.
    pressKey(main, "F1");
    EXPECT_TRUE(waitUntil([&] { return opened() == QStringList{kManual}; }, 10s))
        << opened().join(' ').toStdString();
    closeProgram();
}

TEST_F(AboutWindow, SupportOpensTheForumAndLeavesTheWindowOpen) {
    const uint32_t about = openAbout();
    ASSERT_NE(about, 0u);

    clickAt(about, 24 + 12, 232 + 5);  // on "Support"
    EXPECT_TRUE(waitUntil([&] { return opened() == QStringList{kForum}; }, 10s))
        << opened().join(' ').toStdString();
    EXPECT_FALSE(windowGone(about, 1s)) << "the About window closed";

    clickAt(about, 14, 18);  // on the version text
    EXPECT_TRUE(windowGone(about, 10s));
    EXPECT_EQ(opened(), QStringList{kForum});

    // Made anew for each showing: Escape closes the second one too.
    const uint32_t again = openAbout();
    ASSERT_NE(again, 0u);
    pressKey(again, "Escape");
    EXPECT_TRUE(windowGone(again, 10s));
    closeProgram();
}

}  // namespace
