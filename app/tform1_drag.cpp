// Drag-and-drop editing: the editor picks the piece up, follows it and drops it;
// the window's mouse handlers move the picture of the dragged piece over the
// canvas. The client area reports the mouse; it knows nothing of the window.
#include "app/tform1.h"

#include "app/clientarea.h"
#include "boardview/drawing.h"

namespace kivo {

void TForm1::ConnectClientArea() {
    ClientArea* client = Client();
    client->SetCanvas(canvas_.get());
    auto run = [this](auto&& command) {
        RunCommand(command);
        Client()->ShowCanvasChanges();
    };
    connect(client, &ClientArea::Pressed, this,
            [this, run](Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint p) {
                run([&] { FormMouseDown(button, mods, p.x(), p.y()); });
            });
    connect(client, &ClientArea::Moved, this, [this, run](Qt::KeyboardModifiers mods, QPoint p) {
        run([&] { FormMouseMove(mods, p.x(), p.y()); });
    });
    connect(client, &ClientArea::Released, this,
            [this, run](Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint p) {
                run([&] { FormMouseUp(button, mods, p.x(), p.y()); });
            });
    // What a new size or the first showing uncovered is drawn again.
    connect(client, &ClientArea::Uncovered, this, [this, run] { run([this] { FormPaint(); }); });
    connect(client, &ClientArea::TwinWanted, this, [this] { AskForTwinCanvas(); });
}

void TForm1::FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    const Geometry& g = ctx_.imgSpec.geo;
    const PieceCode boxPc = PcsBoxHit(g, x, y);
    const int sq = boxPc == PcEmpty ? BrdHit(g, x, y) : -1;
    // The right button stands for Alt, which many window managers keep for
    // themselves (Alt-drag moves the window); with Alt held too it changes the
    // colour once.
    const DragMods mods{shift.testFlag(Qt::ShiftModifier),
                        shift.testFlag(Qt::AltModifier) || button == Qt::RightButton,
                        shift.testFlag(Qt::ControlModifier)};
    // A piece lifted off the board: the board is drawn with its square empty
    // before the picture of the piece is put over it.
    const PickUpResult r = editor_.PickUp(boxPc, sq, mods);
    if (r.pc == PcEmpty) return;

    const Point c = r.from == 0 ? PcsBoxCellLoc(g, boxPc) : SqrLoc(g, r.from);
    DragPcRect_ = PcCellRect(g, r.pc, false);
    DragDX_ = c.x - 2 - x;
    DragDY_ = c.y - 2 - y;
    SavePixels(c.x - 2, c.y - 2);
    DrawDragging();
}

void TForm1::FormMouseMove(Qt::KeyboardModifiers, int x, int y) {
    if (!editor_.Dragging()) return;
    const Geometry& g = ctx_.imgSpec.geo;
    // Beyond these bounds (inclusive) the picture stays where it was drawn last.
    if (x >= 0 && y >= 0 && x <= g.PcsBoxRect.Right && y <= g.BrdImgRect.Bottom) {
        RevertPixels();
        SavePixels(x + DragDX_, y + DragDY_);
        DrawDragging();
    }
    editor_.MoveTo(BrdHit(g, x, y));
}

void TForm1::FormMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    if (!editor_.Dragging()) return;
    // The picture goes first: the board is drawn anew after the drop.
    RevertPixels();
    editor_.Drop(BrdHit(ctx_.imgSpec.geo, x, y));
}

void TForm1::EndDragPuttingBack() {
    if (!editor_.Dragging()) return;
    RevertPixels();
    editor_.CancelDrag();
    Client()->ShowCanvasChanges();
}

void TForm1::SavePixels(int x, int y) {
    kivo::SavePixels(WindowCanvas(), ctx_.board, ctx_.imgSpec, DragRect_, x, y);
}

void TForm1::RevertPixels() {
    kivo::RevertPixels(WindowCanvas(), ctx_.board, ctx_.imgSpec, DragRect_);
}

void TForm1::DrawDragging() {
    kivo::DrawDragging(WindowCanvas(), ctx_.imgSpec, DragRect_, DragPcRect_);
}

} // namespace kivo
