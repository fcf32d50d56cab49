#include "app/screenfit.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kivo {

// Pulls the corner left and up so the frame ends at the right and bottom edges, then clamps it to
// the left and top edges. A frame 100 wide at x 950, in an area from 0 to 1000, gives x 900.
QPoint FitOnScreen(const QRect& frame, const QRect& available) {
    int x = frame.x(), y = frame.y();
    if (x + frame.width() > available.x() + available.width())
        x = available.x() + available.width() - frame.width();
    if (y + frame.height() > available.y() + available.height())
        y = available.y() + available.height() - frame.height();
    return {std::max(x, available.x()), std::max(y, available.y())};
}

void KeepOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) return;
    const QRect frame = window.frameGeometry();
    const QPoint corner = FitOnScreen(frame, screen->availableGeometry());
    // Moves only when the corner changed, by the same offset as the frame.
    if (corner != frame.topLeft()) window.move(window.pos() + (corner - frame.topLeft()));
}

} // namespace kivo
