// Placeholder until the drawing lands.
#include "boardview/drawing.h"
namespace kivo {
void InnerDrawBrd(ImgSpec&, const LnrBrdT&) {}
void CopyBrdImg(Canvas&, const ImgSpec&) {}
void DrawTheBrd(Canvas&, ImgSpec&, const LnrBrdT&) {}
void DrawPcsBox(Canvas&, const ImgSpec&) {}
void SavePixels(Canvas&, ImgSpec&, Rect&, int, int) {}
void RevertPixels(Canvas&, const ImgSpec&, const Rect&) {}
void DrawDragging(Canvas&, const ImgSpec&, const Rect&, const Rect&) {}
} // namespace kivo
