// The program's window as a native Wayland client: what a compositor keeps to itself (window
// positions, opacity, minimising) and what it does for the program (centring the About window).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTimer>
#include <QToolTip>

#include "desktop/window_system.h"
#include "tests/interface_options/main_form_fixture.h"
#include "tests/wayland_desktop/sway_tree.h"
#include "widgets/about_box.h"

namespace zazirev {
namespace {

using test::eventually;
using test::SwayWindow;
using test::swayWindowTitled;

const QString kMainTitle = QStringLiteral("Zazirev - a clipboard monitor utility");

std::string iniValue(const QString& file, const QString& key) {
    return QSettings(file, QSettings::IniFormat).value(key).toString().toStdString();
}

TEST(WaylandSession, LacksPositionsOpacityAndMinimisedState) {
    EXPECT_FALSE(WindowPositionsKnown());
    EXPECT_FALSE(WindowOpacityAvailable());
    EXPECT_FALSE(MinimizeReported());
}

class WaylandWindow : public testing::MainFormFixture {
protected:
    void startWith(const QByteArray& ini) {
        writeSettings("[Settings]\nchkAutoMonitor=0\n" + ini);
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(eventually([] { return swayWindowTitled(kMainTitle).has_value(); }))
            << "sway never showed the main window";
    }
};

// The compositor draws the window as it likes; the opacity the user set stays stored for a
// session that can show it.
TEST_F(WaylandWindow, OpacityIsKeptButNotSent) {
    ASSERT_NO_FATAL_FAILURE(startWith("spnOpacity=120\n"));
    EXPECT_EQ(form->ui.spnOpacity->value(), 120);
    EXPECT_EQ(form->windowOpacity(), 1.0);
    form->ui.spnOpacity->setValue(90);
    EXPECT_EQ(form->windowOpacity(), 1.0);
    form->SaveINIFile();
    EXPECT_EQ(iniValue(settingsFile(), "Settings/spnOpacity"), "90");
}

// A minimise the compositor makes is never reported; one the program asks for (the minimise
// button of a title bar Qt draws) is. Without a tray the window then minimises as any other and
// stays in the compositor's hands; it never goes into a tray that is not there. (With a tray:
// wayland_tray_test.)
TEST_F(WaylandWindow, MinimisingWithoutATrayKeepsTheWindow) {
    ASSERT_NO_FATAL_FAILURE(startWith("chkTrayIcon=1\n"));
    ASSERT_TRUE(form->ui.TrayIcon->MinimizeToTray());
    form->setWindowState(Qt::WindowMinimized);
    QTest::qWait(300);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->ui.TrayIcon->IconVisible());
    EXPECT_TRUE(swayWindowTitled(kMainTitle).has_value());
}

// A client cannot place its windows; the About window is a dialog of the main window, which
// sway floats and centres on the output.
TEST_F(WaylandWindow, AboutWindowIsCentredByTheCompositor) {
    ASSERT_NO_FATAL_FAILURE(startWith({}));
    std::optional<SwayWindow> about;
    QWindow* transientParent = nullptr;
    QTimer::singleShot(0, form.get(), [&] {
        auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
        if (!box) return;
        transientParent = box->windowHandle()->transientParent();
        eventually([&] {
            for (const SwayWindow& window : test::swayWindows())
                if (window.floating && window.rect.size() == box->size()) about = window;
            return about.has_value();
        });
        box->close();
    });
    form->mnuAboutClick();

    ASSERT_TRUE(about.has_value()) << "sway never showed the About window";
    EXPECT_EQ(transientParent, form->windowHandle());
    const QPoint offCentre = about->rect.center() - test::swayOutputRect().center();
    EXPECT_LE(offCentre.manhattanLength(), 2) << about->rect.x() << "," << about->rect.y();
}

// Tooltips are popups of their window, which the compositor places beside the control from the
// position Qt gives it within the window; they keep the hint colour.
TEST_F(WaylandWindow, TooltipShowsBesideItsControlInTheHintColour) {
    ASSERT_NO_FATAL_FAILURE(startWith({}));
    // Activating the window hides any tooltip: sway's focus comes first, and its word of it.
    ASSERT_TRUE(
        eventually([] { return swayWindowTitled(kMainTitle).value_or(SwayWindow{}).focused; }));
    QTest::qWait(300);
    form->ui.PageControl->setCurrentWidget(form->ui.tabSettings);
    QWidget* control = form->ui.chkTrim;
    const QPoint at = control->mapTo(form.get(), QPoint(6, control->height() / 2));
    QToolTip::showText(control->mapToGlobal(QPoint(6, control->height() / 2)),
                       QStringLiteral("Trim empty spaces at the ends of the collected text."),
                       control);
    QTest::qWait(300);
    ASSERT_TRUE(QToolTip::isVisible());

    QTemporaryDir shots;
    const QString shot = shots.filePath("screen.png");
    ASSERT_EQ(QProcess::execute("grim", {shot}), 0);
    const QImage screen = QImage(shot).convertToFormat(QImage::Format_RGB32);
    const std::optional<SwayWindow> main = swayWindowTitled(kMainTitle);
    ASSERT_TRUE(main.has_value());
    // Just below and to the right of the pointer's spot on the control.
    const QRect below(main->rect.topLeft() + at, QSize(300, 40));
    int hintColoured = 0;
    for (int y = below.top(); y <= below.bottom(); ++y)
        for (int x = below.left(); x <= below.right(); ++x)
            if (screen.pixel(x, y) == qRgb(144, 192, 192)) ++hintColoured;
    EXPECT_GT(hintColoured, 2000) << "tooltip not found below " << below.x() << "," << below.y();
}

// The real program, started twice and closed by the compositor as a user closes it: the second
// start hands over to the first, the position stored by an X11 session survives, and the log
// says once what this session lacks.
TEST(WaylandProgram, RunsOnceKeepsTheStoredPositionAndSaysWhatIsMissing) {
    QTemporaryDir home, runtime;
    ASSERT_TRUE(home.isValid() && runtime.isValid());
    QDir(home.path()).mkpath("Documents");
    QDir(home.path()).mkpath(".config/Zazirev");
    const QString ini = home.path() + "/.config/Zazirev/Zazirev.ini";
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "[WindowState]\nLeft=300\nTop=200\nWidth=700\nHeight=500\n"
            "[Settings]\nchkAutoMonitor=0\nspnOpacity=120\n");
    }

    QProcessEnvironment env;
    for (const char* kept : {"PATH", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (qEnvironmentVariableIsSet(kept)) env.insert(kept, qEnvironmentVariable(kept));
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    // A runtime folder of the program's own: its single-instance lock is nobody else's.
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("WAYLAND_DISPLAY", qEnvironmentVariable("XDG_RUNTIME_DIR") + "/" +
                                      qEnvironmentVariable("WAYLAND_DISPLAY"));
    env.insert("QT_QPA_PLATFORM", "wayland");
    env.insert("QT_LOGGING_RULES", "zazirev.desktop.info=true");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(ZAZIREV_BINARY, {});
    ASSERT_TRUE(program.waitForStarted());
    const auto programShown = [] {
        for (const SwayWindow& window : test::swayWindows())
            if (window.appId == QLatin1String("org.zazirev.Zazirev")) return true;
        return false;
    };
    ASSERT_TRUE(eventually(programShown)) << program.readAllStandardError().toStdString();

    // A second start on the same Wayland display finds the first and ends at once.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(ZAZIREV_BINARY, {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);

    ASSERT_TRUE(test::swayCommand("[app_id=\"org.zazirev.Zazirev\"] kill"));
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);

    EXPECT_EQ(iniValue(ini, "WindowState/Left"), "300");
    EXPECT_EQ(iniValue(ini, "WindowState/Top"), "200");
    EXPECT_EQ(iniValue(ini, "Settings/spnOpacity"), "120");
    const QString log = QString::fromUtf8(program.readAllStandardError());
    for (const char* missing :
         {"window positions are the compositor's", "window opacity is not available",
          "the compositor does not report its own minimising"})
        EXPECT_EQ(log.count(QLatin1String(missing)), 1) << missing << "\n" << log.toStdString();
}

}  // namespace
}  // namespace zazirev
