// The edit field of the settings panel: a line edit that can filter typed
// characters, can have the input method switched off, and leaves Ctrl+C, Ctrl+V,
// Ctrl+S, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z to the main menu's shortcuts.
#pragma once

#include <QLineEdit>
#include <functional>

namespace kivo {

class KivoEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool inputMethodOff READ InputMethodOff WRITE setInputMethodOff)

public:
    explicit KivoEdit(QWidget* parent = nullptr);

    // A typed character passes when the filter returns true; an empty filter lets
    // everything through. Keys that type no character, and select all (Ctrl+A),
    // are never filtered.
    using CharFilter = std::function<bool(QChar)>;
    void SetCharFilter(CharFilter filter) { filter_ = std::move(filter); }

    // Text that reaches the field by any route (typing, an input method, paste from
    // the context menu or Shift+Insert, the middle button, a drop) must be at most
    // maxLen characters, each printable and passing the filter; any other change
    // is refused whole. Text the program sets is not judged.
    void RestrictText(CharFilter filter, int maxLen);

    // With the input method off, no input method composes text in the field.
    void setInputMethodOff(bool off);
    bool InputMethodOff() const { return imeOff_; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CharFilter filter_;
    bool imeOff_ = false;
};

} // namespace kivo
