#include "pad/exact_text_edit.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <utility>

#include "pad/line_breaks.h"

Q_LOGGING_CATEGORY(lcPad, "zazirev.pad", QtWarningMsg)

namespace zazirev {

ExactTextEdit::ExactTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    connect(document(), &QTextDocument::contentsChange, this, &ExactTextEdit::onContentsChange);
}

qsizetype ExactTextEdit::documentLength() const {
    return document()->characterCount() - 1;
}

qsizetype ExactTextEdit::documentFromText(qsizetype textPos) const {
    return crLfSeparators_.documentFromText(std::clamp<qsizetype>(textPos, 0, pad_.text().size()));
}

qsizetype ExactTextEdit::textFromDocument(qsizetype documentPos) const {
    return crLfSeparators_.textFromDocument(documentPos);
}

void ExactTextEdit::SetText(const QString& text) {
    // The document is filled directly rather than through QPlainTextEdit::setPlainText: that
    // one then stamps the caret's character format on every fragment of the document, a pass
    // over all of it that also gives every separator the break kind the caret happened to sit
    // after (an LF, say) when the caret was at the start of an empty line.
    ++ownEdits_;
    QTextDocument* doc = document();
    doc->setPlainText(text);  // also clears the undo history
    markSingleUnitBreaks(text);
    doc->setModified(false);
    setTextCursor(QTextCursor(doc));
    --ownEdits_;
    pad_.setText(text);
    if (pad_.text().size() - crLfSeparators_.size() != documentLength()) resyncFromDocument();
    Q_EMIT textEdited();
}

// setPlainText makes every break a block separator of the default kind (CR LF); the breaks of
// one code unit get their kind here, outside the undo history. Texts with CR LF breaks only
// (the usual case) need no document edit at all.
void ExactTextEdit::markSingleUnitBreaks(const QString& text) {
    QTextDocument* doc = document();
    std::vector<qsizetype> crLfPositions;
    std::vector<std::pair<int, BreakKind>> singleUnitBreaks;  // block after it, kind
    qsizetype breaks = 0;
    forEachBreak(text, [&](qsizetype at, BreakKind kind) {
        if (kind == BreakKind::CrLf)
            crLfPositions.push_back(at - qsizetype(crLfPositions.size()));
        else
            singleUnitBreaks.emplace_back(int(breaks + 1), kind);
        ++breaks;
    });
    if (!singleUnitBreaks.empty()) {
        const bool undo = doc->isUndoRedoEnabled();
        doc->setUndoRedoEnabled(false);
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        QTextBlock block = doc->begin();
        int number = 0;
        for (const auto& [blockNumber, kind] : singleUnitBreaks) {
            // Near blocks by walking, far ones by the block map's lookup.
            if (blockNumber - number > 32) {
                block = doc->findBlockByNumber(blockNumber);
                number = blockNumber;
            }
            for (; block.isValid() && number < blockNumber; ++number) block = block.next();
            if (!block.isValid()) break;
            cursor.setPosition(block.position() - 1);
            cursor.setPosition(block.position(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(separatorFormat(kind));
        }
        cursor.endEditBlock();
        doc->setUndoRedoEnabled(undo);
    }
    crLfSeparators_.assign(std::move(crLfPositions));
}

void ExactTextEdit::Clear() {
    ++ownEdits_;
    clear();
    --ownEdits_;
    pad_.clear();
    crLfSeparators_.clear();
    Q_EMIT textEdited();
}

void ExactTextEdit::Add(const QString& s) {
    const qsizetype oldSize = pad_.text().size();
    pad_.add(s);
    std::vector<qsizetype> added;
    ++ownEdits_;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    insertWithBreaks(cursor, QStringView(pad_.text()).sliced(oldSize), added);
    cursor.endEditBlock();
    --ownEdits_;
    crLfSeparators_.append(added);
    Q_EMIT textEdited();
}

void ExactTextEdit::insertExactly(QStringView text) {
    // The document change is mirrored like a typed one.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (cursor.hasSelection()) cursor.removeSelectedText();
    std::vector<qsizetype> unused;
    insertWithBreaks(cursor, text, unused);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

qsizetype ExactTextEdit::SelStart() const {
    return textFromDocument(textCursor().selectionStart());
}

qsizetype ExactTextEdit::SelLength() const {
    const QTextCursor cursor = textCursor();
    return textFromDocument(cursor.selectionEnd()) - textFromDocument(cursor.selectionStart());
}

void ExactTextEdit::SetSelection(qsizetype start, qsizetype length) {
    const qsizetype end = std::max(start, start + std::max<qsizetype>(length, 0));
    QTextCursor cursor(document());
    cursor.setPosition(int(documentFromText(start)));
    cursor.setPosition(int(documentFromText(end)), QTextCursor::KeepAnchor);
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
    const qsizetype begin = SelStart();
    auto* data = new QMimeData;
    data->setText(pad_.text().sliced(begin, SelLength()));
    return data;
}

void ExactTextEdit::onContentsChange(int position, int charsRemoved, int charsAdded) {
    if (ownEdits_ > 0) return;
    // The document may report its final, implicit separator as part of the change: the
    // unchanged tail, measured from the old and the new length, fixes the real range.
    const qsizetype oldLength = pad_.text().size() - crLfSeparators_.size();
    const qsizetype newLength = documentLength();
    const qsizetype oldEnd = std::min<qsizetype>(qsizetype(position) + charsRemoved, oldLength);
    const qsizetype newEnd = newLength - (oldLength - oldEnd);
    if (position < 0 || position > oldEnd || newEnd < position ||
        newEnd > qsizetype(position) + charsAdded) {
        resyncFromDocument();
        Q_EMIT textEdited();
        return;
    }
    const qsizetype textBegin = textFromDocument(position);
    const qsizetype textEnd = textFromDocument(oldEnd);
    std::vector<qsizetype> insertedSeparators;
    const QString inserted = exactDocumentText(position, newEnd, insertedSeparators);
    crLfSeparators_.replace(position, oldEnd, newEnd, insertedSeparators);
    // Format-only changes report a range as removed and added again.
    if (QStringView(pad_.text()).sliced(textBegin, textEnd - textBegin) == inserted) return;
    pad_.replace(textBegin, textEnd - textBegin, inserted);
    if (pad_.text().size() - crLfSeparators_.size() != newLength) resyncFromDocument();
    Q_EMIT textEdited();
}

QString ExactTextEdit::exactDocumentText(qsizetype from, qsizetype to,
                                         std::vector<qsizetype>& crLfSeparators) const {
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
            const BreakKind kind = separatorKind(block.charFormat());
            if (kind == BreakKind::CrLf) crLfSeparators.push_back(pos);
            out += breakText(kind);
            ++pos;
        }
    }
    return out;
}

void ExactTextEdit::resyncFromDocument() {
    qCWarning(lcPad) << "the editor's text model disagreed with its document; read it again";
    std::vector<qsizetype> separators;
    pad_.setText(exactDocumentText(0, documentLength(), separators));
    crLfSeparators_.assign(std::move(separators));
}

}  // namespace zazirev
