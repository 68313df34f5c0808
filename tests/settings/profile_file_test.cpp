// The profile-file layer on real files: where values land, what is kept, and failed writes.
#include "storage/profile_file.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include "temp_settings_dir.h"
#include "tests/support/unprivileged_user.h"

using zazirev::ProfileFile;
using zazirev::SettingsWriteError;

namespace {

// before holds "<missing>" for no file; after is the exact byte content expected once the write
// finishes.
struct WriteCase {
    const char* name;
    QByteArray before;  // "<missing>" for no file
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

// Lets gtest print the case name instead of raw bytes when a case fails.
std::ostream& operator<<(std::ostream& os, const WriteCase& c) {
    return os << c.name;
}

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

// Seeds the file unless the marker says none, writes one value, compares bytes, and then requires
// the folder to hold only the ini file, with no temporary or backup left.
TEST_P(ProfileWrite, PutsTheValueWhereExpectedAndKeepsEverythingElse) {
    const WriteCase& c = GetParam();
    TempSettingsDir dir;
    const QString file = dir.path(QStringLiteral("Zazirev.ini"));
    if (c.before != "<missing>") TempSettingsDir::write(file, c.before);

    ProfileFile ini(file);
    ini.writeString(QLatin1String(c.section), QLatin1String(c.key), QString::fromUtf8(c.value));

    EXPECT_EQ(TempSettingsDir::read(file), c.after);
    EXPECT_EQ(dir.entries(), QStringList{QStringLiteral("Zazirev.ini")});
}

// A name matched without case keeps the file's spellings "[settings]" and "SPNOPACITY" but loses
// the blanks around "="; a new key goes after the section's last key, before the blank line and
// comment; a new section comes after one blank line; CRLF files get CRLF; the mark and junk line
// survive; "\r\n" becomes two spaces; only the first of two same-named sections is written to.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    testing::Values(
        WriteCase{"CreatesTheFile", "<missing>", "WindowState", "Left", "287",
                  "[WindowState]\nLeft=287\n"},
        WriteCase{"ReplacesTheKeyInPlace", "[S]\n; note\na=1\nb=2\n[T]\na=3\n", "S", "a", "9",
                  "[S]\n; note\na=9\nb=2\n[T]\na=3\n"},
        WriteCase{"NamesMatchWithoutCase", "[settings]\nSPNOPACITY = 100\n", "Settings",
                  "spnOpacity", "200", "[settings]\nSPNOPACITY=200\n"},
        WriteCase{"NewKeyAfterTheLastKeyOfItsSection", "[S]\na=1\n\n# about T\n[T]\nx=1\n", "S",
                  "b", "2", "[S]\na=1\nb=2\n\n# about T\n[T]\nx=1\n"},
        WriteCase{"NewKeyInAnEmptySection", "[S]\n[T]\nx=1\n", "S", "b", "2",
                  "[S]\nb=2\n[T]\nx=1\n"},
        WriteCase{"NewSectionAtTheEndAfterABlankLine", "[S]\na=1\n", "T", "b", "2",
                  "[S]\na=1\n\n[T]\nb=2\n"},
        WriteCase{"LastLineWithoutLineBreakIsEnded", "[S]\na=1", "S", "b", "2", "[S]\na=1\nb=2\n"},
        WriteCase{"CrLfFileGetsCrLfLines", "[S]\r\na=1\r\n", "S", "b", "2",
                  "[S]\r\na=1\r\nb=2\r\n"},
        WriteCase{"ByteOrderMarkAndForeignLinesKept",
                  "\xEF\xBB\xBF; made by hand\n[S]\n  junk line\na=\"q\"\n", "S", "a", "x",
                  "\xEF\xBB\xBF; made by hand\n[S]\n  junk line\na=x\n"},
        WriteCase{"LineBreaksInAValueBecomeSpaces", "<missing>", "S", "a", "x\r\ny",
                  "[S]\na=x  y\n"},
        WriteCase{"OnlyTheFirstOfTwoSameSectionsIsUsed", "[S]\na=1\n[s]\nb=1\n", "S", "b", "2",
                  "[S]\na=1\nb=2\n[s]\nb=1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    // nullopt means the key is absent; QString() means present but empty.
    std::optional<QString> expected;
};

std::ostream& operator<<(std::ostream& os, const ReadCase& c) {
    return os << c.name;
}

class ProfileRead : public testing::TestWithParam<ReadCase> {};

// valueExists must agree with whether value returned anything.
TEST_P(ProfileRead, FindsTheValue) {
    const ReadCase& c = GetParam();
    TempSettingsDir dir;
    const QString file = dir.path(QStringLiteral("Zazirev.ini"));
    TempSettingsDir::write(file, c.file);
    const ProfileFile ini(file);
    EXPECT_EQ(ini.value(QLatin1String(c.section), QLatin1String(c.key)), c.expected);
    EXPECT_EQ(ini.valueExists(QLatin1String(c.section), QLatin1String(c.key)),
              c.expected.has_value());
}

// Names and values are trimmed, quotes are kept, only the first "=" splits, a leading UTF-8 mark
// is skipped, and ";" or "#" lines and keys outside the asked section are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    testing::Values(ReadCase{"Plain", "[S]\na=1\n", "S", "a", QStringLiteral("1")},
                    ReadCase{"BlanksAroundNamesAndValueTrimmed", "  [ S ]\n\t a \t=  x y \t\n", "S",
                             "a", QStringLiteral("x y")},
                    ReadCase{"CaseOfNames", "[wINDOWsTATE]\nlEFT=5\n", "WindowState", "Left",
                             QStringLiteral("5")},
                    ReadCase{"CrLfLines", "[S]\r\na=1\r\nb=2\r\n", "S", "a", QStringLiteral("1")},
                    ReadCase{"QuotesKept", "[S]\na=\"x\"\n", "S", "a", QStringLiteral("\"x\"")},
                    ReadCase{"EmptyValueExists", "[S]\na=\n", "S", "a", QString()},
                    ReadCase{"ValueWithEquals", "[S]\na=b=c\n", "S", "a", QStringLiteral("b=c")},
                    ReadCase{"Utf8Value",
                             "\xEF\xBB\xBF[S]\nd=30.\xC3\xBA"
                             "1899\n",
                             "S", "d", QStringLiteral(u"30.\u00FA1899")},
                    ReadCase{"CommentIsNoKey", "[S]\n;a=1\n#a=2\n", "S", "a", std::nullopt},
                    ReadCase{"KeyOfAnotherSection", "[S]\n[T]\na=1\n", "S", "a", std::nullopt},
                    ReadCase{"KeyBeforeAnySection", "a=1\n[S]\n", "S", "a", std::nullopt},
                    ReadCase{"MissingSection", "[S]\na=1\n", "T", "a", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading a missing file returns the given default and leaves no file behind.
TEST(ProfileFile, MissingFileReadsAsTheDefaultAndIsNotCreated) {
    TempSettingsDir dir;
    const QString file = dir.path(QStringLiteral("Zazirev.ini"));
    const ProfileFile ini(file);
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_FALSE(QFileInfo::exists(file));
}

// Mode 0640 must survive the rewrite; masking with 07777 drops the file-type bits from st_mode.
TEST(ProfileFile, ReplacingKeepsTheFilesPermissions) {
    TempSettingsDir dir;
    const QString file = dir.path(QStringLiteral("Zazirev.ini"));
    TempSettingsDir::write(file, "[S]\na=1\n");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    ProfileFile(file).writeString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("2"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// The file holds "a = 1"; writing "1" keeps the same inode and bytes, so a matching value is not
// rewritten even when its spacing differs.
TEST(ProfileFile, WritingTheValueTheFileHoldsLeavesTheFileAlone) {
    TempSettingsDir dir;
    const QString file = dir.path(QStringLiteral("Zazirev.ini"));
    TempSettingsDir::write(file, "[S]\na = 1\n");
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
    ProfileFile ini(file);
    ini.writeString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("1"));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced";
    EXPECT_EQ(TempSettingsDir::read(file), "[S]\na = 1\n");
}

// The link must stay a link and the target must get the new value.
TEST(ProfileFile, WritesThroughASymbolicLinkToItsTarget) {
    TempSettingsDir dir;
    const QString target = dir.path(QStringLiteral("real.ini"));
    const QString link = dir.path(QStringLiteral("Zazirev.ini"));
    TempSettingsDir::write(target, "[S]\na=1\n");
    ASSERT_TRUE(QFile::link(target, link));
    ProfileFile(link).writeString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("2"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(TempSettingsDir::read(target), "[S]\na=2\n");
}

// A write that cannot be made raises "Unable to write to <path>" and leaves the disk as it was.
struct FailCase {
    const char* name;
    // Prepares the folder and returns the settings path to write.
    QString (*arrange)(TempSettingsDir&);
};

std::ostream& operator<<(std::ostream& os, const FailCase& c) {
    return os << c.name;
}

class ProfileWriteFailure : public testing::TestWithParam<FailCase> {};

// The folder listing and the file's bytes are taken before the write and compared after, so a
// failure must leave both unchanged.
TEST_P(ProfileWriteFailure, RaisesUnableToWriteAndChangesNothing) {
    TempSettingsDir dir;
    const QString file = GetParam().arrange(dir);
    const QStringList entriesBefore = dir.entries();
    const QByteArray bytesBefore = TempSettingsDir::read(file);

    ProfileFile ini(file);
    try {
        ini.writeString(QStringLiteral("Settings"), QStringLiteral("chkTrim"), QStringLiteral("1"));
        FAIL() << "no error raised";
    } catch (const SettingsWriteError& e) {
        // The message carries the full path; what() gives the same text.
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + file);
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + file.toStdString());
    }
    EXPECT_EQ(dir.entries(), entriesBefore);
    EXPECT_EQ(TempSettingsDir::read(file), bytesBefore);
}

// A folder at the settings path, a regular file in place of its folder, a named pipe in place of
// the file, and a folder that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWriteFailure,
    testing::Values(FailCase{"SettingsPathIsAFolder",
                             [](TempSettingsDir& d) {
                                 const QString file = d.path(QStringLiteral("Zazirev.ini"));
                                 EXPECT_TRUE(QDir().mkpath(file + QStringLiteral("/inside")));
                                 return file;
                             }},
                    FailCase{"FolderOfTheFileIsARegularFile",
                             [](TempSettingsDir& d) {
                                 TempSettingsDir::write(d.path(QStringLiteral("Zazirev")),
                                                        "not a folder");
                                 return d.path(QStringLiteral("Zazirev/Zazirev.ini"));
                             }},
                    FailCase{"PipeInPlaceOfTheFile",
                             [](TempSettingsDir& d) {
                                 const QString file = d.path(QStringLiteral("Zazirev.ini"));
                                 EXPECT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
                                 return file;
                             }},
                    FailCase{"FolderIsMissing",
                             [](TempSettingsDir& d) {
                                 return d.path(QStringLiteral("gone/Zazirev.ini"));
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileFile, ReadOnlyFileIsNotReplaced) {
    // Returns without checking anything when RanAsUnprivilegedUser() is true.
    if (zazirev::testing::RanAsUnprivilegedUser()) return;
    TempSettingsDir dir;
    const QString file = dir.path(QStringLiteral("Zazirev.ini"));
    TempSettingsDir::write(file, "[S]\na=1\n");
    // Read-only mode 0444: the write must throw and the bytes stay as they were.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    EXPECT_THROW(ProfileFile(file).writeString(QStringLiteral("S"), QStringLiteral("a"),
                                               QStringLiteral("2")),
                 SettingsWriteError);
    EXPECT_EQ(TempSettingsDir::read(file), "[S]\na=1\n");
}

// A write that runs out of room (the file-size limit stands for a full disk, and binds root
// too) leaves the old file whole and no temporary file behind.
TEST(ProfileFile, DiskFullDuringTheWriteKeepsTheOldFile) {
    TempSettingsDir dir;
    const QString file = dir.path(QStringLiteral("Zazirev.ini"));
    const QByteArray before = "[S]\n" + QByteArray(200, 'x') + "=1\n";
    TempSettingsDir::write(file, before);

    // Saves the old limit and the SIGXFSZ handler; ignoring the signal makes going past the limit
    // a write error instead of ending the process.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // 64 bytes is below the 200-plus-byte file, so rewriting it must run into the limit.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        ProfileFile(file).writeString(QStringLiteral("S"), QStringLiteral("a"),
                                      QStringLiteral("2"));
    } catch (const SettingsWriteError& e) {
        raised = true;
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + file);
        // step() names the stage that failed; here it must begin with "writing".
        EXPECT_TRUE(e.step().startsWith(QStringLiteral("writing"))) << e.step().toStdString();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(raised);
    EXPECT_EQ(TempSettingsDir::read(file), before);
    // Only the original file may remain: no temporary file is left after the failed write.
    EXPECT_EQ(dir.entries(), QStringList{QStringLiteral("Zazirev.ini")});
}

TEST(ProfileFile, UnreadableExistingFileIsNeverReplacedByANewOne) {
    // Returns early on the same condition as the read-only test.
    if (zazirev::testing::RanAsUnprivilegedUser()) return;
    TempSettingsDir dir;
    const QString file = dir.path(QStringLiteral("Zazirev.ini"));
    TempSettingsDir::write(file, "[S]\na=1\n");
    // Mode 0200 makes the file unreadable; since a=1 cannot be read, writing b must throw rather
    // than create a new file holding only b.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0200), 0);
    EXPECT_THROW(ProfileFile(file).writeString(QStringLiteral("S"), QStringLiteral("b"),
                                               QStringLiteral("2")),
                 SettingsWriteError);
    // Restores read permission so the unchanged content can be checked.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    EXPECT_EQ(TempSettingsDir::read(file), "[S]\na=1\n");
}

}  // namespace
