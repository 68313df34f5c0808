// Fuzzes the category list codec.
//
// Properties checked for every input:
//  1. One decode/encode round is a fixed point: decoding what was written gives the same text
//     and encoding, and writing that again gives the same bytes.
//  2. When the input needs no repair, the round gives back the input byte for byte. Repairs are
//     a lone CR or LF (it becomes CR LF) and, in UTF-16, a last odd byte (it becomes U+FFFD);
//     every other input, invalid UTF-8 and unpaired surrogates included, is kept exactly.
//  Property 1 is not asked of 8-bit input holding NUL bytes (see below).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "storage/category_list_file.h"

namespace {

using zazirev::ListEncoding;

// Reads code unit i of the body in the given encoding (bytes for the 8-bit encodings).
char16_t unitAt(QByteArrayView body, ListEncoding encoding, qsizetype i) {
    const auto byte = [&](qsizetype at) { return char16_t(static_cast<unsigned char>(body[at])); };
    switch (encoding) {
        case ListEncoding::Utf16LE:
        case ListEncoding::Utf16LENoMark:
            return char16_t(byte(2 * i) | (byte(2 * i + 1) << 8));
        case ListEncoding::Utf16BE:
        case ListEncoding::Utf16BENoMark:
            return char16_t((byte(2 * i) << 8) | byte(2 * i + 1));
        case ListEncoding::SystemNoMark:
        case ListEncoding::Utf8Mark:
            break;
    }
    return byte(i);
}

bool needsNoRepair(QByteArrayView input, ListEncoding encoding) {
    qsizetype markSize = 0;
    bool wide = false;
    switch (encoding) {
        case ListEncoding::SystemNoMark:
            break;
        case ListEncoding::Utf8Mark:
            markSize = 3;
            break;
        case ListEncoding::Utf16LE:
        case ListEncoding::Utf16BE:
            markSize = 2;
            wide = true;
            break;
        case ListEncoding::Utf16LENoMark:
        case ListEncoding::Utf16BENoMark:
            wide = true;
            break;
    }
    const QByteArrayView body = input.sliced(markSize);
    if (wide && body.size() % 2 != 0) return false;
    const qsizetype units = wide ? body.size() / 2 : body.size();
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t unit = unitAt(body, encoding, i);
        if (unit == u'\r') {
            if (i + 1 >= units || unitAt(body, encoding, i + 1) != u'\n') return false;
            ++i;
        } else if (unit == u'\n') {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));

    const zazirev::DecodedCategoryList first = zazirev::decodeCategoryList(input);
    const QByteArray written = zazirev::encodeCategoryList(first.text, first.encoding);

    // A list with NUL bytes that is no UTF-16 is no text: a CR added to a lone LF can make it
    // look like UTF-16. Such input only has to pass without a crash.
    if (first.encoding == ListEncoding::SystemNoMark && input.contains('\0')) return 0;

    const zazirev::DecodedCategoryList second = zazirev::decodeCategoryList(written);
    if (second.encoding != first.encoding || second.text != first.text) std::abort();
    if (zazirev::encodeCategoryList(second.text, second.encoding) != written) std::abort();

    if (needsNoRepair(input, first.encoding) && written != input) std::abort();
    return 0;
}
