// Placeholder until the image specification lands.
#include "boardview/imgspec.h"
namespace kivo {
ImgSpec ReadImgSpec(const std::string&, const std::string&) {
    ImgSpec s;
    s.BrdBmp = QImage(296, 304, QImage::Format_RGB32);
    s.BrdBmp.fill(Qt::white);
    s.PcsBmp = QImage(13 * 32, 64, QImage::Format_RGB32);
    s.PcsBmp.fill(Qt::gray);
    s.SaveBmp = QImage(32, 32, QImage::Format_RGB32);
    return s;
}
} // namespace kivo
