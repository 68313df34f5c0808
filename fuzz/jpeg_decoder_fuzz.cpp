// The JPEG decoder under libFuzzer: whatever the bytes, it returns; a failure is a clear error
// without a picture, and a success is a whole picture within the size limit.
#include <cstdint>
#include <cstdlib>

#include "widgets/jpeg_decoder.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zazirev::JpegDecodeResult result =
        zazirev::DecodeJpeg(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!result.ok()) {
        require(result.image.isNull());
        return 0;
    }
    require(!result.image.isNull());
    require(result.image.format() == QImage::Format_RGB888);
    require(qint64{result.image.width()} * result.image.height() <= zazirev::kMaxJpegPixels);
    require(result.components >= 1 && result.components <= 4);
    // Touch every row: a short read by the decoder would show up under ASan here.
    volatile unsigned sum = 0;
    for (int y = 0; y < result.image.height(); ++y) sum = sum + result.image.constScanLine(y)[0];
    return 0;
}
