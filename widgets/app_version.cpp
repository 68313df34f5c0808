/*
 * Supplies version strings for the running executable from numbers compiled in at build time, not
 * read from any file. GetFixedFileInfo returns the built-in record only when the path resolves to
 * the same canonical file as /proc/self/exe. FileVersionToString unpacks its 16-bit halves, and
 * ShortVersion trims the last part with the 1-based CopyRange and LastPos helpers.
 */
#include "widgets/app_version.h"

#include <QFile>
#include <QFileInfo>

namespace ZazevTPU {
namespace {

constexpr quint32 kFixedInfoSignature = 0xFEEF04BD;
constexpr quint32 kFixedInfoStrucVersion = 0x00010000;

// The build's version, as CMake gave it; a missing part counts as 0.
constexpr FixedFileInfo kBuildVersion = {
    kFixedInfoSignature,
    kFixedInfoStrucVersion,
    (quint32{ZAZIREV_VERSION_MAJOR} << 16) | ZAZIREV_VERSION_MINOR,
    (quint32{ZAZIREV_VERSION_PATCH} << 16) | ZAZIREV_VERSION_TWEAK,
    (quint32{ZAZIREV_VERSION_MAJOR} << 16) | ZAZIREV_VERSION_MINOR,
    (quint32{ZAZIREV_VERSION_PATCH} << 16) | ZAZIREV_VERSION_TWEAK,
    0,
    0,
    0,
    0,
    0,
    0,
    0};

// The kernel's link to the running binary, resolved so that it compares equal with any other path
// to the same file.
QString runningExecutable() {
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).canonicalFilePath();
}

}  // namespace

bool GetFixedFileInfo(const QString& path, FixedFileInfo& info) {
    const QString file = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so a missing path fails before
    // the comparison.
    if (file.isEmpty() || file != runningExecutable()) return false;
    info = kBuildVersion;
    return true;
}

QString FileVersionToString(const FixedFileInfo& info) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(info.dwFileVersionMS >> 16)
        .arg(info.dwFileVersionMS & 0xFFFF)
        .arg(info.dwFileVersionLS >> 16)
        .arg(info.dwFileVersionLS & 0xFFFF);
}

QString GetFileVersionFull(const QString& path) {
    FixedFileInfo info{};
    if (GetFixedFileInfo(path, info)) return FileVersionToString(info);
    return QStringLiteral("Cannot obtain version info!");
}

QString ShortVersion(const QString& fullVersion) {
    return CopyRange(fullVersion, 1, LastPos(QStringLiteral("."), fullVersion) - 1);
}

QString GetAppVersionFull() {
    return GetFileVersionFull(runningExecutable());
}

QString GetAppVersion() {
    return ShortVersion(GetAppVersionFull());
}

QString CopyRange(const QString& text, qsizetype from, qsizetype to) {
    from = qMax<qsizetype>(from, 1);
    to = qMin(to, text.size());
    if (to < from) return QString();
    return text.mid(from - 1, to - from + 1);
}

QString ReverseText(const QString& text) {
    QString reversed;
    reversed.reserve(text.size());
    for (qsizetype i = text.size(); i > 0; --i) reversed += text[i - 1];
    return reversed;
}

qsizetype LastPos(const QString& sub, const QString& text) {
    if (sub.isEmpty()) return 0;
    // Reversing both strings makes the last occurrence the first: for "a.b.c" and ".", p is 2, so
    // the start is 5 - 1 - 2 + 2 = 4.
    const qsizetype p = ReverseText(text).indexOf(ReverseText(sub)) + 1;
    if (p == 0) return 0;
    return text.size() - sub.size() - p + 2;
}

}  // namespace ZazevTPU
