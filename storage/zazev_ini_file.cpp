/*
 * Reads and writes typed settings in one INI file by turning every value into text and passing it
 * through WriteString or ReadString on the wrapped ProfileFile. Integers and colours share one
 * parser, ParseIniInteger with parseDigits, which caps values at 32 bits. Booleans and the numeric
 * font keys are built on the integer reads, and colours try the name table before any number.
 * Dates are day numbers counted from 30 December 1899, written and read with the date format
 * copied into the object when it is made. Integer, date and colour reads fall back to the caller's
 * default when the stored text does not parse.
 */
#include "storage/zazev_ini_file.h"

#include <QDate>

#include <cmath>
#include <limits>

#include "storage/folders.h"

namespace ZazevTPU {

namespace {

// This is the longest value ReadString returns, counted in UTF-16 code units. Longer stored text,
// and a longer default, is cut to this length.
constexpr qsizetype kMaxStringLength = 2047;

// This is day 0 of TDateTime, so day number 1 is 31 December 1899. It is a function-local static,
// built on first use.
const QDate& dayZero() {
    static const QDate date(1899, 12, 30);
    return date;
}

// Colours written by name: the sixteen standard colours, four more, and the system colours
// (high byte 0xFF, the colour's index in the low byte).
struct NamedColor {
    TColor value;
    const char* name;
};

// ColorToString and StringToColor both search this table front to back. A value that is not
// listed, such as 0xFF000019 (there is no entry for index 0x19), is written in "$" and hex form
// instead.
constexpr NamedColor kNamedColors[] = {
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {0x1FFFFFFF, "clNone"},
    {0x20000000, "clDefault"},
    {0xFF000000, "clScrollBar"},
    {0xFF000001, "clBackground"},
    {0xFF000002, "clActiveCaption"},
    {0xFF000003, "clInactiveCaption"},
    {0xFF000004, "clMenu"},
    {0xFF000005, "clWindow"},
    {0xFF000006, "clWindowFrame"},
    {0xFF000007, "clMenuText"},
    {0xFF000008, "clWindowText"},
    {0xFF000009, "clCaptionText"},
    {0xFF00000A, "clActiveBorder"},
    {0xFF00000B, "clInactiveBorder"},
    {0xFF00000C, "clAppWorkSpace"},
    {0xFF00000D, "clHighlight"},
    {0xFF00000E, "clHighlightText"},
    {0xFF00000F, "clBtnFace"},
    {0xFF000010, "clBtnShadow"},
    {0xFF000011, "clGrayText"},
    {0xFF000012, "clBtnText"},
    {0xFF000013, "clInactiveCaptionText"},
    {0xFF000014, "clBtnHighlight"},
    {0xFF000015, "cl3DDkShadow"},
    {0xFF000016, "cl3DLight"},
    {0xFF000017, "clInfoText"},
    {0xFF000018, "clInfoBk"},
    {0xFF00001A, "clHotLight"},
    {0xFF00001B, "clGradientActiveCaption"},
    {0xFF00001C, "clGradientInactiveCaption"},
    {0xFF00001D, "clMenuHighlight"},
    {0xFF00001E, "clMenuBar"},
};

// Hex letters are accepted in either case. parseDigits then rejects any digit at or above the
// base, so 'a' is refused in base 10.
int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// ASCII digits of the base, at most a 32-bit value.
std::optional<quint64> parseDigits(QStringView digits, int base) {
    // An empty digit string is not a number, so "$" alone and "-" alone both fail.
    if (digits.isEmpty()) return std::nullopt;
    quint64 value = 0;
    for (const QChar c : digits) {
        const int digit = digitValue(c);
        if (digit < 0 || digit >= base) return std::nullopt;
        // The range is checked after every digit, so the running value never passes 0xFFFFFFFF *
        // 16 + 15 and quint64 cannot wrap. "4294967296" fails on its last digit. Leading zeros are
        // accepted, so "000000FF" gives 255.
        value = value * static_cast<quint64>(base) + static_cast<quint64>(digit);
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    return value;
}

// Widens runs of exactly two 'y' outside quoted text to "yyyy".
QString withFourDigitYear(const QString& format) {
    // The quote flag flips on each apostrophe, and the apostrophe itself is still copied. As a
    // result, "yy" inside 'quoted' text is left as it is.
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('y')) {
            qsizetype run = 0;
            while (i + run < format.size() && format[i + run] == QLatin1Char('y')) ++run;
            // Only a run of exactly two y is widened, so "dd.MM.yy" becomes "dd.MM.yyyy". A run of
            // one, three or more y is copied unchanged.
            out += run == 2 ? QStringLiteral("yyyy") : QString(run, QLatin1Char('y'));
            i += run;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// These bits match the Style key that ReadFont decodes; for example, bold and underline give 1 | 4
// = 5.
int fontStyleBits(const QFont& font) {
    return (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) |
           (font.strikeOut() ? 8 : 0);
}

int fontPointSize(const QFont& font) {
    // pointSizeF() is not positive for a font set in pixels, so that case falls to the conversion
    // below. lround rounds halves away from zero: 13 px gives 9.75, which becomes 10 points, and
    // 16 px gives 12 points.
    if (font.pointSizeF() > 0) return static_cast<int>(std::lround(font.pointSizeF()));
    // A font sized in pixels: points at 96 dots per inch.
    return static_cast<int>(std::lround(font.pixelSize() * 72.0 / 96.0));
}

}  // namespace

ShortDateFormat ShortDateFormat::FromLocale(const QLocale& locale) {
    // The locale is kept together with the widened pattern, so DateToText and TextToDate spell
    // month names and digits with the same locale that supplied the pattern.
    return {locale, withFourDigitYear(locale.dateFormat(QLocale::ShortFormat))};
}

const ShortDateFormat& UserShortDateFormat() {
    // The format is built once on the first call. Later changes to the system locale are never
    // seen by this process.
    static const ShortDateFormat format = ShortDateFormat::FromLocale(QLocale::system());
    return format;
}

QString DateToText(TDateTime date, const ShortDateFormat& format) {
    // std::trunc drops the time of day and rounds toward zero. So 1.75 gives 31 December 1899, and
    // -0.5 gives day 0 rather than the day before it.
    const QDate day = dayZero().addDays(static_cast<qint64>(std::trunc(date)));
    return format.locale.toString(day, format.format);
}

std::optional<TDateTime> TextToDate(const QString& text, const ShortDateFormat& format) {
    const QDate day = format.locale.toDate(text, format.format);
    if (!day.isValid()) return std::nullopt;
    // The result is always a whole day number, so a date read back carries no time of day. A date
    // before 30 December 1899 gives a negative number.
    return static_cast<TDateTime>(dayZero().daysTo(day));
}

QString ColorToString(TColor color) {
    for (const NamedColor& named : kNamedColors) {
        if (named.value == color) return QLatin1String(named.name);
    }
    // The value is padded to eight upper-case hex digits; for example, 0x00123456 is written as
    // "$00123456".
    return QLatin1Char('$') + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> StringToColor(const QString& text) {
    for (const NamedColor& named : kNamedColors) {
        // Names match in any case, so "CLRED" reads as 0x0000FF.
        if (text.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) return named.value;
    }
    if (text.startsWith(QLatin1Char('$'))) {
        // The text may be at most "$" plus eight digits. This also refuses text such as
        // "$000000000", whose value would fit in 32 bits.
        if (text.size() > 9) return std::nullopt;
        const auto value = parseDigits(QStringView(text).sliced(1), 16);
        if (!value) return std::nullopt;
        return static_cast<TColor>(*value);
    }
    // Any other text is read as an integer. A negative decimal becomes its two's-complement
    // colour, so "-1" gives 0xFFFFFFFF.
    const auto value = ParseIniInteger(text);
    if (!value) return std::nullopt;
    return static_cast<TColor>(*value);
}

std::optional<int> ParseIniInteger(const QString& text) {
    // The prefix test needs at least three characters, so "0x" alone falls to the decimal path and
    // fails there on the 'x'.
    if (text.size() >= 3 && text[0] == QLatin1Char('0') &&
        (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'))) {
        const auto value = parseDigits(QStringView(text).sliced(2), 16);
        if (!value) return std::nullopt;
        return static_cast<int>(static_cast<quint32>(*value));  // 0xFFFFFFFF is -1
    }
    QStringView digits(text);
    bool negative = false;
    // A sign is taken only as the first character. "+-5" and "--5" therefore fail in parseDigits.
    if (!digits.isEmpty() && (digits[0] == QLatin1Char('-') || digits[0] == QLatin1Char('+'))) {
        negative = digits[0] == QLatin1Char('-');
        digits = digits.sliced(1);
    }
    const auto value = parseDigits(digits, 10);
    if (!value) return std::nullopt;
    // parseDigits allows values up to 4294967295, so this range check decides the result:
    // "-2147483648" is accepted, while "2147483648" is not.
    const qint64 signedValue =
        negative ? -static_cast<qint64>(*value) : static_cast<qint64>(*value);
    if (signedValue < std::numeric_limits<int>::min() ||
        signedValue > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(signedValue);
}

TZazevIniFile::TZazevIniFile(const QString& fileName, const ShortDateFormat& dateFormat)
    : file_(fileName), dateFormat_(dateFormat) {}

std::unique_ptr<TZazevIniFile> TZazevIniFile::CreateEx(const QString& appName) {
    // This check only runs in debug builds.
    Q_ASSERT_X(!appName.contains(QLatin1Char('/')) && !appName.contains(QLatin1Char('\\')),
               "TZazevIniFile::CreateEx", "the application name must not be a path");
    return std::make_unique<TZazevIniFile>(GetSettingsFilePath(appName));
}

QString TZazevIniFile::ReadString(const QString& section, const QString& ident,
                                  const QString& defaultValue) const {
    QString value = file_.readString(section, ident, defaultValue);
    if (value.size() > kMaxStringLength) {
        // Truncation counts UTF-16 code units. When the cut lands inside a surrogate pair, the
        // value returned is 2046 units long.
        value.truncate(kMaxStringLength);
        // Never end on half of a surrogate pair.
        if (value.back().isHighSurrogate()) value.chop(1);
    }
    return value;
}

int TZazevIniFile::ReadInteger(const QString& section, const QString& ident,
                               int defaultValue) const {
    // An empty default is passed here, so a missing key and a key with text that does not parse
    // both end in value_or(defaultValue).
    return ParseIniInteger(ReadString(section, ident, QString())).value_or(defaultValue);
}

bool TZazevIniFile::ReadBool(const QString& section, const QString& ident,
                             bool defaultValue) const {
    // The default goes in as 1 or 0, so a missing or malformed value gives defaultValue. Stored
    // values such as "2" or "-1" read as true.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

TDateTime TZazevIniFile::ReadDate(const QString& section, const QString& ident,
                                  TDateTime defaultValue) const {
    const QString text = ReadString(section, ident, QString());
    // An empty value is caught here before parsing. If TextToDate fails, the result is also the
    // default.
    if (text.isEmpty()) return defaultValue;
    return TextToDate(text, dateFormat_).value_or(defaultValue);
}

bool TZazevIniFile::ValueExists(const QString& section, const QString& ident) const {
    return file_.valueExists(section, ident);
}

void TZazevIniFile::WriteString(const QString& section, const QString& ident,
                                const QString& value) {
    file_.writeString(section, ident, value);
}

void TZazevIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
    // QString::number writes plain decimal, which ParseIniInteger reads back exactly, including
    // the smallest int.
    WriteString(section, ident, QString::number(value));
}

void TZazevIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    // The value is written as 1 or 0 so that ReadBool, which goes through ReadInteger, reads it
    // back.
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TZazevIniFile::WriteDate(const QString& section, const QString& ident, TDateTime value) {
    // DateToText drops the time of day, so only whole days are stored.
    WriteString(section, ident, DateToText(value, dateFormat_));
}

TColor TZazevIniFile::ReadColor(const QString& section, const QString& ident,
                                TColor defaultColor) const {
    // The default is passed as its text form, so a missing key parses back to defaultColor. A
    // stored value that does not parse also gives defaultColor through value_or.
    return StringToColor(ReadString(section, ident, ColorToString(defaultColor)))
        .value_or(defaultColor);
}

void TZazevIniFile::WriteColor(const QString& section, const QString& ident, TColor value) {
    WriteString(section, ident, ColorToString(value));
}

void TZazevIniFile::WriteFont(const QString& section, const QString& ident, const QFont& font,
                              TColor color, int charSet) {
    WriteString(section, ident + QLatin1String("Name"), font.family());
    WriteInteger(section, ident + QLatin1String("CharSet"), charSet);
    // The colour goes through int, so a system colour such as 0xFF000008 is written as -16777208.
    // ReadFont reads this back through ReadInteger and casts it to TColor again.
    WriteInteger(section, ident + QLatin1String("Color"), static_cast<int>(color));
    // The size is stored in whole points, so ReadFont's positive branch restores it with
    // setPointSize.
    WriteInteger(section, ident + QLatin1String("Size"), fontPointSize(font));
    WriteInteger(section, ident + QLatin1String("Style"), fontStyleBits(font));
}

bool TZazevIniFile::ReadFont(const QString& section, const QString& ident, QFont& storedFont,
                             const QString& defaultName, TColor* color, int* charSet) const {
    // Only the Name key is tested here. Each of the other four keys falls back to its own default
    // when it is absent.
    if (!ValueExists(section, ident + QLatin1String("Name"))) return false;
    const QString name = ReadString(section, ident + QLatin1String("Name"), defaultName);
    const int readCharSet = ReadInteger(section, ident + QLatin1String("CharSet"), 0);
    const int readColor = ReadInteger(section, ident + QLatin1String("Color"), 0);
    const int size = ReadInteger(section, ident + QLatin1String("Size"), 8);
    const int style = ReadInteger(section, ident + QLatin1String("Style"), 0);

    storedFont.setFamily(name);
    // A negative size is a height in pixels; zero keeps the font's size.
    if (size > 0) storedFont.setPointSize(size);
    if (size < 0) storedFont.setPixelSize(-size);
    // Each style bit is set or cleared, so a bold font passed in loses its bold when the stored
    // style lacks bit 1.
    storedFont.setBold((style & 1) != 0);
    storedFont.setItalic((style & 2) != 0);
    storedFont.setUnderline((style & 4) != 0);
    storedFont.setStrikeOut((style & 8) != 0);
    // The outputs are written only when they are non-null, and only on this successful path. On a
    // false return, the font and both outputs stay as passed.
    if (color) *color = static_cast<TColor>(readColor);
    if (charSet) *charSet = readCharSet;
    return true;
}

}  // namespace ZazevTPU
