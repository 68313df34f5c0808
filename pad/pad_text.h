#pragma once

#include <QString>
#include <QStringView>

namespace zazirev {

// The pad's text, kept exactly as it was captured or typed.
//
// CR LF separates lines; a lone CR or LF is an ordinary character of its line. An empty piece
// after a final CR LF is not a line, and the empty text has no lines. Positions and lengths are
// UTF-16 code units.
class PadText {
public:
    // A line read returns at most this many code units.
    static constexpr qsizetype MaxLineRead = 4096;

    const QString& text() const { return text_; }
    void setText(const QString& text);
    void clear();

    // Number of lines.
    qsizetype count() const;
    // Line i (0-based) without its line break, at most MaxLineRead code units.
    QString line(qsizetype i) const;
    // The whole line i, however long.
    QStringView fullLine(qsizetype i) const;
    // Code-unit index at which line i starts.
    qsizetype lineStart(qsizetype i) const;
    // Line that holds code-unit index pos.
    qsizetype lineAt(qsizetype pos) const;

    // Appends s + CR LF when the text is empty or ends with CR LF, else CR LF + s.
    void add(const QString& s);
    // Replaces len code units at pos (an edit made in the editor).
    void replace(qsizetype pos, qsizetype len, QStringView with);

    // Whole-line duplicate test: whether some line i >= 1, read with the MaxLineRead cap,
    // equals content exactly.
    bool hasLineFromSecond(QStringView content) const;
    // Search-everywhere duplicate test: PosText(content, text()) > 0.
    bool containsIgnoringAsciiCase(QStringView content) const;

private:
    QString text_;
    // Derived data kept for speed is declared by the implementation (mutable caches).
    mutable qsizetype cachedCount_ = -1;
    mutable QString foldedMirror_;
    mutable bool foldedMirrorValid_ = false;
};

}  // namespace zazirev
