// The real program in the notification area: a window manager (openbox) and a real tray host
// (trayer) on the test's own Xvfb, driven with xdotool as a user would.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QProcess>
#include <QSet>
#include <QStringList>
#include <cstdlib>
#include <optional>
#include <thread>

#include "tests/e2e/x11_window.h"
#include "tests/e2e/zazirev_session.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

const QString kMainWindow = QStringLiteral("Zazirev - a clipboard monitor utility");
const QString kWelcomeBox = QStringLiteral("^Zazirev$");
const QByteArray kBom("\xEF\xBB\xBF");

// Waits at most 10 s and returns standard output trimmed; exit status and standard error are not
// looked at, so a failed run yields an empty or partial string.
QString run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A program of the desktop, ended with the test.
class DesktopProgram {
public:
    // Output goes to the null device so the program never blocks on a full pipe that nobody reads;
    // whether it started is not checked.
    DesktopProgram(const QString& program, const QStringList& args) {
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(program, args);
        process_.waitForStarted(10000);
    }
    // Asks the program to end, kills it if it has not ended after 5 s, then waits again so the
    // process is reaped before the QProcess goes away.
    ~DesktopProgram() {
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

private:
    QProcess process_;
};

// Windows the window manager lists for taskbars (_NET_CLIENT_LIST).
QStringList clientList() {
    // xprop prints the ids after a '#' as comma-separated hex; each becomes decimal so it compares
    // with QString::number(window). Output without '#', as when the property is absent, gives an
    // empty list.
    const QString out = run("xprop", {"-root", "_NET_CLIENT_LIST"});
    QStringList ids;
    for (const QString& hex : out.section('#', 1).split(',', Qt::SkipEmptyParts))
        ids << QString::number(hex.trimmed().toUInt(nullptr, 16));
    return ids;
}

// "Normal", "Iconic", "Withdrawn" or empty, from the window's WM_STATE.
QString wmState(uint32_t window) {
    const QString out = run("xprop", {"-id", QString::number(window), "WM_STATE"});
    const qsizetype at = out.indexOf("window state: ");
    // 14 is the length of "window state: "; only the rest of that line is kept.
    return at < 0 ? QString() : out.mid(at + 14).section('\n', 0, 0).trimmed();
}

struct Geometry {
    // Both stay zero when xdotool printed no geometry, and programWindow skips a zero height.
    int width = 0, height = 0;
};
Geometry geometryOf(const QString& window) {
    Geometry g;
    const QString out = run("xdotool", {"getwindowgeometry", "--shell", window});
    for (const QString& line : out.split('\n')) {
        if (line.startsWith("WIDTH=")) g.width = line.mid(6).toInt();
        if (line.startsWith("HEIGHT=")) g.height = line.mid(7).toInt();
    }
    return g;
}

// The program's shown windows of at most / more than 48 pixels high: its tray icon, its menu.
std::optional<QString> programWindow(bool small, std::chrono::milliseconds timeout) {
    // Each round lists the program's visible windows by class and keeps the last one narrower than
    // 400 pixels that is at most 48 high for the icon or taller for the menu; nullopt when none
    // shows up before the timeout.
    std::optional<QString> found;
    waitUntil(
        [&] {
            const QString ids = run("xdotool", {"search", "--onlyvisible", "--class", "zazirev"});
            for (const QString& id : ids.split('\n', Qt::SkipEmptyParts)) {
                const Geometry g = geometryOf(id);
                if (g.height > 0 && (g.height <= 48) == small && g.width < 400) found = id;
            }
            return found.has_value();
        },
        timeout);
    return found;
}
std::optional<QString> trayIcon(std::chrono::milliseconds timeout) {
    return programWindow(true, timeout);
}
std::optional<QString> popupMenu(std::chrono::milliseconds timeout) {
    return programWindow(false, timeout);
}

// The pictures a window showed, captured count times period apart, each distinct one once.
QSet<QByteArray> picturesOf(const QString& window, int count, std::chrono::milliseconds period) {
    QSet<QByteArray> pictures;
    for (int i = 0; i < count; ++i) {
        QProcess import;
        import.start("import", {"-window", window, "rgba:-"});
        import.waitForFinished(10000);
        const QByteArray pixels = import.readAllStandardOutput();
        if (!pixels.isEmpty()) pictures.insert(pixels);
        std::this_thread::sleep_for(period);
    }
    return pictures;
}

// Whether some client owns the X selection (a window manager owns WM_S0 once it manages).
bool selectionOwned(const QByteArray& name) {
    // A null display name means DISPLAY is used; xcb_connect returns a connection object even on
    // failure, so it is always disconnected below.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool owned = false;
    if (!xcb_connection_has_error(connection)) {
        // Interning with only_if_exists 0 creates the atom if needed, so an unknown name simply
        // has no owner.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()),
            nullptr);
        if (atom) {
            xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
            // The replies are malloc'd by xcb and released with free, which also accepts null.
            owned = owner && owner->owner != XCB_NONE;
            std::free(owner);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return owned;
}

// What a program that does not answer is doing, for failure messages.
QString processState(qint64 pid) {
    // Zero or less means the program never started, so there is nothing to attach to.
    if (pid <= 0) return "not started\n";
    QProcess gdb;
    // Attaches gdb to the program and prints up to 12 frames of each thread's stack.
    gdb.start("gdb", {"-batch", "-p", QString::number(pid), "-ex", "thread apply all bt 12"});
    gdb.waitForFinished(30000);
    return QString::fromUtf8(gdb.readAllStandardOutput());
}

class TrayEndToEnd : public ::testing::Test {
protected:
    // A window mapped while the window manager is still starting may be left unmapped.
    void SetUp() override {
        ASSERT_TRUE(waitUntil([] { return selectionOwned("WM_S0"); }, 10s))
            << "the window manager did not start";
    }

    void startTrayHost() {
        // A 120 by 24 tray at the top right; holding it in an optional lets a test end it early
        // with reset.
        trayer_.emplace("trayer",
                        QStringList{"--edge", "top", "--align", "right", "--widthtype", "pixel",
                                    "--width", "120", "--heighttype", "pixel", "--height", "24"});
        // A fatal failure here leaves only this helper, which is why the tests call it inside
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(waitUntil(
            [] {
                return !run("xdotool", {"search", "--class", "trayer"}).isEmpty();
            },
            10s));
    }

    // First run: the welcome box, then the main window, monitoring and "Minimize to tray" on.
    uint32_t startProgram() {
        session.start();
        const auto box = findWindow(kWelcomeBox, 20s);
        // EXPECT rather than ASSERT so the helper can return a value: on failure it returns 0,
        // which each test rejects with ASSERT_NE, and the message carries the visible windows, the
        // program's log and its thread stacks.
        EXPECT_TRUE(box) << "no welcome box; visible windows:\n"
                         << visibleWindows().toStdString() << session.errorOutput().toStdString()
                         << processState(session.pid()).toStdString();
        if (box) pressKey(*box, "Return");
        const auto window = findWindow(kMainWindow, 20s);
        EXPECT_TRUE(window) << "no main window";
        return window.value_or(0);
    }

    void minimize(uint32_t window) {
        // --sync makes xdotool return only once the window is minimised.
        run("xdotool", {"windowminimize", "--sync", QString::number(window)});
    }

    // Presses the right button on the icon and lets it go once the menu is up: that menu.
    static std::optional<QString> openIconMenu(const QString& icon) {
        // The button stays down until popupMenu has seen the menu or waited 10 s; only then is it
        // released.
        run("xdotool", {"mousemove", "--window", icon, "8", "8", "mousedown", "3"});
        const auto menu = popupMenu(10s);
        run("xdotool", {"mouseup", "3"});
        return menu;
    }

    // Back from the tray: shown, listed for taskbars and focused, and the icon gone.
    static void expectBackFromTheTray(uint32_t window) {
        const QString id = QString::number(window);
        // Each check is retried for up to 10 s; trayIcon(0ms) makes the icon check a single search
        // per round.
        EXPECT_TRUE(waitUntil([&] { return wmState(window) == "Normal"; }, 10s))
            << wmState(window).toStdString();
        EXPECT_TRUE(waitUntil([&] { return clientList().contains(id); }, 10s));
        EXPECT_TRUE(waitUntil([&] { return run("xdotool", {"getactivewindow"}) == id; }, 10s))
            << "the window is not focused";
        EXPECT_TRUE(waitUntil([] { return !trayIcon(0ms); }, 10s)) << "the icon stayed in the tray";
    }

    void closeAndExpectAnOrderlyExit(uint32_t window) {
        requestClose(window);
        EXPECT_TRUE(session.waitForExit(15s)) << session.errorOutput().toStdString();
    }

    QString categoryFile() const { return session.documentsFolder() + "My clipboard.txt"; }

    // Members are built in declaration order and destroyed in reverse, so openbox is running
    // before each test starts the program and outlives both the program and the tray host.
    DesktopProgram windowManager_{"openbox", {}};
    std::optional<DesktopProgram> trayer_;
    ZazirevSession session;
};

TEST_F(TrayEndToEnd, MinimiseMovesTheWindowIntoTheTrayAndAClickBringsItBack) {
    ASSERT_NO_FATAL_FAILURE(startTrayHost());
    const uint32_t window = startProgram();
    ASSERT_NE(window, 0u);
    const QString id = QString::number(window);
    ASSERT_TRUE(waitUntil([&] { return clientList().contains(id); }, 10s));
    // Half a second of looking: no icon may be there while the window is shown.
    EXPECT_FALSE(trayIcon(500ms)) << "an icon before minimising";

    minimize(window);
    const auto icon = trayIcon(10s);
    ASSERT_TRUE(icon) << "no tray icon; visible windows:\n" << visibleWindows().toStdString();
    EXPECT_TRUE(windowGone(window, 10s)) << "the window is still shown";
    // No taskbar entry: the window manager no longer lists it for taskbars.
    EXPECT_TRUE(waitUntil([&] { return !clientList().contains(id); }, 10s));

    // A left click inside the icon, 8 pixels in from its corner.
    run("xdotool", {"mousemove", "--window", *icon, "8", "8", "click", "1"});
    EXPECT_TRUE(findWindow(kMainWindow, 10s)) << "the click did not bring the window back";
    expectBackFromTheTray(window);

    closeAndExpectAnOrderlyExit(window);
}

TEST_F(TrayEndToEnd, SecondStartBringsTheWindowBackFromTheTray) {
    ASSERT_NO_FATAL_FAILURE(startTrayHost());
    const uint32_t window = startProgram();
    ASSERT_NE(window, 0u);
    const QString id = QString::number(window);
    minimize(window);
    ASSERT_TRUE(trayIcon(10s)) << "no tray icon";
    ASSERT_TRUE(waitUntil([&] { return !clientList().contains(id); }, 10s));

    const ZazirevSession::OtherStart second = session.startAnother(15s);
    ASSERT_TRUE(second.ended) << "the second start is still running";
    EXPECT_EQ(second.exitCode, 0) << second.errorOutput.toStdString();
    expectBackFromTheTray(window);

    closeAndExpectAnOrderlyExit(window);
}

TEST_F(TrayEndToEnd, RightPressOpensTheMenuAndExitSavesEverything) {
    ASSERT_NO_FATAL_FAILURE(startTrayHost());
    const uint32_t window = startProgram();
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(waitUntil([] { return !pasteText().ok; }, 10s));  // cleared at the start
    copyText("kept through the tray");
    ASSERT_TRUE(waitUntil(
        [&] { return readBytes(categoryFile()).contains("kept through the tray"); }, 15s));

    minimize(window);
    const auto icon = trayIcon(10s);
    ASSERT_TRUE(icon) << "no tray icon";
    ASSERT_TRUE(windowGone(window, 10s));

    const auto menu = openIconMenu(*icon);
    ASSERT_TRUE(menu) << "no menu on the right press; visible windows:\n"
                      << visibleWindows().toStdString();
    run("xdotool", {"key", "x"});  // E&xit

    ASSERT_TRUE(session.waitForExit(15s)) << session.errorOutput().toStdString();
    const QByteArray pad = readBytes(categoryFile());
    EXPECT_TRUE(pad.contains("kept through the tray"));
    // After Exit, the temporary file must hold exactly the bytes of the category file.
    EXPECT_EQ(readBytes(session.settingsFolder() + "Temporary file.tmp"), pad);
    EXPECT_TRUE(readBytes(session.settingsFolder() + "Zazirev.ini").contains("chkTrayIcon=1"));
}

TEST_F(TrayEndToEnd, TheIconAnimatesWhileMonitoringAndStandsStillAfterStop) {
    ASSERT_NO_FATAL_FAILURE(startTrayHost());
    const uint32_t window = startProgram();  // monitoring from the start
    ASSERT_NE(window, 0u);
    minimize(window);
    const auto icon = trayIcon(10s);
    ASSERT_TRUE(icon) << "no tray icon";

    // Twelve captures 40 ms apart must show at least three different frames while monitoring runs.
    EXPECT_GE(picturesOf(*icon, 12, 40ms).size(), 3) << "the icon does not animate";

    // Stop from the icon's menu: its first enabled entry while monitoring.
    ASSERT_TRUE(openIconMenu(*icon)) << "no menu";
    // Down moves onto the first enabled entry, Stop, and Return picks it.
    run("xdotool", {"key", "Down", "Return"});
    // popupMenu(0ms) searches once per round, so this waits until the menu has closed.
    ASSERT_TRUE(waitUntil([&] { return !popupMenu(0ms); }, 10s));
    // Lets the icon settle on its stopped picture; then eight captures 60 ms apart must all be the
    // same.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(picturesOf(*icon, 8, 60ms).size(), 1) << "the icon still changes after Stop";

    // The click brings the window back so it can be closed the ordinary way.
    run("xdotool", {"mousemove", "--window", *icon, "8", "8", "click", "1"});
    ASSERT_TRUE(findWindow(kMainWindow, 10s));
    closeAndExpectAnOrderlyExit(window);
}

TEST_F(TrayEndToEnd, TheWindowComesBackWhenTheTrayHostExits) {
    ASSERT_NO_FATAL_FAILURE(startTrayHost());
    const uint32_t window = startProgram();
    ASSERT_NE(window, 0u);
    minimize(window);
    ASSERT_TRUE(trayIcon(10s)) << "no tray icon";
    ASSERT_TRUE(windowGone(window, 10s));

    // Destroying the DesktopProgram terminates trayer, so the tray disappears while the window is
    // hidden in it.
    trayer_.reset();
    EXPECT_TRUE(findWindow(kMainWindow, 10s))
        << "the window stayed hidden with no tray to reach it";
    EXPECT_TRUE(waitUntil([&] { return clientList().contains(QString::number(window)); }, 10s));

    closeAndExpectAnOrderlyExit(window);
}

TEST_F(TrayEndToEnd, WithoutATrayHostMinimisingLeavesTheWindowReachable) {
    // No startTrayHost here, so the program has no tray and minimising must leave an ordinary
    // iconified window.
    const uint32_t window = startProgram();
    ASSERT_NE(window, 0u);
    const QString id = QString::number(window);

    minimize(window);
    EXPECT_TRUE(waitUntil([&] { return wmState(window) == "Iconic"; }, 10s))
        << "state: " << wmState(window).toStdString();
    // Still listed for taskbars, and the window manager can bring it back.
    EXPECT_TRUE(clientList().contains(id));
    // --sync waits until the window manager has activated the window, as a taskbar click would.
    run("xdotool", {"windowactivate", "--sync", id});
    EXPECT_TRUE(findWindow(kMainWindow, 10s)) << "the window could not be brought back";
    EXPECT_EQ(wmState(window), "Normal");

    closeAndExpectAnOrderlyExit(window);
}

}  // namespace
