#pragma once

#include <gmock/gmock.h>

#include <QProcess>
#include <QTest>
#include <memory>

#include "monitor_test_support.h"

namespace zazirev::test {

// A monitor on a real clipboard, with what it collects, the errors it reports and the tones it
// plays recorded, and another program that owns the clipboard when a test starts it. A fixture
// connects its clipboard and calls watch() from SetUp.
class RecordingMonitorTest : public ::testing::Test {
protected:
    static constexpr int kMonitorWaitMs = 20000;

    // `ownerProgram` offers the text it is given and prints "owned" once it holds it.
    explicit RecordingMonitorTest(const char* ownerProgram) : ownerProgram_(ownerProgram) {}

    void watch(SystemClipboard& clipboard, ClipboardViewerChain& chain) {
        monitor = std::make_unique<ClipboardMonitor>(
            window.controls(), clipboard, chain, [this](const QString& text) { collected << text; },
            nullptr,
            [this](const std::exception& error) { errors << QString::fromUtf8(error.what()); });
        monitor->JoinChain();
    }

    // The monitor goes first: the fixture's clipboard is destroyed before this class's members.
    void TearDown() override {
        if (monitor) monitor->LeaveChain();  // none when SetUp failed
        monitor.reset();
        if (owner.state() != QProcess::NotRunning) {
            owner.kill();
            owner.waitForFinished();
        }
    }

    // Monitor, emptying the clipboard first: collects nothing.
    void startMonitoring() {
        window.chkClearOnStart.setChecked(true);
        monitor->actMonitorExecute();
        ASSERT_THAT(collected, ::testing::IsEmpty());
    }

    // Waits until the monitor has handled the copy made after `before` copies.
    void waitUntilHandled(quint64 before) {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return monitor->handledCopies() > before; }, kMonitorWaitMs));
    }

    // Starts the owner program and waits until it holds the clipboard.
    void startOwner(const QString& text, const QStringList& options = {}) {
        owner.setStandardErrorFile(QProcess::nullDevice());
        owner.start(QString::fromLocal8Bit(ownerProgram_), QStringList{text} + options);
        ASSERT_TRUE(owner.waitForReadyRead(kMonitorWaitMs));
        ASSERT_EQ(owner.readLine().trimmed(), "owned");
    }

    MonitorWindowControls window;
    std::unique_ptr<ClipboardMonitor> monitor;
    QStringList collected;
    QStringList errors;
    RecordingToneOutput tones;
    ScopedToneOutput toneOutput{tones};
    QProcess owner;

private:
    const char* ownerProgram_;
};

}  // namespace zazirev::test
