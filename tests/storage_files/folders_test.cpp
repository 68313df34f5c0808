/*
 * Checks the file-name and folder helpers against real folders in a temporary directory. The name
 * helpers run as parameterized suites whose case names become the test names. EnsureFolder returns
 * 0 when the folder already exists, 1 when it was made and -1 when it could not be; the Report
 * variant adds an error message, captured by MessageRecorder. The shell-folder lookups follow
 * XDG_CONFIG_HOME and a user-dirs.dirs file placed in the test directory.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "storage/folders.h"
#include "tests/desktop/message_recorder.h"
#include "tests/storage_files/file_test_support.h"
#include "tests/support/case_name.h"

using namespace Qt::StringLiterals;
using zazirev::testing::MessageRecorder;

namespace {

using zazirev::test::PrintTo;

struct NameCase {
    const char* name;
    QString input;
    QString expected;
};

class SanitizeFileNameTest : public ::testing::TestWithParam<NameCase> {};

// Each forbidden character is replaced one for one, never dropped, so the length is kept.
// ControlCodes shows that \x01 and \x1F are replaced while \x7F is kept.
TEST_P(SanitizeFileNameTest, ReplacesForbiddenCharacters) {
    const QString result = ZazevTPU::SanitizeFileName(GetParam().input, u'_');
    EXPECT_EQ(result, GetParam().expected);
    EXPECT_EQ(result.size(), GetParam().input.size());
}

INSTANTIATE_TEST_SUITE_P(Names, SanitizeFileNameTest,
                         ::testing::Values(NameCase{"PathCharacters", u"a/b:c?.txt"_s,
                                                    u"a_b_c_.txt"_s},
                                           NameCase{"AllNine", u"\"*/:<>?\\|"_s, u"_________"_s},
                                           NameCase{"Tab", u"a\tb"_s, u"a_b"_s},
                                           NameCase{"ControlCodes", u"\x01\x1F\x7F"_s, u"__\x7F"_s},
                                           NameCase{"Percent", u"50%"_s, u"50%"_s},
                                           NameCase{"Unicode", u"Ünïcödé"_s, u"Ünïcödé"_s},
                                           NameCase{"DotsAndSpaces", u" a . b "_s, u" a . b "_s},
                                           NameCase{"Empty", QString(), QString()}),
                         [](const auto& info) { return std::string(info.param.name); });

class FileNameWithoutExtensionTest : public ::testing::TestWithParam<NameCase> {};

// The folder is dropped only together with an extension: "/x/readme" comes back whole. A dot
// inside the folder part does not count as an extension, yet "/x.d/readme" gives "readme".
TEST_P(FileNameWithoutExtensionTest, DropsFolderAndLastExtension) {
    EXPECT_EQ(ZazevTPU::FileNameWithoutExtension(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileNameWithoutExtensionTest,
    ::testing::Values(NameCase{"Plain", u"My clipboard.txt"_s, u"My clipboard"_s},
                      NameCase{"TwoDots", u"a.b.txt"_s, u"a.b"_s},
                      NameCase{"OnlyExtension", u".txt"_s, u""_s},
                      NameCase{"WithFolder", u"/x/Zazirev.exe"_s, u"Zazirev"_s},
                      NameCase{"NoDotKeepsFolder", u"/x/readme"_s, u"/x/readme"_s},
                      NameCase{"DotOnlyInFolder", u"/x.d/readme"_s, u"readme"_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FoldersTest, AppendPathDelimiter) {
    // A slash is added only when missing; an empty path stays empty instead of becoming "/".
    EXPECT_EQ(ZazevTPU::AppendPathDelimiter(u"/a/b"_s), u"/a/b/"_s);
    EXPECT_EQ(ZazevTPU::AppendPathDelimiter(u"/a/b/"_s), u"/a/b/"_s);
    EXPECT_EQ(ZazevTPU::AppendPathDelimiter(QString()), QString());
}

class FolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& relative) const { return dir_.path() + u'/' + relative; }

    QTemporaryDir dir_;
};

TEST_F(FolderTest, FolderExistsFollowsTheTrailingSpaceRule) {
    ASSERT_TRUE(QDir().mkpath(path(u"spaced "_s)));
    zazirev::testing::writeBytes(path(u"file"_s), "x");
    // path(QString()) is the directory with a trailing '/', which still counts as existing. A real
    // folder whose name ends in a space is reported as absent, and so is a regular file.
    EXPECT_TRUE(ZazevTPU::FolderExists(path(QString())));
    EXPECT_TRUE(ZazevTPU::FolderExists(dir_.path()));
    EXPECT_FALSE(ZazevTPU::FolderExists(path(u"spaced "_s)));
    EXPECT_FALSE(ZazevTPU::FolderExists(path(u"file"_s)));
    EXPECT_FALSE(ZazevTPU::FolderExists(path(u"missing"_s)));
    EXPECT_FALSE(ZazevTPU::FolderExists(QString()));
}

TEST_F(FolderTest, EnsureFolderResults) {
    EXPECT_EQ(ZazevTPU::EnsureFolder(dir_.path()), 0);

    // Several missing levels, created outermost first.
    EXPECT_EQ(ZazevTPU::EnsureFolder(path(u"a/b/c/"_s)), 1);
    EXPECT_TRUE(QFileInfo(path(u"a/b/c"_s)).isDir());
    EXPECT_EQ(ZazevTPU::EnsureFolder(path(u"a/b/c/"_s)), 0);

    // A name ending in a space is never taken as existing, so it is (re)made.
    EXPECT_EQ(ZazevTPU::EnsureFolder(path(u"new "_s)), 1);
    EXPECT_TRUE(QFileInfo(path(u"new "_s)).isDir());
    // Because "new " never counts as existing, every call tries to create it again and reports 1,
    // even though it is already there.
    EXPECT_EQ(ZazevTPU::EnsureFolder(path(u"new "_s)), 1);

    // Below a regular file nothing can be created, not even by root.
    zazirev::testing::writeBytes(path(u"file"_s), "x");
    EXPECT_EQ(ZazevTPU::EnsureFolder(path(u"file/sub/"_s)), -1);
}

TEST_F(FolderTest, ForceFolderEdges) {
    // An empty path fails; "/" already exists and succeeds.
    EXPECT_FALSE(ZazevTPU::ForceFolder(QString()));
    EXPECT_TRUE(ZazevTPU::ForceFolder(u"/"_s));
    // A relative path without a separator has no parent to build on.
    EXPECT_FALSE(ZazevTPU::ForceFolder(u"zazirev-relative-test"_s));
    // The failed call must not create the folder relative to the working directory either.
    EXPECT_FALSE(QFileInfo::exists(u"zazirev-relative-test"_s));
    EXPECT_TRUE(ZazevTPU::ForceFolder(path(u"x/y"_s)));
    EXPECT_TRUE(QFileInfo(path(u"x/y"_s)).isDir());
}

TEST_F(FolderTest, EnsureFolderReportShowsTheMessageOnlyOnFailure) {
    zazirev::testing::writeBytes(path(u"file"_s), "x");
    const QString failing = path(u"file/sub/"_s);
    MessageRecorder recorder;

    // Success, whether the folder was created (1) or already there (0), records no message.
    EXPECT_EQ(ZazevTPU::EnsureFolderReport(path(u"ok/"_s)), 1);
    EXPECT_EQ(ZazevTPU::EnsureFolderReport(path(u"ok/"_s)), 0);
    EXPECT_TRUE(recorder.messages.empty());

    EXPECT_EQ(ZazevTPU::EnsureFolderReport(failing), -1);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].caption, u"Error"_s);
    // The message joins the failing path and a permission hint with "\r\n".
    EXPECT_EQ(recorder.messages[0].text,
              u"Cannot create folder: "_s + failing +
                  u"\r\nProbably you are trying to write to a folder to which you don't have "
                  u"write permissions.");
}

// The per-user folders follow the XDG locations the test points into its own directory.
TEST_F(FolderTest, ShellFoldersAndSettingsPath) {
    // The old value is saved so it can be restored at the end. qputenv with an empty value would
    // leave the variable set but empty, so an originally unset variable is removed instead.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(u"config"_s)));
    ASSERT_TRUE(QDir().mkpath(path(u"config"_s)));
    zazirev::testing::writeBytes(
        path(u"config/user-dirs.dirs"_s),
        "XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(path(u"docs"_s)) + "\"\n");

    // Shell folders come back with a trailing slash; the APPDATA id maps to the XDG config home
    // and PERSONAL to the user-dirs documents entry. An unknown id such as 12345 gives an empty
    // string.
    EXPECT_EQ(ZazevTPU::GetShellFolder(ZazevTPU::CSIDL_APPDATA), path(u"config/"_s));
    EXPECT_EQ(ZazevTPU::GetAppDataFolder(u"Zazirev"_s), path(u"config/Zazirev/"_s));
    EXPECT_FALSE(QFileInfo::exists(path(u"config/Zazirev"_s)));
    // GetAppDataFolder only computes the path, but GetSettingsFilePath creates the application
    // folder while leaving the .ini file itself uncreated.
    EXPECT_EQ(ZazevTPU::GetSettingsFilePath(u"Zazirev"_s), path(u"config/Zazirev/Zazirev.ini"_s));
    EXPECT_TRUE(QFileInfo(path(u"config/Zazirev"_s)).isDir());
    EXPECT_FALSE(QFileInfo::exists(path(u"config/Zazirev/Zazirev.ini"_s)));
    EXPECT_EQ(ZazevTPU::GetDocumentsFolder(), path(u"docs/"_s));
    EXPECT_EQ(ZazevTPU::GetShellFolder(ZazevTPU::CSIDL_PERSONAL), path(u"docs/"_s));
    EXPECT_EQ(ZazevTPU::GetShellFolder(12345), QString());

    qputenv("XDG_CONFIG_HOME", oldConfig);
    if (oldConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
}

TEST(FoldersTest, AppFolderIsTheExecutablesFolder) {
    EXPECT_EQ(ZazevTPU::GetAppFolder(), QCoreApplication::applicationDirPath() + u'/');
    // The test binary, named storage_files_test, must sit in that folder, which shows the path is
    // the real executable folder.
    EXPECT_TRUE(QFileInfo::exists(ZazevTPU::GetAppFolder() + u"storage_files_test"_s));
}

}  // namespace
