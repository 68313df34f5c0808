#pragma once

#include <QPlainTextEdit>

#include "pad/pad_text.h"

namespace zazirev {

// The pad: a plain-text editor whose text is kept exactly in a PadText. The widget shows CR LF,
// LF, CR (and U+2029) as line breaks; edits made in the widget are mirrored into the PadText, so
// the text is never taken back out of the widget.
class TZazevMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TZazevMemo(QWidget* parent = nullptr);

    // true: typed characters are inserted; false: each replaces the character after the caret.
    bool InsertOn = true;

    // The line model.
    const PadText& padText() const { return pad_; }
    const QString& Text() const { return pad_.text(); }
    void SetText(const QString& text);
    void Clear();
    qsizetype Count() const { return pad_.count(); }
    QString Line(qsizetype i) const { return pad_.line(i); }
    void Add(const QString& s);

    void SelectLine(qsizetype line);
    void SelectCurrentLine();
    void ScrollAtEnd();
    void SortLines();
    void CopyToClipboardAll();
    void SetMargins(int leftMargin, int rightMargin, int topBottomMargin);

    // Selection in the text's code units (CR LF counts two).
    qsizetype SelStart() const;
    qsizetype SelLength() const;
    void SetSelection(qsizetype start, qsizetype length);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    PadText pad_;
};

}  // namespace zazirev
