// Monitoring state, forwarding along the viewer chain and re-entrance, driven through a fake
// chain (X11 has none) and a scripted clipboard.
#include <gmock/gmock.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>

#include "desktop/messages.h"
#include "fake_clipboard.h"
#include "fake_viewer_chain.h"
#include "monitor_test_support.h"
#include "tests/support/case_name.h"

namespace zazirev::test {
namespace {

using zazirev::test::PrintTo;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test shares one log: collected text, reported errors, display changes and what reaches the
// other viewer all land in it, so a test can check both what happened and in what order. Members
// are constructed in declaration order, so log exists before the chain and viewer that hold
// references to it. Monitor is declared last, so it is destroyed first, while the chain, clipboard
// and window it was built on still exist.
class MonitorChainTest : public ::testing::Test {
protected:
    MonitorChainTest() : chain(log), other(QStringLiteral("other"), chain, log) {}

    // The other program's window joins first, so it is the monitor's next viewer.
    void SetUp() override {
        other.join();
        // The collect callback logs first and then hands the text to onCollect, so a test can act
        // from inside a capture, for example by copying again, emptying or stopping. The error
        // handler logs the exception's text, so failures sit in order among the other entries.
        monitor = std::make_unique<ClipboardMonitor>(
            window.controls(), clipboard, chain,
            [this](const QString& text) {
                log << QStringLiteral("collect: ") + text;
                if (onCollect) onCollect(text);
            },
            &displays,
            [this](const std::exception& error) {
                log << QStringLiteral("error: ") + QString::fromUtf8(error.what());
            });
        // Because it joins after other, the monitor is the chain's head:
        // FakeViewerChain::clipboardChanged reaches it first, and it decides whether the draw goes
        // on to other.
        monitor->JoinChain();
    }

    // Monitor without emptying the clipboard first, then forget what it logged.
    void startMonitoring() {
        // Starting Monitor reads the clipboard at once and logs "displays: starting", a collect
        // and "displays: started". Clearing the log leaves only what the test itself causes.
        window.chkClearOnStart.setChecked(false);
        monitor->actMonitorExecute();
        log.clear();
    }

    QStringList log;
    FakeViewerChain chain;
    LoggingViewer other;
    FakeClipboard clipboard;
    MonitorWindowControls window;
    LoggingDisplays displays{log};
    RecordingToneOutput tones;
    ScopedToneOutput toneOutput{tones};
    // Empty unless a test sets it; it runs inside the collect callback, so anything it does
    // happens during a capture.
    std::function<void(const QString&)> onCollect;
    std::unique_ptr<ClipboardMonitor> monitor;
};

// Commands are applied in order; the two flags are the enabled states expected afterwards.
struct StateCase {
    const char* name;
    std::vector<const char*> commands;
    bool monitorEnabled;
    bool stopEnabled;
};

class MonitoringStateTest : public MonitorChainTest,
                            public ::testing::WithParamInterface<StateCase> {};

// The actions are triggered rather than the execute methods called, so this covers what the
// window's buttons and menus reach.
TEST_P(MonitoringStateTest, ActionsShowTheState) {
    for (const char* command : GetParam().commands) {
        if (QByteArray(command) == "Monitor") window.actMonitor.trigger();
        if (QByteArray(command) == "Stop") window.actStop.trigger();
    }
    EXPECT_EQ(window.actMonitor.isEnabled(), GetParam().monitorEnabled);
    EXPECT_EQ(window.actStop.isEnabled(), GetParam().stopEnabled);
    // In every case the monitor is monitoring exactly when Monitor is disabled.
    EXPECT_EQ(monitor->IsMonitoring(), !GetParam().monitorEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, MonitoringStateTest,
    ::testing::Values(StateCase{"Initial", {}, true, true},
                      StateCase{"AfterMonitor", {"Monitor"}, false, true},
                      StateCase{"AfterStop", {"Stop"}, true, false},
                      StateCase{"MonitorThenStop", {"Monitor", "Stop"}, true, false},
                      StateCase{"StopThenMonitor", {"Stop", "Monitor"}, false, true},
                      StateCase{"MonitorTwice", {"Monitor", "Monitor"}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The shortcut is only sent once the form is the active window, since a key click cannot reach an
// action's shortcut in a window that is not active.
TEST_F(MonitorChainTest, F9MonitorsOnlyWhileNotMonitoring) {
    window.chkClearOnStart.setChecked(false);
    clipboard.copy(QStringLiteral("alpha"));
    QWidget form;
    form.addAction(&window.actMonitor);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    QTest::keyClick(&form, Qt::Key_F9);
    EXPECT_TRUE(monitor->IsMonitoring());
    // The log shows a single start sequence, so the second F9 started nothing.
    QTest::keyClick(&form, Qt::Key_F9);  // disabled now: no second Monitor
    EXPECT_THAT(log, ElementsAre("displays: starting", "collect: alpha", "displays: started"));
}

TEST_F(MonitorChainTest, MonitorAndStopSwitchTheDisplays) {
    window.chkClearOnStart.setChecked(false);
    clipboard.copy(QStringLiteral("alpha"));
    monitor->actMonitorExecute();
    monitor->actStopExecute();
    EXPECT_THAT(log, ElementsAre("displays: starting", "collect: alpha", "displays: started",
                                 "displays: stopped"));
}

// A std::nullopt in onClipboard puts a copy without text on the clipboard; collected is what
// Monitor must hand on for it, an empty QString when there is no text.
struct StartCase {
    const char* name;
    std::optional<QString> onClipboard;
    QString collected;
};

class MonitorStartTest : public MonitorChainTest,
                         public ::testing::WithParamInterface<StartCase> {};

// Monitor reads the current copy itself, so that copy's later notification must only pass to other
// and must not collect a second time.
TEST_P(MonitorStartTest, MonitorCapturesWhatIsOnTheClipboardOnce) {
    clipboard.copy(GetParam().onClipboard);
    startMonitoring();
    // The copy's own notification comes after Monitor took it.
    chain.clipboardChanged();
    EXPECT_THAT(log, ElementsAre("other: draw"));
}

TEST_P(MonitorStartTest, MonitorCapturesTextOrTheEmptyString) {
    clipboard.copy(GetParam().onClipboard);
    window.chkClearOnStart.setChecked(false);
    monitor->actMonitorExecute();
    EXPECT_THAT(log, ElementsAre("displays: starting", "collect: " + GetParam().collected,
                                 "displays: started"));
}

INSTANTIATE_TEST_SUITE_P(Clipboard, MonitorStartTest,
                         ::testing::Values(StartCase{"Text", QStringLiteral("alpha"),
                                                     QStringLiteral("alpha")},
                                           StartCase{"NoText", std::nullopt, QString()}),
                         [](const auto& info) { return std::string(info.param.name); });

// Clear-on-start is left ticked here. onEmptied sends the notification while Monitor is still
// emptying, and the expected log shows it passed on with no read of the clipboard.
TEST_F(MonitorChainTest, MonitorWithClearBeforeStartEmptiesAndCollectsNothing) {
    clipboard.copy(QStringLiteral("alpha"));
    clipboard.onEmptied = [this] { chain.clipboardChanged(); };
    monitor->actMonitorExecute();
    // The notification of our own emptying is passed on, and nothing is read for it.
    EXPECT_THAT(log, ElementsAre("displays: starting", "other: draw", "displays: started"));
    EXPECT_EQ(clipboard.reads, 0);
    EXPECT_FALSE(clipboard.hasText());
}

// Monitoring is already on when emptying throws, yet "displays: started" never comes. The
// ClipboardError leaves actMonitorExecute itself; nothing here catches it.
TEST_F(MonitorChainTest, MonitorStopsAfterItsStateWhenEmptyingFails) {
    clipboard.failEmpty = true;
    EXPECT_THROW(monitor->actMonitorExecute(), ClipboardError);
    EXPECT_TRUE(monitor->IsMonitoring());
    EXPECT_THAT(log, ElementsAre("displays: starting"));
}

// When the command is triggered through its action, the same failure reaches the handler given in
// SetUp and does not leave trigger().
TEST_F(MonitorChainTest, FailureOfATriggeredCommandGoesToTheErrorHandler) {
    clipboard.failEmpty = true;
    window.actMonitor.trigger();
    EXPECT_THAT(log, ElementsAre("displays: starting",
                                 "error: Cannot open clipboard: held open by another program"));
}

// Records the boxes the message routines would show.
class RecordingPresenter final : public MessagePresenter {
public:
    void present(MessageKind kind, const QString& caption, const QString& text) override {
        boxes << QStringLiteral("%1|%2|%3").arg(int(kind)).arg(caption, text);
    }
    QStringList boxes;
};

// The fixture's monitor leaves the chain, so only plain hears the notification. Plain is built
// without an error handler, so its read failure reaches the scoped presenter as
// "kind|caption|text".
TEST_F(MonitorChainTest, ErrorsGoToTheApplicationsHandlerByDefault) {
    RecordingPresenter presenter;
    ScopedMessagePresenter presenting(presenter);
    monitor->LeaveChain();
    ClipboardMonitor plain(window.controls(), clipboard, chain, [](const QString&) {});
    plain.JoinChain();
    plain.actMonitorExecute();  // empties the clipboard first
    clipboard.copy(QStringLiteral("alpha"));
    clipboard.failReads = true;
    chain.clipboardChanged();
    EXPECT_THAT(presenter.boxes,
                ElementsAre(QStringLiteral("%1|Error|Cannot open clipboard: held open by another "
                                           "program")
                                .arg(int(MessageKind::Error))));
}

// An unticked box does nothing. A ticked box runs the whole Monitor sequence again, even though
// monitoring is already on.
TEST_F(MonitorChainTest, AutoMonitorTickedRunsMonitorAgainAndUntickedDoesNothing) {
    clipboard.copy(QStringLiteral("alpha"));
    startMonitoring();
    window.chkAutoMonitor.setChecked(false);
    monitor->chkAutoMonitorClick();
    EXPECT_THAT(log, IsEmpty());
    window.chkAutoMonitor.setChecked(true);
    monitor->chkAutoMonitorClick();
    EXPECT_THAT(log, ElementsAre("displays: starting", "collect: alpha", "displays: started"));
}

// Reads fetch the content, while peeks only ask which formats are offered; expectedBeeps counts
// tones.
struct NotificationCase {
    const char* name;
    bool monitoring;
    bool warn;
    std::optional<QString> copied;
    std::vector<const char*> expectedLog;
    int expectedBeeps;
    int expectedReads;  // of the content
    int expectedPeeks;  // of the list of formats only
};

class NotificationTest : public MonitorChainTest,
                         public ::testing::WithParamInterface<NotificationCase> {};

// Tracing "NotMonitoringTextWarns": not monitoring, warning on and text copied gives one peek, one
// tone, no read, and the draw passed on to other. Without warning nothing is peeked at all.
TEST_P(NotificationTest, CapturesOrBeepsThenPassesOn) {
    const NotificationCase& c = GetParam();
    window.chkMonitorWarn.setChecked(c.warn);
    if (c.monitoring) startMonitoring();
    clipboard.copy(c.copied);
    // startMonitoring already read once, so only reads caused by the notification are counted.
    // Peeks need no offset, because starting Monitor is expected to peek nothing.
    const int readsBefore = clipboard.reads;
    chain.clipboardChanged();
    EXPECT_EQ(log, QStringList(c.expectedLog.begin(), c.expectedLog.end()));
    EXPECT_EQ(clipboard.reads - readsBefore, c.expectedReads);
    EXPECT_EQ(clipboard.peeks, c.expectedPeeks);
    EXPECT_EQ(tones.tones.size(), size_t(c.expectedBeeps));
    // Every tone must be the same pair.
    for (const auto& tone : tones.tones) EXPECT_EQ(tone, std::make_pair(400, 20));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, NotificationTest,
    ::testing::Values(
        NotificationCase{"MonitoringText",
                         true,
                         true,
                         QStringLiteral("alpha"),
                         {"collect: alpha", "other: draw"},
                         0,
                         1,
                         0},
        NotificationCase{"MonitoringNoText", true, true, std::nullopt, {"other: draw"}, 0, 1, 0},
        NotificationCase{"NotMonitoringTextWarns",
                         false,
                         true,
                         QStringLiteral("alpha"),
                         {"other: draw"},
                         1,
                         0,
                         1},
        NotificationCase{"NotMonitoringTextNoWarning",
                         false,
                         false,
                         QStringLiteral("alpha"),
                         {"other: draw"},
                         0,
                         0,
                         0},
        NotificationCase{
            "NotMonitoringNoText", false, true, std::nullopt, {"other: draw"}, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// While monitoring, a failed read is reported and, unlike a success, the notification does not
// reach other.
TEST_F(MonitorChainTest, FailedReadIsReportedAndNotPassedOn) {
    startMonitoring();
    clipboard.copy(QStringLiteral("alpha"));
    clipboard.failReads = true;
    chain.clipboardChanged();
    EXPECT_THAT(log, ElementsAre("error: Cannot open clipboard: held open by another program"));
}

// A script of what happens, each step one of: "copy TEXT", "fail" / "answer" (reads fail from
// now on, or succeed), "notify", "monitor" (without emptying first).
struct ReadScriptCase {
    const char* name;
    std::vector<const char*> steps;
    // Texts collected, in order; the leading "" in most cases is Monitor's own read of the still
    // empty clipboard.
    std::vector<const char*> collected;
    // missedCount() at the end of the script.
    int missed;
    int reported;  // errors
};

class ReadScriptTest : public MonitorChainTest,
                       public ::testing::WithParamInterface<ReadScriptCase> {};

// Tracing "SameCopyFailingAgainIsReportedOnce": Monitor collects "", and alpha's first failed
// notification is reported. The second failure for the same copy is not reported again. After
// "answer", alpha is collected, with 0 missed and 1 report.
TEST_P(ReadScriptTest, FailedReadsAreRetriedAndNeverCountedAsMissed) {
    window.chkClearOnStart.setChecked(false);
    for (const QString step : GetParam().steps) {
        if (step.startsWith(QStringLiteral("copy "))) clipboard.copy(step.mid(5));
        if (step == QStringLiteral("fail")) clipboard.failReads = true;
        if (step == QStringLiteral("answer")) clipboard.failReads = false;
        if (step == QStringLiteral("notify")) chain.clipboardChanged();
        // The action is triggered so that a failing start goes to the error handler rather than
        // out of the test.
        if (step == QStringLiteral("monitor")) window.actMonitor.trigger();
    }
    QStringList collected;
    int reported = 0;
    for (const QString& line : log) {
        if (line.startsWith(QStringLiteral("collect: "))) collected << line.mid(9);
        if (line.startsWith(QStringLiteral("error: "))) ++reported;
    }
    EXPECT_EQ(collected, QStringList(GetParam().collected.begin(), GetParam().collected.end()));
    EXPECT_EQ(monitor->missedCount(), GetParam().missed);
    EXPECT_EQ(reported, GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ReadScriptTest,
    ::testing::Values(
        ReadScriptCase{"FailedCopyIsReadAgainAtItsNextNotification",
                       {"monitor", "copy alpha", "fail", "notify", "answer", "notify"},
                       {"", "alpha"},
                       0,
                       1},
        ReadScriptCase{"SameCopyFailingAgainIsReportedOnce",
                       {"monitor", "copy alpha", "fail", "notify", "notify", "answer", "notify"},
                       {"", "alpha"},
                       0,
                       1},
        ReadScriptCase{"CopyAfterAFailedReadIsNoMiss",
                       {"monitor", "copy alpha", "fail", "notify", "answer", "copy beta", "notify"},
                       {"", "beta"},
                       0,
                       1},
        ReadScriptCase{"FailedStartOfMonitoringCountsNoMisses",
                       {"copy alpha", "notify", "copy beta", "fail", "notify", "monitor", "answer",
                        "copy gamma", "notify"},
                       {"gamma"},
                       0,
                       1},
        ReadScriptCase{"OvertakenCopiesAreMissed",
                       {"monitor", "copy one", "copy two", "copy three", "notify"},
                       {"", "three"},
                       2,
                       0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonitorChainTest, FailedFormatListWhileNotMonitoringIsNeitherReportedNorBeeped) {
    clipboard.copy(QStringLiteral("alpha"));
    clipboard.failReads = true;
    chain.clipboardChanged();
    EXPECT_THAT(log, ElementsAre("other: draw"));
    EXPECT_TRUE(tones.tones.empty());
}

// What the pad's Paste is offered from: the monitor's last read, never a read of its own. A
// script of steps: "monitor", "stop", "warn" (beep while not monitoring), "copy TEXT",
// "copy image", "fail" (reads fail from now on), "notify", "clear".
struct PasteHintCase {
    // Steps use the same script as ReadScriptCase, plus "stop", "warn", "copy image" and "clear".
    const char* name;
    std::vector<const char*> steps;
    // The expected mayHoldText(): false once the monitor has seen no text or a failed read, true
    // when text was seen or nothing has been learnt.
    bool mayHoldText;
};

class PasteHintTest : public MonitorChainTest,
                      public ::testing::WithParamInterface<PasteHintCase> {};

TEST_P(PasteHintTest, FollowsWhatTheMonitorLastLearnt) {
    window.chkClearOnStart.setChecked(false);
    for (const QString step : GetParam().steps) {
        // Comparing with u"…" literals checks against UTF-16 text without building a QString each
        // time.
        if (step == u"monitor") {
            try {
                monitor->actMonitorExecute();
            } catch (const ClipboardError&) {  // the window reports it; here the state counts
            }
        }
        if (step == u"stop") monitor->actStopExecute();
        if (step == u"warn") window.chkMonitorWarn.setChecked(true);
        // "copy image" is a copy without text, and the else-if keeps it from also being copied as
        // the text "image".
        if (step == u"copy image")
            clipboard.copy(std::nullopt);
        else if (step.startsWith(u"copy "))
            clipboard.copy(step.mid(5));
        if (step == u"fail") clipboard.failReads = true;
        if (step == u"notify") chain.clipboardChanged();
        if (step == u"clear") monitor->mnuClearClipboardClick();
    }
    // The count is taken after the script, so the check shows that asking mayHoldText() neither
    // reads nor peeks.
    const int readsBefore = clipboard.reads + clipboard.peeks;
    EXPECT_EQ(monitor->mayHoldText(), GetParam().mayHoldText);
    EXPECT_EQ(clipboard.reads + clipboard.peeks, readsBefore) << "the answer reads nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Clipboard, PasteHintTest,
    ::testing::Values(
        PasteHintCase{"NothingLearntYet", {}, true},
        PasteHintCase{"TextCopiedWhileMonitoring", {"monitor", "copy alpha", "notify"}, true},
        PasteHintCase{"ImageCopiedWhileMonitoring", {"monitor", "copy image", "notify"}, false},
        PasteHintCase{"OwnerThatDoesNotAnswer", {"monitor", "copy alpha", "fail", "notify"}, false},
        PasteHintCase{"OwnerThatDoesNotAnswerAtStart", {"copy alpha", "fail", "monitor"}, false},
        PasteHintCase{"ClearedByTheUser", {"copy alpha", "monitor", "clear"}, false},
        PasteHintCase{"TextAfterClearing", {"monitor", "clear", "copy alpha", "notify"}, true},
        PasteHintCase{"UnreadCopyWhileNotMonitoring",
                      {"monitor", "copy image", "notify", "stop", "copy alpha", "notify"},
                      true},
        PasteHintCase{"ImageSeenByTheBeepCheck", {"warn", "copy image", "notify"}, false},
        PasteHintCase{
            "OwnerSilentToTheBeepCheck", {"warn", "copy alpha", "fail", "notify"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two notifications for one copy collect it once. Copying the same text again is a new copy and is
// collected again.
TEST_F(MonitorChainTest, NotificationReadingAnAlreadyTakenCopyCapturesNothing) {
    startMonitoring();
    clipboard.copy(QStringLiteral("alpha"));
    chain.clipboardChanged();
    chain.clipboardChanged();
    clipboard.copy(QStringLiteral("alpha"));  // the same text copied again is a new copy
    chain.clipboardChanged();
    EXPECT_THAT(log, ElementsAre("collect: alpha", "other: draw", "other: draw", "collect: alpha",
                                 "other: draw"));
}

// Three copies before the first notification: only "three" is read, so two were missed. The spy
// shows that missedCountChanged fires once, carrying 2, and not once per missed copy.
TEST_F(MonitorChainTest, CopiesReplacedBeforeTheyWereReadAreCountedAsMissed) {
    startMonitoring();
    QSignalSpy missedChanges(monitor.get(), &ClipboardMonitor::missedCountChanged);
    for (const char* text : {"one", "two", "three"}) clipboard.copy(QString::fromLatin1(text));
    for (int notification = 0; notification < 3; ++notification) chain.clipboardChanged();
    EXPECT_THAT(log, ElementsAre("collect: three", "other: draw", "other: draw", "other: draw"));
    EXPECT_EQ(monitor->missedCount(), 2);
    ASSERT_EQ(missedChanges.count(), 1);
    EXPECT_EQ(missedChanges.at(0).at(0).toInt(), 2);
}

// Copies that are replaced while not monitoring add nothing to missedCount().
TEST_F(MonitorChainTest, CopiesReplacedWhileNotMonitoringAreNotMissed) {
    clipboard.copy(QStringLiteral("one"));
    clipboard.copy(QStringLiteral("two"));
    chain.clipboardChanged();
    EXPECT_EQ(monitor->missedCount(), 0);
}

// The nested copy is collected inside the first capture. Both draws reach other only after that
// capture ends, one for each notification. The text check stops onCollect from copying again when
// "second" is collected.
TEST_F(MonitorChainTest, CopyDuringACaptureIsCapturedOnceAndEachNotificationPassedOnAfter) {
    startMonitoring();
    // The pipeline's message box runs a nested loop in which the next copy arrives.
    onCollect = [this](const QString& text) {
        if (text != QStringLiteral("first")) return;
        clipboard.copy(QStringLiteral("second"));
        chain.clipboardChanged();
    };
    clipboard.copy(QStringLiteral("first"));
    chain.clipboardChanged();
    EXPECT_THAT(log,
                ElementsAre("collect: first", "collect: second", "other: draw", "other: draw"));
}

// Emptying inside the collect sends a second notification. It is passed on but not read, so the
// reads come only from Monitor's start and the copy.
TEST_F(MonitorChainTest, EmptyingDuringACaptureIsPassedOnWithoutARead) {
    startMonitoring();
    clipboard.onEmptied = [this] { chain.clipboardChanged(); };
    onCollect = [this](const QString&) { clipboard.empty(); };  // "Clear clipboard after copy"
    clipboard.copy(QStringLiteral("alpha"));
    chain.clipboardChanged();
    EXPECT_THAT(log, ElementsAre("collect: alpha", "other: draw", "other: draw"));
    EXPECT_EQ(clipboard.reads, 2);  // Monitor's and the copy's; none for our own emptying
}

// Stop runs during Monitor's first capture, and the log ends with "displays: stopped" and no later
// "displays: started".
TEST_F(MonitorChainTest, StopDuringMonitorsCaptureLeavesTheDisplaysStopped) {
    window.chkClearOnStart.setChecked(false);
    clipboard.copy(QStringLiteral("alpha"));
    onCollect = [this](const QString&) { monitor->actStopExecute(); };
    monitor->actMonitorExecute();
    EXPECT_FALSE(monitor->IsMonitoring());
    EXPECT_THAT(log, ElementsAre("displays: starting", "collect: alpha", "displays: stopped"));
}

// Handles only grow in the fake chain. other (1) and monitor (2) leave, then last (3), other (4)
// and the monitor (5) join, which gives monitor → other → last.
TEST_F(MonitorChainTest, NextViewerLeavingMakesItsSuccessorTheNextViewer) {
    // Chain: monitor -> other -> last.
    monitor->LeaveChain();
    LoggingViewer last(QStringLiteral("last"), chain, log);
    other.leave();
    last.join();
    other.join();
    monitor->JoinChain();
    ASSERT_EQ(monitor->NextViewer(), other.handle());

    // The chain's head is the monitor, so it hears change(4, 3). Since 4 is its next viewer, it
    // takes 3 as its new next viewer and forwards nothing.
    other.leave();
    EXPECT_EQ(monitor->NextViewer(), last.handle());
    EXPECT_THAT(log, IsEmpty());  // nothing passed on
    chain.clipboardChanged();
    EXPECT_THAT(log, ElementsAre("last: draw"));
}

// The chain is built as above, with last at its tail.
TEST_F(MonitorChainTest, OtherViewerLeavingIsPassedOnUnchanged) {
    // Chain: monitor -> other -> last.
    monitor->LeaveChain();
    LoggingViewer last(QStringLiteral("last"), chain, log);
    other.leave();
    last.join();
    other.join();
    monitor->JoinChain();
    const ViewerHandle lastHandle = last.handle();

    // The monitor hears change(3, 0). Since 3 is not its next viewer, it forwards the message
    // unchanged to other, which logs it and sets its own next viewer to 0.
    last.leave();
    EXPECT_EQ(monitor->NextViewer(), other.handle());
    EXPECT_THAT(log, ElementsAre(QStringLiteral("other: change %1 0").arg(lastHandle)));
}

// Leaving makes other the chain's head, so the copy's notification reaches only other.
TEST_F(MonitorChainTest, NoNotificationAfterLeavingTheChain) {
    startMonitoring();
    monitor->LeaveChain();
    clipboard.copy(QStringLiteral("alpha"));
    chain.clipboardChanged();
    EXPECT_THAT(log, ElementsAre("other: draw"));
}

}  // namespace
}  // namespace zazirev::test
