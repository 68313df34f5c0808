// The interface options on a real X server, driven from outside as a user drives them: the
// pointer and keys with xdotool, the window's opacity read back with xprop.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <functional>

#include "tests/interface_options/main_form_fixture.h"

namespace zazirev {
namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// Lets the program handle what the X server sends until the condition holds (5 s at most).
bool eventually(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 5000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class InterfaceOptionsX11 : public testing::MainFormFixture {
protected:
    void startOnSettingsPage(const QByteArray& ini) {
        writeSettings("[Settings]\nchkAutoMonitor=0\n" + ini);
        ASSERT_NO_FATAL_FAILURE(start());
        form->ui.PageControl->setCurrentWidget(form->ui.tabSettings);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Moves the real pointer to a point of a widget.
    void pointAt(QWidget* widget, QPoint at) {
        const QPoint global = widget->mapToGlobal(at);
        run("xdotool", {"mousemove", QString::number(global.x()), QString::number(global.y())});
    }
    void clickAt(QWidget* widget, QPoint at) {
        pointAt(widget, at);
        run("xdotool", {"click", "1"});
    }
    static QPoint indicator(QWidget* box) { return QPoint(6, box->height() / 2); }

    // The window's _NET_WM_WINDOW_OPACITY as xprop reads it from the server.
    QString opacityProperty() const {
        return run("xprop", {"-id", QString::number(form->winId()), "_NET_WM_WINDOW_OPACITY"})
            .trimmed();
    }
    // Opaque: no opacity property, or the full scale (Qt writes that once an opacity was set).
    bool opaque() const {
        const QString property = opacityProperty();
        return property.contains("not found") || property.endsWith("= 4294967295");
    }
};

TEST_F(InterfaceOptionsX11, StatusBarModeShowsTheHintOfTheCheckBoxUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(startOnSettingsPage("radHintsTooltips=0\nradHintsStatBar=1\n"));
    MainFormUi& ui = form->ui;
    ui.StatBar->showMessage("Captured: 3");

    pointAt(ui.chkTrim, indicator(ui.chkTrim));
    EXPECT_TRUE(eventually([&] {
        return ui.StatBar->currentMessage() ==
               "Trim empty spaces at the ends of the collected text.";
    })) << ui.StatBar->currentMessage().toStdString();

    pointAt(ui.Panel1, QPoint(ui.Panel1->width() / 2, 3));
    EXPECT_TRUE(eventually([&] { return ui.StatBar->currentMessage().isEmpty(); }))
        << ui.StatBar->currentMessage().toStdString();
}

TEST_F(InterfaceOptionsX11, OpacityTypedOnTheSettingsPageReachesTheWindowProperty) {
    ASSERT_NO_FATAL_FAILURE(startOnSettingsPage("spnOpacity=255\n"));
    EXPECT_TRUE(opaque()) << opacityProperty().toStdString();

    TSpinEdit* spin = form->ui.spnOpacity;
    clickAt(spin, QPoint(8, spin->height() / 2));
    ASSERT_TRUE(eventually([&] { return spin->hasFocus(); }));
    run("xdotool", {"key", "ctrl+a"});
    run("xdotool", {"type", "--delay", "30", "150"});
    ASSERT_TRUE(eventually([&] { return spin->text() == "150"; })) << spin->text().toStdString();
    // 150 of 255 of the full 32-bit scale.
    EXPECT_TRUE(eventually([&] { return opacityProperty().endsWith("= 2526451350"); }))
        << opacityProperty().toStdString();

    run("xdotool", {"key", "ctrl+a"});
    run("xdotool", {"type", "--delay", "30", "255"});
    EXPECT_TRUE(eventually([&] { return opaque(); })) << opacityProperty().toStdString();
}

TEST_F(InterfaceOptionsX11, TickingStartWithWindowsMakesTheEntryAndUntickingRemovesIt) {
    ASSERT_NO_FATAL_FAILURE(startOnSettingsPage(""));
    QCheckBox* box = form->ui.chkAutoStartUp;
    clickAt(box, indicator(box));
    EXPECT_TRUE(eventually([&] { return QFileInfo::exists(autostartEntry()); }));
    clickAt(box, indicator(box));
    EXPECT_TRUE(eventually([&] { return !QFileInfo::exists(autostartEntry()); }));
    EXPECT_FALSE(box->isChecked());
}

}  // namespace
}  // namespace zazirev
