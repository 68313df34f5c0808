#include "pad/zazev_memo.h"

#include <QCollator>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <algorithm>
#include <vector>

namespace zazirev {

namespace {

// Whether the key would give the edit control a character message: typed characters and the
// control characters of Backspace, Enter, Tab, Escape and Ctrl combinations. Delete and Alt
// combinations give none.
bool givesCharacter(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) return false;
    return !event->text().isEmpty() || event->key() == Qt::Key_Backspace;
}

}  // namespace

TZazevMemo::TZazevMemo(QWidget* parent) : ExactTextEdit(parent) {}

void TZazevMemo::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_A && (mods & Qt::ControlModifier)) {
        selectAll();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Insert && mods == Qt::NoModifier) InsertOn = !InsertOn;

    // Overwrite: the character after the caret becomes the selection that the key replaces.
    // A line break is not overwritten by typing (the character is inserted before it), but
    // Backspace removes it like any other character after the caret.
    if (!InsertOn && !isReadOnly() && givesCharacter(event)) {
        QTextCursor cursor = textCursor();
        if (!cursor.hasSelection() && !cursor.atEnd() &&
            (!cursor.atBlockEnd() || event->key() == Qt::Key_Backspace)) {
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            setTextCursor(cursor);
        }
    }
    ExactTextEdit::keyPressEvent(event);
}

void TZazevMemo::SelectLine(qsizetype line) {
    const qsizetype start = padText().lineStart(line);
    if (start < 0) return;
    SetSelection(start, padText().line(line).size());
}

void TZazevMemo::SelectCurrentLine() {
    SelectLine(padText().lineAt(SelStart()));
}

void TZazevMemo::ScrollAtEnd() {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

void TZazevMemo::SortLines() {
    const PadText& pad = padText();
    const qsizetype count = pad.count();
    std::vector<QStringView> lines;
    lines.reserve(std::size_t(count));
    for (qsizetype i = 0; i < count; ++i) lines.push_back(pad.fullLine(i));

    QCollator collator;  // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(lines.begin(), lines.end(),
              [&collator](QStringView a, QStringView b) { return collator.compare(a, b) < 0; });

    QString sorted;
    qsizetype size = 0;
    for (QStringView line : lines) size += line.size() + 2;
    sorted.reserve(size);
    for (QStringView line : lines) {
        sorted += line;
        sorted += u"\r\n";
    }
    SetText(sorted);
}

void TZazevMemo::CopyToClipboardAll() {
    selectAll();
    copy();
    QTextCursor cursor = textCursor();
    cursor.setPosition(0);
    setTextCursor(cursor);
}

void TZazevMemo::SetMargins(int leftMargin, int rightMargin, int topBottomMargin) {
    setViewportMargins(leftMargin, topBottomMargin, rightMargin, topBottomMargin);
}

}  // namespace zazirev
