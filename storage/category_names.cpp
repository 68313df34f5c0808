#include "storage/category_names.h"

#include "storage/folders.h"

namespace zazirev {

bool IsSkippedCategoryLine(QStringView line) {
    return line.isEmpty() || line == u" ";
}

namespace {

// Windows-1252 for the bytes 0x80..0x9F, where it differs from Latin-1 (0 where undefined).
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A list in a legacy 8-bit code set holds bytes that are no UTF-8; they stay in the text as
// escaped code units (U+DC80..U+DCFF) so the list is written back unchanged. A file name made of
// them would reach the file system as U+FFFD, and two names would share one file: they are read
// as Windows-1252 instead, the code set such a list most likely comes from.
QString legacyBytesAsWindows1252(const QString& line) {
    QString result = line;
    for (QChar& character : result) {
        const char16_t unit = character.unicode();
        if (unit < 0xDC80 || unit > 0xDCFF) continue;
        const char16_t byte = unit - 0xDC00;
        const char16_t mapped = byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
        character = QChar(mapped != 0 ? mapped : char16_t(u'_'));
    }
    return result;
}

}  // namespace

QString CategoryFileName(const QString& line) {
    QString name = ZazevTPU::SanitizeFileName(legacyBytesAsWindows1252(line) + u".txt", u'_');
    // A leading dot would hide the file from the user's file manager.
    if (name.startsWith(u'.')) name[0] = u'_';
    return name;
}

QString CategoryFilePath(const QString& documentsFolder, const QString& line) {
    return documentsFolder + CategoryFileName(line);
}

QString CategoryCaption(const QString& fileName) {
    const QString name = ZazevTPU::FileNameWithoutExtension(fileName);
    qsizetype length = qMin(name.size(), kCategoryCaptionLength);
    if (length < name.size() && length > 0 && name.at(length - 1).isHighSurrogate() &&
        name.at(length).isLowSurrogate()) {
        --length;
    }
    return name.left(length);
}

QString CategoryFileHeader(const QString& fileName) {
    return u'[' + fileName + QStringLiteral("]\r\n");
}

}  // namespace zazirev
