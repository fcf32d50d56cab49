// ImgSpec.txt with the board picture and the piece sheet it names.
#pragma once

#include "boardview/geometry.h"

#include <QImage>
#include <string>

namespace kivo {

struct ImgSpec {
    Geometry geo;
    QImage BrdBmp;          // the board picture (RGB32); its 64 squares are recomposed by drawing
    QImage PcsBmp;          // the piece sheet (RGB32): 13 columns x 2 rows of SqrSize cells
    QImage SaveBmp;         // SqrSize x SqrSize scratch picture for the drag (RGB32)
    std::string PictureDir; // the folder ImgSpec.txt was found in (native, ends in "/")
};

// Reads ImgSpec.txt from prefsDir, else from exeDir, with both pictures.
// Every failure throws FatalConfigError with the message the user sees.
ImgSpec ReadImgSpec(const std::string& prefsDir, const std::string& exeDir);

} // namespace kivo
