/*
 * Checks that decodeTextExact and encodeTextExact form an exact pair. Valid UTF-8 maps in both
 * directions as standard UTF-8 does, with QString::toUtf8 as the reference. Each byte that is not
 * part of a valid sequence decodes to its own code unit, 0xDC00 plus the byte, and encodes back to
 * that byte, so any byte string survives a round trip. Lone surrogates already in a text are
 * encoded in three-byte form.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "storage/text_file.h"
#include "tests/support/case_name.h"

using namespace Qt::StringLiterals;
using zazirev::decodeTextExact;
using zazirev::encodeTextExact;

namespace {

using zazirev::test::PrintTo;

// A byte string and its text, which must map to each other in both directions.
struct ValidCase {
    const char* name;
    QByteArray bytes;
    QString text;
};

class ValidUtf8Test : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ValidUtf8Test, DecodesAndEncodesLikeStandardUtf8) {
    EXPECT_EQ(decodeTextExact(GetParam().bytes), GetParam().text);
    EXPECT_EQ(encodeTextExact(GetParam().text), GetParam().bytes);
    // Ties the expected bytes to Qt's own encoder, so the table cannot drift from standard UTF-8.
    EXPECT_EQ(GetParam().text.toUtf8(), GetParam().bytes);
}

// NulAndControls gives explicit lengths of 4, so the NUL stays inside both the bytes and the text
// instead of ending them.
INSTANTIATE_TEST_SUITE_P(
    Utf8, ValidUtf8Test,
    ::testing::Values(ValidCase{"Empty", QByteArray(), QString()},
                      ValidCase{"AsciiLongerThanABlock", "The quick brown fox\r\njumps",
                                u"The quick brown fox\r\njumps"_s},
                      ValidCase{"TwoBytes", "\xC3\xBC\xC3\xA9", u"\u00FC\u00E9"_s},
                      ValidCase{"ThreeBytes", "\xE2\x82\xAC \xEF\xBB\xBF", u"\u20AC \uFEFF"_s},
                      ValidCase{"FourBytes", "\xF0\x9F\x98\x80x", u"\U0001F600x"_s},
                      ValidCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"_s},
                      ValidCase{"LastBeforeSurrogates", "\xED\x9F\xBF", u"\uD7FF"_s},
                      ValidCase{"NonAsciiAfterAsciiBlock", "12345678\xC3\xA4", u"12345678\u00E4"_s},
                      ValidCase{"NulAndControls", QByteArray("a\0\x01\x7F", 4),
                                QStringView(u"a\0\x01\x7F", 4).toString()}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the bytes are given; the decoded text is checked by encoding it back.
struct InvalidCase {
    const char* name;
    QByteArray bytes;
};

class InvalidUtf8Test : public ::testing::TestWithParam<InvalidCase> {};

// These are byte strings that standard UTF-8 rejects; each must come back unchanged.
TEST_P(InvalidUtf8Test, EveryByteComesBack) {
    const QString text = decodeTextExact(GetParam().bytes);
    EXPECT_EQ(encodeTextExact(text), GetParam().bytes);
    // Decoding is stable: the text of the bytes written back is the same text.
    EXPECT_EQ(decodeTextExact(encodeTextExact(text)), text);
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, InvalidUtf8Test,
    ::testing::Values(
        InvalidCase{"LoneContinuation", "a\x80z"},
        InvalidCase{"ContinuationRun", "\x80\xBF\xBF\xBF"},
        InvalidCase{"TruncatedTwoByte", "ab\xC3"}, InvalidCase{"TruncatedThreeByte", "\xE2\x82"},
        InvalidCase{"TruncatedFourByteThenAscii", "\xF0\x9F\x98z"},
        InvalidCase{"OverlongSlash", "\xC0\xAF"}, InvalidCase{"OverlongC1", "\xC1\xBF"},
        InvalidCase{"OverlongThreeByte", "\xE0\x80\xAF"},
        InvalidCase{"OverlongFourByte", "\xF0\x80\x80\xAF"},
        InvalidCase{"EncodedHighSurrogate", "\xED\xA0\x80"},
        InvalidCase{"EncodedSurrogatePair", "\xED\xA0\xBD\xED\xB8\x80"},
        InvalidCase{"EncodedLowSurrogate", "\xED\xB2\x80"},
        InvalidCase{"AboveUnicode", "\xF4\x90\x80\x80"},
        InvalidCase{"FiveByteForm", "\xF8\x88\x80\x80\x80"}, InvalidCase{"FF", "\xFF"},
        InvalidCase{"FEFF", "\xFE\xFF"}, InvalidCase{"Latin1Text", "caf\xE9 na\xEFve"},
        InvalidCase{"MixedValidInvalid", "\xC3\xA4\x80\xE2\x82\xAC\xC3\xF0\x9F\x98\x80\xFF"},
        InvalidCase{"InvalidInsideAsciiBlock",
                    "1234567\x80"
                    "89abcdef"},
        InvalidCase{"LeadBeforeValidLead", "\xE2\xC3\xA4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8ExactTest, InvalidByteDecodesToItsEscapeCodeUnit) {
    // The byte 0x80 becomes U+DC80 and 0xFF becomes U+DCFF, one code unit per byte.
    EXPECT_EQ(decodeTextExact("a\x80z"), u"a\xDC80z"_s);
    EXPECT_EQ(decodeTextExact("\xFF"), u"\xDCFF"_s);
    // A truncated sequence escapes byte by byte; the ASCII after it is kept as text.
    EXPECT_EQ(decodeTextExact("\xE2\x82z"), u"\xDCE2\xDC82z"_s);
}

TEST(Utf8ExactTest, LoneSurrogatesInTextAreNotDropped) {
    // A lone high surrogate (e.g. from a broken clipboard text) keeps its three-byte form.
    const QString text = u"x\xD800y"_s;
    // The same three bytes appear among the invalid cases, so decoding them need not give the
    // surrogate back.
    EXPECT_EQ(encodeTextExact(text), QByteArray("x\xED\xA0\x80y"));
    // A high surrogate followed by a pair is itself lone; the pair still encodes as one.
    EXPECT_EQ(encodeTextExact(u"\xD800\xD83D\xDE00"_s), QByteArray("\xED\xA0\x80\xF0\x9F\x98\x80"));
}

}  // namespace
