// Measures, for the real zazirev and for a bare Qt window, the time from process start to the
// main window being mapped on the X server, and the resident memory once start-up has settled.
// zazirev runs with an existing settings file (no first-run box) and a category file of the size
// given (default 10 MB). Run under a display, e.g.:
//   xvfb-run -a build/bench/startup_bench [runs] [megabytes]
#include <sys/types.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Both binaries are timed by this match: a window counts only if its WM_NAME contains this text,
// so any other window that is mapped is ignored.
const char kTitle[] = "Zazirev - a clipboard monitor utility";

// One run's result: msToWindow stays 0 when no matching window was mapped within 30 s, and rssKb
// is -1 when the status file could not be read.
struct Figures {
    double msToWindow = 0;
    long rssKb = 0;
};

// Reads WM_NAME of any type, up to 256 four-byte units (1024 bytes), and searches it for kTitle; a
// window that is gone yields no reply and counts as not matching.
bool hasTitle(xcb_connection_t* connection, xcb_window_t window) {
    auto cookie = xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME,
                                   XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool found = false;
    if (reply) {
        const int length = xcb_get_property_value_length(reply);
        const auto* value = static_cast<const char*>(xcb_get_property_value(reply));
        found = std::string(value, static_cast<size_t>(length)).find(kTitle) != std::string::npos;
        std::free(reply);
    }
    return found;
}

// Parses the VmRSS line, e.g. "VmRSS:    51234 kB": mid(6) and trimmed give "51234 kB", and the
// first word gives 51234.
long residentKb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Each run uses its own X connection and a fresh process, so no event or window from an earlier
// run can be matched.
Figures measureOnce(const QString& binary, const QProcessEnvironment& env) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Substructure notifications on the root report the mapping of its direct children, the
    // top-level windows. The subscription is flushed before the process starts so an early map is
    // not missed.
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const auto started = Clock::now();
    process.start(binary, {});
    Figures figures;
    const auto deadline = started + std::chrono::seconds(30);
    // Polls rather than blocking, so the 30 s deadline is checked; when the queue is empty it
    // sleeps 200 µs, which bounds the timing error to about that much.
    while (Clock::now() < deadline && figures.msToWindow == 0) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        // The top bit of response_type marks events sent with SendEvent; masking it treats those
        // like server-made ones.
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (hasTitle(connection, map->window))
                figures.msToWindow =
                    std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    // Let start-up settle (the pad is loaded before the window shows; this catches stragglers).
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // RSS is read after the one-second pause, while the process is still alive, and only then is
    // it killed.
    figures.rssKb = residentKb(process.processId());
    process.kill();
    // Waits up to 5 s so the killed process is reaped before the next run starts.
    process.waitForFinished(5000);
    return figures;
}

// A user's HOME where zazirev has run before, with a category file of the given size.
void prepareHome(const QString& home, int megabytes) {
    QDir(home).mkpath(".config/Zazirev");
    QDir(home).mkpath("Documents/Zazirev");
    QDir(home).mkpath("run");
    // Owner-only access (0700), as an XDG runtime directory is expected to have.
    QFile::setPermissions(home + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile ini(home + "/.config/Zazirev/Zazirev.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write("[Settings]\nchkAutoMonitor=0\nchkMonitorWarn=0\n");
    QFile category(home + "/Documents/Zazirev/My clipboard.txt");
    category.open(QIODevice::WriteOnly);
    // A UTF-8 byte-order mark, then a header line with CRLF endings.
    category.write("\xEF\xBB\xBF[My clipboard.txt]\r\n");
    const QByteArray line = "A captured line of text, about sixty bytes long, for size.\r\n";
    // Decimal megabytes. Each line is 60 bytes, so 10 MB takes 166,667 writes (10,000,020 bytes
    // after the header), because the last write overshoots. With 0 MB, only the header is written.
    const qint64 target = qint64(megabytes) * 1000 * 1000;
    for (qint64 written = 0; written < target; written += line.size()) category.write(line);
}

// Sorts by time and by RSS separately, so the two medians may come from different runs. For an
// even count it takes the upper middle, e.g. index 2 of 4. runs is never empty because main asks
// for at least one run.
Figures median(std::vector<Figures> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const Figures& a, const Figures& b) { return a.msToWindow < b.msToWindow; });
    Figures middle = runs[runs.size() / 2];
    std::sort(runs.begin(), runs.end(),
              [](const Figures& a, const Figures& b) { return a.rssKb < b.rssKb; });
    middle.rssKb = runs[runs.size() / 2].rssKb;
    return middle;
}

}  // namespace

int main(int argc, char** argv) {
    // A non-numeric or zero argument gives atoi 0, which is raised to 1 run; megabytes below 0
    // become 0.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int megabytes = argc > 2 ? std::max(0, std::atoi(argv[2])) : 10;
    // Exits with 2 before any work, because xcb_connect would have no server.
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "startup_bench: needs a display (run it under xvfb-run -a)\n");
        return 2;
    }
    // Both binaries share this HOME and the same category file; the directory is deleted when main
    // returns.
    QTemporaryDir home;
    prepareHome(home.path(), megabytes);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("XDG_RUNTIME_DIR", home.path() + "/run");
    env.insert("QT_QPA_PLATFORM", "xcb");

    std::vector<Figures> bare, zazirev;
    // Bare and zazirev runs alternate, so a drift in machine load affects both series alike.
    for (int i = 0; i < runs; ++i) {
        bare.push_back(measureOnce(BARE_QT_BINARY, env));
        zazirev.push_back(measureOnce(ZAZIREV_BINARY, env));
    }
    const Figures floor = median(bare);
    const Figures ours = median(zazirev);
    std::printf("runs: %d (medians), category file: %d MB\n", runs, megabytes);
    std::printf("bare Qt window : %8.1f ms to window, RSS %7ld KiB\n", floor.msToWindow,
                floor.rssKb);
    std::printf("zazirev        : %8.1f ms to window, RSS %7ld KiB\n", ours.msToWindow, ours.rssKb);
    std::printf("ratio          : %8.2fx time, %.2fx RSS\n", ours.msToWindow / floor.msToWindow,
                double(ours.rssKb) / double(floor.rssKb));
    return 0;
}
