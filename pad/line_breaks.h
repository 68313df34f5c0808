#pragma once
// How the editor's document stands for the line breaks of the exact text.

#include <QStringView>
#include <QTextCharFormat>
#include <vector>

class QTextCursor;

namespace zazirev {

// Every code-unit sequence that a QTextDocument turns into a block separator. Only CR LF is
// a line break of the line model; the others are ordinary characters shown as breaks.
enum class BreakKind : int {
    CrLf = 0,  // the default: separators without a kind are CR LF
    Lf = 1,
    Cr = 2,
    ParagraphSeparator = 3,  // U+2029
    FrameStart = 4,          // U+FDD0, which QTextCursor::insertText also turns into a block
    FrameEnd = 5,            // U+FDD1
};

// The code units of a break of that kind.
QStringView breakText(BreakKind kind);

// Calls visit(index, kind) for each break in text, in order.
template <typename Visit>
void forEachBreak(QStringView text, Visit visit) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        switch (text[i].unicode()) {
            case u'\r':
                if (i + 1 < size && text[i + 1] == u'\n') {
                    visit(i, BreakKind::CrLf);
                    ++i;
                } else {
                    visit(i, BreakKind::Cr);
                }
                break;
            case u'\n':
                visit(i, BreakKind::Lf);
                break;
            case 0x2029:
                visit(i, BreakKind::ParagraphSeparator);
                break;
            case 0xFDD0:
                visit(i, BreakKind::FrameStart);
                break;
            case 0xFDD1:
                visit(i, BreakKind::FrameEnd);
                break;
            default:
                break;
        }
    }
}

// The character format of a block separator standing for a break of that kind, and back.
QTextCharFormat separatorFormat(BreakKind kind);
BreakKind separatorKind(const QTextCharFormat& format);

// Inserts text at the cursor (replacing no selection): the pieces between breaks as text with
// a plain format, each break as a block separator that carries its kind. Appends the document
// positions of the CR LF separators it makes to crLfSeparators.
void insertWithBreaks(QTextCursor& cursor, QStringView text,
                      std::vector<qsizetype>& crLfSeparators);

}  // namespace zazirev
