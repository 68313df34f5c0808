#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <initializer_list>

#include "pad/pad_bytes.h"
#include "pad/scintilla.h"

class QMenu;

namespace zazirev {

// The pad: a plain-text editor over Scintilla's byte buffer, which holds the exact UTF-8 of the
// pad's text and is its only copy. Lone CR and LF, NUL and bytes that are not UTF-8 stay as
// they are; the line model (CR LF only) has an index of its own. Captures, loads and Clear are
// not undoable: Ctrl+Z and Ctrl+Y undo and redo the user's own edits only.
//
// The Insert key switches an overwrite typing mode, Ctrl+A selects all whatever other
// modifiers are held. Positions and lengths in the methods are UTF-16 code units of the text.
class TZazevMemo : public QsciScintillaBase {
    Q_OBJECT
public:
    explicit TZazevMemo(QWidget* parent = nullptr);

    // true: typed characters are inserted; false: each replaces the character after the caret.
    bool InsertOn = true;

    // The pad's bytes in place: valid until the next change of the text.
    QByteArrayView Bytes() const;
    QString Text() const;
    // Replaces the whole text unchanged; clears the undo history.
    void SetText(const QString& text);
    // The same with the text's UTF-8 bytes, however many NULs they hold.
    void SetBytes(QByteArrayView bytes);
    void Clear();
    qsizetype Count() const;
    // Line i without its CR LF, at most 4096 code units; empty when there is no line i.
    QString Line(qsizetype i) const;
    // Appends s + CR LF when the text is empty or ends with CR LF, else CR LF + s. Not undoable;
    // when the view showed the end of the text it follows, the caret stays.
    void Add(const QString& s);
    // Add with s given as the exact UTF-8 of its pieces, one after the other: a large entry
    // goes into the buffer without being decoded or joined first.
    void AddBytes(std::initializer_list<QByteArrayView> pieces);

    qsizetype SelStart() const;
    qsizetype SelLength() const;
    void SetSelection(qsizetype start, qsizetype length);

    // Selects line i without its line break (at most 4096 code units). Does nothing when the
    // text has no line i.
    void SelectLine(qsizetype line);
    void SelectCurrentLine();
    // Scrolls the view to the end of the text; the caret and the selection stay.
    void ScrollAtEnd();
    // Sorts the lines, whole and of any length, by the user's locale ignoring case; the result
    // is every line followed by CR LF.
    void SortLines();
    // Copies the whole exact text to the clipboard; the caret ends at 0 with nothing selected.
    void CopyToClipboardAll();
    // Sets the area inside the control in which text is laid out (pixels).
    void SetMargins(int leftMargin, int rightMargin, int topBottomMargin);

    bool isReadOnly() const;
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    // Whether the context menu offers Paste; asked instead of the clipboard, whose owner may
    // not answer. Offered always when unset.
    void setPasteAvailable(std::function<bool()> available) {
        pasteAvailable_ = std::move(available);
    }

    // The line that holds the caret, and the caret's and anchor's code-unit offsets in it
    // (clamped to the line); what input methods and screen readers are told.
    struct CaretLine {
        QString text;
        int caret = 0;
        int anchor = 0;
    };
    CaretLine caretLine() const;

public Q_SLOTS:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;

private:
    // The CR LF index of the current text.
    const CrLfLineIndex& lines() const;
    void useNewDocument(qsizetype capacity);
    void bindKeys();
    void applyFont();
    qsizetype bytePosOfUnit(qsizetype units) const;
    qsizetype unitOfBytePos(qsizetype pos) const;
    QByteArrayView selectedBytes() const;
    // Replaces the selection with bytes as one undoable edit, the caret after them.
    void replaceSelectionExactly(QByteArrayView bytes);
    void pasteFrom(int mode);
    // Selects up to n characters after the caret, not past its line's end unless crossLineEnd,
    // so that what comes next replaces them.
    void selectForOverwrite(int n, bool crossLineEnd);
    bool showsEnd() const;

    mutable CrLfLineIndex lines_;
    mutable bool linesStale_ = false;
    std::function<bool()> pasteAvailable_;
};

}  // namespace zazirev
