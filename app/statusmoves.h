// The move bar, a line of its own just above the status line (shown and hidden
// with it): the field where a move is typed, the sentence that refuses a typed
// move, and at the right end check, checkmate or stalemate as information (in
// the look of a note rather than a warning) and the last move played or
// recognised as a mail gives it ("23... Rxe4 (5854)", selectable and copyable).
// For the kept game: where the board stands in it ("23... Rxe4, 23手目 / 41手")
// and what a pasted text held (how many games, the move that stopped the reading).
#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>

class QLabel;

namespace kivo {

class StatusFenEdit;

// The move field: Enter hands the text on, Escape gives the input focus back.
// Ctrl+C, Ctrl+V, Ctrl+Z and the other editing keys act on the field's text.
class StatusMoveInput : public QLineEdit {
    Q_OBJECT
public:
    explicit StatusMoveInput(QWidget* parent = nullptr);

signals:
    void Escaped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class StatusMoves : public QWidget {
    Q_OBJECT
public:
    explicit StatusMoves(QWidget* parent = nullptr);

    StatusMoveInput* Input() const { return input_; }
    // Gives the move field the input focus, its text selected.
    void OpenInput();
    // The refusal goes (the focus is the window's to move).
    void CloseInput();

    // Why the typed move was not played; empty for none.
    void SetRefusal(const QString& sentence);
    QString Refusal() const;
    // The last move as a mail gives it; empty for none.
    void SetLastMove(const QString& mail);
    QString LastMove() const;
    // Check, checkmate or stalemate; empty for none.
    void SetGameState(const QString& text);
    QString GameState() const;
    // Where the board stands in the kept game; empty when no move is kept.
    void SetGamePlace(const QString& text);
    QString GamePlace() const;
    // What the last paste found of games; empty for nothing to say.
    void SetGameNotice(const QString& text);
    QString GameNotice() const;

signals:
    // Enter in the move field.
    void MoveEntered(const QString& text);
    // Escape in the move field.
    void Escaped();

private:
    StatusMoveInput* input_;
    QLabel* refusal_;
    StatusFenEdit* lastMove_;
    QWidget* state_;
    QLabel* stateText_;
    QLabel* gameNotice_;
    QLabel* gamePlace_;
};

} // namespace kivo
