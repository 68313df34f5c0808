// TZazevIniFile's encodings over real files: integers, Booleans, dates, colours and fonts.
#include "storage/zazev_ini_file.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include "temp_settings_dir.h"

using ZazevTPU::ShortDateFormat;
using ZazevTPU::TColor;
using ZazevTPU::TZazevIniFile;

namespace {

// Section and key of the single value that OneValue writes.
const QString kS = QStringLiteral("Settings");
const QString kK = QStringLiteral("k");

// One value under [Settings] k in a file of its own.
class OneValue {
public:
    // The file is written after ini_ is built, and reads still see it; later tests rewrite it
    // between reads and see the new bytes too.
    explicit OneValue(const QByteArray& value,
                      const ShortDateFormat& format = ShortDateFormat::FromLocale(QLocale::c()))
        : ini_(dir_.path(QStringLiteral("Zazirev.ini")), format) {
        TempSettingsDir::write(ini_.FileName(), "[Settings]\nk=" + value + "\n");
    }
    TZazevIniFile& ini() { return ini_; }

private:
    // dir_ is declared before ini_, so it already exists when ini_'s initialiser asks for its
    // path.
    TempSettingsDir dir_;
    TZazevIniFile ini_;
};

struct IntegerCase {
    const char* name;
    QByteArray text;
    int expected;  // with the default -7
};

std::ostream& operator<<(std::ostream& os, const IntegerCase& c) {
    return os << c.name;
}

class ReadInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(ReadInteger, DecimalOrPrefixedHexElseTheDefault) {
    OneValue file(GetParam().text);
    EXPECT_EQ(file.ini().ReadInteger(kS, kK, -7), GetParam().expected);
}

// 0xFFFFFFFF sets every bit of a 32-bit int and reads as -1, while 0x100000000 needs a 33rd bit
// and gives the default, as does decimal past 2147483647; a $ prefix, fractions, trailing text and
// non-ASCII digits are no numbers here. MinInt is spelled -2147483647 - 1 because the literal
// 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadInteger,
    testing::Values(IntegerCase{"Decimal", "8000", 8000}, IntegerCase{"Negative", "-12", -12},
                    IntegerCase{"PlusSign", "+5", 5}, IntegerCase{"HexLower", "0x1F40", 8000},
                    IntegerCase{"HexUpperPrefix", "0X1f40", 8000},
                    IntegerCase{"HexAllBitsIsMinusOne", "0xFFFFFFFF", -1},
                    IntegerCase{"HexTooWide", "0x100000000", -7},
                    IntegerCase{"PrefixAloneIsNoNumber", "0x", -7},
                    IntegerCase{"HexWithBadDigit", "0x1G", -7}, IntegerCase{"Word", "yes", -7},
                    IntegerCase{"Empty", "", -7}, IntegerCase{"Fraction", "1.5", -7},
                    IntegerCase{"TrailingText", "12px", -7},
                    IntegerCase{"DollarHexIsNotAnInteger", "$10", -7},
                    IntegerCase{"MaxInt", "2147483647", 2147483647},
                    IntegerCase{"BeyondInt", "2147483648", -7},
                    IntegerCase{"MinInt", "-2147483648", -2147483647 - 1},
                    IntegerCase{"ArabicDigits", "\xD9\xA3", -7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TZazevIniFile, ReadBoolTakesAnyNonZeroIntegerAsTrue) {
    struct Case {
        QByteArray text;
        bool defaultValue;
        bool expected;
    };
    // "0x0000" parses as zero, so it is false even with a true default; "yes" and "" are no
    // integers and give the default either way.
    for (const Case& c : {Case{"2", false, true}, Case{"-1", false, true}, Case{"0", true, false},
                          Case{"0x0000", true, false}, Case{"yes", false, false},
                          Case{"yes", true, true}, Case{"", true, true}}) {
        OneValue file(c.text);
        EXPECT_EQ(file.ini().ReadBool(kS, kK, c.defaultValue), c.expected)
            << c.text.constData() << " default " << c.defaultValue;
    }
}

TEST(TZazevIniFile, WritesIntegersAndBooleansAsDigits) {
    TempSettingsDir dir;
    TZazevIniFile ini(dir.path(QStringLiteral("Zazirev.ini")));
    ini.WriteInteger(kS, QStringLiteral("a"), -42);
    ini.WriteBool(kS, QStringLiteral("b"), true);
    ini.WriteBool(kS, QStringLiteral("c"), false);
    // Keys are written in call order under one section, and Booleans as 1 and 0.
    EXPECT_EQ(TempSettingsDir::read(ini.FileName()), "[Settings]\na=-42\nb=1\nc=0\n");
    // Section and key lookups ignore case.
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("SETTINGS"), QStringLiteral("A")));
    EXPECT_FALSE(ini.ValueExists(kS, QStringLiteral("d")));
}

TEST(TZazevIniFile, ReadStringIsCutAt2047Characters) {
    OneValue longValue(QByteArray(3000, 'x'));
    // 3000 characters come back as the first 2047.
    EXPECT_EQ(longValue.ini().ReadString(kS, kK, {}), QString(2047, QLatin1Char('x')));
    // A character outside the BMP at the cut is not halved.
    OneValue pairAtCut(QByteArray(2046, 'x') + "\xF0\x9F\x98\x80");
    // The four-byte UTF-8 character becomes a UTF-16 surrogate pair at positions 2046 and 2047; a
    // cut at 2047 would keep half of it, so the whole pair is dropped and 2046 characters remain.
    EXPECT_EQ(pairAtCut.ini().ReadString(kS, kK, {}), QString(2046, QLatin1Char('x')));
}

// Day 0 (30 December 1899) round-trips in each locale's short format; two-digit years are
// written with four digits so the century survives.
struct DateCase {
    const char* name;
    const char* locale;
    const char* dayZeroText;
};

std::ostream& operator<<(std::ostream& os, const DateCase& c) {
    return os << c.name;
}

class DateRoundTrip : public testing::TestWithParam<DateCase> {};

TEST_P(DateRoundTrip, DayZeroAndAnotherDay) {
    const ShortDateFormat format = ShortDateFormat::FromLocale(QLocale(GetParam().locale));
    TempSettingsDir dir;
    TZazevIniFile ini(dir.path(QStringLiteral("Zazirev.ini")), format);
    // 0.75 is day zero plus a fraction; only the date is written, so reading gives 0.0.
    ini.WriteDate(QStringLiteral("Updates"), QStringLiteral("LastCheck"), 0.75);
    EXPECT_EQ(TempSettingsDir::read(ini.FileName()),
              QByteArray("[Updates]\nLastCheck=") + GetParam().dayZeroText + "\n");
    // 99 must not appear, since the written text parses.
    EXPECT_EQ(ini.ReadDate(QStringLiteral("Updates"), QStringLiteral("LastCheck"), 99), 0.0);

    const double day = 45000;  // 15 March 2023
    ini.WriteDate(QStringLiteral("Updates"), QStringLiteral("LastCheck"), day);
    // A whole day count round-trips exactly.
    EXPECT_EQ(ini.ReadDate(QStringLiteral("Updates"), QStringLiteral("LastCheck"), 99), day);
}

INSTANTIATE_TEST_SUITE_P(Locales, DateRoundTrip,
                         testing::Values(DateCase{"C", "C", "30 Dec 1899"},
                                         DateCase{"UnitedStates", "en_US", "12/30/1899"},
                                         DateCase{"German", "de_DE", "30.12.1899"},
                                         DateCase{"Japanese", "ja_JP", "1899/12/30"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TZazevIniFile, DateThatDoesNotParseGivesTheDefault) {
    const ShortDateFormat us = ShortDateFormat::FromLocale(QLocale(QStringLiteral("en_US")));
    // Text in another locale's order, a month of 13 and empty text all fail under the US format
    // and give the default.
    for (const QByteArray text : {"soon", "30.12.1899", "13/45/2020", ""}) {
        OneValue file(text, us);
        EXPECT_EQ(file.ini().ReadDate(kS, kK, 123), 123.0) << text.constData();
    }
}

TEST(TZazevIniFile, ColorsAreNamedWhenTheyHaveANameElseDollarHex) {
    TempSettingsDir dir;
    TZazevIniFile ini(dir.path(QStringLiteral("Zazirev.ini")));
    ini.WriteColor(kS, QStringLiteral("a"), 0x0000FF);
    ini.WriteColor(kS, QStringLiteral("b"), 0xFF00000F);
    ini.WriteColor(kS, QStringLiteral("c"), 0x00C0C090);
    // 0x0000FF and 0xFF00000F have names; 0x00C0C090 has none and is written as $ with eight hex
    // digits.
    EXPECT_EQ(TempSettingsDir::read(ini.FileName()),
              "[Settings]\na=clRed\nb=clBtnFace\nc=$00C0C090\n");
    EXPECT_EQ(ini.ReadColor(kS, QStringLiteral("a"), 0), 0x0000FFu);
    EXPECT_EQ(ini.ReadColor(kS, QStringLiteral("b"), 0), 0xFF00000Fu);
    EXPECT_EQ(ini.ReadColor(kS, QStringLiteral("c"), 0), 0x00C0C090u);
    // A missing key gives the default.
    EXPECT_EQ(ini.ReadColor(kS, QStringLiteral("missing"), 0x123456), 0x123456u);
}

TEST(TZazevIniFile, ReadColorTakesEitherFormAndGivesTheDefaultForOtherText) {
    struct Case {
        QByteArray text;
        TColor expected;
    };
    // Names match without case, $ hex takes either letter case, and decimal or 0x integers are
    // accepted too; an unknown name, a bare $ or $ with nine digits gives the default.
    for (const Case& c :
         {Case{"clwhite", 0xFFFFFF}, Case{"$00FF8000", 0xFF8000}, Case{"$ff00000f", 0xFF00000F},
          Case{"255", 0xFF}, Case{"0x10", 0x10}, Case{"clNoSuchColor", 0xABCDEF},
          Case{"$", 0xABCDEF}, Case{"$100000000", 0xABCDEF}}) {
        OneValue file(c.text);
        EXPECT_EQ(file.ini().ReadColor(kS, kK, 0xABCDEF), c.expected) << c.text.constData();
    }
}

TEST(TZazevIniFile, FontRoundTripsThroughFiveKeys) {
    TempSettingsDir dir;
    TZazevIniFile ini(dir.path(QStringLiteral("Zazirev.ini")));
    QFont font(QStringLiteral("DejaVu Sans"), 11);
    font.setBold(true);
    font.setStrikeOut(true);
    // The last two arguments are the colour and the character set, stored as PadColor and
    // PadCharSet; the prefix Pad starts each of the five key names.
    ini.WriteFont(kS, QStringLiteral("Pad"), font, 0x0000FF, 0);
    // Style 9 holds bold and strike-out as the set bits 1 and 8; PadSize is the point size.
    EXPECT_EQ(TempSettingsDir::read(ini.FileName()),
              "[Settings]\nPadName=DejaVu Sans\nPadCharSet=0\nPadColor=255\nPadSize=11\n"
              "PadStyle=9\n");

    // The font starts with another family, size and italic, so every field that is read must
    // replace them.
    QFont read(QStringLiteral("Other"), 20);
    read.setItalic(true);
    TColor color = 0;
    int charSet = -1;
    ASSERT_TRUE(
        ini.ReadFont(kS, QStringLiteral("pad"), read, QStringLiteral("X"), &color, &charSet));
    EXPECT_EQ(read.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(read.pointSize(), 11);
    EXPECT_TRUE(read.bold());
    // The stored style replaces italic too, rather than only adding bits.
    EXPECT_FALSE(read.italic());
    EXPECT_FALSE(read.underline());
    EXPECT_TRUE(read.strikeOut());
    EXPECT_EQ(color, 0x0000FFu);
    EXPECT_EQ(charSet, 0);
}

TEST(TZazevIniFile, ReadFontWithoutItsNameKeyLeavesTheFontAlone) {
    OneValue file("1");  // [Settings] k=1, but no PadName
    // Rewrites OneValue's file; the same ini object reads the new content.
    TempSettingsDir::write(file.ini().FileName(), "[Settings]\nPadSize=30\nPadStyle=1\n");
    QFont font(QStringLiteral("Keep"), 9);
    // Without PadName the read returns false and changes nothing, though PadSize and PadStyle
    // exist.
    EXPECT_FALSE(file.ini().ReadFont(kS, QStringLiteral("Pad"), font, QStringLiteral("X")));
    EXPECT_EQ(font.family(), QStringLiteral("Keep"));
    EXPECT_EQ(font.pointSize(), 9);
    EXPECT_FALSE(font.bold());

    // With only the name present the other four keys take their defaults (size 8, regular).
    TempSettingsDir::write(file.ini().FileName(), "[Settings]\nPadName=\n");
    font.setBold(true);
    // An empty PadName still counts as present, so the read succeeds and clears bold.
    EXPECT_TRUE(file.ini().ReadFont(kS, QStringLiteral("Pad"), font, QStringLiteral("X")));
    EXPECT_EQ(font.family(), QString());
    EXPECT_EQ(font.pointSize(), 8);
    EXPECT_FALSE(font.bold());
}

TEST(TZazevIniFile, CreateExUsesTheSettingsFileOfTheApplicationAndMakesItsFolder) {
    TempSettingsDir dir;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME points into the temporary folder, so the application's settings location
    // lands there.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path(QStringLiteral("config"))));
    // The old value is restored right after this call, before any expectation runs.
    const auto ini = TZazevIniFile::CreateEx(QStringLiteral("ZazirevTest"));
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);

    // The path is the config folder, then the application name as a folder, then the name with
    // .ini.
    EXPECT_EQ(ini->FileName(), dir.path(QStringLiteral("config/ZazirevTest/ZazirevTest.ini")));
    EXPECT_TRUE(QFileInfo(dir.path(QStringLiteral("config/ZazirevTest"))).isDir());
    // Only the folder is made; the file itself is not created.
    EXPECT_FALSE(QFileInfo::exists(ini->FileName()));
}

}  // namespace
