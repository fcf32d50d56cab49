// Board drawing and the fitting of the window to the board picture.
#include "app/clientarea.h"
#include "app/tform1.h"
#include "boardview/canvas.h"
#include "boardview/drawing.h"
#include "ui_tform1.h"

namespace kivo {

void TForm1::AdjustWdnwSizeAndLocOfPcsCount() {
    Geometry& g = ctx_.imgSpec.geo;
    // The window never gets narrower or lower than its minimums; the raised values
    // stay, the piece box keeps the place the picture gave it.
    const WindowFit fit = FitWindow(g);
    g.ExtraWidth = fit.ExtraWidth;
    g.ExtraHeight = fit.ExtraHeight;
    // The controls anchored to the right or bottom edge move with it.
    SetClientSize(fit.ClientWidth, fit.ClientHeight);

    const Rect& box = g.PcsBoxRect;
    Ui::TForm1& ui = *Controls();
    // Where the window was widened to make room for a box of large squares, the
    // white count went right with the edge; it belongs above the box's left column.
    for (QWidget* w :
         {static_cast<QWidget*>(ui.SttTxtLabelWt), static_cast<QWidget*>(ui.SttTxtNumWt)}) {
        w->move(w->x() - fit.BoxWidening, w->y());
    }
    // The black count ends at the right edge of the piece box.
    ui.SttTxtLabelBk->move(box.Right - ui.SttTxtLabelBk->width(), ui.SttTxtLabelBk->y());
    ui.SttTxtNumBk->move(box.Right - ui.SttTxtNumBk->width(), ui.SttTxtNumBk->y());
    // The settings panel is centred in the height above the copy button.
    ui.PnlFEN->move(ui.PnlFEN->x(), (ui.BBtnCopyFEN->y() - ui.PnlFEN->height()) / 2);
    // The caption is centred under the piece box.
    ui.LblKomabako->move(box.Left + g.SqrSize + 2 - ui.LblKomabako->width() / 2, box.Bottom + 9);
}

void TForm1::InnerDrawBrd() {
    kivo::InnerDrawBrd(ctx_.imgSpec, LnrBrd_);
}

void TForm1::DrawTheBrd() {
    kivo::DrawTheBrd(*canvas_, ctx_.imgSpec, LnrBrd_);
    Client()->ShowCanvasChanges();
}

void TForm1::DrawPcsBox() {
    kivo::DrawPcsBox(*canvas_, ctx_.imgSpec);
    Client()->ShowCanvasChanges();
}

void TForm1::FormPaint() {
    // The board as last composed, and the piece box; nothing is recomposed.
    CopyBrdImg(*canvas_, ctx_.imgSpec);
    DrawPcsBox();
}

} // namespace kivo
