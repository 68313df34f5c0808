#pragma once

#include <QString>
#include <QStringView>

namespace zazirev {

// A button shows at most this many UTF-16 code units of its file name.
constexpr qsizetype kCategoryCaptionLength = 19;

// A list line that names no category: the empty line or exactly one space.
bool IsSkippedCategoryLine(QStringView line);

// SanitizeFileName(line + ".txt", '_'): lines that differ only in replaced characters share a
// file. Bytes of a legacy 8-bit list (kept as escaped code units) are read as Windows-1252, and
// a leading dot becomes '_', so that no category file is hidden.
QString CategoryFileName(const QString& line);

// documentsFolder (ending with a separator) followed by the file name.
QString CategoryFilePath(const QString& documentsFolder, const QString& line);

// The first 19 code units of the file name without its extension; a surrogate pair is never
// cut in half.
QString CategoryCaption(const QString& fileName);

// The single line a missing category file is created with: "[" + file name + "]" CR LF.
QString CategoryFileHeader(const QString& fileName);

}  // namespace zazirev
