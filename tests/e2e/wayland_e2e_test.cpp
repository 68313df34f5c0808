// The real program in a Wayland session: a headless sway of the test's own with wl-copy as the
// other program, the program running as a native Wayland client or on sway's Xwayland; and
// weston, a compositor without data-control.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <thread>

#include "tests/e2e/zazirev_session.h"
#include "tests/support/headless_sway.h"
#include "tests/support/headless_weston.h"

using namespace e2e;
using namespace std::chrono_literals;
using zazirev::test::HeadlessCompositor;
using zazirev::test::HeadlessSway;
using zazirev::test::HeadlessWeston;
using zazirev::test::wlCopy;

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
const QByteArray kSeparator = "\r\n" + QByteArray(36, '-') + "\r\n";
const QByteArray kHeader = "[My clipboard.txt]\r\n";
// One capture as the pad holds it when the pad already ends with CR LF.
QByteArray entry(const QByteArray& text) {
    return text + kSeparator + "\r\n";
}

QByteArray fiveMegabytes() {
    QByteArray text;
    for (int line = 0; text.size() < 5'000'000; ++line)
        text += QStringLiteral("line %1: Grüße, Ελληνικά, 漢字 😀\n").arg(line).toUtf8();
    return text;
}

struct CopyRow {
    const char* name;
    QByteArray copied;
};

// Copied in this order into one pad; each lands in the category file byte for byte.
const std::vector<CopyRow> kCopies = {
    {"LoneLf", "first line\nsecond line"},
    {"CrLfAndLoneCr", "\ta\r\nb\rc\r\n"},
    {"NonAscii",
     "zweite Zeile \xE2\x80\x93 \xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F \xE2\x9C\x93 "
     "\xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80"},
    {"FiveMegabytes", fiveMegabytes()},
};

class WaylandEndToEnd : public ::testing::Test {
protected:
    QString categoryFile() const { return session.documentsFolder() + "My clipboard.txt"; }

    // Starts the program in the compositor's session on the given Qt platform. A settings file
    // is there already: no welcome box, and monitoring starts by itself.
    void start(const HeadlessCompositor& compositor, const QString& platform,
               const QString& xDisplay = QString(), const QByteArray& settingsText = {}) {
        ASSERT_TRUE(session.writeSettings(settingsText));
        session.setEnvironment("WAYLAND_DISPLAY", compositor.socketPath());
        session.setEnvironment("QT_QPA_PLATFORM", platform);
        session.setEnvironment("DISPLAY", xDisplay);
        session.start();
    }

    // The program's log up to its end.
    QString stopAndReadLog() {
        session.terminate();
        const bool orderly = session.waitForExit(20s);
        const QString log = session.errorOutput();
        EXPECT_TRUE(orderly) << "no orderly exit; log:\n" << log.toStdString();
        return log;
    }

    ZazirevSession session;
};

struct SessionCase {
    const char* name;
    bool xwayland;
    const char* platform;
};

class WaylandSessionEndToEnd : public WaylandEndToEnd,
                               public ::testing::WithParamInterface<SessionCase> {};

TEST_P(WaylandSessionEndToEnd, CopiesLandInTheCategoryFileExactlyThroughDataControl) {
    HeadlessSway sway({.xwayland = GetParam().xwayland, .config = {}});
    ASSERT_TRUE(sway.ready()) << sway.log().toStdString();
    start(sway, GetParam().platform, GetParam().xwayland ? sway.xDisplay() : QString());

    // The first copy is repeated until monitoring has started; repeats are duplicates and are
    // not added again.
    const QByteArray first = "monitoring";
    QByteArray pad = kHeader + entry(first);
    const bool started = waitUntil(
        [&] {
            return wlCopy(first) &&
                   waitUntil([&] { return readBytes(categoryFile()) == kBom + pad; }, 1s);
        },
        30s);
    ASSERT_TRUE(started) << "nothing collected; log:\n" << stopAndReadLog().toStdString();

    for (const CopyRow& row : kCopies) {
        SCOPED_TRACE(row.name);
        pad += entry(row.copied);
        ASSERT_TRUE(wlCopy(row.copied));
        EXPECT_TRUE(waitUntil([&] { return readBytes(categoryFile()) == kBom + pad; }, 30s))
            << "the category file holds " << readBytes(categoryFile()).size() << " bytes, not "
            << kBom.size() + pad.size();
    }
    const QString log = stopAndReadLog();
    EXPECT_TRUE(log.contains("clipboard: Wayland data-control")) << log.toStdString();
    EXPECT_EQ(readBytes(categoryFile()), kBom + pad);
}

INSTANTIATE_TEST_SUITE_P(Sessions, WaylandSessionEndToEnd,
                         ::testing::Values(SessionCase{"NativeWayland", false, "wayland"},
                                           SessionCase{"Xwayland", true, "xcb"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaylandEndToEnd, WithoutDataControlTheQtClipboardIsUsedAndTheNoticeLoggedOnce) {
    HeadlessWeston weston;
    ASSERT_TRUE(weston.ready()) << weston.log().toStdString();
    start(weston, "wayland");
    // The categories' files are written before the window is shown; a window the compositor
    // refuses ends the program within moments of that.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(categoryFile()); }, 20s));
    std::this_thread::sleep_for(2s);
    const QString log = stopAndReadLog();
    EXPECT_TRUE(log.contains("clipboard: QClipboard on \"wayland\"")) << log.toStdString();
    EXPECT_EQ(log.count("copies are collected only while the Zazirev window is active"), 1)
        << log.toStdString();
    EXPECT_EQ(readBytes(categoryFile()), kBom + kHeader);
}

// A screen smaller than the window was designed for: maximised there, the window takes the size
// the compositor gives it, as it must, rather than being ended by the compositor for a larger
// one.
TEST_F(WaylandEndToEnd, MaximisedOnAScreenSmallerThanTheWindowItKeepsRunning) {
    HeadlessWeston weston(QSize(1024, 640));
    ASSERT_TRUE(weston.ready()) << weston.log().toStdString();
    start(weston, "wayland", QString(), "[WindowState]\r\nMaximized=1\r\n");
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(categoryFile()); }, 20s));
    ASSERT_FALSE(session.waitForEnd(3s)) << "ended by the compositor; log:\n"
                                         << session.errorOutput().toStdString();
    stopAndReadLog();
}

}  // namespace
