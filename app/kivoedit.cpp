#include "app/kivoedit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QValidator>

namespace kivo {

namespace {

class CharSetValidator : public QValidator {
public:
    CharSetValidator(KivoEdit::CharFilter filter, int maxLen, QObject* parent)
        : QValidator(parent), filter_(std::move(filter)), maxLen_(maxLen) {}

    State validate(QString& input, int&) const override {
        if (input.size() > maxLen_) return Invalid;
        for (QChar c : input)
            if (c.unicode() < 0x20 || !filter_(c)) return Invalid;
        return Acceptable;
    }

private:
    KivoEdit::CharFilter filter_;
    int maxLen_;
};

} // namespace

KivoEdit::KivoEdit(QWidget* parent) : QLineEdit(parent) {}

void KivoEdit::RestrictText(CharFilter filter, int maxLen) {
    setValidator(new CharSetValidator(std::move(filter), maxLen, this));
}

void KivoEdit::setInputMethodOff(bool off) {
    imeOff_ = off;
    setAttribute(Qt::WA_InputMethodEnabled, !off);
    setInputMethodHints(off ? Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText | Qt::ImhLatinOnly
                            : Qt::ImhNone);
}

QVariant KivoEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    // QLineEdit turns the attribute back on when its echo mode or read-only state
    // changes; the answer to this query is what the input method finally goes by.
    if (imeOff_ && query == Qt::ImEnabled) return false;
    return QLineEdit::inputMethodQuery(query);
}

namespace {

// The main menu's shortcuts, which win over the field's own copy, paste, undo
// and redo.
bool IsMenuShortcut(const QKeyEvent* key) {
    if (key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
        return key->key() == Qt::Key_Z;
    if (key->modifiers() != Qt::ControlModifier) return false;
    return key->key() == Qt::Key_C || key->key() == Qt::Key_V || key->key() == Qt::Key_S ||
           key->key() == Qt::Key_Z || key->key() == Qt::Key_Y;
}

} // namespace

bool KivoEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        IsMenuShortcut(static_cast<QKeyEvent*>(event))) {
        // Not claiming the key lets the shortcut map hand it to the menu item.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        if (imeOff_) {
            event->ignore();
            return true;
        }
        // Text an input method commits is typed text too: each character of it
        // passes the filter or is dropped.
        auto* im = static_cast<QInputMethodEvent*>(event);
        if (filter_ && !im->commitString().isEmpty()) {
            QString kept;
            for (QChar c : im->commitString())
                if (filter_(c)) kept += c;
            if (kept != im->commitString()) {
                QInputMethodEvent filtered(im->preeditString(), im->attributes());
                filtered.setCommitString(kept, im->replacementStart(), im->replacementLength());
                return QLineEdit::event(&filtered);
            }
        }
    }
    return QLineEdit::event(event);
}

void KivoEdit::keyPressEvent(QKeyEvent* event) {
    // Select all (Ctrl+A) is an editing key, though it types character 1.
    if (filter_ && !event->matches(QKeySequence::SelectAll)) {
        // Every character the key types goes through the filter, control characters
        // such as backspace included. The Delete key types no character of its own.
        for (QChar c : event->text()) {
            if (c.unicode() == 0x7F) continue;
            if (!filter_(c)) {
                event->accept(); // dropped: the key never reaches the field
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace kivo
