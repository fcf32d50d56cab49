// The settings panel: the record pnl_ holds the settings and their marks, the
// controls show them. SyncPanel writes the record to the controls in one place;
// the controls' own signals bring the user's clicks and typing back into the
// record. The mark of a control goes when a mouse button is pressed on it.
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
    const bool wasSyncing = syncing_;
    syncing_ = true;

    // Side to move: at most one on, both off allowed.
    if (pnl_.RBtnWtToMove) {
        ui.RBtnWtToMove->setChecked(true);
    } else if (pnl_.RBtnBkToMove) {
        ui.RBtnBkToMove->setChecked(true);
    }
    if (!pnl_.RBtnWtToMove) TurnOff(ui.RBtnWtToMove);
    if (!pnl_.RBtnBkToMove) TurnOff(ui.RBtnBkToMove);

    ui.ChBoxCstlBkQ->setChecked(pnl_.ChBoxCstlBkQ);
    ui.ChBoxCstlBkK->setChecked(pnl_.ChBoxCstlBkK);
    ui.ChBoxCstlWtQ->setChecked(pnl_.ChBoxCstlWtQ);
    ui.ChBoxCstlWtK->setChecked(pnl_.ChBoxCstlWtK);

    auto setText = [](QLineEdit* edit, const std::string& text) {
        const QString q = ToQString(text);
        if (edit->text() != q) edit->setText(q);
    };
    setText(ui.EdEnPssnTgt, pnl_.EdEnPssnTgt);
    setText(ui.EdHalfMove, pnl_.EdHalfMove);
    setText(ui.Ed1stMoveNum, pnl_.Ed1stMoveNum);

    const FenPnlMarks& m = pnl_.marks;
    ShowMark(ui.RBtnWtToMove, QPalette::WindowText, m.RBtnWtToMove);
    ShowMark(ui.RBtnBkToMove, QPalette::WindowText, m.RBtnBkToMove);
    ShowMark(ui.ChBoxCstlBkQ, QPalette::WindowText, m.ChBoxCstlBkQ);
    ShowMark(ui.ChBoxCstlBkK, QPalette::WindowText, m.ChBoxCstlBkK);
    ShowMark(ui.ChBoxCstlWtQ, QPalette::WindowText, m.ChBoxCstlWtQ);
    ShowMark(ui.ChBoxCstlWtK, QPalette::WindowText, m.ChBoxCstlWtK);
    ShowMark(ui.EdEnPssnTgt, QPalette::Text, m.EdEnPssnTgt);

    // What a control cannot hold (both side buttons on, a text beyond the field's
    // length limit) is taken back as the control shows it, so the record and the
    // panel never disagree.
    pnl_.RBtnWtToMove = ui.RBtnWtToMove->isChecked();
    pnl_.RBtnBkToMove = ui.RBtnBkToMove->isChecked();
    pnl_.EdEnPssnTgt = FromQString(ui.EdEnPssnTgt->text());
    pnl_.EdHalfMove = FromQString(ui.EdHalfMove->text());
    pnl_.Ed1stMoveNum = FromQString(ui.Ed1stMoveNum->text());

    syncing_ = wasSyncing;
    UpdateStatusLine();
}

void TForm1::ConnectPanel() {
    Ui::TForm1& ui = *ui_;

    // The user's clicks and typing go into the record.
    // Each change is an edit: a click (with the mark its press cleared) is one
    // step; turning one side-to-move button on turns the other off first, and
    // the step is recorded when the new one is on. A run of typing in one field
    // is one step.
    auto follow = [this](QAbstractButton* button, bool FenPnlState::*field, EditRun run) {
        connect(button, &QAbstractButton::toggled, this, [this, field, run](bool on) {
            if (syncing_) return;
            pnl_.*field = on;
            UpdateStatusLine();
            if (run == EditRun::SideToMove && !on) return;
            PositionEdited(run);
            history_.EndRun();
        });
    };
    follow(ui.RBtnWtToMove, &FenPnlState::RBtnWtToMove, EditRun::SideToMove);
    follow(ui.RBtnBkToMove, &FenPnlState::RBtnBkToMove, EditRun::SideToMove);
    follow(ui.ChBoxCstlWtK, &FenPnlState::ChBoxCstlWtK, EditRun::CstlWtK);
    follow(ui.ChBoxCstlWtQ, &FenPnlState::ChBoxCstlWtQ, EditRun::CstlWtQ);
    follow(ui.ChBoxCstlBkK, &FenPnlState::ChBoxCstlBkK, EditRun::CstlBkK);
    follow(ui.ChBoxCstlBkQ, &FenPnlState::ChBoxCstlBkQ, EditRun::CstlBkQ);
    auto followText = [this](QLineEdit* edit, std::string FenPnlState::*field, EditRun run) {
        connect(edit, &QLineEdit::textChanged, this, [this, field, run](const QString& text) {
            if (syncing_) return;
            pnl_.*field = FromQString(text);
            UpdateStatusLine();
            PositionEdited(run);
        });
    };
    followText(ui.EdEnPssnTgt, &FenPnlState::EdEnPssnTgt, EditRun::EnPssnTgt);
    followText(ui.EdHalfMove, &FenPnlState::EdHalfMove, EditRun::HalfMove);
    followText(ui.Ed1stMoveNum, &FenPnlState::Ed1stMoveNum, EditRun::FirstMoveNum);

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
    events->OnExit(ui.EdEnPssnTgt, [this] { history_.EndRun(); });

    SyncPanel();
}

void TForm1::InitLnrBrd() {
    InitBoard(LnrBrd_);
    InitSettings(pnl_);
    SyncPanel();
    CountAndShowPcNumbers();
}

void TForm1::ClrLnrBrd() {
    ClearBoard(LnrBrd_);
    ClearSettings(pnl_);
    SyncPanel();
    CountAndShowPcNumbers();
}

void TForm1::SetFenPnlColorNorm() {
    kivo::SetFenPnlColorNorm(pnl_);
    SyncPanel();
}

void TForm1::BtnIniArryClick() {
    InitLnrBrd();
    DrawTheBrd();
    PositionEdited();
}

void TForm1::BtnClrClick() {
    ClrLnrBrd();
    DrawTheBrd();
    PositionEdited();
}

// The tidying on exit belongs to the field's run of typing, which it ends.
void TForm1::EdHalfMoveExit() {
    pnl_.EdHalfMove = DelLeadingZeros(pnl_.EdHalfMove);
    SyncPanel();
    PositionEdited(EditRun::HalfMove);
    history_.EndRun();
}

void TForm1::Ed1stMoveNumExit() {
    pnl_.Ed1stMoveNum = DelLeadingZeros(pnl_.Ed1stMoveNum);
    SyncPanel();
    PositionEdited(EditRun::FirstMoveNum);
    history_.EndRun();
}

// A press that clears a mark starts a step, which the change the click makes
// joins; a press that only clears the mark is a step by itself. A press in the
// en-passant field joins the field's run of typing.
void TForm1::EdEnPssnTgtMouseDown() {
    pnl_.marks.EdEnPssnTgt = false;
    SyncPanel();
    PositionEdited(EditRun::EnPssnTgt);
}

void TForm1::ChBoxCstlWtKMouseDown() {
    history_.EndRun();
    pnl_.marks.ChBoxCstlWtK = false;
    SyncPanel();
    PositionEdited(EditRun::CstlWtK);
}

void TForm1::ChBoxCstlWtQMouseDown() {
    history_.EndRun();
    pnl_.marks.ChBoxCstlWtQ = false;
    SyncPanel();
    PositionEdited(EditRun::CstlWtQ);
}

void TForm1::ChBoxCstlBkKMouseDown() {
    history_.EndRun();
    pnl_.marks.ChBoxCstlBkK = false;
    SyncPanel();
    PositionEdited(EditRun::CstlBkK);
}

void TForm1::ChBoxCstlBkQMouseDown() {
    history_.EndRun();
    pnl_.marks.ChBoxCstlBkQ = false;
    SyncPanel();
    PositionEdited(EditRun::CstlBkQ);
}

void TForm1::RBtnBkToMoveMouseDown() {
    history_.EndRun();
    pnl_.marks.RBtnWtToMove = false;
    pnl_.marks.RBtnBkToMove = false;
    SyncPanel();
    PositionEdited(EditRun::SideToMove);
}

} // namespace kivo
