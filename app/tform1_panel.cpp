// Position settings: placeholder until the panel lands.
#include "app/tform1.h"
namespace kivo {
void TForm1::InitLnrBrd() {}
void TForm1::ClrLnrBrd() {}
void TForm1::SetFenPnlColorNorm() {}
void TForm1::BtnIniArryClick() {}
void TForm1::BtnClrClick() {}
void TForm1::SyncPanel() {}
void TForm1::ConnectPanel() {}
} // namespace kivo
