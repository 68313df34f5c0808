/*
 * Checks DecodeJpeg against the About picture compiled into the program's resources. A clean
 * decode must give the expected size, format, progressive flag and component count, and must match
 * ImageMagick's own decoding pixel by pixel. Each hand-made damaged copy must fail with a null
 * image and an error containing a chosen phrase. Last, 400 copies mutated from a fixed seed must
 * each come back either as a whole picture or as a failure with a reason; shippedPicture, convert
 * and markerOffset come from jpeg_samples.h.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <random>

#include "tests/about/jpeg_samples.h"
#include "tests/support/case_name.h"
#include "widgets/jpeg_decoder.h"

using namespace Qt::StringLiterals;
using zazirev::DecodeJpeg;
using zazirev::JpegDecodeResult;
using namespace zazirev::testing;

namespace {

// Every failure is a null picture with a reason; every success a picture.
void expectConsistent(const JpegDecodeResult& result) {
    // ok() and a non-null image must agree both ways, so this trips on a failure that still
    // carries pixels and on a success with a null image; the error text is printed to show which.
    EXPECT_EQ(result.ok(), !result.image.isNull()) << result.error.toStdString();
}

TEST(JpegDecoder, ShippedPictureIsProgressiveRgbOfTheAboutSize) {
    const QByteArray picture = shippedPicture();
    // Reading the file at ZAZIREV_ABOUT_JPEG and comparing bytes catches a resource that has
    // drifted from the file the reference decoding below is made from.
    QFile source(QStringLiteral(ZAZIREV_ABOUT_JPEG));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture, source.readAll()) << "the compiled-in picture is not resources/about.jpg";

    const JpegDecodeResult result = DecodeJpeg(picture);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // This is the same 634 by 366 that the About window's geometry is checked against in the
    // end-to-end test.
    EXPECT_EQ(result.image.size(), QSize(634, 366));
    // Three bytes per pixel with no alpha is what lets the loop below compare scanlines byte for
    // byte with ImageMagick's raw rgb output.
    EXPECT_EQ(result.image.format(), QImage::Format_RGB888);
    EXPECT_TRUE(result.progressive);
    EXPECT_EQ(result.components, 3);
}

// ImageMagick decodes the same file on its own; every pixel agrees within 2 per channel.
TEST(JpegDecoder, PixelsMatchImageMagicksDecoding) {
    const JpegDecodeResult result = DecodeJpeg(shippedPicture());
    ASSERT_TRUE(result.ok());
    // With -depth 8 and rgb:- convert writes bare interleaved 8-bit RGB to standard output with no
    // header; if it fails the result is empty and the size check below stops the test.
    const QByteArray reference =
        convert({QStringLiteral(ZAZIREV_ABOUT_JPEG), u"-depth"_s, u"8"_s, u"rgb:-"_s});
    const int width = result.image.width();
    const int height = result.image.height();
    // For 634 by 366 that is 232044 pixels, 696132 bytes; widening to qsizetype before multiplying
    // keeps large sizes from overflowing int.
    ASSERT_EQ(reference.size(), qsizetype{width} * height * 3);

    int worst = 0;
    QPoint worstAt;
    for (int y = 0; y < height; ++y) {
        const uchar* row = result.image.constScanLine(y);
        const auto* expected =
            reinterpret_cast<const uchar*>(reference.constData()) + qsizetype{y} * width * 3;
        for (int x = 0; x < width * 3; ++x) {
            const int difference = std::abs(int(row[x]) - int(expected[x]));
            if (difference > worst) {
                worst = difference;
                // x counts bytes, not pixels, so byte 1000 of a row is reported as pixel 333.
                worstAt = QPoint(x / 3, y);
            }
        }
    }
    EXPECT_LE(worst, 2) << "at " << worstAt.x() << "," << worstAt.y();
    // A few landmarks of the picture: the light corner behind the version, the board.
    EXPECT_GT(qGray(result.image.pixel(12, 16)), 200);
    EXPECT_LT(qGray(result.image.pixel(435, 300)), 150);
}

// Each scan is a pass over the whole picture; the shipped one has about ten.
TEST(JpegDecoder, RefusesMoreScansThanItsLimit) {
    // The second argument caps the number of scans; 3 is below the picture's count, so decoding
    // stops with that exact message, while 20 leaves room and succeeds.
    const JpegDecodeResult few = DecodeJpeg(shippedPicture(), 3);
    EXPECT_FALSE(few.ok());
    EXPECT_TRUE(few.image.isNull());
    EXPECT_EQ(few.error, u"More than 3 scans"_s);
    EXPECT_TRUE(DecodeJpeg(shippedPicture(), 20).ok());
}

// name becomes the test's name through the instantiation's name generator, damage turns the intact
// picture into the bytes to decode, and reason must appear somewhere in the error.
struct DamageCase {
    const char* name;
    std::function<QByteArray(QByteArray)> damage;
    const char* reason;  // part of the error
};

using zazirev::test::PrintTo;

// The offset counts from the marker's FF byte: 1 is the marker code, 2 and 3 the segment length,
// and in a frame header 4 is the sample precision, 5 and 6 the height, 7 and 8 the width. If the
// marker is absent the whole picture becomes empty, which would fail as an empty file instead of
// with the case's reason.
QByteArray withByteAt(QByteArray jpeg, unsigned char marker, int offset, char value) {
    const qsizetype at = markerOffset(jpeg, marker);
    if (at < 0) return QByteArray();
    jpeg[at + offset] = value;
    return jpeg;
}

class DamagedJpeg : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedJpeg, GivesAClearErrorAndNoPicture) {
    const QByteArray damaged = GetParam().damage(shippedPicture());
    const JpegDecodeResult result = DecodeJpeg(damaged);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.image.isNull());
    // Eight characters rules out a code or a single word passing as an error.
    EXPECT_GE(result.error.size(), 8) << "too terse: " << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(QLatin1StringView(GetParam().reason)))
        << result.error.toStdString();
}

constexpr unsigned char kSof2 = 0xC2;  // progressive frame header
constexpr unsigned char kDht = 0xC4;   // Huffman table

// Each damage function gets the freshly read picture by value, so no case sees another's edits.
INSTANTIATE_TEST_SUITE_P(
    Jpeg, DamagedJpeg,
    ::testing::Values(
        DamageCase{"Empty", [](QByteArray) { return QByteArray(); }, "Empty file"},
        DamageCase{"StartMarkerOnly", [](QByteArray j) { return j.left(2); }, "Premature end"},
        DamageCase{"CutInTheHeaders", [](QByteArray j) { return j.left(100); }, "Premature end"},
        DamageCase{"CutAfterTheFrameHeader",
                   [](QByteArray j) { return j.left(markerOffset(j, kSof2) + 20); },
                   "Premature end"},
        DamageCase{"CutInTheMiddle", [](QByteArray j) { return j.left(j.size() / 2); },
                   "Premature end"},
        DamageCase{"EndMarkerMissing", [](QByteArray j) { return j.left(j.size() - 2); },
                   "Premature end"},
        DamageCase{"NotAJpegAtAll", [](QByteArray) { return QByteArray("Zazirev text file\r\n"); },
                   "Not a JPEG file"},
        DamageCase{"PngSignature",
                   [](QByteArray) { return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); },
                   "Not a JPEG file"},
        DamageCase{"ZeroWidth",
                   [](QByteArray j) {
                       // Both width bytes set to zero make the width 0 while the height is
                       // untouched.
                       j = withByteAt(j, kSof2, 7, 0);
                       return withByteAt(j, kSof2, 8, 0);
                   },
                   "Empty JPEG image"},
        DamageCase{"TwelveBitSamples", [](QByteArray j) { return withByteAt(j, kSof2, 4, 12); },
                   "precision 12"},
        DamageCase{"HugeDimensions",
                   [](QByteArray j) {
                       // Odd offsets 5 and 7 get 0x40 and even 6 and 8 get 0, so height and width
                       // each become 0x4000, the 16384 in the expected message.
                       for (int i = 5; i <= 8; ++i) j = withByteAt(j, kSof2, i, i % 2 ? 0x40 : 0);
                       return j;
                   },
                   "too large: 16384 x 16384"},
        DamageCase{"BogusHuffmanCounts",
                   [](QByteArray j) {
                       // After the DHT marker, length and table class byte, offsets 5 to 20 are
                       // the sixteen code-length counts; 255 in each claims 4080 codes, more than
                       // any Huffman table of those lengths can hold.
                       for (int i = 5; i < 21; ++i) j = withByteAt(j, kDht, i, char(0xFF));
                       return j;
                   },
                   "Bogus Huffman"},
        DamageCase{"ScanDataOverwritten",
                   [](QByteArray j) {
                       // The written values depend only on position, so every run damages the same
                       // 2000 bytes.
                       const qsizetype from = j.size() / 3;
                       for (qsizetype i = from; i < from + 2000; ++i) j[i] = char(i * 37);
                       return j;
                   },
                   "Corrupt JPEG data"}),
    [](const auto& info) { return std::string(info.param.name); });

// Random damage of every kind: the decoder never crashes and never reports a half picture.
TEST(JpegDecoder, SurvivesHundredsOfMutatedCopies) {
    const QByteArray original = shippedPicture();
    // The fixed seed makes all 400 copies and their edits the same on every run, so a failing copy
    // can be reproduced.
    std::mt19937 random(20261212);
    int failures = 0;
    constexpr int kCopies = 400;
    for (int copy = 0; copy < kCopies; ++copy) {
        QByteArray mutated = original;
        // Between 1 and 16 edits per copy.
        const int edits = 1 + int(random() % 16);
        for (int e = 0; e < edits; ++e) {
            const qsizetype at = qsizetype(random() % quint32(mutated.size()));
            // Three kinds of edit: any byte value, one flipped bit, or FF, the byte that begins a
            // marker.
            switch (random() % 3) {
                case 0:
                    mutated[at] = char(random());
                    break;
                case 1:
                    mutated[at] = char(mutated[at] ^ (1 << (random() % 8)));
                    break;
                case 2:
                    mutated[at] = char(0xFF);
                    break;
            }
        }
        // About one copy in eight is also cut to a random length, which can be zero and so an
        // empty input.
        if (random() % 8 == 0) mutated.truncate(qsizetype(random() % quint32(mutated.size())));
        const JpegDecodeResult result = DecodeJpeg(mutated);
        expectConsistent(result);
        if (!result.ok()) {
            ++failures;
            EXPECT_FALSE(result.error.isEmpty());
        }
    }
    // RecordProperty stores the count in the test's XML report.
    RecordProperty("rejected_copies", failures);
    // More than 100 of the 400 must be rejected; a copy whose edits still decode to a picture is
    // not an error here, only a half picture is.
    EXPECT_GT(failures, kCopies / 4) << "damage went unnoticed too often";
}

}  // namespace
