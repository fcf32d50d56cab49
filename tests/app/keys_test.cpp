// The board by keyboard and by screen reader: edits made with keys alone against
// the same edits made with the mouse, the cursor as the board is seen, the keys
// that put back and copy, and the accessible table of the 64 squares.
#include "app/boardfocus.h"
#include "app/clientarea.h"
#include "app/statusline.h"
#include "boardview/canvas.h"
#include "bytetext/cp932.h"
#include "fen/fenwriter.h"
#include "tests/app/appfixture.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QTest>
#include <vector>

namespace kivo {
namespace {

class Keys : public test::AppFixture {
protected:
    // One key pressed on the board; text is what the key types.
    void Key(int key, Qt::KeyboardModifiers mods = {}, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(Form().Board(), &press);
        Form().Client()->ShowCanvasChanges();
    }
    void Type(const char* letters) {
        for (const char* c = letters; *c != 0; ++c) {
            const QChar ch = QLatin1Char(*c);
            Key(ch.toUpper().unicode(), ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, ch);
        }
    }
    // Walks the cursor to a square with the arrow keys, as the board is seen.
    void GoTo(const char* name) {
        BoardFocus* b = Form().Board();
        const int target = b->CellOf(SqrName2Index(name));
        for (int i = 0; i < 16 && b->CellOf(b->Cursor()) != target; ++i) {
            const int now = b->CellOf(b->Cursor());
            if (now % 8 < target % 8)
                Key(Qt::Key_Right);
            else if (now % 8 > target % 8)
                Key(Qt::Key_Left);
            else if (now / 8 < target / 8)
                Key(Qt::Key_Down);
            else
                Key(Qt::Key_Up);
        }
        ASSERT_EQ(Index2SqrName(b->Cursor()), name);
    }
    void Space(Qt::KeyboardModifiers mods = {}) { Key(Qt::Key_Space, mods, QStringLiteral(" ")); }
    // A piece moved from one square to another by keys.
    void KeyMove(const char* from, const char* to, Qt::KeyboardModifiers atDrop = {}) {
        GoTo(from);
        Space();
        GoTo(to);
        Space(atDrop);
    }
    // A piece put on a square from the piece box by a typed FEN letter.
    void KeyPut(const char* sq, const char* letter) {
        GoTo(sq);
        Type(letter);
    }

    std::string Fen() { return FEN2Buff(Form().LnrBrd(), Form().PnlState(), {}, {}); }
};

// The same edits by mouse, on a second window.
class ByMouse : public test::AppHarness {
public:
    ByMouse() { CreateForm(); }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
        AppHarness::Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
        AppHarness::Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, mods);
        AppHarness::Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
    }
    QPoint InBox(PieceCode pc) {
        const Geometry& g = ctx.imgSpec.geo;
        const Point p = PcsBoxCellLoc(g, pc);
        return {p.x + g.SqrSize / 3, p.y + g.SqrSize / 2};
    }
    void Put(const char* sq, PieceCode pc) { Drag(InBox(pc), OnSquare(sq)); }
    void Move(const char* from, const char* to, Qt::KeyboardModifiers mods = {}) {
        Drag(OnSquare(from), OnSquare(to), mods);
    }
};

TEST_F(Keys, RookEndingSetUpByKeysIsTheOneSetUpByMouse) {
    Controls().BtnClr->click();
    Form().GetEditor().ResetHistory();
    KeyPut("g1", "K");
    KeyPut("a7", "R");
    KeyPut("e8", "k");
    KeyMove("a7", "a8"); // the rook to the back rank: Black to move after it

    ByMouse m;
    m.Controls().BtnClr->click();
    m.Put("g1", WtKing);
    m.Put("a7", WtRook);
    m.Put("e8", BkKing);
    m.Move("a7", "a8");

    EXPECT_EQ(Fen(), "R3k3/8/8/8/8/8/8/6K1 b - - 0 1");
    EXPECT_EQ(Form().Snapshot(), m.Form().Snapshot()) << "board, settings and red marks alike";
    // Each keyboard edit is one step.
    int steps = 0;
    while (Form().History().CanUndo()) {
        Controls().miUndo->trigger();
        ++steps;
    }
    EXPECT_EQ(steps, 4);
}

TEST_F(Keys, EnPassantCaptureByKeysIsTheOneMadeByMouse) {
    KeyMove("e2", "e4");
    EXPECT_EQ(Form().PnlState().EdEnPssnTgt, "e3");
    KeyMove("d7", "d4");
    KeyMove("d4", "e3"); // captures the pawn on e4

    ByMouse m;
    m.Move("e2", "e4");
    m.Move("d7", "d4");
    m.Move("d4", "e3");

    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("e4")], PcEmpty);
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("e3")], BkPawn);
    EXPECT_EQ(Form().Snapshot(), m.Form().Snapshot());
}

TEST_F(Keys, CtrlAtEitherKeyCopiesAndPlainKeysMove) {
    KeyMove("a1", "a5", Qt::ControlModifier);
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("a1")], WtRook);
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("a5")], WtRook);

    GoTo("h1");
    Space(Qt::ControlModifier);
    GoTo("h5");
    Space();
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("h1")], WtRook);
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("h5")], WtRook);

    ByMouse m;
    m.Move("a1", "a5", Qt::ControlModifier);
    m.Move("h1", "h5", Qt::ControlModifier);
    EXPECT_EQ(Form().Snapshot(), m.Form().Snapshot());
}

TEST_F(Keys, EscapeLeavesThePiecePickedUpWhereItIs) {
    const PositionSnapshot before = Form().Snapshot();
    GoTo("g1");
    Space();
    EXPECT_EQ(Form().Board()->Held(), SqrName2Index("g1"));
    GoTo("f3");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Form().Board()->Held(), 0);
    // Space now picks up whatever stands on f3: nothing.
    Space();
    EXPECT_EQ(Form().Board()->Held(), 0);
    EXPECT_EQ(Form().Snapshot(), before);
    EXPECT_FALSE(Form().History().CanUndo());
}

TEST_F(Keys, EscapeDuringAMouseDragPutsThePieceBack) {
    const PositionSnapshot before = Form().Snapshot();
    Mouse(QEvent::MouseButtonPress, OnSquare("d1"), Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(Form().GetEditor().Dragging());
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("d1")], PcEmpty);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Form().GetEditor().Dragging());
    Mouse(QEvent::MouseButtonRelease, OnSquare("d5"), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Form().Snapshot(), before);
}

TEST_F(Keys, LettersDeleteAndTheChangeKeysActAsTheMouseDoes) {
    struct Case {
        const char* sq;
        int key;
        const char* text;
        PieceCode expect;
    };
    const std::vector<Case> cases = {
        {"e1", Qt::Key_S, "s", WtQueen},     // Shift-click: the king becomes a queen
        {"b8", Qt::Key_C, "c", WtKnight},    // Alt-click: the black knight turns white
        {"d2", Qt::Key_Delete, "", PcEmpty}, // a drag off the board
        {"d7", Qt::Key_Backspace, "", PcEmpty},
        {"e4", Qt::Key_N, "N", WtKnight}, // a drop from the piece box
        {"e5", Qt::Key_Q, "q", BkQueen},
        {"a1", Qt::Key_P, "p", BkPawn},  // over whatever stood there
        {"h4", Qt::Key_X, "x", PcEmpty}, // not a piece: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sq);
        GoTo(c.sq);
        const QString text = QString::fromLatin1(c.text);
        Key(c.key, text == text.toUpper() && !text.isEmpty() ? Qt::ShiftModifier : Qt::NoModifier,
            text);
        EXPECT_EQ(Form().LnrBrd()[SqrName2Index(c.sq)], c.expect);
    }
    // The king's change took both white castling rights, marked as a click does.
    EXPECT_FALSE(Form().PnlState().ChBoxCstlWtK);
    EXPECT_TRUE(Form().PnlState().marks.ChBoxCstlWtK);
}

TEST_F(Keys, TheCursorMovesAsTheBoardIsSeenFromBlacksSide) {
    BoardFocus* b = Form().Board();
    ASSERT_TRUE(ctx.imgSpec.CanFlip());
    Controls().miFlipBoard->trigger();
    ASSERT_TRUE(Form().Flipped());
    struct Step {
        int key;
        const char* then;
    };
    // From e4; seen from Black, right on the screen is towards the a-file and up
    // towards the first rank.
    const std::vector<Step> steps = {
        {Qt::Key_Right, "d4"}, {Qt::Key_Up, "d3"},     {Qt::Key_Home, "h3"},
        {Qt::Key_End, "a3"},   {Qt::Key_PageUp, "a1"}, {Qt::Key_PageDown, "a8"},
        {Qt::Key_Down, "a8"},  {Qt::Key_Left, "b8"},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Index2SqrName(b->Cursor()), s.then);
    }
    // A click on a square moves the cursor there, as it is seen.
    Mouse(QEvent::MouseButtonPress, OnSquare("f6"), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, OnSquare("f6"), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Index2SqrName(b->Cursor()), "f6");
    // Typed letters go where the cursor is.
    Controls().BtnClr->click();
    GoTo("h1");
    Type("K");
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("h1")], WtKing);
}

TEST_F(Keys, AClickGivesTheFocusAndTheFrameComesWithTheFirstKey) {
    ShowAndActivate();
    BoardFocus* b = Form().Board();
    Mouse(QEvent::MouseButtonPress, OnSquare("b2"), Qt::LeftButton, Qt::LeftButton,
          Qt::ShiftModifier);
    Mouse(QEvent::MouseButtonRelease, OnSquare("b2"), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_FALSE(b->ShowsCursor()) << "the mouse edits as it always did";
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("b2")], WtKing) << "Shift-click: pawn to king";
    Key(Qt::Key_Up);
    EXPECT_TRUE(b->ShowsCursor());
    EXPECT_EQ(Index2SqrName(b->Cursor()), "b3");
}

TEST_F(Keys, TheCursorIsNeverInTheCanvas) {
    ShowAndActivate();
    const QImage before = Form().WindowCanvas().Image().copy();
    Form().findChild<QAction*>(QStringLiteral("miKeyBoard"))->trigger();
    EXPECT_TRUE(Form().Board()->hasFocus());
    GoTo("c6");
    QApplication::processEvents();
    EXPECT_EQ(Form().WindowCanvas().Image(), before);
    // On the screen the frame is there.
    const QImage screen = Form().Client()->grab().toImage();
    const Point c = SqrLoc(ctx.imgSpec.geo, SqrName2Index("c6"));
    EXPECT_NE(screen.pixelColor(c.x + 1, c.y + 10), before.pixelColor(c.x + 1, c.y + 10));
}

// --- What a screen reader finds ---

TEST_F(Keys, TheBoardIsATableOf64NamedSquaresInReadingOrder) {
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Form().Board());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->role(), QAccessible::Table);
    EXPECT_EQ(board->text(QAccessible::Name), QStringLiteral(u"盤面"));
    ASSERT_EQ(board->childCount(), 64);
    auto* table =
        static_cast<QAccessibleTableInterface*>(board->interface_cast(QAccessible::TableInterface));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 8);
    EXPECT_EQ(table->columnCount(), 8);

    auto name = [&](int i) { return board->child(i)->text(QAccessible::Name); };
    EXPECT_EQ(name(0), QStringLiteral(u"a8 黒のルーク"));
    EXPECT_EQ(name(4), QStringLiteral(u"e8 黒のキング"));
    EXPECT_EQ(name(11), QStringLiteral(u"d7 黒のポーン"));
    EXPECT_EQ(name(36), QStringLiteral(u"e4 空き"));
    EXPECT_EQ(name(59), QStringLiteral(u"d1 白のクイーン"));
    EXPECT_EQ(name(62), QStringLiteral(u"g1 白のナイト"));
    EXPECT_EQ(table->cellAt(7, 5), board->child(61));
    EXPECT_EQ(board->indexOfChild(board->child(61)), 61);
    EXPECT_EQ(board->child(61)->parent(), board);

    // An edit renames its cells.
    GoTo("e4");
    Type("B");
    EXPECT_EQ(name(36), QStringLiteral(u"e4 白のビショップ"));

    // Seen from Black's side the reading starts at h1.
    Controls().miFlipBoard->trigger();
    EXPECT_EQ(name(0), QStringLiteral(u"h1 白のルーク"));
    EXPECT_EQ(name(27), QStringLiteral(u"e4 白のビショップ"));
    EXPECT_EQ(name(63), QStringLiteral(u"a8 黒のルーク"));
}

TEST_F(Keys, TheCursorsCellIsTheFocusedOne) {
    ShowAndActivate();
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Form().Board());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->focusChild(), nullptr) << "no focus yet";
    Form().findChild<QAction*>(QStringLiteral("miKeyBoard"))->trigger();
    ASSERT_TRUE(Form().Board()->hasFocus());
    GoTo("b3");
    QAccessibleInterface* focused = board->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), QStringLiteral(u"b3 空き"));
    EXPECT_TRUE(focused->state().focused);
    EXPECT_FALSE(board->child(0)->state().focused);
}

TEST_F(Keys, ThePieceBoxIsAListOfTwelveNamedPieces) {
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(Form().PieceBox());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->role(), QAccessible::List);
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral(u"駒箱"));
    ASSERT_EQ(box->childCount(), 12);
    EXPECT_EQ(box->child(0)->text(QAccessible::Name), QStringLiteral(u"駒箱 白のキング"));
    EXPECT_EQ(box->child(5)->text(QAccessible::Name), QStringLiteral(u"駒箱 白のポーン"));
    EXPECT_EQ(box->child(10)->text(QAccessible::Name), QStringLiteral(u"駒箱 黒のナイト"));
    // Each item lies over its piece in the box.
    const QRect r = box->child(10)->rect();
    const QPoint local = Form().Client()->mapFromGlobal(r.center());
    EXPECT_EQ(PcsBoxHit(ctx.imgSpec.geo, local.x(), local.y()), BkKnight);
}

TEST_F(Keys, EveryControlThatTakesTheFocusHasAName) {
    for (QWidget* w : Form().findChildren<QWidget*>()) {
        if (w->isHidden() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
            << w->objectName().toStdString();
    }
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(Controls().ChBoxCstlBkQ)->text(QAccessible::Name),
        QStringLiteral(u"黒 0-0-0 キャスリング可能"));
}

TEST_F(Keys, TheStatusLineReadsItsFenAndItsWarnings) {
    Controls().BtnClr->click(); // no kings: warnings
    QWidget* warnings = Form().Status()->findChild<QWidget*>(QStringLiteral("StatusWarnings"));
    ASSERT_NE(warnings, nullptr);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(warnings);
    EXPECT_TRUE(a->text(QAccessible::Name).startsWith(QStringLiteral(u"警告 ")));
    EXPECT_FALSE(a->text(QAccessible::Description).isEmpty());
    // The FEN is a readable text that follows the position.
    QWidget* fen = Form().Status()->findChild<QWidget*>(QStringLiteral("EdStatusFEN"));
    QAccessibleInterface* f = QAccessible::queryAccessibleInterface(fen);
    ASSERT_NE(f->textInterface(), nullptr);
    EXPECT_EQ(f->textInterface()->text(0, f->textInterface()->characterCount()),
              QStringLiteral("8/8/8/8/8/8/8/8 w - - 0 1"));
    Controls().BtnIniArry->click();
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral(u"警告なし"));
}

TEST_F(Keys, ThePieceListIsCopiedAndReadBackByThePaste) {
    Controls().BtnClr->click();
    KeyPut("g1", "K");
    KeyPut("a8", "R");
    KeyPut("e8", "k");
    Form().findChild<QAction*>(QStringLiteral("miCopyPieceList"))->trigger();
    // The black king was placed last: White to move.
    EXPECT_EQ(fake.clipboard.text, Sj("白: Kg1 Ra8 黒: Ke8 白番"));
    const LnrBrdT brd = Form().LnrBrd();
    Controls().BtnIniArry->click();
    Controls().miPasteFEN->trigger();
    EXPECT_EQ(Form().LnrBrd(), brd);
    EXPECT_EQ(Fen(), "R3k3/8/8/8/8/8/8/6K1 w - - 0 1");
    // A FEN in the same text wins over the list.
    fake.clipboard.text = Sj("White: Kg1; Black: Kg8\r\n8/8/8/8/8/8/8/K6k w - - 0 1");
    Controls().miPasteFEN->trigger();
    EXPECT_EQ(Fen(), "8/8/8/8/8/8/8/K6k w - - 0 1");
}

} // namespace
} // namespace kivo
