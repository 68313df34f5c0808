// The instance guard on real files and sockets in a temporary runtime folder.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <memory>

#include "app/single_instance.h"
#include "tests/support/case_name.h"

using zazirev::SingleInstance;
using Claim = SingleInstance::Claim;

namespace {

// What a process killed while holding the socket leaves: a socket file nobody listens on.
void leaveDeadSocket(const QString& path) {
    // bind creates the socket file at path and listen makes it a real listening socket; closing it
    // then leaves the file with nobody behind it, so a connection is refused.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // address{} zeroes sun_path, so the copied name stays NUL-terminated as long as it is shorter
    // than that field.
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    // A failed ASSERT only returns from this helper, which is why the caller wraps it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    ::close(fd);
}

// Asks from another thread, as a second process would, while this thread runs the events.
bool activateFromAnotherStart(SingleInstance& primary, const QString& folder, const QString& name) {
    // The spy is connected before the other thread starts, so an early activationRequested is not
    // missed.
    QSignalSpy raised(&primary, &SingleInstance::activationRequested);
    bool answered = false;
    // answered is true only when the second instance sees the first one running and its activation
    // request succeeds within 5 seconds; it is built and destroyed entirely on the worker thread.
    std::unique_ptr<QThread> other(QThread::create([&] {
        SingleInstance second(folder, name);
        answered = second.claim() == Claim::Secondary && second.activateRunning(5000);
    }));
    other->start();
    // wait runs an event loop on this thread, which the primary needs to accept the connection and
    // emit; events keep being processed until the worker ends so the primary can still answer it.
    const bool signalled = raised.wait(5000);
    while (!other->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    other->wait();
    // Exactly one activation must arrive for one request.
    return signalled && answered && raised.size() == 1;
}

TEST(SingleInstance, SecondClaimOnTheSameDisplayFindsTheFirst) {
    QTemporaryDir runtime;
    const QString name = SingleInstance::NameForDisplay(":0");
    SingleInstance first(runtime.path(), name);
    ASSERT_EQ(first.claim(), Claim::Primary);
    // The temporary second instance is destroyed at the end of the statement; a different display
    // gets its own name and so its own guard.
    EXPECT_EQ(SingleInstance(runtime.path(), name).claim(), Claim::Secondary);
    EXPECT_EQ(SingleInstance(runtime.path(), SingleInstance::NameForDisplay(":1")).claim(),
              Claim::Primary);
    EXPECT_TRUE(activateFromAnotherStart(first, runtime.path(), name));
}

TEST(SingleInstance, EndedInstanceLeavesTheWayFree) {
    QTemporaryDir runtime;
    const QString name = SingleInstance::NameForDisplay(":0");
    {
        // Leaving this block destroys the first instance, which must release its claim.
        SingleInstance first(runtime.path(), name);
        ASSERT_EQ(first.claim(), Claim::Primary);
    }
    SingleInstance next(runtime.path(), name);
    EXPECT_EQ(next.claim(), Claim::Primary);
}

// Which remnants of a crashed instance are planted before the next claim.
struct Leftover {
    const char* name;
    bool lockFile;
    bool socketFile;
};

using zazirev::test::PrintTo;

class SingleInstanceLeftovers : public ::testing::TestWithParam<Leftover> {};

TEST_P(SingleInstanceLeftovers, DoNotBlockTheNextStart) {
    QTemporaryDir runtime;
    const QString name = SingleInstance::NameForDisplay(":0");
    SingleInstance next(runtime.path(), name);
    if (GetParam().lockFile) {
        // lockPath and socketPath are known before claim(), so the remnants sit exactly where the
        // claim will look.
        QFile lock(next.lockPath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("12345\n");
    }
    if (GetParam().socketFile) {
        ASSERT_NO_FATAL_FAILURE(leaveDeadSocket(next.socketPath()));
    }

    ASSERT_EQ(next.claim(), Claim::Primary);
    // Claiming over remnants is not enough: the socket must also be usable again so a later start
    // can activate this one.
    EXPECT_TRUE(activateFromAnotherStart(next, runtime.path(), name));
}

INSTANTIATE_TEST_SUITE_P(Crash, SingleInstanceLeftovers,
                         ::testing::Values(Leftover{"LockFile", true, false},
                                           Leftover{"SocketFile", false, true},
                                           Leftover{"LockAndSocketFiles", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SingleInstance, SecondStartWithNobodyAnsweringGivesUp) {
    QTemporaryDir runtime;
    const QString name = SingleInstance::NameForDisplay(":0");
    SingleInstance first(runtime.path(), name);
    ASSERT_EQ(first.claim(), Claim::Primary);
    // With the socket file gone the first instance still holds its claim, so the second is still
    // Secondary and its activation must give up within 300 ms.
    QFile::remove(first.socketPath());  // the running one cannot be reached

    SingleInstance second(runtime.path(), name);
    ASSERT_EQ(second.claim(), Claim::Secondary);
    EXPECT_FALSE(second.activateRunning(300));
}

TEST(SingleInstance, NoRuntimeFolderRunsUnguarded) {
    QTemporaryDir parent;
    // An empty path and a folder that does not exist both leave the program running with no guard.
    EXPECT_EQ(SingleInstance(QString(), "x").claim(), Claim::Unguarded);
    EXPECT_EQ(SingleInstance(parent.path() + "/missing", "x").claim(), Claim::Unguarded);
}

struct DisplayName {
    const char* name;
    const char* display;
    const char* expected;
};

// Parameters print as their display string in gtest output.
void PrintTo(const DisplayName& name, std::ostream* out) {
    *out << name.display;
}

class SingleInstanceNames : public ::testing::TestWithParam<DisplayName> {};

TEST_P(SingleInstanceNames, NameTheDisplayAsAFileName) {
    EXPECT_EQ(SingleInstance::NameForDisplay(GetParam().display), GetParam().expected);
}

// Colons and slashes become underscores and a screen number after the last dot is dropped, so
// ":0.1" shares the name of ":0", "localhost:10.0" becomes localhost_10, and "../../etc/x" holds
// no slash that could lead out of the runtime folder.
INSTANTIATE_TEST_SUITE_P(
    Displays, SingleInstanceNames,
    ::testing::Values(DisplayName{"Local", ":0", "org.zazirev.Zazirev-_0"},
                      DisplayName{"ScreenIsTheSameDisplay", ":0.1", "org.zazirev.Zazirev-_0"},
                      DisplayName{"Remote", "localhost:10.0", "org.zazirev.Zazirev-localhost_10"},
                      DisplayName{"Wayland", "wayland-1", "org.zazirev.Zazirev-wayland-1"},
                      DisplayName{"NoFolderEscape", "../../etc/x",
                                  "org.zazirev.Zazirev-.._.._etc_x"}),
    [](const auto& info) { return std::string(info.param.name); });

// platform is the platform plugin name and the two display values are passed as they stand to
// SessionDisplay; expected is the display it must choose.
struct SessionCase {
    const char* name;
    const char* platform;
    const char* waylandDisplay;
    const char* x11Display;
    const char* expected;
};

class SingleInstanceSessions : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SingleInstanceSessions, AreNamedByTheirDisplay) {
    const SessionCase& session = GetParam();
    EXPECT_EQ(SingleInstance::SessionDisplay(QLatin1String(session.platform),
                                             QLatin1String(session.waylandDisplay),
                                             QLatin1String(session.x11Display)),
              QLatin1String(session.expected));
}

// A Wayland display wins when one is given, even under xcb, so native and Xwayland starts share
// one guard; wayland-egl with none given falls back to wayland-0, and offscreen is named by its
// platform whatever the displays are.
INSTANTIATE_TEST_SUITE_P(
    Platforms, SingleInstanceSessions,
    ::testing::Values(SessionCase{"X11", "xcb", "", ":0", ":0"},
                      SessionCase{"NativeWayland", "wayland", "wayland-1", ":0", "wayland-1"},
                      // The same session as the native start above, not a second one.
                      SessionCase{"Xwayland", "xcb", "wayland-1", ":0", "wayland-1"},
                      SessionCase{"WaylandWithoutItsVariable", "wayland-egl", "", "", "wayland-0"},
                      SessionCase{"Offscreen", "offscreen", "wayland-1", ":0", "offscreen"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
