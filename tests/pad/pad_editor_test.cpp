// The editors on Qt's offscreen platform: the exact text through typing, pasting and undo,
// and the pad's own keys and whole-text operations.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <random>
#include <vector>

#include "pad/exact_text_edit.h"
#include "pad/line_breaks.h"
#include "pad/pad_text.h"
#include "pad/zazev_memo.h"

using namespace Qt::Literals::StringLiterals;
using zazirev::ExactTextEdit;
using zazirev::TZazevMemo;

namespace {

// What the document should show for an exact text: every break as one block separator.
QString shownAs(QString text) {
    text.replace(u"\r\n"_s, u"\u2029"_s);
    for (char16_t c : {u'\r', u'\n', u'\uFDD0', u'\uFDD1'}) text.replace(QChar(c), QChar(0x2029));
    return text;
}

QString documentText(const ExactTextEdit& edit) {
    // toRawText keeps each block separator as U+2029 and keeps U+00A0 as it is, where toPlainText
    // would turn them into LF and a space. That is why the tests can compare this result with
    // shownAs character for character.
    return edit.document()->toRawText();
}

// The exact text that the document stands for: its blocks joined by the breaks their
// separators carry.
QString textOfDocument(const ExactTextEdit& edit) {
    QString text;
    // Each block after the first is preceded by the break that its own char format records. A
    // document of n blocks therefore gives n - 1 breaks.
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        // The first block has no separator in front of it, so no break is added before its text.
        if (block != edit.document()->begin())
            text += zazirev::breakText(zazirev::separatorKind(block.charFormat()));
        text += block.text();
    }
    return text;
}

// Types text one key event per character, as a keyboard layout would send it.
void typeText(QWidget& widget, const QString& text) {
    // QString iteration gives UTF-16 code units, so a surrogate pair would be sent as two events.
    // The key code is Key_unknown, so the editor has to take the character from the event's text.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &release);
    }
}

// The template lets both editors use the same helper. A selection of length 0 puts the caret at a
// position counted in code units of the exact text.
template <typename Editor>
void placeCaret(Editor& edit, qsizetype textPosition) {
    edit.SetSelection(textPosition, 0);
}

// The pad's buffer holds the exact UTF-8 of its text.
QByteArray bufferOf(const TZazevMemo& memo) {
    // Tests compare this with the UTF-8 of the expected text, so a change that only shows up in
    // the stored bytes is caught.
    return memo.Bytes().toByteArray();
}

// Counts the warnings of the pad's logging category: the editor warns when it had to read its
// text back from the document, which a correct mirror never needs.
struct PadWarningCounter {
    // The count is reset on construction, so each counter starts from zero even though the count
    // is shared through statics.
    PadWarningCounter() {
        count = 0;
        // qInstallMessageHandler takes a plain function pointer with no user data, so the handler
        // reaches its state through the static members.
        previous = qInstallMessageHandler(&PadWarningCounter::handle);
    }
    // The handler that was in place before construction is put back, so messages outside the
    // counter's scope go where they did before.
    ~PadWarningCounter() { qInstallMessageHandler(previous); }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        // Only warnings of the pad's category are counted, and they are not passed on. Every other
        // message goes to the previous handler, if there was one. A null category is checked
        // first.
        if (type == QtWarningMsg && context.category &&
            QByteArray(context.category) == "zazirev.pad")
            ++count;
        else if (previous)
            previous(type, context, message);
    }
    static inline int count = 0;
    static inline QtMessageHandler previous = nullptr;
};

// Holds a no-break space, U+2028, U+2029, a lone LF and a lone CR, with no break at the end. A
// lossy editor would change or merge each of these.
const QString Unusual = u"nb\u00A0sp ls\u2028ps\u2029lf\ncr\rend"_s;

}  // namespace

TEST(ExactTextEdit, SetTextAndAddKeepEveryCodeUnit) {
    ExactTextEdit edit;
    // The text holds two CR LF and ends with one of them, so Count is 2. Count splits lines only
    // at CR LF.
    const QString text = u"a\r\nb\nc\rd\u2028e\u2029f\u00A0g\uFDD0h\r\n"_s;
    edit.SetText(text);
    EXPECT_EQ(edit.Text(), text);
    EXPECT_EQ(edit.Count(), 2);
    EXPECT_EQ(documentText(edit), shownAs(text));
    // The separators are the first CR LF, LF, CR, U+2029, U+FDD0 and the final CR LF. Six
    // separators make seven blocks, and U+2028 stays inside its block.
    EXPECT_EQ(edit.document()->blockCount(), 7) << "CR LF, LF, CR, U+2029, U+FDD0 each break";

    // The text already ends with CR LF, so the expected text has the entry right after it,
    // followed by a CR LF of its own.
    edit.Add(Unusual);
    EXPECT_EQ(edit.Text(), text + Unusual + u"\r\n"_s);
    EXPECT_EQ(documentText(edit), shownAs(edit.Text()));
    edit.Add(u"tail"_s);
    EXPECT_EQ(edit.Text(), text + Unusual + u"\r\ntail\r\n"_s);
    // The last line is returned without its CR LF.
    EXPECT_EQ(edit.Line(edit.Count() - 1), u"tail"_s);

    // Clear must empty the exact text, the line count and the document together.
    edit.Clear();
    EXPECT_EQ(edit.Text(), QString());
    EXPECT_EQ(edit.Count(), 0);
    EXPECT_EQ(documentText(edit), QString());
}

TEST(ExactTextEdit, TypedCharactersStayExactly) {
    ExactTextEdit edit;
    edit.SetText(u"a\nb"_s);
    placeCaret(edit, 1);
    // The caret sits between "a" and the LF, so everything typed goes before that break. The
    // no-break space and U+2028 must come through unchanged.
    typeText(edit, u"x\u00A0y\u2028z"_s);
    EXPECT_EQ(edit.Text(), u"ax\u00A0y\u2028z\nb"_s);
    EXPECT_EQ(documentText(edit), shownAs(edit.Text()));
}

TEST(ExactTextEdit, EnterTypesCrLfAndLeavesOtherBreaks) {
    ExactTextEdit edit;
    edit.SetText(u"a\nb\rc"_s);
    placeCaret(edit, 1);
    // Return inserts CR LF at the caret, and the lone LF after it stays as it was.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.Text(), u"a\r\n\nb\rc"_s);
    placeCaret(edit, edit.Text().size());
    QTest::keyClick(&edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(edit.Text(), u"a\r\n\nb\rc\r\n"_s);
    // The text now holds two CR LF, so there are two lines. The lone LF and CR do not count as
    // line ends.
    EXPECT_EQ(edit.Count(), 2);
}

TEST(ExactTextEdit, PasteInsertsTheClipboardTextExactly) {
    ExactTextEdit edit;
    edit.SetText(u"one\ntwo\r\n"_s);
    const QString pasted = u"x\ny\r\nz\r\u2029\u00A0"_s;
    QGuiApplication::clipboard()->setText(pasted);
    // Position 3 is just after "one", so the pasted text goes in before the LF.
    placeCaret(edit, 3);
    edit.paste();
    EXPECT_EQ(edit.Text(), u"one"_s + pasted + u"\ntwo\r\n"_s);
    EXPECT_EQ(documentText(edit), shownAs(edit.Text()));

    // Pasting over a selection replaces just the selection.
    edit.SetSelection(0, 3);
    QGuiApplication::clipboard()->setText(u"1\n"_s);
    // Ctrl+V must go through the same exact paste as the paste slot and replace the three selected
    // units "one".
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.Text(), u"1\n"_s + pasted + u"\ntwo\r\n"_s);
}

TEST(ExactTextEdit, CopyTakesTheExactSelection) {
    ExactTextEdit edit;
    edit.SetText(u"a\u00A0b\nc\r\nd\u2028e"_s);
    // Eight units from position 1 cover the no-break space, b, LF, c, CR, LF, d and U+2028. The
    // final "e" is left out.
    edit.SetSelection(1, 8);
    EXPECT_EQ(edit.SelStart(), 1);
    EXPECT_EQ(edit.SelLength(), 8);
    edit.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"\u00A0b\nc\r\nd\u2028"_s);
}

// The caret at the start of an empty line after a lone LF has that separator's format; a new
// text must not take it over, or its CR LF breaks come back as LF after an undo.
TEST(ExactTextEdit, SetTextKeepsItsBreakKindsWhereverTheCaretWas) {
    ExactTextEdit edit;
    edit.SetText(u"a\n\nb"_s);
    // Position 2 comes after "a\n", at the start of the empty block whose separator is the lone
    // LF.
    placeCaret(edit, 2);  // the empty line between the two LFs
    const QString text = u"x\r\ny\rz"_s;
    // The new text replaces the old one, puts the caret at 0 and leaves nothing to undo. The
    // expectations that follow check these three things.
    edit.SetText(text);
    EXPECT_EQ(textOfDocument(edit), text);
    EXPECT_EQ(edit.SelStart(), 0);
    EXPECT_FALSE(edit.document()->isUndoAvailable());

    // Position 1 with length 2 selects exactly the CR and LF between x and y.
    edit.SetSelection(1, 2);  // the CR LF
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.Text(), u"xy\rz"_s);
    edit.undo();
    // The undo must bring back CR LF, not the LF kind of the separator where the caret used to be.
    EXPECT_EQ(edit.Text(), text);
}

TEST(ExactTextEdit, UndoAndRedoBringBackTheExactBreaks) {
    ExactTextEdit edit;
    const QString original = u"ab\ncd\r\nef\rgh\u2029ij"_s;
    edit.SetText(original);
    edit.SetSelection(1, 10);  // from inside "ab" to inside "gh": LF, CR LF and CR go
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.Text(), u"ah\u2029ij"_s);
    edit.undo();
    EXPECT_EQ(edit.Text(), original);
    EXPECT_EQ(documentText(edit), shownAs(original));
    edit.redo();
    EXPECT_EQ(edit.Text(), u"ah\u2029ij"_s);
    // This undo brings back the original text, so the positions below refer to it again.
    edit.undo();

    // A block removed from its start keeps the break before it in the text.
    edit.SetSelection(3, 4);  // "cd" and its CR LF, after the lone LF
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.Text(), u"ab\nef\rgh\u2029ij"_s);
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.Text(), original);
    EXPECT_EQ(documentText(edit), shownAs(original));
}

// A selection and a way of editing it, together with the exact text expected afterwards.
struct JoiningEditCase {
    const char* name;
    QString text;
    qsizetype selStart;
    qsizetype selLength;
    QString pasted;  // empty: Delete the selection
    QString after;
};

// A CR put right before an LF makes one CR LF of the two: the text's line model follows the
// code units, while the document still shows the two breaks it had; positions stay right.
TEST(ExactTextEdit, EditsThatJoinCrAndLfKeepTheMirror) {
    // Each case ends as "a\r\nb", one CR LF made from two breaks that were separate before. In the
    // third case, X sits at position 2, between the CR and the LF.
    const JoiningEditCase cases[] = {
        {"CR pasted before a lone LF", u"a\nb"_s, 1, 0, u"\r"_s, u"a\r\nb"_s},
        {"LF pasted after a lone CR", u"a\rb"_s, 2, 0, u"\n"_s, u"a\r\nb"_s},
        {"text between CR and LF deleted", u"a\rX\nb"_s, 2, 1, u""_s, u"a\r\nb"_s},
    };
    for (const JoiningEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh counter, so a warning in one case is not charged to the next.
        PadWarningCounter warnings;
        ExactTextEdit edit;
        edit.SetText(c.text);
        edit.SetSelection(c.selStart, c.selLength);
        if (c.pasted.isEmpty()) {
            QTest::keyClick(&edit, Qt::Key_Delete);
        } else {
            QGuiApplication::clipboard()->setText(c.pasted);
            edit.paste();
        }
        EXPECT_EQ(edit.Text(), c.after);
        // "a\r\nb" is split at its one CR LF into two lines.
        EXPECT_EQ(edit.Count(), 2);
        EXPECT_EQ(textOfDocument(edit), c.after);
        // Position 4 is the end of "a\r\nb". It checks that the caret maps back to the same exact
        // position after the join.
        placeCaret(edit, 4);
        EXPECT_EQ(edit.SelStart(), 4) << "positions after the pair map exactly";
        QTest::keyClick(&edit, Qt::Key_Z);
        EXPECT_EQ(edit.Text(), c.after.left(4) + u"z"_s + c.after.mid(4));
        while (edit.document()->isUndoAvailable()) edit.undo();
        EXPECT_EQ(edit.Text(), c.text);
        EXPECT_EQ(warnings.count, 0);
    }
}

TEST(ExactTextEdit, UndoOfAddRemovesTheEntry) {
    ExactTextEdit edit;
    edit.SetText(u"head\n"_s);
    edit.Add(u"x\ny"_s);
    // "head\n" ends with a lone LF, which is not a line end here. The expected text has a CR LF
    // before the entry and none after it.
    EXPECT_EQ(edit.Text(), u"head\n\r\nx\ny"_s);
    edit.undo();
    EXPECT_EQ(edit.Text(), u"head\n"_s);
    edit.redo();
    EXPECT_EQ(edit.Text(), u"head\n\r\nx\ny"_s);
}

TEST(ExactTextEdit, TextEditedFiresOnEveryChange) {
    ExactTextEdit edit;
    // The spy records each textEdited emission so the count can be checked against the edits made.
    QSignalSpy spy(&edit, &ExactTextEdit::textEdited);
    edit.SetText(u"a"_s);
    edit.Add(u"b"_s);
    placeCaret(edit, 0);
    QTest::keyClick(&edit, Qt::Key_X);
    edit.undo();
    edit.Clear();
    // There are five text changes (load, add, typed X, undo and clear), and the count shows one
    // emission for each.
    EXPECT_EQ(spy.count(), 5);
    QTest::keyClick(&edit, Qt::Key_Left);
    EXPECT_EQ(spy.count(), 5) << "moving the caret changes no text";
}

TEST(ExactTextEdit, RandomEditsKeepTheModelEqualToTheDocument) {
    // A fixed seed makes the 4000 rounds repeat exactly, so a failure reported with its round
    // number can be replayed.
    std::mt19937 random(20240611);
    // The pieces mix every break kind, including CR and LF next to each other and next to CR LF.
    // Random edits can then join and split pairs.
    const QString pieces[] = {u"a"_s,      u"B"_s,      u"\n"_s,     u"\r"_s,      u"\r\n"_s,
                              u"\u2029"_s, u"\u2028"_s, u"\u00A0"_s, u"xy\r\nz"_s, u"\r\r\n\n"_s};
    auto randomText = [&] {
        QString s;
        // A random text has one to three pieces, drawn from the ten above.
        for (unsigned n = 1 + random() % 3; n > 0; --n) s += pieces[random() % 10];
        return s;
    };
    PadWarningCounter warnings;
    ExactTextEdit edit;
    edit.SetText(u"start\nof\r\nthe\rtext"_s);
    const QString initial = edit.Text();
    int edits = 0;
    for (int round = 0; round < 4000; ++round) {
        const qsizetype size = edit.Text().size();
        // Both ends are drawn from 0 to size inclusive, so the end of the text can be chosen too.
        const qsizetype a = qsizetype(random() % unsigned(size + 1));
        const qsizetype b = qsizetype(random() % unsigned(size + 1));
        // In one round out of three, the span between the two ends is selected. Otherwise the
        // caret goes to the smaller end.
        edit.SetSelection(std::min(a, b), (random() % 3 == 0) ? std::abs(a - b) : 0);
        // Nine outcomes: eight named cases, and Add as the default.
        const unsigned op = random() % 9;
        const QString before = edit.Text();
        const qsizetype selStart = edit.SelStart(), selLength = edit.SelLength();
        switch (op) {
            case 0:
                QTest::keyClick(&edit, Qt::Key_Backspace);
                break;
            case 1:
                QTest::keyClick(&edit, Qt::Key_Delete);
                break;
            case 2:
                QTest::keyClick(&edit, Qt::Key_Return);
                break;
            case 3:
                typeText(edit, u"q\u00A0"_s);
                break;
            case 4:
                QGuiApplication::clipboard()->setText(randomText());
                edit.paste();
                break;
            case 5:
                edit.undo();
                break;
            case 6:
                edit.redo();
                break;
            case 7: {  // a moving drop: removal and insertion in one edit block
                // The outer edit block makes the removal and the insertion one undo step, as a
                // drag that moves text would.
                QTextCursor outer(edit.document());
                outer.beginEditBlock();
                edit.textCursor().removeSelectedText();
                // The new position is drawn after the removal, so it lies within the shortened
                // text.
                placeCaret(edit, qsizetype(random() % unsigned(edit.Text().size() + 1)));
                edit.insertExactly(randomText());
                outer.endEditBlock();
                break;
            }
            default:
                edit.Add(randomText());
                break;
        }
        ++edits;
        // ASSERT stops at the first round where the two disagree. The text is shown
        // percent-encoded, so its breaks and unusual characters are visible in the message.
        ASSERT_EQ(edit.Text(), textOfDocument(edit))
            << "after round " << round << " op " << op << " on "
            << before.toUtf8().toPercentEncoding().toStdString() << " sel " << selStart << "+"
            << selLength << " now " << edit.Text().toUtf8().toPercentEncoding().toStdString();
    }
    while (edit.document()->isUndoAvailable()) edit.undo();
    // This relies on SetText not being undoable, so that undoing stops at the first loaded text.
    EXPECT_EQ(edit.Text(), initial) << "undoing every edit of " << edits;
    EXPECT_EQ(warnings.count, 0) << "the mirror never had to be read back";
    // After all the undos, the document must show the first text in the same blocks as a fresh
    // load would.
    EXPECT_EQ(documentText(edit), shownAs(initial));
}

TEST(TZazevMemo, InsertOnAfterConstruction) {
    TZazevMemo memo;
    // The memo starts in insert mode, not overwrite.
    EXPECT_TRUE(memo.InsertOn);
}

TEST(TZazevMemo, InsertTogglesOnlyWithoutModifiers) {
    TZazevMemo memo;
    memo.SetText(u"abc"_s);
    // Insert with no modifier switches between insert and overwrite, and a second press switches
    // back.
    QTest::keyClick(&memo, Qt::Key_Insert);
    EXPECT_FALSE(memo.InsertOn);
    QTest::keyClick(&memo, Qt::Key_Insert);
    EXPECT_TRUE(memo.InsertOn);

    QGuiApplication::clipboard()->setText(u"P\nQ"_s);
    placeCaret(memo, 1);
    // Shift+Insert pastes at position 1 and leaves the mode as it is.
    QTest::keyClick(&memo, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_TRUE(memo.InsertOn) << "Shift+Insert pastes";
    EXPECT_EQ(memo.Text(), u"aP\nQbc"_s);
    memo.SetSelection(0, 1);
    // Ctrl+Insert copies the one selected unit and also leaves the mode alone.
    QTest::keyClick(&memo, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(memo.InsertOn) << "Ctrl+Insert copies";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"a"_s);
}

// caret is the selection start and selection is its length. A length of 0 means a bare caret.
struct OverwriteCase {
    const char* name;
    QString text;
    qsizetype caret;
    qsizetype selection;
    int key;
    QString after;
};

TEST(TZazevMemo, OverwriteMode) {
    const OverwriteCase cases[] = {
        {"typing replaces the next character", u"abc"_s, 1, 0, Qt::Key_X, u"axc"_s},
        {"typing at the end appends", u"abc"_s, 3, 0, Qt::Key_X, u"abcx"_s},
        {"Backspace deletes the next character", u"abc"_s, 1, 0, Qt::Key_Backspace, u"ac"_s},
        {"Backspace at the end deletes the previous one", u"abc"_s, 3, 0, Qt::Key_Backspace,
         u"ab"_s},
        {"a selection is replaced as usual", u"abcd"_s, 1, 2, Qt::Key_X, u"axd"_s},
        {"typing before a line break inserts", u"ab\r\ncd"_s, 2, 0, Qt::Key_X, u"abx\r\ncd"_s},
        {"typing before a lone LF inserts", u"ab\ncd"_s, 2, 0, Qt::Key_X, u"abx\ncd"_s},
        {"Backspace before a break removes it", u"ab\r\ncd"_s, 2, 0, Qt::Key_Backspace, u"abcd"_s},
        {"Enter replaces the next character", u"abc"_s, 1, 0, Qt::Key_Return, u"a\r\nc"_s},
        {"Delete deletes just the next character", u"abc"_s, 1, 0, Qt::Key_Delete, u"ac"_s},
    };
    for (const OverwriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        TZazevMemo memo;
        memo.SetText(c.text);
        // Overwrite is set directly after the load, without a key press.
        memo.InsertOn = false;
        memo.SetSelection(c.caret, c.selection);
        QTest::keyClick(&memo, Qt::Key(c.key));
        EXPECT_EQ(memo.Text(), c.after);
        // The stored UTF-8 must match the exact text as well, not just what Text returns.
        EXPECT_EQ(bufferOf(memo), c.after.toUtf8());
    }
}

TEST(TZazevMemo, OverwriteTypingOfAWord) {
    TZazevMemo memo;
    memo.SetText(u"abcdef"_s);
    // The memo starts in insert mode, so this press switches it to overwrite.
    QTest::keyClick(&memo, Qt::Key_Insert);
    placeCaret(memo, 1);
    // In overwrite mode, XYZ replaces b, c and d one by one.
    QTest::keyClicks(&memo, u"XYZ"_s);
    EXPECT_EQ(memo.Text(), u"aXYZef"_s);
    while (memo.isUndoAvailable()) memo.undo();
    EXPECT_EQ(memo.Text(), u"abcdef"_s);
}

TEST(TZazevMemo, CtrlASelectsAllWithAnyOtherModifiers) {
    // Ctrl+A must select all even when Shift or Alt is also held.
    const Qt::KeyboardModifiers modifiers[] = {Qt::ControlModifier,
                                               Qt::ControlModifier | Qt::ShiftModifier,
                                               Qt::ControlModifier | Qt::AltModifier};
    for (Qt::KeyboardModifiers mods : modifiers) {
        TZazevMemo memo;
        memo.SetText(u"a\r\nb\nc"_s);
        placeCaret(memo, 2);
        QTest::keyClick(&memo, Qt::Key_A, mods);
        EXPECT_EQ(memo.SelStart(), 0) << mods;
        // "a\r\nb\nc" is six code units long, so the whole text is selected.
        EXPECT_EQ(memo.SelLength(), 6) << mods;
        EXPECT_EQ(memo.Text(), u"a\r\nb\nc"_s);
    }
    TZazevMemo memo;
    memo.SetText(u"bc"_s);
    placeCaret(memo, 0);
    QTest::keyClick(&memo, Qt::Key_A);
    EXPECT_EQ(memo.Text(), u"abc"_s) << "plain A types the letter";
}

TEST(TZazevMemo, SelectLineAndCurrentLine) {
    TZazevMemo memo;
    const QString longLine(5000, u'x');
    // The lines split at CR LF are "ab" at 0, "cd\nef" at 4 with length 5, and a 5000-unit line at
    // 11.
    memo.SetText(u"ab\r\ncd\nef\r\n"_s + longLine);
    memo.SelectLine(1);
    EXPECT_EQ(memo.SelStart(), 4);
    EXPECT_EQ(memo.SelLength(), 5) << "the lone LF is part of the line";
    memo.SelectLine(2);
    EXPECT_EQ(memo.SelStart(), 11);
    EXPECT_EQ(memo.SelLength(), 4096) << "as long as the capped line read";
    placeCaret(memo, 1);
    memo.SelectCurrentLine();
    EXPECT_EQ(memo.SelStart(), 0);
    EXPECT_EQ(memo.SelLength(), 2);
    memo.SelectLine(7);
    EXPECT_EQ(memo.SelStart(), 0) << "no such line: the selection stays";
    EXPECT_EQ(memo.SelLength(), 2);
}

// acceptable lists every result that passes. Lines that differ only in case may come out in either
// order.
struct SortCase {
    const char* name;
    QString text;
    QStringList acceptable;
};

TEST(TZazevMemo, SortLines) {
    const QString longB = u"b"_s + QString(5000, u'z');
    const SortCase cases[] = {
        {"case is ignored", u"b\r\nA\r\na"_s, {u"A\r\na\r\nb\r\n"_s, u"a\r\nA\r\nb\r\n"_s}},
        {"empty line first", u"b\r\n\r\na\r\n"_s, {u"\r\na\r\nb\r\n"_s}},
        {"one line gets its CR LF", u"x"_s, {u"x\r\n"_s}},
        {"empty stays empty", u""_s, {u""_s}},
        {"long lines are sorted whole",
         longB + u"\r\nc\r\na"_s,
         {u"a\r\n"_s + longB + u"\r\nc\r\n"_s}},
        {"lone breaks stay inside their lines", u"b\nz\r\na\rz"_s, {u"a\rz\r\nb\nz\r\n"_s}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        TZazevMemo memo;
        memo.SetText(c.text);
        memo.SortLines();
        EXPECT_TRUE(c.acceptable.contains(memo.Text())) << memo.Text().left(40).toStdString();
        // After sorting, every line ends with CR LF, so the number of lines equals the number of
        // CR LF. Empty text has no lines.
        EXPECT_EQ(memo.Count(), c.text.isEmpty() ? 0 : memo.Text().count(u"\r\n"_s));
    }
}

TEST(TZazevMemo, CopyToClipboardAllCopiesExactlyAndLeavesTheCaretAtZero) {
    TZazevMemo memo;
    const QString text = u"first\r\n"_s + Unusual;
    memo.SetText(text);
    memo.SetSelection(3, 4);
    // The whole text goes to the clipboard, not the selection set just before. The selection then
    // collapses to a caret at 0.
    memo.CopyToClipboardAll();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    EXPECT_EQ(memo.SelStart(), 0);
    EXPECT_EQ(memo.SelLength(), 0);
    EXPECT_EQ(memo.Text(), text);
}

TEST(TZazevMemo, ScrollAtEndShowsTheLastLinesWithoutMovingTheCaret) {
    TZazevMemo memo;
    // The widget is sized and shown so that 500 lines overflow it and the scroll bar gets a range.
    memo.resize(300, 200);
    memo.show();
    QString text;
    for (int i = 0; i < 500; ++i) text += u"line %1\r\n"_s.arg(i);
    memo.SetText(text);
    placeCaret(memo, 20);
    QApplication::processEvents();
    // The test stops here if the text fits in the view, since scrolling could then show nothing.
    ASSERT_GT(memo.verticalScrollBar()->maximum(), 0);
    memo.ScrollAtEnd();
    QApplication::processEvents();
    EXPECT_EQ(memo.verticalScrollBar()->value(), memo.verticalScrollBar()->maximum());
    EXPECT_EQ(memo.SelStart(), 20);
    EXPECT_EQ(memo.SelLength(), 0);
    // Scintilla numbers lines from 0, so the last text line is 499. It is on screen if it lies at
    // or after the first visible line and before the first visible line plus the lines on screen.
    const long firstVisible = memo.SendScintilla(TZazevMemo::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = memo.SendScintilla(TZazevMemo::SCI_LINESONSCREEN);
    EXPECT_GT(firstVisible, 0);
    EXPECT_LE(firstVisible, 499) << "line 499 is shown";
    EXPECT_GE(firstVisible + onScreen, 500) << "line 499 is shown";
}

TEST(TZazevMemo, SetMarginsMovesTheTextArea) {
    TZazevMemo memo;
    memo.resize(300, 200);
    memo.show();
    memo.SetText(u"text"_s);
    const QRect before = memo.viewport()->geometry();
    // The expectations read the arguments as left 10, right 20, and 5 for both top and bottom.
    memo.SetMargins(10, 20, 5);
    const QRect after = memo.viewport()->geometry();
    EXPECT_EQ(after.left() - before.left(), 10);
    EXPECT_EQ(after.top() - before.top(), 5);
    EXPECT_EQ(before.right() - after.right(), 20);
    EXPECT_EQ(before.bottom() - after.bottom(), 5);
}

namespace {

// The code unit that stands for an invalid byte b.
QString escapedByte(char16_t b) {
    // For example, byte 0xFF gives the lone low surrogate U+DCFF. The invalid-byte case below
    // stores that unit as the single byte 0xFF.
    return QString(QChar(char16_t(0xDC00 + b)));
}

// Texts that a lossy editor changes on the way in or out: lone breaks, NUL, an invalid byte.
struct ExactTextCase {
    const char* name;
    QString text;
    // The bytes are written out with their length wherever they contain NUL, because a literal
    // read as a C string would end at the first NUL.
    QByteArray bytes;  // its UTF-8 in the pad
};

std::vector<ExactTextCase> exactTextCases() {
    return {
        {"lone CR", u"a\rb"_s, "a\rb"},
        {"lone LF", u"a\nb"_s, "a\nb"},
        {"NUL", u"a"_s + QChar(0) + u"b"_s, QByteArray("a\0b", 3)},
        {"invalid byte", u"a"_s + escapedByte(0xFF) + u"b"_s,
         "a\xFF"
         "b"},
        {"all of them", u"\r"_s + QChar(0) + u"x\n"_s + escapedByte(0xC3) + u"\u00E9\r\n"_s,
         QByteArray("\r\0x\n\xC3\xC3\xA9\r\n", 9)},
    };
}

void pressKey(QWidget& widget, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Turns the int key of the case tables into a Qt::Key for QTest.
    QTest::keyClick(&widget, Qt::Key(key), mods);
}

}  // namespace

TEST(TZazevMemo, PasteInsertsTheClipboardTextExactly) {
    struct Way {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
    };
    // A key of 0 means the paste slot is called directly instead of pressing keys.
    const Way ways[] = {{"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
                        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier},
                        {"the paste slot", 0, Qt::NoModifier}};
    for (const ExactTextCase& c : exactTextCases()) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            TZazevMemo memo;
            memo.SetText(u"<>"_s);
            placeCaret(memo, 1);
            QGuiApplication::clipboard()->setText(c.text);
            if (way.key)
                pressKey(memo, way.key, way.mods);
            else
                memo.paste();
            EXPECT_EQ(bufferOf(memo), "<" + c.bytes + ">");
            EXPECT_EQ(memo.Text(), u"<"_s + c.text + u">"_s);
            // The caret ends right after the pasted text. For example, with a text of 3 units it
            // is at 4.
            EXPECT_EQ(memo.SelStart(), 1 + c.text.size()) << "the caret after the pasted text";
            memo.undo();
            // One undo must remove the whole paste, so each way counts as a single edit.
            EXPECT_EQ(memo.Text(), u"<>"_s) << "one undoable edit";
        }
    }
}

TEST(TZazevMemo, TextDroppedFromAnotherProgramGoesInExactlyWhereItFalls) {
    for (const ExactTextCase& c : exactTextCases()) {
        SCOPED_TRACE(c.name);
        TZazevMemo memo;
        memo.resize(300, 200);
        memo.show();
        memo.SetText(u"<>"_s);
        // The point is at the x of position 1, between < and >, and 2 pixels below the y Scintilla
        // gives for that position.
        const QPoint between(
            int(memo.SendScintilla(TZazevMemo::SCI_POINTXFROMPOSITION, 0UL, 1L)),
            int(memo.SendScintilla(TZazevMemo::SCI_POINTYFROMPOSITION, 0UL, 1L)) + 2);
        QMimeData data;
        data.setText(c.text);
        // The mime data does not come from the memo, so the drop is handled as text from outside
        // and is inserted at the point, not moved.
        QDropEvent drop(between, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QDragEnterEvent enter(between, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The drag enter event goes to the viewport first, so the drop that follows is delivered
        // to a drag the viewport already knows.
        QApplication::sendEvent(memo.viewport(), &enter);
        QApplication::sendEvent(memo.viewport(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(bufferOf(memo), "<" + c.bytes + ">");
        memo.undo();
        EXPECT_EQ(memo.Text(), u"<>"_s) << "one undoable edit";
    }
}

TEST(TZazevMemo, CopyAndCutPutTheExactSelectionOnTheClipboard) {
    for (const ExactTextCase& c : exactTextCases()) {
        SCOPED_TRACE(c.name);
        TZazevMemo memo;
        // The bytes are loaded as they are. Text must then show each invalid byte as its escaped
        // unit.
        memo.SetBytes(QByteArray("<" + c.bytes + ">"));
        EXPECT_EQ(memo.Text(), u"<"_s + c.text + u">"_s);
        memo.SetSelection(1, c.text.size());
        // The clipboard is cleared before each copy and cut, so a value left from earlier cannot
        // satisfy the check.
        QGuiApplication::clipboard()->clear();
        pressKey(memo, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);
        QGuiApplication::clipboard()->clear();
        pressKey(memo, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);
        // The cut removes the selection, leaving only the two brackets in the stored bytes.
        EXPECT_EQ(bufferOf(memo), "<>");
    }
}

TEST(TZazevMemo, TypeCaptureThenCtrlZUndoesTheTypingOnly) {
    TZazevMemo memo;
    memo.SetText(u"head\r\n"_s);
    EXPECT_FALSE(memo.isUndoAvailable()) << "a load is not undoable";
    placeCaret(memo, 0);
    typeText(memo, u"typed "_s);
    memo.Add(u"captured"_s);
    const QString afterCapture = u"typed head\r\ncaptured\r\n"_s;
    ASSERT_EQ(memo.Text(), afterCapture);

    // The typing can be undone, but the capture that came after it stays in place.
    pressKey(memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), u"head\r\ncaptured\r\n"_s) << "the typing goes, the capture stays";
    EXPECT_FALSE(memo.isUndoAvailable());
    pressKey(memo, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), afterCapture);
    pressKey(memo, Qt::Key_Z, Qt::ControlModifier);
    pressKey(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(memo.Text(), afterCapture) << "Ctrl+Shift+Z redoes too";

    // Typing at the very end, then a capture after it: undo takes the typing from before the
    // capture.
    placeCaret(memo, memo.Text().size());
    typeText(memo, u"tail"_s);
    memo.Add(u"next"_s);
    memo.undo();
    // The undo takes out only "tail". The CR LF and "next" added by the capture stay.
    EXPECT_EQ(memo.Text(), afterCapture + u"\r\nnext"_s);
    memo.redo();
    EXPECT_EQ(memo.Text(), afterCapture + u"tail\r\nnext"_s);

    memo.Clear();
    EXPECT_FALSE(memo.isUndoAvailable()) << "Clear is not undoable";
    memo.Add(u"only"_s);
    // After Clear and a single capture, the undo stack stays empty.
    EXPECT_FALSE(memo.isUndoAvailable()) << "a capture alone leaves nothing to undo";
}

// insertOn is the mode set before the commit. commit is the text the input method sends, and after
// is the expected exact text.
struct InputMethodCase {
    const char* name;
    QString text;
    qsizetype caret;
    bool insertOn;
    QString commit;
    QString after;
};

TEST(TZazevMemo, InputMethodCommitsFollowTheTypingMode) {
    // In overwrite mode a commit replaces as many characters as it holds. A surrogate pair counts
    // as one character, an existing break is never replaced, and at the end of the text the commit
    // is appended.
    const InputMethodCase cases[] = {
        {"overwrite replaces the next character", u"abc"_s, 1, false, u"\u00E9"_s, u"a\u00E9c"_s},
        {"a commit of two replaces two", u"abcd"_s, 1, false, u"XY"_s, u"aXYd"_s},
        {"a pair is one character", u"a\U0001F600c"_s, 1, false, u"Z"_s, u"aZc"_s},
        {"not over a line break", u"ab\r\ncd"_s, 2, false, u"\u00E9"_s, u"ab\u00E9\r\ncd"_s},
        {"at the end it appends", u"ab"_s, 2, false, u"\u00E9"_s, u"ab\u00E9"_s},
        {"insert mode inserts", u"abc"_s, 1, true, u"\u00E9"_s, u"a\u00E9bc"_s},
    };
    for (const InputMethodCase& c : cases) {
        SCOPED_TRACE(c.name);
        TZazevMemo memo;
        memo.SetText(c.text);
        memo.InsertOn = c.insertOn;
        placeCaret(memo, c.caret);
        // A preedit with no attributes shows a preview before the commit, so the commit has to
        // replace the preview rather than add to it.
        QInputMethodEvent preedit(u"\u00B4"_s, {});  // a dead key's preview first
        QApplication::sendEvent(&memo, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(c.commit);
        QApplication::sendEvent(&memo, &commit);
        EXPECT_EQ(memo.Text(), c.after);
    }
}

TEST(TZazevMemo, InputMethodsAreToldTheCurrentLineOnly) {
    TZazevMemo memo;
    memo.SetText(u"first\r\nsec\u00E9nd\nhalf\r\nthird"_s);
    memo.SetSelection(9, 3);  // "c\u00E9n" on the second line
    // The queries go through the widget's virtual inputMethodQuery, as Qt's input method support
    // calls them.
    const QWidget& widget = memo;
    // The surrounding text is the current line without its CR LF. The lone LF stays inside it.
    EXPECT_EQ(widget.inputMethodQuery(Qt::ImSurroundingText).toString(), u"sec\u00E9nd\nhalf"_s);
    // Positions are counted from the line start: the anchor 9 - 7 = 2 and the cursor 12 - 7 = 5.
    EXPECT_EQ(widget.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 2);
    EXPECT_EQ(widget.inputMethodQuery(Qt::ImCursorPosition).toInt(), 5);
    EXPECT_EQ(widget.inputMethodQuery(Qt::ImCurrentSelection).toString(), u"c\u00E9n"_s);
}

TEST(TZazevMemo, TheViewFollowsCapturesOnlyWhenItShowsTheEnd) {
    TZazevMemo memo;
    memo.resize(300, 200);
    memo.show();
    QString text;
    for (int i = 0; i < 200; ++i) text += u"line %1\r\n"_s.arg(i);
    memo.SetText(text);
    QApplication::processEvents();
    auto firstVisible = [&] { return memo.SendScintilla(TZazevMemo::SCI_GETFIRSTVISIBLELINE); };
    // The last line is shown when the first visible line plus the lines on screen reach the line
    // count.
    auto lastLineShown = [&] {
        return firstVisible() + memo.SendScintilla(TZazevMemo::SCI_LINESONSCREEN) >=
               memo.SendScintilla(TZazevMemo::SCI_GETLINECOUNT);
    };

    placeCaret(memo, 7);
    memo.ScrollAtEnd();
    ASSERT_TRUE(lastLineShown());
    const long before = firstVisible();
    // Each entry holds a CR LF of its own, so the text grows by more than one line per capture.
    for (int i = 0; i < 5; ++i) memo.Add(u"entry\r\nof two lines"_s);
    EXPECT_GT(firstVisible(), before);
    EXPECT_TRUE(lastLineShown()) << "the view followed to the new end";
    EXPECT_EQ(memo.SelStart(), 7) << "the caret stays";
    EXPECT_EQ(memo.SelLength(), 0);

    memo.SendScintilla(TZazevMemo::SCI_SETFIRSTVISIBLELINE, 40L);  // the user scrolled up
    memo.Add(u"more"_s);
    EXPECT_EQ(firstVisible(), 40) << "a reader scrolled up is not moved";
    EXPECT_EQ(memo.SelStart(), 7);
}

TEST(TZazevMemo, OnlyEditingKeysAreTakenFromTheWindow) {
    // Scintilla's own map would delete, transpose or duplicate lines on these.
    const int keys[] = {Qt::Key_L, Qt::Key_D, Qt::Key_T, Qt::Key_U, Qt::Key_Slash};
    for (int key : keys) {
        TZazevMemo memo;
        memo.SetText(u"one\r\ntwo\r\n"_s);
        placeCaret(memo, 6);
        // An accepted ShortcutOverride would let the memo take Ctrl+key before the window's
        // shortcuts see it.
        QKeyEvent override(QEvent::ShortcutOverride, key, Qt::ControlModifier);
        QApplication::sendEvent(&memo, &override);
        EXPECT_FALSE(override.isAccepted())
            << "Ctrl+" << QKeySequence(key).toString().toStdString();
        // The key is also pressed to make sure the text does not change.
        pressKey(memo, key, Qt::ControlModifier);
        EXPECT_EQ(memo.Text(), u"one\r\ntwo\r\n"_s) << QKeySequence(key).toString().toStdString();
    }
}

// The line index is rebuilt only when the text left the state it was made for: typing, undo and
// redo around captures must never leave it stale.
TEST(TZazevMemo, LineModelFollowsTypingUndoAndCaptures) {
    // A fixed seed keeps the 600 rounds repeatable, so the reported round can be found again.
    std::mt19937 random(99);
    TZazevMemo memo;
    memo.SetText(u"a\r\nb"_s);
    for (int round = 0; round < 600; ++round) {
        const qsizetype size = memo.Text().size();
        placeCaret(memo, qsizetype(random() % unsigned(size + 1)));
        // Six outcomes: Return, a typed x, Backspace, undo, redo, and a capture as the default.
        switch (random() % 6) {
            case 0:
                QTest::keyClick(&memo, Qt::Key_Return);
                break;
            case 1:
                typeText(memo, u"x"_s);
                break;
            case 2:
                QTest::keyClick(&memo, Qt::Key_Backspace);
                break;
            case 3:
                memo.undo();
                break;
            case 4:
                memo.redo();
                break;
            default:
                memo.Add(u"e\r\nf"_s);
                break;
        }
        // A fresh PadText built from the current text serves as the reference for the memo's line
        // model.
        const zazirev::PadText reference = [&] {
            zazirev::PadText pad;
            pad.setText(memo.Text());
            return pad;
        }();
        ASSERT_EQ(memo.Count(), reference.count()) << "round " << round;
        if (reference.count() > 0) {
            // Beyond the count, the last line is compared each round, since it is the one typing
            // and captures at the end change.
            ASSERT_EQ(memo.Line(reference.count() - 1), reference.line(reference.count() - 1));
        }
    }
}
