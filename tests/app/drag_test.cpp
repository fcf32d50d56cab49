// Drag-and-drop editing through real mouse events on the client area: the drag
// picture ANDed onto the canvas and the pixels put back, the board, the settings
// record and the panel's controls after the drop.
#include "app/clientarea.h"
#include "boardview/canvas.h"
#include "boardview/geometry.h"
#include "tests/app/appfixture.h"
#include "tests/app/paneltest.h"

namespace kivo {
namespace {

using test::Board;
using test::ExpectPanel;
using test::Picture;
using test::State;

class Drag : public test::AppFixture {
protected:
    const Geometry& geo() { return ctx.imgSpec.geo; }
    int S() { return geo().SqrSize; }

    void Press(QPoint p, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton) {
        Mouse(QEvent::MouseButtonPress, p, b, b, mods);
    }
    void Move(QPoint p, Qt::MouseButtons held = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        Mouse(QEvent::MouseMove, p, Qt::NoButton, held, mods);
    }
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        Mouse(QEvent::MouseButtonRelease, p, b, Qt::NoButton, mods);
    }

    QImage Canvas() { return Form().WindowCanvas().Image().copy(); }

    // A point inside a piece-box cell, off its corners (OnSquare: the same in a square).
    QPoint InBox(PieceCode pc) {
        const Point p = PcsBoxCellLoc(geo(), pc);
        return {p.x + S() / 3, p.y + S() / 2};
    }
    // Where the drag picture stands after the press at `press` on a piece whose
    // square or box cell starts at `cell`, with the pointer now at `now`.
    static QPoint PictureAt(Point cell, QPoint press, QPoint now) {
        return {now.x() + cell.x - 2 - press.x(), now.y() + cell.y - 2 - press.y()};
    }

    // `under` with the light-row cell of pc ANDed onto the square at `at`.
    QImage Anded(const QImage& under, QPoint at, PieceCode pc) {
        QImage out = under.copy();
        const Rect cell = PcCellRect(geo(), pc, false);
        for (int j = 0; j < S(); ++j)
            for (int i = 0; i < S(); ++i) {
                const int x = at.x() + i, y = at.y() + j;
                if (x < 0 || y < 0 || x >= out.width() || y >= out.height()) continue;
                out.setPixel(x, y,
                             under.pixel(x, y) &
                                 ctx.imgSpec.PcsBmp.pixel(cell.Left + i, cell.Top + j));
            }
        return out;
    }
    // `under` with the board picture as it is composed now.
    QImage WithBoard(const QImage& under) {
        QImage out = under.copy();
        const QImage& brd = ctx.board.BrdBmp;
        for (int y = 0; y < brd.height(); ++y)
            for (int x = 0; x < brd.width(); ++x) out.setPixel(x, y, brd.pixel(x, y));
        return out;
    }

    // A position and settings to start from, shown as a paste would leave them.
    void Setup(const LnrBrdT& brd, const char* state) {
        test::Load(Form(), brd, State(state));
        Form().Client()->ShowCanvasChanges();
    }
    void ExpectCounts(int white, int black) {
        EXPECT_EQ(Controls().SttTxtNumWt->text(), QString::number(white));
        EXPECT_EQ(Controls().SttTxtNumBk->text(), QString::number(black));
    }
};

constexpr const char* GameStart = "W1 B0 K1 Q1 k1 q1 ep:- 0 1";

TEST_F(Drag, PieceFromTheBoxToASquare) {
    const QImage before = Canvas();
    const QPoint p = InBox(WtKnight);
    const Point cell = PcsBoxCellLoc(geo(), WtKnight);
    Press(p);
    EXPECT_TRUE(Canvas() == Anded(before, PictureAt(cell, p, p), WtKnight));
    // Only the picture moves; the pixels under its old place come back exactly.
    for (const char* sq : {"h8", "a1", "e4"}) {
        Move(OnSquare(sq));
        EXPECT_TRUE(Canvas() == Anded(before, PictureAt(cell, p, OnSquare(sq)), WtKnight)) << sq;
    }
    Release(OnSquare("e4"));
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("e4")], WtKnight);
    EXPECT_TRUE(Canvas() == WithBoard(before));
    ExpectPanel(Form(), "W0 B1* K1 Q1 k1 q1 ep:- 0 1");
    ExpectCounts(17, 16);
    // The drag is over: moves and releases do nothing.
    const QImage after = Canvas();
    Move(OnSquare("d5"), Qt::NoButton);
    Release(OnSquare("d5"));
    EXPECT_TRUE(Canvas() == after);
    EXPECT_EQ(Picture(Form().LnrBrd()), Picture([] {
                  LnrBrdT b = IniLnrBrd;
                  b[SqrName2Index("e4")] = WtKnight;
                  return b;
              }()));
}

TEST_F(Drag, BoxPieceThrownAwayLeavesThePixelsAsTheyWere) {
    Setup(IniLnrBrd, "W1 B0 K0 Q0 k0 q0 ep:e3 4 9");
    const QImage before = Canvas();
    Press(InBox(BkQueen));
    Move(OnSquare("d4"));
    Move(InBox(WtKing));
    const QPoint panel = Controls().PnlFEN->geometry().center();
    Move(panel);
    Release(panel);
    EXPECT_TRUE(Canvas() == before);
    EXPECT_EQ(Form().LnrBrd(), IniLnrBrd);
    // Side and en-passant text stay; the castling boxes follow the home squares.
    ExpectPanel(Form(), "W1 B0 K1* Q1* k1* q1* ep:e3 4 9");
    ExpectCounts(16, 16);
}

TEST_F(Drag, BoardPieceThrownAwayOutsideTheWindow) {
    const QPoint p = OnSquare("e1");
    Press(p);
    const QImage dragging = Canvas();
    // Beyond the bounds the picture stays where it was.
    const Rect box = geo().PcsBoxRect;
    for (QPoint q : {QPoint(-1, 40), QPoint(40, -1), QPoint(box.Right + 1, 40),
                     QPoint(40, geo().BrdImgRect.Bottom + 1), QPoint(-30, -30)}) {
        Move(q);
        EXPECT_TRUE(Canvas() == dragging) << q.x() << "," << q.y();
    }
    Release(QPoint(-30, -30));
    LnrBrdT expect = IniLnrBrd;
    expect[SqE1] = PcEmpty;
    EXPECT_EQ(Picture(Form().LnrBrd()), Picture(expect));
    // The board was redrawn at the press with e1 empty, and the picture went.
    const QImage after = Canvas();
    EXPECT_TRUE(after == WithBoard(after));
    EXPECT_TRUE(dragging == Anded(after, PictureAt(SqrLoc(geo(), SqE1), p, p), WtKing));
    ExpectPanel(Form(), "W1 B0 K0* Q0* k1 q1 ep:- 0 1");
    ExpectCounts(15, 16);
}

TEST_F(Drag, MoveBoundsAreInclusive) {
    const QImage before = Canvas();
    const QPoint p = InBox(BkPawn);
    const Point cell = PcsBoxCellLoc(geo(), BkPawn);
    Press(p);
    const int right = geo().PcsBoxRect.Right, bottom = geo().BrdImgRect.Bottom;
    const struct {
        QPoint to;
        bool moves;
    } steps[] = {
        {{0, 0}, true},
        {{-1, 0}, false},
        {{0, -1}, false},
        {{right, 10}, true},
        {{right + 1, 10}, false},
        {{10, bottom}, true},
        {{10, bottom + 1}, false},
        {{right, bottom}, true},
        {{right + 5, bottom + 5}, false},
    };
    QPoint shownAt = p;
    for (const auto& s : steps) {
        Move(s.to);
        if (s.moves) shownAt = s.to;
        EXPECT_TRUE(Canvas() == Anded(before, PictureAt(cell, p, shownAt), BkPawn))
            << s.to.x() << "," << s.to.y();
    }
    // The release decides by its own point: on the board here.
    Release(OnSquare("c5"));
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("c5")], BkPawn);
    ExpectPanel(Form(), "W1 B0 K1 Q1 k1 q1 ep:c6* 0 1");
}

TEST_F(Drag, ModifiersCountAtThePressOnly) {
    // Alt and Shift on a white pawn from the box: colour first, then kind.
    const QImage before = Canvas();
    const QPoint p = InBox(WtPawn);
    Press(p, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Canvas() == Anded(before, PictureAt(PcsBoxCellLoc(geo(), WtPawn), p, p), BkKing));
    Move(OnSquare("e5"), Qt::LeftButton, Qt::ControlModifier);
    Release(OnSquare("e5"));
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("e5")], BkKing);
    ExpectPanel(Form(), GameStart);

    // Keys held only at the release change nothing.
    Press(InBox(WtPawn));
    Release(OnSquare("d6"), Qt::LeftButton,
            Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("d6")], WtPawn);
    ExpectPanel(Form(), "W0 B1* K1 Q1 k1 q1 ep:- 0 1");
    ExpectCounts(17, 17);
}

TEST_F(Drag, CtrlCopiesAndAMoveLeavesTheSquare) {
    const QImage before = Canvas();
    const QPoint a1 = OnSquare("a1");
    Press(a1, Qt::ControlModifier);
    // The rook stays on its square: nothing is redrawn under the picture.
    EXPECT_TRUE(Canvas() == Anded(before, PictureAt(SqrLoc(geo(), SqA1), a1, a1), WtRook));
    Move(OnSquare("a5"));
    Release(OnSquare("a5"));
    EXPECT_EQ(Form().LnrBrd()[SqA1], WtRook);
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("a5")], WtRook);
    ExpectPanel(Form(), "W0 B1* K1 Q1 k1 q1 ep:- 0 1");
    ExpectCounts(17, 16);

    Press(a1);
    Release(OnSquare("a4"));
    EXPECT_EQ(Form().LnrBrd()[SqA1], PcEmpty);
    ExpectPanel(Form(), "W0 B1* K1 Q0* k1 q1 ep:- 0 1");
    ExpectCounts(17, 16);
}

TEST_F(Drag, AnyButtonDragsAndTheRightOneChangesTheColour) {
    // The right button acts as if Alt were held; with Alt held too, the colour
    // changes once.
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        PieceCode dropped;
        const char* panel;
    } cases[] = {
        {Qt::MiddleButton, {}, WtPawn, "W0 B1* K1 Q1 k1 q1 ep:e3* 0 1"},
        {Qt::RightButton, {}, BkPawn, "W1 B0 K1 Q1 k1 q1 ep:- 0 1"},
        {Qt::RightButton, Qt::AltModifier, BkPawn, "W1 B0 K1 Q1 k1 q1 ep:- 0 1"},
        {Qt::RightButton, Qt::ShiftModifier, BkKing, "W1 B0 K1 Q1 k1 q1 ep:- 0 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " " + std::to_string(c.mods.toInt()));
        Form().BtnIniArryClick();
        Press(OnSquare("e2"), c.mods, c.button);
        Move(OnSquare("e3"), c.button);
        Release(OnSquare("e4"), c.button);
        EXPECT_EQ(Form().LnrBrd()[SqrName2Index("e2")], PcEmpty);
        EXPECT_EQ(Form().LnrBrd()[SqrName2Index("e4")], c.dropped);
        ExpectPanel(Form(), c.panel);
    }
    // A right-click changes the colour in place; from the box it carries the
    // other colour.
    Form().BtnIniArryClick();
    Press(OnSquare("g1"), {}, Qt::RightButton);
    Release(OnSquare("g1"), Qt::RightButton);
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("g1")], BkKnight);
    Press(InBox(BkQueen), {}, Qt::RightButton);
    Release(OnSquare("d5"), Qt::RightButton);
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("d5")], WtQueen);
    ExpectPanel(Form(), "W0 B1* K1 Q1 k1 q1 ep:- 0 1");
}

TEST_F(Drag, EndingADragPutsThePieceBack) {
    const struct {
        const char* what;
        QPoint press;
        Qt::KeyboardModifiers mods;
    } cases[] = {
        {"king from e1", OnSquare("e1"), {}},
        {"king from e1, its colour changed in the hand", OnSquare("e1"), Qt::AltModifier},
        {"rook copied from a1", OnSquare("a1"), Qt::ControlModifier},
        {"queen from the box", InBox(WtQueen), Qt::ShiftModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Setup(IniLnrBrd, "W0 B1 K1 Q1 k1 q1 ep:e3 0 1");
        const QImage before = Canvas();
        Press(c.press, c.mods);
        Move(OnSquare("d5"));
        ASSERT_FALSE(Canvas() == before);
        Form().EndDragPuttingBack();
        EXPECT_EQ(Form().LnrBrd(), IniLnrBrd);
        EXPECT_TRUE(Canvas() == before);
        ExpectPanel(Form(), "W0 B1 K1 Q1 k1 q1 ep:e3 0 1");
        // The button still held and released later: the drag is over already.
        Release(OnSquare("d5"));
        EXPECT_EQ(Form().LnrBrd(), IniLnrBrd);
        EXPECT_TRUE(Canvas() == before);
        ExpectPanel(Form(), "W0 B1 K1 Q1 k1 q1 ep:e3 0 1");
        ExpectCounts(16, 16);
    }
    // No drag: nothing happens.
    Form().EndDragPuttingBack();
    EXPECT_EQ(Form().LnrBrd(), IniLnrBrd);
}

TEST_F(Drag, SecondButtonDuringADragIsIgnored) {
    Press(InBox(WtKnight));
    Move(OnSquare("d4"));
    const QImage dragging = Canvas();
    // A right press on a pawn: no second drag, no piece lifted.
    Mouse(QEvent::MouseButtonPress, OnSquare("e2"), Qt::RightButton,
          Qt::LeftButton | Qt::RightButton, {});
    EXPECT_EQ(Form().LnrBrd(), IniLnrBrd);
    EXPECT_TRUE(Canvas() == dragging);
    // The release of either button ends the drag.
    Mouse(QEvent::MouseButtonRelease, OnSquare("c3"), Qt::RightButton, Qt::LeftButton, {});
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("c3")], WtKnight);
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("e2")], WtPawn);
    const QImage dropped = Canvas();
    Release(OnSquare("f3"));
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("f3")], PcEmpty);
    EXPECT_TRUE(Canvas() == dropped);
    ExpectCounts(17, 16);
}

TEST_F(Drag, ClicksChangePiecesInPlace) {
    // Shift on the white king: a queen, and white loses both castling rights.
    Press(OnSquare("e1"), Qt::ShiftModifier);
    Release(OnSquare("e1"));
    EXPECT_EQ(Form().LnrBrd()[SqE1], WtQueen);
    ExpectPanel(Form(), "W0 B1* K0* Q0* k1 q1 ep:- 0 1");
    // Alt on a black knight: a white knight, Black (already) to move.
    Press(OnSquare("b8"), Qt::AltModifier);
    Release(OnSquare("b8"));
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("b8")], WtKnight);
    ExpectPanel(Form(), "W0 B1* K0* Q0* k1 q1 ep:- 0 1");
    ExpectCounts(17, 15);
    // A press on an empty square starts nothing.
    const QImage before = Canvas();
    Press(OnSquare("e5"), Qt::AltModifier);
    Move(OnSquare("e6"));
    Release(OnSquare("e6"));
    EXPECT_TRUE(Canvas() == before);
    ExpectPanel(Form(), "W0 B1* K0* Q0* k1 q1 ep:- 0 1");
}

TEST_F(Drag, CastlingAndEnPassantShowOnTheBoard) {
    Setup(Board({{"e1", WtKing}, {"h1", WtRook}, {"e8", BkKing}, {"d4", WtPawn}, {"e4", BkPawn}}),
          "W0 B1 K1 Q0 k0 q0 ep:d3 0 1");
    Press(OnSquare("e1"));
    Release(OnSquare("g1"));
    Press(OnSquare("e4"));
    Release(OnSquare("d3"));
    EXPECT_EQ(Picture(Form().LnrBrd()),
              Picture(Board({{"f1", WtRook}, {"g1", WtKing}, {"e8", BkKing}, {"d3", BkPawn}})));
    // The composed board shows the rook on f1 and d4 empty.
    const QImage after = Canvas();
    EXPECT_TRUE(after == WithBoard(after));
    auto shows = [&](const char* sq, PieceCode pc) {
        const int idx = SqrName2Index(sq);
        const Point at = SqrLoc(geo(), idx);
        const bool dark = IsDarkSqr(idx);
        const Rect cell = PcCellRect(geo(), pc, dark);
        for (int j = 0; j < S(); ++j)
            for (int i = 0; i < S(); ++i)
                if (after.pixel(at.x + i, at.y + j) !=
                    ctx.imgSpec.PcsBmp.pixel(cell.Left + i, cell.Top + j))
                    return false;
        return true;
    };
    EXPECT_TRUE(shows("f1", WtRook));
    EXPECT_TRUE(shows("h1", PcEmpty));
    EXPECT_TRUE(shows("d4", PcEmpty));
    EXPECT_TRUE(shows("d3", BkPawn));
    ExpectPanel(Form(), "W1* B0 K0* Q0 k0 q0 ep:-* 0 1");
    ExpectCounts(2, 2);
}

} // namespace
} // namespace kivo
