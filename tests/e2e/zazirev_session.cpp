/*
 * Runs the program as one user in a private temporary HOME and provides helpers around it.
 * ZazirevSession rebuilds the environment from the system one plus its ordered overrides at each
 * start or startAnother, so setEnvironment must come before those calls. PrivateDisplay starts
 * Xvfb and points DISPLAY at it for as long as it lives. The free functions are used by both: they
 * drive the clipboard through xclip, read files and poll conditions.
 */
#include "tests/e2e/zazirev_session.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <csignal>
#include <thread>

namespace e2e {

using namespace std::chrono_literals;

ZazirevSession::ZazirevSession() {
    QDir(home_.path()).mkpath(".config");
    QDir(home_.path()).mkpath("Documents");
    QDir(home_.path()).mkpath("run");
    // The XDG base directory rules expect the runtime directory to be accessible only by its
    // owner, that is 0700.
    QFile::setPermissions(home_.path() + "/run",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// This body runs before the members are destroyed, so the program is killed before home_ removes
// its directory.
ZazirevSession::~ZazirevSession() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QProcessEnvironment ZazirevSession::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home_.path());
    env.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
    env.insert("XDG_DATA_HOME", home_.path() + "/.local/share");
    env.insert("XDG_CACHE_HOME", home_.path() + "/.cache");
    // Every XDG location points inside the temporary HOME, so nothing of the host user's
    // configuration is read or written.
    env.insert("XDG_RUNTIME_DIR", home_.path() + "/run");
    env.insert("QT_QPA_PLATFORM", "xcb");
    // The program's own log, shown when a test fails.
    env.insert("QT_LOGGING_RULES", "zazirev.*.info=true");
    // A value inherited from the host is removed here unless an override sets it again.
    env.remove("XDG_DOCUMENTS_DIR");
    // Overrides apply in the order they were added, so for the same name the last one wins. A null
    // QString removes the variable, while an empty non-null one sets it empty.
    for (const auto& [name, value] : overrides_) {
        if (value.isNull())
            env.remove(name);
        else
            env.insert(name, value);
    }
    return env;
}

void ZazirevSession::setEnvironment(const QString& name, const QString& value) {
    // Appended, not replaced: it takes effect at the next start or startAnother.
    overrides_.append({name, value});
}

void ZazirevSession::start() {
    process_.setProcessEnvironment(environment());
    // Only standard output is discarded. Standard error stays piped for errorOutput.
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start(ZAZIREV_BINARY, {});
    // The result is not checked. A program that fails to start shows up later as a false
    // waitForExit or waitForEnd.
    process_.waitForStarted(10000);
}

bool ZazirevSession::waitForExit(std::chrono::milliseconds timeout) {
    if (process_.state() != QProcess::NotRunning)
        process_.waitForFinished(static_cast<int>(timeout.count()));
    // All three must hold. A crash or a non-zero status gives false even though the process has
    // ended.
    return process_.state() == QProcess::NotRunning &&
           process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

bool ZazirevSession::waitForEnd(std::chrono::milliseconds timeout) {
    if (process_.state() != QProcess::NotRunning)
        process_.waitForFinished(static_cast<int>(timeout.count()));
    // Unlike waitForExit, a kill or a crash also counts as an end.
    return process_.state() == QProcess::NotRunning;
}

void ZazirevSession::terminate() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
}

void ZazirevSession::crash() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
    // Waits up to ten seconds, so the process has ended when this returns.
    process_.waitForFinished(10000);
}

ZazirevSession::OtherStart ZazirevSession::startAnother(std::chrono::milliseconds timeout) {
    QProcess other;
    other.setProcessEnvironment(environment());
    other.setStandardOutputFile(QProcess::nullDevice());
    other.start(ZAZIREV_BINARY, {});
    OtherStart result;
    // ended is true only when the start finished within the timeout by its own exit, not by a
    // signal.
    result.ended = other.waitForFinished(static_cast<int>(timeout.count())) &&
                   other.exitStatus() == QProcess::NormalExit;
    result.exitCode = other.exitCode();
    // A start that is still running at the timeout is killed and reaped before its error output is
    // read.
    if (!result.ended) {
        other.kill();
        other.waitForFinished(5000);
    }
    result.errorOutput = QString::fromUtf8(other.readAllStandardError());
    return result;
}

QString ZazirevSession::errorOutput() {
    // Each call returns only the standard error that has arrived since the previous read.
    return QString::fromUtf8(process_.readAllStandardError());
}

QString ZazirevSession::settingsFolder() const {
    return home_.path() + "/.config/Zazirev/";
}
bool ZazirevSession::writeSettings(const QByteArray& ini) const {
    QFile file(settingsFolder() + "Zazirev.ini");
    // The steps short-circuit: false at the first failure. Opening WriteOnly truncates an existing
    // Zazirev.ini, and a short write also gives false.
    return QDir().mkpath(settingsFolder()) && file.open(QIODevice::WriteOnly) &&
           file.write(ini) == ini.size();
}
QString ZazirevSession::documentsFolder() const {
    return home_.path() + "/Documents/Zazirev/";
}

// The old DISPLAY is saved before anything else, so the destructor can restore it.
PrivateDisplay::PrivateDisplay() : previousDisplay_(qgetenv("DISPLAY")) {
    // -displayfd 1: the server picks a free display and writes its number to our pipe.
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!server_.waitForStarted(10000)) return;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    QByteArray out;
    // Reads until a full line, the 20-second deadline, or the server's exit, in 500 ms steps.
    while (!out.contains('\n') && std::chrono::steady_clock::now() < deadline &&
           server_.state() == QProcess::Running) {
        server_.waitForReadyRead(500);
        out += server_.readAllStandardOutput();
    }
    // Without a line, name_ stays empty: running() is false and DISPLAY is left unchanged.
    if (!out.contains('\n')) return;
    // Output "99\n" gives the name ":99".
    name_ = ":" + QString::fromLatin1(out.trimmed());
    qputenv("DISPLAY", name_.toLatin1());
}

PrivateDisplay::~PrivateDisplay() {
    kill();
    qputenv("DISPLAY", previousDisplay_);
}

void PrivateDisplay::kill() {
    // Calling it twice, or after a failed start, does nothing.
    if (server_.state() == QProcess::NotRunning) return;
    server_.kill();
    server_.waitForFinished(10000);
}

void copyText(const QString& text) {
    // xclip forks a child that owns the selection; it must not hold our pipes open.
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start("xclip", {"-selection", "clipboard", "-i"});
    xclip.waitForStarted();
    xclip.write(text.toUtf8());
    // Closing the write channel gives xclip end of input, after which it takes over the selection.
    xclip.closeWriteChannel();
    xclip.waitForFinished(10000);
}

ClipboardRead pasteText() {
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-o"});
    xclip.waitForFinished(10000);
    ClipboardRead read;
    // ok is false on a crash or a non-zero status. The text is read either way and may be empty.
    read.ok = xclip.exitStatus() == QProcess::NormalExit && xclip.exitCode() == 0;
    read.text = QString::fromUtf8(xclip.readAllStandardOutput());
    return read;
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened and an empty file both give an empty array.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

quint64 inodeOf(const QString& path) {
    struct stat info {};
    // 0 when stat fails, for example because the path does not exist.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return 0;
    return info.st_ino;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        // At the deadline the condition is checked once more, so a change during the last 25 ms
        // sleep still counts. A zero timeout checks it exactly twice.
        if (std::chrono::steady_clock::now() >= deadline) return condition();
        std::this_thread::sleep_for(25ms);
    }
    return true;
}

}  // namespace e2e
