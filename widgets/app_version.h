#pragma once

#include <QString>
#include <QtGlobal>

namespace ZazevTPU {

// The fixed part of a version resource, field for field the 52-byte record the program was
// first written against. The version comes from the build and is compiled into the executable.
struct FixedFileInfo {
    quint32 dwSignature;
    quint32 dwStrucVersion;
    quint32 dwFileVersionMS;  // major << 16 | minor
    quint32 dwFileVersionLS;  // release << 16 | build
    quint32 dwProductVersionMS;
    quint32 dwProductVersionLS;
    quint32 dwFileFlagsMask;
    quint32 dwFileFlags;
    quint32 dwFileOS;
    quint32 dwFileType;
    quint32 dwFileSubtype;
    quint32 dwFileDateMS;
    quint32 dwFileDateLS;
};
static_assert(sizeof(FixedFileInfo) == 52);

// True when the file's version record was read. Only the running executable carries one.
bool GetFixedFileInfo(const QString& path, FixedFileInfo& info);
// "major.minor.release.build".
QString FileVersionToString(const FixedFileInfo& info);
// The running executable's four-part version, or "Cannot obtain version info!".
QString GetAppVersionFull();
// GetAppVersionFull without its last dot and what follows; empty when there is no dot.
QString GetAppVersion();

// The same two routines for any file; the running executable's are the ones above.
QString GetFileVersionFull(const QString& path);
QString ShortVersion(const QString& fullVersion);

// Characters from..to, 1-based and both included; stops at the end; empty when to < from.
QString CopyRange(const QString& text, qsizetype from, qsizetype to);
QString ReverseText(const QString& text);
// 1-based start of the last occurrence of sub in text; 0 when there is none or sub is empty.
qsizetype LastPos(const QString& sub, const QString& text);

}  // namespace ZazevTPU
