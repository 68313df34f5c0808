#include "pad/exact_text_edit.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "pad/line_breaks.h"

Q_LOGGING_CATEGORY(lcPad, "zazirev.pad", QtWarningMsg)

namespace zazirev {

ExactTextEdit::ExactTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    connect(document(), &QTextDocument::contentsChange, this, &ExactTextEdit::onContentsChange);
}

int ExactTextEdit::documentLength() const {
    return document()->characterCount() - 1;
}

void ExactTextEdit::SetText(const QString& text) {
    ++ownEdits_;
    setPlainText(text);
    markSingleUnitBreaks(text);
    --ownEdits_;
    pad_.setText(text);
    if (pad_.collapsedLength() != documentLength()) resyncFromDocument();
    Q_EMIT textEdited();
}

// setPlainText makes every break a block separator of the default kind (CR LF); the breaks of
// one code unit get their kind here, outside the undo history.
void ExactTextEdit::markSingleUnitBreaks(const QString& text) {
    QTextDocument* doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextBlock block = doc->begin();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    forEachBreak(text, [&](qsizetype, BreakKind kind) {
        block = block.next();
        if (kind == BreakKind::CrLf || !block.isValid()) return;
        cursor.setPosition(block.position() - 1);
        cursor.setPosition(block.position(), QTextCursor::KeepAnchor);
        cursor.setCharFormat(separatorFormat(kind));
    });
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(undo);
}

void ExactTextEdit::Clear() {
    ++ownEdits_;
    clear();
    --ownEdits_;
    pad_.clear();
    Q_EMIT textEdited();
}

void ExactTextEdit::Add(const QString& s) {
    const qsizetype oldSize = pad_.text().size();
    pad_.add(s);
    ++ownEdits_;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    insertWithBreaks(cursor, QStringView(pad_.text()).sliced(oldSize));
    cursor.endEditBlock();
    --ownEdits_;
    Q_EMIT textEdited();
}

void ExactTextEdit::insertExactly(QStringView text) {
    // The edit is mirrored like a typed one.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (cursor.hasSelection()) cursor.removeSelectedText();
    insertWithBreaks(cursor, text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

qsizetype ExactTextEdit::SelStart() const {
    return pad_.textFromCollapsed(textCursor().selectionStart());
}

qsizetype ExactTextEdit::SelLength() const {
    const QTextCursor cursor = textCursor();
    return pad_.textFromCollapsed(cursor.selectionEnd()) -
           pad_.textFromCollapsed(cursor.selectionStart());
}

void ExactTextEdit::SetSelection(qsizetype start, qsizetype length) {
    const qsizetype size = pad_.text().size();
    start = std::clamp<qsizetype>(start, 0, size);
    const qsizetype end = std::clamp<qsizetype>(start + std::max<qsizetype>(length, 0), 0, size);
    QTextCursor cursor(document());
    cursor.setPosition(int(pad_.collapsedFromText(start)));
    cursor.setPosition(int(pad_.collapsedFromText(end)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void ExactTextEdit::keyPressEvent(QKeyEvent* event) {
    // Enter types CR LF whatever kind of break the text around it uses.
    if (!isReadOnly() && event->matches(QKeySequence::InsertParagraphSeparator)) {
        insertExactly(u"\r\n");
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ExactTextEdit::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source || !source->hasText()) return;
    insertExactly(source->text());
}

QMimeData* ExactTextEdit::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    const qsizetype begin = pad_.textFromCollapsed(cursor.selectionStart());
    const qsizetype end = pad_.textFromCollapsed(cursor.selectionEnd());
    auto* data = new QMimeData;
    data->setText(pad_.text().sliced(begin, end - begin));
    return data;
}

void ExactTextEdit::onContentsChange(int position, int charsRemoved, int charsAdded) {
    if (ownEdits_ > 0) return;
    // The document may report its final, implicit separator as part of the change: the
    // unchanged tail, measured from the old and the new length, fixes the real range.
    const qsizetype oldLength = pad_.collapsedLength();
    const qsizetype newLength = documentLength();
    const qsizetype oldEnd = std::min<qsizetype>(qsizetype(position) + charsRemoved, oldLength);
    const qsizetype newEnd = newLength - (oldLength - oldEnd);
    if (position < 0 || position > oldEnd || newEnd < position ||
        newEnd > qsizetype(position) + charsAdded) {
        resyncFromDocument();
        Q_EMIT textEdited();
        return;
    }
    const qsizetype textBegin = pad_.textFromCollapsed(position);
    const qsizetype textEnd = pad_.textFromCollapsed(oldEnd);
    const QString inserted = exactDocumentText(position, newEnd);
    // Format-only changes report the range as removed and added again.
    if (QStringView(pad_.text()).sliced(textBegin, textEnd - textBegin) == inserted) return;
    pad_.replace(textBegin, textEnd - textBegin, inserted);
    if (pad_.collapsedLength() != newLength) resyncFromDocument();
    Q_EMIT textEdited();
}

QString ExactTextEdit::exactDocumentText(qsizetype from, qsizetype to) const {
    QString out;
    QTextBlock block = document()->findBlock(int(from));
    qsizetype pos = from;
    while (pos < to && block.isValid()) {
        const qsizetype blockStart = block.position();
        const QString blockText = block.text();
        const qsizetype blockEnd = blockStart + blockText.size();  // where its separator is
        const qsizetype takeEnd = std::min(to, blockEnd);
        if (takeEnd > pos) out += QStringView(blockText).sliced(pos - blockStart, takeEnd - pos);
        pos = std::max(pos, takeEnd);
        if (pos < to && pos == blockEnd) {
            block = block.next();
            if (!block.isValid()) break;
            out += breakText(separatorKind(block.charFormat()));
            ++pos;
        }
    }
    return out;
}

void ExactTextEdit::resyncFromDocument() {
    qCWarning(lcPad) << "the editor's text model disagreed with its document; read it again";
    pad_.setText(exactDocumentText(0, documentLength()));
}

}  // namespace zazirev
