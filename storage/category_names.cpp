#include "storage/category_names.h"

#include "storage/folders.h"

namespace zazirev {

bool IsSkippedCategoryLine(QStringView line) {
    return line.isEmpty() || line == u" ";
}

QString CategoryFileName(const QString& line) {
    return ZazevTPU::SanitizeFileName(line + u".txt", u'_');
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
