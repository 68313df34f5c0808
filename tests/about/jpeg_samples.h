#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace zazirev::testing {

// The About picture as the program carries it.
inline QByteArray shippedPicture() {
    QFile file(QStringLiteral(":/about/about.jpg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Output of ImageMagick's convert run with these arguments; empty when it failed.
inline QByteArray convert(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("convert"), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// A plain baseline JPEG of the given size, made by ImageMagick.
inline QByteArray plainJpeg(int width, int height) {
    return convert({QStringLiteral("-size"), QStringLiteral("%1x%2").arg(width).arg(height),
                    QStringLiteral("gradient:orange-navy"), QStringLiteral("jpg:-")});
}

// Offset of the first marker FF <code>, or -1.
inline qsizetype markerOffset(const QByteArray& jpeg, unsigned char code) {
    const char marker[2] = {char(0xFF), char(code)};
    return jpeg.indexOf(QByteArrayView(marker, 2));
}

}  // namespace zazirev::testing
