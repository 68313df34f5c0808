/*
 * Tests ZazevTPU::WriteTextFile and ReadTextFile, and zazirev::writeEncodedTextFile, against real
 * files in a fresh temporary folder for each test. Every written file starts with kMark, reading
 * drops one leading mark, and text that is not valid UTF-8 comes back byte for byte. Failures are
 * forced in three ways: FileOps subclasses that make writes or renames fail, a child process that
 * holds a flock, and folder permissions. Each failure is checked for untouched old bytes, no
 * leftover temporary file, and the exact message that MessageRecorder captures.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>

#include "storage/atomic_file.h"
#include "storage/text_file.h"
#include "tests/desktop/message_recorder.h"
#include "tests/storage_files/file_test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/unprivileged_user.h"

using namespace Qt::StringLiterals;
using zazirev::testing::folderEntries;
using zazirev::testing::MessageRecorder;
using zazirev::testing::readBytes;
using zazirev::testing::writeBytes;

namespace {

using zazirev::test::PrintTo;

// The bytes put before every text written; the reader skips one leading copy, and a second copy
// decodes to U+FEFF.
const QByteArray kMark("\xEF\xBB\xBF");
// Ends every write error message after its reason; the leading CRLF pairs are part of the expected
// text.
const QString kWriteHint =
    u"\r\n\r\nFile may be read-only, hidden or locked by other programs. Some antivirus programs "
    u"are also known to be the reason for this error."_s;
// The hint that ends read error messages, shorter than the write hint.
const QString kReadHint =
    u"\r\n\r\nFile may be locked by other programs. Some antivirus programs may also cause this."_s;

// Each test gets its own temporary folder, removed with the fixture, so file names can repeat
// across tests.
class TextFileTest : public ::testing::Test {
protected:
    // Every test writes into dir_, so a folder that could not be made stops the test here.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // Joins with '/', so names like "links/link.txt" reach subfolders.
    QString path(const QString& name) const { return dir_.path() + u'/' + name; }

    QTemporaryDir dir_;
};

TEST_F(TextFileTest, EmptyTextIsExactlyTheMark) {
    // The third argument true replaces the file and false appends; the fourth true shows errors,
    // and false keeps MessageRecorder empty.
    ASSERT_TRUE(ZazevTPU::WriteTextFile(path(u"e.txt"_s), QString(), true, true));
    // Empty text still writes the mark, so the file is three bytes long, not zero.
    EXPECT_EQ(readBytes(path(u"e.txt"_s)), kMark);
    EXPECT_EQ(ZazevTPU::ReadTextFile(path(u"e.txt"_s), true), QString());
}

TEST_F(TextFileTest, TextIsWrittenAsIsAndReadBack) {
    const QString text = u"a\r\nb\nc\rü€\U0001F600"_s;
    ASSERT_TRUE(ZazevTPU::WriteTextFile(path(u"t.txt"_s), text, true, true));
    EXPECT_EQ(readBytes(path(u"t.txt"_s)),
              kMark + "a\r\nb\nc\r\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(ZazevTPU::ReadTextFile(path(u"t.txt"_s), true), text);
}

TEST_F(TextFileTest, OverwriteReplacesTheWholeFile) {
    // The old content is longer than the new, so any tail left over would show up.
    writeBytes(path(u"t.txt"_s), kMark + "a much longer old content");
    ASSERT_TRUE(ZazevTPU::WriteTextFile(path(u"t.txt"_s), u"new"_s, true, true));
    EXPECT_EQ(readBytes(path(u"t.txt"_s)), kMark + "new");
    // Only the target remains, so a successful replace leaves no temporary file behind.
    EXPECT_EQ(folderEntries(dir_.path()), QStringList{u"t.txt"_s});
}

TEST_F(TextFileTest, FileWithoutMarkReadsTheSame) {
    writeBytes(path(u"plain.txt"_s), "caf\xC3\xA9\r\n");
    writeBytes(path(u"marked.txt"_s), kMark + "caf\xC3\xA9\r\n");
    // The mark is optional on read, and both files give the same text.
    EXPECT_EQ(ZazevTPU::ReadTextFile(path(u"plain.txt"_s), true), u"café\r\n"_s);
    EXPECT_EQ(ZazevTPU::ReadTextFile(path(u"marked.txt"_s), true), u"café\r\n"_s);
}

TEST_F(TextFileTest, OnlyTheFirstMarkIsSkipped) {
    writeBytes(path(u"two.txt"_s), kMark + kMark + "x");
    // Only one leading mark is removed; the second is returned as U+FEFF.
    EXPECT_EQ(ZazevTPU::ReadTextFile(path(u"two.txt"_s), true), u"\uFEFFx"_s);
}

// A category file with bytes that are not UTF-8 is selected (read) and saved (written) again.
TEST_F(TextFileTest, InvalidUtf8FileRoundTripsByteForByte) {
    // No NUL inside, so the literal's own end is the data's end.
    const QByteArray bytes = kMark + QByteArray(
                                         "ok \x80\xC3 \xE2\x82 \xC0\xAF \xED\xA0\x80 \xFF "
                                         "\xF4\x90\x80\x80 caf\xE9 \xC3\xA4\r\n");
    writeBytes(path(u"bad.txt"_s), bytes);
    // The bad bytes become text that WriteTextFile maps back to the very same bytes.
    const QString text = ZazevTPU::ReadTextFile(path(u"bad.txt"_s), true);
    ASSERT_TRUE(ZazevTPU::WriteTextFile(path(u"bad.txt"_s), text, true, true));
    EXPECT_EQ(readBytes(path(u"bad.txt"_s)), bytes);
}

TEST_F(TextFileTest, LargeFileRoundTrips) {
    QByteArray bytes = kMark;
    // There are 100000 lines, each with a byte that is not UTF-8 on its own, so the exact round
    // trip is checked over more than a megabyte.
    for (int i = 0; i < 100000; ++i) bytes += "line \xC3\xA4 " + QByteArray::number(i) + "\x80\r\n";
    writeBytes(path(u"big.txt"_s), bytes);
    const QString text = ZazevTPU::ReadTextFile(path(u"big.txt"_s), true);
    ASSERT_TRUE(ZazevTPU::WriteTextFile(path(u"big.txt"_s), text, true, true));
    EXPECT_EQ(readBytes(path(u"big.txt"_s)), bytes);
}

TEST_F(TextFileTest, AppendAddsWithoutASecondMark) {
    writeBytes(path(u"a.txt"_s), kMark + "one");
    // Passing false appends after the existing bytes, and the mark is not written again.
    ASSERT_TRUE(ZazevTPU::WriteTextFile(path(u"a.txt"_s), u"two"_s, false, true));
    EXPECT_EQ(readBytes(path(u"a.txt"_s)), kMark + "onetwo");

    // A zero-length file is treated like a new one, so appending writes the mark first.
    writeBytes(path(u"empty.txt"_s), QByteArray());
    ASSERT_TRUE(ZazevTPU::WriteTextFile(path(u"empty.txt"_s), u"x"_s, false, true));
    EXPECT_EQ(readBytes(path(u"empty.txt"_s)), kMark + "x");

    // Appending to a missing file creates it, mark included.
    ASSERT_TRUE(ZazevTPU::WriteTextFile(path(u"missing.txt"_s), u"y"_s, false, true));
    EXPECT_EQ(readBytes(path(u"missing.txt"_s)), kMark + "y");
}

TEST_F(TextFileTest, PermissionsAreKept) {
    // A fixed umask makes a new file's mode predictable: 0666 & ~022 = 0644.
    const mode_t oldMask = ::umask(022);
    writeBytes(path(u"private.txt"_s), "old");
    // 0600 differs from what the umask would give, so the check below shows that a replace keeps
    // the old mode.
    ASSERT_EQ(::chmod(QFile::encodeName(path(u"private.txt"_s)).constData(), 0600), 0);
    ASSERT_TRUE(ZazevTPU::WriteTextFile(path(u"private.txt"_s), u"new"_s, true, true));
    ASSERT_TRUE(ZazevTPU::WriteTextFile(path(u"fresh.txt"_s), u"new"_s, true, true));
    ::umask(oldMask);

    // Masking with 07777 keeps the permission and special bits and drops the file-type bits.
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path(u"private.txt"_s)).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(path(u"fresh.txt"_s)).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);  // 0666 under the umask, as for any new file
}

struct LinkCase {
    const char* name;
    const char* linkTo;  // relative to the test folder's "links" subfolder
    // When true, the target is created with "old" before the link is made.
    bool targetExists;
    bool written;        // the write succeeds, through the link
    const char* target;  // where the bytes land, relative to the test folder
};

class SymbolicLinkTest : public TextFileTest, public ::testing::WithParamInterface<LinkCase> {};

// A link is never replaced by a file of its own: the write goes through it, or fails with the
// error shown when what it names cannot be written (a drive that is not mounted).
TEST_P(SymbolicLinkTest, LinkStaysALinkAndTheWriteGoesThroughOrFails) {
    const LinkCase& c = GetParam();
    ASSERT_TRUE(QDir(dir_.path()).mkpath(u"links"_s));
    ASSERT_TRUE(QDir(dir_.path()).mkpath(u"real"_s));
    // For an existing target, this checks that its old content is replaced.
    if (c.targetExists) writeBytes(path(QString::fromLatin1(c.target)), "old");
    const QString link = path(u"links/link.txt"_s);
    // symlink stores linkTo verbatim, resolved from the links folder, so "../real/a.txt" names
    // real/a.txt in the test folder.
    ASSERT_EQ(::symlink(c.linkTo, QFile::encodeName(link).constData()), 0);

    MessageRecorder recorder;
    EXPECT_EQ(ZazevTPU::WriteTextFile(link, u"new"_s, true, true), c.written);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The buffer is zero-filled and read with one byte to spare, so what readlink leaves ends in
    // NUL for STREQ.
    char linkedTo[256] = {};
    ASSERT_GT(::readlink(QFile::encodeName(link).constData(), linkedTo, sizeof linkedTo - 1), 0);
    EXPECT_STREQ(linkedTo, c.linkTo);
    if (c.written) {
        EXPECT_EQ(readBytes(path(QString::fromLatin1(c.target))), kMark + "new");
        EXPECT_TRUE(recorder.messages.empty());
    } else {
        // A failure shows exactly one message, and it names the link path, not where the link
        // points.
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_TRUE(recorder.messages[0].text.startsWith(u"Cannot create file \""_s + link))
            << recorder.messages[0].text.toStdString();
    }
    // Nothing else is in links, so no temporary file is left beside the link whether the write
    // succeeded or not.
    EXPECT_EQ(folderEntries(path(u"links"_s)), QStringList{u"link.txt"_s});
}

// ToItself names itself and so never resolves; IntoAMissingFolder names a folder that does not
// exist. target is left empty for these cases because it is only read on success.
INSTANTIATE_TEST_SUITE_P(
    Links, SymbolicLinkTest,
    ::testing::Values(LinkCase{"ToAFile", "../real/a.txt", true, true, "real/a.txt"},
                      LinkCase{"ToAbsentFileInAFolder", "../real/new.txt", false, true,
                               "real/new.txt"},
                      LinkCase{"IntoAMissingFolder", "../unmounted/drive/a.txt", false, false, ""},
                      LinkCase{"ToItself", "link.txt", false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds an exclusive flock on a file in a child process until released.
class LockingProcess {
public:
    // The constructor blocks until the child reports whether it holds the lock, so locked() is
    // settled on return. The ready pipe carries one byte from child to parent; release is never
    // written, only closed. If a pipe cannot be made, no child runs and locked() is false.
    explicit LockingProcess(const QString& path) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
        const QByteArray encoded = QFile::encodeName(path);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls in the child. It keeps only the ends it uses, so that
            // the parent closing its end of `release` is seen here as the end of the pipe.
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(encoded.constData(), O_RDONLY);
            // The child sends '1' only when both the open and the lock succeeded.
            const char ok = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            char byte;
            (void)!::read(release[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        releaseFd_ = release[1];
        char ok = '0';
        // A missing byte, for example from a child that died, counts as not locked.
        locked_ = ::read(ready[0], &ok, 1) == 1 && ok == '1';
        ::close(ready[0]);
    }
    // Closing the release end first gives the child end-of-file, so it exits and its lock goes
    // with it. Waiting first would block forever, because the child waits for that close.
    ~LockingProcess() {
        if (releaseFd_ >= 0) ::close(releaseFd_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    bool locked() const { return locked_; }

private:
    pid_t pid_ = -1;
    int releaseFd_ = -1;
    bool locked_ = false;
};

// A write that fails after a given number of bytes, as on a disk that fills up.
class DiskFullAfter : public zazirev::FileOps {
public:
    // bytes is the total budget across all writes, not a per-call limit.
    explicit DiskFullAfter(qsizetype bytes) : left_(bytes) {}
    // At most the remaining budget is passed to the real write. With DiskFullAfter(5) and a
    // 12-byte write, 5 bytes are written and 5 is returned, leaving left_ at 0, and the next write
    // fails with ENOSPC.
    ssize_t write(int fd, const void* data, size_t size) override {
        if (left_ == 0) {
            errno = ENOSPC;
            return -1;
        }
        const size_t now = std::min<size_t>(size, size_t(left_));
        const ssize_t written = FileOps::write(fd, data, now);
        // Only bytes the real write accepted count against the budget.
        if (written > 0) left_ -= written;
        return written;
    }

private:
    qsizetype left_;
};

// Every rename fails with EXDEV, so a write through a temporary file fails only at its last step.
class FailingRename : public zazirev::FileOps {
public:
    int rename(const char*, const char*) override {
        errno = EXDEV;
        return -1;
    }
};

struct FaultCase {
    const char* name;
    QString expectedReason;
};

// Each failure leaves the old file as it was, no temporary file behind, and shows the create
// error with the failing step and the hint.
class WriteFaultTest : public TextFileTest {
protected:
    // Expects exactly one message with caption "Error" and the text "Cannot create file" plus the
    // quoted target, then the reason (the errno text and the failing step in parentheses), then
    // the write hint.
    void expectFailedWrite(const QString& target, const QString& reason) {
        MessageRecorder recorder;
        EXPECT_FALSE(ZazevTPU::WriteTextFile(target, u"new content"_s, true, true));
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].caption, u"Error"_s);
        EXPECT_EQ(recorder.messages[0].text,
                  u"Cannot create file \""_s + target + u"\". " + reason + kWriteHint);
    }
    void expectUnchanged(const QString& name, const QByteArray& bytes) {
        EXPECT_EQ(readBytes(path(name)), bytes);
    }

    // A file in the writer's own format, so any changed byte would show.
    const QByteArray old_ = kMark + "old content";
};

// A folder that refuses new files, holding files that may be written: no temporary file can be
// made beside the target, so the target is rewritten in place.
TEST_F(TextFileTest, FileInAReadOnlyFolderIsRewrittenInPlace) {
    // As root, which passes permission checks, this runs the test again as "nobody" in a child and
    // returns.
    if (zazirev::testing::RanAsUnprivilegedUser()) return;
    const QString file = path(u"My clipboard.txt"_s);
    writeBytes(file, kMark + "a much longer old content than the new one");
    // 0555 takes away the right to add entries to the folder, while the file keeps its own write
    // permission.
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0555), 0);

    MessageRecorder recorder;
    // The shorter text shows the file is cut down in place; the longer text after it shows it
    // grows in place.
    EXPECT_TRUE(ZazevTPU::WriteTextFile(file, u"new"_s, true, true));
    EXPECT_EQ(readBytes(file), kMark + "new");
    EXPECT_TRUE(ZazevTPU::WriteTextFile(file, u"grown past the old length"_s, true, true));
    EXPECT_EQ(readBytes(file), kMark + "grown past the old length");
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(folderEntries(dir_.path()), QStringList{u"My clipboard.txt"_s});
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0700);
}

TEST_F(TextFileTest, FailedInPlaceRewriteLeavesTheOldBytes) {
    if (zazirev::testing::RanAsUnprivilegedUser()) return;
    const QString file = path(u"My clipboard.txt"_s);
    const QByteArray old = kMark + "old content";
    writeBytes(file, old);
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0555), 0);
    // Five bytes pass and then ENOSPC strikes in the middle of the in-place rewrite; even so, all
    // the old bytes must be there afterwards.
    DiskFullAfter diskFull(5);
    const zazirev::ScopedFileOps failing(diskFull);

    MessageRecorder recorder;
    EXPECT_FALSE(ZazevTPU::WriteTextFile(file, u"new content, longer than the old"_s, true, true));
    EXPECT_EQ(readBytes(file), old);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.contains(u"No space left on device"_s))
        << recorder.messages[0].text.toStdString();
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0700);
}

TEST_F(WriteFaultTest, FileLockedByAnotherProcess) {
    writeBytes(path(u"locked.txt"_s), old_);
    // The child holds the lock until holder is destroyed at the end of the test.
    LockingProcess holder(path(u"locked.txt"_s));
    ASSERT_TRUE(holder.locked());
    // The writer's lock attempt is expected to be refused with EAGAIN instead of waiting for the
    // child.
    expectFailedWrite(path(u"locked.txt"_s),
                      u"Resource temporarily unavailable (while locking the file)"_s);
    expectUnchanged(u"locked.txt"_s, old_);
    EXPECT_EQ(folderEntries(dir_.path()), QStringList{u"locked.txt"_s});
}

TEST_F(WriteFaultTest, DiskFullInMidWrite) {
    writeBytes(path(u"full.txt"_s), old_);
    // Part of the new content reaches the temporary file before ENOSPC, and that file must then be
    // gone.
    DiskFullAfter fullDisk(5);
    zazirev::ScopedFileOps faults(fullDisk);
    expectFailedWrite(path(u"full.txt"_s),
                      u"No space left on device (while writing the temporary file)"_s);
    expectUnchanged(u"full.txt"_s, old_);
    EXPECT_EQ(folderEntries(dir_.path()), QStringList{u"full.txt"_s});
}

TEST_F(WriteFaultTest, RenameRefused) {
    writeBytes(path(u"stay.txt"_s), old_);
    FailingRename failingRename;
    // The temporary file is written in full and only the final rename fails, yet it must still be
    // removed.
    zazirev::ScopedFileOps faults(failingRename);
    expectFailedWrite(path(u"stay.txt"_s),
                      u"Invalid cross-device link (while replacing the file)"_s);
    expectUnchanged(u"stay.txt"_s, old_);
    EXPECT_EQ(folderEntries(dir_.path()), QStringList{u"stay.txt"_s});
}

TEST_F(WriteFaultTest, TargetIsAFolder) {
    // A folder with a .txt name makes the open fail with EISDIR, and it must stay a folder.
    ASSERT_TRUE(QDir().mkdir(path(u"folder.txt"_s)));
    expectFailedWrite(path(u"folder.txt"_s), u"Is a directory (while opening the file)"_s);
    EXPECT_TRUE(QFileInfo(path(u"folder.txt"_s)).isDir());
    EXPECT_EQ(folderEntries(dir_.path()), QStringList{u"folder.txt"_s});
}

TEST_F(WriteFaultTest, FolderOfTheTargetIsAFile) {
    writeBytes(path(u"notafolder"_s), old_);
    // notafolder is a file, so opening a path under it fails with ENOTDIR.
    expectFailedWrite(path(u"notafolder/x.txt"_s), u"Not a directory (while opening the file)"_s);
    expectUnchanged(u"notafolder"_s, old_);
}

TEST_F(WriteFaultTest, FailuresAreSilentWithoutShowErrors) {
    writeBytes(path(u"locked.txt"_s), old_);
    LockingProcess holder(path(u"locked.txt"_s));
    ASSERT_TRUE(holder.locked());
    MessageRecorder recorder;
    // With false, all three calls fail quietly: the writes return false and the read returns an
    // empty string.
    EXPECT_FALSE(ZazevTPU::WriteTextFile(path(u"locked.txt"_s), u"x"_s, true, false));
    EXPECT_FALSE(zazirev::writeEncodedTextFile(path(u"locked.txt"_s), "x", false));
    EXPECT_TRUE(ZazevTPU::ReadTextFile(path(u"locked.txt"_s), false).isEmpty());
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(WriteFaultTest, AppendFailureCutsBackAndShowsTheOpenError) {
    writeBytes(path(u"log.txt"_s), old_);
    // Three bytes of the appended text get through before ENOSPC; the file must then be cut back
    // to its old length.
    DiskFullAfter fullDisk(3);
    zazirev::ScopedFileOps faults(fullDisk);
    MessageRecorder recorder;
    EXPECT_FALSE(ZazevTPU::WriteTextFile(path(u"log.txt"_s), u"appended"_s, false, true));
    ASSERT_EQ(recorder.messages.size(), 1u);
    // An append failure says "Cannot open file" with "(while writing)", unlike the create message
    // of a replace.
    EXPECT_EQ(recorder.messages[0].text, u"Cannot open file \""_s + path(u"log.txt"_s) +
                                             u"\". No space left on device (while writing)" +
                                             kWriteHint);
    expectUnchanged(u"log.txt"_s, old_);
}

TEST_F(TextFileTest, ReadFailuresShowTheOpenErrorWithTheReadHint) {
    MessageRecorder recorder;
    // A failed read returns an empty string, the same as an empty file, so only the message tells
    // the two apart.
    EXPECT_EQ(ZazevTPU::ReadTextFile(path(u"missing.txt"_s), true), QString());

    writeBytes(path(u"locked.txt"_s), kMark + "secret");
    // A read also takes a lock, which the child's exclusive flock refuses.
    LockingProcess holder(path(u"locked.txt"_s));
    ASSERT_TRUE(holder.locked());
    EXPECT_EQ(ZazevTPU::ReadTextFile(path(u"locked.txt"_s), true), QString());

    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].text,
              u"Cannot open file \""_s + path(u"missing.txt"_s) +
                  u"\". No such file or directory (while opening the file)" + kReadHint);
    EXPECT_EQ(recorder.messages[1].text,
              u"Cannot open file \""_s + path(u"locked.txt"_s) +
                  u"\". Resource temporarily unavailable (while locking the file)" + kReadHint);
}

TEST_F(TextFileTest, EncodedBytesGoToSeveralFiles) {
    // The bytes have no mark; writeEncodedTextFile adds one to each file, so one encoding serves
    // both writes.
    const QByteArray utf8 = zazirev::encodeTextExact(u"pad ü"_s);
    ASSERT_TRUE(zazirev::writeEncodedTextFile(path(u"category.txt"_s), utf8, true));
    ASSERT_TRUE(zazirev::writeEncodedTextFile(path(u"backup.txt"_s), utf8, true));
    EXPECT_EQ(readBytes(path(u"category.txt"_s)), kMark + "pad \xC3\xBC");
    EXPECT_EQ(readBytes(path(u"backup.txt"_s)), kMark + "pad \xC3\xBC");
}

}  // namespace
