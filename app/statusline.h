// The status line at the foot of the main window: the FEN of the position as it
// stands (selectable and copyable, always whole), a note on the last paste that
// could not be read, and beside them the warnings of
// the position check, each with a warning sign and its full sentence as a
// tooltip, or one sign and their count where the line has no room for them. On
// request the warnings flash a few times, so that a copy of an impossible
// position is noticed; nothing is ever blocked.
#pragma once

#include <QFont>
#include <QLineEdit>
#include <QStatusBar>
#include <QString>
#include <QTimer>
#include <array>
#include <utility>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPixmap;
class QWidget;

namespace kivo {

// A text of the status line: read-only; Ctrl+C copies its selection, and every
// other shortcut (and Ctrl+C without a selection) goes to the main menu. While the
// text can be edited, the field keeps its own editing keys (paste, cut; undo and
// redo once something was typed).
class StatusFenEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit StatusFenEdit(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};

// The status line's FEN. At rest it shows the FEN of the position, read-only. With
// the input focus (a click, or 編集 → FENを入力…) its text can be edited: Enter hands
// the text on, Escape brings the position's FEN back and, when that is already
// there, hands the focus back. While the user's text stands in the field, a change
// of the position does not overwrite it; when the focus goes elsewhere in the
// window, the position's FEN comes back.
class StatusFenInput : public StatusFenEdit {
    Q_OBJECT
public:
    explicit StatusFenInput(QWidget* parent = nullptr);

    // The FEN of the position as it stands.
    void SetLive(const QString& fen);
    const QString& Live() const { return live_; }
    // True while the field can be edited (it has the input focus).
    bool Editing() const { return !isReadOnly(); }
    // True while the field holds text the user typed or pasted.
    bool HoldsUserText() const { return Editing() && isModified(); }
    // The position's FEN in the field again, all of it selected while editing.
    void Restore();

signals:
    void Entered(const QString& text); // Enter
    void Escaped();                    // Escape with the position's FEN in the field

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    void SetEditing(bool on);

    QString live_;
};

// The warnings beside the FEN: each with its sign and short text when there is
// room for all of them, else one sign and their count. The sentences are the
// tooltips either way.
class StatusWarningsBox : public QWidget {
    Q_OBJECT
public:
    explicit StatusWarningsBox(QWidget* parent = nullptr);

    // The tags of the warnings (made by the status line) and their number.
    QWidget* Tags() const { return tags_; }
    QHBoxLayout* TagsLayout() const { return tagsLayout_; }
    void SetCount(int count, const QPixmap& sign, const QString& sentences);
    // True while the tags are shown, false while the sign and the count are.
    bool ShowsTags() const { return !tags_->isHidden(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Arrange();

    QWidget* tags_;
    QHBoxLayout* tagsLayout_;
    QWidget* compact_;
    QLabel* compactSign_;
    QLabel* compactCount_;
    int count_ = 0;
};

class StatusLine : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);

    // The FEN of the position; the field shows it unless the user is editing it.
    void SetFen(const QString& fen);
    QString Fen() const;
    StatusFenInput* FenInput() const { return fen_; }

    // Short text and full sentence of each warning, in order.
    using Warning = std::pair<QString, QString>;
    void SetWarnings(const std::vector<Warning>& warnings);

    // A note on the last command beside the FEN (why a pasted text diagram could
    // not be read), until the next change of the position; empty for none.
    void SetNote(const QString& note);
    QString Note() const;

    // Flashes the warnings when there are any and the line is visible.
    void Flash();
    bool IsFlashing() const { return flashesLeft_ > 0; }
    int FlashesStarted() const { return flashesStarted_; }

private:
    void Highlight(bool on);

    // The width the FEN field's face gives a text of printable ASCII, from the
    // advances of its characters kept per face (a FEN holds no other character).
    int FenTextWidth(const QString& fen);

    StatusFenInput* fen_;
    QFont advancesFont_;              // the face the advances below were measured in
    std::array<int, 128> advances_{}; // per character code; 0: not measured yet
    QLabel* note_;
    StatusWarningsBox* warningsBox_;
    std::vector<Warning> warnings_;
    QTimer flashTimer_;
    int flashesLeft_ = 0;
    int flashesStarted_ = 0;
};

} // namespace kivo
