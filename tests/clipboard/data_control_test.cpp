// The data-control clipboard against a compositor of the test's own: which protocol it takes,
// what it asks an owner for, how long it waits, and how it ends when access ends.
#include <gmock/gmock.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <memory>

#include "capture/data_control_clipboard.h"
#include "capture/qt_clipboard.h"
#include "fake_compositor.h"
#include "monitor_test_support.h"

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.left(200).toStdString() << (text.size() > 200 ? "…" : "") << '"';
}
void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.left(200).toStdString() << (bytes.size() > 200 ? "…" : "") << '"';
}

namespace zazirev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

constexpr int kWaitMs = 10000;
constexpr char kUtf8[] = "text/plain;charset=utf-8";
constexpr char kMark[] = "x-kde-passwordManagerHint";

// Connects to the compositor as the program does in its session.
std::unique_ptr<DataControlClipboard> connectTo(
    const FakeCompositor& compositor,
    std::chrono::milliseconds readTimeout = DataControlClipboard::kDefaultReadTimeout) {
    const QByteArray previous = qgetenv("WAYLAND_DISPLAY");
    qputenv("WAYLAND_DISPLAY", compositor.socketPath());
    auto clipboard = DataControlClipboard::Connect(readTimeout);
    qputenv("WAYLAND_DISPLAY", previous);
    return clipboard;
}

Copy textCopy(const QByteArray& text, Serving serving = {}) {
    return Copy{{{kUtf8, text}}, serving};
}

QList<QByteArray> mimesAsked(FakeCompositor& compositor) {
    QList<QByteArray> mimes;
    for (const FakeCompositor::Request& request : compositor.requests()) mimes << request.mime;
    return mimes;
}

struct ManagerCase {
    const char* name;
    int offered;
    QByteArray protocol;  // what the clipboard says it uses
    QByteArray manager;   // the one global bound
    QByteArray device;
};

class ManagerChoiceTest : public ::testing::TestWithParam<ManagerCase> {};

TEST_P(ManagerChoiceTest, BindsOnlyTheNewestOfferedManagerAndReadsThroughIt) {
    FakeCompositor compositor(GetParam().offered);
    ASSERT_FALSE(compositor.socketPath().isEmpty());
    const auto clipboard = connectTo(compositor);
    ASSERT_NE(clipboard, nullptr);
    EXPECT_EQ(clipboard->protocol(), GetParam().protocol);

    compositor.select(textCopy("through the manager"));
    EXPECT_EQ(clipboard->snapshot().text, QStringLiteral("through the manager"));
    EXPECT_EQ(compositor.boundManagers(), QList<QByteArray>{GetParam().manager});
    EXPECT_EQ(compositor.devices(), QList<QByteArray>{GetParam().device});
    const auto requests = compositor.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].protocol, GetParam().manager);
}

INSTANTIATE_TEST_SUITE_P(
    Offered, ManagerChoiceTest,
    ::testing::Values(ManagerCase{"Both", FakeCompositor::kBoth, "ext_data_control_v1",
                                  "ext_data_control_manager_v1", "ext_data_control_device_v1"},
                      ManagerCase{"ExtOnly", FakeCompositor::kExt, "ext_data_control_v1",
                                  "ext_data_control_manager_v1", "ext_data_control_device_v1"},
                      ManagerCase{"WlrOnly", FakeCompositor::kWlr, "zwlr_data_control_unstable_v1",
                                  "zwlr_data_control_manager_v1", "zwlr_data_control_device_v1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ManagerChoice, ACompositorWithoutDataControlGivesNoClipboard) {
    FakeCompositor compositor(0);
    EXPECT_EQ(connectTo(compositor), nullptr);
}

struct OfferCase {
    const char* name;
    std::vector<std::pair<QByteArray, QByteArray>> types;
    QList<QByteArray> asked;  // in order
    bool hasText;
    QString text;
};

class OfferReadingTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(OfferReadingTest, AsksForTheMarkFirstThenThePreferredTextTypeAndDecodesIt) {
    FakeCompositor compositor(FakeCompositor::kExt);
    const auto clipboard = connectTo(compositor);
    ASSERT_NE(clipboard, nullptr);
    compositor.select(Copy{GetParam().types, {}});
    const ClipboardSnapshot read = clipboard->snapshot();
    EXPECT_EQ(read.hasText, GetParam().hasText);
    EXPECT_EQ(read.text, GetParam().text);
    EXPECT_TRUE(read.hasOwner);
    EXPECT_EQ(mimesAsked(compositor), GetParam().asked);
}

INSTANTIATE_TEST_SUITE_P(
    Offers, OfferReadingTest,
    ::testing::Values(OfferCase{"Utf8StringFirst",
                                {{kUtf8, "second"}, {"UTF8_STRING", "\xc3\xa4 first"}},
                                {"UTF8_STRING"},
                                true,
                                QStringLiteral("ä first")},
                      OfferCase{"Utf8CharsetBeforePlain",
                                {{"text/plain", "plain"},
                                 {"text/plain;charset=UTF-8",
                                  "Gr\xc3\xbc\xc3\x9f"
                                  "e"}},
                                {"text/plain;charset=UTF-8"},
                                true,
                                QStringLiteral("Grüße")},
                      OfferCase{"OtherCharsetDecoded",
                                {{"text/plain;charset=iso-8859-15", "\xa4 5"}},
                                {"text/plain;charset=iso-8859-15"},
                                true,
                                QStringLiteral("€ 5")},
                      OfferCase{"NoTextTypeAsksNothing",
                                {{"image/png", "\x89PNG"}, {"text/html", "<b>bold</b>"}},
                                {},
                                false,
                                QString()},
                      OfferCase{"SecretMarkStopsBeforeTheText",
                                {{kUtf8, "hunter2"}, {kMark, "secret\n"}},
                                {kMark},
                                false,
                                QString()},
                      OfferCase{"OtherMarkLetsTheTextBeRead",
                                {{kUtf8, "public words"}, {kMark, "public"}},
                                {kMark, kUtf8},
                                true,
                                QStringLiteral("public words")}),
    [](const auto& info) { return std::string(info.param.name); });

// More than a pipe holds: an owner writing it in one call must be able to.
QByteArray largeText() {
    QByteArray text;
    for (int line = 0; text.size() < 300'000; ++line)
        text += "line " + QByteArray::number(line) +
                ": Gr\xc3\xbc\xc3\x9f"
                "e\n";
    return text;
}

struct BoundCase {
    const char* name;
    Serving serving;
    bool arrives;  // else the read fails for the owner's silence
};

class ReadBoundTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(ReadBoundTest, EachPieceAndTheWholeContentMustComeInTime) {
    constexpr auto kBound = 300ms;
    FakeCompositor compositor(FakeCompositor::kExt);
    const auto clipboard = connectTo(compositor, kBound);
    ASSERT_NE(clipboard, nullptr);
    const QByteArray text = largeText();
    compositor.select(textCopy(text, GetParam().serving));

    // The window's timers go on while the owner takes its time.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    if (GetParam().arrives) {
        const ClipboardSnapshot read = clipboard->snapshot();
        EXPECT_TRUE(read.text == QString::fromUtf8(text))
            << "read " << read.text.size() << " code units of " << text.size();
    } else {
        try {
            clipboard->snapshot();
            ADD_FAILURE() << "the read ended without an error";
        } catch (const ClipboardError& error) {
            EXPECT_THAT(error.what(), HasSubstr("did not answer within 300 ms"));
        }
        EXPECT_GE(ticks, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Owners, ReadBoundTest,
    ::testing::Values(BoundCase{"AllInOneWrite", {}, true},
                      BoundCase{"PiecesEachWithinTheBound", {8, 60ms, -1}, true},
                      BoundCase{"NeverWrites", {1, 0ms, 0}, false},
                      BoundCase{"FallsSilentAfterOnePiece", {4, 0ms, 1}, false},
                      BoundCase{"PiecesInTimeButTheWholeTooSlow", {10, 200ms, -1}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The monitor on a compositor that offers only ext_data_control_v1.
class ExtMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        clipboard = connectTo(compositor);
        ASSERT_NE(clipboard, nullptr);
        ASSERT_EQ(clipboard->protocol(), "ext_data_control_v1");
        chain = CreateViewerChain(*clipboard);
        monitor = std::make_unique<ClipboardMonitor>(
            window.controls(), *clipboard, *chain,
            [this](const QString& text) { collected << text; }, nullptr,
            [this](const std::exception& error) { errors.emplace_back(error.what()); });
        monitor->JoinChain();
    }
    void TearDown() override {
        if (monitor) monitor->LeaveChain();
    }

    void startMonitoring() {
        monitor->actMonitorExecute();
        ASSERT_THAT(errors, IsEmpty());
    }
    bool waitFor(const std::function<bool()>& done) { return runEventLoopUntil(done, kWaitMs); }

    FakeCompositor compositor{FakeCompositor::kExt};
    MonitorWindowControls window;
    std::unique_ptr<DataControlClipboard> clipboard;
    std::unique_ptr<ClipboardViewerChain> chain;
    std::unique_ptr<ClipboardMonitor> monitor;
    QStringList collected;
    std::vector<std::string> errors;
    RecordingToneOutput tones;
    ScopedToneOutput toneOutput{tones};
};

TEST_F(ExtMonitorTest, CopiesAreCollectedAndEmptyingClearsTheClipboard) {
    compositor.select(textCopy("there before the start"));
    startMonitoring();  // empties first: "Clear clipboard before start"
    EXPECT_EQ(compositor.emptyings(), 1);
    EXPECT_FALSE(compositor.hasSelection());

    compositor.select(textCopy("copied while monitoring"));
    ASSERT_TRUE(waitFor([&] { return !collected.isEmpty(); }));
    monitor->mnuClearClipboardClick();
    EXPECT_EQ(compositor.emptyings(), 2);
    EXPECT_FALSE(compositor.hasSelection());
    EXPECT_FALSE(clipboard->snapshot().hasOwner);

    compositor.select(textCopy("and after the clearing"));
    ASSERT_TRUE(waitFor([&] { return collected.size() == 2; }));
    EXPECT_EQ(collected, QStringList({QStringLiteral("copied while monitoring"),
                                      QStringLiteral("and after the clearing")}));
    EXPECT_THAT(errors, IsEmpty());
    for (const FakeCompositor::Request& request : compositor.requests())
        EXPECT_EQ(request.protocol, "ext_data_control_manager_v1");
}

TEST_F(ExtMonitorTest, OurOwnCopyIsTakenFromQtAndTheNextProgramsCopyFromTheCompositor) {
    startMonitoring();
    // A copy of ours the compositor never offered (it may refuse one) leaves nothing behind.
    QGuiApplication::clipboard()->setText(QStringLiteral("never offered"));
    QGuiApplication::clipboard()->clear();
    // Text copied from the pad: Qt owns the clipboard, and the compositor offers it to
    // data-control as it does for a program on XWayland. An owner that never answers stands in
    // for the deadlock that asking ourselves would be.
    QGuiApplication::clipboard()->setText(QStringLiteral("from the pad"));
    ASSERT_TRUE(QGuiApplication::clipboard()->ownsClipboard());
    compositor.select(
        Copy{{{kUtf8, "never served"}, {"UTF8_STRING", "never served"}}, Serving{1, 0ms, 0}});
    ASSERT_TRUE(waitFor([&] { return !collected.isEmpty() || !errors.empty(); }));
    EXPECT_EQ(collected, QStringList{QStringLiteral("from the pad")});
    EXPECT_THAT(mimesAsked(compositor), IsEmpty());

    // Another program's copy, before Qt has heard that it lost the clipboard.
    compositor.select(textCopy("from another program"));
    ASSERT_TRUE(waitFor([&] { return collected.size() == 2 || !errors.empty(); }));
    EXPECT_EQ(collected.value(1), QStringLiteral("from another program"));
    EXPECT_EQ(mimesAsked(compositor), QList<QByteArray>{kUtf8});
    EXPECT_THAT(errors, IsEmpty());
    QGuiApplication::clipboard()->clear();
}

TEST_F(ExtMonitorTest, CopyReplacedWhileBeingReadIsMissedAndTheNewerOneCollected) {
    startMonitoring();
    compositor.select(textCopy("slow and overtaken", Serving{6, 60ms, -1}));
    QTimer::singleShot(100ms, [&] { compositor.select(textCopy("the newer copy")); });
    ASSERT_TRUE(waitFor([&] { return !collected.isEmpty() || !errors.empty(); }));
    EXPECT_EQ(collected, QStringList{QStringLiteral("the newer copy")});
    EXPECT_EQ(monitor->missedCount(), 1);
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(ExtMonitorTest, OwnerThatNeverWritesIsReportedAndTheNextCopyCollected) {
    startMonitoring();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    compositor.select(textCopy("never served", Serving{1, 0ms, 0}));
    ASSERT_TRUE(waitFor([&] { return !errors.empty(); }));
    EXPECT_THAT(errors, ElementsAre(HasSubstr("did not answer within 1000 ms (text/plain")));
    EXPECT_GE(ticks, 20) << "the event loop stood still while the owner was silent";

    compositor.select(textCopy("the next copy"));
    ASSERT_TRUE(waitFor([&] { return !collected.isEmpty(); }));
    EXPECT_EQ(collected, QStringList{QStringLiteral("the next copy")});
    EXPECT_EQ(errors.size(), 1);
}

struct EndCase {
    const char* name;
    void (FakeCompositor::*end)();
    const char* error;
};

class EndOfAccessTest : public ExtMonitorTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfAccessTest, IsReportedOnceAndLaterReadsFailAtOnce) {
    startMonitoring();
    compositor.select(textCopy("before the end"));
    ASSERT_TRUE(waitFor([&] { return !collected.isEmpty(); }));

    (compositor.*GetParam().end)();
    ASSERT_TRUE(waitFor([&] { return !errors.empty(); })) << "the end went unnoticed";
    EXPECT_THAT(errors, ElementsAre(HasSubstr(GetParam().error)));
    EXPECT_THROW(clipboard->snapshot(), ClipboardError);
    EXPECT_THROW(clipboard->empty(), ClipboardError);
    EXPECT_EQ(clipboard->copyCount(), 1u);
    runEventLoopUntil([] { return false; }, 200);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(collected, QStringList{QStringLiteral("before the end")});
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndOfAccessTest,
    ::testing::Values(EndCase{"DevicesFinished", &FakeCompositor::finishDevices,
                              "ended clipboard access"},
                      EndCase{"SeatRemoved", &FakeCompositor::removeSeat, "ended clipboard access"},
                      EndCase{"CompositorGone", &FakeCompositor::shutDown,
                              "connection to the Wayland compositor has failed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OtherProgramSource, IsServedThroughTheCompositorByThatProgram) {
    FakeCompositor compositor(FakeCompositor::kWlr);
    const auto clipboard = connectTo(compositor);
    ASSERT_NE(clipboard, nullptr);
    QProcess owner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromUtf8(compositor.socketPath()));
    owner.setProcessEnvironment(env);
    owner.start(QStringLiteral(ZAZIREV_WAYLAND_OWNER), {QStringLiteral("its own words")});
    ASSERT_TRUE(owner.waitForReadyRead(kWaitMs));
    ASSERT_EQ(owner.readLine().trimmed(), "owned");

    EXPECT_EQ(clipboard->snapshot().text, QStringLiteral("its own words"));
    clipboard->empty();
    EXPECT_TRUE(owner.waitForFinished(kWaitMs)) << "the owner was not told it lost the clipboard";
    EXPECT_FALSE(compositor.hasSelection());
    EXPECT_TRUE(owner.readAll().contains("sent UTF8_STRING"));
}

}  // namespace
}  // namespace zazirev::test
