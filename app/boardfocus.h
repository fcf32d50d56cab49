// The board and the piece box as the keyboard and a screen reader meet them. The
// board's focus widget lies over the 64 squares: it takes the keyboard focus (by a
// click on the board or by Tab), draws the square cursor on the screen only (never
// into the canvas the picture exports copy), moves the cursor as the board is seen
// and turns the editing keys into signals. The piece box's widget lies over the
// box and only names its twelve pieces. Both let the mouse through to the client
// area below them.
#pragma once

#include "boardview/geometry.h"
#include "position/board.h"

#include <QWidget>
#include <cstdint>

namespace kivo {

class BoardFocus : public QWidget {
    Q_OBJECT

public:
    explicit BoardFocus(QWidget* parent = nullptr);

    // What the widget shows and names: the geometry and the board array; both stay
    // owned by their owners and outlive the widget.
    void SetSources(const Geometry* geo, const LnrBrdT* brd);
    const Geometry& Geo() const { return *geo_; }
    const LnrBrdT& Board() const { return *brd_; }
    // Takes the board's place (after the geometry changed or the board was turned).
    void Fit();

    // The cursor's square (e4 when the program starts).
    int Cursor() const { return cursor_; }
    void SetCursor(int sq);
    // The square of the piece picked up by Space or Enter (0: none), and whether Ctrl
    // was held when it was.
    int Held() const { return held_; }
    bool HeldWithCtrl() const { return heldCtrl_; }
    void Hold(int sq, bool ctrl);
    void Release();

    // The cursor's frame shows once the keyboard is used on the board: at once when
    // the board gets the focus by Tab or by the menu, at the first key after a click.
    bool ShowsCursor() const { return showCursor_ && hasFocus(); }
    void HideCursor();

    // The squares whose pieces changed (bit 8 * rank + file): their cells are named
    // anew for a screen reader.
    void PiecesChanged(std::uint64_t squares);
    // The board was turned: the cells' reading order changed.
    void Turned();

    // The cell of a square in reading order from the side the board is seen from
    // (0 top left, 63 bottom right), and back.
    int CellOf(int sq) const;
    int SquareOfCell(int cell) const;

signals:
    void PutPiece(PieceCode pc); // a FEN letter typed
    void EmptySquare();          // Delete or Backspace
    void PickOrDrop(bool ctrl);  // Space or Enter
    void CancelPick();           // Escape
    void ChangeKind();           // S
    void ChangeColour();         // C

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Moves the cursor by columns and rows as seen on the screen.
    void Step(int columns, int rows);
    // The cursor's cell is the focused one for a screen reader.
    void TellCursor();

    const Geometry* geo_ = nullptr;
    const LnrBrdT* brd_ = nullptr;
    int cursor_ = SqrOf(4, 3); // e4
    int held_ = 0;
    bool heldCtrl_ = false;
    bool showCursor_ = false;
};

class PieceBoxView : public QWidget {
    Q_OBJECT

public:
    explicit PieceBoxView(QWidget* parent = nullptr);
    void SetGeometrySource(const Geometry* geo) { geo_ = geo; }
    const Geometry& Geo() const { return *geo_; }
    void Fit();

private:
    const Geometry* geo_ = nullptr;
};

// The pieces of the piece box in the order a screen reader lists them: the white
// column from the king down, then the black one.
PieceCode PieceBoxItem(int index);

// The spoken names: 「白のナイト」, 「e4 白のポーン」, 「e5 空き」, 「駒箱 黒のナイト」.
QString PieceName(PieceCode pc);
QString SquareCellName(int sq, PieceCode pc);
QString PieceBoxCellName(PieceCode pc);

// Installs the accessible interfaces of the two widgets (once per application).
void InstallBoardAccessibility();

} // namespace kivo
