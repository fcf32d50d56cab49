// Saving a picture as a GIF file (one image, no animation, no transparency).
#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace kivo {

// A picture in palette form: one palette index per pixel, row by row.
struct IndexedImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> palette; // 0xRRGGBB entries, at most 256
    std::vector<std::uint8_t> indices;  // width * height
    bool exact = false;                 // every pixel kept its colour
};

// Turns a picture into palette form. A picture with at most 256 colours keeps
// them exactly; a richer one is reduced to 256 colours by a variance-splitting
// median cut refined by a few k-means passes, each pixel taking its nearest
// palette colour without dithering, so that flat squares and piece outlines stay
// crisp.
IndexedImage ReduceColours(const QImage& image);

// The picture exactly as a GIF file of it holds it (RGB32): the picture itself
// when it has at most 256 colours, its reduction otherwise.
QImage GifPixels(const QImage& image);

// Writes the picture as a GIF file at `nativePath`, creating it (permissions 0666
// less the umask) or replacing it (keeping its permissions) through WriteFileAtomic:
// the file appears complete or not at all, and a failure leaves the file that was
// there untouched. With `noteDir` the temporary file is noted there while it exists
// (AtomicWrite::noteDir). Throws KivoError naming what failed and the file (the
// system's description for I/O errors).
void WriteGif(const QImage& image, const std::string& nativePath, const std::string& noteDir = {});

} // namespace kivo
