#include "app/clientarea.h"

#include "app/tform1.h"
#include "boardview/canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace kivo {

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The window hears the pointer moving also with no button held.
    setMouseTracking(true);
}

void ClientArea::Attach(TForm1* form) {
    form_ = form;
    lastSize_ = size();
}

void ClientArea::SetAnchors(std::vector<Anchor> anchors) {
    anchors_ = std::move(anchors);
}

void ClientArea::SetSize(int width, int height) {
    resize(width, height);
    FollowSize();
}

void ClientArea::FollowSize() {
    if (!form_) return;
    const QSize now = size();
    if (now == lastSize_) return;
    const int dx = now.width() - lastSize_.width();
    const int dy = now.height() - lastSize_.height();
    lastSize_ = now;
    for (const Anchor& a : anchors_)
        a.control->move(a.control->x() + (a.right ? dx : 0), a.control->y() + (a.bottom ? dy : 0));

    Canvas& canvas = form_->WindowCanvas();
    if (canvas.Image().size() != now) {
        canvas.Resize(now.width(), now.height(), palette().color(QPalette::Button));
        // The board and the piece box keep their places; what the new size uncovered
        // is drawn again.
        form_->RunCommand([this] { form_->FormPaint(); });
    }
    update();
}

void ClientArea::ShowCanvasChanges() {
    if (!form_) return;
    const QRect dirty = form_->WindowCanvas().TakeDirty();
    if (!dirty.isEmpty()) update(dirty);
}

void ClientArea::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect r = event->rect();
    if (!form_) {
        p.fillRect(r, palette().color(QPalette::Button));
        return;
    }
    const Canvas& canvas = form_->WindowCanvas();
    const QImage& image = canvas.Image();
    if (devicePixelRatioF() > 1.0 && !canvas.HasTwin()) form_->AskForTwinCanvas();
    if (canvas.HasTwin() && devicePixelRatioF() > 1.0) {
        // Two device pixels (or more) to a pixel: the canvas's twin, drawn at its own
        // resolution where the ratio is 2.
        p.drawImage(QRectF(r), canvas.Twin(),
                    QRectF(2.0 * r.x(), 2.0 * r.y(), 2.0 * r.width(), 2.0 * r.height()));
    } else {
        p.drawImage(r.topLeft(), image, r);
    }
    // Whatever the canvas does not cover yet.
    const QRegion rest = QRegion(r).subtracted(QRegion(image.rect()));
    for (const QRect& part : rest) p.fillRect(part, palette().color(QPalette::Button));
}

void ClientArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FollowSize();
}

void ClientArea::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!form_) return;
    // The first showing paints the board and the piece box.
    form_->RunCommand([this] { form_->FormPaint(); });
    ShowCanvasChanges();
    update();
}

bool ClientArea::FromChild(const QMouseEvent* event) const {
    return childAt(event->position().toPoint()) != nullptr;
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    if (!form_ || (!pressedHere_ && FromChild(event))) {
        event->ignore();
        return;
    }
    pressedHere_ = true;
    const QPoint pos = event->position().toPoint();
    form_->RunCommand(
        [&] { form_->FormMouseDown(event->button(), event->modifiers(), pos.x(), pos.y()); });
    ShowCanvasChanges();
}

void ClientArea::mouseMoveEvent(QMouseEvent* event) {
    if (!form_ || (!pressedHere_ && FromChild(event))) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    form_->RunCommand([&] { form_->FormMouseMove(event->modifiers(), pos.x(), pos.y()); });
    ShowCanvasChanges();
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
    if (!form_ || !pressedHere_) {
        event->ignore();
        return;
    }
    pressedHere_ = event->buttons() != Qt::NoButton;
    const QPoint pos = event->position().toPoint();
    form_->RunCommand(
        [&] { form_->FormMouseUp(event->button(), event->modifiers(), pos.x(), pos.y()); });
    ShowCanvasChanges();
}

} // namespace kivo
