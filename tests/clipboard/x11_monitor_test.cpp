// Monitoring the real X11 clipboard under Xvfb, with xclip and a small owner program as the
// other programs.
#include <gmock/gmock.h>

#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <iostream>
#include <memory>
#include <set>
#include <thread>

#include "capture/x11_clipboard.h"
#include "monitor_fixture.h"
#include "tests/support/case_name.h"

// Reported errors and texts print as text in failure messages, not as lists of code units.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace zazirev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr int kWaitMs = 20000;

void silence(QProcess& process) {
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
}

// Copies data as another program does. xclip leaves a child behind that owns the clipboard
// until another program takes it.
void xclipCopy(const QByteArray& data, const QString& target = QStringLiteral("UTF8_STRING")) {
    QProcess xclip;
    silence(xclip);
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), target, QStringLiteral("-i")});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write(data);
    xclip.closeWriteChannel();
    ASSERT_TRUE(xclip.waitForFinished(kWaitMs));
}

// Whether another program can read text from the clipboard. Events are handled meanwhile:
// when this program owns the clipboard, it is the one that answers.
bool xclipCanRead() {
    QProcess xclip;
    silence(xclip);
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    return QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, kWaitMs) &&
           xclip.exitStatus() == QProcess::NormalExit && xclip.exitCode() == 0;
}

class X11MonitorTest : public RecordingMonitorTest {
protected:
    X11MonitorTest() : RecordingMonitorTest(ZAZIREV_CLIPBOARD_OWNER) {}

    void SetUp() override {
        clipboard = std::make_unique<X11Clipboard>();
        // Start from an empty clipboard, whatever an earlier test left on it.
        if (clipboard->snapshot().hasOwner) clipboard->empty();
        watch(*clipboard, chain);
    }

    static QStringList numberedCopies(int count) {
        QStringList texts;
        const int width = QString::number(count).size();
        for (int i = 1; i <= count; ++i)
            texts << QStringLiteral("copy %1").arg(i, width, 10, QLatin1Char('0'));
        return texts;
    }

    // Copies `count` numbered texts `gapMs` apart, in that order, from windows of one owner
    // program, while Qt events are handled.
    QStringList orderedBurstOfCopies(int count, int gapMs) {
        owner.setStandardErrorFile(QProcess::nullDevice());
        owner.start(QStringLiteral(ZAZIREV_BURST_OWNER),
                    {QString::number(count), QString::number(gapMs), QStringLiteral("copy")});
        EXPECT_TRUE(owner.waitForStarted());
        EXPECT_TRUE(runEventLoopUntil(
            [&] { return owner.canReadLine() || owner.state() == QProcess::NotRunning; }, 120000));
        EXPECT_EQ(owner.readLine().trimmed(), "done");
        return numberedCopies(count);
    }

    // Copies `count` numbered texts with xclip, `gap` seconds apart, while Qt events are handled.
    // xclip's background children may take the clipboard out of the order they were started.
    static QStringList burstOfCopies(int count, const char* gap) {
        QProcess shell;
        silence(shell);
        shell.start(QStringLiteral("bash"),
                    {QStringLiteral("-c"),
                     QStringLiteral("for i in $(seq -w 1 %1); do printf 'copy %s' \"$i\" | "
                                    "xclip -selection clipboard -i; %2; done")
                         .arg(count)
                         .arg(QLatin1String(gap))});
        EXPECT_TRUE(shell.waitForStarted());
        EXPECT_TRUE(
            runEventLoopUntil([&] { return shell.state() == QProcess::NotRunning; }, 120000));
        return numberedCopies(count);
    }

    X11ViewerChain chain;
    std::unique_ptr<X11Clipboard> clipboard;
};

struct TextCase {
    const char* name;
    QString text;                        // what is collected
    const char* target = "UTF8_STRING";  // the one target xclip offers
    QByteArray copied = {};              // the bytes copied, when not the text's UTF-8
};

class CopiedTextTest : public X11MonitorTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(CopiedTextTest, CopyWhileMonitoringIsCollectedWithItsExactCodeUnits) {
    startMonitoring();
    const QByteArray copied =
        GetParam().copied.isEmpty() ? GetParam().text.toUtf8() : GetParam().copied;
    xclipCopy(copied, QLatin1String(GetParam().target));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !collected.isEmpty() || !errors.isEmpty(); }, kWaitMs));
    ASSERT_THAT(errors, IsEmpty());
    ASSERT_EQ(collected.size(), 1);
    EXPECT_TRUE(collected.first() == GetParam().text)
        << "collected " << collected.first().size() << " code units, copied "
        << GetParam().text.size();
    EXPECT_THAT(errors, IsEmpty());
}

QString largeText() {
    QString text;
    for (int line = 0; text.size() < 1'500'000; ++line)
        text += QStringLiteral("line %1: Grüße, Ελληνικά, 漢字 😀\n").arg(line);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CopiedTextTest,
    ::testing::Values(TextCase{"LfAndNonAscii",
                               QStringLiteral("first line\nzweite Zeile – ä ö ü ß\n😀 ✓\n")},
                      TextCase{"CrLfAndTab", QStringLiteral("\ta\r\nb\rc\r\n")},
                      TextCase{"LargeIncremental", largeText()},
                      // xclip also answers the UTF8_STRING asked on the off chance, in pieces,
                      // and serves nothing else until that transfer has ended.
                      TextCase{"LargeIncrementalAsTextPlain", largeText(), "text/plain"},
                      TextCase{"InvalidUtf8GivesReplacementCharacters",
                               QStringLiteral(u"a\uFFFDb\uFFFDc\uFFFD\uFFFD\uFFFD"), "UTF8_STRING",
                               QByteArray("a\xFF"
                                          "b\xC3"
                                          "c\xED\xA0\x80")},
                      TextCase{"LeadingByteOrderMarkIsDropped", QStringLiteral("marked"),
                               "UTF8_STRING", QByteArray("\xEF\xBB\xBFmarked")},
                      TextCase{"NulBytesStay", QStringLiteral(u"a") + QChar(0) + u"b",
                               "UTF8_STRING", QByteArray("a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11MonitorTest, TextCopyWhileNotMonitoringBeepsAndCollectsNothing) {
    xclipCopy("beep me");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tones.tones.empty(); }, kWaitMs));
    EXPECT_THAT(tones.tones, ElementsAre(std::make_pair(400, 20)));
    EXPECT_THAT(collected, IsEmpty());
}

struct NonTextCase {
    const char* name;
    const char* target;
    QByteArray data;
};

class NonTextCopyTest : public X11MonitorTest, public ::testing::WithParamInterface<NonTextCase> {};

TEST_P(NonTextCopyTest, CollectsNothingAndBeepsNothing) {
    const quint64 before = clipboard->copyCount();
    xclipCopy(GetParam().data, QLatin1String(GetParam().target));
    waitUntilHandled(before);
    EXPECT_TRUE(tones.tones.empty());

    startMonitoring();
    const quint64 monitoringFrom = clipboard->copyCount();
    xclipCopy(GetParam().data, QLatin1String(GetParam().target));
    waitUntilHandled(monitoringFrom);
    EXPECT_THAT(collected, IsEmpty());

    xclipCopy("text after it");  // reading goes on as before
    ASSERT_TRUE(QTest::qWaitFor([&] { return !collected.isEmpty(); }, kWaitMs));
    EXPECT_THAT(collected, ElementsAre(QStringLiteral("text after it")));
    EXPECT_THAT(errors, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Contents, NonTextCopyTest,
    ::testing::Values(NonTextCase{"ImageOnly", "image/png",
                                  QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")},
                      NonTextCase{"HtmlOnly", "text/html", "<p>only <b>HTML</b></p>"},
                      // Large enough that xclip sends it in pieces (INCR), whatever is asked.
                      NonTextCase{"LargeImage", "image/png", QByteArray(3'000'000, '\x89')}),
    [](const auto& info) { return std::string(info.param.name); });

// xclip serves one transfer at a time and ignores every request meanwhile: the unwanted piecewise
// answer to UTF8_STRING of the first read must be let run to its end, or the next read of the
// same copy (a second notification of it, say) finds the owner deaf.
TEST_F(X11MonitorTest, LargeNonTextCopyReadAgainAtOnceHasNoText) {
    const quint64 before = clipboard->copyCount();
    xclipCopy(QByteArray(3'000'000, '\x89'), QStringLiteral("image/png"));
    const QDeadlineTimer deadline(kWaitMs);
    while (clipboard->copyCount() == before && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int read = 1; read <= 3; ++read) {
        ClipboardSnapshot current;
        ASSERT_NO_THROW(current = clipboard->snapshot()) << "read " << read;
        EXPECT_TRUE(current.hasOwner) << "read " << read;
        EXPECT_FALSE(current.hasText) << "read " << read;
        EXPECT_EQ(current.copyCount, before + 1) << "read " << read;
    }
}

TEST_F(X11MonitorTest, MonitorWithClearBeforeStartEmptiesTheClipboard) {
    const quint64 before = clipboard->copyCount();
    xclipCopy("already there");
    waitUntilHandled(before);
    ASSERT_TRUE(xclipCanRead());

    startMonitoring();
    EXPECT_FALSE(xclipCanRead());
    EXPECT_THAT(collected, IsEmpty());
}

struct OwnerAskedCase {
    const char* name;
    QStringList ownerOptions;
    bool monitoring;
    bool warn;
    bool collected;
    int beeps;
    QStringList requests;  // what the owner was asked for beyond its list of formats
};

using zazirev::test::PrintTo;

class OwnerAskedTest : public X11MonitorTest,
                       public ::testing::WithParamInterface<OwnerAskedCase> {};

// A password marked secret never passes through this process, and while not monitoring no
// content is fetched at all: only the list of formats, and the mark, for the beep.
TEST_P(OwnerAskedTest, OwnerIsAskedOnlyForWhatIsNeeded) {
    const OwnerAskedCase& c = GetParam();
    window.chkMonitorWarn.setChecked(c.warn);
    if (c.monitoring) startMonitoring();
    const quint64 before = clipboard->copyCount();
    startOwner(QStringLiteral("hunter2 ü"), c.ownerOptions + QStringList{QStringLiteral("--log")});
    waitUntilHandled(before);
    EXPECT_EQ(collected, c.collected ? QStringList{QStringLiteral("hunter2 ü")} : QStringList{});
    EXPECT_EQ(int(tones.tones.size()), c.beeps);
    owner.waitForReadyRead(200);
    QStringList requests;  // Qt's owner may look at a format twice for one request
    for (const QByteArray& line : owner.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) requests << QString::fromUtf8(line);
    requests.removeDuplicates();
    EXPECT_EQ(requests, c.requests);
    EXPECT_THAT(errors, IsEmpty());
}

const QStringList kSecret{QStringLiteral("--secret")};
const QString kHint = QStringLiteral("x-kde-passwordManagerHint");

INSTANTIATE_TEST_SUITE_P(
    Owners, OwnerAskedTest,
    ::testing::Values(
        OwnerAskedCase{"PlainWhileMonitoring", {}, true, true, true, 0, {"text/plain"}},
        OwnerAskedCase{"SecretWhileMonitoring", kSecret, true, true, false, 0, {kHint}},
        OwnerAskedCase{"PlainWhileNotMonitoring", {}, false, true, false, 1, {}},
        OwnerAskedCase{"SecretWhileNotMonitoring", kSecret, false, true, false, 0, {kHint}},
        OwnerAskedCase{"PlainWhileNotMonitoringWithoutBeep", {}, false, false, false, 0, {}},
        OwnerAskedCase{"SecretWhileNotMonitoringWithoutBeep", kSecret, false, false, false, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each request answered after 600 ms: within the bound of one request, not of one second for
// the whole read.
TEST_F(X11MonitorTest, SlowOwnerThatAnswersEveryRequestIsRead) {
    startMonitoring();
    const quint64 before = clipboard->copyCount();
    startOwner(QStringLiteral("slow but there"),
               {QStringLiteral("--hint"), QStringLiteral("public"), QStringLiteral("--delay"),
                QStringLiteral("600")});
    waitUntilHandled(before);
    EXPECT_THAT(collected, ElementsAre(QStringLiteral("slow but there")));
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(X11MonitorTest, OwnerThatDoesNotAnswerWhileNotMonitoringIsNeitherReportedNorWaitedFor) {
    window.chkMonitorWarn.setChecked(false);
    const quint64 before = clipboard->copyCount();
    startOwner(QStringLiteral("never delivered"), {QStringLiteral("--stop")});
    QElapsedTimer handling;
    handling.start();
    waitUntilHandled(before);
    // The owner is never asked: no wait for its answer, which would take the read bound.
    EXPECT_LT(handling.elapsed(), 500);
    EXPECT_THAT(errors, IsEmpty());
    EXPECT_TRUE(tones.tones.empty());

    window.chkMonitorWarn.setChecked(true);  // asked for the list of formats, in vain: silence
    owner.kill();
    owner.waitForFinished();
    const quint64 second = clipboard->copyCount();
    startOwner(QStringLiteral("never delivered either"), {QStringLiteral("--stop")});
    waitUntilHandled(second);
    EXPECT_THAT(errors, IsEmpty());
    EXPECT_TRUE(tones.tones.empty());
}

TEST_F(X11MonitorTest, TextCopiedInThisProgramIsCollectedAndCanBeCleared) {
    startMonitoring();
    QGuiApplication::clipboard()->setText(QStringLiteral("copied from the pad"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !collected.isEmpty(); }, kWaitMs));
    EXPECT_THAT(collected, ElementsAre(QStringLiteral("copied from the pad")));
    ASSERT_TRUE(xclipCanRead());

    monitor->mnuClearClipboardClick();
    EXPECT_FALSE(xclipCanRead());
    EXPECT_THAT(collected, ElementsAre(QStringLiteral("copied from the pad")));
}

TEST_F(X11MonitorTest, CopiesReplacedBeforeTheyWereReadAreMissedAndTheLastCollected) {
    startMonitoring();
    const quint64 before = clipboard->copyCount();
    // Three copies, in a known order, while the event loop does not run, so none of them can be
    // read in between.
    owner.setStandardErrorFile(QProcess::nullDevice());
    owner.start(QStringLiteral(ZAZIREV_BURST_OWNER),
                {QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("copy")});
    ASSERT_TRUE(owner.waitForReadyRead(kWaitMs));
    ASSERT_EQ(owner.readLine().trimmed(), "done");
    const QDeadlineTimer deadline(kWaitMs);
    while (clipboard->copyCount() < before + 3 && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(clipboard->copyCount(), before + 3);

    waitUntilHandled(before + 2);
    EXPECT_THAT(collected, ElementsAre(QStringLiteral("copy 3")));
    EXPECT_EQ(monitor->missedCount(), 2);
}

struct BurstCase {
    const char* name;
    int gapMs;
    bool ordered;  // one owner program copying in order; else xclip, whose order is not promised
};

class BurstTest : public X11MonitorTest, public ::testing::WithParamInterface<BurstCase> {};

// How many copies of a burst arrive depends on how soon this process is scheduled after each
// copy (scripts/measure-capture-burst.sh measures it). What holds whatever the timing: no copy
// is collected twice, and every copy is either collected or counted as missed.
TEST_P(BurstTest, EveryCopyIsCollectedOnceOrCountedAsMissed) {
    startMonitoring();
    const QStringList copied = GetParam().ordered
                                   ? orderedBurstOfCopies(200, GetParam().gapMs)
                                   : burstOfCopies(200, GetParam().gapMs ? "sleep 0.005" : "true");
    ASSERT_TRUE(runEventLoopUntil(
        [&] { return collected.size() + monitor->missedCount() >= copied.size(); }, kWaitMs))
        << "collected " << collected.size() << ", missed " << monitor->missedCount();
    EXPECT_EQ(collected.size() + monitor->missedCount(), copied.size());
    EXPECT_EQ(std::set<QString>(collected.begin(), collected.end()).size(),
              size_t(collected.size()))
        << "a copy was collected twice";
    qsizetype next = 0;  // collected in the order copied: each found after the previous one
    for (const QString& text : collected) {
        const qsizetype at = copied.indexOf(text, GetParam().ordered ? next : 0);
        ASSERT_GE(at, 0) << text.toStdString() << " is out of order or was never copied";
        next = at + 1;
    }
    EXPECT_THAT(errors, IsEmpty());
    std::cout << GetParam().name << ": collected " << collected.size() << ", missed "
              << monitor->missedCount() << " of " << copied.size() << "\n";
}

INSTANTIATE_TEST_SUITE_P(Gaps, BurstTest,
                         ::testing::Values(BurstCase{"FiveMilliseconds", 5, true},
                                           BurstCase{"NoGap", 0, true},
                                           BurstCase{"XclipNoGap", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11MonitorTest, OwnerThatDoesNotAnswerIsWaitedForWithTheEventLoopRunning) {
    startMonitoring();
    startOwner(QStringLiteral("never delivered"), {QStringLiteral("--stop")});

    // The read happens once the notification is dispatched, inside the wait below.
    QElapsedTimer sinceStart;
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    qint64 reportedAfter = -1;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        if (!errors.isEmpty() && reportedAfter < 0) reportedAfter = sinceStart.elapsed();
    });
    sinceStart.start();
    sinceTick.start();
    ticker.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reportedAfter >= 0; }, kWaitMs));
    QTest::qWait(300);  // a second report would come now
    ticker.stop();
    std::cout << "longest event-loop gap during the read: " << longestGap << " ms, reported after "
              << reportedAfter << " ms\n";

    EXPECT_LT(longestGap, 500) << "the window stopped taking input while the owner was waited for";
    EXPECT_GE(reportedAfter, 900) << "the read did not wait for the owner";
    ASSERT_EQ(errors.size(), 1);
    EXPECT_THAT(errors.first().toStdString(), StartsWith("Cannot open clipboard: "));
    EXPECT_THAT(collected, IsEmpty());
}

}  // namespace
}  // namespace zazirev::test
