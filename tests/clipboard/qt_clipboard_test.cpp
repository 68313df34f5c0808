// The QClipboard-only clipboard on Qt's offscreen platform, watched through QClipboard's change
// signal as on X11.
#include <gmock/gmock.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "capture/qt_clipboard.h"
#include "monitor_test_support.h"

namespace zazirev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test gets a fresh set of these members, so the collected texts, errors and tones start
// empty.
class QtClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Empties the system clipboard before the monitor joins, so no text from an earlier test
        // is there at the start.
        QGuiApplication::clipboard()->clear();
        monitor.JoinChain();
    }

    // Declared before the monitor, which holds references to it, so it is built before the monitor
    // and destroyed after it.
    QtClipboard clipboard;  // created before the chain is joined
    X11ViewerChain chain;
    MonitorWindowControls window;
    QStringList collected;
    QStringList errors;
    RecordingToneOutput tones;
    // Declared after `tones`, so it is built after it and destroyed before it.
    ScopedToneOutput toneOutput{tones};
    ClipboardMonitor monitor{
        window.controls(),
        clipboard,
        chain,
        [this](const QString& text) { collected << text; },
        nullptr,
        [this](const std::exception& e) { errors << QString::fromUtf8(e.what()); }};
};

TEST_F(QtClipboardTest, EveryCopyIsCollectedOnceAndEmptyingCollectsNothing) {
    monitor.actMonitorExecute();  // "Clear clipboard before start" is ticked
    QClipboard* system = QGuiApplication::clipboard();
    system->setText(QStringLiteral("alpha\n"));
    // Expected twice in `collected`: a repeat of the same text still counts as a copy.
    system->setText(QStringLiteral("alpha\n"));  // the same text copied again
    // setMimeData takes ownership of this object, so it is not deleted here.
    auto* secret = new QMimeData;
    secret->setText(QStringLiteral("hunter2"));
    secret->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    system->setMimeData(secret);
    // Emptying is expected to leave no text and to add nothing to `collected`.
    monitor.mnuClearClipboardClick();
    EXPECT_THAT(collected, ElementsAre(QStringLiteral("alpha\n"), QStringLiteral("alpha\n")));
    EXPECT_FALSE(clipboard.hasText());
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(QtClipboardTest, TextChangeWhileNotMonitoringBeeps) {
    QGuiApplication::clipboard()->setText(QStringLiteral("beep"));
    // Nothing ticked the monitor on, and "Beep when clipboard is not monitored" starts ticked, so
    // one change is expected to give exactly one 400, 20 tone.
    EXPECT_THAT(tones.tones, ElementsAre(std::make_pair(400, 20)));
    EXPECT_THAT(collected, IsEmpty());
}

TEST_F(QtClipboardTest, FactoryChoosesTheQClipboardBackendOffX11) {
    // The temporary from the factory lives until the end of the full expression, so the cast and
    // comparison see a live object.
    EXPECT_NE(dynamic_cast<QtClipboard*>(CreateSystemClipboard().get()), nullptr);
}

}  // namespace
}  // namespace zazirev::test
