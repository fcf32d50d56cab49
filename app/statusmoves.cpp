#include "app/statusmoves.h"

#include "app/statusline.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>

namespace kivo {

namespace {

// The refusal in the dark red of an error message; the state of the game in the
// window's own text colour with an information sign: a note, not a warning.
const QColor RefusalColor(160, 0, 0);

} // namespace

StatusMoveInput::StatusMoveInput(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("EdMoveInput"));
    setAccessibleName(QStringLiteral(u"指し手入力"));
    setPlaceholderText(QStringLiteral(u"指し手 (Ctrl+M)"));
    setToolTip(QStringLiteral(
        u"指し手を入力して Enter (例: Nf3, 23...Rxe4, 5254)。Esc で盤面に戻ります。"));
    setMaxLength(256);
    // Out of the window's Tab order: Ctrl+M or a click reaches it.
    setFocusPolicy(Qt::ClickFocus);
}

void StatusMoveInput::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit Escaped();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

StatusMoves::StatusMoves(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusMoves"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    input_ = new StatusMoveInput(this);
    // Room for "23... Rxe4 (5854)" and the hint; wider texts scroll.
    input_->setFixedWidth(
        input_->fontMetrics().horizontalAdvance(QStringLiteral("000... Qa1xh8 (0000) ")));
    layout->addWidget(input_);

    refusal_ = new QLabel(this);
    refusal_->setObjectName(QStringLiteral("StatusMoveRefusal"));
    QPalette pal = refusal_->palette();
    pal.setColor(QPalette::WindowText, RefusalColor);
    refusal_->setPalette(pal);
    refusal_->hide();
    // A long list of candidates may be cut; the tooltip holds it whole.
    refusal_->setMinimumWidth(0);
    refusal_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(refusal_, 100);

    // What a paste found of games: cut where the bar is too narrow, whole in the
    // tooltip.
    gameNotice_ = new QLabel(this);
    gameNotice_->setObjectName(QStringLiteral("StatusGameNotice"));
    gameNotice_->setMinimumWidth(0);
    gameNotice_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    gameNotice_->hide();
    layout->addWidget(gameNotice_, 100);
    layout->addStretch(1);

    gamePlace_ = new QLabel(this);
    gamePlace_->setObjectName(QStringLiteral("StatusGamePlace"));
    gamePlace_->hide();
    layout->addWidget(gamePlace_);

    lastMove_ = new StatusFenEdit(this);
    lastMove_->setObjectName(QStringLiteral("EdStatusMove"));
    lastMove_->setAccessibleName(QStringLiteral(u"最後の指し手"));
    QPalette base = lastMove_->palette();
    base.setColor(QPalette::Base, base.color(QPalette::Window));
    lastMove_->setPalette(base);
    lastMove_->hide();

    state_ = new QWidget(this);
    state_->setObjectName(QStringLiteral("StatusGameState"));
    auto* stateLayout = new QHBoxLayout(state_);
    stateLayout->setContentsMargins(0, 0, 0, 0);
    stateLayout->setSpacing(2);
    auto* sign = new QLabel(state_);
    const int icon = fontMetrics().height();
    sign->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(icon, icon));
    stateText_ = new QLabel(state_);
    stateText_->setObjectName(QStringLiteral("StatusGameStateText"));
    stateLayout->addWidget(sign);
    stateLayout->addWidget(stateText_);
    state_->hide();
    layout->addWidget(state_);
    layout->addWidget(lastMove_);

    connect(input_, &QLineEdit::returnPressed, this, [this] { emit MoveEntered(input_->text()); });
    connect(input_, &StatusMoveInput::Escaped, this, &StatusMoves::Escaped);
    // Typing again takes the refusal of the last attempt away.
    connect(input_, &QLineEdit::textEdited, this, [this] { SetRefusal({}); });
}

void StatusMoves::OpenInput() {
    input_->setFocus(Qt::ShortcutFocusReason);
    input_->selectAll();
}

void StatusMoves::CloseInput() {
    SetRefusal({});
}

void StatusMoves::SetRefusal(const QString& sentence) {
    refusal_->setText(sentence);
    refusal_->setToolTip(sentence);
    refusal_->setAccessibleName(sentence);
    refusal_->setVisible(!sentence.isEmpty());
}

QString StatusMoves::Refusal() const {
    return refusal_->text();
}

void StatusMoves::SetLastMove(const QString& mail) {
    if (lastMove_->text() == mail && lastMove_->isHidden() == mail.isEmpty()) return;
    lastMove_->setText(mail);
    lastMove_->setCursorPosition(0);
    lastMove_->setToolTip(mail.isEmpty() ? QString() : QStringLiteral(u"最後の指し手: ") + mail);
    // As wide as its text, so that the move is read whole.
    const QMargins m = lastMove_->textMargins();
    lastMove_->setFixedWidth(lastMove_->fontMetrics().horizontalAdvance(mail) + m.left() +
                             m.right() + 8);
    lastMove_->setVisible(!mail.isEmpty());
}

QString StatusMoves::LastMove() const {
    return lastMove_->text();
}

void StatusMoves::SetGameState(const QString& text) {
    stateText_->setText(text);
    state_->setToolTip(text);
    state_->setAccessibleName(text);
    state_->setVisible(!text.isEmpty());
}

QString StatusMoves::GameState() const {
    return stateText_->text();
}

void StatusMoves::SetGamePlace(const QString& text) {
    if (gamePlace_->text() == text) return;
    gamePlace_->setText(text);
    gamePlace_->setToolTip(text.isEmpty() ? QString() : QStringLiteral(u"棋譜の位置: ") + text);
    gamePlace_->setAccessibleName(text);
    gamePlace_->setVisible(!text.isEmpty());
}

QString StatusMoves::GamePlace() const {
    return gamePlace_->text();
}

void StatusMoves::SetGameNotice(const QString& text) {
    gameNotice_->setText(text);
    gameNotice_->setToolTip(text);
    gameNotice_->setAccessibleName(text);
    gameNotice_->setVisible(!text.isEmpty());
}

QString StatusMoves::GameNotice() const {
    return gameNotice_->text();
}

} // namespace kivo
