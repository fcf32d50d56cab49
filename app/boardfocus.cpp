/*
 * Gives the board and the piece box keyboard control and a face for screen readers. BoardFocus
 * turns squares into cells in on-screen reading order through CellOf and SquareOfCell, which
 * follow the geometry's Flipped flag. Its key handler moves the cursor by cells and emits editing
 * signals, and its paint handler frames the held square and the cursor. Through the installed
 * factory, the board appears to a screen reader as an 8×8 table and the box as a list of twelve;
 * their leaf cells are made on first request, kept by id, and read their names from the current
 * board array. SetSources and SetGeometrySource must come before a screen reader asks for cells,
 * since cell rects and names read Geo() and Board() directly.
 */
#include "app/boardfocus.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <memory>

namespace kivo {

namespace {

// The accessible names of the two widgets; PieceBoxName also begins the name of every box item.
const QString BoardName = QStringLiteral(u"盤面");
const QString PieceBoxName = QStringLiteral(u"駒箱");

// The kinds by their code's distance from the empty square: pawn, knight, bishop,
// rook, queen, king.
const std::array<QString, 6> KindNames = {
    QStringLiteral(u"ポーン"), QStringLiteral(u"ナイト"),   QStringLiteral(u"ビショップ"),
    QStringLiteral(u"ルーク"), QStringLiteral(u"クイーン"), QStringLiteral(u"キング"),
};

// File letter, then rank digit: file 4, rank 3 gives "e4". columnDescription and rowDescription
// take its first and its last character.
QString SquareName(int sq) {
    return QString(QChar(u'a' + FileOf(sq))) + QChar(u'1' + RankOf(sq));
}

} // namespace

// White codes count up from WtPawn and black codes count down from BkPawn, so both subtractions
// land on the KindNames index. Any code that is neither, such as PcEmpty, is named as an empty
// square.
QString PieceName(PieceCode pc) {
    if (IsWhitePc(pc)) return QStringLiteral(u"白の") + KindNames[pc - WtPawn];
    if (IsBlackPc(pc)) return QStringLiteral(u"黒の") + KindNames[BkPawn - pc];
    return QStringLiteral(u"空き");
}

QString SquareCellName(int sq, PieceCode pc) {
    return SquareName(sq) + QLatin1Char(' ') + PieceName(pc);
}

QString PieceBoxCellName(PieceCode pc) {
    return PieceBoxName + QLatin1Char(' ') + PieceName(pc);
}

// Index 0 gives WtKing and index 5 gives WtKing - 5; indexes 6 to 11 give the codes 0 to 5 in
// turn.
PieceCode PieceBoxItem(int index) {
    // White king, queen, rook, bishop, knight, pawn; then the black ones.
    return static_cast<PieceCode>(index < 6 ? WtKing - index : index - 6);
}

// --- The board's focus widget ---

BoardFocus::BoardFocus(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BoardFocus"));
    setFocusPolicy(Qt::StrongFocus);
    // The client area below hears every press, move and release on the board.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // BoardAccessible::text reads this back as the table's name.
    setAccessibleName(BoardName);
}

// Both pointers are kept, not the data, so later changes to the geometry or the board show at the
// next paint or query. Fit places the widget at once.
void BoardFocus::SetSources(const Geometry* geo, const LnrBrdT* brd) {
    geo_ = geo;
    brd_ = brd;
    Fit();
}

// Does nothing until SetSources supplies a geometry. Width and height are Right minus Left and
// Bottom minus Top.
void BoardFocus::Fit() {
    if (geo_ == nullptr) return;
    const Rect& r = geo_->BrdRect;
    setGeometry(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    update();
}

// Rows count down from rank 8 at the top. For e4 (file 4, rank 3): row 4, so cell 36; seen
// flipped, 8 * 3 + 3 = 27. With no geometry the board is read unflipped.
int BoardFocus::CellOf(int sq) const {
    const int column = FileOf(sq), row = 7 - RankOf(sq);
    if (geo_ != nullptr && geo_->Flipped) return 8 * (7 - row) + (7 - column);
    return 8 * row + column;
}

// The inverse of CellOf. Cell 36 gives column 4, row 4, so SqrOf(4, 3), which is e4. Flipped, cell
// 27 gives SqrOf(7 - 3, 3), which is e4 again.
int BoardFocus::SquareOfCell(int cell) const {
    const int column = cell % 8, row = cell / 8;
    if (geo_ != nullptr && geo_->Flipped) return SqrOf(7 - column, row);
    return SqrOf(column, 7 - row);
}

// Non-squares and the current square are ignored, so a screen reader hears no repeated focus event
// when a step stops at the board's edge.
void BoardFocus::SetCursor(int sq) {
    if (!IsSquare(sq) || sq == cursor_) return;
    cursor_ = sq;
    update();
    TellCursor();
}

// Overwrites any earlier hold and redraws so the dashed frame moves.
void BoardFocus::Hold(int sq, bool ctrl) {
    held_ = sq;
    heldCtrl_ = ctrl;
    update();
}

// Zero stands for no held square, so a second Release skips the repaint.
void BoardFocus::Release() {
    if (held_ == 0) return;
    held_ = 0;
    heldCtrl_ = false;
    update();
}

// Clamping lets Home and End reach the edge column from anywhere: column 5 plus -7 is -2, which is
// clamped to 0. Steps work in cells, so the arrows follow the screen whichever way the board is
// turned.
void BoardFocus::Step(int columns, int rows) {
    const int cell = CellOf(cursor_);
    const int column = std::clamp(cell % 8 + columns, 0, 7);
    const int row = std::clamp(cell / 8 + rows, 0, 7);
    SetCursor(SquareOfCell(8 * row + column));
}

void BoardFocus::TellCursor() {
    // Nothing to tell while no assistive technology listens.
    if (!hasFocus() || !QAccessible::isActive()) return;
    // The board's interface comes from the factory that InstallBoardAccessibility installs; the
    // cursor's cell is fetched by its reading-order index.
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(this);
    if (board == nullptr) return;
    if (QAccessibleInterface* cell = board->child(CellOf(cursor_))) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

// Bit b stands for file b % 8 and rank b / 8, so bit 28 is e4. Each changed square's cell gets a
// NameChanged event, and the reader then fetches the new name from the board array.
void BoardFocus::PiecesChanged(std::uint64_t squares) {
    if (squares == 0 || !QAccessible::isActive()) return;
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(this);
    if (board == nullptr) return;
    for (int bit = 0; bit < 64; ++bit) {
        if ((squares >> bit & 1U) == 0) continue;
        if (QAccessibleInterface* cell = board->child(CellOf(SqrOf(bit % 8, bit / 8)))) {
            QAccessibleEvent named(cell, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&named);
        }
    }
}

// Refits first so the geometry is current. It then reports all 64 cells changed, since each cell
// now shows another square, and announces the cursor's cell, which moved even though its square
// did not.
void BoardFocus::Turned() {
    Fit();
    if (!QAccessible::isActive()) return;
    QAccessibleTableModelChangeEvent change(this, QAccessibleTableModelChangeEvent::DataChanged);
    change.setFirstRow(0);
    change.setLastRow(7);
    change.setFirstColumn(0);
    change.setLastColumn(7);
    QAccessible::updateAccessibility(&change);
    TellCursor();
}

// Only frames are drawn here. The cursor is drawn after the held square, so it lies on top when
// both are on the same square.
void BoardFocus::paintEvent(QPaintEvent*) {
    if (geo_ == nullptr) return;
    QPainter p(this);
    const int s = geo_->SqrSize;
    auto frame = [&](int sq, const QColor& outer, const QColor& inner, Qt::PenStyle style) {
        const int cell = CellOf(sq);
        // The cell's rectangle in widget pixels: with SqrSize 40, cell 36 starts at (160, 160).
        const QRect r((cell % 8) * s, (cell / 8) * s, s, s);
        // Two rings of contrasting colours, seen on light and dark squares alike.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(outer, 2, style));
        p.drawRect(r.adjusted(1, 1, -1, -1));
        p.setPen(QPen(inner, 1, style));
        p.drawRect(r.adjusted(3, 3, -4, -4));
    };
    if (held_ != 0) frame(held_, QColor(0, 128, 0), Qt::white, Qt::DashLine);
    if (ShowsCursor()) frame(cursor_, QColor(0, 0, 255), Qt::white, Qt::SolidLine);
}

void BoardFocus::HideCursor() {
    if (!showCursor_) return;
    showCursor_ = false;
    update();
}

void BoardFocus::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Focus by the keyboard (Tab, F2) shows the cursor; focus that comes back with
    // the window, a menu or a popup keeps it as it was; a click hides nothing either.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason)
        showCursor_ = true;
    // The repaint happens either way, since ShowsCursor also depends on hasFocus.
    update();
    TellCursor();
}

void BoardFocus::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // ShowsCursor turns false with the focus, so the frame must be erased.
    update();
}

void BoardFocus::keyPressEvent(QKeyEvent* event) {
    // The cursor comes with the first key the board acts on; a modifier held for a
    // mouse gesture (Ctrl-drag, Shift-click) or a menu's shortcut does not show it.
    switch (event->key()) {
    // Modifier keys on their own, and Tab, go to the base class untouched: they neither show the
    // cursor nor act, and Tab keeps moving the focus.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QWidget::keyPressEvent(event);
        return;
    default:
        break;
    }
    // The keypad flag is dropped, so the keypad's arrows and Enter count as the plain keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    // Ctrl with Space or Enter is the board's own pick gesture. Ctrl with any other key, or any
    // key with Alt, is taken as a menu shortcut and leaves the cursor hidden.
    const bool menuKey = (ctrl && event->key() != Qt::Key_Space && event->key() != Qt::Key_Return &&
                          event->key() != Qt::Key_Enter) ||
                         mods.testFlag(Qt::AltModifier);
    if (!showCursor_ && !menuKey) {
        showCursor_ = true;
        update();
    }
    // Each case returns, so a key handled here never reaches the base class.
    switch (event->key()) {
    case Qt::Key_Left:
        return Step(-1, 0);
    case Qt::Key_Right:
        return Step(1, 0);
    case Qt::Key_Up:
        return Step(0, -1);
    case Qt::Key_Down:
        return Step(0, 1);
    case Qt::Key_Home:
        return Step(-7, 0);
    case Qt::Key_End:
        return Step(7, 0);
    case Qt::Key_PageUp:
        return Step(0, -7);
    case Qt::Key_PageDown:
        return Step(0, 7);
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        emit EmptySquare();
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl is passed on so listeners can tell Ctrl+Space from Space.
        emit PickOrDrop(ctrl);
        return;
    case Qt::Key_Escape:
        emit CancelPick();
        return;
    default:
        break;
    }
    // Letters only without Ctrl and Alt, which belong to the menus.
    const QString text = event->text();
    if (!ctrl && !mods.testFlag(Qt::AltModifier) && text.size() == 1) {
        const char16_t c = text.at(0).unicode();
        // S and C are tested before the piece letters, so they are never taken as pieces. The
        // comparison with PcLetters is case-sensitive, so upper and lower case can give different
        // codes; the empty code is skipped.
        if (c == u's' || c == u'S') {
            emit ChangeKind();
            return;
        }
        if (c == u'c' || c == u'C') {
            emit ChangeColour();
            return;
        }
        for (int pc = 0; pc < 13; ++pc)
            if (pc != PcEmpty && c == static_cast<char16_t>(PcLetters[pc])) {
                emit PutPiece(static_cast<PieceCode>(pc));
                return;
            }
    }
    // Keys left unhandled go to the base class, so they can reach the parent.
    QWidget::keyPressEvent(event);
}

// --- The piece box's widget ---

PieceBoxView::PieceBoxView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PieceBoxView"));
    // The box never takes the focus; a screen reader finds it only as a list.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(PieceBoxName);
}

// Unlike BoardFocus::Fit, there is no repaint, since the box draws nothing of its own.
void PieceBoxView::Fit() {
    if (geo_ == nullptr) return;
    const Rect& r = geo_->PcsBoxRect;
    setGeometry(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// --- What a screen reader finds ---

namespace {

class BoardAccessible;
class PieceBoxAccessible;

// The accessible interfaces of a widget's N cells, made when first asked for and
// kept under their ids until the widget's interface goes.
template <class Cell, class Owner, int N> class CellInterfaces {
public:
    // Deletes only the cells registered so far; id 0 marks a cell never asked for.
    ~CellInterfaces() {
        for (QAccessible::Id id : ids_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
    // The cell is made and registered on first request, so later calls return the same interface
    // for the same index. Indexes outside 0 to N - 1 give nullptr.
    QAccessibleInterface* At(const Owner* owner, int index) const {
        if (index < 0 || index >= N) return nullptr;
        QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
        if (id == 0) id = QAccessible::registerAccessibleInterface(new Cell(owner, index));
        return QAccessible::accessibleInterface(id);
    }
    // A linear search over the cells made so far; a cell never made here gives -1.
    int IndexOf(const QAccessibleInterface* cell) const {
        for (int i = 0; i < N; ++i) {
            const QAccessible::Id id = ids_[static_cast<std::size_t>(i)];
            if (id != 0 && QAccessible::accessibleInterface(id) == cell) return i;
        }
        return -1;
    }

private:
    // Mutable because At is const yet creates cells on demand.
    mutable std::array<QAccessible::Id, N> ids_{};
};

// A cell without children of its own, standing in its owner's interface (the
// board's table, the piece box's list): valid, shown and parented as the owner is.
template <class Owner> class LeafCell : public QAccessibleInterface {
public:
    LeafCell(const Owner* owner, int index) : owner_(owner), index_(index) {}

    bool isValid() const override { return owner_->isValid(); }
    // A cell has no QObject of its own; its interface answers every question about it.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // The const_cast is needed because QAccessibleInterface hands out a non-const parent.
    QAccessibleInterface* parent() const override { return const_cast<Owner*>(owner_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    const Owner* owner_;
    int index_; // the cell's place in its owner: reading order on the board, the box's order
};

// One square of the board, as a cell of the table.
class BoardCellAccessible : public LeafCell<BoardAccessible>, public QAccessibleTableCellInterface {
public:
    using LeafCell::LeafCell;

    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    // Exposes the table-cell interface so a reader can ask for the cell's row and column; other
    // interface types are refused.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Turns the reading-order index back into column and row: cell 36 is row 4, column 4.
    int columnIndex() const override { return index_ % 8; }
    int rowIndex() const override { return index_ / 8; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }
};

class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(BoardFocus* board) : QAccessibleWidget(board, QAccessible::Table) {}

    BoardFocus* Board() const { return static_cast<BoardFocus*>(widget()); }

    // Always 64, since every square is a cell whether it is empty or not.
    int childCount() const override { return 64; }
    QAccessibleInterface* child(int index) const override { return cells_.At(this, index); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return cells_.IndexOf(child);
    }
    // Takes a global point. The min calls keep the last pixel row and column inside row and column
    // 7. With SqrSize 40, the local point (170, 95) gives cell 8 * 2 + 4 = 20. A size of zero or
    // less answers nullptr instead of dividing.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = Board()->mapFromGlobal(QPoint(x, y));
        if (!Board()->rect().contains(p) || Board()->Geo().SqrSize <= 0) return nullptr;
        const int s = Board()->Geo().SqrSize;
        return child(8 * std::min(p.y() / s, 7) + std::min(p.x() / s, 7));
    }
    // Returns the cursor's cell, and only while the board holds the keyboard focus.
    QAccessibleInterface* focusChild() const override {
        if (!Board()->hasFocus()) return nullptr;
        return child(Board()->CellOf(Board()->Cursor()));
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return Board()->accessibleName();
        if (t == QAccessible::Description)
            return QStringLiteral(
                u"矢印キーでマスを移動、FEN の文字で駒を置く、Space で取って置く、"
                u"Delete で削除、S で種類、C で色を変える");
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Rows and columns are those of the reading order, as seen on the screen.
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row > 7 || column < 0 || column > 7) return nullptr;
        return child(8 * row + column);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    // A top-row cell gives the file letter: column 0 is "a" unflipped and "h" when flipped.
    QString columnDescription(int column) const override {
        return SquareName(Board()->SquareOfCell(column)).left(1);
    }
    // The first cell of the row gives the rank digit: row 0 is "8" unflipped and "1" when flipped.
    QString rowDescription(int row) const override {
        return SquareName(Board()->SquareOfCell(8 * row)).right(1);
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return 8; }
    int rowCount() const override { return 8; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Nothing is selectable, and model changes need no work here because cells read the board
    // whenever they are asked.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    CellInterfaces<BoardCellAccessible, BoardAccessible, 64> cells_;
};

// Read from the board array at each request, so a NameChanged event is enough to update what is
// spoken.
QString BoardCellAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) return {};
    const BoardFocus* board = owner_->Board();
    const int sq = board->SquareOfCell(index_);
    return SquareCellName(sq, board->Board()[sq]);
}

// The cell's place inside the widget, mapped to the screen: cell 20 with SqrSize 40 starts 160 px
// right of and 80 px below the board's corner.
QRect BoardCellAccessible::rect() const {
    const BoardFocus* board = owner_->Board();
    const int s = board->Geo().SqrSize;
    return QRect(board->mapToGlobal(QPoint((index_ % 8) * s, (index_ / 8) * s)), QSize(s, s));
}

// Every square can take the focus, but only the cursor's cell is focused, and only while the board
// has the keyboard focus.
QAccessible::State BoardCellAccessible::state() const {
    QAccessible::State st;
    const BoardFocus* board = owner_->Board();
    st.focusable = true;
    st.focused = board->hasFocus() && board->CellOf(board->Cursor()) == index_;
    st.invisible = !board->isVisible();
    return st;
}

// One piece of the piece box, as an item of the list.
class PieceBoxCellAccessible : public LeafCell<PieceBoxAccessible> {
public:
    using LeafCell::LeafCell;

    // Only a name is given; it depends on the index alone, so no events are sent for box items.
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? PieceBoxCellName(PieceBoxItem(index_)) : QString();
    }
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    // An empty state: items are not focusable, since the box never takes the focus.
    QAccessible::State state() const override { return {}; }
};

class PieceBoxAccessible : public QAccessibleWidget {
public:
    explicit PieceBoxAccessible(PieceBoxView* box) : QAccessibleWidget(box, QAccessible::List) {}
    PieceBoxView* Box() const { return static_cast<PieceBoxView*>(widget()); }

    // Twelve items: the six kinds in each colour, in PieceBoxItem's order.
    int childCount() const override { return 12; }
    QAccessibleInterface* child(int index) const override { return cells_.At(this, index); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return cells_.IndexOf(child);
    }
    // Items are not hit-tested; a point over the box finds no item.
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return Box()->accessibleName();
        return QAccessibleWidget::text(t);
    }

private:
    CellInterfaces<PieceBoxCellAccessible, PieceBoxAccessible, 12> cells_;
};

// PcsBoxCellLoc gives the item's location in the geometry's coordinates. Subtracting the box's
// corner makes it local to the widget before it is mapped to the screen.
QRect PieceBoxCellAccessible::rect() const {
    const PieceBoxView* box = owner_->Box();
    const Geometry& g = box->Geo();
    const Point p = PcsBoxCellLoc(g, PieceBoxItem(index_));
    const QPoint local(p.x - g.PcsBoxRect.Left, p.y - 1 - g.PcsBoxRect.Top);
    return QRect(box->mapToGlobal(local), QSize(g.SqrSize, g.SqrSize));
}

// Qt passes the meta-object's class name with its namespace. Returning nullptr for any other class
// leaves that class to the other factories.
QAccessibleInterface* BoardAndBoxFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("kivo::BoardFocus"))
        return new BoardAccessible(static_cast<BoardFocus*>(object));
    if (className == QLatin1String("kivo::PieceBoxView"))
        return new PieceBoxAccessible(static_cast<PieceBoxView*>(object));
    return nullptr;
}

} // namespace

void InstallBoardAccessibility() {
    // Once, however often the windows are made.
    QAccessible::removeFactory(BoardAndBoxFactory);
    QAccessible::installFactory(BoardAndBoxFactory);
}

} // namespace kivo
