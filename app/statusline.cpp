#include "app/statusline.h"

#include <QAccessible>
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
// A note in the dark red of an error message.
const QColor NoteColor(160, 0, 0);

} // namespace

StatusFenEdit::StatusFenEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setFrame(false);
    setFocusPolicy(Qt::ClickFocus); // out of the window's tab order
}

bool StatusFenEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool copy = key->matches(QKeySequence::Copy);
        // Undo and redo are the field's only once something was typed into it.
        const bool history = key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                             (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_Y);
        if ((copy && hasSelectedText()) || key->matches(QKeySequence::SelectAll) ||
            (!copy && !isReadOnly() && (!history || isModified())))
            return QLineEdit::event(event);
        event->ignore(); // the main menu's shortcut runs
        return true;
    }
    return QLineEdit::event(event);
}

StatusFenInput::StatusFenInput(QWidget* parent) : StatusFenEdit(parent) {
    // A FEN is ASCII: typing goes past the input method.
    setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
    SetEditing(false);
}

void StatusFenInput::SetEditing(bool on) {
    setReadOnly(!on);
    // At rest the field is part of the line; while it can be edited it looks like
    // an edit field.
    QPalette pal = palette();
    const QPalette normal = QApplication::palette(this);
    pal.setColor(QPalette::Base, normal.color(on ? QPalette::Base : QPalette::Window));
    setPalette(pal);
}

void StatusFenInput::SetLive(const QString& fen) {
    live_ = fen;
    if (HoldsUserText() || text() == fen) return;
    setText(fen);
    setCursorPosition(0);
}

void StatusFenInput::Restore() {
    setText(live_);
    setCursorPosition(0);
    if (Editing() && hasFocus()) selectAll();
}

QVariant StatusFenInput::inputMethodQuery(Qt::InputMethodQuery query) const {
    // QLineEdit turns the input method back on whenever its read-only state
    // changes; this answer is what the input method goes by.
    if (query == Qt::ImEnabled) return false;
    return StatusFenEdit::inputMethodQuery(query);
}

void StatusFenInput::focusInEvent(QFocusEvent* event) {
    SetEditing(true);
    StatusFenEdit::focusInEvent(event); // by Tab or a shortcut: all of it selected
}

void StatusFenInput::focusOutEvent(QFocusEvent* event) {
    StatusFenEdit::focusOutEvent(event);
    // A menu, a popup or another window takes the focus for a while: the text
    // stays. Anywhere else in the window, the edit is given up.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return;
    SetEditing(false);
    Restore();
}

void StatusFenInput::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (Editing() && mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            emit Entered(text());
            return;
        case Qt::Key_Escape:
            event->accept();
            if (text() != live_ || isModified())
                Restore();
            else
                emit Escaped();
            return;
        default:
            break;
        }
    }
    StatusFenEdit::keyPressEvent(event);
}

StatusWarningsBox::StatusWarningsBox(QWidget* parent) : QWidget(parent) {
    tags_ = new QWidget(this);
    tagsLayout_ = new QHBoxLayout(tags_);
    tagsLayout_->setContentsMargins(2, 0, 2, 0);
    tagsLayout_->setSpacing(6);
    tagsLayout_->addStretch(0);

    compact_ = new QWidget(this);
    compact_->setObjectName(QStringLiteral("StatusWarningCount"));
    auto* layout = new QHBoxLayout(compact_);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);
    compactSign_ = new QLabel(compact_);
    compactCount_ = new QLabel(compact_);
    compactCount_->setObjectName(QStringLiteral("StatusWarningCountText"));
    layout->addWidget(compactSign_);
    layout->addWidget(compactCount_);
    layout->addStretch(1); // the count right after its sign
    compact_->hide();
}

void StatusWarningsBox::SetCount(int count, const QPixmap& sign, const QString& sentences) {
    count_ = count;
    compactSign_->setPixmap(sign);
    compactCount_->setText(QString::number(count));
    for (QWidget* w : {static_cast<QWidget*>(compact_), static_cast<QWidget*>(compactSign_),
                       static_cast<QWidget*>(compactCount_)})
        w->setToolTip(sentences);
    compact_->setAccessibleName(QStringLiteral(u"警告 %1 件").arg(count));
    compact_->setAccessibleDescription(sentences);
    updateGeometry();
    // A line not shown is arranged when it is shown.
    if (isVisible()) Arrange();
}

void StatusWarningsBox::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Arrange();
}

QSize StatusWarningsBox::sizeHint() const {
    if (count_ == 0) return {0, 0};
    return tags_->sizeHint();
}

QSize StatusWarningsBox::minimumSizeHint() const {
    if (count_ == 0) return {0, 0};
    return compact_->sizeHint();
}

void StatusWarningsBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

void StatusWarningsBox::Arrange() {
    // The tags when all of them fit, else the sign and the count.
    const bool all = count_ > 0 && width() >= tags_->sizeHint().width();
    tags_->setGeometry(rect());
    compact_->setGeometry(rect());
    tags_->setVisible(all);
    compact_->setVisible(count_ > 0 && !all);
}

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("StatusLine"));
    setSizeGripEnabled(false);

    fen_ = new StatusFenInput(this);
    fen_->setObjectName(QStringLiteral("EdStatusFEN"));
    fen_->setAccessibleName(QStringLiteral("FEN"));
    fen_->setAccessibleDescription(
        QStringLiteral(u"局面の FEN。Ctrl+L で入力し、Enter で盤面に反映、Esc で元に戻します。"));
    // The FEN is never cut: its field is at least as wide as its text (SetFen),
    // and the warnings give way.
    fen_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addPermanentWidget(fen_, 1);

    // The note takes the room the FEN leaves and no more: cut where it is long,
    // whole in its tooltip.
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("StatusNote"));
    QPalette notePal = note_->palette();
    notePal.setColor(QPalette::WindowText, NoteColor);
    note_->setPalette(notePal);
    note_->setMinimumWidth(0);
    note_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    note_->hide();
    addPermanentWidget(note_, 1);

    warningsBox_ = new StatusWarningsBox(this);
    warningsBox_->setObjectName(QStringLiteral("StatusWarnings"));
    // As wide as its warnings when there is room, down to the sign and the count
    // when there is none.
    warningsBox_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    addPermanentWidget(warningsBox_, 0);

    flashTimer_.setInterval(FlashMs);
    connect(&flashTimer_, &QTimer::timeout, this, [this] {
        --flashesLeft_;
        Highlight(flashesLeft_ > 0 && flashesLeft_ % 2 == 0);
        if (flashesLeft_ <= 0) flashTimer_.stop();
    });
}

void StatusLine::SetFen(const QString& fen) {
    if (fen_->Live() == fen) return;
    fen_->SetLive(fen);
    fen_->setToolTip(fen);
    // The text and the field's own margins (the line edit keeps 2 pixels a side).
    const QMargins m = fen_->textMargins();
    fen_->setMinimumWidth(FenTextWidth(fen) + m.left() + m.right() + 6);
}

int StatusLine::FenTextWidth(const QString& fen) {
    // Shaping the whole text anew at every change of the position costs more than
    // the rest of the status line; the field itself lays it out once more anyway.
    if (fen_->font() != advancesFont_) {
        advancesFont_ = fen_->font();
        advances_.fill(0);
    }
    const QFontMetrics metrics = fen_->fontMetrics();
    int width = 0;
    for (const QChar c : fen) {
        const char16_t u = c.unicode();
        if (u >= advances_.size()) return metrics.horizontalAdvance(fen);
        int& advance = advances_[u];
        if (advance == 0) advance = metrics.horizontalAdvance(c) + 1; // +1: 0 means unmeasured
        width += advance - 1;
    }
    return width;
}

QString StatusLine::Fen() const {
    return fen_->Live();
}

void StatusLine::SetNote(const QString& note) {
    if (note_->text() == note) return;
    note_->setText(note);
    note_->setToolTip(note);
    note_->setAccessibleName(note);
    note_->setVisible(!note.isEmpty());
    if (!note.isEmpty()) {
        QAccessibleEvent alert(note_, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

QString StatusLine::Note() const {
    return note_->text();
}

void StatusLine::SetWarnings(const std::vector<Warning>& warnings) {
    if (warnings == warnings_) return;
    warnings_ = warnings;
    // The old tags go; one tag a warning: the warning sign, then the short text.
    QHBoxLayout* tagsLayout = warningsBox_->TagsLayout();
    while (tagsLayout->count() > 1) {
        QLayoutItem* item = tagsLayout->takeAt(0);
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
    // The tags are laid out once, when all of them are there: showing each one into
    // a live layout would lay the whole line out again for every tag.
    tagsLayout->setEnabled(false);
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        const auto& [text, sentence] = warnings[i];
        auto* tag = new QWidget(warningsBox_->Tags());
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
        tagsLayout->insertWidget(static_cast<int>(i), tag);
        // Counted in the tags' width at once, not after the next event; in a line
        // not shown, the tags are shown with it.
        if (isVisible()) tag->show();

        all += (all.isEmpty() ? QString() : QStringLiteral("\n")) + sentence;
    }
    tagsLayout->setEnabled(true);
    if (isVisible()) tagsLayout->activate();
    warningsBox_->setToolTip(all);
    warningsBox_->SetCount(static_cast<int>(warnings.size()), sign, all);
    // For a screen reader: the warnings' full sentences, and their change announced.
    warningsBox_->setAccessibleName(warnings.empty()
                                        ? QStringLiteral(u"警告なし")
                                        : QStringLiteral(u"警告 %1 件").arg(warnings.size()));
    warningsBox_->setAccessibleDescription(all);
    QAccessibleEvent changed(warningsBox_, warnings.empty() ? QAccessible::DescriptionChanged
                                                            : QAccessible::Alert);
    QAccessible::updateAccessibility(&changed);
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
