// Where the main window goes on the screen: at its usual place unless that
// puts part of it past the screen's edge.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace kivo {

// The top-left corner for a window whose frame (with the window manager's
// decoration) is `frame`, so that it lies inside `available`, the part of the
// screen free of panels: unchanged when it does; else moved left and up just
// enough, but never past the left or top edge (a window larger than the screen
// keeps its title bar and left edge reachable).
QPoint FitOnScreen(const QRect& frame, const QRect& available);

// Moves a top-level window by FitOnScreen on its screen. Nothing when the
// screen is unknown.
void KeepOnScreen(QWidget& window);

} // namespace kivo
