/*
 * Reads and writes UTF-8 text files that begin with the byte-order mark, leaving the disk work to
 * the atomic-file helpers. A whole-file write hands the mark and the text to replaceFileAtomically
 * together. An append goes through appendToFile, and only a missing file falls back to a whole
 * write. Failures go through report(), which logs the error and, when asked, shows it with a hint.
 */
#include "storage/text_file.h"

#include <QLoggingCategory>

#include "desktop/messages.h"
#include "storage/atomic_file.h"

namespace zazirev {
namespace {

// Below-warning messages are off by default, so report's info line is silent unless logging rules
// enable it.
Q_LOGGING_CATEGORY(lcTextFile, "zazirev.storage", QtWarningMsg)

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
// The explicit length of 3 keeps the terminating NUL out of the view.
constexpr QByteArrayView kUtf8MarkView(kUtf8Mark, 3);

const QString kWriteHint = QStringLiteral(
    "File may be read-only, hidden or locked by other programs. Some antivirus programs are also "
    "known to be the reason for this error.");
const QString kReadHint = QStringLiteral(
    "File may be locked by other programs. Some antivirus programs may also cause this.");

enum class Action { Create, Open };

// The error text of a failed create or open, followed by the hint for the user.
void report(const FileStatus& status, const QString& path, Action action, const QString& hint,
            bool showErrors) {
    // Create is used for failed whole writes; Open is used for failed reads and failed appends.
    const QString format = action == Action::Create
                               ? QStringLiteral("Cannot create file \"%1\". %2")
                               : QStringLiteral("Cannot open file \"%1\". %2");
    // Both placeholders in one pass, so a '%' in the path is never taken for a placeholder.
    const QString error = format.arg(path, status.description());
    qCInfo(lcTextFile).noquote() << error;
    if (showErrors) ZazevTPU::ShowErrorMessage(error + u"\r\n\r\n" + hint);
}

}  // namespace

FileStatus replaceWithEncodedText(const QString& path, QByteArrayView utf8) {
    return replaceFileAtomically(path, {kUtf8MarkView, utf8});
}

void reportWriteFailure(const FileStatus& status, const QString& path, bool showErrors) {
    report(status, path, Action::Create, kWriteHint, showErrors);
}

// Reports only on failure; the result is the write's own status.
bool writeEncodedTextFile(const QString& path, const QByteArray& utf8, bool showErrors) {
    const FileStatus status = replaceWithEncodedText(path, utf8);
    if (!status.ok) reportWriteFailure(status, path, showErrors);
    return status.ok;
}

}  // namespace zazirev

namespace ZazevTPU {

bool WriteTextFile(const QString& path, const QString& text, bool overwrite, bool showErrors) {
    const QByteArray utf8 = zazirev::encodeTextExact(text);
    // Any append failure other than a missing file is reported and returns false, so no new file
    // is created over an unreadable one.
    if (!overwrite) {
        const zazirev::FileStatus appended =
            zazirev::appendToFile(path, zazirev::kUtf8MarkView, utf8);
        if (appended.ok) return true;
        if (!appended.notFound) {
            zazirev::report(appended, path, zazirev::Action::Open, zazirev::kWriteHint, showErrors);
            return false;
        }
    }
    return zazirev::writeEncodedTextFile(path, utf8, showErrors);
}

QString ReadTextFile(const QString& path, bool showErrors) {
    QByteArray bytes;
    const zazirev::FileStatus status = zazirev::readWholeFile(path, bytes);
    if (!status.ok) {
        zazirev::report(status, path, zazirev::Action::Open, zazirev::kReadHint, showErrors);
        // The empty string is also what an empty file gives; settings_io tells the two apart with
        // isEmptyTextFile.
        return QString();
    }
    QByteArrayView text(bytes);
    // Only one leading mark is stripped; a second mark stays in the text.
    if (text.startsWith(zazirev::kUtf8MarkView)) text = text.sliced(3);
    return zazirev::decodeTextExact(text);
}

}  // namespace ZazevTPU
