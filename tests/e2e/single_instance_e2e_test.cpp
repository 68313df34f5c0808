// One collector per user and display: a second start of the real program hands over to the
// first one and ends, and a crashed first one does not stand in the way of the next start.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <thread>
#include <utility>

#include "tests/e2e/x11_window.h"
#include "tests/e2e/zazirev_session.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

const QString kMainWindow = QStringLiteral("Zazirev - a clipboard monitor utility");

// Every file under HOME but the runtime folder (where the instance lock and socket live), with
// its size, modification time and content digest.
QMap<QString, QString> filesUnder(const QString& home) {
    QMap<QString, QString> files;
    QDirIterator it(home, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(home + "/run/")) continue;
        const QFileInfo info(path);
        files.insert(
            path.mid(home.size()),
            QString::number(info.size()) + ' ' +
                QString::number(info.lastModified().toMSecsSinceEpoch()) + ' ' +
                QCryptographicHash::hash(readBytes(path), QCryptographicHash::Sha256).toHex());
    }
    return files;
}

class SingleInstanceEndToEnd : public ::testing::Test {
protected:
    // Starts the program as on any day after the first, so no welcome box comes up.
    void startAndWaitForWindow() {
        session.start();
        const auto found = findWindow(kMainWindow, 20s);
        ASSERT_TRUE(found) << "no main window; " << session.errorOutput().toStdString();
        window = *found;
    }

    void SetUp() override {
        ASSERT_TRUE(session.writeSettings("[Settings]\nchkAutoMonitor=1\nchkClearOnStart=0\n"));
    }

    ZazirevSession session;
    uint32_t window = 0;
};

TEST_F(SingleInstanceEndToEnd, SecondStartRaisesTheFirstWindowAndEndsWithoutTouchingAFile) {
    ASSERT_NO_FATAL_FAILURE(startAndWaitForWindow());
    // The first one is collecting: a copy lands in the category file.
    copyText("before the second start");
    const QString categoryFile = session.documentsFolder() + "My clipboard.txt";
    ASSERT_TRUE(
        waitUntil([&] { return readBytes(categoryFile).contains("before the second"); }, 15s));

    CoveringWindow other;
    ASSERT_TRUE(waitUntil([&] { return !other.isBelow(window); }, 5s));
    // The capture's writes (category file, then full backup) are over before the second start.
    QMap<QString, QString> before = filesUnder(session.home());
    ASSERT_TRUE(waitUntil(
        [&] {
            std::this_thread::sleep_for(500ms);
            const QMap<QString, QString> now = filesUnder(session.home());
            return std::exchange(before, now) == now;
        },
        15s));

    const ZazirevSession::OtherStart second = session.startAnother(15s);
    ASSERT_TRUE(second.ended) << "the second start is still running";
    EXPECT_EQ(second.exitCode, 0) << second.errorOutput.toStdString();

    EXPECT_TRUE(waitUntil([&] { return other.isBelow(window); }, 10s))
        << "the first window was not raised";
    // The focus is the window manager's to give (without one, X drops a focus request older
    // than the last focus change): the tray test checks it with openbox.
    EXPECT_EQ(countWindows(kMainWindow), 1);
    const QMap<QString, QString> after = filesUnder(session.home());
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << "changed: " << it.key().toStdString();
    for (const QString& path : after.keys())
        EXPECT_TRUE(before.contains(path)) << "new: " << path.toStdString();

    // Still the one collector, and still collecting.
    copyText("after the second start");
    EXPECT_TRUE(
        waitUntil([&] { return readBytes(categoryFile).contains("after the second"); }, 15s));
    EXPECT_EQ(readBytes(categoryFile).count("before the second start"), 1);
    session.terminate();
    EXPECT_TRUE(session.waitForExit(15s)) << session.errorOutput().toStdString();
}

TEST_F(SingleInstanceEndToEnd, SecondStartDuringTheWelcomeBoxRaisesTheBoxNotTheWindow) {
    QFile::remove(session.settingsFolder() + "Zazirev.ini");  // a first run
    session.start();
    const auto box = findWindow(QStringLiteral("^Zazirev$"), 20s);
    ASSERT_TRUE(box) << "no welcome box";
    CoveringWindow other;
    ASSERT_TRUE(waitUntil([&] { return !other.isBelow(*box); }, 5s));

    const ZazirevSession::OtherStart second = session.startAnother(15s);
    ASSERT_TRUE(second.ended) << "the second start is still running";
    EXPECT_EQ(second.exitCode, 0) << second.errorOutput.toStdString();
    EXPECT_TRUE(waitUntil([&] { return other.isBelow(*box); }, 5s)) << "the box was not raised";
    // Start-up shows the main window only once the box is answered.
    EXPECT_EQ(countWindows(kMainWindow), 0);
    pressKey(*box, "Return");
    EXPECT_TRUE(findWindow(kMainWindow, 20s));
}

TEST_F(SingleInstanceEndToEnd, StartAfterACrashRunsDespiteTheLeftSocket) {
    ASSERT_NO_FATAL_FAILURE(startAndWaitForWindow());
    session.crash();
    const QStringList left = QDir(session.home() + "/run").entryList({"*.socket"}, QDir::System);
    ASSERT_EQ(left.size(), 1) << "the crash left no socket behind; nothing is tested";

    ASSERT_NO_FATAL_FAILURE(startAndWaitForWindow());
    // This start owns the socket now: another start reaches it and ends.
    const ZazirevSession::OtherStart next = session.startAnother(15s);
    ASSERT_TRUE(next.ended);
    EXPECT_EQ(next.exitCode, 0) << next.errorOutput.toStdString();
    EXPECT_EQ(countWindows(kMainWindow), 1);
    session.terminate();
    EXPECT_TRUE(session.waitForExit(15s)) << session.errorOutput().toStdString();
}

}  // namespace
