#include "capture/clipboard_text.h"

#include <utility>

#include "storage/text_file.h"

namespace zazirev {

namespace {

unsigned codeOf(char byte) {
    return static_cast<unsigned char>(byte);
}
unsigned codeOf(QChar unit) {
    return unit.unicode();
}

// The bounds [begin, end) of what remains of a run of units once blanks are cut at both ends.
template <typename Units>
std::pair<qsizetype, qsizetype> unblankedSpan(Units units) {
    auto isBlank = [&](qsizetype i) { return codeOf(units[i]) <= 0x20; };
    qsizetype begin = 0;
    qsizetype end = units.size();
    while (begin < end && isBlank(begin)) ++begin;
    while (end > begin && isBlank(end - 1)) --end;
    return {begin, end};
}

}  // namespace

ClipboardText ClipboardText::fromExactUtf8(QByteArray bytes) {
    ClipboardText text;
    text.utf8_ = std::move(bytes);
    return text;
}

QString ClipboardText::toString() const {
    return utf8_ ? decodeTextExact(*utf8_) : utf16_;
}

QByteArray ClipboardText::toExactUtf8() const {
    return utf8_ ? *utf8_ : encodeTextExact(utf16_);
}

void ClipboardText::trimBlanks() {
    if (utf8_) {
        const auto [begin, end] = unblankedSpan(QByteArrayView(*utf8_));
        // In place: the bytes may be most of the memory the capture takes, and are not copied
        // unless someone else still holds them.
        utf8_->truncate(end);
        utf8_->remove(0, begin);
        return;
    }
    const auto [begin, end] = unblankedSpan(QStringView(utf16_));
    if (begin > 0 || end < utf16_.size()) utf16_ = utf16_.sliced(begin, end - begin);
}

}  // namespace zazirev
