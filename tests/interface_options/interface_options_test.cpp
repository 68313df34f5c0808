// Opacity, the hide pause, the beep rule, run at logon, the first-run launcher and the window's
// icon, on the real main window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QTest>
#include <vector>

#include "app/hint_look.h"
#include "app/window_opacity.h"
#include "desktop/desktop_entry.h"
#include "tests/interface_options/main_form_fixture.h"

namespace zazirev {
namespace {

// A file that cannot be opened reads as empty, so contains() checks on a missing entry fail
// instead of erroring.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The Exec= line that runs this test program.
QByteArray execLine() {
    // The newlines on both sides make only a whole Exec= line match, not a longer line that merely
    // contains it.
    return QByteArray("\nExec=") + DesktopExec(QCoreApplication::applicationFilePath()).toUtf8() +
           QByteArray("\n");
}

class InterfaceOptions : public testing::MainFormFixture {
protected:
    // Types over the spin edit's text as a user does, without leaving it.
    void typeInto(TSpinEdit* spin, const QString& text) {
        // Selecting all first makes the typed keys replace the whole text. Focus stays in the
        // field, so no leaving-time correction has happened yet.
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
    }
    // Moving focus to another widget is what counts as leaving. processEvents delivers the
    // focus-out, at which point too-small values are raised.
    void leave(TSpinEdit*) {
        form->ui.chkTrim->setFocus();
        QApplication::processEvents();
    }
};

// Typed values are on a 0–255 scale; expected opacities are those values divided by 255.
struct OpacityCase {
    const char* name;
    QString typed;
    double opacity;  // while the focus is in the field
    double opacityAfterLeaving;
};

TEST_F(InterfaceOptions, TypedOpacityAppliesAtOnceAndIsRaisedToTheMinimumOnLeaving) {
    writeSettings("[Settings]\nchkAutoMonitor=0\n");
    ASSERT_NO_FATAL_FAILURE(start());
    form->ui.PageControl->setCurrentWidget(form->ui.tabSettings);
    // Cases run in order on the same field, each typed over the last. A typed "1" gives 1/255
    // while focused and is raised to 30/255 on leaving. "300" stays fully opaque both times.
    const std::vector<OpacityCase> cases = {
        {"255 is opaque", "255", 1.0, 1.0},
        {"254 blends at 254", "254", 254 / 255.0, 254 / 255.0},
        {"30, the most transparent the buttons reach", "30", 30 / 255.0, 30 / 255.0},
        {"a typed 1 is nearly transparent until leaving", "1", 1 / 255.0, 30 / 255.0},
        {"above 255 stays opaque", "300", 1.0, 1.0},
    };
    for (const OpacityCase& c : cases) {
        SCOPED_TRACE(c.name);
        typeInto(form->ui.spnOpacity, c.typed);
        EXPECT_NEAR(form->windowOpacity(), c.opacity, 1e-3);
        leave(form->ui.spnOpacity);
        EXPECT_NEAR(form->windowOpacity(), c.opacityAfterLeaving, 1e-3);
    }
}

// nullopt means no blending, that is opaque, from 255 up. Values below zero are clamped to 0.
TEST(BlendLevel, OffAt255AndAboveAndNeverBelowZero) {
    EXPECT_EQ(BlendLevel(255), std::nullopt);
    EXPECT_EQ(BlendLevel(1000), std::nullopt);
    EXPECT_EQ(BlendLevel(254), 254);
    EXPECT_EQ(BlendLevel(30), 30);
    EXPECT_EQ(BlendLevel(-5), 0);
}

TEST_F(InterfaceOptions, TypedHidePauseAppliesAtOnce) {
    writeSettings("[Settings]\nchkAutoMonitor=0\n");
    ASSERT_NO_FATAL_FAILURE(start());
    form->ui.PageControl->setCurrentWidget(form->ui.tabSettings);
    // The pause follows each keystroke, even 5. Only on leaving is 5 raised to 800.
    typeInto(form->ui.spnHideHint, "12000");
    EXPECT_EQ(HintHidePause(), 12000);
    typeInto(form->ui.spnHideHint, "5");
    EXPECT_EQ(HintHidePause(), 5);
    leave(form->ui.spnHideHint);
    EXPECT_EQ(HintHidePause(), 800);
}

struct StoredCase {
    const char* name;
    QByteArray ini;
    double opacity;
    int hidePause;
};

TEST_F(InterfaceOptions, StartUpAppliesTheLoadedValuesWhateverTheyAre) {
    const std::vector<StoredCase> cases = {
        {"equal to the design values", "[Settings]\nspnOpacity=199\nspnHideHint=4000\n",
         199 / 255.0, 4000},
        {"other values", "[Settings]\nspnOpacity=150\nspnHideHint=9000\n", 150 / 255.0, 9000},
        {"defaults of a file without them", "[Settings]\n", 1.0, 4100},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A leftover pause of 1234 is set before each start, so a match proves the start applied
        // the loaded value. Both the file's value and the default differ from it.
        SetHintHidePause(1234);
        writeSettings(c.ini + "chkAutoMonitor=0\n");
        ASSERT_NO_FATAL_FAILURE(start());
        EXPECT_NEAR(form->windowOpacity(), c.opacity, 1e-3);
        EXPECT_EQ(HintHidePause(), c.hidePause);
        // Each case needs a fresh window; destroying this one lets the next start() create it
        // anew.
        form.reset();
    }
}

struct BeepCase {
    const char* name;
    bool duplicateBip, sounds;  // before
    const char* clicked;
    bool duplicateBipAfter, soundsAfter;
};

// Checking chkDuplicateBip unchecks chkSounds, but checking chkSounds leaves chkDuplicateBip
// checked. Unchecking either box changes only that box.
TEST_F(InterfaceOptions, CheckingTheDuplicateBeepUnchecksTheCaptureBeepOneWayOnly) {
    writeSettings("[Settings]\nchkAutoMonitor=0\n");
    ASSERT_NO_FATAL_FAILURE(start());
    MainFormUi& ui = form->ui;
    ui.PageControl->setCurrentWidget(ui.tabSettings);
    const std::vector<BeepCase> cases = {
        {"checking the duplicate beep", false, true, "chkDuplicateBip", true, false},
        {"checking the capture beep afterwards", true, false, "chkSounds", true, true},
        {"unchecking the duplicate beep", true, true, "chkDuplicateBip", false, true},
        {"unchecking the capture beep", true, true, "chkSounds", true, false},
    };
    for (const BeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // chkSounds is set both before and after chkDuplicateBip, because checking chkDuplicateBip
        // can clear it.
        ui.chkSounds->setChecked(c.sounds);
        ui.chkDuplicateBip->setChecked(c.duplicateBip);
        ui.chkSounds->setChecked(c.sounds);  // the rule may have cleared it while arranging
        clickBox(form->findChild<QCheckBox*>(c.clicked));
        EXPECT_EQ(ui.chkDuplicateBip->isChecked(), c.duplicateBipAfter);
        EXPECT_EQ(ui.chkSounds->isChecked(), c.soundsAfter);
    }
}

TEST_F(InterfaceOptions, StartWithWindowsWritesAndRemovesTheAutostartEntry) {
    writeSettings("[Settings]\nchkAutoMonitor=0\n");
    ASSERT_NO_FATAL_FAILURE(start());
    form->ui.PageControl->setCurrentWidget(form->ui.tabSettings);
    ASSERT_FALSE(QFileInfo::exists(autostartEntry()));

    clickBox(form->ui.chkAutoStartUp);
    EXPECT_TRUE(readAll(autostartEntry()).contains(execLine()))
        << readAll(autostartEntry()).toStdString();
    clickBox(form->ui.chkAutoStartUp);
    EXPECT_FALSE(QFileInfo::exists(autostartEntry()));
    // Removing the entry keeps the autostart folder itself.
    EXPECT_TRUE(QFileInfo(home.path() + "/.config/autostart").isDir());
}

// An entry pointing at another program path is rewritten at start when the option is on. The
// result holds this test program's own Exec line.
TEST_F(InterfaceOptions, AStartWithTheOptionOnRewritesTheEntryForThisProgram) {
    QDir().mkpath(home.path() + "/.config/autostart");
    QFile old(autostartEntry());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[Desktop Entry]\nType=Application\nExec=\"/old/place/program\"\n");
    old.close();
    writeSettings("[Settings]\nchkAutoMonitor=0\nchkAutoStartUp=1\n");
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(readAll(autostartEntry()).contains(execLine()))
        << readAll(autostartEntry()).toStdString();
}

// With the option off, start leaves an existing file byte for byte, even one that is not a desktop
// entry.
TEST_F(InterfaceOptions, AStartWithTheOptionOffLeavesAnEntryAlone) {
    QDir().mkpath(home.path() + "/.config/autostart");
    QFile old(autostartEntry());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("left from earlier");
    old.close();
    writeSettings("[Settings]\nchkAutoMonitor=0\nchkAutoStartUp=0\n");
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(readAll(autostartEntry()), "left from earlier");
}

TEST_F(InterfaceOptions, FirstRunCreatesTheDesktopLauncherAndLaterStartsDoNot) {
    // No settings file was written, so this start is a first run. It creates the launcher and
    // shows the "READ THIS!" message first.
    ASSERT_NO_FATAL_FAILURE(start());
    const QByteArray launcherFile = readAll(launcher());
    EXPECT_TRUE(launcherFile.contains(execLine())) << launcherFile.toStdString();
    EXPECT_TRUE(QFileInfo(launcher()).isExecutable());
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_TRUE(messages.messages.front().text.startsWith("READ THIS!"));
    form.reset();  // the orderly exit writes the settings file

    ASSERT_TRUE(QFile::remove(launcher()));
    // The settings file saved by the exit marks this start as a later one, so the deleted launcher
    // is not made again.
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_FALSE(QFileInfo::exists(launcher()));
}

TEST_F(InterfaceOptions, TheButtonCreatesTheLauncherSilently) {
    writeSettings("[Settings]\nchkAutoMonitor=0\n");
    ASSERT_NO_FATAL_FAILURE(start());
    form->ui.PageControl->setCurrentWidget(form->ui.tabSettings);
    QTest::mouseClick(form->ui.btnDesktopShortcut, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(launcher()).isExecutable());
    // Unlike the first run, the button shows no message box.
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(InterfaceOptions, TheWindowHasTheProgramsOwnIcon) {
    writeSettings("[Settings]\nchkAutoMonitor=0\n");
    ASSERT_NO_FATAL_FAILURE(start());
    // The 64×64 pixmap renders the SVG icon; a null image means it did not load.
    const QImage icon = form->windowIcon().pixmap(64, 64).toImage();
    ASSERT_FALSE(icon.isNull()) << "the SVG icon did not load (is the Qt SVG plugin there?)";
    // The clipboard's green clip at the top of the bundled picture.
    EXPECT_EQ(icon.pixelColor(32, 8).rgb(), QColor(0x03, 0x6d, 0x0c).rgb());
}

}  // namespace
}  // namespace zazirev
