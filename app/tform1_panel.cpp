// The settings panel: the editor holds the settings and their marks, the controls
// show them. SyncPanel writes the editor's settings to the controls in one place;
// the controls' own signals hand the user's clicks and typing to the editor. The
// mark of a control goes when a mouse button is pressed on it.
#include "app/tform1.h"

#include "app/kivoedit.h"
#include "platform/qtcodec.h"
#include "ui_tform1.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QPalette>
#include <QRadioButton>
#include <functional>
#include <utility>
#include <vector>

namespace kivo {

namespace {

// clRed, the colour of a marked control.
const QColor MarkColor(255, 0, 0);

// Shows a mark, or no mark, in the colour of the control's caption or text. The
// colour without a mark is the one the control's parent shows its text in.
void ShowMark(QWidget* control, QPalette::ColorRole role, bool marked) {
    QPalette pal = control->palette();
    const QPalette& normal = control->parentWidget()->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, role, marked ? MarkColor : normal.color(group, role));
    if (pal != control->palette()) control->setPalette(pal);
}

// Watches the mark-carrying controls for mouse presses and the number fields for
// the loss of the input focus; it never stops an event.
class PanelEvents : public QObject {
public:
    explicit PanelEvents(QObject* parent) : QObject(parent) {}

    void OnPress(QWidget* control, std::function<void()> handler) {
        control->installEventFilter(this);
        presses_.emplace_back(control, std::move(handler));
    }
    void OnExit(QWidget* control, std::function<void()> handler) {
        control->installEventFilter(this);
        exits_.emplace_back(control, std::move(handler));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            Run(presses_, watched);
            break;
        case QEvent::FocusOut: {
            // Focus that goes to another window or to a menu (opened with the mouse
            // or from the keyboard, Alt+F) comes back to the field; only a move to
            // another control of the window leaves it.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                reason != Qt::MenuBarFocusReason)
                Run(exits_, watched);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    using Handlers = std::vector<std::pair<QObject*, std::function<void()>>>;
    static void Run(const Handlers& handlers, QObject* watched) {
        for (const auto& [control, handler] : handlers)
            if (control == watched) handler();
    }
    Handlers presses_;
    Handlers exits_;
};

// Turns a radio button off, which its group would not allow by itself.
void TurnOff(QRadioButton* button) {
    if (!button->isChecked()) return;
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

} // namespace

void TForm1::SyncPanel() {
    Ui::TForm1& ui = *ui_;
    const FenPnlState& pnl = editor_.Settings();
    const bool wasSyncing = syncing_;
    syncing_ = true;

    // Side to move: at most one on, both off allowed.
    if (pnl.RBtnWtToMove) {
        ui.RBtnWtToMove->setChecked(true);
    } else if (pnl.RBtnBkToMove) {
        ui.RBtnBkToMove->setChecked(true);
    }
    if (!pnl.RBtnWtToMove) TurnOff(ui.RBtnWtToMove);
    if (!pnl.RBtnBkToMove) TurnOff(ui.RBtnBkToMove);

    ui.ChBoxCstlBkQ->setChecked(pnl.ChBoxCstlBkQ);
    ui.ChBoxCstlBkK->setChecked(pnl.ChBoxCstlBkK);
    ui.ChBoxCstlWtQ->setChecked(pnl.ChBoxCstlWtQ);
    ui.ChBoxCstlWtK->setChecked(pnl.ChBoxCstlWtK);

    auto setText = [](QLineEdit* edit, const std::string& text) {
        const QString q = ToQString(text);
        if (edit->text() != q) edit->setText(q);
    };
    setText(ui.EdEnPssnTgt, pnl.EdEnPssnTgt);
    setText(ui.EdHalfMove, pnl.EdHalfMove);
    setText(ui.Ed1stMoveNum, pnl.Ed1stMoveNum);

    const FenPnlMarks& m = pnl.marks;
    ShowMark(ui.RBtnWtToMove, QPalette::WindowText, m.RBtnWtToMove);
    ShowMark(ui.RBtnBkToMove, QPalette::WindowText, m.RBtnBkToMove);
    ShowMark(ui.ChBoxCstlBkQ, QPalette::WindowText, m.ChBoxCstlBkQ);
    ShowMark(ui.ChBoxCstlBkK, QPalette::WindowText, m.ChBoxCstlBkK);
    ShowMark(ui.ChBoxCstlWtQ, QPalette::WindowText, m.ChBoxCstlWtQ);
    ShowMark(ui.ChBoxCstlWtK, QPalette::WindowText, m.ChBoxCstlWtK);
    ShowMark(ui.EdEnPssnTgt, QPalette::Text, m.EdEnPssnTgt);

    syncing_ = wasSyncing;
}

void TForm1::ConnectPanel() {
    Ui::TForm1& ui = *ui_;

    // The user's clicks and typing go to the editor; the settings the program sets
    // (SyncPanel) do not come back. Turning one side-to-move button on turns the
    // other off first: the editor hears of the one turned on.
    auto side = [this](QAbstractButton* button, Side s) {
        connect(button, &QAbstractButton::toggled, this, [this, s](bool on) {
            if (!syncing_ && on) editor_.SetSideToMove(s);
        });
    };
    side(ui.RBtnWtToMove, Side::White);
    side(ui.RBtnBkToMove, Side::Black);
    auto castling = [this](QAbstractButton* box, CstlRight right) {
        connect(box, &QAbstractButton::toggled, this, [this, right](bool on) {
            if (!syncing_) editor_.SetCastling(right, on);
        });
    };
    castling(ui.ChBoxCstlWtK, CstlRight::WtK);
    castling(ui.ChBoxCstlWtQ, CstlRight::WtQ);
    castling(ui.ChBoxCstlBkK, CstlRight::BkK);
    castling(ui.ChBoxCstlBkQ, CstlRight::BkQ);
    auto text = [this](QLineEdit* edit, void (Editor::*set)(std::string_view)) {
        connect(edit, &QLineEdit::textChanged, this, [this, set](const QString& t) {
            if (!syncing_) (editor_.*set)(FromQString(t));
        });
    };
    text(ui.EdEnPssnTgt, &Editor::SetEnPassantText);
    text(ui.EdHalfMove, &Editor::SetHalfMoveText);
    text(ui.Ed1stMoveNum, &Editor::SetMoveNumberText);

    // Typing filters: typed characters only; text set by the program is not judged.
    ui.EdHalfMove->SetCharFilter([](QChar c) { return CounterCharOk(c.unicode()); });
    ui.Ed1stMoveNum->SetCharFilter([](QChar c) { return CounterCharOk(c.unicode()); });
    ui.EdEnPssnTgt->SetCharFilter([](QChar c) { return EnPssnCharOk(c.unicode()); });
    ui.EdEnPssnTgt->setMaxLength(EnPssnMaxLen);
    // Pasted or dropped text too: two single-byte characters of the set at most.
    ui.EdEnPssnTgt->RestrictText([](QChar c) { return EnPssnCharOk(c.unicode()); }, EnPssnMaxLen);
    ui.EdHalfMove->setMaxLength(CounterMaxLen);
    ui.Ed1stMoveNum->setMaxLength(CounterMaxLen);

    // Mouse presses clear marks before the control acts on them; focus exits tidy
    // the number fields.
    auto* events = new PanelEvents(this);
    events->OnPress(ui.EdEnPssnTgt, [this] { EdEnPssnTgtMouseDown(); });
    events->OnPress(ui.ChBoxCstlWtK, [this] { ChBoxCstlWtKMouseDown(); });
    events->OnPress(ui.ChBoxCstlWtQ, [this] { ChBoxCstlWtQMouseDown(); });
    events->OnPress(ui.ChBoxCstlBkK, [this] { ChBoxCstlBkKMouseDown(); });
    events->OnPress(ui.ChBoxCstlBkQ, [this] { ChBoxCstlBkQMouseDown(); });
    events->OnPress(ui.RBtnWtToMove, [this] { RBtnBkToMoveMouseDown(); });
    events->OnPress(ui.RBtnBkToMove, [this] { RBtnBkToMoveMouseDown(); });
    events->OnExit(ui.EdHalfMove, [this] { EdHalfMoveExit(); });
    events->OnExit(ui.Ed1stMoveNum, [this] { Ed1stMoveNumExit(); });
    // Leaving the en-passant field ends its run of typing.
    events->OnExit(ui.EdEnPssnTgt, [this] { editor_.LeaveEnPassant(); });

    SyncPanel();
}

void TForm1::InitLnrBrd() {
    editor_.Reset();
}

void TForm1::ClrLnrBrd() {
    editor_.Clear();
}

void TForm1::BtnIniArryClick() {
    InitLnrBrd();
}

void TForm1::BtnClrClick() {
    ClrLnrBrd();
}

void TForm1::EdHalfMoveExit() {
    editor_.LeaveHalfMove();
}

void TForm1::Ed1stMoveNumExit() {
    editor_.LeaveMoveNumber();
}

void TForm1::EdEnPssnTgtMouseDown() {
    editor_.PressEnPassant();
}

void TForm1::ChBoxCstlWtKMouseDown() {
    editor_.PressCastling(CstlRight::WtK);
}

void TForm1::ChBoxCstlWtQMouseDown() {
    editor_.PressCastling(CstlRight::WtQ);
}

void TForm1::ChBoxCstlBkKMouseDown() {
    editor_.PressCastling(CstlRight::BkK);
}

void TForm1::ChBoxCstlBkQMouseDown() {
    editor_.PressCastling(CstlRight::BkQ);
}

void TForm1::RBtnBkToMoveMouseDown() {
    editor_.PressSideToMove();
}

} // namespace kivo
