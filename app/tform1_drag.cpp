// Drag-and-drop editing: placeholder until it lands.
#include "app/tform1.h"
namespace kivo {
void TForm1::FormMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TForm1::FormMouseMove(Qt::KeyboardModifiers, int, int) {}
void TForm1::FormMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TForm1::SavePixels(int, int) {}
void TForm1::RevertPixels() {}
void TForm1::DrawDragging() {}
} // namespace kivo
