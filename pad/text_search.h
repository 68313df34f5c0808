#pragma once

#include <QStringView>

namespace ZazevTPU {

// 1-based position of the first occurrence of subText in text, comparing both after
// upper-casing the ASCII letters a to z only; 0 when it does not occur or either is empty.
qsizetype PosText(QStringView subText, QStringView text);

}  // namespace ZazevTPU

namespace zazirev {

// Index of the first occurrence of needle in haystack at or after from, comparing code units
// exactly; -1 when there is none. Runs at memmem speed over the text's bytes.
qsizetype findCodeUnits(QStringView haystack, QStringView needle, qsizetype from = 0);

// Upper-cases the ASCII letters a to z in place; every other code unit stays.
void foldAsciiUpper(QChar* data, qsizetype size);

}  // namespace zazirev
