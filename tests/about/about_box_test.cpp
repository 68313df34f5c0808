/*
 * Tests the About window with GoogleTest and Qt Test. The picture cases check its size and
 * centring for pictures that do or do not load, and another test checks its fixed layout and
 * support link. Further cases check the version label text and which mouse and key gestures close
 * the window or open the support page. The parameterised suites each take a case struct and name
 * their tests by its name field. LogCapture replaces the Qt message handler for one test so the
 * picture cases can see what was logged. The gesture cases count the URLs that a UrlSink for https
 * lists in its opened member.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "desktop/help_links.h"
#include "tests/about/jpeg_samples.h"
#include "tests/hyperlink/url_sink.h"
#include "tests/support/case_name.h"
#include "widgets/about_box.h"
#include "widgets/app_version.h"
#include "widgets/hyperlink_label.h"

using namespace Qt::StringLiterals;
using zazirev::AboutContent;
using zazirev::TAboutBox;
using zazirev::THyperlinkLabel;
using namespace zazirev::testing;

namespace {

// Collects what the About window logs, for its lifetime.
class LogCapture {
public:
    // The handler that was in place is saved so the destructor can put it back when the capture
    // ends.
    LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    // This list is static because the handler is a plain function with no object. It outlives each
    // LogCapture, so tests clear it before use.
    static inline QStringList lines;

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        // Each message is prefixed with its category so the test can filter on
        // zazirev.widgets.about.
        lines << QString::fromUtf8(context.category) + u": "_s + message;
    }
    QtMessageHandler previous_;
};

QPoint centredOnScreen(const QWidget& window) {
    // This is the top-left point that puts the window's centre on the centre of the primary
    // screen.
    return QGuiApplication::primaryScreen()->geometry().center() - window.rect().center();
}

// picture builds the JPEG bytes when the test runs. size is the expected window and picture-label
// size. showsPicture says whether a pixmap is expected; when it is false, a log line is expected
// instead.
struct PictureCase {
    const char* name;
    std::function<QByteArray()> picture;
    QSize size;
    bool showsPicture;
};

using zazirev::test::PrintTo;

class AboutPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(AboutPicture, SizesTheWindowAndCentresIt) {
    const PictureCase& c = GetParam();
    // The list is cleared first because it is static and still holds messages from earlier tests.
    LogCapture::lines.clear();
    LogCapture log;
    const QByteArray picture = c.picture();
    TAboutBox box(nullptr, {picture, u"1.2.3"_s});

    EXPECT_EQ(box.size(), c.size);
    EXPECT_EQ(box.aboutImage->geometry(), QRect(QPoint(0, 0), c.size));
    EXPECT_EQ(box.aboutImage->pixmap().isNull(), !c.showsPicture);
    if (c.showsPicture) {
        EXPECT_EQ(box.aboutImage->pixmap().size(), c.size);
    }
    EXPECT_EQ(box.pos(), centredOnScreen(box));
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(212, 208, 200));
    EXPECT_TRUE(box.autoFillBackground());
    const bool logged = !LogCapture::lines.filter(u"zazirev.widgets.about"_s).isEmpty();
    // A picture that fails to load must be logged, and one that loads must not be. When this
    // fails, every captured line is printed.
    EXPECT_EQ(logged, !c.showsPicture) << LogCapture::lines.join('\n').toStdString();
}

// A truncated or empty picture still gives 634 x 366, so the window size does not depend on the
// picture loading.
INSTANTIATE_TEST_SUITE_P(
    About, AboutPicture,
    ::testing::Values(
        PictureCase{"Shipped", shippedPicture, {634, 366}, true},
        PictureCase{"OtherSize", [] { return plainJpeg(200, 120); }, {200, 120}, true},
        PictureCase{"Truncated", [] { return shippedPicture().left(9000); }, {634, 366}, false},
        PictureCase{"Missing", [] { return QByteArray(); }, {634, 366}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AboutBox, IsABorderlessModalWindowWithVersionAndSupportLink) {
    QWidget owner;
    TAboutBox box(&owner);
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(box.isModal());
    EXPECT_TRUE(box.isWindow());
    EXPECT_EQ(box.parentWidget(), &owner);
    EXPECT_EQ(box.size(), QSize(634, 366));

    EXPECT_EQ(box.lblVersion->pos(), QPoint(10, 14));
    EXPECT_EQ(box.lblVersion->text(), u"Version "_s + ZazevTPU::GetAppVersion());
    EXPECT_EQ(box.lblVersion->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_FALSE(box.lblVersion->autoFillBackground());

    THyperlinkLabel* link = box.HyperlinkLabel;
    EXPECT_EQ(link->pos(), QPoint(24, 232));
    EXPECT_EQ(link->text(), u"Support"_s);
    EXPECT_EQ(link->Link(), zazirev::HelpPageUrl(zazirev::HelpPage::Support));
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->CaptionColor(), QColor(0, 0, 255));
    EXPECT_FALSE(link->Visited());
    EXPECT_FALSE(link->LinkHint());
    EXPECT_TRUE(link->toolTip().isEmpty());
    EXPECT_FALSE(link->autoFillBackground());
    // Bottom to top: picture, version, link.
    EXPECT_EQ(box.children().indexOf(box.aboutImage) < box.children().indexOf(box.lblVersion),
              true);
    EXPECT_EQ(box.children().indexOf(box.lblVersion) < box.children().indexOf(link), true);
}

struct VersionCase {
    const char* name;
    std::function<QString()> version;
    QString label;
};

class AboutVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(AboutVersion, ReadsVersionAndTheShortVersion) {
    TAboutBox box(nullptr, {shippedPicture(), GetParam().version()});
    EXPECT_EQ(box.lblVersion->text(), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    About, AboutVersion,
    ::testing::Values(VersionCase{"FourParts", [] { return ZazevTPU::ShortVersion(u"3.2.0.11"_s); },
                                  u"Version 3.2.0"_s},
                      VersionCase{"Ten", [] { return ZazevTPU::ShortVersion(u"10.0.0.0"_s); },
                                  u"Version 10.0.0"_s},
                      VersionCase{"MissingVersionResource",
                                  [] {
                                      // Reading a file with no version resource gives a short
                                      // version that is empty, which leaves only "Version " in the
                                      // label.
                                      return ZazevTPU::ShortVersion(
                                          ZazevTPU::GetFileVersionFull(u"/bin/sh"_s));
                                  },
                                  u"Version "_s}),
    [](const auto& info) { return std::string(info.param.name); });

// Gesture names the input each gesture case sends to the shown window.
enum class Gesture { ClickPicture, ClickVersion, ClickSupport, TabThenReturnOnSupport, Escape };

struct GestureCase {
    const char* name;
    Gesture gesture;
    bool closes;
    int opened;
};

class AboutGesture : public ::testing::TestWithParam<GestureCase> {};

TEST_P(AboutGesture, ClosesOrOpensTheForum) {
    const GestureCase& c = GetParam();
    // The sink is made before the box and lives for the whole test. Its opened list is checked at
    // the end for both the count and the URL.
    UrlSink sink(u"https"_s);
    TAboutBox box(nullptr);
    QSignalSpy finished(&box, &QDialog::finished);
    box.show();
    // The events below are only sent once the window is shown on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    switch (c.gesture) {
        case Gesture::ClickPicture:
            // The point (300, 100) is inside the picture and clear of the version label at (10,
            // 14) and the link at (24, 232).
            QTest::mouseClick(box.aboutImage, Qt::LeftButton, {}, QPoint(300, 100));
            break;
        case Gesture::ClickVersion:
            QTest::mouseClick(box.lblVersion, Qt::LeftButton);
            break;
        case Gesture::ClickSupport:
            QTest::mouseClick(box.HyperlinkLabel, Qt::LeftButton);
            break;
        case Gesture::TabThenReturnOnSupport:
            box.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
            // The Tab key goes to whichever widget has focus, or to the box when none does. It
            // must move focus onto the support link, which shows the link takes keyboard focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &box,
                            Qt::Key_Tab);
            ASSERT_TRUE(box.HyperlinkLabel->hasFocus());
            QTest::keyClick(box.HyperlinkLabel, Qt::Key_Return);
            break;
        case Gesture::Escape:
            QTest::keyClick(&box, Qt::Key_Escape);
            break;
    }

    // A closing gesture must hide the box and emit finished exactly once. The other gestures must
    // leave the box open and emit nothing.
    EXPECT_EQ(box.isVisible(), !c.closes);
    EXPECT_EQ(finished.count(), c.closes ? 1 : 0);
    // This is an ASSERT so that opened[0] below is never read when the count is wrong.
    ASSERT_EQ(sink.opened.size(), c.opened);
    if (c.opened) {
        EXPECT_EQ(sink.opened[0].toString(), zazirev::HelpPageUrl(zazirev::HelpPage::Support));
        // Opening the link must also mark it as visited.
        EXPECT_TRUE(box.HyperlinkLabel->Visited());
    }
}

INSTANTIATE_TEST_SUITE_P(
    About, AboutGesture,
    ::testing::Values(GestureCase{"ClickOnPictureCloses", Gesture::ClickPicture, true, 0},
                      GestureCase{"ClickOnVersionCloses", Gesture::ClickVersion, true, 0},
                      GestureCase{"ClickOnSupportOpensAndStays", Gesture::ClickSupport, false, 1},
                      GestureCase{"KeyboardOnSupportOpensAndStays", Gesture::TabThenReturnOnSupport,
                                  false, 1},
                      GestureCase{"EscapeCloses", Gesture::Escape, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
