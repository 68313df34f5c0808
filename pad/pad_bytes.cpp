#include "pad/pad_bytes.h"

#include <algorithm>
#include <array>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "pad/pad_text.h"
#include "pad/text_search.h"
#include "storage/text_file.h"

namespace zazirev {

namespace {

// The CR of the first CR LF pair at or after from, or -1: each CR is looked at once, found at
// memchr speed (memmem takes a byte at a time for a needle this short).
qsizetype findCrLf(QByteArrayView text, qsizetype from) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* at = begin + std::max<qsizetype>(0, from); at < end;) {
        const auto* cr = static_cast<const char*>(std::memchr(at, '\r', std::size_t(end - at)));
        if (!cr || cr + 1 == end) return -1;
        if (cr[1] == '\n') return cr - begin;
        at = cr + 1;
    }
    return -1;
}

bool crLfAt(QByteArrayView text, qsizetype i) {
    return i >= 0 && i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n';
}

// Whether a character of the decoded text starts at byte pos. A valid sequence never starts at
// a continuation byte, so only one that starts up to three bytes before pos can cover it.
bool atCharacterBoundary(QByteArrayView text, qsizetype pos) {
    for (qsizetype back = 1; back <= 3 && pos - back >= 0; ++back)
        if (utf8SequenceLength(text, pos - back) > back) return false;
    return true;
}

constexpr std::array<unsigned char, 256> AsciiUpper = [] {
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[std::size_t(i)] = (i >= 'a' && i <= 'z') ? (i - 'a' + 'A') : i;
    return table;
}();

// One byte of an upper-cased needle as a test that takes both cases of a letter: a byte ORed
// with 0x20 equals a lower-case letter only when it is that letter in either case.
struct CaselessByte {
    unsigned char orMask;
    unsigned char value;
    bool matches(unsigned char c) const { return (c | orMask) == value; }
};

CaselessByte caseless(unsigned char upper) {
    if (upper >= 'A' && upper <= 'Z') return {0x20, static_cast<unsigned char>(upper | 0x20)};
    return {0, upper};
}

// Calls verify(at) for each start at which the first and the last byte of needle[0, n) match the
// text without case, until it returns true. The pair filters out almost every position, 16 at a
// time, so the search runs near memchr speed and needs no folded copy of the text.
template <typename Verify>
bool anyCaselessCandidate(QByteArrayView text, const unsigned char* needle, qsizetype n,
                          Verify verify) {
    if (n > text.size()) return false;
    const auto* hay = reinterpret_cast<const unsigned char*>(text.data());
    const CaselessByte first = caseless(AsciiUpper[needle[0]]);
    const CaselessByte last = caseless(AsciiUpper[needle[n - 1]]);
    const qsizetype lastStart = text.size() - n;
    qsizetype at = 0;
#ifdef __SSE2__
    const __m128i firstMask = _mm_set1_epi8(char(first.orMask));
    const __m128i firstValue = _mm_set1_epi8(char(first.value));
    const __m128i lastMask = _mm_set1_epi8(char(last.orMask));
    const __m128i lastValue = _mm_set1_epi8(char(last.value));
    for (; at + 15 <= lastStart; at += 16) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + at));
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + at + n - 1));
        const __m128i both =
            _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(heads, firstMask), firstValue),
                          _mm_cmpeq_epi8(_mm_or_si128(tails, lastMask), lastValue));
        for (unsigned bits = unsigned(_mm_movemask_epi8(both)); bits != 0; bits &= bits - 1)
            if (verify(at + __builtin_ctz(bits))) return true;
    }
#endif
    for (; at <= lastStart; ++at)
        if (first.matches(hay[at]) && last.matches(hay[at + n - 1]) && verify(at)) return true;
    return false;
}

// Calls verify(at) for each line start at or after from (a position right after a CR LF pair)
// whose bytes begin with needle (not empty), until it returns true. The LF before and the
// needle's first and last bytes are tested 16 positions at a time: the search keeps memchr
// speed whatever the text, where memmem slows to a crawl when pairs of the text's bytes share
// its table's slots with pairs of the needle's.
template <typename Verify>
bool anyLineStartingWith(QByteArrayView text, qsizetype from, QByteArrayView needle,
                         Verify verify) {
    const qsizetype n = needle.size();
    const auto* hay = reinterpret_cast<const unsigned char*>(text.data());
    const auto* pin = reinterpret_cast<const unsigned char*>(needle.data());
    const qsizetype lastStart = text.size() - n;
    auto startsLine = [&](qsizetype at) {
        return hay[at - 1] == '\n' && hay[at - 2] == '\r' &&
               std::memcmp(hay + at, pin, std::size_t(n)) == 0 && verify(at);
    };
    qsizetype at = std::max<qsizetype>(from, 2);
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i first = _mm_set1_epi8(char(pin[0]));
    const __m128i last = _mm_set1_epi8(char(pin[n - 1]));
    auto load = [&](qsizetype i) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i));
    };
    for (; at + 15 <= lastStart; at += 16) {
        const __m128i candidates = _mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi8(load(at - 1), lf), _mm_cmpeq_epi8(load(at), first)),
            _mm_cmpeq_epi8(load(at + n - 1), last));
        for (unsigned bits = unsigned(_mm_movemask_epi8(candidates)); bits != 0; bits &= bits - 1)
            if (startsLine(at + __builtin_ctz(bits))) return true;
    }
#endif
    for (; at <= lastStart; ++at)
        if (hay[at] == pin[0] && startsLine(at)) return true;
    return false;
}

}  // namespace

void CrLfLineIndex::reset(QByteArrayView text) {
    crs_.clear();
    for (qsizetype at = findCrLf(text, 0); at >= 0; at = findCrLf(text, at + 2)) crs_.push_back(at);
}

void CrLfLineIndex::edit(qsizetype from, qsizetype oldEnd, qsizetype newEnd, QByteArrayView window,
                         qsizetype windowStart) {
    // Pairs that touch the edited range start in [from - 1, oldEnd); those after it move.
    auto first = std::lower_bound(crs_.begin(), crs_.end(), from - 1);
    auto last = std::lower_bound(first, crs_.end(), oldEnd);
    const qsizetype delta = newEnd - oldEnd;
    for (auto it = last; it != crs_.end(); ++it) *it += delta;
    first = crs_.erase(first, last);

    std::vector<qsizetype> found;
    const QByteArrayView scanned = window.first(std::min(window.size(), newEnd + 1 - windowStart));
    for (qsizetype at = findCrLf(scanned, std::max<qsizetype>(0, from - 1 - windowStart));
         at >= 0 && at + windowStart < newEnd; at = findCrLf(scanned, at + 2))
        found.push_back(at + windowStart);
    crs_.insert(first, found.begin(), found.end());
}

qsizetype CrLfLineIndex::count(QByteArrayView text) const {
    const bool unterminatedLastLine = !text.isEmpty() && !crLfAt(text, text.size() - 2);
    return pairs() + (unterminatedLastLine ? 1 : 0);
}

qsizetype CrLfLineIndex::lineStart(qsizetype i) const {
    if (i < 0 || i > pairs()) return -1;
    return i == 0 ? 0 : crs_[std::size_t(i - 1)] + 2;
}

qsizetype CrLfLineIndex::lineEnd(qsizetype i, qsizetype textSize) const {
    return i < pairs() ? crs_[std::size_t(i)] : textSize;
}

qsizetype CrLfLineIndex::lineAt(qsizetype pos) const {
    return qsizetype(std::upper_bound(crs_.begin(), crs_.end(), pos - 2) - crs_.begin());
}

bool hasLineFromSecond(QByteArrayView text, QStringView content) {
    constexpr qsizetype Cap = PadText::MaxLineRead;
    if (content.size() > Cap) return false;       // a capped read is never that long
    if (content.contains(u"\r\n")) return false;  // no line holds a line break
    const qsizetype firstBreak = findCrLf(text, 0);
    if (firstBreak < 0 || firstBreak + 2 >= text.size()) return false;  // one line only

    // An empty line from the second on is a CR LF right after another one.
    if (content.isEmpty()) {
        for (qsizetype at = firstBreak; at >= 0; at = findCrLf(text, at + 2))
            if (crLfAt(text, at + 2)) return true;
        return false;
    }

    // A read capped in the middle of a surrogate pair ends with its high half: the bytes
    // searched for stop before it, and the decoded candidate settles the match.
    const bool capped = content.size() == Cap;
    const bool splitPair = capped && content.back().isHighSurrogate();
    const QStringView searched = splitPair ? content.chopped(1) : content;
    const QByteArray needle = encodeTextExact(searched);
    // Content that no bytes stand for is never a line of the decoded text.
    if (decodeTextExact(needle) != searched) return false;

    // Each line that starts with the needle is a candidate; the decoded line settles it.
    return anyLineStartingWith(text, firstBreak + 2, needle, [&](qsizetype at) {
        const qsizetype nextBreak = findCrLf(text, at);
        const qsizetype lineEnd = nextBreak < 0 ? text.size() : nextBreak;
        const qsizetype end = at + needle.size();
        if (end == lineEnd && !splitPair)
            return decodeTextExact(text.sliced(at, end - at)) == content;
        if (capped && end <= lineEnd) {
            const qsizetype readEnd = std::min(lineEnd, end + 4);
            return decodeTextExact(text.sliced(at, readEnd - at)).left(Cap) == content;
        }
        return false;
    });
}

namespace {

// Content that no bytes stand for (a surrogate half, escaped bytes that form a character
// together) can still be part of the text's code units, and so can one that starts with an
// escaped byte: its code unit is also the low half of some pairs. Such content is searched in
// the code units themselves.
bool containsCodeUnitsIgnoringAsciiCase(QByteArrayView text, QStringView content) {
    QString folded = decodeTextExact(text);
    foldAsciiUpper(folded.data(), folded.size());
    QString foldedContent = content.toString();
    foldAsciiUpper(foldedContent.data(), foldedContent.size());
    return findCodeUnits(folded, foldedContent) >= 0;
}

// The search for the exact UTF-8 of content, which starts with a character.
bool containsBytesIgnoringAsciiCase(QByteArrayView text, QByteArrayView content) {
    // Upper-cased byte by byte as compared: a folded copy of a large capture would cost more.
    const auto* needle = reinterpret_cast<const unsigned char*>(content.data());
    const qsizetype n = content.size();
    // A byte match is a match of code units when it starts and ends on characters.
    return anyCaselessCandidate(text, needle, n, [&](qsizetype at) {
        for (qsizetype k = 1; k + 1 < n; ++k)
            if (AsciiUpper[static_cast<unsigned char>(text[at + k])] != AsciiUpper[needle[k]])
                return false;
        return atCharacterBoundary(text, at) && atCharacterBoundary(text, at + n);
    });
}

}  // namespace

bool containsIgnoringAsciiCase(QByteArrayView text, QStringView content) {
    if (content.isEmpty() || text.isEmpty()) return false;
    const QByteArray needle = encodeTextExact(content);
    const bool startsWithEscapedByte =
        content.front().unicode() >= 0xDC80 && content.front().unicode() <= 0xDCFF;
    if (startsWithEscapedByte || decodeTextExact(needle) != content)
        return containsCodeUnitsIgnoringAsciiCase(text, content);
    return containsBytesIgnoringAsciiCase(text, needle);
}

bool containsIgnoringAsciiCase(QByteArrayView text, QByteArrayView content) {
    if (content.isEmpty() || text.isEmpty()) return false;
    // Bytes always decode to code units that encode back to them; only a first byte that
    // starts no character needs the search by code units.
    if (utf8SequenceLength(content, 0) == 0)
        return containsCodeUnitsIgnoringAsciiCase(text, decodeTextExact(content));
    return containsBytesIgnoringAsciiCase(text, content);
}

bool hasLineFromSecond(QByteArrayView text, QByteArrayView content) {
    // Every code unit takes at most three bytes: content longer than that is longer than any
    // capped line read, and is never decoded.
    if (content.size() > PadText::MaxLineRead * 3) return false;
    return hasLineFromSecond(text, QStringView(decodeTextExact(content)));
}

qsizetype utf16Length(QByteArrayView bytes) {
    qsizetype units = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            ++units;
            continue;
        }
        const int length = utf8SequenceLength(bytes, i);
        i += length > 0 ? length : 1;
        units += length == 4 ? 2 : 1;
    }
    return units;
}

qsizetype byteIndexOfUnit(QByteArrayView bytes, qsizetype units) {
    qsizetype i = 0;
    while (i < bytes.size() && units > 0) {
        const int length =
            static_cast<unsigned char>(bytes[i]) < 0x80 ? 1 : utf8SequenceLength(bytes, i);
        i += length > 0 ? length : 1;
        units -= length == 4 ? 2 : 1;
    }
    return i;
}

}  // namespace zazirev
