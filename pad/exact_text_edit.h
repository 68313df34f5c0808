#pragma once

#include <QPlainTextEdit>

#include "pad/crlf_separator_index.h"
#include "pad/pad_text.h"

class QMimeData;
class QTextCursor;

namespace zazirev {

// A plain-text editor whose text is kept exactly in a PadText.
//
// The document shows CR LF, LF, CR and U+2029 (and U+FDD0, U+FDD1, which QTextDocument also
// turns into blocks) as line breaks; each block separator carries the kind of break it stands
// for in its character format, so undo and redo bring back the exact break. Edits made in the
// widget (typing, deleting, paste, drop, undo, redo) are mirrored into the PadText from the
// document's change notification; the text is never taken back out of the widget (toPlainText
// would turn U+2028, U+2029 and no-break spaces into other characters). Enter types CR LF, a
// paste inserts the clipboard text's code units exactly, and a copy takes the exact selection.
//
// When an edit puts a lone CR right before a lone LF, the text holds one CR LF from then on
// while the document goes on showing two breaks until the next SetText.
class ExactTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ExactTextEdit(QWidget* parent = nullptr);

    const PadText& padText() const { return pad_; }
    const QString& Text() const { return pad_.text(); }
    // Replaces the whole text unchanged; clears the undo history.
    void SetText(const QString& text);
    void Clear();
    qsizetype Count() const { return pad_.count(); }
    QString Line(qsizetype i) const { return pad_.line(i); }
    // Appends s by the line rule of PadText::add, as one edit at the end of the document.
    void Add(const QString& s);

    // Selection in the text's code units (CR LF counts two).
    qsizetype SelStart() const;
    qsizetype SelLength() const;
    void SetSelection(qsizetype start, qsizetype length);

    // Replaces the selection with text, code unit for code unit, as one undoable edit.
    void insertExactly(QStringView text);

Q_SIGNALS:
    // Emitted after every change of the exact text, whether typed, pasted, undone or set.
    void textEdited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void onContentsChange(int position, int charsRemoved, int charsAdded);
    // The exact text of the document range [from, to), breaks read from their formats;
    // appends the positions of its CR LF separators to crLfSeparators.
    QString exactDocumentText(qsizetype from, qsizetype to,
                              std::vector<qsizetype>& crLfSeparators) const;
    void resyncFromDocument();
    void markSingleUnitBreaks(const QString& text);
    qsizetype documentLength() const;
    qsizetype documentFromText(qsizetype textPos) const;
    qsizetype textFromDocument(qsizetype documentPos) const;

    PadText pad_;
    CrLfSeparatorIndex crLfSeparators_;
    // Above 0 while this class edits the document itself and updates pad_ directly.
    int ownEdits_ = 0;
};

}  // namespace zazirev
