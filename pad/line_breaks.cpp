/*
 * Maps each break kind to its code units and to the character format of a block separator, and
 * inserts text into a document with its breaks turned into separators that carry their kind. CR LF
 * leaves the property unset, so a separator without it, or with a value outside the enum's range,
 * reads back as CR LF.
 */
#include "pad/line_breaks.h"

#include <QTextBlockFormat>
#include <QTextCursor>

namespace zazirev {

namespace {
// Property of a separator's character format; survives undo and redo with the separator.
constexpr int BreakKindProperty = QTextFormat::UserProperty + 0x2a0;
}  // namespace

QStringView breakText(BreakKind kind) {
    switch (kind) {
        case BreakKind::CrLf:
            return u"\r\n";
        case BreakKind::Lf:
            return u"\n";
        case BreakKind::Cr:
            return u"\r";
        case BreakKind::ParagraphSeparator:
            return u"\u2029";
        case BreakKind::FrameStart:
            return u"\uFDD0";
        case BreakKind::FrameEnd:
            return u"\uFDD1";
    }
    return u"\r\n";
}

QTextCharFormat separatorFormat(BreakKind kind) {
    QTextCharFormat format;
    // With CR LF unmarked, the default separators that setPlainText makes already read as CR LF
    // and need no edit.
    if (kind != BreakKind::CrLf) format.setProperty(BreakKindProperty, int(kind));
    return format;
}

BreakKind separatorKind(const QTextCharFormat& format) {
    const int value = format.intProperty(BreakKindProperty);
    if (value >= int(BreakKind::CrLf) && value <= int(BreakKind::FrameEnd)) return BreakKind(value);
    return BreakKind::CrLf;
}

void insertWithBreaks(QTextCursor& cursor, QStringView text,
                      std::vector<qsizetype>& crLfSeparators) {
    const QTextCharFormat plain;
    qsizetype pieceStart = 0;
    forEachBreak(text, [&](qsizetype at, BreakKind kind) {
        if (at > pieceStart)
            cursor.insertText(text.sliced(pieceStart, at - pieceStart).toString(), plain);
        // Taken before insertBlock, so the position recorded is that of the new separator itself.
        if (kind == BreakKind::CrLf) crLfSeparators.push_back(cursor.position());
        cursor.insertBlock(QTextBlockFormat(), separatorFormat(kind));
        // Skips the whole break, two units for CR LF: "a\r\nb" inserts "a", one separator, then
        // "b".
        pieceStart = at + breakText(kind).size();
    });
    if (pieceStart < text.size()) cursor.insertText(text.sliced(pieceStart).toString(), plain);
}

}  // namespace zazirev
