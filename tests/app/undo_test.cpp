// Undo and redo through the window: every kind of edit, done as the user does it,
// is one step; undo and redo bring back the board, the nine settings and the
// seven marks exactly, on the screen too.
#include "app/clientarea.h"
#include "boardview/canvas.h"
#include "boardview/geometry.h"
#include "tests/app/appfixture.h"
#include "tests/app/paneltest.h"

#include <QApplication>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <vector>

namespace kivo {
namespace {

using test::Describe;
using test::Picture;

class Undo : public test::AppFixture {
protected:
    const Geometry& geo() { return ctx.imgSpec.geo; }

    // A drag from one square to another, or off the board when `to` is null.
    void Drag(const char* from, const char* to, Qt::KeyboardModifiers mods = {}) {
        const QPoint a = OnSquare(from);
        const QPoint b = to ? OnSquare(to) : QPoint(2, geo().BrdImgRect.Bottom - 2);
        Mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, mods);
        Mouse(QEvent::MouseMove, (a + b) / 2, Qt::NoButton, Qt::LeftButton, mods);
        Mouse(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton, mods);
        Mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, mods);
    }
    void Paste(const char* fen) {
        fake.clipboard.text = fen;
        Controls().miPasteFEN->trigger();
    }
    static void Click(QWidget* w, Qt::MouseButton button) {
        QTest::mouseClick(w, button, {}, QPoint(5, w->height() / 2));
    }
    // The field loses the focus to another control.
    static void Leave(QWidget* w) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }

    // The window shows `s` everywhere: the record, the panel's controls and
    // marks, the piece counts and the board as drawn on the canvas.
    void ExpectShows(const PositionSnapshot& s) {
        EXPECT_EQ(Picture(Form().LnrBrd()), Picture(s.brd));
        test::ExpectPanel(Form(), Describe(s.pnl));
        const PcCounts n = CountPcs(s.brd);
        EXPECT_EQ(Controls().SttTxtNumWt->text(), QString::number(n.white));
        EXPECT_EQ(Controls().SttTxtNumBk->text(), QString::number(n.black));
        const QImage shown = Form().WindowCanvas().Image().copy();
        Form().DrawTheBrd();
        EXPECT_TRUE(shown == Form().WindowCanvas().Image()) << "the board was not redrawn";
    }
    void ExpectMenu(bool undo, bool redo) {
        EXPECT_EQ(Controls().miUndo->isEnabled(), undo);
        EXPECT_EQ(Controls().miRedo->isEnabled(), redo);
    }
};

// Each kind of edit in turn, each one step (or none where the position stays);
// then all the way back and all the way forward again.
TEST_F(Undo, EveryKindOfEditIsOneStepBackAndForth) {
    ShowAndActivate();
    Ui::TForm1& ui = Controls();
    // A step, nothing at all, or a change of marks alone, which joins the step
    // before it.
    enum Kind { None, Step, MarksOnly };
    struct Edit {
        const char* name;
        std::function<void()> act;
        Kind kind;
        // The marks a press at the start of the edit acknowledges: that change of
        // marks alone belongs to the step before.
        std::function<void(FenPnlMarks&)> acknowledged = nullptr;
    };
    const std::vector<Edit> edits = {
        {"paste", [&] { Paste("r3k2r/1P6/8/8/3p4/8/4P3/R3K2R w KQkq - 3 20"); }, Step},
        {"paste of the same position",
         [&] { Paste("r3k2r/1P6/8/8/3p4/8/4P3/R3K2R w KQkq - 3 20"); }, None},
        {"pawn double step", [&] { Drag("e2", "e4"); }, Step},
        {"capture en passant", [&] { Drag("d4", "e3"); }, Step},
        {"castling", [&] { Drag("e1", "g1"); }, Step},
        {"promotion", [&] { Drag("b7", "a8"); }, Step},
        {"throw-away", [&] { Drag("h8", nullptr); }, Step},
        {"Shift click", [&] { Drag("g1", "g1", Qt::ShiftModifier); }, Step},
        {"Alt click", [&] { Drag("e8", "e8", Qt::AltModifier); }, Step},
        {"copy with Ctrl", [&] { Drag("a8", "d5", Qt::ControlModifier); }, Step},
        {"right press clears a mark", [&] { Click(ui.ChBoxCstlBkK, Qt::RightButton); }, MarksOnly},
        {"click on a marked box", [&] { Click(ui.ChBoxCstlWtK, Qt::LeftButton); }, Step,
         [](FenPnlMarks& m) { m.ChBoxCstlWtK = false; }},
        {"click on a box", [&] { Click(ui.ChBoxCstlWtK, Qt::LeftButton); }, Step},
        {"side to move", [&] { Click(ui.RBtnWtToMove, Qt::LeftButton); }, Step,
         [](FenPnlMarks& m) { m.RBtnWtToMove = m.RBtnBkToMove = false; }},
        {"piece put back on its square with nothing else changed", [&] { Drag("e3", "e3"); }, None},
        {"typing a number, tidied on leaving",
         [&] {
             ui.EdHalfMove->selectAll();
             QTest::keyClicks(ui.EdHalfMove, "007");
             Leave(ui.EdHalfMove);
         },
         Step},
        {"typing the en-passant square",
         [&] {
             Click(ui.EdEnPssnTgt, Qt::LeftButton);
             ui.EdEnPssnTgt->selectAll();
             QTest::keyClicks(ui.EdEnPssnTgt, "c6");
             Leave(ui.EdEnPssnTgt);
         },
         Step, [](FenPnlMarks& m) { m.EdEnPssnTgt = false; }},
        {"typing the move number", [&] { QTest::keyClicks(ui.Ed1stMoveNum, "5"); }, Step},
        {"initial arrangement", [&] { QTest::mouseClick(ui.BtnIniArry, Qt::LeftButton); }, Step},
        {"initial arrangement again", [&] { ui.miIniPos->trigger(); }, None},
        {"clear", [&] { ui.miClrPos->trigger(); }, Step},
    };

    std::vector<PositionSnapshot> seen{Form().Snapshot()};
    ExpectMenu(false, false);
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        const std::size_t before = Form().History().UndoSteps();
        e.act();
        EXPECT_EQ(Form().History().UndoSteps(), before + (e.kind == Step ? 1 : 0));
        if (e.kind == None) {
            EXPECT_EQ(Form().Snapshot(), seen.back());
        } else {
            EXPECT_NE(Form().Snapshot(), seen.back());
            if (e.kind == Step) {
                if (e.acknowledged) e.acknowledged(seen.back().pnl.marks);
                seen.push_back(Form().Snapshot());
            } else {
                EXPECT_EQ(Form().Snapshot().brd, seen.back().brd);
                seen.back() = Form().Snapshot(); // the step before now ends with it
            }
        }
        ExpectMenu(seen.size() > 1, false);
    }
    // The edits did what they are named for.
    ASSERT_EQ(seen.size(), 18u);
    EXPECT_EQ(Picture(seen[2].brd), Picture(test::Board({{"a8", BkRook},
                                                         {"e8", BkKing},
                                                         {"h8", BkRook},
                                                         {"b7", WtPawn},
                                                         {"d4", BkPawn},
                                                         {"e4", WtPawn},
                                                         {"a1", WtRook},
                                                         {"e1", WtKing},
                                                         {"h1", WtRook}})));
    EXPECT_EQ(Describe(seen[2].pnl), "W0 B1* K1 Q1 k1 q1 ep:e3* 3 20");
    EXPECT_EQ(seen[3].brd[SqrName2Index("e4")], PcEmpty); // taken en passant
    EXPECT_EQ(seen[4].brd[SqrName2Index("f1")], WtRook);  // the rook came along
    EXPECT_EQ(seen[5].brd[SqrName2Index("a8")], WtQueen); // promoted
    // The Ctrl copy, with the marks that the two presses after it acknowledged gone.
    EXPECT_EQ(Describe(seen[9].pnl), "W0 B1* K0 Q0* k0 q0* ep:-* 3 20");
    EXPECT_EQ(Describe(seen[10].pnl), "W0 B1* K1 Q0* k0 q0* ep:-* 3 20"); // mark and toggle
    EXPECT_EQ(Describe(seen[12].pnl), "W1 B0 K0 Q0* k0 q0* ep:-* 3 20");
    EXPECT_EQ(Describe(seen[13].pnl).substr(20), "ep:- 7 20");
    EXPECT_EQ(Describe(seen[14].pnl).substr(20), "ep:c6 7 20");
    EXPECT_EQ(Describe(seen[15].pnl).substr(20), "ep:c6 7 205");

    for (std::size_t i = seen.size() - 1; i-- > 0;) {
        SCOPED_TRACE("undo to " + std::to_string(i));
        ui.miUndo->trigger();
        ExpectShows(seen[i]);
        ExpectMenu(i > 0, true);
    }
    ui.miUndo->trigger(); // nothing left: nothing happens
    ExpectShows(seen[0]);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE("redo to " + std::to_string(i));
        ui.miRedo->trigger();
        ExpectShows(seen[i]);
        ExpectMenu(true, i + 1 < seen.size());
    }
}

TEST_F(Undo, NewEditAfterUndoDropsTheRedoSteps) {
    Drag("e2", "e4");
    const PositionSnapshot afterFirst = Form().Snapshot();
    Drag("d7", "d5");
    Controls().miUndo->trigger();
    ExpectMenu(true, true);
    Drag("g1", "f3");
    ExpectMenu(true, false);
    Controls().miRedo->trigger(); // disabled: no change
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("f3")], WtKnight);
    Controls().miUndo->trigger();
    ExpectShows(afterFirst);
}

TEST_F(Undo, RunOfTypingIsOneStepPerField) {
    ShowAndActivate();
    Ui::TForm1& ui = Controls();
    const PositionSnapshot start = Form().Snapshot();
    QTest::keyClicks(ui.EdHalfMove, "12");
    QTest::keyClick(ui.EdHalfMove, Qt::Key_Backspace);
    QTest::keyClicks(ui.EdHalfMove, "4");
    const PositionSnapshot halfTyped = Form().Snapshot();
    EXPECT_EQ(halfTyped.pnl.EdHalfMove, "014");
    QTest::keyClicks(ui.Ed1stMoveNum, "9");
    EXPECT_EQ(Form().History().UndoSteps(), 2u);
    ui.miUndo->trigger();
    ExpectShows(halfTyped);
    ui.miUndo->trigger();
    ExpectShows(start);
    // After the field was left, typing in it again is a new step.
    ui.miRedo->trigger();
    Leave(ui.EdHalfMove);
    QTest::keyClicks(ui.EdHalfMove, "5");
    ui.miUndo->trigger();
    EXPECT_EQ(Form().PnlState().EdHalfMove, "14");
}

// The shortcuts act on the position while an edit field has the focus; the
// field's own text undo never runs.
TEST_F(Undo, ShortcutsWorkInAFocusedEditField) {
    ShowAndActivate();
    Ui::TForm1& ui = Controls();
    Drag("e2", "e4");
    const PositionSnapshot dropped = Form().Snapshot();
    ui.EdHalfMove->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.EdHalfMove->hasFocus(); }));
    QTest::keyClicks(ui.EdHalfMove, "3");
    const PositionSnapshot typed = Form().Snapshot();

    QSignalSpy undo(ui.miUndo, &QAction::triggered);
    QSignalSpy redo(ui.miRedo, &QAction::triggered);
    QTest::keyClick(ui.EdHalfMove, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undo.count(), 1);
    ExpectShows(dropped);
    QTest::keyClick(ui.EdHalfMove, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form().LnrBrd(), IniLnrBrd);
    QTest::keyClick(ui.EdHalfMove, Qt::Key_Y, Qt::ControlModifier);
    ExpectShows(dropped);
    QTest::keyClick(ui.EdHalfMove, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(redo.count(), 2);
    ExpectShows(typed);
    EXPECT_EQ(ui.EdHalfMove->text(), "03");
}

TEST_F(Undo, MenuItemsAtTheTopOfTheEditMenu) {
    const QList<QAction*> a = Controls().mEdit->actions();
    ASSERT_GE(a.size(), 3);
    EXPECT_EQ(a[0], Controls().miUndo);
    EXPECT_EQ(a[1], Controls().miRedo);
    EXPECT_TRUE(a[2]->isSeparator());
    EXPECT_EQ(Controls().miUndo->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    EXPECT_EQ(Controls().miRedo->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
}

// Every change of the position is announced once; a press that changes nothing
// and a paste of the same position are not.
TEST_F(Undo, PositionChangedFollowsEveryChange) {
    QSignalSpy changed(&Form(), &TForm1::PositionChanged);
    Drag("e2", "e4");
    EXPECT_EQ(changed.count(), 1);
    Drag("e5", "e5"); // a click on an empty square
    EXPECT_EQ(changed.count(), 1);
    Controls().miUndo->trigger();
    Controls().miRedo->trigger();
    EXPECT_EQ(changed.count(), 3);
    Controls().miRedo->trigger();
    EXPECT_EQ(changed.count(), 3);
    Controls().BtnClr->click();
    EXPECT_EQ(changed.count(), 4);
}

// The piece lifted off its square is not a settled board: undo waits for the drop.
TEST_F(Undo, NothingHappensDuringADrag) {
    Drag("e2", "e4");
    const QPoint a = OnSquare("d2");
    Mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, {});
    Controls().miUndo->trigger();
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("e4")], WtPawn);
    Mouse(QEvent::MouseButtonRelease, OnSquare("d4"), Qt::LeftButton, Qt::NoButton, {});
    EXPECT_EQ(Form().History().UndoSteps(), 2u);
    Controls().miUndo->trigger();
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("d2")], WtPawn);
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("e4")], WtPawn);
}

// The position restored at start-up is where the history starts.
TEST(UndoAtStartUp, RestoredPositionCannotBeUndone) {
    test::AppHarness h;
    test::WriteFile(h.PrefsDir() + "LastEditing.dta", "8/8/8/4k3/8/8/8/4K3 b - - 0 40\r\n");
    TForm1& form = h.CreateForm();
    EXPECT_FALSE(h.Controls().miUndo->isEnabled());
    EXPECT_FALSE(h.Controls().miRedo->isEnabled());
    const PositionSnapshot restored = form.Snapshot();
    EXPECT_EQ(restored.pnl.Ed1stMoveNum, "40");
    h.Controls().miUndo->trigger();
    EXPECT_EQ(form.Snapshot(), restored);
}

} // namespace
} // namespace kivo
