#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zazirev {

// How the category list file was stored. Without a byte-order mark the file is in the system's
// 8-bit code set, which on Linux is UTF-8 (decoded losslessly, so bytes that are not valid UTF-8
// survive a read and a write).
enum class ListEncoding {
    SystemNoMark,  // UTF-8, no mark
    Utf8Mark,      // EF BB BF
    Utf16LE,       // FF FE
    Utf16BE,       // FE FF
    // UTF-16 without a mark, told by its NUL bytes (a UTF-8 list holds none): rewritten as it
    // came, not re-encoded as UTF-8 with line breaks spliced into its code units.
    Utf16LENoMark,
    Utf16BENoMark,
};

struct DecodedCategoryList {
    QString text;  // every line break is CR LF
    ListEncoding encoding = ListEncoding::SystemNoMark;
};

// Turns every line break (CR LF, a lone CR, a lone LF) into CR LF.
QString normalizeLineBreaks(const QString& text);

// Detects and drops a byte-order mark, decodes the rest and normalises the line breaks.
// A UTF-16 body of odd length decodes its last byte as U+FFFD.
DecodedCategoryList decodeCategoryList(QByteArrayView bytes);

// The text in the given encoding, preceded by that encoding's byte-order mark when it has one.
QByteArray encodeCategoryList(QStringView text, ListEncoding encoding);

// Outcome of a file operation; error names the file, the step that failed and why.
struct FileResult {
    bool ok = true;
    QString error;
};

struct CategoryListRead {
    FileResult result;
    DecodedCategoryList list;
};

// Reads the whole file (under a non-waiting flock) and decodes it.
CategoryListRead readCategoryListFile(const QString& path);

// Replaces the file with the encoded text, atomically; a file that already holds exactly these
// bytes is left alone.
FileResult writeCategoryListFile(const QString& path, QStringView text, ListEncoding encoding);

// Writes the pad's text for "Save as...": UTF-8 without a mark, replacing the file atomically.
FileResult writeSaveAsFile(const QString& path, QStringView text);

}  // namespace zazirev
