// UTF-8 that loses no byte. Valid UTF-8 (no overlong forms, no encoded surrogates, nothing above
// U+10FFFF) decodes as usual. Every other byte B decodes on its own to the lone low surrogate
// U+DC00 + B (U+DC80..U+DCFF), and the encoder turns such a lone surrogate back into the byte B,
// so decode followed by encode gives back every input byte. Decoded text never holds a lone high
// surrogate, so the encoder can never pair one with an escaped byte.
#include <cstdint>
#include <cstring>

#include "storage/text_file.h"

namespace zazirev {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;
// Eight code units or bytes in one register (GCC and Clang vector extensions, on any target):
// runs of ASCII are tested and converted eight at a time.
using Units8 = std::uint16_t __attribute__((vector_size(16)));
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));

template <typename Vector>
bool isAscii(Vector lanes) {
    std::uint64_t words[sizeof lanes / 8];
    std::memcpy(words, &lanes, sizeof lanes);
    std::uint64_t any = 0;
    for (std::uint64_t word : words) any |= word;
    constexpr std::uint64_t nonAscii =
        sizeof(lanes[0]) == 2 ? 0xFF80FF80FF80FF80ull : 0x8080808080808080ull;
    return (any & nonAscii) == 0;
}

bool isContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}
bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool isEscapedByte(char16_t unit) {
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

// The length of the valid sequence that starts at `in` (1 to 4), or 0 when the lead byte does
// not start one. The ranges of the second byte exclude overlong forms, surrogates and code
// points above U+10FFFF.
int validSequenceLength(const std::uint8_t* in, const std::uint8_t* end) {
    const std::uint8_t lead = in[0];
    const qsizetype available = end - in;
    std::uint8_t low = 0x80, high = 0xBF;
    int length = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (available < length || in[1] < low || in[1] > high) return 0;
    for (int i = 2; i < length; ++i)
        if (!isContinuation(in[i])) return 0;
    return length;
}

}  // namespace

QString decodeTextExact(QByteArrayView bytes) {
    // Every byte gives at most one code unit (a four-byte sequence gives two).
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto* end = in + bytes.size();
    while (in < end) {
        // Runs of ASCII, eight bytes at a time.
        while (end - in >= 8) {
            Bytes8 bytes8;
            std::memcpy(&bytes8, in, sizeof bytes8);
            if (!isAscii(bytes8)) break;
            const Units8 widened = __builtin_convertvector(bytes8, Units8);
            std::memcpy(out, &widened, sizeof widened);
            in += 8;
            out += 8;
        }
        if (in == end) break;
        switch (validSequenceLength(in, end)) {
            case 1:
                *out++ = in[0];
                in += 1;
                break;
            case 2:
                *out++ = char16_t(((in[0] & 0x1F) << 6) | (in[1] & 0x3F));
                in += 2;
                break;
            case 3:
                *out++ = char16_t(((in[0] & 0x0F) << 12) | ((in[1] & 0x3F) << 6) | (in[2] & 0x3F));
                in += 3;
                break;
            case 4: {
                const char32_t code = ((in[0] & 0x07) << 18) | ((in[1] & 0x3F) << 12) |
                                      ((in[2] & 0x3F) << 6) | (in[3] & 0x3F);
                *out++ = char16_t(0xD800 + ((code - 0x10000) >> 10));
                *out++ = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
                in += 4;
                break;
            }
            default:
                *out++ = char16_t(kEscapeBase + in[0]);
                in += 1;
                break;
        }
    }
    text.resize(out - reinterpret_cast<char16_t*>(text.data()));
    return text;
}

int utf8SequenceLength(QByteArrayView bytes, qsizetype at) {
    if (at < 0 || at >= bytes.size()) return 0;
    const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return validSequenceLength(begin + at, begin + bytes.size());
}

bool isValidUtf8(QByteArrayView bytes) {
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto* end = in + bytes.size();
    while (in < end) {
        // Runs of ASCII, sixteen bytes at a time.
        while (end - in >= 16) {
            std::uint64_t words[2];
            std::memcpy(words, in, sizeof words);
            if (((words[0] | words[1]) & 0x8080808080808080ull) != 0) break;
            in += 16;
        }
        if (in == end) break;
        const int length = validSequenceLength(in, end);
        if (length == 0) return false;
        in += length;
    }
    return true;
}

QByteArray encodeTextExact(QStringView text) {
    // At most three bytes per code unit (a surrogate pair gives four bytes for two units).
    QByteArray bytes(text.size() * 3, Qt::Uninitialized);
    auto* out = reinterpret_cast<std::uint8_t*>(bytes.data());
    const char16_t* in = text.utf16();
    const char16_t* end = in + text.size();
    while (in < end) {
        // Runs of ASCII, eight code units at a time.
        while (end - in >= 8) {
            Units8 units;
            std::memcpy(&units, in, sizeof units);
            if (!isAscii(units)) break;
            const Bytes8 narrowed = __builtin_convertvector(units, Bytes8);
            std::memcpy(out, &narrowed, sizeof narrowed);
            in += 8;
            out += 8;
        }
        if (in == end) break;
        const char16_t unit = *in++;
        if (unit < 0x80) {
            *out++ = std::uint8_t(unit);
        } else if (unit < 0x800) {
            *out++ = std::uint8_t(0xC0 | (unit >> 6));
            *out++ = std::uint8_t(0x80 | (unit & 0x3F));
        } else if (isHighSurrogate(unit) && in < end && isLowSurrogate(*in)) {
            const char32_t code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (*in++ - 0xDC00);
            *out++ = std::uint8_t(0xF0 | (code >> 18));
            *out++ = std::uint8_t(0x80 | ((code >> 12) & 0x3F));
            *out++ = std::uint8_t(0x80 | ((code >> 6) & 0x3F));
            *out++ = std::uint8_t(0x80 | (code & 0x3F));
        } else if (isEscapedByte(unit)) {
            *out++ = std::uint8_t(unit - kEscapeBase);
        } else {
            // Everything else in the BMP, and any other lone surrogate, in the three-byte form:
            // nothing of the text is dropped, and reading the file back is stable.
            *out++ = std::uint8_t(0xE0 | (unit >> 12));
            *out++ = std::uint8_t(0x80 | ((unit >> 6) & 0x3F));
            *out++ = std::uint8_t(0x80 | (unit & 0x3F));
        }
    }
    bytes.resize(out - reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes;
}

}  // namespace zazirev
