// Moves through the window: Ctrl+M, a move typed and Enter, Escape, the refusal,
// the last move and check, mate or stalemate above the status line, the copy of
// the last move, the warning after a one-step pawn drag and the remembered
// option that lets recognised drags count.
#include "app/statusline.h"
#include "app/statusmoves.h"
#include "bytetext/cp932.h"
#include "platform/qtcodec.h"
#include "tests/app/appfixture.h"
#include "tests/app/paneltest.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <map>
#include <set>

namespace kivo {
namespace {

class Moves : public test::AppFixture {
protected:
    StatusMoves& Bar() { return *Form().Moves(); }
    QLineEdit* Input() { return Bar().Input(); }
    QAction* Action(const char* name) {
        auto* a = Form().findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    std::string Shown(const QString& q) { return Cp932ToUtf8(FromQString(q)); }
    std::string LastMove() { return Shown(Bar().LastMove()); }
    std::string Fen() { return FromQString(Form().Status()->Fen()); }
    std::string Warnings() {
        std::string out;
        for (QWidget* tag :
             Form().Status()->findChildren<QWidget*>(QStringLiteral("StatusWarning"))) {
            auto* text = tag->findChild<QLabel*>(QStringLiteral("StatusWarningText"));
            out += (out.empty() ? "" : " | ") + Shown(text->text());
        }
        return out;
    }
    void Paste(const char* fen) {
        fake.clipboard.text = fen;
        Controls().miPasteFEN->trigger();
    }
    void Drag(const char* from, const char* to) {
        const QPoint a = OnSquare(from), b = OnSquare(to);
        Mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    }
    // Types into the move field as the user does and presses Enter.
    void Type(const QString& text) {
        QTest::keyClicks(Input(), text);
        QTest::keyClick(Input(), Qt::Key_Return);
    }
};

TEST_F(Moves, CtrlMThenAMoveAndEnterPlaysItAndEmptiesTheField) {
    ShowAndActivate();
    QTest::keyClick(&Form(), Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(Input()->hasFocus());
    EXPECT_EQ(Input()->accessibleName(), QStringLiteral(u"指し手入力"));

    Type(QStringLiteral("e4"));
    EXPECT_EQ(Fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_TRUE(Input()->text().isEmpty());
    EXPECT_TRUE(Input()->hasFocus()); // ready for the next move
    EXPECT_EQ(LastMove(), "1. e4 (5254)");
    // Full-width, as an IME puts it in, and ICCF.
    Input()->insert(QStringLiteral(u"ｃ５"));
    QTest::keyClick(Input(), Qt::Key_Return);
    EXPECT_EQ(LastMove(), "1... c5 (3735)");
    Type(QStringLiteral("7163"));
    EXPECT_EQ(LastMove(), "2. Nf3 (7163)");
    EXPECT_EQ(Fen(), "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");

    // One undo step each.
    Controls().miUndo->trigger();
    EXPECT_EQ(LastMove(), "1... c5 (3735)");
    EXPECT_EQ(Fen(), "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2");
}

TEST_F(Moves, ARefusalIsShownAndChangesNothing) {
    ShowAndActivate();
    QTest::keyClick(&Form(), Qt::Key_M, Qt::ControlModifier);
    const std::string before = Fen();
    Type(QStringLiteral("Ke2"));
    EXPECT_EQ(Fen(), before);
    EXPECT_EQ(Shown(Bar().Refusal()), "その手は指せません");
    EXPECT_EQ(Input()->text(), QStringLiteral("Ke2")); // kept, to be mended
    EXPECT_FALSE(Controls().miUndo->isEnabled());
    // Typing again takes the refusal away.
    QTest::keyClick(Input(), Qt::Key_Backspace);
    EXPECT_TRUE(Bar().Refusal().isEmpty());
}

TEST_F(Moves, EscapeGivesTheFocusBackToTheBoard) {
    ShowAndActivate();
    Controls().EdHalfMove->setFocus();
    QTest::keyClick(&Form(), Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(Input()->hasFocus());
    QTest::keyClicks(Input(), "zz");
    QTest::keyClick(Input(), Qt::Key_Return);
    ASSERT_FALSE(Bar().Refusal().isEmpty());
    QTest::keyClick(Input(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), Form().Client());
    EXPECT_TRUE(Bar().Refusal().isEmpty());
    // The window's shortcuts answer again: Ctrl+M comes back to the field.
    QTest::keyClick(&Form(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(Input()->hasFocus());
}

TEST_F(Moves, CtrlMShowsAHiddenStatusLineForThisRunOnly) {
    ctx.options.Load(PrefsDir() + "Options.dta");
    ShowAndActivate();
    Controls().miStatusBar->trigger(); // hidden, and remembered so
    auto* bar = Form().findChild<QToolBar*>(QStringLiteral("MoveBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    const QSize client = Form().Client()->size();
    QTest::keyClick(&Form(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(Form().Status()->isVisible());
    EXPECT_TRUE(Controls().miStatusBar->isChecked());
    EXPECT_TRUE(Input()->hasFocus());
    QApplication::processEvents();
    EXPECT_EQ(Form().Client()->size(), client);
    EXPECT_FALSE(ctx.options.GetBool("StatusBar", true));
}

TEST_F(Moves, ARecognisedDragIsShownAndCopied) {
    QAction* copy = Action("miCopyMove");
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_TRUE(Bar().LastMove().isEmpty());
    Drag("g1", "f3");
    EXPECT_EQ(LastMove(), "1. Nf3 (7163)");
    ASSERT_TRUE(copy->isEnabled());
    copy->trigger();
    EXPECT_EQ(fake.clipboard.text, "1. Nf3 (7163)");
    // The last move's field is selectable and copyable.
    auto* field = Form().findChild<QLineEdit*>(QStringLiteral("EdStatusMove"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_TRUE(field->isVisible() || !Form().isVisible());

    // A drag that is no move forgets it.
    Drag("f3", "f5");
    EXPECT_TRUE(Bar().LastMove().isEmpty());
    EXPECT_FALSE(copy->isEnabled());
    Controls().miUndo->trigger();
    EXPECT_EQ(LastMove(), "1. Nf3 (7163)");
    EXPECT_TRUE(copy->isEnabled());
}

TEST_F(Moves, CheckMateAndStalemateAreShownAsInformation) {
    struct Case {
        const char* fen;
        const char* state;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2", ""},
        {"4k3/8/8/8/8/8/8/4R1K1 b - - 0 1", "チェック"},
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "チェックメイト"},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "ステイルメイト"},
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", ""}, // no black king: a warning, not a state
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        Paste(c.fen);
        EXPECT_EQ(Shown(Bar().GameState()), c.state);
        // Not among the warnings.
        if (*c.state) {
            EXPECT_EQ(Warnings().find(c.state), std::string::npos) << Warnings();
        }
    }
    // A typed mate shows it at once.
    Paste("rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2");
    Form().EnterMove("Qh4");
    EXPECT_EQ(LastMove(), "2... Qh4# (4884)");
    EXPECT_EQ(Shown(Bar().GameState()), "チェックメイト");
}

TEST_F(Moves, AOneStepPawnDragWarnsThatItsEnPassantSquareIsWrong) {
    Paste("4k3/8/8/8/8/4P3/8/4K3 w - - 0 9");
    EXPECT_EQ(Warnings(), "");
    Drag("e3", "e4");
    EXPECT_EQ(LastMove(), "9. e4 (5354)");
    EXPECT_EQ(Warnings(), "アンパサン e3 は誤り");
    // The drag's setting stays as it is.
    EXPECT_EQ(Fen(), "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 9");
    // Mending the field takes the warning away, with the move.
    Form().GetEditor().SetEnPassantText("-");
    EXPECT_EQ(Warnings(), "");
    Controls().miUndo->trigger();
    EXPECT_EQ(Warnings(), "アンパサン e3 は誤り");
    // A double step sets it rightly.
    Paste("4k3/8/8/8/8/8/4P3/4K3 w - - 0 9");
    Drag("e2", "e4");
    EXPECT_EQ(Warnings(), "");
}

TEST_F(Moves, TheCountersOptionIsRememberedAndActsOnDrags) {
    ctx.options.Load(PrefsDir() + "Options.dta");
    QAction* option = Action("miMoveCounters");
    ASSERT_TRUE(option->isCheckable());
    EXPECT_FALSE(option->isChecked());
    Paste("4k3/8/8/8/8/8/8/4K1N1 w - - 5 9");
    Drag("g1", "f3");
    EXPECT_EQ(Fen(), "4k3/8/8/8/8/5N2/8/4K3 b - - 5 9");

    option->trigger();
    EXPECT_NE(test::ReadFile(PrefsDir() + "Options.dta").find("MoveCounters=1\r\n"),
              std::string::npos);
    Drag("e8", "d8");
    EXPECT_EQ(Fen(), "3k4/8/8/8/8/5N2/8/4K3 w - - 6 10");

    Options reread;
    reread.Load(PrefsDir() + "Options.dta");
    ctx.options = reread;
    CreateForm(); // the next start
    EXPECT_TRUE(Action("miMoveCounters")->isChecked());
    EXPECT_TRUE(Form().GetEditor().MoveCountersFollowDrag());
}

TEST_F(Moves, TheMenuItemsHaveFreeAccessKeysAndShortcuts) {
    // Within each menu no two items share an access key, and no two actions of
    // the window share a shortcut.
    std::map<QString, QString> shortcuts;
    for (QAction* top : Form().menuBar()->actions()) {
        QMenu* menu = top->menu();
        ASSERT_NE(menu, nullptr);
        std::set<QChar> keys;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            const QString text = a->text();
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            ASSERT_GE(amp, 0) << text.toStdString();
            EXPECT_TRUE(keys.insert(text.at(amp + 1).toUpper()).second) << text.toStdString();
            for (const QKeySequence& k : a->shortcuts())
                EXPECT_TRUE(shortcuts.emplace(k.toString(), text).second)
                    << k.toString().toStdString() << " " << text.toStdString();
        }
    }
    EXPECT_EQ(Action("miEnterMove")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    EXPECT_TRUE(Controls().mEdit->actions().contains(Action("miEnterMove")));
}

} // namespace
} // namespace kivo
