#include "pad/pad_text.h"

#include <algorithm>

#include "pad/text_search.h"

namespace zazirev {

namespace {

constexpr QStringView CrLf = u"\r\n";
constexpr QStringView EmptyLineBetweenBreaks = u"\r\n\r\n";

bool crLfAt(QStringView text, qsizetype i) {
    return i >= 0 && i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n';
}

bool endsWithCrLf(QStringView text) {
    return crLfAt(text, text.size() - 2);
}

// Calls visit(index) for each CR LF pair in text, in order.
template <typename Visit>
void forEachCrLf(QStringView text, Visit visit) {
    for (qsizetype at = findCodeUnits(text, CrLf); at >= 0; at = findCodeUnits(text, CrLf, at + 2))
        visit(at);
}

QString foldedCopy(QStringView text) {
    QString folded = text.toString();
    foldAsciiUpper(folded.data(), folded.size());
    return folded;
}

}  // namespace

qsizetype countCrLf(QStringView text) {
    qsizetype n = 0;
    forEachCrLf(text, [&n](qsizetype) { ++n; });
    return n;
}

void PadText::setText(const QString& text) {
    text_ = text;
    invalidateCaches();
}

void PadText::clear() {
    text_.clear();
    cachedCrlfCount_ = 0;
    crlfCountValid_ = true;
    pieceStarts_.assign(1, 0);
    pieceStartsValid_ = true;
    foldedMirror_.clear();
    foldedMirrorValid_ = true;
}

void PadText::invalidateCaches() {
    crlfCountValid_ = false;
    pieceStartsValid_ = false;
    pieceStarts_.clear();
    pieceStarts_.shrink_to_fit();
    foldedMirrorValid_ = false;
    foldedMirror_.clear();
    foldedMirror_.squeeze();
}

qsizetype PadText::crlfCount() const {
    if (!crlfCountValid_) {
        cachedCrlfCount_ =
            pieceStartsValid_ ? qsizetype(pieceStarts_.size()) - 1 : countCrLf(text_);
        crlfCountValid_ = true;
    }
    return cachedCrlfCount_;
}

const std::vector<qsizetype>& PadText::pieceStarts() const {
    if (!pieceStartsValid_) {
        pieceStarts_.clear();
        if (crlfCountValid_) pieceStarts_.reserve(std::size_t(cachedCrlfCount_) + 1);
        pieceStarts_.push_back(0);
        forEachCrLf(text_, [this](qsizetype at) { pieceStarts_.push_back(at + 2); });
        pieceStartsValid_ = true;
    }
    return pieceStarts_;
}

qsizetype PadText::count() const {
    const bool unterminatedLastLine = !text_.isEmpty() && !endsWithCrLf(text_);
    return crlfCount() + (unterminatedLastLine ? 1 : 0);
}

QStringView PadText::fullLine(qsizetype i) const {
    if (i < 0 || i >= count()) return {};
    const std::vector<qsizetype>& starts = pieceStarts();
    const qsizetype begin = starts[std::size_t(i)];
    const qsizetype end =
        std::size_t(i) + 1 < starts.size() ? starts[std::size_t(i) + 1] - 2 : text_.size();
    return QStringView(text_).sliced(begin, end - begin);
}

QString PadText::line(qsizetype i) const {
    return fullLine(i).left(MaxLineRead).toString();
}

qsizetype PadText::lineStart(qsizetype i) const {
    const std::vector<qsizetype>& starts = pieceStarts();
    if (i < 0 || std::size_t(i) >= starts.size()) return -1;
    return starts[std::size_t(i)];
}

qsizetype PadText::lineAt(qsizetype pos) const {
    pos = std::clamp<qsizetype>(pos, 0, text_.size());
    const std::vector<qsizetype>& starts = pieceStarts();
    return qsizetype(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
}

void PadText::add(const QString& s) {
    const qsizetype oldSize = text_.size();
    if (text_.isEmpty() || endsWithCrLf(text_)) {
        text_ += s;
        text_ += CrLf;
    } else {
        text_ += CrLf;
        text_ += s;
    }
    // The added piece starts with s after a CR LF (or at the start), or with CR LF after a
    // text that does not end in one: no CR LF pair straddles the join, so the caches grow by
    // what the piece holds.
    const QStringView added = QStringView(text_).sliced(oldSize);
    if (crlfCountValid_ || pieceStartsValid_) {
        qsizetype pairs = 0;
        forEachCrLf(added, [&](qsizetype at) {
            ++pairs;
            if (pieceStartsValid_) pieceStarts_.push_back(oldSize + at + 2);
        });
        if (crlfCountValid_) cachedCrlfCount_ += pairs;
    }
    if (foldedMirrorValid_) {
        const qsizetype mirrorSize = foldedMirror_.size();
        foldedMirror_ += added;
        foldAsciiUpper(foldedMirror_.data() + mirrorSize, added.size());
    }
}

void PadText::replace(qsizetype pos, qsizetype len, QStringView with) {
    pos = std::clamp<qsizetype>(pos, 0, text_.size());
    len = std::clamp<qsizetype>(len, 0, text_.size() - pos);
    if (len == 0 && with.isEmpty()) return;

    // Only CR LF pairs that touch the replaced range can change: they lie in the range widened
    // by one code unit on each side.
    const qsizetype windowBegin = std::max<qsizetype>(0, pos - 1);
    auto window = [&](qsizetype replacedLength) {
        const qsizetype end = std::min<qsizetype>(text_.size(), pos + replacedLength + 1);
        return QStringView(text_).sliced(windowBegin, end - windowBegin);
    };
    const qsizetype pairsBefore = crlfCountValid_ ? countCrLf(window(len)) : 0;

    text_.replace(pos, len, with.data(), with.size());

    const QStringView newWindow = window(with.size());
    if (crlfCountValid_) cachedCrlfCount_ += countCrLf(newWindow) - pairsBefore;
    if (pieceStartsValid_) {
        // Starts after pairs touching the old range lie in [pos + 1, pos + len + 2).
        auto first = std::lower_bound(pieceStarts_.begin() + 1, pieceStarts_.end(), pos + 1);
        auto last = std::lower_bound(first, pieceStarts_.end(), pos + len + 2);
        const qsizetype delta = with.size() - len;
        for (auto it = last; it != pieceStarts_.end(); ++it) *it += delta;
        std::vector<qsizetype> inserted;
        forEachCrLf(newWindow, [&](qsizetype at) { inserted.push_back(windowBegin + at + 2); });
        first = pieceStarts_.erase(first, last);
        pieceStarts_.insert(first, inserted.begin(), inserted.end());
    }
    if (foldedMirrorValid_) {
        const QString folded = foldedCopy(with);
        foldedMirror_.replace(pos, len, folded);
    }
}

bool PadText::hasLineFromSecond(QStringView content) const {
    if (content.size() > MaxLineRead) return false;       // a capped read is never that long
    if (findCodeUnits(content, CrLf) >= 0) return false;  // no line holds a line break

    const QStringView text = text_;
    const qsizetype firstBreak = findCodeUnits(text, CrLf);
    if (firstBreak < 0) return false;
    const qsizetype secondLineStart = firstBreak + 2;
    if (secondLineStart >= text.size()) return false;  // one line only

    // An empty line from the second on is a CR LF that directly follows another one (the empty
    // piece after a final CR LF is not a line).
    if (content.isEmpty()) return findCodeUnits(text, EmptyLineBetweenBreaks, firstBreak) >= 0;

    // Each occurrence of content that starts a line and ends it (or fills the capped read of a
    // longer line) is a match. After a miss the search goes on from the next line, so every
    // part of the text is searched about once.
    const qsizetype length = content.size();
    qsizetype from = secondLineStart;
    for (;;) {
        const qsizetype at = findCodeUnits(text, content, from);
        if (at < 0) return false;
        if (crLfAt(text, at - 2)) {
            const qsizetype end = at + length;
            if (end == text.size() || crLfAt(text, end)) return true;
            const bool endsInsideBreak = content.back() == u'\r' && text[end] == u'\n';
            if (length == MaxLineRead && !endsInsideBreak) return true;
        }
        const qsizetype nextBreak = findCodeUnits(text, CrLf, at - 1);
        if (nextBreak < 0) return false;
        from = nextBreak + 2;
    }
}

bool PadText::containsIgnoringAsciiCase(QStringView content) const {
    if (content.isEmpty() || text_.isEmpty()) return false;
    if (!foldedMirrorValid_) {
        foldedMirror_ = foldedCopy(text_);
        foldedMirrorValid_ = true;
    }
    return findCodeUnits(foldedMirror_, foldedCopy(content)) >= 0;
}

}  // namespace zazirev
