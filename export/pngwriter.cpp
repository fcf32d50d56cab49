#include "export/pngwriter.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "platform/fileio.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <string_view>

namespace kivo {

namespace {

[[noreturn]] void Fail(std::string_view what, const std::string& path, const std::string& why) {
    throw KivoError(Sj(what) + " \"" + Utf8ToCp932(path) + "\": " + why);
}

} // namespace

void WritePng(const QImage& image, const std::string& nativePath) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        // PNG is lossless at every setting; this one only chooses the compression effort.
        writer.setCompression(9);
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        if (rgb.isNull() || !writer.write(rgb))
            Fail("PNG 画像を書き出せません", nativePath,
                 Utf8ToCp932(writer.errorString().toStdString()));
    }
    try {
        WriteFileAtomic(nativePath, std::string_view(bytes.constData(), bytes.size()));
    } catch (const KivoError& e) {
        Fail("ファイルに書き込めません", nativePath, e.Text());
    }
}

} // namespace kivo
