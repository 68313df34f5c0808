// The scanner and the gradient in the main window: their settings, and the scanner following
// Monitor and Stop through the window's monitoring displays.
#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>

#include "app/main_form_ui.h"
#include "app/monitor_displays.h"

using namespace zazirev;

namespace {

class PanelDisplays : public ::testing::Test {
protected:
    void SetUp() override {
        setupMainFormUi(&window, ui);
        displays.Scanner = ui.Scanner;
    }

    QImage scannerImage() {
        QImage image(ui.Scanner->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        ui.Scanner->render(&image);
        return image;
    }

    // Colours of the 12 LEDs' centres, left to right.
    std::vector<QRgb> ledColours() {
        const QImage image = scannerImage();
        std::vector<QRgb> colours;
        for (int i = 1; i <= ui.Scanner->layout().howManyLeds(); ++i)
            colours.push_back(image.pixel(ui.Scanner->layout().ledRect(i).center()));
        return colours;
    }

    QMainWindow window;
    MainFormUi ui;
    WindowMonitorDisplays displays;
};

TEST_F(PanelDisplays, ScannerAndGradientHaveTheWindowsSettings) {
    TLedScanner& s = *ui.Scanner;
    EXPECT_EQ(s.parentWidget(), ui.pnlLeft);
    EXPECT_EQ(s.geometry(), QRect(4, 4, 158, 17));
    EXPECT_EQ(s.HowManyLeds(), 12);
    EXPECT_EQ(s.ScanSpeed(), 80);
    EXPECT_EQ(s.ScanColor(), scGreen);
    EXPECT_EQ(s.ScanMode(), smBoth);
    EXPECT_EQ(s.BevelOuter(), bvNone);
    EXPECT_EQ(s.Color(), RGB(3, 109, 12));
    EXPECT_FALSE(s.Scanning());
    // The panel dictates the width: twelve LEDs 12 pixels wide, one spare pixel at the right.
    EXPECT_EQ(s.layout().LedW, 12);
    EXPECT_EQ(s.layout().LedH, 15);
    EXPECT_EQ(scannerImage().pixel(157, 8), qRgb(3, 109, 12));

    TGradient& g = *ui.Gradient;
    EXPECT_EQ(g.parentWidget(), ui.pnlLeft);
    EXPECT_EQ(g.Style(), gsLinearV);
    EXPECT_EQ(g.ColorBegin(), RGB(211, 213, 231));
    EXPECT_EQ(g.ColorEnd(), RGB(217, 233, 214));
    // Below the scanner and its margin, behind every other control of the panel.
    EXPECT_EQ(g.geometry().top(), 24);
    EXPECT_EQ(ui.pnlLeft->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).value(0), &g);
}

TEST_F(PanelDisplays, MonitorRunsAGreenLightAndStopLeavesAStillDarkRedRow) {
    ui.Scanner->hide();
    displays.monitoringStarting();
    EXPECT_TRUE(ui.Scanner->Scanning());
    EXPECT_FALSE(ui.Scanner->isHidden());
    EXPECT_EQ(ui.Scanner->Color(), RGB(3, 109, 12));
    EXPECT_EQ(ui.Scanner->ScanColor(), scGreen);

    for (int tick = 0; tick < 5; ++tick) ui.Scanner->TimerTick();
    std::vector<QRgb> running(12, qRgb(0, 128, 0));
    running[5] = qRgb(0, 255, 0);  // from LED 1, five steps to the right
    EXPECT_EQ(ledColours(), running);

    displays.monitoringStopped();
    EXPECT_FALSE(ui.Scanner->Scanning());
    EXPECT_FALSE(ui.Scanner->hasScanTimer());
    EXPECT_FALSE(ui.Scanner->isHidden());
    EXPECT_EQ(ledColours(), std::vector<QRgb>(12, qRgb(128, 0, 0)));
    EXPECT_EQ(scannerImage().pixel(0, 0), qRgb(255, 0, 0));

    // Monitoring again resumes the run where it stopped, green again.
    displays.monitoringStarting();
    ui.Scanner->TimerTick();
    running.assign(12, qRgb(0, 128, 0));
    running[6] = qRgb(0, 255, 0);
    EXPECT_EQ(ledColours(), running);
}

}  // namespace
