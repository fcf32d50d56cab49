// The status line at the foot of the main window: the FEN of the position as it
// stands (selectable and copyable), and beside it the warnings of the position
// check, each with a warning sign and its full sentence as a tooltip. On request
// the warnings flash a few times, so that a copy of an impossible position is
// noticed; nothing is ever blocked.
#pragma once

#include <QLineEdit>
#include <QStatusBar>
#include <QString>
#include <QTimer>
#include <utility>
#include <vector>

class QHBoxLayout;
class QWidget;

namespace kivo {

// The FEN field: read-only; Ctrl+C copies its selection, and every other shortcut
// (and Ctrl+C without a selection) goes to the main menu.
class StatusFenEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit StatusFenEdit(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};

class StatusLine : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);

    void SetFen(const QString& fen);
    QString Fen() const;

    // Short text and full sentence of each warning, in order.
    using Warning = std::pair<QString, QString>;
    void SetWarnings(const std::vector<Warning>& warnings);

    // Flashes the warnings when there are any and the line is visible.
    void Flash();
    bool IsFlashing() const { return flashesLeft_ > 0; }
    int FlashesStarted() const { return flashesStarted_; }

private:
    void Highlight(bool on);

    StatusFenEdit* fen_;
    QWidget* warningsBox_;
    QHBoxLayout* warningsLayout_;
    std::vector<Warning> warnings_;
    QTimer flashTimer_;
    int flashesLeft_ = 0;
    int flashesStarted_ = 0;
};

} // namespace kivo
