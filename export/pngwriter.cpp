#include "export/pngwriter.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "export/gifwriter.h"
#include "platform/fileio.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <cstring>
#include <string_view>

namespace kivo {

namespace {

[[noreturn]] void Fail(std::string_view what, const std::string& path, const std::string& why) {
    throw KivoError(Sj(what) + " \"" + PathForMessage(path) + "\": " + why);
}

// The picture as it goes into the file: with its own colours as a palette when it
// has at most 256 of them (a third of the bytes per pixel before compression),
// else as it is.
QImage PngPixels(const QImage& image) {
    const IndexedImage pic = ReduceColours(image);
    if (!pic.exact) return image.convertToFormat(QImage::Format_RGB32);
    QImage out(pic.width, pic.height, QImage::Format_Indexed8);
    QList<QRgb> table;
    table.reserve(static_cast<qsizetype>(pic.palette.size()));
    for (std::uint32_t c : pic.palette)
        table.append(qRgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
    out.setColorTable(table);
    for (int y = 0; y < pic.height; ++y)
        std::memcpy(out.scanLine(y), pic.indices.data() + static_cast<std::size_t>(y) * pic.width,
                    static_cast<std::size_t>(pic.width));
    return out;
}

} // namespace

QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Qt's PNG writer takes the zlib level from the quality: 0 is the smallest
    // file (level 9). PNG is lossless at every level.
    writer.setQuality(0);
    const QImage pixels = image.isNull() ? QImage() : PngPixels(image);
    if (pixels.isNull() || !writer.write(pixels))
        throw KivoError(Utf8ToCp932(writer.errorString().toStdString()));
    return bytes;
}

void WritePng(const QImage& image, const std::string& nativePath, const std::string& noteDir) {
    QByteArray bytes;
    try {
        bytes = EncodePng(image);
    } catch (const KivoError& e) {
        Fail("PNG 画像を書き出せません", nativePath, e.Text());
    }
    try {
        WriteFileAtomic(nativePath, std::string_view(bytes.constData(), bytes.size()),
                        {.linksWithin = {}, .noteDir = noteDir});
    } catch (const KivoError& e) {
        Fail("ファイルに書き込めません", nativePath, e.Text());
    }
}

} // namespace kivo
