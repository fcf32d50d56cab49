// FEN and text diagram commands: placeholder until they land.
#include "app/tform1.h"
namespace kivo {
void TForm1::Epd2Buff() {}
void TForm1::FEN2Buff() {}
void TForm1::BBtnCopyFENClick() {}
void TForm1::BtnFENPasteClick() {}
void TForm1::PasteFENText(const std::string&) {}
void TForm1::CopyTxtDiaFEN(bool) {}
void TForm1::BitBtnCopyBothMouseUp(Qt::KeyboardModifiers) {}
void TForm1::miCopyTxtDiaFENClick() {}
void TForm1::miWithNumClick() {}
void TForm1::mMiscClick() {}
} // namespace kivo
