// Saving a picture as a PNG file, losslessly and as small as zlib makes it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <string>

namespace kivo {

// The PNG file of a picture, at zlib's highest compression: a palette image when
// the picture has at most 256 colours (every pixel keeps its colour), else 24-bit
// RGB. Throws KivoError with the encoder's description when it fails.
QByteArray EncodePng(const QImage& image);

// Writes the picture as a PNG file at `nativePath`, creating or replacing it. The
// file is complete or not there: the picture is encoded first, then written to a
// temporary file that replaces the old one only once it is on disk. Throws
// KivoError naming what failed (the system's description for I/O errors). With
// `noteDir` the temporary file is noted there while it exists (AtomicWrite::noteDir).
void WritePng(const QImage& image, const std::string& nativePath, const std::string& noteDir = {});

} // namespace kivo
