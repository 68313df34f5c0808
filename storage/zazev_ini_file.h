#pragma once

#include <QFont>
#include <QLocale>
#include <QString>

#include <memory>
#include <optional>

#include "storage/profile_file.h"

namespace ZazevTPU {

// A date and time as a day number: whole days since 30 December 1899 (day 0), the time of day
// as the fraction.
using TDateTime = double;

// Colours as 0x00BBGGRR (red in the low byte); a high byte of 0xFF names a system colour by its
// index (clBtnFace is 0xFF00000F).
using TColor = quint32;

// The user's short date format, with the locale that spells its month names and digits.
struct ShortDateFormat {
    QLocale locale;
    QString format;

    // The locale's short format. A two-digit year ("yy") becomes four digits: a stored date must
    // read back as the same day whatever its century.
    static ShortDateFormat FromLocale(const QLocale& locale);
};

// The system locale's short date format, captured at the first call and kept for the life of
// the process (as the operating system gave it when the program started).
const ShortDateFormat& UserShortDateFormat();

// Date text <-> day number. A text that does not parse gives nothing.
QString DateToText(TDateTime date, const ShortDateFormat& format);
std::optional<TDateTime> TextToDate(const QString& text, const ShortDateFormat& format);

// Colour <-> its text form: a colour name from the table (clRed, clBtnFace...) or "$" and eight
// hex digits. Reading also takes a decimal or "0x" integer. Unknown text gives nothing.
QString ColorToString(TColor color);
std::optional<TColor> StringToColor(const QString& text);

// The settings file: typed reads and writes of one INI file. Reads never fail (a missing or
// malformed value gives the default); every write goes to the file at once and throws
// zazirev::SettingsWriteError ("Unable to write to <path>") when it cannot.
class TZazevIniFile {
public:
    explicit TZazevIniFile(const QString& fileName,
                           const ShortDateFormat& dateFormat = UserShortDateFormat());

    // The object for GetSettingsFilePath(appName), which creates the settings folder when
    // missing. appName is a plain name, not a path.
    static std::unique_ptr<TZazevIniFile> CreateEx(const QString& appName);

    const QString& FileName() const { return file_.path(); }

    // At most 2047 characters of the value.
    QString ReadString(const QString& section, const QString& ident,
                       const QString& defaultValue) const;
    // Decimal, or "0x"/"0X" followed by up to 8 hex digits (at least 3 characters in all); any
    // other text, or a number outside 32 bits, gives the default.
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    // The value read as an integer (default 1 or 0); any non-zero value is true.
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    // The value parsed with the short date format; a text that does not parse gives the default.
    TDateTime ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) const;
    bool ValueExists(const QString& section, const QString& ident) const;

    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int value);
    void WriteBool(const QString& section, const QString& ident, bool value);
    // Only the date part is written.
    void WriteDate(const QString& section, const QString& ident, TDateTime value);

    TColor ReadColor(const QString& section, const QString& ident, TColor defaultColor) const;
    void WriteColor(const QString& section, const QString& ident, TColor value);

    // Five keys ident + "Name", "CharSet", "Color", "Size" (points), "Style" (bold 1, italic 2,
    // underline 4, strike-out 8). QFont holds neither a character set nor a colour: they are
    // passed beside it.
    void WriteFont(const QString& section, const QString& ident, const QFont& font,
                   TColor color = kClWindowText, int charSet = kDefaultCharSet);
    // Whether ident + "Name" exists; only then the five keys are read into the font (defaults
    // defaultName, 0, 0, 8, 0), and the colour and character set into the optional outputs.
    bool ReadFont(const QString& section, const QString& ident, QFont& storedFont,
                  const QString& defaultName, TColor* color = nullptr,
                  int* charSet = nullptr) const;

    static constexpr TColor kClWindowText = 0xFF000008;
    static constexpr int kDefaultCharSet = 1;

private:
    zazirev::ProfileFile file_;
    ShortDateFormat dateFormat_;
};

// Integer text as ReadInteger reads it; nothing when it is not one.
std::optional<int> ParseIniInteger(const QString& text);

}  // namespace ZazevTPU

namespace zazirev {
using ZazevTPU::TZazevIniFile;
}  // namespace zazirev
