// The line model, the duplicate tests and the code-unit search, on PadText alone.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <random>

#include "pad/pad_text.h"
#include "pad/text_search.h"

using namespace Qt::Literals::StringLiterals;
using zazirev::PadText;

namespace {

// Loads whole text through setText; each call builds a new pad, used both as the model under test
// and as a freshly built model to compare an edited pad against.
PadText padOf(const QString& text) {
    PadText pad;
    pad.setText(text);
    return pad;
}

// Splits by CR LF the slow and obvious way: the reference for the line model.
QStringList referenceLines(const QString& text) {
    // Only the two-unit CR LF splits, so lone CR and LF stay inside pieces; "a\r\nb\r\n" splits
    // into "a", "b" and one empty piece.
    QStringList pieces = text.split(u"\r\n"_s);
    // Dropping one trailing empty piece means a final CR LF adds no line and empty text has none,
    // while "a\r\n\r\n" keeps "a" plus one empty line and "\r\n" keeps one empty line.
    if (!pieces.isEmpty() && pieces.back().isEmpty()) pieces.pop_back();
    return pieces;
}

bool referenceHasLineFromSecond(const QString& text, const QString& content) {
    const QStringList lines = referenceLines(text);
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i].left(PadText::MaxLineRead) == content) return true;
    return false;
}

}  // namespace

// One line-model case: name labels the trace, text goes to setText, and lines are what line(i)
// must return in order.
struct LineModelCase {
    const char* name;
    QString text;
    QStringList lines;
};

TEST(PadText, LinesAreThePiecesBetweenCrLf) {
    // At 5000 units this line passes the 4096 read cap, so line() returns its first 4096 while
    // text() still holds all 5000.
    const QString longLine(5000, u'x');
    const LineModelCase cases[] = {
        {"empty text has no lines", u""_s, {}},
        {"two lines", u"a\r\nb"_s, {u"a"_s, u"b"_s}},
        {"final CR LF adds no line", u"a\r\nb\r\n"_s, {u"a"_s, u"b"_s}},
        {"empty line before final break", u"a\r\n\r\n"_s, {u"a"_s, u""_s}},
        {"only a break is one empty line", u"\r\n"_s, {u""_s}},
        {"lone LF and CR stay in their line", u"a\nb\rc\r\nd"_s, {u"a\nb\rc"_s, u"d"_s}},
        {"CR CR LF keeps the first CR", u"a\r\r\nb"_s, {u"a\r"_s, u"b"_s}},
        {"LF CR is no break", u"a\n\rb"_s, {u"a\n\rb"_s}},
        {"unicode separators are characters",
         u"a\u2028b\u2029c\u00A0d"_s,
         {u"a\u2028b\u2029c\u00A0d"_s}},
        {"line read is capped at 4096", longLine + u"\r\nz"_s, {longLine.left(4096), u"z"_s}},
    };
    // Each case checks the count, every line, that the index one past the last gives a null
    // QString, and that setText kept the text unchanged.
    for (const LineModelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PadText pad = padOf(c.text);
        ASSERT_EQ(pad.count(), c.lines.size());
        for (qsizetype i = 0; i < c.lines.size(); ++i) EXPECT_EQ(pad.line(i), c.lines[i]);
        EXPECT_EQ(pad.line(c.lines.size()), QString()) << "no line past the end";
        EXPECT_EQ(pad.text(), c.text) << "the text is kept exactly";
    }
}

// fullLine reads the same line without the cap that line() applies.
TEST(PadText, FullLineIsNotCapped) {
    const QString longLine(5000, u'x');
    const PadText pad = padOf(u"h\r\n"_s + longLine + u"\r\n"_s);
    EXPECT_EQ(pad.fullLine(1).size(), 5000);
    EXPECT_EQ(pad.line(1).size(), 4096);
}

TEST(PadText, LineStartsAndLineAt) {
    // Units: a0 b1, CR LF at 2-3, the empty line's CR LF at 4-5, c6 d7, lone LF 8, e9, CR LF at
    // 10-11, length 12; lines start at 0, 4 and 6, lineStart(count) gives the end, 12, and any
    // later index gives -1.
    const PadText pad = padOf(u"ab\r\n\r\ncd\ne\r\n"_s);
    EXPECT_EQ(pad.lineStart(0), 0);
    EXPECT_EQ(pad.lineStart(1), 4);
    EXPECT_EQ(pad.lineStart(2), 6);
    EXPECT_EQ(pad.lineStart(3), 12) << "the empty piece after the final break";
    EXPECT_EQ(pad.lineStart(4), -1);
    EXPECT_EQ(pad.lineAt(0), 0);
    EXPECT_EQ(pad.lineAt(2), 0) << "the CR belongs to the line it ends";
    EXPECT_EQ(pad.lineAt(3), 0) << "and so does the LF";
    EXPECT_EQ(pad.lineAt(4), 1);
    EXPECT_EQ(pad.lineAt(9), 2) << "a lone LF is inside its line";
    EXPECT_EQ(pad.lineAt(12), 3);
}

// One add case: the text before, the entry passed to add, and the whole text expected after.
struct AddCase {
    const char* name;
    QString before;
    QString added;
    QString after;
};

TEST(PadText, AddAppendsByTheLineRule) {
    // add puts the entry then CR LF when the text is empty or ends in CR LF, and otherwise CR LF
    // then the entry; a lone LF or CR is no ending, so "a\n" plus "b" gives "a\n\r\nb".
    const AddCase cases[] = {
        {"to the empty text", u""_s, u"a"_s, u"a\r\n"_s},
        {"after a final CR LF", u"a\r\n"_s, u"b"_s, u"a\r\nb\r\n"_s},
        {"after an unterminated line", u"a"_s, u"b"_s, u"a\r\nb"_s},
        {"after a lone LF", u"a\n"_s, u"b"_s, u"a\n\r\nb"_s},
        {"after a lone CR", u"a\r"_s, u"b"_s, u"a\r\r\nb"_s},
        {"an entry holding breaks goes in unchanged", u""_s, u"x\ny\r\nz"_s, u"x\ny\r\nz\r\n"_s},
        {"an empty entry", u"a\r\n"_s, u""_s, u"a\r\n\r\n"_s},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.name);
        PadText pad = padOf(c.before);
        pad.count();  // the caches exist and must grow with the text
        pad.lineStart(0);
        pad.containsIgnoringAsciiCase(u"q"_s);
        pad.add(c.added);
        EXPECT_EQ(pad.text(), c.after);
        // Count and lines after add are checked against both the split reference and a pad built
        // fresh from the result, so caches grown by add must equal ones built from scratch.
        EXPECT_EQ(pad.count(), referenceLines(c.after).size());
        EXPECT_EQ(pad.count(), padOf(c.after).count());
        for (qsizetype i = 0; i < pad.count(); ++i)
            EXPECT_EQ(pad.line(i), referenceLines(c.after)[i]);
    }
}

// clear empties the text, so the next add takes the empty-text branch and yields "x\r\n"; setText
// then replaces everything, and its unterminated last line still counts, giving 3.
TEST(PadText, ClearAndSetText) {
    PadText pad = padOf(u"a\r\nb"_s);
    pad.clear();
    EXPECT_EQ(pad.text(), QString());
    EXPECT_EQ(pad.count(), 0);
    pad.add(u"x"_s);
    EXPECT_EQ(pad.text(), u"x\r\n"_s);
    pad.setText(u"1\r\n2\r\n3"_s);
    EXPECT_EQ(pad.count(), 3);
}

// One duplicate case: the pad text, the content asked for, and whether some line from the second
// on equals it.
struct DuplicateCase {
    const char* name;
    QString text;
    QString content;
    bool duplicate;
};

TEST(PadText, WholeLineDuplicateTest) {
    // longLine is 4100 units and its capped read equals exactly4096; cappedEndsInCr is 4096 units
    // ending in a CR.
    const QString longLine = QString(4096, u'y') + u"tail"_s;
    const QString exactly4096(4096, u'y');
    const QString cappedEndsInCr = QString(4095, u'y') + u"\r"_s;
    const DuplicateCase cases[] = {
        {"line 0 is never compared", u"alpha\r\nbeta\r\n"_s, u"alpha"_s, false},
        {"a later line matches", u"alpha\r\nbeta\r\n"_s, u"beta"_s, true},
        {"unterminated last line matches", u"alpha\r\nbeta"_s, u"beta"_s, true},
        {"a part of a line is no match", u"alpha\r\nbetamax\r\n"_s, u"beta"_s, false},
        {"a line's tail is no match", u"alpha\r\nxbeta\r\n"_s, u"beta"_s, false},
        {"the case counts", u"h\r\nBeta\r\n"_s, u"beta"_s, false},
        {"content with CR LF never matches", u"h\r\na\r\nb\r\n"_s, u"a\r\nb"_s, false},
        {"content with lone LF matches a line holding it", u"h\r\na\nb\r\n"_s, u"a\nb"_s, true},
        {"a lone LF is no line break", u"h\r\na\nb\r\n"_s, u"b"_s, false},
        {"a lone CR is no line break", u"h\r\nb\rc\r\n"_s, u"b"_s, false},
        {"content ending in the CR of a break", u"h\r\nab\r\n"_s, u"ab\r"_s, false},
        {"one line only", u"beta"_s, u"beta"_s, false},
        {"empty pad", u""_s, u""_s, false},
        {"empty content, no empty line", u"h\r\na\r\n"_s, u""_s, false},
        {"empty content, empty line 1", u"h\r\n\r\na\r\n"_s, u""_s, true},
        {"empty content, empty line 0 only", u"\r\na\r\n"_s, u""_s, false},
        {"empty content, empty last line", u"h\r\na\r\n\r\n"_s, u""_s, true},
        {"long line matches its first 4096", u"h\r\n"_s + longLine + u"\r\n"_s, exactly4096, true},
        {"long line does not match whole", u"h\r\n"_s + longLine + u"\r\n"_s, longLine, false},
        {"4096-line matches exactly", u"h\r\n"_s + exactly4096, exactly4096, true},
        {"capped read never ends inside a break", u"h\r\n"_s + cappedEndsInCr + u"\nz"_s,
         cappedEndsInCr, false},
        {"found later after a miss in the same line", u"h\r\nxab ab\r\nab\r\n"_s, u"ab"_s, true},
        {"occurrence just after a lone CR before LF", u"h\r\nx\r\r\nab"_s, u"ab"_s, true},
    };
    for (const DuplicateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row is checked on both the pad and the reference, so the table also pins down the
        // reference that the random test below relies on.
        EXPECT_EQ(padOf(c.text).hasLineFromSecond(c.content), c.duplicate);
        EXPECT_EQ(referenceHasLineFromSecond(c.text, c.content), c.duplicate)
            << "the reference agrees";
    }
}

TEST(PadText, WholeLineTestAgreesWithTheReferenceOnRandomTexts) {
    // A fixed seed replays the same 3000 texts on every run, so a failure printed below can be
    // reproduced.
    std::mt19937 random(12345);
    // With only a, b, CR and LF, short texts are dense in lone CRs, lone LFs, CR CR LF runs and
    // empty lines.
    const char16_t alphabet[] = {u'a', u'b', u'\r', u'\n'};
    auto randomText = [&](int maxLength) {
        QString s;
        // Length is drawn from 0 to maxLength inclusive, so empty texts and empty contents both
        // occur.
        const int length = int(random() % unsigned(maxLength + 1));
        for (int i = 0; i < length; ++i) s += QChar(alphabet[random() % 4]);
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        const QString text = randomText(24);
        const QString content = randomText(3);
        ASSERT_EQ(padOf(text).hasLineFromSecond(content), referenceHasLineFromSecond(text, content))
            << "text " << text.toStdString() << " content " << content.toStdString();
    }
}

// position is the 1-based index PosText returns, 0 when the sub is empty or not found.
struct PosTextCase {
    const char* name;
    QString sub;
    QString text;
    qsizetype position;
};

// "[" and "{" differ only in the bit that separates capital and small ASCII letters, yet are not
// folded.
TEST(PosText, FoldsOnlyAsciiLetters) {
    const PosTextCase cases[] = {
        {"found 1-based", u"b"_s, u"abc"_s, 2},
        {"ASCII case ignored", u"BETA"_s, u"alpha beta"_s, 7},
        {"small sub in capital text", u"beta"_s, u"ALPHA BETA"_s, 7},
        {"accented capital differs from small", u"\u00C9"_s, u"caf\u00E9"_s, 0},
        {"accented letters equal themselves", u"\u00E9"_s, u"caf\u00E9"_s, 4},
        {"Cyrillic is not folded", u"\u0416"_s, u"\u0436"_s, 0},
        {"empty sub", u""_s, u"abc"_s, 0},
        {"empty text", u"a"_s, u""_s, 0},
        {"not found", u"x"_s, u"abc"_s, 0},
        {"across a line break", u"A\r\nB"_s, u"xa\r\nb"_s, 2},
        {"brackets are not letters", u"["_s, u"{"_s, 0},
    };
    for (const PosTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // containsIgnoringAsciiCase must agree with PosText: true exactly when the position is
        // above 0, so an empty sub counts as not contained.
        EXPECT_EQ(ZazevTPU::PosText(c.sub, c.text), c.position);
        EXPECT_EQ(padOf(c.text).containsIgnoringAsciiCase(c.sub), c.position > 0);
    }
}

TEST(PadText, FoldedMirrorFollowsAddsAndEdits) {
    PadText pad = padOf(u"[Header]\r\n"_s);
    EXPECT_FALSE(pad.containsIgnoringAsciiCase(u"alpha"_s));
    pad.add(u"Alpha"_s);
    EXPECT_TRUE(pad.containsIgnoringAsciiCase(u"ALPHA"_s)) << "add extends the mirror";
    // "[Header]\r\n" is 10 units, so replacing 5 units at 10 swaps exactly "Alpha" for "Gamma" and
    // leaves the trailing CR LF.
    pad.replace(10, 5, u"Gamma");
    EXPECT_FALSE(pad.containsIgnoringAsciiCase(u"alpha"_s)) << "an edit updates it";
    EXPECT_TRUE(pad.containsIgnoringAsciiCase(u"gamma"_s));
    pad.setText(u"delta"_s);
    EXPECT_TRUE(pad.containsIgnoringAsciiCase(u"DELTA"_s)) << "setText rebuilds it";
    EXPECT_FALSE(pad.containsIgnoringAsciiCase(u"gamma"_s));
}

TEST(FindCodeUnits, SkipsMatchesAtOddByteOffsets) {
    // U+0100 U+0001 is the bytes 00 01 01 00; U+0101 (bytes 01 01) occurs at byte 1 only.
    const QString text = u"\u0100\u0001\u0101"_s;
    // Results are code-unit indexes: the U+0101 at index 2 is found, while the same bytes
    // straddling units 0 and 1 are not.
    EXPECT_EQ(zazirev::findCodeUnits(text, u"\u0101"), 2);
    EXPECT_EQ(zazirev::findCodeUnits(u"\u0100\u0001"_s, u"\u0101"), -1);
    // The third argument is the index to search from: starting at 2 skips the "bc" at 1 and finds
    // the one at 4.
    EXPECT_EQ(zazirev::findCodeUnits(u"abcabc"_s, u"bc", 2), 4);
    EXPECT_EQ(zazirev::findCodeUnits(u"abc"_s, u"abcd"), -1);
    // An empty needle is found at once, at the start index.
    EXPECT_EQ(zazirev::findCodeUnits(u"abc"_s, u"", 1), 1);
}

TEST(PadText, ReplaceKeepsTheCachesEqualToAFreshModel) {
    std::mt19937 random(777);
    // CR and LF appear twice each, so two thirds of inserted units are breaks and edits often join
    // or split CR LF pairs.
    const char16_t alphabet[] = {u'a', u'B', u'\r', u'\n', u'\r', u'\n'};
    QString reference = u"start\r\n"_s;
    PadText pad = padOf(reference);
    for (int round = 0; round < 2000; ++round) {
        pad.count();  // keep every cache alive so that each edit has to patch it
        pad.lineStart(0);
        pad.containsIgnoringAsciiCase(u"a"_s);
        // pos runs over 0..size inclusive, and len is capped by the units left and then taken
        // modulo 4, so an edit removes at most 3 units; pos equal to size forces len 0, a pure
        // insert.
        const qsizetype pos = qsizetype(random() % unsigned(reference.size() + 1));
        const qsizetype len = qsizetype(random() % unsigned(reference.size() - pos + 1)) % 4;
        QString with;
        for (unsigned n = random() % 4; n > 0; --n) with += QChar(alphabet[random() % 6]);
        if (round % 7 == 0) {
            pad.add(with);
            // The reference repeats add's rule: entry then CR LF on empty or CR LF-ended text,
            // otherwise CR LF then entry.
            reference += (reference.isEmpty() || reference.endsWith(u"\r\n"_s)) ? with + u"\r\n"_s
                                                                                : u"\r\n"_s + with;
        } else {
            pad.replace(pos, len, with);
            reference.replace(pos, len, with);
        }
        ASSERT_EQ(pad.text(), reference);
        const PadText fresh = padOf(reference);
        ASSERT_EQ(pad.count(), fresh.count()) << round;
        // The loop includes i equal to count, so the end position that lineStart reports for count
        // is compared too.
        for (qsizetype i = 0; i <= fresh.count(); ++i)
            ASSERT_EQ(pad.lineStart(i), fresh.lineStart(i)) << round << " line " << i;
        // With a and B the only letters inserted, "ab" can occur only as a case-folded "aB", so
        // this compares the folded search after each edit.
        ASSERT_EQ(pad.containsIgnoringAsciiCase(u"ab"_s), fresh.containsIgnoringAsciiCase(u"ab"_s));
    }
}
