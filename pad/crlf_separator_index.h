#pragma once

#include <QtGlobal>
#include <vector>

namespace zazirev {

// Where the editor's document stands for CR LF: the document positions of the block
// separators that mean CR LF, two code units of the text each. Every other document character
// is one code unit. Kept from the document itself rather than derived from the text, because
// a lone CR that an edit puts before a lone LF makes one CR LF in the text while the document
// still shows two separators.
class CrLfSeparatorIndex {
public:
    void assign(std::vector<qsizetype> positions) { positions_ = std::move(positions); }
    void clear() { positions_.clear(); }
    qsizetype size() const { return qsizetype(positions_.size()); }

    // Text position of a document position.
    qsizetype textFromDocument(qsizetype documentPos) const;
    // Document position of a text position; a position inside a CR LF maps after its separator.
    qsizetype documentFromText(qsizetype textPos) const;

    // The document range [from, oldEnd) became [from, newEnd); inserted holds the positions of
    // the CR LF separators in the new range, ascending.
    void replace(qsizetype from, qsizetype oldEnd, qsizetype newEnd,
                 const std::vector<qsizetype>& inserted);
    // Separators added at the end of the document, ascending.
    void append(const std::vector<qsizetype>& positions);

private:
    std::vector<qsizetype> positions_;
};

}  // namespace zazirev
