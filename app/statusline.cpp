#include "app/statusline.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>

namespace kivo {

namespace {

constexpr int FlashSteps = 6; // three times on and off
constexpr int FlashMs = 250;
const QColor FlashColor(255, 214, 64);

} // namespace

StatusFenEdit::StatusFenEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setFrame(false);
    setFocusPolicy(Qt::ClickFocus); // out of the window's tab order
}

bool StatusFenEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->matches(QKeySequence::Copy) && hasSelectedText()) ||
            key->matches(QKeySequence::SelectAll))
            return QLineEdit::event(event);
        event->ignore(); // the main menu's shortcut runs
        return true;
    }
    return QLineEdit::event(event);
}

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("StatusLine"));
    setSizeGripEnabled(false);

    fen_ = new StatusFenEdit(this);
    fen_->setObjectName(QStringLiteral("EdStatusFEN"));
    fen_->setAccessibleName(QStringLiteral("FEN"));
    // Neither part sets a minimum width: the window keeps the width the board gives it.
    fen_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QPalette pal = fen_->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    fen_->setPalette(pal);
    addPermanentWidget(fen_, 1);

    warningsBox_ = new QWidget(this);
    warningsBox_->setObjectName(QStringLiteral("StatusWarnings"));
    // As wide as its warnings when there is room, narrower when there is none.
    warningsBox_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    warningsBox_->setMinimumWidth(1);
    warningsLayout_ = new QHBoxLayout(warningsBox_);
    warningsLayout_->setContentsMargins(2, 0, 2, 0);
    warningsLayout_->setSpacing(6);
    warningsLayout_->addStretch(0);
    addPermanentWidget(warningsBox_, 0);

    flashTimer_.setInterval(FlashMs);
    connect(&flashTimer_, &QTimer::timeout, this, [this] {
        --flashesLeft_;
        Highlight(flashesLeft_ > 0 && flashesLeft_ % 2 == 0);
        if (flashesLeft_ <= 0) flashTimer_.stop();
    });
}

void StatusLine::SetFen(const QString& fen) {
    if (fen_->text() == fen) return;
    fen_->setText(fen);
    fen_->setCursorPosition(0);
    fen_->setToolTip(fen);
}

QString StatusLine::Fen() const {
    return fen_->text();
}

void StatusLine::SetWarnings(const std::vector<Warning>& warnings) {
    if (warnings == warnings_) return;
    warnings_ = warnings;
    // The old tags go; one tag a warning: the warning sign, then the short text.
    while (warningsLayout_->count() > 1) {
        QLayoutItem* item = warningsLayout_->takeAt(0);
        delete item->widget();
        delete item;
    }
    // The sign is looked up in the icon theme, which takes long: only when a
    // warning needs it.
    QPixmap sign;
    if (!warnings.empty()) {
        const int icon = fontMetrics().height();
        sign = style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(icon, icon);
    }
    QString all;
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        const auto& [text, sentence] = warnings[i];
        auto* tag = new QWidget(warningsBox_);
        tag->setObjectName(QStringLiteral("StatusWarning"));
        auto* layout = new QHBoxLayout(tag);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        auto* signLabel = new QLabel(tag);
        signLabel->setPixmap(sign);
        auto* textLabel = new QLabel(text, tag);
        textLabel->setObjectName(QStringLiteral("StatusWarningText"));
        layout->addWidget(signLabel);
        layout->addWidget(textLabel);
        tag->setToolTip(sentence);
        signLabel->setToolTip(sentence);
        textLabel->setToolTip(sentence);
        tag->setAccessibleName(text);
        tag->setAccessibleDescription(sentence);
        warningsLayout_->insertWidget(static_cast<int>(i), tag);
        all += (all.isEmpty() ? QString() : QStringLiteral("\n")) + sentence;
    }
    warningsBox_->setToolTip(all);
    if (warnings_.empty()) {
        flashTimer_.stop();
        flashesLeft_ = 0;
        Highlight(false);
    }
}

void StatusLine::Flash() {
    if (warnings_.empty() || !isVisible()) return;
    ++flashesStarted_;
    flashesLeft_ = FlashSteps;
    Highlight(true);
    flashTimer_.start();
}

void StatusLine::Highlight(bool on) {
    warningsBox_->setAutoFillBackground(on);
    QPalette pal = palette();
    if (on) pal.setColor(QPalette::Window, FlashColor);
    warningsBox_->setPalette(pal);
}

} // namespace kivo
