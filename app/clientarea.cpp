#include "app/clientarea.h"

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

void ClientArea::SetCanvas(Canvas* canvas) {
    canvas_ = canvas;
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
    if (!canvas_) return;
    const QSize now = size();
    if (now == lastSize_) return;
    const int dx = now.width() - lastSize_.width();
    const int dy = now.height() - lastSize_.height();
    lastSize_ = now;
    for (const Anchor& a : anchors_)
        a.control->move(a.control->x() + (a.right ? dx : 0), a.control->y() + (a.bottom ? dy : 0));

    if (canvas_->Image().size() != now) {
        canvas_->Resize(now.width(), now.height(), palette().color(QPalette::Button));
        // The board and the piece box keep their places; what the new size uncovered
        // is drawn again.
        emit Uncovered();
    }
    update();
}

void ClientArea::ShowCanvasChanges() {
    if (!canvas_) return;
    const QRect dirty = canvas_->TakeDirty();
    if (!dirty.isEmpty()) update(dirty);
}

void ClientArea::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect r = event->rect();
    if (!canvas_) {
        p.fillRect(r, palette().color(QPalette::Button));
        return;
    }
    const Canvas& canvas = *canvas_;
    const QImage& image = canvas.Image();
    if (devicePixelRatioF() > 1.0 && !canvas.HasTwin()) emit TwinWanted();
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
    if (!canvas_) return;
    // The first showing paints the board and the piece box.
    emit Uncovered();
    ShowCanvasChanges();
    update();
}

bool ClientArea::FromChild(const QMouseEvent* event) const {
    return childAt(event->position().toPoint()) != nullptr;
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    if (!canvas_ || (!pressedHere_ && FromChild(event))) {
        event->ignore();
        return;
    }
    pressedHere_ = true;
    emit Pressed(event->button(), event->modifiers(), event->position().toPoint());
}

void ClientArea::mouseMoveEvent(QMouseEvent* event) {
    if (!canvas_ || (!pressedHere_ && FromChild(event))) {
        event->ignore();
        return;
    }
    emit Moved(event->modifiers(), event->position().toPoint());
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
    if (!canvas_ || !pressedHere_) {
        event->ignore();
        return;
    }
    pressedHere_ = event->buttons() != Qt::NoButton;
    emit Released(event->button(), event->modifiers(), event->position().toPoint());
}

} // namespace kivo
