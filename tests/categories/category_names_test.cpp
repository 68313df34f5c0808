// What a list line turns into: the file name, the file path and the button caption.
#include <gmock/gmock.h>

#include "storage/category_names.h"

namespace zazirev {
namespace {

using namespace Qt::Literals::StringLiterals;

// One case: the list line, the file name it must map to, and the caption that file name must
// produce.
struct NameCase {
    const char* name;
    QString line;
    QString fileName;
    QString caption;

    // On failure gtest prints only the case's name instead of dumping its fields.
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class CategoryNames : public testing::TestWithParam<NameCase> {};

TEST_P(CategoryNames, FileNameAndCaption) {
    const NameCase& c = GetParam();
    EXPECT_EQ(CategoryFileName(c.line), c.fileName);
    // The path is the folder and file name joined by plain concatenation, so the folder is passed
    // with its trailing slash.
    EXPECT_EQ(CategoryFilePath(u"/docs/Zazirev/"_s, c.line), u"/docs/Zazirev/"_s + c.fileName);
    // The caption comes from the file name, not the line, and drops .txt. The cases expect at most
    // 19 UTF-16 units: 30 letters keep "abcdefghijklmnopqrs", while 18 letters plus an emoji (20
    // units) keep 18, so the surrogate pair is not split.
    EXPECT_EQ(CategoryCaption(CategoryFileName(c.line)), c.caption);
}

// The last argument names each instance after NameCase::name, so those names must be unique and
// valid test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryNames,
    testing::Values(
        NameCase{"Plain", u"My clipboard"_s, u"My clipboard.txt"_s, u"My clipboard"_s},
        NameCase{"ColonReplaced", u"Notes: work"_s, u"Notes_ work.txt"_s, u"Notes_ work"_s},
        NameCase{"SlashReplaced", u"a/b"_s, u"a_b.txt"_s, u"a_b"_s},
        NameCase{"PercentKept", u"50%"_s, u"50%.txt"_s, u"50%"_s},
        NameCase{"AllNineAndTab", u"\"*/:<>?\\|\t"_s, u"__________.txt"_s, u"__________"_s},
        NameCase{"ThirtyCharactersShowNineteen", u"abcdefghijklmnopqrstuvwxyz1234"_s,
                 u"abcdefghijklmnopqrstuvwxyz1234.txt"_s, u"abcdefghijklmnopqrs"_s},
        NameCase{"DotsKeepInnerExtension", u"v1.2"_s, u"v1.2.txt"_s, u"v1.2"_s},
        NameCase{"TwoSpacesAreAName", u"  "_s, u"  .txt"_s, u"  "_s},
        NameCase{"LeadingDotMakesNoHiddenFile", u".hidden"_s, u"_hidden.txt"_s, u"_hidden"_s},
        NameCase{"OnlyTheLeadingDot", u"..a"_s, u"_.a.txt"_s, u"_.a"_s},
        // Bytes of a Windows-1252 list, escaped by the exact decoder (U+DC00 + byte).
        NameCase{"LegacyLatinByte", u"Caf\xDCE9"_s, u"Café.txt"_s, u"Café"_s},
        NameCase{"LegacyWindowsOnlyByte", u"\xDC80 price"_s, u"€ price.txt"_s, u"€ price"_s},
        NameCase{"LegacyUndefinedByte", u"a\xDC81"_s, u"a_.txt"_s, u"a_"_s},
        NameCase{"SurrogatePairNotCut", u"abcdefghijklmnopqr\U0001F600z"_s,
                 u"abcdefghijklmnopqr\U0001F600z.txt"_s, u"abcdefghijklmnopqr"_s}),
    [](const auto& info) { return std::string(info.param.name); });

// Replacement loses information, so distinct lines can share one file.
TEST(CategoryNames, SameFileForLinesThatDifferOnlyInReplacedCharacters) {
    EXPECT_EQ(CategoryFileName(u"a/b"_s), CategoryFileName(u"a_b"_s));
}

// Escaped legacy bytes map to distinct characters and do not collide the way replaced characters
// do.
TEST(CategoryNames, LegacyNamesDifferingInOneByteKeepTheirOwnFiles) {
    EXPECT_NE(CategoryFileName(u"Caf\xDCE9"_s), CategoryFileName(u"Caf\xDCE8"_s));
}

TEST(CategoryNames, SkipsOnlyTheEmptyLineAndOneSpace) {
    EXPECT_TRUE(IsSkippedCategoryLine(u""));
    EXPECT_TRUE(IsSkippedCategoryLine(u" "));
    EXPECT_FALSE(IsSkippedCategoryLine(u"  "));
    EXPECT_FALSE(IsSkippedCategoryLine(u"\t"));
    EXPECT_FALSE(IsSkippedCategoryLine(u" a"));
}

TEST(CategoryNames, HeaderLine) {
    EXPECT_EQ(CategoryFileHeader(u"My clipboard.txt"_s), u"[My clipboard.txt]\r\n"_s);
}

}  // namespace
}  // namespace zazirev
