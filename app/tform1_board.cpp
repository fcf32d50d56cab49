// Board drawing and window fitting: placeholder until they land.
#include "app/tform1.h"
namespace kivo {
void TForm1::AdjustWdnwSizeAndLocOfPcsCount() {}
void TForm1::InnerDrawBrd() {}
void TForm1::DrawTheBrd() {}
void TForm1::DrawPcsBox() {}
void TForm1::FormPaint() {}
} // namespace kivo
