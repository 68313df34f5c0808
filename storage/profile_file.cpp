#include "storage/profile_file.h"

#include "storage/atomic_file.h"
#include "storage/settings_log.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSettingsFile, "zazirev.settings", QtWarningMsg)

namespace zazirev {

SettingsWriteError::SettingsWriteError(const QString& path, const QString& step)
    : std::runtime_error(QStringLiteral("Unable to write to %1").arg(path).toStdString()),
      message_(QStringLiteral("Unable to write to %1").arg(path)),
      path_(path),
      step_(step) {}

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArray trimBlanks(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.sliced(begin, end - begin).toByteArray();
}

bool sameName(const QByteArray& utf8Name, const QString& name) {
    return QString::fromUtf8(utf8Name).compare(name, Qt::CaseInsensitive) == 0;
}

// One line of the file, its ending kept apart so untouched lines are written back unchanged.
struct Line {
    enum Kind { Other, Section, Key };

    QByteArray text;    // without the line ending
    QByteArray ending;  // "\n", "\r\n" or empty for a last line without one
    Kind kind = Other;
    QByteArray name;   // section or key name, blanks trimmed
    QByteArray value;  // key value, blanks trimmed
};

Line classify(QByteArray text, QByteArray ending) {
    Line line;
    line.text = std::move(text);
    line.ending = std::move(ending);
    const QByteArray trimmed = trimBlanks(line.text);
    if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#')) return line;
    if (trimmed.startsWith('[')) {
        const qsizetype close = trimmed.indexOf(']');
        if (close > 0) {
            line.kind = Line::Section;
            line.name = trimBlanks(QByteArrayView(trimmed).sliced(1, close - 1));
        }
        return line;
    }
    const qsizetype equals = trimmed.indexOf('=');
    if (equals > 0) {
        QByteArray name = trimBlanks(QByteArrayView(trimmed).first(equals));
        if (!name.isEmpty()) {
            line.kind = Line::Key;
            line.name = std::move(name);
            line.value = trimBlanks(QByteArrayView(trimmed).sliced(equals + 1));
        }
    }
    return line;
}

struct Document {
    bool hasBom = false;
    QList<Line> lines;
};

Document parse(const QByteArray& bytes) {
    Document doc;
    QByteArrayView rest(bytes);
    if (rest.startsWith(kBom)) {
        doc.hasBom = true;
        rest = rest.sliced(kBom.size());
    }
    while (!rest.isEmpty()) {
        const qsizetype lf = rest.indexOf('\n');
        if (lf < 0) {
            doc.lines.append(classify(rest.toByteArray(), {}));
            break;
        }
        qsizetype textEnd = lf;
        if (textEnd > 0 && rest[textEnd - 1] == '\r') --textEnd;
        doc.lines.append(classify(rest.first(textEnd).toByteArray(),
                                  rest.sliced(textEnd, lf + 1 - textEnd).toByteArray()));
        rest = rest.sliced(lf + 1);
    }
    return doc;
}

QByteArray serialize(const Document& doc) {
    QByteArray out;
    if (doc.hasBom) out += kBom;
    for (const Line& line : doc.lines) {
        out += line.text;
        out += line.ending;
    }
    return out;
}

// Index of the section's header line, or -1.
qsizetype findSection(const Document& doc, const QString& section) {
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        const Line& line = doc.lines[i];
        if (line.kind == Line::Section && sameName(line.name, section)) return i;
    }
    return -1;
}

// One past the section's last line (the next header or the end of the file).
qsizetype sectionEnd(const Document& doc, qsizetype header) {
    qsizetype i = header + 1;
    while (i < doc.lines.size() && doc.lines[i].kind != Line::Section) ++i;
    return i;
}

qsizetype findKey(const Document& doc, qsizetype header, const QString& key) {
    const qsizetype end = sectionEnd(doc, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line& line = doc.lines[i];
        if (line.kind == Line::Key && sameName(line.name, key)) return i;
    }
    return -1;
}

QByteArray oneLine(const QString& value) {
    QString text = value;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.toUtf8();
}

// Opens and reads the whole file. Missing (also when a folder on the way is a file) is told
// apart from unreadable, because a write must never replace a file it could not read.
enum class ReadStatus { Ok, Missing, Unreadable };

ReadStatus readProfileBytes(const QString& path, QByteArray& bytes) {
    bytes.clear();
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that a pipe in the file's place cannot stall start-up.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
        qCDebug(lcSettingsFile) << "open for reading failed:" << path << std::strerror(errno);
        return ReadStatus::Unreadable;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        qCDebug(lcSettingsFile) << "not a regular file:" << path;
        ::close(fd);
        return ReadStatus::Unreadable;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            qCDebug(lcSettingsFile) << "read failed:" << path << std::strerror(errno);
            ::close(fd);
            bytes.clear();
            return ReadStatus::Unreadable;
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    return ReadStatus::Ok;
}

}  // namespace

namespace profile_detail {

std::optional<QString> findValue(const QByteArray& fileBytes, const QString& section,
                                 const QString& key) {
    const Document doc = parse(fileBytes);
    const qsizetype header = findSection(doc, section);
    if (header < 0) return std::nullopt;
    const qsizetype line = findKey(doc, header, key);
    if (line < 0) return std::nullopt;
    return QString::fromUtf8(doc.lines[line].value);
}

QByteArray withValue(const QByteArray& fileBytes, const QString& section, const QString& key,
                     const QString& value) {
    Document doc = parse(fileBytes);
    const QByteArray eol = doc.lines.isEmpty() || doc.lines.first().ending.isEmpty()
                               ? QByteArray("\n")
                               : doc.lines.first().ending;
    auto newLine = [&](const QByteArray& text) {
        Line line;
        line.text = text;
        line.ending = eol;
        return line;
    };
    auto terminate = [&](qsizetype index) {
        if (index >= 0 && doc.lines[index].ending.isEmpty()) doc.lines[index].ending = eol;
    };

    const qsizetype header = findSection(doc, section);
    if (header >= 0) {
        const qsizetype existing = findKey(doc, header, key);
        if (existing >= 0) {
            // Keep the key as the file spells it; only the value changes, and a line that
            // already holds the value stays as it is written.
            Line& line = doc.lines[existing];
            const QByteArray newValue = oneLine(value);
            if (line.value != newValue) line.text = line.name + '=' + newValue;
        } else {
            qsizetype last = header;
            const qsizetype end = sectionEnd(doc, header);
            for (qsizetype i = header + 1; i < end; ++i) {
                if (doc.lines[i].kind == Line::Key) last = i;
            }
            terminate(last);
            doc.lines.insert(last + 1, newLine(key.toUtf8() + '=' + oneLine(value)));
        }
    } else {
        if (!doc.lines.isEmpty()) {
            terminate(doc.lines.size() - 1);
            if (!trimBlanks(doc.lines.last().text).isEmpty()) doc.lines.append(newLine({}));
        }
        doc.lines.append(newLine('[' + section.toUtf8() + ']'));
        doc.lines.append(newLine(key.toUtf8() + '=' + oneLine(value)));
    }
    return serialize(doc);
}

}  // namespace profile_detail

ProfileFile::ProfileFile(QString path) : path_(std::move(path)) {}

std::optional<QString> ProfileFile::value(const QString& section, const QString& key) const {
    QByteArray bytes;
    if (readProfileBytes(path_, bytes) != ReadStatus::Ok) return std::nullopt;
    return profile_detail::findValue(bytes, section, key);
}

QString ProfileFile::readString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    return value(section, key).value_or(defaultValue);
}

bool ProfileFile::valueExists(const QString& section, const QString& key) const {
    return value(section, key).has_value();
}

void ProfileFile::writeString(const QString& section, const QString& key, const QString& value) {
    Q_ASSERT_X(!section.isEmpty() && !key.isEmpty(), "ProfileFile", "empty section or key name");
    Q_ASSERT_X(!section.contains(QLatin1Char(']')) && !key.contains(QLatin1Char('=')),
               "ProfileFile", "name that cannot be written");
    QByteArray bytes;
    const ReadStatus status = readProfileBytes(path_, bytes);
    if (status == ReadStatus::Unreadable) {
        throw SettingsWriteError(path_, QStringLiteral("read the current file"));
    }
    const QByteArray updated = profile_detail::withValue(bytes, section, key, value);
    // A value the file already holds needs no rewrite: most keys are unchanged at exit, and each
    // replacement waits for the disk.
    if (status == ReadStatus::Ok && updated == bytes) return;
    // Replaced atomically, so a crash or a full disk never leaves half a settings file; a
    // read-only file, a folder in its place or a missing folder refuses the write.
    const FileStatus written = replaceFileAtomically(path_, {updated});
    if (!written.ok) {
        qCDebug(lcSettingsFile) << "write failed:" << path_ << written.description();
        throw SettingsWriteError(path_, written.step + QStringLiteral(": ") + written.reason);
    }
}

}  // namespace zazirev
