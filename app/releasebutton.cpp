/*
 * A push button that keeps QPushButton's press handling for the left button, swallows presses of
 * other buttons, and signals Released for any button let go over it. The keys that would click it
 * are ignored, so they reach the parent.
 */
#include "app/releasebutton.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace kivo {

ReleaseButton::ReleaseButton(QWidget* parent) : QPushButton(parent) {}

void ReleaseButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        QPushButton::mousePressEvent(event);
        return;
    }
    // Other buttons stay with this control instead of reaching the window below.
    event->accept();
}

void ReleaseButton::mouseReleaseEvent(QMouseEvent* event) {
    // Taken from the release position before the base handler runs.
    const bool over = rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        QPushButton::mouseReleaseEvent(event);
    else
        event->accept();
    if (over) emit Released(event->button(), event->modifiers());
}

namespace {

bool IsActivationKey(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Space:
    case Qt::Key_Select:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

} // namespace

void ReleaseButton::keyPressEvent(QKeyEvent* event) {
    if (IsActivationKey(event)) {
        // Ignored, so the event passes on to the parent instead of clicking the button.
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ReleaseButton::keyReleaseEvent(QKeyEvent* event) {
    if (IsActivationKey(event)) {
        event->ignore();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

} // namespace kivo
