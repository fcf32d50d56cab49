// Saving a picture as a PNG file, losslessly.
#pragma once

#include <QImage>
#include <string>

namespace kivo {

// Writes the picture as a PNG file at `nativePath`, creating or replacing it. The
// file is complete or not there: the picture is encoded first, then written to a
// temporary file that replaces the old one only once it is on disk. Throws
// KivoError naming what failed (the system's description for I/O errors).
void WritePng(const QImage& image, const std::string& nativePath);

} // namespace kivo
