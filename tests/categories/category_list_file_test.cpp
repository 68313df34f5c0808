// The category list file's codec: byte-order marks, line breaks, lossless decoding, and the
// atomic whole-file write.
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "storage/category_list_file.h"
#include "storage/text_file.h"
#include "tests/categories/category_test_support.h"

namespace zazirev {
namespace {

// The inode shows whether a write replaced the file with a new one or left it alone. A failed stat
// gives 0.
quint64 inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

using testing::HasSubstr;
using namespace Qt::Literals::StringLiterals;

// Each case decodes stored, checks the encoding and the text, then encodes that text with the
// decoded encoding and compares the result with writtenBack.
struct CodecCase {
    const char* name;
    QByteArray stored;       // the file as another program wrote it
    QString text;            // what the list editor gets
    ListEncoding encoding;   // what is remembered
    QByteArray writtenBack;  // what the same text is saved as

    // Only the name is printed, so a failure does not dump raw bytes.
    friend void PrintTo(const CodecCase& c, std::ostream* os) { *os << c.name; }
};

// The mark is written first; callers remove it with sliced(2) to get an unmarked file. The loop
// stops at the first NUL and writes one 16-bit unit per char16_t.
QByteArray utf16(const char16_t* text, bool littleEndian) {
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    for (const char16_t* c = text; *c; ++c) {
        // For example, U+20AC gives low 0xAC and high 0x20, written as AC 20 in little-endian
        // order and 20 AC in big-endian order.
        const char low = char(*c & 0xFF);
        const char high = char(*c >> 8);
        if (littleEndian) {
            bytes.append(low).append(high);
        } else {
            bytes.append(high).append(low);
        }
    }
    return bytes;
}

// On reading, every lone LF, lone CR and LF CR pair becomes CRLF; "a\n\rb" is two breaks, because
// LF CR is not one. Invalid UTF-8 keeps its bytes, and its text is left null so it is not
// compared.
std::vector<CodecCase> codecCases() {
    return {
        {"NoMarkIsUtf8", "Caf\xC3\xA9\r\nB", u"Caf\u00E9\r\nB"_s, ListEncoding::SystemNoMark,
         "Caf\xC3\xA9\r\nB"},
        {"Utf8Mark", "\xEF\xBB\xBFOne\r\nTw\xC3\xB6", u"One\r\nTw\u00F6"_s, ListEncoding::Utf8Mark,
         "\xEF\xBB\xBFOne\r\nTw\xC3\xB6"},
        {"Utf16LittleEndian", utf16(u"A\u20AC\r\nB", true), u"A\u20AC\r\nB"_s,
         ListEncoding::Utf16LE, utf16(u"A\u20AC\r\nB", true)},
        {"Utf16BigEndian", utf16(u"A\u20AC\r\nB", false), u"A\u20AC\r\nB"_s, ListEncoding::Utf16BE,
         utf16(u"A\u20AC\r\nB", false)},
        {"LoneLfBecomesCrLf", "a\nb\n", u"a\r\nb\r\n"_s, ListEncoding::SystemNoMark, "a\r\nb\r\n"},
        {"LoneCrBecomesCrLf",
         "\xEF\xBB\xBF"
         "a\rb\r",
         u"a\r\nb\r\n"_s, ListEncoding::Utf8Mark,
         "\xEF\xBB\xBF"
         "a\r\nb\r\n"},
        {"MixedBreaksInUtf16", utf16(u"a\rb\nc\r\n\n\r", true), u"a\r\nb\r\nc\r\n\r\n\r\n"_s,
         ListEncoding::Utf16LE, utf16(u"a\r\nb\r\nc\r\n\r\n\r\n", true)},
        {"LfCrIsTwoBreaks", "a\n\rb", u"a\r\n\r\nb"_s, ListEncoding::SystemNoMark, "a\r\n\r\nb"},
        {"InvalidUtf8KeptByteForByte",
         "a\xFF\xC3(\x80\r\nz",
         {},
         ListEncoding::SystemNoMark,
         "a\xFF\xC3(\x80\r\nz"},
        {"Utf16LittleEndianWithoutMark", utf16(u"A\u20AC\nB", true).sliced(2), u"A\u20AC\r\nB"_s,
         ListEncoding::Utf16LENoMark, utf16(u"A\u20AC\r\nB", true).sliced(2)},
        {"Utf16BigEndianWithoutMark", utf16(u"Ab\r\nc", false).sliced(2), u"Ab\r\nc"_s,
         ListEncoding::Utf16BENoMark, utf16(u"Ab\r\nc", false).sliced(2)},
        {"EmptyFile", "", u""_s, ListEncoding::SystemNoMark, ""},
        {"OnlyTheMark", "\xEF\xBB\xBF", u""_s, ListEncoding::Utf8Mark, "\xEF\xBB\xBF"},
    };
}

// The suite is parameterized by CodecCase; the cases come from codecCases().
class CategoryListCodec : public testing::TestWithParam<CodecCase> {};

TEST_P(CategoryListCodec, DecodesAndWritesBackInTheSameEncoding) {
    const CodecCase& c = GetParam();
    const DecodedCategoryList list = decodeCategoryList(c.stored);
    EXPECT_EQ(list.encoding, c.encoding);
    // Only a null text skips this check. EmptyFile uses u""_s, which is empty but not null, so it
    // is still compared.
    if (!c.text.isNull()) {
        EXPECT_EQ(list.text, c.text);
    }
    // The encoding comes from the decode and not from the case, so this checks the full
    // read-and-write round trip.
    EXPECT_EQ(encodeCategoryList(list.text, list.encoding), c.writtenBack);
}

INSTANTIATE_TEST_SUITE_P(Cases, CategoryListCodec, testing::ValuesIn(codecCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// An odd trailing byte decodes as U+FFFD the first time. After one save, the decode and the encode
// are stable: the same text and the same bytes come back.
TEST(CategoryListCodec, OddUtf16TailDecodesAsReplacementAndThenStaysFixed) {
    const QByteArray stored = utf16(u"ab", true) + QByteArray("\x41", 1);
    const DecodedCategoryList first = decodeCategoryList(stored);
    EXPECT_EQ(first.text, u"ab\uFFFD"_s);
    const QByteArray written = encodeCategoryList(first.text, first.encoding);
    const DecodedCategoryList second = decodeCategoryList(written);
    EXPECT_EQ(second.text, first.text);
    EXPECT_EQ(encodeCategoryList(second.text, second.encoding), written);
}

// SystemNoMark is written as UTF-8 with no mark.
TEST(CategoryListCodec, NeverReadListIsWrittenWithoutMark) {
    EXPECT_EQ(encodeCategoryList(u"My clipboard\r\n\u00C4", ListEncoding::SystemNoMark),
              QByteArray("My clipboard\r\n\xC3\x84"));
}

class CategoryListFileTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // The file lies inside the temporary folder, so it is removed together with it.
    QString path = dir.filePath(QStringLiteral("Categories"));
};

// A big-endian UTF-16 file with a lone LF is read as CRLF text and written back big-endian with
// CRLF.
TEST_F(CategoryListFileTest, ReadsAndRewritesTheFile) {
    writeBytes(path, utf16(u"x\ny", false));
    const CategoryListRead read = readCategoryListFile(path);
    ASSERT_TRUE(read.result.ok) << read.result.error.toStdString();
    EXPECT_EQ(read.list.text, u"x\r\ny"_s);
    ASSERT_TRUE(writeCategoryListFile(path, read.list.text, read.list.encoding).ok);
    EXPECT_EQ(readBytes(path), utf16(u"x\r\ny", false));
    // Exactly one file in the folder means the temporary file used while writing did not stay
    // behind.
    EXPECT_THAT(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), testing::SizeIs(1))
        << "no temporary file is left behind";
}

// When the bytes are the same, the inode stays, so no new file was written. New text gives a new
// inode, as when a new file takes the old one's place.
TEST_F(CategoryListFileTest, UnchangedListIsNotRewritten) {
    writeBytes(path, "My clipboard\r\n");
    const quint64 before = inodeOf(path);
    ASSERT_TRUE(writeCategoryListFile(path, u"My clipboard\r\n", ListEncoding::SystemNoMark).ok);
    EXPECT_EQ(inodeOf(path), before);
    ASSERT_TRUE(writeCategoryListFile(path, u"Other\r\n", ListEncoding::SystemNoMark).ok);
    EXPECT_NE(inodeOf(path), before);
    EXPECT_EQ(readBytes(path), "Other\r\n");
}

// While another holder keeps the lock, both reading and saving fail. The messages name the file
// and the locking step, and the old bytes stay.
TEST_F(CategoryListFileTest, FailuresNameTheFileAndStepAndLeaveTheFile) {
    writeBytes(path, "old");
    {
        ExternalLock lock(path);
        const CategoryListRead read = readCategoryListFile(path);
        EXPECT_FALSE(read.result.ok);
        EXPECT_THAT(read.result.error.toStdString(),
                    HasSubstr("Cannot read the category list file \"" + path.toStdString()));
        EXPECT_THAT(read.result.error.toStdString(), HasSubstr("locking"));
        const FileResult written = writeCategoryListFile(path, u"new", ListEncoding::Utf8Mark);
        EXPECT_FALSE(written.ok);
        EXPECT_THAT(written.error.toStdString(),
                    HasSubstr("Cannot save the category list file \"" + path.toStdString()));
        EXPECT_THAT(written.error.toStdString(), HasSubstr("locking"));
    }
    EXPECT_EQ(readBytes(path), "old");

    // The parent of this path is a regular file, so the file can never be created.
    const QString underFile = path + QStringLiteral("/out.txt");
    const FileResult saved = writeSaveAsFile(underFile, u"x");
    EXPECT_FALSE(saved.ok);
    EXPECT_THAT(saved.error.toStdString(),
                HasSubstr("Cannot create file \"" + underFile.toStdString()));
    EXPECT_EQ(readBytes(path), "old");
}

// The round trip through decodeTextExact and writeSaveAsFile gives back the exact bytes: no mark
// is added, a lone LF stays and invalid bytes are kept.
TEST_F(CategoryListFileTest, SaveAsFileIsUtf8WithoutMarkAndKeepsInvalidBytes) {
    const QByteArray stored("a\r\n\xFF\xC3\xA9\nb");
    ASSERT_TRUE(writeSaveAsFile(path, decodeTextExact(stored)).ok);
    EXPECT_EQ(readBytes(path), stored);
}

}  // namespace
}  // namespace zazirev
