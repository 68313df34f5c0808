/*
 * Checks the version helpers of app_version.h: the string helpers and FileVersionToString and
 * ShortVersion through one table of calls and expected strings, then GetFixedFileInfo and the
 * Get*Version functions on the running test executable, a link to it and files without a version
 * record. The table shows LastPos giving 1-based positions and CopyRange taking 1-based inclusive
 * bounds.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "tests/support/case_name.h"
#include "widgets/app_version.h"

using namespace Qt::StringLiterals;
using namespace ZazevTPU;

namespace {

// call wraps each helper so results of different types can share one table, with number turning a
// LastPos position into text.
struct HelperCase {
    const char* name;
    std::function<QString()> call;
    QString expected;
};

using zazirev::test::PrintTo;

QString number(qsizetype value) {
    return QString::number(value);
}

FixedFileInfo record(quint32 ms, quint32 ls) {
    FixedFileInfo info{};
    info.dwFileVersionMS = ms;
    info.dwFileVersionLS = ls;
    return info;
}

class VersionHelpers : public ::testing::TestWithParam<HelperCase> {};

TEST_P(VersionHelpers, GiveTheirResult) {
    EXPECT_EQ(GetParam().call(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Helpers, VersionHelpers,
    ::testing::Values(
        HelperCase{"LastPosOfDot", [] { return number(LastPos(u"."_s, u"1.2.3.4"_s)); }, u"6"_s},
        HelperCase{"LastPosOfRepeatedPair", [] { return number(LastPos(u"bc"_s, u"abcabc"_s)); },
                   u"5"_s},
        HelperCase{"LastPosNotFound", [] { return number(LastPos(u"x"_s, u"abc"_s)); }, u"0"_s},
        HelperCase{"LastPosOfEmpty", [] { return number(LastPos(QString(), u"abc"_s)); }, u"0"_s},
        HelperCase{"LastPosOfWholeText", [] { return number(LastPos(u"abc"_s, u"abc"_s)); },
                   u"1"_s},
        HelperCase{"LastPosLongerThanText", [] { return number(LastPos(u"abcd"_s, u"abc"_s)); },
                   u"0"_s},
        HelperCase{"LastPosOverlapping", [] { return number(LastPos(u"aa"_s, u"aaa"_s)); }, u"2"_s},
        HelperCase{"ReverseText", [] { return ReverseText(u"abc"_s); }, u"cba"_s},
        HelperCase{"ReverseEmpty", [] { return ReverseText(QString()); }, QString()},
        HelperCase{"CopyRangeMiddle", [] { return CopyRange(u"abcdef"_s, 2, 4); }, u"bcd"_s},
        HelperCase{"CopyRangeToBeforeFrom", [] { return CopyRange(u"abcdef"_s, 1, 0); }, QString()},
        HelperCase{"CopyRangePastTheEnd", [] { return CopyRange(u"abcdef"_s, 1, 99); },
                   u"abcdef"_s},
        HelperCase{"CopyRangeStartsPastTheEnd", [] { return CopyRange(u"abcdef"_s, 7, 9); },
                   QString()},
        HelperCase{"CopyRangeOneCharacter", [] { return CopyRange(u"abcdef"_s, 6, 6); }, u"f"_s},
        HelperCase{"FileVersionToString",
                   [] { return FileVersionToString(record(0x00030002, 0x0000000B)); },
                   u"3.2.0.11"_s},
        HelperCase{"FileVersionToStringIsUnsigned",
                   [] { return FileVersionToString(record(0xFFFF8000, 0x8001FFFF)); },
                   u"65535.32768.32769.65535"_s},
        HelperCase{"ShortVersion", [] { return ShortVersion(u"3.2.0.11"_s); }, u"3.2.0"_s},
        HelperCase{"ShortVersionOfTen", [] { return ShortVersion(u"10.0.0.0"_s); }, u"10.0.0"_s},
        HelperCase{"ShortVersionWithoutDot",
                   [] { return ShortVersion(u"Cannot obtain version info!"_s); }, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// 0xFEEF04BD is the signature every fixed version record starts with; ZAZIREV_EXPECTED_VERSION is
// the full four-part version this build should carry, and the short form must have exactly three
// parts.
TEST(AppVersion, RunningExecutableCarriesTheBuildVersion) {
    FixedFileInfo info{};
    ASSERT_TRUE(GetFixedFileInfo(QCoreApplication::applicationFilePath(), info));
    EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(GetAppVersionFull(), QStringLiteral(ZAZIREV_EXPECTED_VERSION));
    EXPECT_EQ(GetAppVersion(), ShortVersion(QStringLiteral(ZAZIREV_EXPECTED_VERSION)));
    EXPECT_EQ(GetAppVersion().count(u'.'), 2);

    // A link to the executable is the same file.
    QTemporaryDir dir;
    const QString link = dir.filePath(u"zazirev-link"_s);
    // The version is read through a symbolic link, which must resolve to the executable's own
    // record.
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationFilePath(), link));
    EXPECT_EQ(GetFileVersionFull(link), GetAppVersionFull());
}

TEST(AppVersion, OtherFilesHaveNoVersionAndGiveAnEmptyShortVersion) {
    QTemporaryDir dir;
    // A system program with no record, a missing file and an empty path all give the same message,
    // and because it has no dot ShortVersion of it is empty.
    for (const QString& path : {u"/bin/sh"_s, dir.filePath(u"missing"_s), QString()}) {
        FixedFileInfo info{};
        EXPECT_FALSE(GetFixedFileInfo(path, info)) << path.toStdString();
        EXPECT_EQ(GetFileVersionFull(path), u"Cannot obtain version info!"_s);
        EXPECT_EQ(ShortVersion(GetFileVersionFull(path)), QString());
    }
}

}  // namespace
