// Monitoring the clipboard of a Wayland session through data-control: a headless sway of the
// test's own, wl-copy and a small owner program as the other programs.
#include <gmock/gmock.h>

#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <iostream>
#include <memory>

#include "capture/data_control_clipboard.h"
#include "capture/qt_clipboard.h"
#include "monitor_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/headless_sway.h"
#include "tests/support/headless_weston.h"

// Lets gtest print QString values in failure messages, cut to 200 UTF-16 code units. The
// five-megabyte text, for example, prints as its first 200 units followed by "…".
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.left(200).toStdString() << (text.size() > 200 ? "…" : "") << '"';
}

namespace zazirev::test {
namespace {

using zazirev::test::PrintTo;

using ::testing::IsEmpty;

// Bound for each wait in these tests, matching the fixture's kMonitorWaitMs.
constexpr int kWaitMs = 20000;

class WaylandMonitorTest : public RecordingMonitorTest {
protected:
    WaylandMonitorTest() : RecordingMonitorTest(ZAZIREV_WAYLAND_OWNER) {}

    // The order is needed: sway must be up before Connect, and Connect returns null without
    // data-control. The chain is built from the clipboard, and watch() then creates the monitor
    // and joins it.
    void SetUp() override {
        ASSERT_TRUE(sway.ready()) << sway.log().toStdString();
        clipboard = DataControlClipboard::Connect();
        ASSERT_NE(clipboard, nullptr) << "no data-control on the headless sway";
        chain = CreateViewerChain(*clipboard);
        watch(*clipboard, *chain);
    }

    // Also requires that emptying the clipboard at start reported no errors.
    void startMonitoring() {
        RecordingMonitorTest::startMonitoring();
        ASSERT_THAT(errors, IsEmpty());
    }

    // What the owner was asked for so far.
    QByteArray ownerSent() {
        // readAll returns only what has already arrived, so the pause lets the owner's last "sent"
        // lines come in.
        QTest::qWait(200);  // a request of ours may still be on its way
        return owner.readAll();
    }

    // Declared first, so the compositor outlives the clipboard connection and chain, which are
    // destroyed in reverse order.
    HeadlessSway sway;
    std::unique_ptr<DataControlClipboard> clipboard;
    std::unique_ptr<ClipboardViewerChain> chain;
};

struct TextCase {
    const char* name;
    QString text;
};

class WaylandCopiedTextTest : public WaylandMonitorTest,
                              public ::testing::WithParamInterface<TextCase> {};

TEST_P(WaylandCopiedTextTest, CopyWhileMonitoringIsCollectedWithItsExactCodeUnits) {
    startMonitoring();
    ASSERT_TRUE(wlCopy(GetParam().text.toUtf8()));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !collected.isEmpty() || !errors.isEmpty(); }, kWaitMs));
    ASSERT_THAT(errors, IsEmpty());
    ASSERT_EQ(collected.size(), 1);
    // Compared as QString so that a change in any code unit fails. Only the sizes are printed,
    // since the text may be megabytes long.
    EXPECT_TRUE(collected.first() == GetParam().text)
        << "collected " << collected.first().size() << " code units, copied "
        << GetParam().text.size();
}

// Adds 1000 lines at a time and checks the UTF-8 size only between batches, so the result goes
// somewhat past 5,000,000 bytes. Each line mixes accented Latin, Greek, CJK and an emoji (a
// surrogate pair), so the byte and code-unit counts differ.
QString fiveMegabytes() {
    QString text;
    for (int line = 0; text.toUtf8().size() < 5'000'000; line += 1000)
        for (int i = 0; i < 1000; ++i)
            text += QStringLiteral("line %1: Grüße, Ελληνικά, 漢字 😀\n").arg(line + i);
    return text;
}

// The case names become the test names' last part, e.g. …/FiveMegabytes. fiveMegabytes() runs
// once, when the suite is instantiated.
INSTANTIATE_TEST_SUITE_P(
    Texts, WaylandCopiedTextTest,
    ::testing::Values(TextCase{"LoneLf", QStringLiteral("first line\nsecond line\n")},
                      TextCase{"CrLf", QStringLiteral("\ta\r\nb\rc\r\n")},
                      TextCase{"NonAscii", QStringLiteral("zweite Zeile – ä ö ü ß ✓ 東京 😀")},
                      TextCase{"FiveMegabytes", fiveMegabytes()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaylandMonitorTest, SecretMarkedOfferIsNeverRead) {
    startMonitoring();
    // Nothing is collected from a secret offer, so the wait is on the handled-copy count passing
    // this value instead.
    const quint64 before = clipboard->copyCount();
    startOwner(QStringLiteral("hunter2"), {QStringLiteral("--secret")});
    waitUntilHandled(before);
    EXPECT_THAT(collected, IsEmpty());
    EXPECT_THAT(errors, IsEmpty());
    // The owner reports each type it was asked for: the hint is expected to have been read, and
    // neither text type.
    const QByteArray sent = ownerSent();
    EXPECT_TRUE(sent.contains("sent x-kde-passwordManagerHint")) << sent.toStdString();
    EXPECT_FALSE(sent.contains("sent text/plain")) << sent.toStdString();
    EXPECT_FALSE(sent.contains("sent UTF8_STRING")) << sent.toStdString();
}

TEST_F(WaylandMonitorTest, OwnerOfferingTheSameTextUnmarkedIsRead) {
    // The same owner without the mark: its text is read, so the test above can tell.
    startMonitoring();
    startOwner(QStringLiteral("plain words"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !collected.isEmpty(); }, kWaitMs));
    EXPECT_EQ(collected, QStringList{QStringLiteral("plain words")});
    // UTF8_STRING is the first text type PickTextMime prefers.
    EXPECT_TRUE(ownerSent().contains("sent UTF8_STRING"));
}

TEST_F(WaylandMonitorTest, WhileNotMonitoringNothingIsReadAndTheCopyBeeps) {
    // startMonitoring() is not called, so the monitor is idle.
    ASSERT_FALSE(monitor->IsMonitoring());
    startOwner(QStringLiteral("not for us"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tones.tones.empty(); }, kWaitMs));
    EXPECT_THAT(collected, IsEmpty());
    // The owner is expected to have received no requests at all.
    EXPECT_EQ(ownerSent(), QByteArray());
}

TEST_F(WaylandMonitorTest, EmptyingClearsTheSelectionForEveryProgram) {
    ASSERT_TRUE(wlCopy("to be cleared"));
    // Waits until wl-copy's offer is visible before emptying; otherwise empty() could run before
    // there is a selection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard->snapshot().hasText; }, kWaitMs));
    clipboard->empty();
    // Checked right after empty(), with no waiting.
    EXPECT_FALSE(clipboard->snapshot().hasOwner);
    QProcess paste;
    paste.start(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
    ASSERT_TRUE(paste.waitForFinished(kWaitMs));
    // wl-paste is expected to exit non-zero because no selection is left.
    EXPECT_NE(paste.exitCode(), 0) << paste.readAll().toStdString();
}

TEST_F(WaylandMonitorTest, BurstOfCopiesIsCollectedOnceEachInOrderAndMissesCounted) {
    startMonitoring();
    constexpr int kCopies = 200;
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.setStandardErrorFile(QProcess::nullDevice());
    // seq -w pads the numbers to equal width ("copy 001" … "copy 200"), so text order equals copy
    // order; a copy is made every 5 ms.
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"),
                 QStringLiteral("for i in $(seq -w 1 %1); do printf 'copy %s' \"$i\" | wl-copy; "
                                "sleep 0.005; done")
                     .arg(kCopies)});
    ASSERT_TRUE(shell.waitForStarted());
    // The event loop keeps running, unlike a blocking waitForFinished, so the monitor handles
    // copies during the burst.
    ASSERT_TRUE(runEventLoopUntil([&] { return shell.state() == QProcess::NotRunning; }, 120000));
    // Every copy must end up either collected or counted as missed.
    ASSERT_TRUE(runEventLoopUntil(
        [&] { return collected.size() + monitor->missedCount() >= kCopies; }, kWaitMs))
        << "collected " << collected.size() << ", missed " << monitor->missedCount();
    EXPECT_EQ(collected.size() + monitor->missedCount(), kCopies);
    EXPECT_THAT(errors, IsEmpty());
    // Sorting and dropping duplicates leaves the list unchanged only if it was strictly
    // increasing. For example, ["copy 001", "copy 003", "copy 002"] would sort differently and
    // fail.
    QStringList sorted = collected;
    sorted.sort();
    sorted.removeDuplicates();
    EXPECT_EQ(sorted, collected) << "collected twice or out of order";
    // The final copy must be collected, not missed.
    EXPECT_EQ(collected.last(), QStringLiteral("copy %1").arg(kCopies));
    // Printed for information; misses are allowed.
    std::cout << "wayland burst: collected " << collected.size() << ", missed "
              << monitor->missedCount() << " of " << kCopies << "\n";
}

TEST(WaylandBackendChoiceTest, DataControlIsChosenWhereTheCompositorOffersIt) {
    HeadlessSway sway;
    ASSERT_TRUE(sway.ready()) << sway.log().toStdString();
    const std::unique_ptr<SystemClipboard> clipboard = CreateSystemClipboard();
    auto* dataControl = dynamic_cast<DataControlClipboard*>(clipboard.get());
    ASSERT_NE(dataControl, nullptr);
    // An empty notice is expected when data-control is available.
    EXPECT_EQ(dataControl->protocol(), "zwlr_data_control_unstable_v1");
    EXPECT_EQ(ClipboardNotice(*clipboard), QString());
}

TEST(WaylandBackendChoiceTest, WithoutDataControlQClipboardIsChosenWithANotice) {
    // weston offers no data-control protocol, as GNOME's compositor does not.
    HeadlessWeston weston;
    ASSERT_TRUE(weston.ready()) << weston.log().toStdString();
    // Checked directly first, so the fallback below is known to come from a missing protocol.
    ASSERT_EQ(DataControlClipboard::Connect(), nullptr);
    const std::unique_ptr<SystemClipboard> clipboard = CreateSystemClipboard();
    EXPECT_NE(dynamic_cast<QtClipboard*>(clipboard.get()), nullptr);
    EXPECT_THAT(ClipboardNotice(*clipboard).toStdString(),
                ::testing::HasSubstr("only while the Zazirev window is active"));
}

struct MimeCase {
    const char* name;
    QList<QByteArray> offered;
    QByteArray picked;  // empty: none
};

class PickTextMimeTest : public ::testing::TestWithParam<MimeCase> {};

TEST_P(PickTextMimeTest, PrefersTheSameTypesAsTheX11Reader) {
    const std::optional<TextMime> picked = PickTextMime(GetParam().offered);
    // No pick is compared as an empty QByteArray, matching the cases' empty `picked`.
    EXPECT_EQ(picked ? picked->mime : QByteArray(), GetParam().picked);
}

// The cases fix this preference, whatever the offer order: UTF8_STRING, then
// text/plain;charset=utf-8 in any case, then text/plain, then a known other charset, then STRING,
// then TEXT. Unknown charsets and non-text types are never picked.
INSTANTIATE_TEST_SUITE_P(
    Offers, PickTextMimeTest,
    ::testing::Values(
        MimeCase{"Utf8StringFirst",
                 {"text/plain", "text/plain;charset=utf-8", "UTF8_STRING"},
                 "UTF8_STRING"},
        MimeCase{"Utf8CharsetBeforePlain",
                 {"STRING", "text/plain", "text/plain;charset=UTF-8"},
                 "text/plain;charset=UTF-8"},
        MimeCase{"PlainBeforeOtherCharset",
                 {"text/plain;charset=iso-8859-15", "text/plain"},
                 "text/plain"},
        MimeCase{"KnownOtherCharset",
                 {"text/plain;charset=iso-8859-15", "STRING"},
                 "text/plain;charset=iso-8859-15"},
        MimeCase{"UnknownCharsetSkipped", {"text/plain;charset=x-nonesuch", "TEXT"}, "TEXT"},
        MimeCase{"StringBeforeText", {"TEXT", "STRING"}, "STRING"},
        MimeCase{"ImageAndHtmlOnly", {"image/png", "text/html", "x-kde-passwordManagerHint"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zazirev::test
