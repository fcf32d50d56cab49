// Drag-and-drop editing: the window's mouse handlers move the picture of the
// dragged piece over the canvas; what a press picks up and what a release does to
// the position are the plain functions of position/droprules.h.
#include "app/tform1.h"

#include "app/clientarea.h"
#include "boardview/drawing.h"
#include "position/droprules.h"

namespace kivo {

void TForm1::FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    // Another button pressed while a piece is dragged: the first drag goes on.
    if (DragPc_ != PcEmpty) return;

    const Geometry& g = ctx_.imgSpec.geo;
    const PieceCode boxPc = PcsBoxHit(g, x, y);
    const int sq = boxPc == PcEmpty ? BrdHit(g, x, y) : -1;
    // The right button stands for Alt, which many window managers keep for
    // themselves (Alt-drag moves the window); with Alt held too it changes the
    // colour once.
    const DragMods mods{shift.testFlag(Qt::ShiftModifier),
                        shift.testFlag(Qt::AltModifier) || button == Qt::RightButton,
                        shift.testFlag(Qt::ControlModifier)};
    const PieceCode onSquare = sq >= 0 ? LnrBrd_[static_cast<std::size_t>(sq)] : PcEmpty;
    const PickUpResult r = PickUp(LnrBrd_, boxPc, sq, mods);
    if (r.sourceEmptied) DrawTheBrd(); // the square shows empty at once
    if (r.pc == PcEmpty) return;

    const Point c = r.from == 0 ? PcsBoxCellLoc(g, boxPc) : SqrLoc(g, r.from);
    DragFrom_ = r.from;
    DragLifted_ = r.sourceEmptied ? onSquare : PcEmpty;
    DragPcRect_ = PcCellRect(g, r.pc, false);
    DragDX_ = c.x - 2 - x;
    DragDY_ = c.y - 2 - y;
    SavePixels(c.x - 2, c.y - 2);
    DrawDragging();
    DragPc_ = r.pc;
    Client()->ShowCanvasChanges();
}

void TForm1::FormMouseMove(Qt::KeyboardModifiers, int x, int y) {
    if (DragPc_ == PcEmpty) return;
    const Geometry& g = ctx_.imgSpec.geo;
    // Beyond these bounds (inclusive) the picture stays where it was drawn last.
    if (x < 0 || y < 0 || x > g.PcsBoxRect.Right || y > g.BrdImgRect.Bottom) return;
    RevertPixels();
    SavePixels(x + DragDX_, y + DragDY_);
    DrawDragging();
    Client()->ShowCanvasChanges();
}

void TForm1::FormMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    if (DragPc_ == PcEmpty) return;
    const PieceCode pc = DragPc_;
    DragPc_ = PcEmpty;
    RevertPixels();

    // Off the 64 squares the piece is thrown away; the castling rights follow the
    // board either way.
    const int sq = BrdHit(ctx_.imgSpec.geo, x, y);
    if (ApplyDrop(LnrBrd_, pnl_, pc, DragFrom_, sq)) DrawTheBrd();
    SyncPanel();
    CountAndShowPcNumbers();
    PositionEdited();
    Client()->ShowCanvasChanges();
}

void TForm1::EndDragPuttingBack() {
    if (DragPc_ == PcEmpty) return;
    DragPc_ = PcEmpty;
    RevertPixels();
    if (DragLifted_ != PcEmpty) {
        LnrBrd_[static_cast<std::size_t>(DragFrom_)] = DragLifted_;
        DragLifted_ = PcEmpty;
        DrawTheBrd();
    }
    Client()->ShowCanvasChanges();
}

void TForm1::SavePixels(int x, int y) {
    kivo::SavePixels(WindowCanvas(), ctx_.imgSpec, DragRect_, x, y);
}

void TForm1::RevertPixels() {
    kivo::RevertPixels(WindowCanvas(), ctx_.imgSpec, DragRect_);
}

void TForm1::DrawDragging() {
    kivo::DrawDragging(WindowCanvas(), ctx_.imgSpec, DragRect_, DragPcRect_);
}

} // namespace kivo
