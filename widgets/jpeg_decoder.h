#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace zazirev {

// What decoding one JPEG gave: the picture, or a clear reason why there is none.
struct JpegDecodeResult {
    QImage image;   // RGB888; null when decoding failed
    QString error;  // empty on success
    bool progressive = false;
    int components = 0;  // colour components in the file (3 for YCbCr)

    bool ok() const { return error.isEmpty(); }
};

// Pictures larger than this many pixels are refused before anything is allocated for them.
inline constexpr qint64 kMaxJpegPixels = qint64{1} << 25;
// A progressive file with more scans than this is refused: each scan is another pass over the
// whole picture, so a small file of many tiny scans could keep the decoder busy for minutes.
// Real encoders write about ten.
inline constexpr int kMaxJpegScans = 1000;

// Decodes a whole JPEG held in memory with libjpeg. Damaged, truncated or foreign input never
// ends the process: libjpeg's fatal errors and its corrupt-data warnings come back as an error.
JpegDecodeResult DecodeJpeg(QByteArrayView bytes, int maxScans = kMaxJpegScans);

}  // namespace zazirev
