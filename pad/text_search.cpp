#include "pad/text_search.h"

#include <QString>
#include <cstring>

namespace zazirev {

qsizetype findCodeUnits(QStringView haystack, QStringView needle, qsizetype from) {
    if (from < 0) from = 0;
    if (from > haystack.size()) return -1;
    if (needle.isEmpty()) return from;
    if (needle.size() > haystack.size() - from) return -1;

    // memmem works on bytes: a match at an odd byte offset straddles two code units and is
    // not a match of code units, so the search goes on from the next byte.
    const auto* base = reinterpret_cast<const char*>(haystack.data());
    const std::size_t totalBytes = std::size_t(haystack.size()) * sizeof(QChar);
    const std::size_t needleBytes = std::size_t(needle.size()) * sizeof(QChar);
    std::size_t offset = std::size_t(from) * sizeof(QChar);
    while (offset + needleBytes <= totalBytes) {
        const void* hit = memmem(base + offset, totalBytes - offset, needle.data(), needleBytes);
        if (!hit) return -1;
        const std::size_t at = std::size_t(static_cast<const char*>(hit) - base);
        if (at % sizeof(QChar) == 0) return qsizetype(at / sizeof(QChar));
        offset = at + 1;
    }
    return -1;
}

void foldAsciiUpper(QChar* data, qsizetype size) {
    auto* units = reinterpret_cast<char16_t*>(data);
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = units[i];
        if (u >= u'a' && u <= u'z') units[i] = char16_t(u - (u'a' - u'A'));
    }
}

}  // namespace zazirev

namespace ZazevTPU {

qsizetype PosText(QStringView subText, QStringView text) {
    if (subText.isEmpty() || text.isEmpty()) return 0;
    QString foldedSub = subText.toString();
    zazirev::foldAsciiUpper(foldedSub.data(), foldedSub.size());
    QString foldedText = text.toString();
    zazirev::foldAsciiUpper(foldedText.data(), foldedText.size());
    return zazirev::findCodeUnits(foldedText, foldedSub) + 1;
}

}  // namespace ZazevTPU
