#include "widgets/jpeg_decoder.h"

// libjpeg's header needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace zazirev {
namespace {

// libjpeg's default handler calls exit(). This one keeps the message and jumps back to the
// decoder's setjmp; the decoder then releases libjpeg's memory and reports the message.
struct ErrorTrap {
    jpeg_error_mgr base;
    std::jmp_buf resume;
    char message[JMSG_LENGTH_MAX];
    int maxScans;
};

[[noreturn]] void jumpBack(j_common_ptr cinfo) {
    auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, trap->message);
    std::longjmp(trap->resume, 1);
}

// Level -1 is a corrupt-data warning ("premature end of data", a bad Huffman code): libjpeg
// would go on and paint grey over what it lost. A damaged picture is an error here instead.
void warningIsError(j_common_ptr cinfo, int level) {
    if (level < 0) jumpBack(cinfo);
}

void countScans(j_common_ptr cinfo) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
    if (decompress->input_scan_number > trap->maxScans) {
        std::snprintf(trap->message, sizeof trap->message, "More than %d scans", trap->maxScans);
        std::longjmp(trap->resume, 1);
    }
}

// Everything a longjmp may leave behind lives outside the function that calls setjmp, so no
// C++ object with a destructor is skipped and no local changed after setjmp is read again.
struct Decoder {
    jpeg_decompress_struct cinfo{};
    ErrorTrap trap{};
    jpeg_progress_mgr progress{};
    JpegDecodeResult result;

    explicit Decoder(int maxScans) {
        trap.maxScans = maxScans;
        cinfo.err = jpeg_std_error(&trap.base);
        trap.base.error_exit = jumpBack;
        trap.base.emit_message = warningIsError;
        progress.progress_monitor = countScans;
    }
    ~Decoder() { jpeg_destroy_decompress(&cinfo); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Returns false with result.error set for input that is valid but not wanted here.
    bool checkHeader() {
        const qint64 pixels = qint64{cinfo.image_width} * cinfo.image_height;
        if (pixels > kMaxJpegPixels) {
            result.error = QStringLiteral("Picture too large: %1 x %2 pixels")
                               .arg(cinfo.image_width)
                               .arg(cinfo.image_height);
            return false;
        }
        if (cinfo.jpeg_color_space != JCS_GRAYSCALE && cinfo.jpeg_color_space != JCS_YCbCr &&
            cinfo.jpeg_color_space != JCS_RGB) {
            result.error = QStringLiteral("Unsupported colour space %1 with %2 components")
                               .arg(int(cinfo.jpeg_color_space))
                               .arg(cinfo.num_components);
            return false;
        }
        return true;
    }

    // The part that may longjmp: only libjpeg calls and plain data.
    bool run(const unsigned char* data, unsigned long size) {
        if (setjmp(trap.resume)) return false;
        jpeg_create_decompress(&cinfo);
        cinfo.progress = &progress;
        jpeg_mem_src(&cinfo, data, size);
        jpeg_read_header(&cinfo, TRUE);
        if (!checkHeader()) return true;
        result.progressive = jpeg_has_multiple_scans(&cinfo);
        result.components = cinfo.num_components;
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&cinfo);
        result.image =
            QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
        if (result.image.isNull()) {
            result.error = QStringLiteral("Out of memory for the picture");
            jpeg_abort_decompress(&cinfo);
            return true;
        }
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = result.image.scanLine(int(cinfo.output_scanline));
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        return true;
    }
};

}  // namespace

JpegDecodeResult DecodeJpeg(QByteArrayView bytes, int maxScans) {
    if (bytes.isEmpty()) return {QImage(), QStringLiteral("Empty file"), false, 0};
    Decoder decoder(maxScans);
    if (!decoder.run(reinterpret_cast<const unsigned char*>(bytes.data()),
                     static_cast<unsigned long>(bytes.size()))) {
        decoder.result.image = QImage();
        decoder.result.error = QString::fromLocal8Bit(decoder.trap.message);
    }
    if (!decoder.result.ok()) decoder.result.image = QImage();
    return decoder.result;
}

}  // namespace zazirev
