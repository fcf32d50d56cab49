// Placeholder until the canvas lands.
#include "boardview/canvas.h"
namespace kivo {
Canvas::Canvas(int w, int h) : image_(w, h, QImage::Format_RGB32) { image_.fill(Qt::lightGray); }
void Canvas::Resize(int w, int h, QColor bg) { image_ = QImage(w, h, QImage::Format_RGB32); image_.fill(bg); dirty_ = image_.rect(); }
void Canvas::CopyRect(const Rect&, const QImage&, const Rect&) {}
void Canvas::Rectangle(int, int, int, int) {}
QRect Canvas::TakeDirty() { QRect r = dirty_; dirty_ = QRect(); return r; }
void CopyRectImage(QImage&, const Rect&, const QImage&, const Rect&) {}
} // namespace kivo
