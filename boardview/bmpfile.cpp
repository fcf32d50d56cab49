/*
 * Reads BMP files held whole in memory, with every field little-endian at a fixed byte offset.
 * ReadBmpHeader is the one parser; the other functions call it and then judge the result.
 * BmpLengthComplete says whether the bytes are long enough for the pixels the header promises, and
 * answers true whenever it cannot judge. RleCompression reports RLE8 or RLE4. Rgb24BmpLayout
 * checks uncompressed 24-bit files, and DecodeRgb24Bmp uses its layout to turn one into an opaque
 * RGB32 QImage.
 */
#include "boardview/bmpfile.h"

#include <limits>

namespace kivo {

namespace {

std::uint32_t U16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
// The top byte is widened to uint32 before the 24-bit shift, so it never shifts into the sign bit
// of an int.
std::uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

} // namespace

std::optional<BmpHeader> ReadBmpHeader(std::string_view file) {
    // The first 26 bytes are enough for the core header, whose last field ends at offset 26.
    if (file.size() < 26 || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    const auto* h = reinterpret_cast<const unsigned char*>(file.data());
    BmpHeader b;
    b.offBits = U32(&h[10]);
    b.infoSize = U32(&h[14]);
    if (b.Core()) {
        b.width = U16(&h[18]);
        b.height = U16(&h[20]);
        b.planes = U16(&h[22]);
        b.bitCount = U16(&h[24]);
    } else if (b.infoSize >= 40) {
        // When the info header claims at least 40 bytes but the file ends before byte 54, only
        // cutOff is set and the other fields keep their defaults.
        if (file.size() < 54) {
            b.cutOff = true;
            return b;
        }
        b.width = static_cast<std::int32_t>(U32(&h[18]));
        b.height = static_cast<std::int32_t>(U32(&h[22]));
        b.planes = U16(&h[26]);
        b.bitCount = U16(&h[28]);
        b.compression = U32(&h[30]);
        b.sizeImage = U32(&h[34]);
    }
    return b;
}

// Returns false only when the file is known to be too short. Anything it cannot judge, such as no
// header, an unknown compression or absurd sizes, returns true and is left for the loader to
// refuse.
bool BmpLengthComplete(std::string_view file) {
    if (file.size() < 26) return false;
    const std::optional<BmpHeader> h = ReadBmpHeader(file);
    if (!h) return true; // no BMP header at all: the loader refuses it
    if (h->cutOff) return false;
    if (!h->Core() && !h->Windows()) return true;
    const std::int64_t width = h->width < 0 ? -h->width : h->width;
    const std::int64_t height = h->height < 0 ? -h->height : h->height;
    std::int64_t need = 0;
    switch (h->compression) {
    case 0: // BI_RGB
    case 3: // BI_BITFIELDS
    case 6: // BI_ALPHABITFIELDS
        if (h->bitCount == 0 || h->bitCount > 32 || width > (std::int64_t{1} << 31) ||
            height > (std::int64_t{1} << 31)) {
            return true;
        }
        // Each row is padded to 4 bytes. For example, width 10 at 24 bits gives (240 + 31) / 32 *
        // 4 = 32 bytes per row, times the height, plus offBits.
        need = std::int64_t{h->offBits} + (width * h->bitCount + 31) / 32 * 4 * height;
        break;
    case 1: // BI_RLE8
    case 2: // BI_RLE4
        // An RLE file with sizeImage 0 needs 0 bytes, so any length passes.
        need = h->sizeImage > 0 ? std::int64_t{h->offBits} + h->sizeImage : 0;
        break;
    default:
        return true;
    }
    return static_cast<std::int64_t>(file.size()) >= need;
}

std::uint32_t RleCompression(std::string_view file) {
    const std::optional<BmpHeader> h = ReadBmpHeader(file);
    if (!h || !h->Windows()) return 0;
    return h->compression == 1 || h->compression == 2 ? h->compression : 0;
}

std::optional<Rgb24Layout> Rgb24BmpLayout(std::string_view file) {
    const std::optional<BmpHeader> h = ReadBmpHeader(file);
    if (!h || !h->Windows()) return std::nullopt;
    if (h->infoSize != 40 && h->infoSize != 108 && h->infoSize != 124) return std::nullopt;
    const bool rgb24 = h->planes == 1 && h->bitCount == 24 && h->compression == 0;
    // INT32_MIN is refused because negating it for the row count would overflow.
    if (!rgb24 || h->width <= 0 || h->height == 0 ||
        h->height == std::numeric_limits<std::int32_t>::min()) {
        return std::nullopt;
    }
    const std::int64_t rows = h->height < 0 ? -h->height : h->height;
    const std::int64_t stride = (h->width * 3 + 3) / 4 * 4;
    // The pixels must start after the 14-byte file header and the info header, and stride × rows
    // bytes must fit after offBits.
    if (h->offBits < 14 + h->infoSize ||
        static_cast<std::int64_t>(file.size()) - h->offBits < stride * rows) {
        return std::nullopt;
    }
    return Rgb24Layout{QSize(static_cast<int>(h->width), static_cast<int>(rows)), h->offBits,
                       stride, h->height > 0};
}

QImage DecodeRgb24Bmp(std::string_view file) {
    const std::optional<Rgb24Layout> layout = Rgb24BmpLayout(file);
    if (!layout) return {};
    QImage image(layout->size, QImage::Format_RGB32);
    // A null image here means the QImage could not be allocated at that size.
    if (image.isNull()) return {};
    const auto* bits = reinterpret_cast<const unsigned char*>(file.data()) + layout->offBits;
    const int width = layout->size.width(), rows = layout->size.height();
    for (int y = 0; y < rows; ++y) {
        // In a bottom-up file, image row y comes from file row rows-1-y.
        const unsigned char* s = bits + (layout->bottomUp ? rows - 1 - y : y) * layout->stride;
        auto* d = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, s += 3) {
            // Each pixel's bytes are in B, G, R order and become 0xFFRRGGBB.
            d[x] = 0xFF000000u | std::uint32_t{s[2]} << 16 | std::uint32_t{s[1]} << 8 | s[0];
        }
    }
    return image;
}

} // namespace kivo
