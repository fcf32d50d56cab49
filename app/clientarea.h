// The window's client area: the part of the main window below the menu bar. It
// shows the canvas image (board and piece box), hands the mouse events that land
// on it to the window's handlers, and keeps the anchored controls at their
// distance from the right and bottom edges when its size changes.
#pragma once

#include <QWidget>
#include <vector>

namespace kivo {

class TForm1;

class ClientArea : public QWidget {
    Q_OBJECT

public:
    explicit ClientArea(QWidget* parent = nullptr);

    // Connects the area to its window; until then events only paint the background.
    void Attach(TForm1* form);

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

    TForm1* form_ = nullptr;
    std::vector<Anchor> anchors_;
    QSize lastSize_;           // the size the anchored controls were placed for
    bool pressedHere_ = false; // a button went down on the area itself and is held
};

} // namespace kivo
