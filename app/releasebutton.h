// A push button that acts on the release of any mouse button over it and has no
// click: giving it the focus and pressing Space or Enter does nothing.
#pragma once

#include <QPushButton>

namespace kivo {

class ReleaseButton : public QPushButton {
    Q_OBJECT

public:
    explicit ReleaseButton(QWidget* parent = nullptr);

signals:
    // A mouse button went up with the pointer over the button.
    void Released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

} // namespace kivo
