// The byte-exact UTF-8 codec under libFuzzer: whatever the bytes, decoding and encoding again
// gives them back; valid UTF-8 decodes exactly as Qt's own decoder does; and any UTF-16 text
// encodes to bytes that are stable under a further decode and encode.
#include <QString>
#include <QStringDecoder>
#include <cstdint>
#include <cstdlib>

#include "storage/text_file.h"

namespace {

bool holdsEscapedByte(const QString& text) {
    for (QChar unit : text)
        if (unit.unicode() >= 0xDC80 && unit.unicode() <= 0xDCFF) return true;
    return false;
}

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString text = zazirev::decodeTextExact(bytes);
    require(zazirev::encodeTextExact(text) == bytes);
    // Without an escaped byte the input was valid UTF-8: the text is the standard decoding (a
    // leading byte-order mark is text here; readers strip it themselves).
    if (!holdsEscapedByte(text)) {
        QStringDecoder standard(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        const QString expected = standard(bytes);
        require(!standard.hasError() && text == expected);
    }

    // The same bytes taken as UTF-16 code units, lone surrogates and all.
    const QStringView units(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2));
    const QByteArray encoded = zazirev::encodeTextExact(units);
    require(zazirev::encodeTextExact(zazirev::decodeTextExact(encoded)) == encoded);
    return 0;
}
