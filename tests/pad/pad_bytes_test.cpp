// The line index and the duplicate tests over the pad's UTF-8 bytes, against PadText over the
// decoded text: both must give the same answers, invalid bytes and split pairs included.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <random>

#include "pad/pad_bytes.h"
#include "pad/pad_text.h"
#include "storage/text_file.h"

using namespace Qt::Literals::StringLiterals;
using zazirev::CrLfLineIndex;
using zazirev::PadText;

namespace {

// The code unit that stands for an invalid byte b.
QString escaped(char16_t b) {
    return QString(QChar(char16_t(0xDC00 + b)));
}

PadText padOf(const QString& text) {
    PadText pad;
    pad.setText(text);
    return pad;
}

// Pieces whose bytes meet in every way: ASCII, two-, three- and four-byte characters, and lone
// bytes that are invalid alone but form a character together (E2 82 AC is the euro sign).
const QString Pieces[] = {u"a"_s,
                          u"B"_s,
                          u"b"_s,
                          u"\r"_s,
                          u"\n"_s,
                          u"\u00E9"_s,
                          u"\u20AC"_s,
                          escaped(0xE2),
                          escaped(0x82),
                          escaped(0xAC),
                          u"\U0001F600"_s,
                          escaped(0xFF),
                          QString(QChar(0)),
                          QString(QChar(0xD83D)),
                          QString(QChar(0xDE00))};

QString randomText(std::mt19937& random, int maxPieces) {
    QString s;
    for (int n = int(random() % unsigned(maxPieces + 1)); n > 0; --n)
        s += Pieces[random() % std::size(Pieces)];
    return s;
}

}  // namespace

TEST(PadBytes, DuplicateTestsAgreeWithTheTextModelOnRandomTexts) {
    std::mt19937 random(777);
    for (int round = 0; round < 20000; ++round) {
        // Long texts run the search 16 bytes at a time, short ones only its byte-wise tail.
        const QByteArray bytes =
            zazirev::encodeTextExact(randomText(random, round % 4 == 0 ? 90 : 14));
        // The pad's text is what its bytes decode to.
        const PadText pad = padOf(zazirev::decodeTextExact(bytes));
        const QString content = randomText(random, 3);
        ASSERT_EQ(zazirev::hasLineFromSecond(bytes, content), pad.hasLineFromSecond(content))
            << "bytes " << bytes.toHex(' ').toStdString() << " content "
            << zazirev::encodeTextExact(content).toHex(' ').toStdString();
        ASSERT_EQ(zazirev::containsIgnoringAsciiCase(bytes, content),
                  pad.containsIgnoringAsciiCase(content))
            << "bytes " << bytes.toHex(' ').toStdString() << " content "
            << zazirev::encodeTextExact(content).toHex(' ').toStdString();

        // The same tests given the content as bytes, which stand for what they decode to.
        const QByteArray contentBytes = zazirev::encodeTextExact(content);
        const QString decoded = zazirev::decodeTextExact(contentBytes);
        ASSERT_EQ(zazirev::hasLineFromSecond(bytes, QByteArrayView(contentBytes)),
                  pad.hasLineFromSecond(decoded))
            << "bytes " << bytes.toHex(' ').toStdString() << " content bytes "
            << contentBytes.toHex(' ').toStdString();
        ASSERT_EQ(zazirev::containsIgnoringAsciiCase(bytes, QByteArrayView(contentBytes)),
                  pad.containsIgnoringAsciiCase(decoded))
            << "bytes " << bytes.toHex(' ').toStdString() << " content bytes "
            << contentBytes.toHex(' ').toStdString();
    }
}

struct CappedCase {
    const char* name;
    QString text;
    QString content;
    bool duplicate;
};

TEST(PadBytes, CappedLineReads) {
    const QString y4095(4095, u'y');
    const QString smiley = u"\U0001F600"_s;
    const CappedCase cases[] = {
        {"a read capped inside a pair ends with its high half",
         u"h\r\n"_s + y4095 + smiley + u"z"_s, y4095 + smiley.front(), true},
        {"the capped read of a line of wide characters", u"h\r\n"_s + QString(5000, u'\u20AC'),
         QString(4096, u'\u20AC'), true},
        {"an escaped lead byte that the line continues into a character",
         u"h\r\n"_s + y4095 + u"\u20AC"_s, y4095 + escaped(0xE2), false},
        {"a read capped right before a break", u"h\r\n"_s + y4095 + u"x\r\nz"_s, y4095 + u"x"_s,
         true},
    };
    for (const CappedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = zazirev::encodeTextExact(c.text);
        EXPECT_EQ(padOf(zazirev::decodeTextExact(bytes)).hasLineFromSecond(c.content), c.duplicate)
            << "the text model agrees";
        EXPECT_EQ(zazirev::hasLineFromSecond(bytes, c.content), c.duplicate);
        const QByteArray contentBytes = zazirev::encodeTextExact(c.content);
        EXPECT_EQ(zazirev::hasLineFromSecond(bytes, QByteArrayView(contentBytes)),
                  padOf(zazirev::decodeTextExact(bytes))
                      .hasLineFromSecond(zazirev::decodeTextExact(contentBytes)))
            << "as bytes";
    }
}

TEST(PadBytes, CodeUnitPositions) {
    const QByteArray bytes =
        zazirev::encodeTextExact(QString(u"a\u00E9\u20AC\U0001F600"_s + escaped(0xFF) + u"z"_s));
    EXPECT_EQ(zazirev::utf16Length(bytes), 7);
    const qsizetype byteOfUnit[] = {0, 1, 3, 6, 10, 10, 11, 12};
    for (qsizetype unit = 0; unit < qsizetype(std::size(byteOfUnit)); ++unit) {
        EXPECT_EQ(zazirev::byteIndexOfUnit(bytes, unit), byteOfUnit[unit]) << unit;
        EXPECT_EQ(zazirev::utf16Length(bytes.first(byteOfUnit[unit])), unit == 4 ? 5 : unit)
            << "a position inside the pair maps after it";
    }
}

TEST(CrLfLineIndex, EditsKeepTheIndexEqualToAFreshOne) {
    std::mt19937 random(4242);
    const QByteArray pieces[] = {"a", "\r", "\n", "\r\n", "\r\r\n\n", "xy"};
    auto randomBytes = [&](int maxPieces) {
        QByteArray s;
        for (int n = int(random() % unsigned(maxPieces + 1)); n > 0; --n)
            s += pieces[random() % std::size(pieces)];
        return s;
    };
    QByteArray text = "start\r\nof\nthe\rtext\r\n";
    CrLfLineIndex index;
    index.reset(text);
    for (int round = 0; round < 5000; ++round) {
        const qsizetype from = qsizetype(random() % unsigned(text.size() + 1));
        const qsizetype removed = qsizetype(random() % unsigned(text.size() - from + 1)) / 2;
        const QByteArray inserted = randomBytes(3);
        text.replace(from, removed, inserted);
        // Scintilla reports a replacement as a deletion followed by an insertion; either may
        // come alone.
        index.edit(from, from + removed, from + inserted.size(), text, 0);
        CrLfLineIndex fresh;
        fresh.reset(text);
        ASSERT_EQ(index.crs(), fresh.crs())
            << "round " << round << " text " << text.toPercentEncoding().toStdString();
        // The window the editor hands over is only the bytes around the edit.
        const qsizetype windowStart = std::max<qsizetype>(0, from - 1);
        const qsizetype windowEnd = std::min(text.size(), from + inserted.size() + 1);
        CrLfLineIndex windowed = fresh;
        windowed.edit(from, from, from, text.sliced(windowStart, windowEnd - windowStart),
                      windowStart);
        ASSERT_EQ(windowed.crs(), fresh.crs()) << "an empty edit changes nothing";
    }
    const PadText pad = padOf(QString::fromLatin1(text));
    EXPECT_EQ(index.count(text), pad.count());
    for (qsizetype i = 0; i <= index.pairs(); ++i) EXPECT_EQ(index.lineStart(i), pad.lineStart(i));
    for (qsizetype pos = 0; pos <= text.size(); ++pos)
        EXPECT_EQ(index.lineAt(pos), pad.lineAt(pos));
}
