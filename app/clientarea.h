// The window's client area: the part of the main window below the menu bar. It
// shows the canvas image (board and piece box), reports the mouse presses, moves
// and releases that land on it, and keeps the anchored controls at their
// distance from the right and bottom edges when its size changes. It knows the
// canvas it shows and nothing of the window around it.
#pragma once

#include <QPoint>
#include <QWidget>
#include <vector>

namespace kivo {

class Canvas;

class ClientArea : public QWidget {
    Q_OBJECT

public:
    explicit ClientArea(QWidget* parent = nullptr);

    // The canvas the area shows; until it has one, the area only paints its
    // background and reports nothing.
    void SetCanvas(Canvas* canvas);

    // A control that follows the right edge, the bottom edge, or both.
    struct Anchor {
        QWidget* control = nullptr;
        bool right = false;
        bool bottom = false;
    };
    void SetAnchors(std::vector<Anchor> anchors);

    // Gives the area a new size at once, even while the window is hidden: the
    // canvas is resized and repainted and the anchored controls move by the change.
    void SetSize(int width, int height);

    // Repaints the part of the canvas that was drawn on since the last call.
    void ShowCanvasChanges();

signals:
    // A mouse button went down, the pointer moved, a button went up on the area
    // itself (not on a control), at a point of the client area. Moves are
    // reported also with no button held; once a button went down on the area,
    // everything up to its release is the area's.
    void Pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    void Moved(Qt::KeyboardModifiers modifiers, QPoint at);
    void Released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    // The canvas was resized, or the area shown for the first time: what it shows
    // is to be drawn again.
    void Uncovered();
    // The area is shown at two device pixels to a pixel and the canvas has no twin
    // at that resolution.
    void TwinWanted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Moves the anchored controls by the change from the size seen last and fits
    // the canvas to the new size.
    void FollowSize();
    // True when the event was meant for a control: ignored events of child widgets
    // reach their parent, but the window's handlers only hear the client area's own.
    bool FromChild(const QMouseEvent* event) const;

    Canvas* canvas_ = nullptr;
    std::vector<Anchor> anchors_;
    QSize lastSize_;           // the size the anchored controls were placed for
    bool pressedHere_ = false; // a button went down on the area itself and is held
};

} // namespace kivo
