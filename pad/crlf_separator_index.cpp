#include "pad/crlf_separator_index.h"

#include <algorithm>

namespace zazirev {

qsizetype CrLfSeparatorIndex::textFromDocument(qsizetype documentPos) const {
    const auto before = std::lower_bound(positions_.begin(), positions_.end(), documentPos);
    return documentPos + qsizetype(before - positions_.begin());
}

qsizetype CrLfSeparatorIndex::documentFromText(qsizetype textPos) const {
    // Separator k sits at text position positions_[k] + k; those wholly before textPos end at
    // or before it. The text positions rise with k, so the count is found by bisection.
    qsizetype low = 0;
    qsizetype high = size();
    while (low < high) {
        const qsizetype mid = low + (high - low) / 2;
        if (positions_[std::size_t(mid)] + mid + 2 <= textPos)
            low = mid + 1;
        else
            high = mid;
    }
    return textPos - low;
}

void CrLfSeparatorIndex::replace(qsizetype from, qsizetype oldEnd, qsizetype newEnd,
                                 const std::vector<qsizetype>& inserted) {
    auto first = std::lower_bound(positions_.begin(), positions_.end(), from);
    auto last = std::lower_bound(first, positions_.end(), oldEnd);
    const qsizetype delta = newEnd - oldEnd;
    for (auto it = last; it != positions_.end(); ++it) *it += delta;
    first = positions_.erase(first, last);
    positions_.insert(first, inserted.begin(), inserted.end());
}

void CrLfSeparatorIndex::append(const std::vector<qsizetype>& positions) {
    positions_.insert(positions_.end(), positions.begin(), positions.end());
}

}  // namespace zazirev
