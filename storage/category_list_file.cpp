/*
 * Converts the category list between file bytes and text, and reads and writes it through the
 * locking helpers in atomic_file. Decoding picks an encoding from a byte-order mark. Without a
 * mark, it looks at where NUL bytes fall, and otherwise uses the system's exact text codec. It
 * then turns every line break into CR LF. The detected ListEncoding is handed back so that
 * encodeCategoryList can write the list in the form it came in. Writing skips the disk when the
 * file already holds the same bytes.
 */
#include "storage/category_list_file.h"

#include <cstring>
#include <optional>

#include "storage/atomic_file.h"
#include "storage/text_file.h"

namespace zazirev {

namespace {

constexpr char kUtf8Mark[] = {'\xEF', '\xBB', '\xBF'};
constexpr char kUtf16LEMark[] = {'\xFF', '\xFE'};
constexpr char kUtf16BEMark[] = {'\xFE', '\xFF'};

// Input shorter than the mark never matches, so an empty or one-byte file falls through to the
// later checks.
bool startsWith(QByteArrayView bytes, const char* mark, qsizetype size) {
    return bytes.size() >= size && std::memcmp(bytes.data(), mark, size_t(size)) == 0;
}

// Each byte pair becomes one UTF-16 code unit as it stands, and surrogates are not checked. For
// example, LE bytes 41 00 give U+0041 'A', and a trailing odd byte gives U+FFFD.
QString decodeUtf16(QByteArrayView body, bool littleEndian) {
    const qsizetype units = body.size() / 2;
    const bool oddByte = body.size() % 2 != 0;
    QString text(units + (oddByte ? 1 : 0), Qt::Uninitialized);
    QChar* out = text.data();
    const auto* in = reinterpret_cast<const unsigned char*>(body.data());
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned first = in[2 * i];
        const unsigned second = in[2 * i + 1];
        out[i] = QChar(char16_t(littleEndian ? first | (second << 8) : (first << 8) | second));
    }
    if (oddByte) out[units] = QChar::ReplacementCharacter;
    return text;
}

// A list without a mark whose NUL bytes all sit at odd offsets (or all at even ones) is UTF-16:
// the NULs are the high bytes of ASCII characters, little-endian (or big-endian). A UTF-8 list
// holds no NUL at all.
std::optional<ListEncoding> unmarkedUtf16(QByteArrayView bytes) {
    // An empty body, a single byte or an odd length cannot be unmarked UTF-16 here. For "A\0B\0",
    // the NULs sit at offsets 1 and 3, so odd=2 and even=0, which gives LE.
    if (bytes.size() < 2 || bytes.size() % 2 != 0) return std::nullopt;
    qsizetype even = 0, odd = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0') ++(i % 2 == 0 ? even : odd);
    if (odd > 0 && even == 0) return ListEncoding::Utf16LENoMark;
    if (even > 0 && odd == 0) return ListEncoding::Utf16BENoMark;
    return std::nullopt;
}

// Writes each code unit's low and high bytes in the chosen order, so surrogate pairs pass through
// as their two units. For example, 'A' in big-endian gives 00 41.
QByteArray encodeUtf16(QStringView text, bool littleEndian, bool withMark = true) {
    QByteArray bytes;
    bytes.reserve(2 + 2 * text.size());
    if (withMark) bytes.append(littleEndian ? kUtf16LEMark : kUtf16BEMark, 2);
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        const char low = char(unit & 0xFF);
        const char high = char(unit >> 8);
        if (littleEndian) {
            bytes.append(low).append(high);
        } else {
            bytes.append(high).append(low);
        }
    }
    return bytes;
}

}  // namespace

QString normalizeLineBreaks(const QString& text) {
    const qsizetype size = text.size();
    bool needsWork = false;
    // The first pass looks only for a lone CR or LF. A CR LF pair is skipped by the ++i, so text
    // whose breaks are already CR LF is returned without a copy.
    for (qsizetype i = 0; i < size && !needsWork; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < size && text.at(i + 1) == u'\n') {
                ++i;
            } else {
                needsWork = true;
            }
        } else if (c == u'\n') {
            needsWork = true;
        }
    }
    if (!needsWork) return text;

    QString result;
    // Reserves about one extra character per eight, plus two, for the LFs that get inserted.
    result.reserve(size + size / 8 + 2);
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            // A CR LF counts as one break. "\r\r" becomes two breaks, and "a\nb" becomes "a\r\nb".
            if (i + 1 < size && text.at(i + 1) == u'\n') ++i;
            result.append(u"\r\n");
        } else if (c == u'\n') {
            result.append(u"\r\n");
        } else {
            result.append(c);
        }
    }
    return result;
}

DecodedCategoryList decodeCategoryList(QByteArrayView bytes) {
    DecodedCategoryList list;
    if (startsWith(bytes, kUtf8Mark, 3)) {
        list.encoding = ListEncoding::Utf8Mark;
        list.text = decodeTextExact(bytes.sliced(3));
    } else if (startsWith(bytes, kUtf16LEMark, 2)) {
        list.encoding = ListEncoding::Utf16LE;
        list.text = decodeUtf16(bytes.sliced(2), true);
    } else if (startsWith(bytes, kUtf16BEMark, 2)) {
        list.encoding = ListEncoding::Utf16BE;
        list.text = decodeUtf16(bytes.sliced(2), false);
    } else if (const std::optional<ListEncoding> utf16 = unmarkedUtf16(bytes)) {
        list.encoding = *utf16;
        list.text = decodeUtf16(bytes, *utf16 == ListEncoding::Utf16LENoMark);
    } else {
        list.encoding = ListEncoding::SystemNoMark;
        list.text = decodeTextExact(bytes);
    }
    // Normalising after decoding gives every encoding the same CR LF text.
    list.text = normalizeLineBreaks(list.text);
    return list;
}

QByteArray encodeCategoryList(QStringView text, ListEncoding encoding) {
    switch (encoding) {
        case ListEncoding::Utf8Mark:
            return QByteArray(kUtf8Mark, 3) + encodeTextExact(text);
        case ListEncoding::Utf16LE:
            return encodeUtf16(text, true);
        case ListEncoding::Utf16BE:
            return encodeUtf16(text, false);
        case ListEncoding::Utf16LENoMark:
            return encodeUtf16(text, true, false);
        case ListEncoding::Utf16BENoMark:
            return encodeUtf16(text, false, false);
        case ListEncoding::SystemNoMark:
            break;
    }
    // SystemNoMark, and any value not listed, is encoded without a mark.
    return encodeTextExact(text);
}

CategoryListRead readCategoryListFile(const QString& path) {
    CategoryListRead read;
    QByteArray bytes;
    const FileStatus status = readWholeFile(path, bytes);
    if (!status.ok) {
        // On failure the list keeps its defaults: empty text and SystemNoMark.
        read.result = {false, QStringLiteral("Cannot read the category list file \"%1\". %2")
                                  .arg(path, status.description())};
        return read;
    }
    read.list = decodeCategoryList(bytes);
    return read;
}

FileResult writeCategoryListFile(const QString& path, QStringView text, ListEncoding encoding) {
    const QByteArray bytes = encodeCategoryList(text, encoding);
    // Every Apply writes the list; a folder that refuses new files must not turn an unchanged
    // list into an error, and an unchanged file keeps its time and identity.
    QByteArray stored;
    // A read failure does not stop the write; it only means the comparison is skipped.
    if (readWholeFile(path, stored).ok && stored == bytes) return {};
    const FileStatus status = replaceFileAtomically(path, {bytes});
    if (status.ok) return {};
    return {false, QStringLiteral("Cannot save the category list file \"%1\". %2")
                       .arg(path, status.description())};
}

FileResult writeSaveAsFile(const QString& path, QStringView text) {
    // Always writes UTF-8 without a mark, whatever encoding the list was read in.
    const FileStatus status = replaceFileAtomically(path, {encodeTextExact(text)});
    if (status.ok) return {};
    return {false, QStringLiteral("Cannot create file \"%1\". %2").arg(path, status.description())};
}

}  // namespace zazirev
