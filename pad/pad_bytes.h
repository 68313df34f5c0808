#pragma once
// The pad's line model and duplicate tests over its UTF-8 bytes: the editor's own buffer, read in
// place. The bytes are the exact encoding of the pad's UTF-16 text (an invalid byte stands for
// one code unit), so the rules that count code units are kept by decoding only what they read.

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <vector>

namespace zazirev {

// Where the CR LF pairs of a byte text are: the byte index of each CR, ascending. Lines are the
// pieces between pairs; an empty piece after a final pair is not a line, the empty text has
// none. Kept in step with edits, so a line is found without a scan.
class CrLfLineIndex {
public:
    void reset(QByteArrayView text);
    // The bytes [from, oldEnd) became [from, newEnd). window holds the text after the edit from
    // byte windowStart on, covering at least [from - 1, newEnd + 1) where the text has it.
    void edit(qsizetype from, qsizetype oldEnd, qsizetype newEnd, QByteArrayView window,
              qsizetype windowStart);

    qsizetype pairs() const { return qsizetype(crs_.size()); }
    qsizetype count(QByteArrayView text) const;
    // Byte index at which line i starts (i == pairs() gives the piece after the last pair);
    // -1 when there is no such piece.
    qsizetype lineStart(qsizetype i) const;
    // Byte index at which line i ends, before its CR LF.
    qsizetype lineEnd(qsizetype i, qsizetype textSize) const;
    // Line that holds byte index pos (the CR and LF of a pair belong to the line they end).
    qsizetype lineAt(qsizetype pos) const;
    const std::vector<qsizetype>& crs() const { return crs_; }

private:
    std::vector<qsizetype> crs_;
};

// Whole-line duplicate test: whether some line i >= 1, read as at most 4096 code units, equals
// content exactly.
bool hasLineFromSecond(QByteArrayView text, QStringView content);
// Search-everywhere duplicate test: whether content occurs in text, the ASCII letters a to z
// compared without case; false when either is empty.
bool containsIgnoringAsciiCase(QByteArrayView text, QStringView content);
// The same two tests with content given as its exact UTF-8 bytes (see encodeTextExact), which
// a large capture is tested as without being decoded.
bool hasLineFromSecond(QByteArrayView text, QByteArrayView content);
bool containsIgnoringAsciiCase(QByteArrayView text, QByteArrayView content);

// Number of UTF-16 code units that the bytes decode to, and the byte index at which code unit
// `units` starts (a position inside a character moves to its end).
qsizetype utf16Length(QByteArrayView bytes);
qsizetype byteIndexOfUnit(QByteArrayView bytes, qsizetype units);

}  // namespace zazirev
