#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace zazirev {

// The pad's text, kept exactly as it was captured or typed.
//
// CR LF separates lines; a lone CR or LF is an ordinary character of its line. An empty piece
// after a final CR LF is not a line, and the empty text has no lines. Positions and lengths are
// UTF-16 code units.
//
// The duplicate tests never split the text: they search it at memmem speed. Derived data (the
// number of CR LF pairs, the line index, the case-folded mirror) is cached; add() extends it in
// step with the text, other edits patch or drop it.
class PadText {
public:
    // A line read returns at most this many code units.
    static constexpr qsizetype MaxLineRead = 4096;

    const QString& text() const { return text_; }
    void setText(const QString& text);
    void clear();

    // Number of lines.
    qsizetype count() const;
    // Line i (0-based) without its line break, at most MaxLineRead code units; empty when
    // there is no line i.
    QString line(qsizetype i) const;
    // The whole line i, however long; empty when there is no line i.
    QStringView fullLine(qsizetype i) const;
    // Code-unit index at which line i starts: 0 for line 0, else the index after the i-th
    // CR LF. The empty piece after a final CR LF has a start too (i == count()). -1 when the
    // text has fewer than i CR LF pairs.
    qsizetype lineStart(qsizetype i) const;
    // Line that holds code-unit index pos (the CR and LF of a break belong to the line they
    // end; pos == size after a final CR LF gives count()).
    qsizetype lineAt(qsizetype pos) const;

    // Appends s + CR LF when the text is empty or ends with CR LF, else CR LF + s.
    void add(const QString& s);
    // Replaces len code units at pos (an edit made in the editor). pos and len are clamped to
    // the text.
    void replace(qsizetype pos, qsizetype len, QStringView with);

    // Whole-line duplicate test: whether some line i >= 1, read with the MaxLineRead cap,
    // equals content exactly.
    bool hasLineFromSecond(QStringView content) const;
    // Search-everywhere duplicate test: PosText(content, text()) > 0.
    bool containsIgnoringAsciiCase(QStringView content) const;

private:
    void invalidateCaches();
    qsizetype crlfCount() const;
    // Starts of the pieces between CR LF pairs: 0, then the index after each CR LF.
    const std::vector<qsizetype>& pieceStarts() const;

    QString text_;
    mutable qsizetype cachedCrlfCount_ = 0;
    mutable bool crlfCountValid_ = true;
    mutable std::vector<qsizetype> pieceStarts_{0};
    mutable bool pieceStartsValid_ = true;
    mutable QString foldedMirror_;
    mutable bool foldedMirrorValid_ = true;
};

// Number of CR LF pairs in text.
qsizetype countCrLf(QStringView text);

}  // namespace zazirev
