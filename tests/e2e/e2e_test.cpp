// The real program, end to end: a private HOME, the real X11 clipboard with xclip as the other
// program, and the bytes of the files it writes.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "tests/e2e/session_manager.h"
#include "tests/e2e/x11_window.h"
#include "tests/e2e/zazirev_session.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

const QString kMainWindow = QStringLiteral("Zazirev - a clipboard monitor utility");
const QString kWelcomeBox = QStringLiteral("^Zazirev$");
const QString kErrorBox = QStringLiteral("^Error$");
const QByteArray kBom("\xEF\xBB\xBF");
const QByteArray kSeparator = "\r\n" + QByteArray(36, '-') + "\r\n";

QByteArray header(const QByteArray& fileName) {
    return "[" + fileName + "]\r\n";
}
// One capture as the pad holds it when the pad already ends with CR LF.
QByteArray entry(const QByteArray& text) {
    return text + kSeparator + "\r\n";
}

// "[Section]" and "key" names of an INI file, in file order.
QStringList iniLayout(const QByteArray& bytes) {
    QStringList layout;
    for (const QByteArray& line : bytes.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith('['))
            layout << text;
        else if (text.contains('='))
            layout << text.section('=', 0, 0).trimmed();
    }
    return layout;
}

const QStringList kFirstSaveLayout = {"[WindowState]",
                                      "Left",
                                      "Top",
                                      "Width",
                                      "Height",
                                      "Last_used_tab",
                                      "Maximized",
                                      "[Updates]",
                                      "LastCheck",
                                      "[Settings]",
                                      "spnHideHint",
                                      "spnOpacity",
                                      "chkTrayIcon",
                                      "chkNoDuplicate",
                                      "chkDuplicateBip",
                                      "chkSounds",
                                      "chkClearClpbrd",
                                      "chkClearOnStart",
                                      "radHintsOff",
                                      "radHintsTooltips",
                                      "radHintsStatBar",
                                      "chkAutoMonitor",
                                      "chkAutoStartUp",
                                      "chkMonitorWarn",
                                      "chkWarn",
                                      "chkTrim",
                                      "chkWeakDupe",
                                      "chkBackup",
                                      "Splitter"};

class EndToEnd : public ::testing::Test {
protected:
    QString categoryFile() const { return session.documentsFolder() + "My clipboard.txt"; }
    QString fullBackup() const { return session.settingsFolder() + "Full backup.temp"; }
    QString temporaryFile() const { return session.settingsFolder() + "Temporary file.tmp"; }

    // First run: the welcome box comes before the window; closing it starts monitoring.
    void startFirstRunAndDismissWelcome() {
        session.start();
        const auto box = findWindow(kWelcomeBox, 20s);
        ASSERT_TRUE(box) << "no welcome box";
        pressKey(*box, "Return");
        ASSERT_TRUE(findWindow(kMainWindow, 20s)) << "no main window";
    }

    // Copies text and waits until the category file has been rewritten with the expected pad.
    void copyAndWaitFor(const QByteArray& text, const QByteArray& expectedPad) {
        copyText(QString::fromUtf8(text));
        EXPECT_TRUE(waitUntil([&] { return readBytes(categoryFile()) == kBom + expectedPad; }, 15s))
            << "category file holds: " << readBytes(categoryFile()).toStdString();
    }

    // Closes the main window as its close button would; waits for it to go unless a box is
    // expected to hold it open.
    void closeMainWindow(bool waitUntilGone = true) {
        const auto window = findWindow(kMainWindow, 5s);
        ASSERT_TRUE(window);
        requestClose(*window);
        if (waitUntilGone) {
            EXPECT_TRUE(windowGone(*window, 15s)) << "still open; visible windows:\n"
                                                  << visibleWindows().toStdString();
        }
    }

    ZazirevSession session;
};

TEST_F(EndToEnd, FirstRunCapturesCopiesAndSavesEverythingOnClose) {
    copyText("left on the clipboard before start");
    session.start();

    const auto box = findWindow(kWelcomeBox, 20s);
    ASSERT_TRUE(box) << "no welcome box";
    // While the welcome box is up, the categories are built and the first one is selected.
    EXPECT_EQ(readBytes(session.documentsFolder() + "Categories"),
              "My clipboard\r\nCategory 2\r\nCategory 3\r\nCategory 4\r\n"
              "-you can add more here-\r\n");
    EXPECT_EQ(readBytes(categoryFile()), kBom + header("My clipboard.txt"));
    EXPECT_EQ(readBytes(session.documentsFolder() + "Category 2.txt"),
              kBom + header("Category 2.txt"));
    EXPECT_EQ(readBytes(temporaryFile()), kBom);
    EXPECT_FALSE(QFileInfo::exists(session.settingsFolder() + "Zazirev.ini"));

    pressKey(*box, "Return");
    ASSERT_TRUE(findWindow(kMainWindow, 20s));
    // Monitoring started with "Clear clipboard before start": nothing captured, clipboard empty.
    EXPECT_TRUE(waitUntil([] { return !pasteText().ok; }, 10s));

    const QByteArray pad1 = header("My clipboard.txt") + entry("one");
    copyAndWaitFor("one", pad1);
    const QByteArray pad2 = pad1 + entry("two");
    copyAndWaitFor("two", pad2);
    // A duplicate is not added, but the category file is written again all the same.
    const quint64 before = inodeOf(categoryFile());
    copyText("one");
    EXPECT_TRUE(waitUntil([&] { return inodeOf(categoryFile()) != before; }, 15s));
    EXPECT_EQ(readBytes(categoryFile()), kBom + pad2);
    EXPECT_EQ(readBytes(fullBackup()), kBom + pad2);

    closeMainWindow();
    ASSERT_TRUE(session.waitForExit(15s)) << session.errorOutput().toStdString();

    EXPECT_EQ(iniLayout(readBytes(session.settingsFolder() + "Zazirev.ini")), kFirstSaveLayout);
    EXPECT_EQ(readBytes(session.settingsFolder() + "Separator.data"), kBom + kSeparator);
    EXPECT_EQ(readBytes(categoryFile()), kBom + pad2);
    EXPECT_EQ(readBytes(temporaryFile()), kBom + pad2);

    // Second start: no welcome box; the first category is selected and loaded into the pad.
    session.start();
    ASSERT_TRUE(findWindow(kMainWindow, 20s)) << "no main window at the second start";
    EXPECT_FALSE(findWindow(kWelcomeBox, 500ms));
    EXPECT_TRUE(waitUntil([&] { return readBytes(temporaryFile()) == kBom; }, 5s));
    closeMainWindow();
    ASSERT_TRUE(session.waitForExit(15s)) << session.errorOutput().toStdString();
    EXPECT_EQ(readBytes(categoryFile()), kBom + pad2);
    EXPECT_EQ(readBytes(temporaryFile()), kBom + pad2);
}

// One capture of the table: what is copied, and whether the pad takes it (the default options:
// no trimming, duplicates by whole lines after the first, not added again).
struct CaptureRow {
    const char* name;
    QByteArray copied;
    bool added;
};

// The texts that carry the promise of exact bytes, captured in this order into one pad.
const std::vector<CaptureRow> kCaptureTable = {
    {"Plain", "alpha", true},
    {"LoneLfStaysOneLine", "a\nb", true},
    {"CrLfInside", "c\r\nd", true},
    {"CrLfInsideIsNeverADuplicate", "c\r\nd", true},
    {"LeadingAndTrailingBlanksKept", "  padded\t ", true},
    {"EmptyTextMatchesAnEmptyLine", "", false},
    {"OtherCaseIsNoDuplicate", "Alpha", true},
    {"SameTextIsADuplicate", "alpha", false},
    {"NonAscii", "\xC3\x9Cn\xC3\xAF \xE2\x82\xAC", true},
    {"NonAsciiOtherCaseIsNoDuplicate", "\xC3\xBCn\xC3\xAF \xE2\x82\xAC", true},
    {"NonAsciiSameTextIsADuplicate", "\xC3\x9Cn\xC3\xAF \xE2\x82\xAC", false},
};

TEST_F(EndToEnd, CapturedTextsReachTheFileByteForByte) {
    ASSERT_NO_FATAL_FAILURE(startFirstRunAndDismissWelcome());
    EXPECT_TRUE(waitUntil([] { return !pasteText().ok; }, 10s));
    QByteArray pad = header("My clipboard.txt");
    for (const CaptureRow& row : kCaptureTable) {
        SCOPED_TRACE(row.name);
        if (row.added) pad += entry(row.copied);
        // Every capture rewrites the file, a duplicate too: a new file shows it was handled.
        const quint64 before = inodeOf(categoryFile());
        copyText(QString::fromUtf8(row.copied));
        EXPECT_TRUE(waitUntil(
            [&] {
                return inodeOf(categoryFile()) != before && readBytes(categoryFile()) == kBom + pad;
            },
            15s))
            << "category file holds: " << readBytes(categoryFile()).toStdString();
    }
    closeMainWindow();
    ASSERT_TRUE(session.waitForExit(15s)) << session.errorOutput().toStdString();
    EXPECT_EQ(readBytes(temporaryFile()), kBom + pad);
}

// Ctrl+Z undoes the user's typing only: a capture that came after it stays in the pad, and the
// next save keeps it in the category file.
TEST_F(EndToEnd, CtrlZAfterACaptureUndoesTheTypingAndKeepsTheCapture) {
    startFirstRunAndDismissWelcome();
    const auto window = findWindow(kMainWindow, 5s);
    ASSERT_TRUE(window);
    EXPECT_TRUE(waitUntil([] { return !pasteText().ok; }, 10s)) << "monitoring started";
    clickAt(*window, 25, 30);    // the Main tab (a first run opens on Settings)
    clickAt(*window, 400, 300);  // below the pad's text: the caret goes to its end
    typeText(*window, "typed");
    const QByteArray head = header("My clipboard.txt");
    copyAndWaitFor("captured", head + "typed\r\ncaptured" + kSeparator);

    pressKey(*window, "ctrl+z");
    copyAndWaitFor("next", head + "\r\ncaptured" + kSeparator + entry("next"));
    closeMainWindow();
    ASSERT_TRUE(session.waitForExit(15s)) << session.errorOutput().toStdString();
    EXPECT_EQ(readBytes(categoryFile()), kBom + head + "\r\ncaptured" + kSeparator + entry("next"));
}

TEST_F(EndToEnd, SigtermWhileMonitoringSavesLikeClosing) {
    ASSERT_NO_FATAL_FAILURE(startFirstRunAndDismissWelcome());
    EXPECT_TRUE(waitUntil([] { return !pasteText().ok; }, 10s));
    const QByteArray pad = header("My clipboard.txt") + entry("kept at SIGTERM");
    copyAndWaitFor("kept at SIGTERM", pad);

    session.terminate();
    ASSERT_TRUE(session.waitForExit(15s)) << session.errorOutput().toStdString();

    EXPECT_EQ(iniLayout(readBytes(session.settingsFolder() + "Zazirev.ini")), kFirstSaveLayout);
    EXPECT_EQ(readBytes(session.settingsFolder() + "Separator.data"), kBom + kSeparator);
    EXPECT_EQ(readBytes(categoryFile()), kBom + pad);
    EXPECT_EQ(readBytes(temporaryFile()), kBom + pad);
}

TEST_F(EndToEnd, SigtermWhileTheWelcomeBoxIsUpSavesAndStartsNothing) {
    copyText("left on the clipboard");
    session.start();
    ASSERT_TRUE(findWindow(kWelcomeBox, 20s)) << "no welcome box";

    session.terminate();
    ASSERT_TRUE(session.waitForExit(15s)) << session.errorOutput().toStdString();

    EXPECT_EQ(iniLayout(readBytes(session.settingsFolder() + "Zazirev.ini")), kFirstSaveLayout);
    EXPECT_EQ(readBytes(categoryFile()), kBom + header("My clipboard.txt"));
    EXPECT_EQ(readBytes(temporaryFile()), kBom + header("My clipboard.txt"));
    // Monitoring never started: "Clear clipboard before start" did not empty the clipboard.
    EXPECT_EQ(pasteText().text, "left on the clipboard");
}

TEST_F(EndToEnd, LostDisplaySavesSettingsAndThePad) {
    PrivateDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    ASSERT_NO_FATAL_FAILURE(startFirstRunAndDismissWelcome());
    EXPECT_TRUE(waitUntil([] { return !pasteText().ok; }, 10s));
    const QByteArray pad = header("My clipboard.txt") + entry("kept when the display goes");
    copyAndWaitFor("kept when the display goes", pad);

    display.kill();
    ASSERT_TRUE(session.waitForEnd(15s));

    EXPECT_EQ(iniLayout(readBytes(session.settingsFolder() + "Zazirev.ini")), kFirstSaveLayout)
        << session.errorOutput().toStdString();
    EXPECT_EQ(readBytes(categoryFile()), kBom + pad);
    EXPECT_EQ(readBytes(temporaryFile()), kBom + pad);
}

TEST_F(EndToEnd, SessionCheckpointSavesAndGoesOnCapturingUntilTheSessionEnds) {
    SessionManager manager;
    ASSERT_TRUE(manager.listening());
    ASSERT_NO_FATAL_FAILURE(startFirstRunAndDismissWelcome());
    ASSERT_TRUE(manager.waitForClient(20s)) << "the program did not join the session";
    EXPECT_TRUE(waitUntil([] { return !pasteText().ok; }, 10s));
    const QByteArray pad1 = header("My clipboard.txt") + entry("before the checkpoint");
    copyAndWaitFor("before the checkpoint", pad1);

    ASSERT_TRUE(manager.saveYourself(false, 15s));
    EXPECT_EQ(iniLayout(readBytes(session.settingsFolder() + "Zazirev.ini")), kFirstSaveLayout);
    EXPECT_EQ(readBytes(categoryFile()), kBom + pad1);
    // Still monitoring, with the pad kept.
    const QByteArray pad2 = pad1 + entry("after the checkpoint");
    copyAndWaitFor("after the checkpoint", pad2);

    ASSERT_TRUE(manager.saveYourself(true, 15s));
    manager.die();
    ASSERT_TRUE(session.waitForExit(15s)) << session.errorOutput().toStdString();
    EXPECT_EQ(readBytes(categoryFile()), kBom + pad2);
    EXPECT_EQ(readBytes(temporaryFile()), kBom + pad2);
}

// A small file system of its own over the session's home, mounted by root (CI runs as root).
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& path) : path_(QFile::encodeName(path)) {
        mounted_ = ::mount("tmpfs", path_.constData(), "tmpfs", 0, "size=1m,mode=0700") == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(path_.constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }

private:
    QByteArray path_;
    bool mounted_ = false;
};

// Writes a file until the file system is full.
void fillUp(const QString& path) {
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly)) return;
    const QByteArray chunk(4096, 'x');
    while (filler.write(chunk) == chunk.size() && filler.flush()) {
    }
}

TEST_F(EndToEnd, FullDiskShowsTheErrorKeepsTheFileAndGoesOn) {
    SmallFileSystem small(session.home());
    if (!small.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    for (const char* folder : {".config", "Documents", "run"})
        ASSERT_TRUE(QDir(session.home()).mkpath(folder));
    ASSERT_NO_FATAL_FAILURE(startFirstRunAndDismissWelcome());
    EXPECT_TRUE(waitUntil([] { return !pasteText().ok; }, 10s));
    const QByteArray pad1 = header("My clipboard.txt") + entry("before the disk filled");
    copyAndWaitFor("before the disk filled", pad1);

    const QString filler = session.home() + "/filler";
    fillUp(filler);
    copyText("while the disk is full");
    const auto errorBox = findWindow(kErrorBox, 15s);
    ASSERT_TRUE(errorBox) << "the failed save was not reported";
    EXPECT_EQ(readBytes(categoryFile()), kBom + pad1);
    EXPECT_TRUE(QDir(session.documentsFolder())
                    .entryList(QDir::Hidden | QDir::Files)
                    .filter(".tmp")
                    .isEmpty())
        << "a temporary file was left behind";
    // Each failed file (the category's, the full backup) has its box.
    for (auto box = errorBox; box; box = findWindow(kErrorBox, 1s)) pressKey(*box, "Return");

    QFile::remove(filler);
    const QByteArray pad2 = pad1 + entry("while the disk is full") + entry("after space came back");
    copyAndWaitFor("after space came back", pad2);
    closeMainWindow();
    ASSERT_TRUE(session.waitForExit(15s)) << session.errorOutput().toStdString();
    EXPECT_EQ(readBytes(temporaryFile()), kBom + pad2);
}

TEST_F(EndToEnd, UnwritableSettingsFileStillSavesThePad) {
    // A settings "file" that cannot be replaced, whoever runs the test (root included): a folder
    // in its place. It exists, so this is not a first run.
    ASSERT_TRUE(QDir().mkpath(session.settingsFolder() + "Zazirev.ini"));
    session.start();
    ASSERT_TRUE(findWindow(kMainWindow, 20s));
    EXPECT_TRUE(waitUntil([] { return !pasteText().ok; }, 10s));
    const QByteArray pad = header("My clipboard.txt") + entry("survives");
    copyAndWaitFor("survives", pad);

    closeMainWindow(false);
    const auto errorBox = findWindow(kErrorBox, 15s);
    ASSERT_TRUE(errorBox) << "the failed settings write was not reported";
    pressKey(*errorBox, "Return");
    ASSERT_TRUE(session.waitForExit(15s)) << session.errorOutput().toStdString();

    EXPECT_EQ(readBytes(categoryFile()), kBom + pad);
    EXPECT_EQ(readBytes(temporaryFile()), kBom + pad);
    EXPECT_TRUE(QFileInfo(session.settingsFolder() + "Zazirev.ini").isDir());
}

}  // namespace
