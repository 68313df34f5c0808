#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/app_globals.h"
#include "app/hint_look.h"
#include "app/main_form.h"
#include "tests/desktop/message_recorder.h"

namespace zazirev::testing {

// The real main window in a private HOME (settings under .config, documents under Documents,
// a desktop folder), started as the program starts it; message boxes are recorded.
class MainFormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QDir().mkpath(home.path() + "/Desktop");
        QDir().mkpath(home.path() + "/Documents");
        QDir().mkpath(settingsFolder());
        SetTooltipsEnabled(true);
        SetHintHidePause(kDefaultHintHidePauseMs);
    }

    QString settingsFolder() const { return home.path() + "/.config/Zazirev/"; }
    QString settingsFile() const { return settingsFolder() + "Zazirev.ini"; }
    QString autostartEntry() const {
        return home.path() + "/.config/autostart/" +
               QFileInfo(QCoreApplication::applicationFilePath()).fileName() + ".desktop";
    }
    QString launcher() const { return home.path() + "/Desktop/Zazirev.desktop"; }

    // A settings file as an earlier run left it; without one the start is a first run.
    void writeSettings(const QByteArray& ini) {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }

    // A click on a check box's or radio button's indicator, where a click always lands on it.
    static void clickBox(QWidget* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    void start() {
        const AppGlobals globals = InitGlobals();
        form = std::make_unique<TMainForm>(globals);
        form->InitAfterCreate();
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }

    QTemporaryDir home;
    MessageRecorder messages;
    std::unique_ptr<TMainForm> form;
};

}  // namespace zazirev::testing
