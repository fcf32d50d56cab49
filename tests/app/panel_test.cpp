// The settings panel: the record and the controls, the resets, the marks and
// their clearing by mouse presses, the typing filters and the tidying on exit.
#include "app/kivoedit.h"
#include "tests/app/appfixture.h"
#include "tests/app/paneltest.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <functional>

namespace kivo {
namespace {

using test::Describe;
using test::ExpectPanel;
using test::State;

constexpr const char* GameStart = "W1 B0 K1 Q1 k1 q1 ep:- 0 1";
constexpr const char* Cleared = "W0 B0 K0 Q0 k0 q0 ep:- 0 1";

class Panel : public test::AppFixture {
protected:
    Ui::TForm1& ui() { return Controls(); }
    // Puts a state into the record and shows it, as the drag editor does.
    void Show(const char* state) { test::Load(Form(), Form().LnrBrd(), State(state)); }
    // A real press of a mouse button on a control, and its release.
    static void Press(QWidget* w, Qt::MouseButton button) {
        QTest::mousePress(w, button, {}, QPoint(5, w->height() / 2));
    }
    static void Click(QWidget* w, Qt::MouseButton button) {
        QTest::mouseClick(w, button, {}, QPoint(5, w->height() / 2));
    }
};

TEST_F(Panel, StartsAtTheGameStart) {
    ExpectPanel(Form(), GameStart);
    EXPECT_EQ(ui().SttTxtNumWt->text(), "16");
    EXPECT_EQ(ui().SttTxtNumBk->text(), "16");
}

TEST_F(Panel, ResetButtonsSetValuesAndClearMarks) {
    Show("W0 B1* K0* Q1* k0* q1* ep:e6* 0050 0012");
    QTest::mouseClick(ui().BtnClr, Qt::LeftButton);
    ExpectPanel(Form(), Cleared);
    EXPECT_EQ(ui().SttTxtNumWt->text(), "0");
    EXPECT_EQ(ui().SttTxtNumBk->text(), "0");
    EXPECT_EQ(test::Picture(Form().LnrBrd()), test::Picture(test::Board({})));

    Show("W0 B1* K0* Q0 k0* q1* ep:e6* 7 12");
    QTest::mouseClick(ui().BtnIniArry, Qt::LeftButton);
    ExpectPanel(Form(), GameStart);
    EXPECT_EQ(Form().LnrBrd(), IniLnrBrd);
    EXPECT_EQ(ui().SttTxtNumWt->text(), "16");

    // The menu items run the same commands.
    Show("W1* B0 K1* Q1 k1 q1 ep:c6* 3 4");
    ui().miClrPos->trigger();
    ExpectPanel(Form(), Cleared);
    ui().miIniPos->trigger();
    ExpectPanel(Form(), GameStart);
}

TEST_F(Panel, RecordShowsInEveryControl) {
    for (const char* s : {"W1* B0 K0 Q1* k0* q1 ep:e3* 12 40", "W0 B1* K1* Q0 k1 q0* ep:- 0 1",
                          "W0 B0 K0 Q0 k0 q0 ep: 0012 1", GameStart, Cleared}) {
        Show(s);
        ExpectPanel(Form(), s);
    }
}

TEST_F(Panel, WhatAControlCannotHoldIsTakenBack) {
    FenPnlState s = State("W1 B1 K0 Q0 k0 q0 ep:e36 12345678901 1");
    test::Load(Form(), Form().LnrBrd(), s);
    // One side button only; the texts cut at the fields' length limits.
    ExpectPanel(Form(), "W1 B0 K0 Q0 k0 q0 ep:e3 1234567890 1");
}

TEST_F(Panel, UserClicksAndTypingReachTheRecord) {
    ShowAndActivate();
    Show(Cleared);
    Click(ui().RBtnBkToMove, Qt::LeftButton);
    ExpectPanel(Form(), "W0 B1 K0 Q0 k0 q0 ep:- 0 1");
    Click(ui().RBtnWtToMove, Qt::LeftButton);
    ExpectPanel(Form(), "W1 B0 K0 Q0 k0 q0 ep:- 0 1");
    // Clicking the button that is on leaves one side on.
    Click(ui().RBtnWtToMove, Qt::LeftButton);
    ExpectPanel(Form(), "W1 B0 K0 Q0 k0 q0 ep:- 0 1");
    Click(ui().ChBoxCstlWtK, Qt::LeftButton);
    Click(ui().ChBoxCstlBkQ, Qt::LeftButton);
    ExpectPanel(Form(), "W1 B0 K1 Q0 k0 q1 ep:- 0 1");
    QTest::keyClick(ui().EdEnPssnTgt, Qt::Key_Backspace);
    QTest::keyClicks(ui().EdEnPssnTgt, "f6");
    QTest::keyClicks(ui().EdHalfMove, "7");
    QTest::keyClicks(ui().Ed1stMoveNum, "2");
    ExpectPanel(Form(), "W1 B0 K1 Q0 k0 q1 ep:f6 07 12");
    // A check box toggled with the space bar.
    ui().ChBoxCstlWtQ->setFocus();
    QTest::keyClick(ui().ChBoxCstlWtQ, Qt::Key_Space);
    ExpectPanel(Form(), "W1 B0 K1 Q1 k0 q1 ep:f6 07 12");
}

// ------------------------------------------------------------------ marks

TEST_F(Panel, LeftClickOnMarkedBoxClearsMarkAndToggles) {
    ShowAndActivate();
    Show("W1 B0 K1* Q0* k1 q1 ep:- 0 1");
    Click(ui().ChBoxCstlWtK, Qt::LeftButton);
    ExpectPanel(Form(), "W1 B0 K0 Q0* k1 q1 ep:- 0 1");
}

TEST_F(Panel, MarkGoesAtThePressBeforeTheToggle) {
    ShowAndActivate();
    Show("W1 B0 K1 Q0* k1 q1 ep:- 0 1");
    Press(ui().ChBoxCstlWtQ, Qt::LeftButton);
    ExpectPanel(Form(), "W1 B0 K1 Q0 k1 q1 ep:- 0 1");
    QTest::mouseRelease(ui().ChBoxCstlWtQ, Qt::LeftButton, {}, QPoint(5, 8));
    ExpectPanel(Form(), "W1 B0 K1 Q1 k1 q1 ep:- 0 1");
}

TEST_F(Panel, RightPressClearsMarkWithoutToggling) {
    ShowAndActivate();
    Show("W1 B0 K1 Q1 k0* q1* ep:- 0 1");
    for (auto* box : {ui().ChBoxCstlBkK, ui().ChBoxCstlBkQ}) Click(box, Qt::RightButton);
    ExpectPanel(Form(), "W1 B0 K1 Q1 k0 q1 ep:- 0 1");
    Show("W1 B0 K1 Q1 k1 q1 ep:e3* 0 1");
    Click(ui().EdEnPssnTgt, Qt::MiddleButton);
    ExpectPanel(Form(), "W1 B0 K1 Q1 k1 q1 ep:e3 0 1");
}

TEST_F(Panel, PressOnEitherSideButtonClearsBothMarks) {
    ShowAndActivate();
    for (QRadioButton* b : {ui().RBtnWtToMove, ui().RBtnBkToMove}) {
        Show("W0 B1* K1 Q1 k1 q1 ep:- 0 1");
        Press(b, Qt::RightButton);
        ExpectPanel(Form(), "W0 B1 K1 Q1 k1 q1 ep:- 0 1");
        Show("W1* B0 K1 Q1 k1 q1 ep:- 0 1");
        Press(b, Qt::RightButton);
        ExpectPanel(Form(), "W1 B0 K1 Q1 k1 q1 ep:- 0 1");
    }
    // A press clears the marks of one control only.
    Show("W1* B0 K0* Q1 k1 q1 ep:-* 0 1");
    Press(ui().ChBoxCstlBkK, Qt::RightButton);
    ExpectPanel(Form(), "W1* B0 K0* Q1 k1 q1 ep:-* 0 1");
}

TEST_F(Panel, KeyboardChangeKeepsTheMark) {
    ShowAndActivate();
    Show("W1 B0 K1* Q1 k1 q1 ep:e3* 0 1");
    ui().ChBoxCstlWtK->setFocus();
    QTest::keyClick(ui().ChBoxCstlWtK, Qt::Key_Space);
    QTest::keyClick(ui().EdEnPssnTgt, Qt::Key_Backspace);
    QTest::keyClicks(ui().EdEnPssnTgt, "4");
    QTest::keyClicks(ui().EdEnPssnTgt, "6");
    ExpectPanel(Form(), "W1 B0 K0* Q1 k1 q1 ep:e6* 0 1");
}

// ------------------------------------------------------------------ typing filters

// A key press that types `text`, as the window system delivers it.
void Type(QWidget* w, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

TEST_F(Panel, EnPassantFieldTakesSquareNameCharacters) {
    KivoEdit* ed = ui().EdEnPssnTgt;
    ed->clear();
    QTest::keyClicks(ed, "xE4");
    EXPECT_EQ(ed->text(), "");
    QTest::keyClicks(ed, "e");
    QTest::keyClicks(ed, "3");
    EXPECT_EQ(ed->text(), "e3");
    // A third character is refused by the length limit.
    QTest::keyClicks(ed, "-");
    EXPECT_EQ(ed->text(), "e3");
    QTest::keyClick(ed, Qt::Key_Backspace);
    QTest::keyClicks(ed, "-");
    EXPECT_EQ(ed->text(), "e-");
    ed->clear();
    QTest::keyClicks(ed, "ah");
    EXPECT_EQ(ed->text(), "ah");
    ed->clear();
    // Upper case, other digits, blanks, full-width letters.
    QTest::keyClicks(ed, "AH0912 +i");
    Type(ed, Qt::Key_unknown, QStringLiteral(u"ｅ"));
    EXPECT_EQ(ed->text(), "");
    QTest::keyClicks(ed, "6");
    EXPECT_EQ(Form().PnlState().EdEnPssnTgt, "6");
}

// Pasted text is judged by every route that pastes: what is not at most two
// characters of the field's set never reaches the field.
TEST_F(Panel, EnPassantFieldRefusesPastedTextOutsideItsSet) {
    KivoEdit* ed = ui().EdEnPssnTgt;
    struct Case {
        QString pasted, result; // into a field holding "-", all of it selected
    } cases[] = {
        {QStringLiteral(u"ｅ３"), "-"},
        {QStringLiteral(u"ｅ"), "-"},
        {"e3x", "e3"}, // the length limit cuts a longer text, as it does typing
        {"ex3", "-"},  // and what it keeps must pass too
        {"E3", "-"},
        {"e 3", "-"},
        {"e\t", "-"},
        {"e3", "e3"},
        {"d6", "d6"},
        {"h", "h"},
    };
    using Route = std::function<void()>;
    const std::pair<const char*, Route> routes[] = {
        {"paste()", [ed] { ed->paste(); }},
        {"Shift+Insert", [ed] { QTest::keyClick(ed, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"insert()", [ed] { ed->insert(QGuiApplication::clipboard()->text()); }},
    };
    for (const auto& [name, paste] : routes) {
        for (const Case& c : cases) {
            Show(GameStart);
            ed->setFocus();
            ed->selectAll();
            QGuiApplication::clipboard()->setText(c.pasted);
            paste();
            EXPECT_EQ(ed->text(), c.result) << name << " " << c.pasted.toStdString();
            EXPECT_EQ(Form().PnlState().EdEnPssnTgt, FromQString(c.result)) << name;
        }
    }
    // Text the program sets is not judged.
    Show("W1 B0 K1 Q1 k1 q1 ep:e3 0 1");
    EXPECT_EQ(ed->text(), "e3");
}

TEST_F(Panel, NumberFieldsTakeDigitsOnly) {
    for (KivoEdit* ed : {ui().EdHalfMove, ui().Ed1stMoveNum}) {
        ed->clear();
        QTest::keyClicks(ed, "-a1e2.3 ");
        EXPECT_EQ(ed->text(), "123");
        // An eleventh digit is refused by the length limit.
        QTest::keyClicks(ed, "4567890123");
        EXPECT_EQ(ed->text(), "1234567890");
        QTest::keyClick(ed, Qt::Key_Backspace);
        EXPECT_EQ(ed->text(), "123456789");
    }
    ExpectPanel(Form(), "W1 B0 K1 Q1 k1 q1 ep:- 123456789 123456789");
}

TEST_F(Panel, ControlCharactersAreDiscarded) {
    KivoEdit* ed = ui().EdHalfMove;
    ed->setText("12");
    ed->end(false);
    // Ctrl+B types character 2, which is dropped (Ctrl+A, select all, is an
    // editing key of its own: see CtrlASelectsAllInThePanelsFields).
    Type(ed, Qt::Key_B, QString(QChar(2)), Qt::ControlModifier);
    Type(ed, Qt::Key_Return, QStringLiteral("\r"));
    Type(ed, Qt::Key_Escape, QString(QChar(0x1b)));
    Type(ed, Qt::Key_3, QStringLiteral("3"));
    EXPECT_EQ(ed->text(), "123");
    EXPECT_FALSE(ed->hasSelectedText());
}

TEST_F(Panel, KeysThatTypeNoCharacterStillWork) {
    KivoEdit* ed = ui().Ed1stMoveNum;
    ed->setText("1234");
    QTest::keyClick(ed, Qt::Key_Home);
    QTest::keyClick(ed, Qt::Key_Delete);
    EXPECT_EQ(ed->text(), "234");
    QTest::keyClick(ed, Qt::Key_End);
    QTest::keyClick(ed, Qt::Key_Left);
    QTest::keyClick(ed, Qt::Key_Backspace);
    EXPECT_EQ(ed->text(), "24");
    QTest::keyClick(ed, Qt::Key_Right);
    QTest::keyClicks(ed, "9");
    EXPECT_EQ(ed->text(), "249");
    EXPECT_EQ(Form().PnlState().Ed1stMoveNum, "249");
}

TEST_F(Panel, ProgramTextIsNotFiltered) {
    Show("W1 B0 K1 Q1 k1 q1 ep:E9 x y");
    ExpectPanel(Form(), "W1 B0 K1 Q1 k1 q1 ep:E9 x y");
}

// ------------------------------------------------------------------ leaving the number fields

TEST_F(Panel, LeavingNumberFieldDropsLeadingZeros) {
    ShowAndActivate();
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {{"0005", "5"}, {"000", "0"}, {"", ""}, {"100", "100"}, {"0", "0"}};
    for (const auto& c : cases) {
        for (KivoEdit* ed : {ui().EdHalfMove, ui().Ed1stMoveNum}) {
            ed->setFocus();
            ed->clear();
            QTest::keyClicks(ed, c.typed);
            ASSERT_TRUE(ed->hasFocus());
            QTest::keyClick(ed, Qt::Key_Tab);
            EXPECT_FALSE(ed->hasFocus());
            EXPECT_EQ(ed->text(), c.left) << c.typed;
        }
        const std::string both = std::string(c.left) + " " + c.left;
        ExpectPanel(Form(), std::string("W1 B0 K1 Q1 k1 q1 ep:- ") + both);
    }
}

TEST_F(Panel, FocusToAnotherWindowOrMenuKeepsTheText) {
    KivoEdit* ed = ui().EdHalfMove;
    ed->setText("007");
    for (auto reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(ed, &out);
        EXPECT_EQ(ed->text(), "007");
    }
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(ed, &out);
    EXPECT_EQ(ed->text(), "7");
    EXPECT_EQ(Form().PnlState().EdHalfMove, "7");
    // The en-passant field is not tidied.
    ui().EdEnPssnTgt->setText("00");
    QApplication::sendEvent(ui().EdEnPssnTgt, &out);
    EXPECT_EQ(ui().EdEnPssnTgt->text(), "00");
}

} // namespace
} // namespace kivo
