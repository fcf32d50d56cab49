// Last position, picture export, help and About: placeholder until they land.
#include "app/tform1.h"
namespace kivo {
void TForm1::WriteLastEditing() {}
void TForm1::ReadLastEditing() {}
void TForm1::BBtnSaveDiagClick() {}
void TForm1::miHelpClick() {}
void TForm1::miAboutClick() {}
} // namespace kivo
